// Project files in the main window: the order of the file dialog and the
// save question, the folders remembered, the name check, and that no failed
// save or refused file costs the user the open project.
#include <QImage>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>

#include "app/mainformfixture.h"
#include "databasedlgs.h"
#include "vantdb.h"

namespace {

class FileCommandsTest : public MainFormTest {
 protected:
  // A copy of an example project in the temporary folder.
  QString CopyOf(const QString& Example, const QString& Name) {
    const QString Path = Dir.path() + "/" + Name;
    QFile::remove(Path);
    EXPECT_TRUE(QFile::copy(Example, Path));
    QFile(Path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return Path;
  }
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

TEST_F(FileCommandsTest, ASaveOnAFullFileSystemKeepsTheOldFile) {
  // A small RAM file system, where the machine lets us mount one.
  MakeDir("full");
  const QString Folder = Dir.path() + "/full";
  const QByteArray Mount = QFile::encodeName(Folder);
  if (std::system(
          ("mount -t tmpfs -o size=64k tmpfs '" + Mount.toStdString() + "' 2>/dev/null").c_str()) !=
      0)
    GTEST_SKIP() << "cannot mount a small file system here";
  const QString Mine = Folder + "/kettle.vpj";
  ASSERT_TRUE(QFile::copy(Kettle, Mine));
  const QByteArray Before = Bytes(Mine);
  {
    // Fill the rest of the file system.
    QFile Filler(Folder + "/filler");
    ASSERT_TRUE(Filler.open(QIODevice::WriteOnly));
    const QByteArray Block(4096, 'x');
    while (Filler.write(Block) == Block.size() && Filler.flush()) {
    }
  }
  TMainForm& W = Start(Mine);
  TypeInto(pgProduction, 1, pcAmount, "7");
  Dialogs->Messages.clear();
  W.Save1Click();
  EXPECT_TRUE(W.Modified());
  ASSERT_FALSE(Dialogs->Messages.empty());
  EXPECT_TRUE(LastMessage().contains(Mine)) << LastMessage().toStdString();
  EXPECT_EQ(Bytes(Mine), Before);
  W.SetModified(false);
  Window.reset();
  std::system(("umount '" + Mount.toStdString() + "'").c_str());
}

// Update Processes swaps in the updated copy of the project: it is modified,
// keeps its file and is saved there without a file dialog.
TEST_F(FileCommandsTest, UpdatedProcessesLeaveTheProjectModifiedUnderItsFile) {
  CopyOf(FilterProject, "water-filter.vpj");
  const QString Mine = CopyOf(Kettle, "kettle.vpj");
  const QByteArray Before = Bytes(Mine);
  TMainForm& W = Start(Mine);
  ASSERT_FALSE(W.Modified());
  const TProject* Old = W.CurrentProject();
  Dialogs->OnExec = [](QDialog* D) {
    if (auto* Update = qobject_cast<TUpdateDatabaseDlg*>(D)) {
      Update->ListBox->SetItemIndex(0);
      Update->UpdateClick();
      return int(Update->Changed() ? QDialog::Accepted : QDialog::Rejected);
    }
    if (auto* Select = qobject_cast<TSelectDatabaseDlg*>(D)) {
      // The database the kettle was built with, opened again.
      for (int I = 0; Select->ListBox->ItemAt(I); ++I)
        if (static_cast<TVantDB*>(Select->ListBox->ItemAt(I))->Name.starts_with("Sample GHG"))
          Select->ListBox->SetItemIndex(I);
      return int(QDialog::Accepted);
    }
    return int(QDialog::Rejected);
  };
  W.UpdateProject1->trigger();
  ASSERT_NE(W.CurrentProject(), Old) << "the updated copy is the project now";
  EXPECT_TRUE(W.Modified());
  EXPECT_FALSE(W.NewProject());
  EXPECT_EQ(W.windowTitle(), Mine + "[*]");
  EXPECT_EQ(Project().FileName, QFile::encodeName(Mine).toStdString());
  EXPECT_EQ(Bytes(Mine), Before) << "nothing is written before Save";

  const QDateTime Long(QDate(2001, 1, 1), QTime(0, 0));
  {
    QFile F(Mine);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite) &&
                F.setFileTime(Long, QFileDevice::FileModificationTime));
  }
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
