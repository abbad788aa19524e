// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The captions above the columns of an edit view's block. The user widens
// and narrows a column by dragging the edge of its caption, and gives it back
// its own width by double-clicking that edge; one column (a name column) may
// take the room that the view has beyond the others, so that a wide window
// shows more of the names instead of empty space.
//
// How a host uses it:
// - Fill Columns (caption, least width, alignment), choose StretchColumn, and
//   SetEditView(View, Id) once the view's block Id has its template row.
// - Call FitColumns after the captions or the font changed (a new language):
//   it lays the columns out and gives every row of the block the widths. The
//   header calls it itself when the view's width changes and while the user
//   drags an edge.
// - Follow the view's sideways scrolling with SetOffset(View->HPos()).
// - The widths the user chose are UserWidths (0: the column's own width); put
//   them back with SetUserWidths and FitColumns. OnColumnsResized is called
//   when the user has resized a column.
//
// While the stretch column takes more than its own width, the columns after
// it stand at the view's right edge: dragging an edge there resizes the
// column right of the edge, so that the edge follows the mouse; the last
// edge, at the view's right edge, does not move. Otherwise an edge resizes
// the column left of it, and the columns after it move along.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QFontMetrics;
class TEditView;

// The widths of columns whose own widths are Natural in a row Room pixels
// wide: the column Stretch (none when outside the list) takes what the others
// leave, but never less than its own width.
std::vector<int32_t> StretchColumnWidths(const std::vector<int32_t>& Natural, int Stretch,
                                         int32_t Room);

class TColumnHeader : public QWidget {
 public:
  struct TColumn {
    QString Caption;
    // Content x of the column's left edge, and its width, as laid out.
    int32_t Left = 0;
    int32_t Width = 0;
    bool RightAligned = false;
    // The narrowest the column is of its own, whatever its caption.
    int32_t MinWidth = 0;
    // The width the user gave it; 0 when none.
    int32_t UserWidth = 0;
  };

  explicit TColumnHeader(QWidget* Parent = nullptr);
  ~TColumnHeader() override;

  std::vector<TColumn> Columns;
  // The column that takes the free room; −1 for none.
  int StretchColumn = -1;
  std::function<void()> OnColumnsResized;

  // The view whose block Id the columns describe; nil unbinds.
  void SetEditView(TEditView* View, int32_t Id);

  // Content x of the view's left edge.
  void SetOffset(int32_t X);
  int32_t Offset() const { return OffsetValue; }
  void SetCaption(int Column, const QString& Caption);
  QString Caption(int Column) const;
  // The caption as the header shows it; a host may translate it here.
  virtual QString ShownCaption(int Column) const;

  // The width a column has of its own: the user's, else its caption's in
  // Metrics, never below MinWidth.
  int32_t NaturalWidth(int Column, const QFontMetrics& Metrics) const;
  // Lays the columns out in the view's font from its left margin, the
  // stretch column filling the view, and gives the view's rows the widths;
  // true when a width changed. Without a view: in the header's font, from 0,
  // without stretching.
  bool FitColumns();

  // The column whose right edge lies at header x X (within a few pixels),
  // −1 when none may be dragged there.
  int EdgeAt(int X) const;
  // Whether the stretch column takes more than its own width now.
  bool Stretched() const;

  std::vector<int32_t> UserWidths() const;
  // Widths beyond the columns are ignored; negative ones count as 0.
  void SetUserWidths(const std::vector<int32_t>& Widths);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // The column a drag of edge Edge resizes, and in which direction the
  // width follows the mouse (+1: with it, −1: against it).
  void DragTarget(int Edge, int& Column, int& Sign) const;
  int32_t NarrowestDrag() const;

  // The view may go before the header does.
  QPointer<TEditView> View;
  int32_t ViewId = 0;
  int32_t OffsetValue = 0;
  bool Fitting = false;
  struct TDrag {
    int Column = -1;
    int Sign = 1;
    int StartX = 0;
    int32_t StartWidth = 0;
  } Drag;
};
