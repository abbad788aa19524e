// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportdialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "collection.h"
#include "csvexport.h"
#include "dialogservice.h"
#include "exportcontent.h"
#include "exportfiles.h"
#include "htmlexport.h"
#include "project.h"
#include "replacefile.h"
#include "textutil.h"
#include "vantdb.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;

std::string Local(const QString& Name) {
  return QFile::encodeName(Name).toStdString();
}

// Whether two names lead to the same file.
bool SameFile(const std::string& A, const std::string& B) {
  std::error_code Error;
  return fs::equivalent(A, B, Error);
}

// Replaces File with what Write puts into a new file beside it, as the
// command line replaces its outputs: a failure never leaves half a file, a
// symbolic link is followed to its target, and a replaced file keeps its
// permissions.
bool ReplaceWith(const std::string& File, const std::function<bool(const std::string&)>& Write) {
  return ReplaceFile(File, Write).empty();
}

bool WriteText(const std::string& File, const std::string& Text) {
  return ReplaceWith(File, [&](const std::string& Temp) {
    std::ofstream Out(Temp, std::ios::binary | std::ios::trunc);
    Out << Text;
    Out.close();
    return static_cast<bool>(Out);
  });
}

void CollectLinks(const TVantNode& Node, const std::string& ProjectFile,
                  std::vector<std::string>& Files) {
  if (Node.Kind == nkAdditionalLca) Files.push_back(Node.LcaFilePath(ProjectFile));
  for (int I = 0; I < Node.ChildCount(); ++I) CollectLinks(*Node.ChildAt(I), ProjectFile, Files);
}

}  // namespace

TExportDialog::TExportDialog(QWidget* Parent, const QString& AFolder, const QString& Base)
    : QDialog(Parent), Folder(AFolder) {
  setObjectName("ExportDialog");
  setWindowTitle(tr("Export"));
  FormatBox = new QComboBox(this);
  FormatBox->setObjectName("FormatBox");
  FormatBox->addItems(
      {tr("CSV files, one per table"), tr("Excel workbook (XLSX)"), tr("Web page (HTML)")});
  FileEdit = new QLineEdit(this);
  FileEdit->setObjectName("FileEdit");
  FileEdit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
  auto* BrowseButton = new QPushButton(tr("&Browse..."), this);
  BrowseButton->setObjectName("BrowseButton");
  auto* FileRow = new QHBoxLayout;
  FileRow->addWidget(FileEdit, 1);
  FileRow->addWidget(BrowseButton);
  Hint = new QLabel(this);
  Hint->setWordWrap(true);
  auto* Form = new QFormLayout;
  Form->addRow(tr("&Format:"), FormatBox);
  // A row of a layout gets no buddy of its own, so the label is made here.
  auto* FileLabel = new QLabel(tr("F&ile:"), this);
  FileLabel->setBuddy(FileEdit);
  Form->addRow(FileLabel, FileRow);
  Form->addRow(QString(), Hint);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(tr("Export"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Form);
  Layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!FileEdit->text().trimmed().isEmpty()) accept();
  });
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(BrowseButton, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { Browse(); }); });
  connect(FormatBox, &QComboBox::currentIndexChanged, this, [this] { FormatChanged(); });
  FileEdit->setText(QFileInfo(QDir(Folder), Base).filePath() + Extension());
  FormatChanged();
}

TExportFormat TExportDialog::Format() const {
  return static_cast<TExportFormat>(FormatBox->currentIndex());
}

void TExportDialog::SetFormat(TExportFormat F) {
  FormatBox->setCurrentIndex(static_cast<int>(F));
}

QString TExportDialog::FileName() const {
  return FileEdit->text().trimmed();
}

void TExportDialog::SetFileName(const QString& Name) {
  FileEdit->setText(Name);
}

QString TExportDialog::Extension() const {
  switch (Format()) {
    case TExportFormat::Csv:
      return QStringLiteral(".csv");
    case TExportFormat::Xlsx:
      return QStringLiteral(".xlsx");
    case TExportFormat::Html:
      break;
  }
  return QStringLiteral(".html");
}

void TExportDialog::FormatChanged() {
  // The suggestion follows the format: its extension changes with it.
  QString Name = FileEdit->text();
  for (const char* Old : {".csv", ".xlsx", ".html"})
    if (Name.endsWith(QLatin1String(Old), Qt::CaseInsensitive)) {
      Name.chop(int(qstrlen(Old)));
      Name += Extension();
      FileEdit->setText(Name);
      break;
    }
  Hint->setText(Format() == TExportFormat::Csv
                    ? tr("A folder of this name without \".csv\" is made, with one file per "
                         "table.")
                : Format() == TExportFormat::Xlsx
                    ? tr("One sheet per table; numbers stay numbers.")
                    : tr("One page with the tables and charts, for a browser or a phone; "
                         "it can be printed."));
}

void TExportDialog::Browse() {
  const QString Filters[] = {tr("CSV files (*.csv)"), tr("Excel workbooks (*.xlsx)"),
                             tr("Web pages (*.html)")};
  TSaveFileOptions Options;
  Options.DefaultSuffix = Extension().mid(1);
  const QString Chosen = DialogService().SaveFileName(this, tr("Export"), FileName(),
                                                      Filters[static_cast<int>(Format())], Options);
  if (!Chosen.isEmpty()) FileEdit->setText(Chosen);
}

QString WriteExport(const TProject& Project, const TObjStrList& Databases, bool Modified,
                    TExportFormat Format, const QString& FileName,
                    const TExportAnalysis& Analysis) {
  const std::string Output = Local(FileName);
  // The files the export reads, which it must not replace.
  std::vector<std::string> Inputs{Project.FileName};
  CollectLinks(*Project.UseNode, Project.FileName, Inputs);
  TExportSources Sources;
  for (const TQxObject* Item : Databases.List())
    if (const auto* Db = dynamic_cast<const TVantDB*>(Item)) {
      Sources.Databases.push_back({Db->FileName, Db->Name, Db->DbNumber, Db->Date});
      Inputs.push_back(Db->FileName);
    }
  const QString Cannot = QCoreApplication::translate("TExportDialog", "Cannot write %1: %2");
  auto Refused = [&](const std::string& File) {
    for (const std::string& Input : Inputs)
      if (!Input.empty() && SameFile(File, Input))
        return Cannot.arg(QFile::decodeName(File.c_str()),
                          QCoreApplication::translate("TExportDialog",
                                                      "the export reads it; choose another file."));
    return QString();
  };

  auto Copy = std::unique_ptr<TProject>(static_cast<TProject*>(Project.Clone().release()));
  Copy->Calculate(false);
  Sources.ProjectFile = Project.FileName;
  Sources.ProjectModified = Modified;
  Sources.ProgramName = ProgramName;
  Sources.ProgramVersion = ProgramVersion;
  Sources.ExportedAt = ExportTimeNow();
  TExportDocument Document = BuildExportDocument(*Copy, Sources);
  if (Analysis.Contributions) AddContributionsTable(Document, *Copy);
  if (!Analysis.Variants.empty()) {
    // The baseline first, compared with itself, as the Compare window shows it.
    std::vector<TExportVariant> Variants{{Project.FileName, CompareProjects(*Copy, *Copy)}};
    Variants.insert(Variants.end(), Analysis.Variants.begin(), Analysis.Variants.end());
    AddComparisonTables(Document, Variants, Cp1252ToUtf8(Copy->DisplayUnitText()));
  }

  const QString Failed = Cannot.arg(
      FileName, QCoreApplication::translate("TExportDialog", "the file could not be written."));
  if (Format == TExportFormat::Csv) {
    std::string Folder = Output;
    if (Folder.size() > 4 && Folder.compare(Folder.size() - 4, 4, ".csv") == 0)
      Folder.resize(Folder.size() - 4);
    std::error_code Error;
    fs::create_directories(Folder, Error);
    if (Error || !fs::is_directory(Folder, Error)) return Failed;
    for (const auto& Table : Document.Tables) {
      const std::string File = (fs::path(Folder) / (Table.Name + ".csv")).string();
      if (QString Problem = Refused(File); !Problem.isEmpty()) return Problem;
      if (!WriteText(File, CsvTable(Table, Document.UnknownMarker))) return Failed;
    }
    return {};
  }
  if (QString Problem = Refused(Output); !Problem.isEmpty()) return Problem;
  if (Format == TExportFormat::Xlsx) {
    const bool Written = ReplaceWith(
        Output, [&](const std::string& Temp) { return WriteXlsxFile(Document, Temp).empty(); });
    return Written ? QString() : Failed;
  }
  return WriteText(Output, HtmlDocument(Document, ExportFigures(*Copy))) ? QString() : Failed;
}

bool RunExport(QWidget* Parent, const TProject& Project, const TObjStrList& Databases,
               bool Modified, const TExportAnalysis& Analysis) {
  const QFileInfo ProjectFile(QFile::decodeName(Project.FileName.c_str()));
  TExportDialog Dialog(Parent, ProjectFile.absolutePath(), ProjectFile.completeBaseName());
  if (DialogService().Exec(&Dialog) != QDialog::Accepted) return false;
  const QString Problem =
      WriteExport(Project, Databases, Modified, Dialog.Format(), Dialog.FileName(), Analysis);
  if (Problem.isEmpty()) return true;
  DialogService().Message(Parent, TMsgType::Error, Problem);
  return false;
}
