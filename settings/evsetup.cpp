// SPDX-License-Identifier: GPL-3.0-or-later
#include "evsetup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <string>

#include "outputmm.h"
#include "qttext.h"
#include "qxerrors.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"

QString ProgramFolder;
QString DataFolder;
QString SettingsKey;
TEvSetup* EvSetup = nullptr;
TSettingsNotKept SettingsNotKept;

namespace {

const QString SecDatabase = QStringLiteral("Database");
const QString SecProject = QStringLiteral("Project");
const QString SecWindows = QStringLiteral("Windows");
const QString SecOptions = QStringLiteral("Options");
const QString SecDirs = QStringLiteral("Dirs");

TStartupHook CreateListBoxes;
TStartupHook FreeListBoxes;
TStartupHook CreateClipboard;
TStartupHook FreeClipboard;
// Whether the clipboard object exists, so that a second shutdown leaves it.
bool ClipboardCreated = false;

QString Key(const QString& Section, const QString& Name) {
  return Section + '/' + Name;
}

QString ReadText(QSettings& Store, const QString& Section, const QString& Name,
                 const QString& Default) {
  const QVariant Value = Store.value(Key(Section, Name));
  return Value.isValid() ? Value.toString() : Default;
}

int ReadInt(QSettings& Store, const QString& Section, const QString& Name, int Default) {
  bool Ok = false;
  const int Value = ReadText(Store, Section, Name, QString()).toInt(&Ok);
  return Ok ? Value : Default;
}

bool ReadBool(QSettings& Store, const QString& Section, const QString& Name, bool Default) {
  return ReadInt(Store, Section, Name, Default ? 1 : 0) != 0;
}

void WriteText(QSettings& Store, const QString& Section, const QString& Name,
               const QString& Value) {
  Store.setValue(Key(Section, Name), Value);
}

void WriteInt(QSettings& Store, const QString& Section, const QString& Name, int Value) {
  WriteText(Store, Section, Name, QString::number(Value));
}

QString DatabasePathName(int N) {
  return QStringLiteral("DatabasePath") + QString::number(N);
}

QString JoinFolder(const QString& Folder, const QString& Name) {
  return Folder.endsWith('/') ? Folder + Name : Folder + '/' + Name;
}

// ---- The store's file

bool IsBlank(QChar C) {
  return C == u' ' || C == u'\t';
}

QString TrimBlanks(const QString& Text) {
  qsizetype First = 0, Last = Text.size();
  while (First < Last && IsBlank(Text.at(First))) ++First;
  while (Last > First && IsBlank(Text.at(Last - 1))) --Last;
  return Text.mid(First, Last - First);
}

const QString EscapedOpen = QStringLiteral("@Escaped(\"");
const QString EscapedClose = QStringLiteral("\")");

bool IsQuoted(const QString& Text) {
  return Text.size() >= 2 && Text.startsWith(u'"') && Text.endsWith(u'"');
}

QString Unescape(QStringView Text) {
  QString Result;
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const QChar C = Text.at(I);
    if (C != u'\\' || I + 1 >= Text.size()) {
      Result += C;
      continue;
    }
    const QChar E = Text.at(++I);
    if (E == u'n') {
      Result += u'\n';
    } else if (E == u'r') {
      Result += u'\r';
    } else if (E == u't') {
      Result += u'\t';
    } else if (E == u'x' && I + 2 < Text.size()) {
      bool Ok = false;
      const ushort Code = Text.mid(I + 1, 2).toUShort(&Ok, 16);
      if (Ok) {
        Result += QChar(Code);
        I += 2;
      }
    } else {
      Result += E;
    }
  }
  return Result;
}

QString Escape(const QString& Text) {
  QString Result;
  for (const QChar C : Text) {
    if (C == u'\\' || C == u'"') {
      Result += u'\\';
      Result += C;
    } else if (C == u'\n') {
      Result += QStringLiteral("\\n");
    } else if (C == u'\r') {
      Result += QStringLiteral("\\r");
    } else if (C == u'\t') {
      Result += QStringLiteral("\\t");
    } else if (C.unicode() < 0x20) {
      Result += QStringLiteral("\\x%1").arg(C.unicode(), 2, 16, QLatin1Char('0'));
    } else {
      Result += C;
    }
  }
  return Result;
}

// A value as the file holds it: the text after "=" without the blanks
// around it; a text in double quotes is the text between them, taken as it
// stands; a text written by the program in the escaped form is decoded.
// Nothing else is interpreted, so commas, semicolons, backslashes and quotes
// inside a value are its own, as an installer or a user writes them.
QString DecodeValue(const QString& Raw) {
  const QString Text = TrimBlanks(Raw);
  if (Text.startsWith(EscapedOpen) && Text.endsWith(EscapedClose) &&
      Text.size() >= EscapedOpen.size() + EscapedClose.size())
    return Unescape(QStringView(Text).mid(EscapedOpen.size(),
                                          Text.size() - EscapedOpen.size() - EscapedClose.size()));
  if (IsQuoted(Text)) return Text.mid(1, Text.size() - 2);
  return Text;
}

// The shortest form that reads back as Text: as it stands, in quotes when
// blanks at its ends or quotes around it would otherwise be lost, and
// escaped when it holds a line break or another control character.
QString EncodeValue(const QString& Text) {
  const bool Control = std::any_of(Text.begin(), Text.end(),
                                   [](QChar C) { return C.unicode() < 0x20 && C != u'\t'; });
  if (Control || Text.startsWith(EscapedOpen)) return EscapedOpen + Escape(Text) + EscapedClose;
  if (TrimBlanks(Text) != Text || IsQuoted(Text)) return u'"' + Text + u'"';
  return Text;
}

// Values directly under the store, as Qt's INI files name them.
const QString TopSection = QStringLiteral("General");

bool ReadStore(QIODevice& Device, QSettings::SettingsMap& Map) {
  const QString Text = QString::fromUtf8(Device.readAll());
  QString Section;
  for (QString Line : Text.split(u'\n')) {
    if (Line.endsWith(u'\r')) Line.chop(1);
    const QString Trimmed = TrimBlanks(Line);
    if (Trimmed.isEmpty() || Trimmed.startsWith(u';') || Trimmed.startsWith(u'#')) continue;
    if (Trimmed.startsWith(u'[') && Trimmed.endsWith(u']')) {
      Section = TrimBlanks(Trimmed.mid(1, Trimmed.size() - 2));
      continue;
    }
    const qsizetype Equals = Line.indexOf(u'=');
    if (Equals < 0) continue;
    // A backslash in a name separates deeper groups, as in Qt's INI files.
    QString Name = TrimBlanks(Line.left(Equals)).replace(u'\\', u'/');
    if (Name.isEmpty()) continue;
    if (!Section.isEmpty() && Section != TopSection) Name = Section + u'/' + Name;
    Map.insert(Name, DecodeValue(Line.mid(Equals + 1)));
  }
  return true;
}

bool WriteStore(QIODevice& Device, const QSettings::SettingsMap& Map) {
  QMap<QString, QStringList> Sections;
  for (auto It = Map.cbegin(); It != Map.cend(); ++It) {
    const qsizetype Slash = It.key().indexOf(u'/');
    const QString Section = Slash < 0 ? TopSection : It.key().left(Slash);
    QString Name = Slash < 0 ? It.key() : It.key().mid(Slash + 1);
    Name.replace(u'/', u'\\');
    Sections[Section].append(Name + u'=' + EncodeValue(It.value().toString()));
  }
  QString Text;
  for (auto It = Sections.cbegin(); It != Sections.cend(); ++It) {
    if (!Text.isEmpty()) Text += u'\n';
    Text += u'[' + It.key() + QStringLiteral("]\n");
    for (const QString& Line : It.value()) Text += Line + u'\n';
  }
  const QByteArray Bytes = Text.toUtf8();
  return Device.write(Bytes) == Bytes.size();
}

QSettings::Format StoreFormat() {
  static const QSettings::Format Format =
      QSettings::registerFormat(QStringLiteral("conf"), ReadStore, WriteStore, Qt::CaseSensitive);
  return Format;
}

}  // namespace

std::unique_ptr<QSettings> OpenSettings(QSettings::Scope Scope) {
  auto Store =
      std::make_unique<QSettings>(StoreFormat(), Scope, QLatin1String(SettingsOrganization),
                                  QLatin1String(SettingsApplication));
  Store->setFallbacksEnabled(false);
  return Store;
}

TEvSetup::TEvSetup() : Databases(std::make_unique<TCollection>()) {}

void TEvSetup::SetMainFormDefaults(uint8_t State, int Left, int Top, int Width, int Height) {
  MainFormState = State;
  MainFormLeft = Left;
  MainFormTop = Top;
  MainFormWidth = Width;
  MainFormHeight = Height;
}

void TEvSetup::SetGraphFormDefaults(int Left, int Top, int Width, int Height) {
  GraphFormLeft = Left;
  GraphFormTop = Top;
  GraphFormWidth = Width;
  GraphFormHeight = Height;
}

QStringList TEvSetup::DatabasePaths() const {
  QStringList Paths;
  for (const TQxObject* Item : Databases->List()) {
    const std::string Name = Item->GetName();
    Paths.append(QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size())));
  }
  return Paths;
}

void TEvSetup::SetDatabasePaths(const QStringList& Paths) {
  Databases->FreeAll();
  for (const QString& Path : Paths) {
    Databases->Add(std::make_unique<TObjStrObj>(0, Path.toUtf8().toStdString()));
  }
}

namespace {

constexpr int MaxDatabases = 1000;

// The settings values of the views' column widths, by view.
const QString ColumnWidthNames[3] = {QStringLiteral("ProductionColumns"),
                                     QStringLiteral("UseColumns"),
                                     QStringLiteral("DisposalColumns")};
// No view has more columns than this; a longer list is damaged.
constexpr int MaxColumns = 32;

std::vector<int32_t> ReadWidths(QSettings& Store, const QString& Name) {
  std::vector<int32_t> Widths;
  const QString Text = ReadText(Store, SecWindows, Name, QString()).trimmed();
  if (Text.isEmpty()) return Widths;
  for (const QString& Part : Text.split(u',')) {
    if (static_cast<int>(Widths.size()) == MaxColumns) break;
    bool Ok = false;
    const int Width = Part.trimmed().toInt(&Ok);
    // A column no screen could show is no width the user gave.
    Widths.push_back(Ok && Width > 0 && Width <= 100000 ? Width : 0);
  }
  return Widths;
}

QString WidthsText(const std::vector<int32_t>& Widths) {
  QStringList Parts;
  for (int32_t Width : Widths) Parts.append(QString::number(Width));
  return Parts.join(u',');
}

}  // namespace

void TEvSetup::ReadSettings(QSettings::Scope Scope) {
  const auto Store = OpenSettings(Scope);

  // A damaged store may hold any count; no user opens more databases than
  // this, and a count of millions would stall the start with empty entries.
  const int Count =
      std::min(ReadInt(*Store, SecDatabase, QStringLiteral("DatabaseCount"), 0), MaxDatabases);
  QStringList Paths;
  for (int N = 1; N <= Count; ++N) {
    Paths.append(ReadText(*Store, SecDatabase, DatabasePathName(N), QString()));
  }
  SetDatabasePaths(Paths);

  ProjectOpen = ReadBool(*Store, SecProject, QStringLiteral("Open"), false);
  ProjectPath = ReadText(*Store, SecProject, QStringLiteral("Path"), QString());

  // The state is stored as an integer of which only the low byte counts; a
  // state the window does not know shows it normal.
  MainFormState = static_cast<uint8_t>(
      ReadInt(*Store, SecWindows, QStringLiteral("MainFormState"), MainFormState) & 0xFF);
  if (MainFormState > wsMaximized) MainFormState = wsNormal;
  MainFormLeft = ReadInt(*Store, SecWindows, QStringLiteral("MainFormLeft"), MainFormLeft);
  MainFormTop = ReadInt(*Store, SecWindows, QStringLiteral("MainFormTop"), MainFormTop);
  MainFormWidth = ReadInt(*Store, SecWindows, QStringLiteral("MainFormWidth"), MainFormWidth);
  MainFormHeight = ReadInt(*Store, SecWindows, QStringLiteral("MainFormHeight"), MainFormHeight);
  IndicatorBar = ReadBool(*Store, SecWindows, QStringLiteral("IndicatorBar"), true);
  ShowCO2Equivalents = ReadBool(*Store, SecWindows, QStringLiteral("ShowCO2Equivalents"), true);
  AutoScaleUnits = ReadBool(*Store, SecWindows, QStringLiteral("AutoScaleUnits"), true);
  GraphForm = ReadBool(*Store, SecWindows, QStringLiteral("GraphForm"), false);
  GraphFormPlaced = Store->contains(Key(SecWindows, QStringLiteral("GraphFormLeft")));
  GraphFormLeft = ReadInt(*Store, SecWindows, QStringLiteral("GraphFormLeft"), GraphFormLeft);
  GraphFormTop = ReadInt(*Store, SecWindows, QStringLiteral("GraphFormTop"), GraphFormTop);
  GraphFormWidth = ReadInt(*Store, SecWindows, QStringLiteral("GraphFormWidth"), GraphFormWidth);
  GraphFormHeight = ReadInt(*Store, SecWindows, QStringLiteral("GraphFormHeight"), GraphFormHeight);
  GraphFormStayOnTop = ReadBool(*Store, SecWindows, QStringLiteral("GraphFormStayOnTop"), false);
  GraphFormChartType = static_cast<uint8_t>(
      ReadInt(*Store, SecWindows, QStringLiteral("GraphFormChartType"), 0) & 0xFF);
  SkinName = ReadText(*Store, SecWindows, QStringLiteral("SkinName"), QStringLiteral("Office2007"));
  for (int View = 0; View < 3; ++View)
    ColumnWidths[View] = ReadWidths(*Store, ColumnWidthNames[View]);

  // The unknown character is Windows-1252 like every text of the core; one
  // the code page cannot hold arrives as "?". A store without it gets the
  // current one, so that users find the value to edit.
  const QString Unknown = ReadText(*Store, SecOptions, QStringLiteral("UnknownChar"), QString());
  if (!Unknown.isEmpty()) {
    const std::string First = CoreStr(QString(Unknown.front()));
    SetUnknownChar(First.empty() ? '?' : First.front());
  } else if (Scope == QSettings::UserScope) {
    WriteText(*Store, SecOptions, QStringLiteral("UnknownChar"),
              QtText(std::string(1, ::UnknownChar())));
  }
  UnknownChar = ::UnknownChar();
  const int Limit = ReadInt(*Store, SecOptions, QStringLiteral("UndoLimit"), 100);
  UndoLimit = Limit > 0 ? std::min(Limit, 100000) : 100;

  // What the store holds of the values this object writes, so that later
  // writes can tell what changed here. The machine-wide store is no user's
  // store: read from it, everything counts as changed.
  StoredValues.clear();
  if (Scope == QSettings::UserScope) {
    const QMap<QString, QString> Values = SettingsValues();
    for (auto It = Values.cbegin(); It != Values.cend(); ++It)
      StoredValues.insert(It.key(), Store->value(It.key()));
  }
}

QMap<QString, QString> TEvSetup::SettingsValues() const {
  QMap<QString, QString> Values;
  const auto Text = [&Values](const QString& Section, const QString& Name, const QString& Value) {
    Values.insert(Key(Section, Name), Value);
  };
  const auto Int = [&Text](const QString& Section, const QString& Name, int Value) {
    Text(Section, Name, QString::number(Value));
  };
  const auto Bool = [&Int](const QString& Section, const QString& Name, bool Value) {
    Int(Section, Name, Value ? 1 : 0);
  };

  Int(SecDatabase, QStringLiteral("DatabaseCount"), Databases->Count());
  const QStringList Paths = DatabasePaths();
  for (int N = 1; N <= Paths.size(); ++N) Text(SecDatabase, DatabasePathName(N), Paths[N - 1]);

  Bool(SecProject, QStringLiteral("Open"), ProjectOpen);
  Text(SecProject, QStringLiteral("Path"), ProjectPath);

  Int(SecWindows, QStringLiteral("MainFormState"), MainFormState);
  Int(SecWindows, QStringLiteral("MainFormLeft"), MainFormLeft);
  Int(SecWindows, QStringLiteral("MainFormTop"), MainFormTop);
  Int(SecWindows, QStringLiteral("MainFormWidth"), MainFormWidth);
  Int(SecWindows, QStringLiteral("MainFormHeight"), MainFormHeight);
  Bool(SecWindows, QStringLiteral("IndicatorBar"), IndicatorBar);
  Bool(SecWindows, QStringLiteral("ShowCO2Equivalents"), ShowCO2Equivalents);
  Bool(SecWindows, QStringLiteral("AutoScaleUnits"), AutoScaleUnits);
  Bool(SecWindows, QStringLiteral("GraphForm"), GraphForm);
  Int(SecWindows, QStringLiteral("GraphFormLeft"), GraphFormLeft);
  Int(SecWindows, QStringLiteral("GraphFormTop"), GraphFormTop);
  Int(SecWindows, QStringLiteral("GraphFormWidth"), GraphFormWidth);
  Int(SecWindows, QStringLiteral("GraphFormHeight"), GraphFormHeight);
  Bool(SecWindows, QStringLiteral("GraphFormStayOnTop"), GraphFormStayOnTop);
  Int(SecWindows, QStringLiteral("GraphFormChartType"), GraphFormChartType);
  Text(SecWindows, QStringLiteral("SkinName"), SkinName);
  for (int View = 0; View < 3; ++View)
    Text(SecWindows, ColumnWidthNames[View], WidthsText(ColumnWidths[View]));
  return Values;
}

void TEvSetup::WriteSettings() const {
  const auto Store = OpenSettings();
  const QMap<QString, QString> Values = SettingsValues();
  for (auto It = Values.cbegin(); It != Values.cend(); ++It) {
    Store->setValue(It.key(), It.value());
    StoredValues.insert(It.key(), It.value());
  }
}

void TEvSetup::WriteChangedSettings() const {
  const QMap<QString, QString> Values = SettingsValues();
  const auto Changed = [this](const QString& Name, const QString& Value) {
    const QVariant Was = StoredValues.value(Name);
    return !Was.isValid() || Was.toString() != Value;
  };
  const QString ListPrefix = SecDatabase + u'/';
  bool ListChanged = false;
  for (auto It = Values.cbegin(); It != Values.cend(); ++It)
    if (It.key().startsWith(ListPrefix) && Changed(It.key(), It.value())) ListChanged = true;
  std::unique_ptr<QSettings> Store;
  for (auto It = Values.cbegin(); It != Values.cend(); ++It) {
    const bool InList = It.key().startsWith(ListPrefix);
    if (InList ? !ListChanged : !Changed(It.key(), It.value())) continue;
    if (!Store) Store = OpenSettings();
    Store->setValue(It.key(), It.value());
    StoredValues.insert(It.key(), It.value());
  }
}

void CreateEvSetup() {
  if (!EvSetup) EvSetup = new TEvSetup();
}

void FreeEvSetup() {
  delete EvSetup;
  EvSetup = nullptr;
}

namespace {

QString DirName(TSettingsDir Dir) {
  return Dir == TSettingsDir::Project ? QStringLiteral("ProjectDir")
                                      : QStringLiteral("DatabaseDir");
}

QString DirDefault(TSettingsDir Dir) {
  return JoinFolder(DataFolder, Dir == TSettingsDir::Project ? QStringLiteral("Project")
                                                             : QStringLiteral("Database"));
}

}  // namespace

QString ReadDir(TSettingsDir Dir) {
  const auto Store = OpenSettings();
  return ReadText(*Store, SecDirs, DirName(Dir), DirDefault(Dir));
}

void WriteDir(TSettingsDir Dir, const QString& Folder) {
  const auto Store = OpenSettings();
  WriteText(*Store, SecDirs, DirName(Dir), Folder);
}

int ReadWindowChoice(const QString& Section, const QString& Name, int Min, int Max, int Default) {
  const auto Store = OpenSettings();
  const int Value = ReadInt(*Store, Section, Name, Default);
  return Value >= Min && Value <= Max ? Value : Default;
}

void WriteWindowChoice(const QString& Section, const QString& Name, int Value) {
  const auto Store = OpenSettings();
  WriteInt(*Store, Section, Name, Value);
}

namespace {

const QString SecRecent = QStringLiteral("Recent");

QString RecentName(int N) {
  return QStringLiteral("File") + QString::number(N);
}

// The same file, however its path is spelt.
QString SameFileKey(const QString& Path) {
  const QFileInfo Info(Path);
  const QString Canonical = Info.canonicalFilePath();
  return Canonical.isEmpty() ? QDir::cleanPath(Info.absoluteFilePath()) : Canonical;
}

}  // namespace

QStringList ReadRecentProjects() {
  const auto Store = OpenSettings();
  const int Count =
      std::clamp(ReadInt(*Store, SecRecent, QStringLiteral("Count"), 0), 0, MaxRecentProjects);
  QStringList Paths;
  for (int N = 1; N <= Count; ++N) {
    const QString Path = ReadText(*Store, SecRecent, RecentName(N), QString());
    if (!Path.isEmpty() && !Paths.contains(Path)) Paths.append(Path);
  }
  return Paths;
}

void AddRecentProject(const QString& Path) {
  if (Path.isEmpty()) return;
  const QString Key = SameFileKey(Path);
  QStringList Paths{Path};
  for (const QString& Old : ReadRecentProjects())
    if (SameFileKey(Old) != Key && Paths.size() < MaxRecentProjects) Paths.append(Old);
  const auto Store = OpenSettings();
  WriteInt(*Store, SecRecent, QStringLiteral("Count"), static_cast<int>(Paths.size()));
  for (int N = 1; N <= Paths.size(); ++N) WriteText(*Store, SecRecent, RecentName(N), Paths[N - 1]);
}

void CopyMachineSettings() {
  const auto User = OpenSettings(QSettings::UserScope);
  if (User->childGroups().contains(SecDatabase)) return;

  const auto Machine = OpenSettings(QSettings::SystemScope);
  const QStringList Sections = Machine->childGroups();
  if (Sections.isEmpty()) return;
  // Every value is copied as the text it is in the file, so whatever the
  // text says of its type (numbers as text, Qt's "@ByteArray(...)" for raw
  // bytes) stays as it was.
  for (const QString& Section : Sections) {
    Machine->beginGroup(Section);
    for (const QString& Name : Machine->childKeys()) {
      User->setValue(Key(Section, Name), Machine->value(Name));
    }
    Machine->endGroup();
  }
  User->sync();
  if (User->status() != QSettings::NoError) {
    throw EFileError(("Cannot write the settings file " + User->fileName()).toStdString());
  }
}

namespace {

// The system's words for why File cannot be written, found by taking the
// steps of writing it short of the writing: its folder made, the file (if it
// exists) opened for appending, or else its folder asked for writing.
QString WriteFailure(const QString& File) {
  const QFileInfo Info(File);
  const QByteArray Folder = QFile::encodeName(Info.absolutePath());
  std::error_code Error;
  std::filesystem::create_directories(std::filesystem::path(Folder.toStdString()), Error);
  if (Error) return QString::fromLocal8Bit(Error.message());
  if (Info.exists()) {
    QFile Probe(File);
    if (!Probe.open(QIODevice::Append)) return Probe.errorString();
    return QString();
  }
  if (::access(Folder.constData(), W_OK) != 0) return QString::fromLocal8Bit(std::strerror(errno));
  return QString();
}

}  // namespace

bool GetSpecialFolder(QStandardPaths::StandardLocation FolderId, QString& Path) {
  Path = QStandardPaths::writableLocation(FolderId);
  return !Path.isEmpty();
}

void SetListBoxHooks(TStartupHook Create, TStartupHook Free) {
  CreateListBoxes = std::move(Create);
  FreeListBoxes = std::move(Free);
}

void SetClipboardHooks(TStartupHook Create, TStartupHook Free) {
  CreateClipboard = std::move(Create);
  FreeClipboard = std::move(Free);
}

void SettingsStartup(const QFont& PrintFont) {
  ProgramFolder = JoinFolder(QCoreApplication::applicationDirPath(), QString());
  SettingsKey = QLatin1String(SettingsOrganization) + '/' + QLatin1String(SettingsApplication);

  // A first run that cannot write the user's store still starts, on the
  // machine-wide defaults in memory.
  SettingsNotKept = {};
  try {
    CopyMachineSettings();
  } catch (const EFileError&) {
    const QString File = OpenSettings()->fileName();
    SettingsNotKept = {File, WriteFailure(File)};
  }

  QString Documents;
  DataFolder = GetSpecialFolder(QStandardPaths::DocumentsLocation, Documents)
                   ? JoinFolder(Documents, QStringLiteral("Vantor"))
                   : ProgramFolder;

  CreateEvSetup();
  EvSetup->PrintFont = PrintFont;
  EvSetup->ReadSettings(SettingsNotKept.File.isEmpty() ? QSettings::UserScope
                                                       : QSettings::SystemScope);

  CreateObjectStream();
  if (CreateListBoxes) CreateListBoxes();
  if (CreateClipboard && !ClipboardCreated) {
    CreateClipboard();
    ClipboardCreated = true;
  }
  CreateUnitMM();
  CreateOutputMM();
  CreateLifeCycleCheckList();
}

void SettingsShutdown() {
  FreeLifeCycleCheckList();
  FreeOutputMM();
  FreeUnitMM();
  if (ClipboardCreated && FreeClipboard) FreeClipboard();
  ClipboardCreated = false;
  if (FreeListBoxes) FreeListBoxes();
  FreeObjectStream();
  FreeEvSetup();
}
