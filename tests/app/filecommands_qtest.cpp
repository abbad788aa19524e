// SPDX-License-Identifier: GPL-3.0-or-later
// Project files in the main window: the order of the file dialog and the
// save question, the folders remembered, the name check, and that no failed
// save or refused file costs the user the open project.
#include <QImage>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "app/mainformfixture.h"
#include "databasedlgs.h"
#include "fileio.h"
#include "qxstream.h"
#include "vantdb.h"

namespace {

class FileCommandsTest : public MainFormTest {
 protected:
  void MakeDir(const QString& Name) { QDir(Dir.path()).mkpath(Name); }
  // The folder the next file dialog starts in.
  QString NextFolder() {
    Window->Open1Click();
    return Dialogs->FileDialogs.back().Folder;
  }
  QString LastMessage() const {
    return Dialogs->Messages.empty() ? QString() : Dialogs->Messages.back().Text;
  }
  static QByteArray Bytes(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  }
};

TEST_F(FileCommandsTest, OpenAsksForTheFileBeforeTheSaveQuestion) {
  MakeDir("other");
  const QString Other = CopyOf(FilterProject, "other/filter.vpj");
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  TMainForm& W = Start(Mine);
  W.SetModified(true);
  Dialogs->Messages.clear();
  Dialogs->Files.push_back(Other);
  Dialogs->Answers.push_back(TMsgResult::Cancel);
  W.Open1Click();
  ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
  EXPECT_EQ(LastMessage(), "Data has changed. Save?");
  // Cancel keeps the project and does not remember the folder.
  EXPECT_EQ(W.windowTitle(), Mine + "[*]");
  EXPECT_TRUE(W.Modified());
  EXPECT_NE(NextFolder(), Dir.path() + "/other");

  // A file that is gone is reported, and its folder remembered.
  Dialogs->Files.push_back(Dir.path() + "/other/gone.vpj");
  W.Open1Click();
  EXPECT_EQ(LastMessage(), "Cannot find project file " + Dir.path() + "/other/gone.vpj.");
  EXPECT_EQ(W.windowTitle(), Mine + "[*]");
  EXPECT_EQ(NextFolder(), Dir.path() + "/other");

  // No opens the other project, forgetting the changes.
  Dialogs->Files.push_back(Other);
  Dialogs->Answers.push_back(TMsgResult::No);
  W.Open1Click();
  EXPECT_EQ(W.windowTitle(), Other + "[*]");
  EXPECT_FALSE(W.NewProject());
}

TEST_F(FileCommandsTest, AFileThatIsNoProjectIsRefusedAndTheProjectStaysOpen) {
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  const QByteArray Image = Bytes(Mine);
  auto Write = [this](const QString& Name, const QByteArray& Content) {
    QFile F(Dir.path() + "/" + Name);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Content);
    return F.fileName();
  };
  QImage Picture(4, 4, QImage::Format_RGB32);
  Picture.fill(Qt::red);
  const QString Png = Dir.path() + "/picture.vpj";
  ASSERT_TRUE(Picture.save(Png, "PNG"));
  const QString Files[] = {
      QStringLiteral(VANTOR_BINARY_DIR "/data/sample-ghg-factors.vpd"),
      Png,
      Write("empty.vpj", QByteArray()),
      Write("damaged.vpj", Image.left(Image.size() / 2)),
      Write("garbage.vpj", Image.left(4) + QByteArray(300, '\xff')),
  };
  TMainForm& W = Start(Mine);
  W.SetModified(true);
  for (const QString& File : Files) {
    SCOPED_TRACE(File.toStdString());
    Dialogs->Messages.clear();
    Dialogs->Files.push_back(File);
    W.Open1Click();
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_EQ(Dialogs->Messages.back().Type, TMsgType::Error);
    EXPECT_TRUE(LastMessage().contains(File)) << LastMessage().toStdString();
    EXPECT_TRUE(W.ProjectOpen());
    EXPECT_EQ(W.windowTitle(), Mine + "[*]");
    EXPECT_TRUE(W.Modified());
  }
}

TEST_F(FileCommandsTest, SavingANewProjectAsksForItsFileAndTheName) {
  TMainForm& W = Start();
  W.Newproject1Click();
  Dialogs->Messages.clear();
  W.Save1Click();
  EXPECT_EQ(LastMessage(), "You must enter the name.");
  EXPECT_TRUE(Dialogs->FileDialogs.empty());
  EXPECT_EQ(W.PageControl()->currentIndex(), pgLifeCycle);

  W.NameField()->setText("   ");
  const QString File = Dir.path() + "/spaces.vpj";
  Dialogs->Files.push_back(File);
  W.Save1Click();
  ASSERT_EQ(Dialogs->FileDialogs.size(), 1u);
  EXPECT_TRUE(Dialogs->FileDialogs.back().Save) << "Save of a new project is Save As";
  EXPECT_TRUE(QFileInfo(File).isFile());
  EXPECT_FALSE(W.NewProject());
  EXPECT_FALSE(W.Modified());
  EXPECT_EQ(W.windowTitle(), File + "[*]");
  EXPECT_EQ(Project().ProjectName(), "   ");
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheProjectModifiedAndTheOldFile) {
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  const QByteArray Before = Bytes(Mine);
  TMainForm& W = Start(Mine);
  TypeInto(pgProduction, 1, pcAmount, "7");
  ASSERT_TRUE(W.Modified());
  // Folders that cannot be written, even by the super-user.
  for (const QString& Target : {Mine + "/under-a-file.vpj", QStringLiteral("/proc/vantor.vpj")}) {
    SCOPED_TRACE(Target.toStdString());
    Dialogs->Messages.clear();
    Dialogs->Files.push_back(Target);
    W.SaveProjectas1Click();
    ASSERT_FALSE(Dialogs->Messages.empty());
    EXPECT_EQ(Dialogs->Messages.back().Type, TMsgType::Error);
    EXPECT_TRUE(LastMessage().contains(Target)) << LastMessage().toStdString();
    EXPECT_TRUE(W.Modified());
    EXPECT_EQ(W.windowTitle(), Mine + "[*]");
    EXPECT_EQ(Project().FileName, QFile::encodeName(Mine).toStdString());
    EXPECT_FALSE(QFileInfo::exists(Target));
  }
  EXPECT_EQ(Bytes(Mine), Before);

  // Leaving the project with Yes to the save question after a failed save
  // keeps the window open.
  Project().FileName = "/proc/vantor.vpj";
  Dialogs->Answers.push_back(TMsgResult::Yes);
  EXPECT_FALSE(Close());
  EXPECT_TRUE(W.ProjectOpen());
  EXPECT_TRUE(W.Modified());
  Project().FileName = QFile::encodeName(Mine).toStdString();
}

// The project's own file, marked read-only or locked for writing by another
// program (a second Vantor, an editor): Save says so, naming the file, and
// the project stays open and modified; once the file is free, Save works.
TEST_F(FileCommandsTest, ASaveOverAReadOnlyOrLockedFileKeepsIt) {
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  const QByteArray Before = Bytes(Mine);
  TMainForm& W = Start(Mine);
  TypeInto(pgProduction, 1, pcAmount, "7");
  struct TCase {
    const char* What;
    std::function<std::function<void()>()> Hold;
    const char* Reason;
  };
  const TCase Cases[] = {
      {"read-only",
       [&Mine] {
         QFile(Mine).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         return std::function<void()>(
             [&Mine] { QFile(Mine).setPermissions(QFile::ReadOwner | QFile::WriteOwner); });
       },
       "it is read-only"},
      {"locked",
       [&Mine] {
         const int Fd = ::open(QFile::encodeName(Mine).constData(), O_RDONLY | O_CLOEXEC);
         EXPECT_EQ(::flock(Fd, LOCK_EX | LOCK_NB), 0);
         return std::function<void()>([Fd] { ::close(Fd); });
       },
       "another program has locked it"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    const std::function<void()> Release = C.Hold();
    Dialogs->Messages.clear();
    W.Save1Click();
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_EQ(Dialogs->Messages.back().Type, TMsgType::Error);
    EXPECT_EQ(LastMessage(), "Cannot write file \"" + Mine + "\": " + C.Reason + ".");
    EXPECT_TRUE(W.Modified());
    EXPECT_TRUE(W.ProjectOpen());
    EXPECT_EQ(W.windowTitle(), Mine + "[*]");
    Release();
    EXPECT_EQ(Bytes(Mine), Before);
  }
  W.Save1Click();
  EXPECT_FALSE(W.Modified());
  EXPECT_NE(Bytes(Mine), Before);
}

// A save that fails at any step (a full disk while writing, a failing sync
// or rename), made to fail on purpose so that it runs as any user: the
// message names the file and the reason, the project stays modified, the
// old file whole, and no temporary file is left.
TEST_F(FileCommandsTest, AFailingSaveKeepsTheOldFileAndLeavesNoTemporary) {
  struct TFaultGuard {
    ~TFaultGuard() { SetFileFault({}); }
  } Guard;
  MakeDir("disk");
  const QString Mine = Dir.path() + "/disk/kettle.vpj";
  ASSERT_TRUE(QFile::copy(Kettle, Mine));
  QFile(Mine).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray Before = Bytes(Mine);
  TMainForm& W = Start(Mine);
  TypeInto(pgProduction, 1, pcAmount, "7");
  struct TCase {
    TFileFault Fault;
    const char* Reason;
  };
  const TCase Cases[] = {
      {{TFileFault::Write, ENOSPC, 0}, "No space left on device"},
      {{TFileFault::Write, ENOSPC, 1000}, "No space left on device"},
      {{TFileFault::Write, EDQUOT, uint64_t(Before.size() - 1)}, "Disk quota exceeded"},
      {{TFileFault::Sync, EIO}, "Input/output error"},
      {{TFileFault::Close, EIO}, "Input/output error"},
      {{TFileFault::Rename, EBUSY}, "Device or resource busy"},
      {{TFileFault::Create, EROFS}, "Read-only file system"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Reason);
    Dialogs->Messages.clear();
    SetFileFault(C.Fault);
    W.Save1Click();
    SetFileFault({});
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_EQ(Dialogs->Messages.back().Type, TMsgType::Error);
    EXPECT_EQ(LastMessage(), "Cannot write file \"" + Mine + "\": " + C.Reason + ".");
    EXPECT_TRUE(W.Modified());
    EXPECT_EQ(Bytes(Mine), Before);
    EXPECT_EQ(QDir(Dir.path() + "/disk").entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"kettle.vpj"});
  }
  // The failed saves did not make the file look changed by someone else.
  Dialogs->Messages.clear();
  W.Save1Click();
  EXPECT_TRUE(Dialogs->Messages.empty()) << LastMessage().toStdString();
  EXPECT_FALSE(W.Modified());
  EXPECT_NE(Bytes(Mine), Before);
}

// Opening says what happened, naming the file: not found, no permission, a
// folder, damaged (with the reason), not a project, a process database,
// written by an older or a newer version.
TEST_F(FileCommandsTest, OpeningSaysWhyAFileIsNoProject) {
  struct TFaultGuard {
    ~TFaultGuard() { SetFileFault({}); }
  } Guard;
  const QByteArray Image = Bytes(Kettle);
  auto Write = [this](const QString& Name, const QByteArray& Content) {
    QFile F(Dir.path() + "/" + Name);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Content);
    return F.fileName();
  };
  auto Versioned = [&Image](uint16_t Version) {
    QByteArray Other = Image;
    Other[0] = char(Version & 0xFF);
    Other[1] = char(Version >> 8);
    return Other;
  };
  MakeDir("folder.vpj");
  const QString Database = QStringLiteral(VANTOR_BINARY_DIR "/data/sample-ghg-factors.vpd");
  struct TCase {
    QString File;
    TFileFault Fault;
    QString Message;  // %1: the file
  };
  const TCase Cases[] = {
      {Dir.path() + "/gone.vpj", {}, "Cannot find project file %1."},
      {Dir.path() + "/nowhere/gone.vpj", {}, "Cannot find project file %1."},
      {Write("locked.vpj", Image),
       {TFileFault::Open, EACCES},
       "Cannot open file \"%1\": Permission denied."},
      {Dir.path() + "/folder.vpj", {}, "Cannot read file \"%1\": it is a folder, not a file."},
      {Write("cut.vpj", Image.left(Image.size() / 2)),
       {},
       "The project file \"%1\" is damaged: Unexpected end of stream."},
      {Write("garbage.vpj", Image.left(4) + QByteArray("\x07\x70", 2)),
       {},
       "The project file \"%1\" is damaged: Reading unregistered class Id (28679)."},
      {Write("empty.vpj", QByteArray()), {}, "The file \"%1\" is not a project file."},
      {Write("text.vpj", "Kettle\n"), {}, "The file \"%1\" is not a project file."},
      {Write("nil.vpj", Image.left(4) + QByteArray(2, '\xff')),
       {},
       "The file \"%1\" is not a project file."},
      {Database, {}, "The file \"%1\" is a process database, not a project file."},
      {Write("newer.vpj", Versioned(15000)),
       {},
       "The project file \"%1\" was written by a newer version of Vantor; this version cannot "
       "read it."},
      {Write("older.vpj", Versioned(13000)),
       {},
       "Chosen projectfile '%1' \nis too old (incompatible with current program version)."},
  };
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  TMainForm& W = Start(Mine);
  W.SetModified(true);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File.toStdString());
    Dialogs->Messages.clear();
    Dialogs->Files.push_back(C.File);
    SetFileFault(C.Fault);
    W.Open1Click();
    SetFileFault({});
    ASSERT_EQ(Dialogs->Messages.size(), 1u);
    EXPECT_EQ(Dialogs->Messages.back().Type, TMsgType::Error);
    EXPECT_EQ(LastMessage(), C.Message.arg(C.File));
    EXPECT_EQ(W.windowTitle(), Mine + "[*]");
    EXPECT_TRUE(W.Modified());
  }
}

// Opening a project removes what saves of it that were cut off left beside
// it, and nothing else.
TEST_F(FileCommandsTest, OpeningAProjectRemovesWhatACutOffSaveLeft) {
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  const QByteArray Image = Bytes(Mine);
  const QDateTime LongAgo = QDateTime::currentDateTime().addSecs(-3600);
  auto Leave = [&](const QString& Name, const QByteArray& Content, const QDateTime& Time) {
    QFile F(Dir.path() + "/" + Name);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Content);
    EXPECT_TRUE(F.setFileTime(Time, QFileDevice::FileModificationTime));
  };
  Leave("kettle.vpj.x7Gq2LmA~", Image.left(Image.size() / 3), LongAgo);
  Leave("kettle.vpj.00000000~", QByteArray(), LongAgo);
  Leave("kettle.vpj.Fresh123~", Image, QDateTime::currentDateTime().addSecs(60));
  Leave("kettle.vpj.Notes123~", "my notes", LongAgo);
  Leave("filter.vpj.x7Gq2LmA~", Image, LongAgo);
  StartClean(Mine);
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files, QDir::Name),
            (QStringList{"filter.vpj.x7Gq2LmA~", "kettle.vpj", "kettle.vpj.Fresh123~",
                         "kettle.vpj.Notes123~"}));
}

// Save writes to the file the project was read from or last saved to. When
// the name has become a link to another file since, Save asks, naming both,
// and offers Save As first; that other file is overwritten only when the
// user says so.
TEST_F(FileCommandsTest, ASaveAsksBeforeWritingThroughALinkThatAppeared) {
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  const QString Other = Dir.path() + "/other.txt";
  const QString Copy = Dir.path() + "/copy.vpj";
  struct TCase {
    TMsgResult Answer;
    bool OtherWritten;
    bool CopyWritten;
  };
  const TCase Cases[] = {
      {TMsgResult::Cancel, false, false},
      {TMsgResult::SaveAs, false, true},
      {TMsgResult::Overwrite, true, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(int(C.Answer));
    QFile::remove(Mine);
    QFile::remove(Copy);
    CopyOf(Kettle, "kettle.vpj");
    TMainForm& W = StartClean(Mine);
    TypeInto(pgProduction, 1, pcAmount, "7");
    {
      QFile F(Other);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
      F.write("precious");
    }
    ASSERT_TRUE(QFile::remove(Mine));
    ASSERT_TRUE(QFile::link(Other, Mine));
    Dialogs->Messages.clear();
    Dialogs->Answers.push_back(C.Answer);
    Dialogs->Files.push_back(Copy);
    W.Save1Click();
    ASSERT_FALSE(Dialogs->Messages.empty());
    const auto& Asked = Dialogs->Messages.front();
    EXPECT_EQ(Asked.Type, TMsgType::Warning);
    EXPECT_EQ(Asked.Buttons, TMsgButtons::SaveAsOverwriteCancel);
    EXPECT_EQ(Asked.Text, "The project file \"" + Mine + "\" is now a link to \"" + Other +
                              "\", which is not the file you opened or last saved.\n\nSave As "
                              "writes the project to a new file; Overwrite replaces \"" +
                              Other + "\" with the project.");
    EXPECT_EQ(Bytes(Other) != "precious", C.OtherWritten);
    EXPECT_EQ(QFileInfo::exists(Copy), C.CopyWritten);
    EXPECT_EQ(W.Modified(), C.Answer == TMsgResult::Cancel);
    EXPECT_EQ(W.windowTitle(), (C.CopyWritten ? Copy : Mine) + "[*]");
    EXPECT_TRUE(QFileInfo(Mine).isSymLink());
    W.SetModified(false);
    Window.reset();
  }
}

// Two windows (or two programs) on one file: the one that saves second
// does not silently destroy what the first saved. Save asks (Save As,
// Overwrite, Cancel) when the file is no longer the one this window read or
// last wrote; a file that is only gone is written again without a question.
TEST_F(FileCommandsTest, ASaveAsksWhenAnotherProgramChangedTheFile) {
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  const QString Copy = Dir.path() + "/copy.vpj";
  // The other window: the same project with another name, saved to the file.
  auto OtherSaves = [&Mine] {
    std::unique_ptr<TQxObject> Root;
    ASSERT_TRUE(ObjectStream->LoadFromFile(QFile::encodeName(Mine).toStdString(), Root));
    auto* Theirs = dynamic_cast<TProject*>(Root.get());
    ASSERT_NE(Theirs, nullptr);
    Theirs->Root->SetName("Their kettle");
    ObjectStream->SaveToFile(Theirs, QFile::encodeName(Mine).toStdString());
  };
  auto OtherWritesInPlace = [&Mine] {
    QFile F(Mine);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    F.seek(F.size());
    F.write("x");
  };
  auto OtherTouches = [&Mine] {
    QFile F(Mine);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        F.setFileTime(QDateTime::currentDateTime().addSecs(30), QFileDevice::FileModificationTime));
  };
  auto OtherRemoves = [&Mine] { ASSERT_TRUE(QFile::remove(Mine)); };
  struct TCase {
    const char* What;
    std::function<void()> Change;
    TMsgResult Answer;  // Ok: no question
    bool Written;
  };
  const TCase Cases[] = {
      {"saved by the other, cancelled", OtherSaves, TMsgResult::Cancel, false},
      {"saved by the other, saved as", OtherSaves, TMsgResult::SaveAs, false},
      {"saved by the other, overwritten", OtherSaves, TMsgResult::Overwrite, true},
      {"written in place, cancelled", OtherWritesInPlace, TMsgResult::Cancel, false},
      {"touched, overwritten", OtherTouches, TMsgResult::Overwrite, true},
      {"removed", OtherRemoves, TMsgResult::Ok, true},
      {"unchanged", [] {}, TMsgResult::Ok, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    QFile::remove(Copy);
    CopyOf(Kettle, "kettle.vpj");
    TMainForm& W = StartClean(Mine);
    TypeInto(pgProduction, 1, pcAmount, "7");
    C.Change();
    const QByteArray Theirs = Bytes(Mine);
    Dialogs->Messages.clear();
    if (C.Answer != TMsgResult::Ok) Dialogs->Answers.push_back(C.Answer);
    Dialogs->Files.push_back(Copy);
    W.Save1Click();
    if (C.Answer == TMsgResult::Ok) {
      EXPECT_TRUE(Dialogs->Messages.empty()) << LastMessage().toStdString();
    } else {
      ASSERT_EQ(Dialogs->Messages.size(), 1u);
      EXPECT_EQ(Dialogs->Messages[0].Buttons, TMsgButtons::SaveAsOverwriteCancel);
      EXPECT_EQ(LastMessage(), "The project file \"" + Mine +
                                   "\" was changed by another program after you opened or last "
                                   "saved it.\n\nSave As writes the project to a new file and "
                                   "keeps the other program's file; Overwrite replaces it.");
    }
    EXPECT_EQ(Bytes(Mine) != Theirs, C.Written);
    EXPECT_EQ(QFileInfo::exists(Copy), C.Answer == TMsgResult::SaveAs);
    EXPECT_EQ(W.Modified(), C.Answer == TMsgResult::Cancel);
    // What this window wrote last is its file now: the next save goes
    // through without a question.
    if (!W.Modified()) {
      TypeInto(pgProduction, 1, pcAmount, "8");
      Dialogs->Messages.clear();
      W.Save1Click();
      EXPECT_TRUE(Dialogs->Messages.empty()) << LastMessage().toStdString();
      EXPECT_FALSE(W.Modified());
    }
    W.SetModified(false);
    Window.reset();
  }
}

// The path of the project in the message about a linked life cycle keeps
// every letter, also those that Windows-1252 does not have.
TEST_F(FileCommandsTest, TheProjectFilePathKeepsEveryLetter) {
  const QString Folder = QString::fromUtf8("Küche 厨房");
  MakeDir(Folder);
  CopyOf(FilterProject, Folder + "/water-filter.vpj");
  const QString Mine = CopyOf(Kettle, Folder + "/kettle.vpj");
  TMainForm& W = StartClean(Mine);
  int Linked = -1;
  for (int Row = 0; Row < W.OutLine(pgUse)->Count(); ++Row)
    if (W.NodeAt(pgUse, Row)->Kind == nkAdditionalLca) Linked = Row;
  ASSERT_GE(Linked, 0);
  Go(pgUse, Linked);
  W.Showprojectfilepath1Click();
  const QString Start = "Main project file is stored in:\n" + Mine +
                        ".\nAdditional life cycle 'Water filter cartridge' is stored in project "
                        "file:\n";
  EXPECT_TRUE(LastMessage().startsWith(Start)) << LastMessage().toStdString();
}

// Save As into another folder names the lines whose relative links would
// find nothing from there, and saves only when the user says so; beside the
// project, where the links still find their files, it asks nothing.
TEST_F(FileCommandsTest, SaveAsElsewhereNamesTheLinksItWouldLose) {
  CopyOf(FilterProject, "water-filter.vpj");
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  MakeDir("elsewhere");
  TMainForm& W = StartClean(Mine);
  const struct {
    const char* File;
    TMsgResult Answer;  // to the question, when it is asked
    bool Asked;
    bool Saved;
  } Cases[] = {{"elsewhere/no.vpj", TMsgResult::No, true, false},
               {"elsewhere/yes.vpj", TMsgResult::Yes, true, true},
               {"beside.vpj", TMsgResult::No, false, true}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File);
    const std::string Before = Project().FileName;
    const QString Target = Dir.path() + "/" + Case.File;
    Dialogs->Messages.clear();
    Dialogs->Answers = {Case.Answer};
    Dialogs->Files.push_back(Target);
    W.SaveProjectas1Click();
    if (Case.Asked) {
      ASSERT_EQ(Dialogs->Messages.size(), 1u);
      EXPECT_EQ(Dialogs->Messages[0].Type, TMsgType::Warning);
      EXPECT_EQ(Dialogs->Messages[0].Buttons, TMsgButtons::YesNo);
      EXPECT_TRUE(LastMessage().contains(Target)) << LastMessage().toStdString();
      EXPECT_TRUE(LastMessage().contains("Water filter cartridge")) << LastMessage().toStdString();
    } else {
      EXPECT_TRUE(Dialogs->Messages.empty()) << LastMessage().toStdString();
    }
    EXPECT_EQ(QFileInfo::exists(Target), Case.Saved);
    EXPECT_EQ(Project().FileName, Case.Saved ? QFile::encodeName(Target).toStdString() : Before);
    if (Case.Saved) {
      // Back to the kettle's folder for the next case.
      Dialogs->Answers = {TMsgResult::Yes};
      Dialogs->Files.push_back(Mine);
      W.SaveProjectas1Click();
      ASSERT_EQ(Project().FileName, QFile::encodeName(Mine).toStdString());
    }
  }
}

// Update Processes swaps in the updated copy of the project: it is modified,
// keeps its file and is saved there without a file dialog.
TEST_F(FileCommandsTest, UpdatedProcessesLeaveTheProjectModifiedUnderItsFile) {
  CopyOf(FilterProject, "water-filter.vpj");
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  const QByteArray Before = Bytes(Mine);
  // The file's time lies in the past, so that the save below shows.
  const QDateTime Long(QDate(2001, 1, 1), QTime(0, 0));
  {
    QFile F(Mine);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite) &&
                F.setFileTime(Long, QFileDevice::FileModificationTime));
  }
  TMainForm& W = Start(Mine);
  ASSERT_FALSE(W.Modified());
  const TProject* Old = W.CurrentProject();
  UpdateFromTheSampleDatabase();
  W.UpdateProject1->trigger();
  ASSERT_NE(W.CurrentProject(), Old) << "the updated copy is the project now";
  EXPECT_TRUE(W.Modified());
  EXPECT_FALSE(W.NewProject());
  EXPECT_EQ(W.windowTitle(), Mine + "[*]");
  EXPECT_EQ(Project().FileName, QFile::encodeName(Mine).toStdString());
  EXPECT_EQ(Bytes(Mine), Before) << "nothing is written before Save";

  W.Save1Click();
  EXPECT_TRUE(Dialogs->FileDialogs.empty());
  EXPECT_FALSE(W.Modified());
  EXPECT_NE(QFileInfo(Mine).lastModified(), Long) << "written to its file";
}

}  // namespace

// Print asks through the dialog service, so a cancelled print dialog ends the
// command on every page; the disposal shares are checked only where they are
// printed (Life cycle and Disposal).
TEST_F(FileCommandsTest, PrintAsksThroughTheDialogServiceAndChecksSharesWhereTheyArePrinted) {
  TMainForm& W = Start(Kettle);
  std::vector<QString> Run;
  Dialogs->OnExec = [&Run](QDialog* Dialog) {
    Run.push_back(Dialog->metaObject()->className());
    return int(QDialog::Rejected);
  };
  for (int Page : {pgLifeCycle, pgProduction, pgUse, pgDisposal}) {
    SCOPED_TRACE(Page);
    W.SetActivePage(Page);
    Run.clear();
    Dialogs->Messages.clear();
    W.Print1Click();
    ASSERT_EQ(Run.size(), 1u);
    EXPECT_EQ(Run[0], "QPrintDialog");
    EXPECT_TRUE(Dialogs->Messages.empty()) << "the kettle's shares add up";
  }
}
