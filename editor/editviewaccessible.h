// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What assistive technology (screen readers, magnifiers, voice control) sees
// of an edit view. The view draws its cells itself, so without this a screen
// reader finds one empty widget. Through Qt's accessibility interfaces the
// view is a table (a tree table when an outline draws its first column):
// rows are the rows shown, across the view's blocks; columns are the cells of
// a row, named by the column header when one is attached; every cell is a
// child with its text as name and value, its caption as description, and the
// states focused, selected, editable, expandable and expanded. In-cell
// editors are Qt's line edits and drop-down lists, named after their cell.
//
// How a host uses it:
// - Nothing for the view itself: every TEditView installs the interfaces
//   (InstallEditorAccessibility) and reports its changes
//   (EditViewAccessibleChanged) from NotifyHost; the report is sent once the
//   event loop runs again, and only while an assistive technology listens.
// - An outline and a column header attach themselves to their view
//   (SetAccessibleOutline, SetAccessibleHeader); the host names the view
//   with setAccessibleName.
// - A cell's text is the one the view draws: OnDrawData for text cells, the
//   node text for the outline's column, and OnDrawData also for owner-drawn
//   cells (a host answers it with the number a bar stands for).

#include <QString>
#include <functional>

class QAccessibleEvent;
class QWidget;
class TColumnHeader;
class TEditView;
class TKelOutLine;

// Installs the accessible interfaces of the editor's widgets; once.
void InstallEditorAccessibility();

// The outline that draws its tree into View's column, and the header over
// View's columns; nil detaches.
void SetAccessibleOutline(TEditView* View, TKelOutLine* Outline);
void SetAccessibleHeader(TEditView* View, TColumnHeader* Header);

// View's position, editing state or contents changed.
void EditViewAccessibleChanged(TEditView* View);

// Where the views' reports go. Without a sink they go to Qt, and only while
// an assistive technology listens; a sink (a test's) takes every report,
// whether one listens or not. Nil returns to Qt.
using TAccessibleReportSink = std::function<void(QAccessibleEvent* Event)>;
void SetAccessibleReportSink(TAccessibleReportSink Sink);

// Gives an in-cell editor the name of its cell ("Amount, Steel, cans").
void NameCellEditor(TEditView* View, QWidget* Editor);

// The text a cell shows, as a screen reader reads it; empty for an address
// outside the view.
QString AccessibleCellText(TEditView* View, int SuperCluster, int Cluster, int Cell);
// The caption of a column, as the attached header shows it; empty without one.
QString AccessibleColumnName(TEditView* View, int Column);
