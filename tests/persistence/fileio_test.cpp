// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "collection.h"
#include "fileio.h"
#include "keyedvalues.h"
#include "streamfixture.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class FileTest : public StreamTest {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() /
          ("vantor-files-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override {
    std::error_code Ignored;
    fs::permissions(Dir, fs::perms::owner_all, Ignored);
    for (const auto& Entry : fs::directory_iterator(Dir, Ignored))
      fs::permissions(Entry.path(), fs::perms::owner_all, fs::perm_options::add, Ignored);
    fs::remove_all(Dir, Ignored);
  }

  std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }

  static std::string Contents(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }
  static void Write(const std::string& Path, const std::string& Text) {
    std::ofstream(Path, std::ios::binary) << Text;
  }
  static std::string Text(const TBytes& Bytes) { return std::string(Bytes.begin(), Bytes.end()); }

  // The files of the folder, apart from the given ones.
  std::vector<std::string> OtherFiles(std::initializer_list<std::string> Known) const {
    std::vector<std::string> Found;
    for (const auto& Entry : fs::directory_iterator(Dir)) {
      const std::string Name = Entry.path().filename().string();
      if (std::find(Known.begin(), Known.end(), Name) == Known.end()) Found.push_back(Name);
    }
    return Found;
  }

  // Runs Check as a user without special rights (as root the system lets
  // every access pass); the result is Check's exit status.
  static int AsPlainUser(const std::function<int()>& Check) {
    if (::geteuid() != 0) return Check();
    const pid_t Child = ::fork();
    if (Child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
      ::_exit(Check());
    }
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 91;
  }

  fs::path Dir;
};

TIdStrObj Sample(const std::string& Value) {
  return TIdStrObj(1, Value);
}

// A list large enough that writing it takes many system calls.
std::unique_ptr<TCollection> LargeSample(int Writer) {
  auto List = std::make_unique<TCollection>();
  for (int I = 0; I < 5000; ++I)
    List->Add(std::make_unique<TIdStrObj>(I, std::string(200, static_cast<char>('a' + Writer))));
  return List;
}

}  // namespace

// Every path that is no readable regular file ends in an error that names
// it, at once, whatever is behind the name.
TEST_F(FileTest, OnlyRegularFilesAreRead) {
  fs::create_directory(Dir / "folder");
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  fs::create_symlink(Dir / "loop2", Dir / "loop1");
  fs::create_symlink(Dir / "loop1", Dir / "loop2");
  struct TCase {
    std::string Path;
    bool Missing;
    const char* Reason;
  };
  const TCase Cases[] = {
      {PathOf("missing.vpj"), true, "No such file or directory"},
      {PathOf("folder/missing/x.vpj"), true, "No such file or directory"},
      {PathOf("folder"), false, "it is a folder, not a file"},
      {PathOf("fifo"), false, "it is not a regular file"},
      {"/dev/zero", false, "it is not a regular file"},
      {PathOf("loop1"), false, "Too many levels of symbolic links"},
      {PathOf(std::string(300, 'n') + ".vpj"), false, "File name too long"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Path);
    std::unique_ptr<TQxObject> Root;
    try {
      Stream.LoadFromFile(Case.Path, Root);
      ADD_FAILURE() << "read";
    } catch (const EFileNotFound& E) {
      EXPECT_TRUE(Case.Missing);
      EXPECT_NE(std::string(E.what()).find(Case.Reason), std::string::npos) << E.what();
      EXPECT_NE(std::string(E.what()).find("\"" + Case.Path + "\""), std::string::npos);
    } catch (const EFileError& E) {
      EXPECT_FALSE(Case.Missing) << E.what();
      EXPECT_NE(std::string(E.what()).find(Case.Reason), std::string::npos) << E.what();
      EXPECT_NE(std::string(E.what()).find("\"" + Case.Path + "\""), std::string::npos);
    }
  }
}

TEST_F(FileTest, FolderWithoutSearchPermissionIsAnError) {
  fs::create_directory(Dir / "closed");
  TIdStrObj Obj = Sample("x");
  Stream.SaveToFile(&Obj, PathOf("closed/a.vpj"));
  fs::permissions(Dir, fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(Dir / "closed", fs::perms::owner_read | fs::perms::others_read);
  const std::string Path = PathOf("closed/a.vpj");
  EXPECT_EQ(AsPlainUser([&] {
              std::unique_ptr<TQxObject> Root;
              try {
                Stream.LoadFromFile(Path, Root);
              } catch (const EFileError& E) {
                return std::string(E.what()).find("Permission denied") != std::string::npos &&
                               std::string(E.what()).find(Path) != std::string::npos
                           ? 0
                           : 2;
              }
              return 1;
            }),
            0);
}

// A large file of another kind costs nothing: the version word is read
// first. One beyond what an image can be is refused before it is read.
TEST_F(FileTest, LargeFilesAreCheckedBeforeTheyAreRead) {
  const uint64_t TwoGigabytes = uint64_t(2) << 30;
  struct TCase {
    const char* Name;
    std::string Start;
  };
  for (const TCase& Case : {TCase{"other.vpj", "PK\3\4"}, TCase{"image.vpj", "\xB0\x36\0\0"s}}) {
    SCOPED_TRACE(Case.Name);
    const std::string Path = PathOf(Case.Name);
    Write(Path, Case.Start);
    fs::resize_file(Path, TwoGigabytes);
    std::unique_ptr<TQxObject> Root;
    if (Case.Start[0] == 'P') {
      EXPECT_FALSE(Stream.LoadFromFile(Path, Root));
    } else {
      try {
        Stream.LoadFromFile(Path, Root);
        ADD_FAILURE() << "read";
      } catch (const EFileError& E) {
        EXPECT_NE(std::string(E.what()).find("too large (2147483648 bytes, at most 2147483647)"),
                  std::string::npos)
            << E.what();
      }
    }
    EXPECT_LE(Stream.Size(), 4u);
  }
}

TEST_F(FileTest, ShortAndForeignFilesAreNoImage) {
  for (const std::string& Start : {""s, "\xB0\x36"s, "abcdef"s}) {
    Write(PathOf("short.vpj"), Start);
    std::unique_ptr<TQxObject> Root;
    EXPECT_FALSE(Stream.LoadFromFile(PathOf("short.vpj"), Root));
  }
}

TEST_F(FileTest, SavingDoesNotFollowAPlantedTemporaryName) {
  const std::string Target = PathOf("a.vpj");
  Write(PathOf("victim"), "precious");
  fs::create_symlink(Dir / "victim", Target + ".tmp~");
  TIdStrObj Obj = Sample("new");
  Stream.SaveToFile(&Obj, Target);
  EXPECT_EQ(Contents(PathOf("victim")), "precious");
  EXPECT_EQ(Contents(Target), Text(ImageOf(&Obj)));
  EXPECT_EQ(OtherFiles({"a.vpj", "a.vpj.tmp~", "victim"}), std::vector<std::string>{});
}

TEST_F(FileTest, SavingKeepsPermissionsAndWritesThroughLinks) {
  TIdStrObj Obj = Sample("new");
  const std::string Kept = PathOf("kept.vpj");
  Write(Kept, "old");
  fs::permissions(Kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Stream.SaveToFile(&Obj, Kept);
  EXPECT_EQ(fs::status(Kept).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const mode_t OldMask = ::umask(027);
  Stream.SaveToFile(&Obj, PathOf("new.vpj"));
  ::umask(OldMask);
  EXPECT_EQ(fs::status(PathOf("new.vpj")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  fs::create_directory(Dir / "real");
  Write(PathOf("real/file.vpj"), "old");
  fs::create_symlink("real/file.vpj", Dir / "link.vpj");
  fs::create_symlink(Dir / "real" / "new.vpj", Dir / "dangling.vpj");
  Stream.SaveToFile(&Obj, PathOf("link.vpj"));
  Stream.SaveToFile(&Obj, PathOf("dangling.vpj"));
  EXPECT_TRUE(fs::is_symlink(Dir / "link.vpj"));
  EXPECT_TRUE(fs::is_symlink(Dir / "dangling.vpj"));
  EXPECT_EQ(Contents(PathOf("real/file.vpj")), Text(ImageOf(&Obj)));
  EXPECT_EQ(Contents(PathOf("real/new.vpj")), Text(ImageOf(&Obj)));
  EXPECT_EQ(OtherFiles({"kept.vpj", "new.vpj", "real", "link.vpj", "dangling.vpj"}),
            std::vector<std::string>{});
}

TEST_F(FileTest, FailedSaveLeavesTheOldFileAndNamesTheReason) {
  const std::string Target = PathOf("locked/a.vpj");
  fs::create_directory(Dir / "locked");
  Write(Target, "old");
  fs::permissions(Dir, fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(Dir / "locked",
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  TIdStrObj Obj = Sample("new");
  EXPECT_EQ(AsPlainUser([&] {
              try {
                Stream.SaveToFile(&Obj, Target);
              } catch (const EFileError& E) {
                const std::string Message = E.what();
                return Message == "Cannot write file \"" + Target + "\": Permission denied." ? 0
                                                                                             : 2;
              }
              return 1;
            }),
            0);
  EXPECT_EQ(Contents(Target), "old");

  // A folder where the file should be: the temporary file goes again.
  fs::create_directory(Dir / "locked" / "dir.vpj");
  try {
    Stream.SaveToFile(&Obj, PathOf("locked/dir.vpj"));
    ADD_FAILURE() << "saved";
  } catch (const EFileError& E) {
    EXPECT_EQ(std::string(E.what()),
              "Cannot write file \"" + PathOf("locked/dir.vpj") + "\": Is a directory.");
  }
  std::vector<std::string> Left;
  for (const auto& Entry : fs::directory_iterator(Dir / "locked"))
    Left.push_back(Entry.path().filename().string());
  std::sort(Left.begin(), Left.end());
  EXPECT_EQ(Left, (std::vector<std::string>{"a.vpj", "dir.vpj"}));
}

// A file marked read-only, or one on which another program holds a write
// lock, is not replaced; a reader's shared lock does not stop the save.
TEST_F(FileTest, ReadOnlyAndWriteLockedFilesAreKept) {
  const std::string Target = PathOf("a.vpj");
  // Holds the file in some way until the returned function lets it go.
  using THold = std::function<std::function<void()>()>;
  const auto FlockHeld = [&Target](int Operation) {
    return [&Target, Operation] {
      const int Fd = ::open(Target.c_str(), O_RDONLY | O_CLOEXEC);
      EXPECT_EQ(::flock(Fd, Operation), 0);
      return std::function<void()>([Fd] { ::close(Fd); });
    };
  };
  // An fcntl lock belongs to a process: another one takes it.
  const THold FcntlHeld = [&Target] {
    int Ready[2], Release[2];
    EXPECT_EQ(::pipe(Ready), 0);
    EXPECT_EQ(::pipe(Release), 0);
    const pid_t Child = ::fork();
    if (Child == 0) {
      ::close(Ready[0]);
      ::close(Release[1]);
      const int Fd = ::open(Target.c_str(), O_RDWR);
      struct flock Lock {};
      Lock.l_type = F_WRLCK;
      Lock.l_whence = SEEK_SET;
      const char Byte = ::fcntl(Fd, F_SETLK, &Lock) == 0 ? 'y' : 'n';
      (void)!::write(Ready[1], &Byte, 1);
      char Ignored;
      (void)!::read(Release[0], &Ignored, 1);
      ::_exit(0);
    }
    char Byte = 0;
    EXPECT_EQ(::read(Ready[0], &Byte, 1), 1);
    EXPECT_EQ(Byte, 'y') << "the other process holds the lock";
    // Closing the last writing end of Release ends the child's wait.
    return std::function<void()>([=] {
      ::close(Release[1]);
      ::waitpid(Child, nullptr, 0);
      for (int Fd : {Ready[0], Ready[1], Release[0]}) ::close(Fd);
    });
  };
  const THold ReadOnly = [&Target] {
    fs::permissions(Target, fs::perms::owner_read | fs::perms::group_read);
    return std::function<void()>([&Target] { fs::permissions(Target, fs::perms::owner_all); });
  };
  struct TCase {
    const char* What;
    THold Hold;
    const char* Reason;  // nullptr: saved
  };
  const TCase Cases[] = {
      {"read-only", ReadOnly, "it is read-only"},
      {"exclusive flock", FlockHeld(LOCK_EX), "another program has locked it"},
      {"fcntl write lock", FcntlHeld, "another program has locked it"},
      {"shared flock", FlockHeld(LOCK_SH), nullptr},
  };
  TIdStrObj Obj = Sample("new");
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    Write(Target, "old");
    const std::function<void()> Release = C.Hold();
    try {
      Stream.SaveToFile(&Obj, Target);
      EXPECT_EQ(C.Reason, nullptr) << "saved";
      EXPECT_EQ(Contents(Target), Text(ImageOf(&Obj)));
    } catch (const EFileError& E) {
      ASSERT_NE(C.Reason, nullptr) << E.what();
      EXPECT_EQ(std::string(E.what()), "Cannot write file \"" + Target + "\": " + C.Reason + ".");
      EXPECT_EQ(Contents(Target), "old");
    }
    Release();
    EXPECT_EQ(OtherFiles({"a.vpj"}), std::vector<std::string>{});
  }
}

// Saves racing for one file: whenever one reports success, the file holds a
// complete image of one of them, never a mixture or a cut one.
TEST_F(FileTest, ConcurrentSavesLeaveACompleteFile) {
  const std::string Target = PathOf("shared.vpj");
  constexpr int Writers = 6;
  constexpr int Rounds = 25;
  std::vector<TBytes> Images;
  for (int W = 0; W < Writers; ++W) Images.push_back(ImageOf(LargeSample(W).get()));
  std::atomic<int> Bad{0}, Failed{0};
  std::vector<std::thread> Threads;
  for (int W = 0; W < Writers; ++W) {
    Threads.emplace_back([&, W] {
      TQxStream Own;
      Own.ShareRegistry(Stream);
      const std::unique_ptr<TCollection> Obj = LargeSample(W);
      for (int R = 0; R < Rounds; ++R) {
        try {
          Own.SaveToFile(Obj.get(), Target);
        } catch (const EQxError&) {
          ++Failed;
          continue;
        }
        TQxStream Reader;
        Reader.ShareRegistry(Stream);
        std::unique_ptr<TQxObject> Root;
        if (!Reader.LoadFromFile(Target, Root)) {
          ++Bad;
          continue;
        }
        // Written again, the object read gives the image of one whole save.
        Reader.WriteRoot(Root.get());
        if (std::find(Images.begin(), Images.end(), Reader.Image()) == Images.end()) ++Bad;
      }
    });
  }
  for (std::thread& T : Threads) T.join();
  EXPECT_EQ(Bad, 0) << "saves that reported success and left no complete image";
  EXPECT_EQ(Failed, 0) << "saves that failed for the race alone";
  EXPECT_EQ(OtherFiles({"shared.vpj"}), std::vector<std::string>{});
}

// Every step of a save that can fail, made to fail on purpose so that the
// test runs as any user: the previous file stays whole (a new one is not
// made), no temporary file is left, and the error names the file and the
// reason, as text and as a code.
TEST_F(FileTest, EveryFailingStepOfASaveKeepsThePreviousFile) {
  struct TFaultGuard {
    ~TFaultGuard() { SetFileFault({}); }
  } Guard;
  const std::unique_ptr<TCollection> List = LargeSample(0);
  const TQxObject& Obj = *List;
  const size_t ImageSize = ImageOf(&Obj).size();
  struct TCase {
    TFileFault Fault;
    const char* Reason;
  };
  const TCase Cases[] = {
      {{TFileFault::Create, EACCES}, "Permission denied"},
      {{TFileFault::Create, EMFILE}, "Too many open files"},
      {{TFileFault::Write, ENOSPC, 0}, "No space left on device"},
      {{TFileFault::Write, ENOSPC, 4096}, "No space left on device"},
      {{TFileFault::Write, EDQUOT, ImageSize - 1}, "Disk quota exceeded"},
      {{TFileFault::Write, EIO, 1}, "Input/output error"},
      {{TFileFault::Sync, EIO}, "Input/output error"},
      {{TFileFault::Close, EIO}, "Input/output error"},
      {{TFileFault::Rename, EBUSY}, "Device or resource busy"},
      {{TFileFault::Rename, EXDEV}, "Invalid cross-device link"},
  };
  for (bool Existing : {true, false}) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(Existing ? "over a file, " : "a new file, ") + C.Reason + " at " +
                   std::to_string(C.Fault.Step) + " after " + std::to_string(C.Fault.AfterBytes));
      const std::string Target = PathOf("a.vpj");
      fs::remove(Target);
      if (Existing) Write(Target, "old");
      SetFileFault(C.Fault);
      try {
        Stream.SaveToFile(&Obj, Target);
        ADD_FAILURE() << "saved";
      } catch (const EFileError& E) {
        EXPECT_EQ(std::string(E.what()), "Cannot write file \"" + Target + "\": " + C.Reason + ".");
        EXPECT_EQ(E.Problem().Operation, TFileOperation::Write);
        EXPECT_EQ(E.Problem().FileName, Target);
        EXPECT_EQ(E.Problem().Reason, TFileReason::System);
        EXPECT_EQ(E.Problem().SystemError, C.Fault.Error);
      }
      SetFileFault({});
      if (Existing)
        EXPECT_EQ(Contents(Target), "old");
      else
        EXPECT_FALSE(fs::exists(Target));
      EXPECT_EQ(OtherFiles({"a.vpj"}), std::vector<std::string>{});
    }
  }
  // Without the fault the same save goes through.
  Stream.SaveToFile(&Obj, PathOf("a.vpj"));
  EXPECT_EQ(Contents(PathOf("a.vpj")), Text(ImageOf(&Obj)));
}

namespace {

// A class the stream does not know, to make a save fail after part of its
// image is written.
class TUnknownAtTheEnd : public TQxObject {
  QX_CLASS(TUnknownAtTheEnd, 998)
};

}  // namespace

// Files are read and written through a window that moves along the image:
// whatever its size, the file holds exactly the image in memory, and reading
// it gives the objects back.
TEST_F(FileTest, FilesGoThroughAWindowOfAnySize) {
  const std::unique_ptr<TCollection> List = LargeSample(0);
  List->Add(std::make_unique<TIdStrObj>(7, std::string(255, 'z')));
  const TBytes Image = ImageOf(List.get());
  for (const size_t Window : {size_t(1), size_t(5), size_t(4096), TQxStream::DefaultWindow}) {
    SCOPED_TRACE(Window);
    Stream.SetWindow(Window);
    Stream.SaveToFile(List.get(), PathOf("a.vpj"));
    EXPECT_EQ(Contents(PathOf("a.vpj")), Text(Image));
    std::unique_ptr<TQxObject> Root;
    ASSERT_TRUE(Stream.LoadFromFile(PathOf("a.vpj"), Root));
    EXPECT_EQ(Stream.Size(), 0u) << "the stream keeps none of the file";
    EXPECT_EQ(ImageOf(Root.get()), Image);
  }
}

// A file cut off anywhere is refused with the error its image in memory
// gives, however the cut falls against the window.
TEST_F(FileTest, ACutOffFileIsRefusedAsItsImageIs) {
  TCollection List;
  for (int I = 0; I < 3; ++I) List.Add(std::make_unique<TIdStrObj>(I, std::string(I * 7, 'q')));
  List.Add(std::make_unique<TIdLongintObj>(4, 5));
  const TBytes Image = ImageOf(&List);
  Stream.SetWindow(5);
  for (size_t Length = 4; Length < Image.size(); ++Length) {
    SCOPED_TRACE(Length);
    const TBytes Part(Image.begin(), Image.begin() + static_cast<ptrdiff_t>(Length));
    std::string Expected = "read";
    try {
      ReadImage(Part);
    } catch (const EQxStream& E) {
      Expected = E.what();
    }
    Write(PathOf("cut.vpj"), Text(Part));
    std::unique_ptr<TQxObject> Root;
    try {
      Stream.LoadFromFile(PathOf("cut.vpj"), Root);
      ADD_FAILURE() << "read";
    } catch (const EQxStream& E) {
      EXPECT_EQ(std::string(E.what()), Expected);
    }
  }
}

// An image that fails to be made after a part of it was written to the
// temporary file (a class the stream does not know at its end) leaves the
// previous file whole and no temporary file.
TEST_F(FileTest, AnImageThatFailsHalfWayLeavesTheOldFile) {
  const std::unique_ptr<TCollection> List = LargeSample(1);
  List->Add(std::make_unique<TUnknownAtTheEnd>());
  const std::string Target = PathOf("a.vpj");
  for (const size_t Window : {size_t(4096), TQxStream::DefaultWindow}) {
    Write(Target, "old");
    Stream.SetWindow(Window);
    try {
      Stream.SaveToFile(List.get(), Target);
      ADD_FAILURE() << "saved";
    } catch (const EQxStream& E) {
      EXPECT_STREQ(E.what(), "Class 'TUnknownAtTheEnd' is not registered");
    }
    EXPECT_EQ(Contents(Target), "old");
    EXPECT_EQ(OtherFiles({"a.vpj"}), std::vector<std::string>{});
  }
}

// A file that cannot be opened for reading, whatever the reason, is an
// error naming it, with the reason as a code for the window's wording.
TEST_F(FileTest, AFailingOpenNamesTheFileAndTheReason) {
  TIdStrObj Obj = Sample("x");
  const std::string Path = PathOf("a.vpj");
  Stream.SaveToFile(&Obj, Path);
  for (int Error : {EACCES, EMFILE, EIO}) {
    SCOPED_TRACE(Error);
    SetFileFault({TFileFault::Open, Error});
    std::unique_ptr<TQxObject> Root;
    try {
      Stream.LoadFromFile(Path, Root);
      ADD_FAILURE() << "read";
    } catch (const EFileError& E) {
      EXPECT_EQ(std::string(E.what()),
                "Cannot open file \"" + Path + "\": " + SystemErrorText(Error) + ".");
      EXPECT_EQ(E.Problem().Operation, TFileOperation::Open);
      EXPECT_EQ(E.Problem().SystemError, Error);
    }
    SetFileFault({});
  }
  std::unique_ptr<TQxObject> Root;
  EXPECT_TRUE(Stream.LoadFromFile(Path, Root));
}

// What the version word says: this version, an older or a newer one (a
// small number, as version words are), or another kind of file.
TEST(ImageVersions, TheVersionWordTellsOlderNewerAndForeignFiles) {
  struct TCase {
    std::string Head;
    TImageVersion Version;
  };
  const TCase Cases[] = {
      {"\xB0\x36\0\0"s, TImageVersion::Current},   {"\xA0\x0F\0\0"s, TImageVersion::Older},
      {"\x01\0\0\0"s, TImageVersion::Older},       {"\x98\x3A\0\0"s, TImageVersion::Newer},
      {"\xFF\xFF\0\0"s, TImageVersion::Newer},     {"\0\0\0\0"s, TImageVersion::Foreign},
      {"\xB0\x36\0\x01"s, TImageVersion::Foreign}, {"PK\3\4"s, TImageVersion::Foreign},
      {"\xB0\x36\0"s, TImageVersion::Foreign},     {""s, TImageVersion::Foreign},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Head.size());
    EXPECT_EQ(ImageVersionOf(reinterpret_cast<const uint8_t*>(C.Head.data()), C.Head.size()),
              C.Version);
  }
}

// Temporary files that a save cut off left behind go at the next save of
// the file; only ones that are certainly a save's of this name and older
// than the program; never anything else.
TEST_F(FileTest, StaleTemporariesOfTheFileGoAtItsNextSave) {
  const std::string Image = "\xB0\x36\0\0\x01\0"s;
  const auto LongAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  struct TCase {
    const char* Name;
    std::string Content;
    bool Old;
    bool Removed;
  };
  const TCase Cases[] = {
      {"a.vpj.Ab3dE5g7~", Image, true, true},       {"a.vpj.00000000~", "", true, true},
      {"a.vpj.zzzzzzzz~", "\xB0\x36"s, true, true}, {"a.vpj.Fresh000~", Image, false, false},
      {"a.vpj.Foreign0~", "precious", true, false}, {"a.vpj.Ab3dE5g~", Image, true, false},
      {"a.vpj.Ab3dE5g78~", Image, true, false},     {"a.vpj.Ab3d-5g7~", Image, true, false},
      {"a.vpj.Ab3dE5g7", Image, true, false},       {"b.vpj.Ab3dE5g7~", Image, true, false},
      {"a.vpjxAb3dE5g7~", Image, true, false},
  };
  for (const TCase& C : Cases) {
    Write(PathOf(C.Name), C.Content);
    if (C.Old) fs::last_write_time(PathOf(C.Name), LongAgo);
  }
  // Named as ours, but a link, a folder, and a file with a second name.
  Write(PathOf("victim"), Image);
  fs::last_write_time(PathOf("victim"), LongAgo);
  fs::create_symlink(Dir / "victim", Dir / "a.vpj.Link0000~");
  fs::create_directory(Dir / "a.vpj.Folder00~");
  fs::create_hard_link(Dir / "victim", Dir / "a.vpj.Hard0000~");

  TIdStrObj Obj = Sample("new");
  Stream.SaveToFile(&Obj, PathOf("a.vpj"));
  for (const TCase& C : Cases) EXPECT_EQ(fs::exists(PathOf(C.Name)), !C.Removed) << C.Name;
  for (const char* Kept : {"a.vpj.Link0000~", "a.vpj.Folder00~", "a.vpj.Hard0000~", "victim"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(Dir / Kept))) << Kept;
  EXPECT_EQ(Contents(PathOf("victim")), Image);

  // A name too long for a suffix: its temporaries have the name cut.
  const std::string Long = std::string(250, 'k');
  const std::string Stale = PathOf(Long.substr(0, 245) + ".Ab3dE5g7~");
  Write(Stale, Image);
  fs::last_write_time(Stale, LongAgo);
  EXPECT_EQ(RemoveStaleTemporaries(PathOf(Long)), 1);
  EXPECT_FALSE(fs::exists(Stale));
  EXPECT_EQ(RemoveStaleTemporaries(PathOf("a.vpj")), 0);
}

// What stands at a file's name, against the file read from it or written
// to it: the same file as it was, nothing, another or a changed file, or a
// link that was not there.
TEST_F(FileTest, AFileChangedSinceItWasReadOrWrittenIsTold) {
  const std::string Path = PathOf("a.vpj");
  TIdStrObj Obj = Sample("mine");
  TIdStrObj Other = Sample("other");
  Write(PathOf("elsewhere.vpj"), "precious");
  struct TCase {
    const char* What;
    std::function<void()> Change;
    TFileChange Expected;
  };
  const auto Later = fs::file_time_type::clock::now() + std::chrono::seconds(5);
  const TCase Cases[] = {
      {"untouched", [] {}, TFileChange::Same},
      {"saved by another program", [&] { Stream.SaveToFile(&Other, Path); }, TFileChange::Changed},
      {"written in place",
       [&] {
         std::fstream F(Path, std::ios::in | std::ios::out | std::ios::binary);
         F.seekp(-1, std::ios::end);
         F.put('x');
       },
       TFileChange::Changed},
      {"touched", [&] { fs::last_write_time(Path, Later); }, TFileChange::Changed},
      {"removed", [&] { fs::remove(Path); }, TFileChange::Gone},
      {"replaced by a link",
       [&] {
         fs::remove(Path);
         fs::create_symlink(Dir / "elsewhere.vpj", Path);
       },
       TFileChange::NewLink},
  };
  for (bool ReadFirst : {true, false}) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.What) + (ReadFirst ? ", read" : ", written"));
      fs::remove(Path);
      TFileIdentity Known;
      Stream.SaveToFile(&Obj, Path, &Known);
      if (ReadFirst) {
        std::unique_ptr<TQxObject> Root;
        ASSERT_TRUE(Stream.LoadFromFile(Path, Root, &Known));
      }
      C.Change();
      std::string Target;
      EXPECT_EQ(FileChangedSince(Path, Known, &Target), C.Expected);
      if (C.Expected == TFileChange::NewLink) {
        EXPECT_EQ(Target, PathOf("elsewhere.vpj"));
      }
    }
  }
  // A project opened through a link stays itself while the link leads to it.
  fs::remove(Path);
  fs::create_directory(Dir / "real");
  fs::create_symlink(Dir / "real" / "b.vpj", Path);
  TFileIdentity Known;
  Stream.SaveToFile(&Obj, Path, &Known);
  EXPECT_TRUE(fs::is_symlink(Path));
  EXPECT_EQ(FileChangedSince(Path, Known), TFileChange::Same);
  fs::remove(Path);
  fs::create_symlink(Dir / "elsewhere.vpj", Path);
  EXPECT_EQ(FileChangedSince(Path, Known), TFileChange::NewLink);
  EXPECT_EQ(Contents(PathOf("elsewhere.vpj")), "precious");
}

TEST(FileNames, CaseMattersWhereTheFileSystemSaysSo) {
  EXPECT_TRUE(SameFilePath("/a/B.vpj", "/a/B.vpj"));
  EXPECT_EQ(SameFilePath("/a/b.vpj", "/a/B.vpj"), FileNamesIgnoreCase());
  EXPECT_FALSE(SameFilePath("/a/b.vpj", "/a/c.vpj"));
  EXPECT_TRUE(SameFilePath("C:\\p\\", "c:\\P\\")) << "a Windows folder";
}
