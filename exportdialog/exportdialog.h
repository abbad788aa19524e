// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File > Export: the dialog that asks for a format and a file, and the
// export it then writes. The tables come from BuildExportDocument, the
// files from the CSV, XLSX and HTML writers, so the window only asks.
//
// How the main window uses it:
//   RunExport(this, *Project, OpenDatabases(), IsModified());
// It runs the dialog through the dialog service, writes the files and
// reports a failure there; it answers whether something was written.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "exportanalysis.h"

class QComboBox;
class QLineEdit;
class QLabel;
class TObjStrList;
class TProject;

enum class TExportFormat { Csv = 0, Xlsx = 1, Html = 2 };

class TExportDialog : public QDialog {
  Q_OBJECT
 public:
  // Folder: where the file chooser starts; Base: the file name the
  // suggestion starts from, without extension.
  TExportDialog(QWidget* Parent, const QString& Folder, const QString& Base);

  TExportFormat Format() const;
  void SetFormat(TExportFormat Format);
  QString FileName() const;
  void SetFileName(const QString& Name);

 private:
  void FormatChanged();
  void Browse();
  QString Extension() const;

  QComboBox* FormatBox;
  QLineEdit* FileEdit;
  QLabel* Hint;
  QString Folder;
};

// The tables the analysis windows add to an export while they are open.
struct TExportAnalysis {
  // The Contributions window: the contribution list by line.
  bool Contributions = false;
  // The Compare window: its design variants, without the baseline (the
  // project exported), each compared with it as the window shows it.
  std::vector<TExportVariant> Variants;
};

// Writes Project as Format to FileName (for CSV, a folder of that name
// without ".csv", with one file per table). The project is copied and
// calculated in the base unit of the display mode, so the window keeps its
// own scaling. Databases are the open databases, whose files the provenance
// names; Analysis the tables of the open analysis windows. Empty on
// success, otherwise the reason in the language shown.
QString WriteExport(const TProject& Project, const TObjStrList& Databases, bool Modified,
                    TExportFormat Format, const QString& FileName,
                    const TExportAnalysis& Analysis = {});

bool RunExport(QWidget* Parent, const TProject& Project, const TObjStrList& Databases,
               bool Modified, const TExportAnalysis& Analysis = {});
