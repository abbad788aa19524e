// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

TFileFault& Fault() {
  static TFileFault Current;
  return Current;
}

// Whether the step is to fail now; sets errno as the system call would.
bool Faulty(TFileFault::TStep Step) {
  if (Fault().Step != Step) return false;
  errno = Fault().Error;
  return true;
}

// When this program started: temporary files written before then belong to
// saves that no longer run.
const std::time_t ProgramStart = std::time(nullptr);

// Links followed before a path counts as a loop, as the system does.
constexpr int MaxLinkHops = 40;
// Longest file name most file systems take.
constexpr size_t MaxNameBytes = 255;

std::string Quoted(const std::string& FileName) {
  return "\"" + FileName + "\"";
}

// Whether another program holds a write lock on the file: an exclusive
// flock, or an fcntl write lock (of a process or of an open file). That
// program is writing the file or keeps it as its own, so a save leaves it
// alone. Shared (read) locks do not stop a save, which leaves the file their
// holders read as it was.
bool LockedForWriting(const std::string& FileName) {
  const int Fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (Fd < 0) return false;
  bool Locked = false;
  if (::flock(Fd, LOCK_SH | LOCK_NB) != 0)
    Locked = errno == EWOULDBLOCK;
  else
    ::flock(Fd, LOCK_UN);
  if (!Locked) {
    struct flock Probe {};
    Probe.l_type = F_RDLCK;
    Probe.l_whence = SEEK_SET;
    Locked = ::fcntl(Fd, F_GETLK, &Probe) == 0 && Probe.l_type != F_UNLCK;
  }
  ::close(Fd);
  return Locked;
}

TFileIdentity IdentityOf(const struct stat& St, const std::string& Path) {
  TFileIdentity Identity;
  Identity.Path = Path;
  Identity.Device = static_cast<uint64_t>(St.st_dev);
  Identity.Inode = static_cast<uint64_t>(St.st_ino);
  Identity.Size = static_cast<uint64_t>(St.st_size);
  Identity.ModifiedSeconds = static_cast<int64_t>(St.st_mtim.tv_sec);
  Identity.ModifiedNanoseconds = static_cast<int64_t>(St.st_mtim.tv_nsec);
  Identity.ChangedSeconds = static_cast<int64_t>(St.st_ctim.tv_sec);
  Identity.ChangedNanoseconds = static_cast<int64_t>(St.st_ctim.tv_nsec);
  return Identity;
}

TFileReason TypeProblem(mode_t Mode) {
  return S_ISDIR(Mode) ? TFileReason::Folder : TFileReason::NotRegular;
}

std::string FolderOf(const std::string& Path) {
  const size_t At = Path.find_last_of('/');
  if (At == std::string::npos) return ".";
  if (At == 0) return "/";
  return Path.substr(0, At);
}

std::string BaseNameOf(const std::string& Path) {
  const size_t At = Path.find_last_of('/');
  return At == std::string::npos ? Path : Path.substr(At + 1);
}

// The file a save replaces: a symbolic link is followed to the file it
// names (which need not exist yet), so that the link stays a link.
std::string SaveTarget(const std::string& FileName) {
  std::string Path = FileName;
  for (int Hop = 0; Hop <= MaxLinkHops; ++Hop) {
    struct stat St;
    if (::lstat(Path.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) return Path;
    std::string Link(St.st_size > 0 ? static_cast<size_t>(St.st_size) + 1 : 4096, '\0');
    const ssize_t Length = ::readlink(Path.c_str(), Link.data(), Link.size());
    if (Length < 0) return Path;
    Link.resize(static_cast<size_t>(Length));
    if (Link.empty()) return Path;
    Path = Link[0] == '/' ? Link : FolderOf(Path) + "/" + Link;
  }
  ThrowFileError({TFileOperation::Write, FileName, TFileReason::System, ELOOP});
}

std::string RandomSuffix() {
  static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 Generator([] {
    std::random_device Device;
    std::seed_seq Seed{
        Device(), Device(), static_cast<unsigned>(::getpid()),
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return std::mt19937_64(Seed);
  }());
  std::string Suffix(8, 'x');
  for (char& C : Suffix) C = Letters[Generator() % (sizeof(Letters) - 1)];
  return Suffix;
}

// Writes all of Data; Done counts the bytes of the file written so far.
bool WriteAll(int Fd, const uint8_t* Data, size_t Size, uint64_t& Done) {
  while (Size > 0) {
    size_t Count = Size;
    if (Fault().Step == TFileFault::Write) {
      if (Done >= Fault().AfterBytes) {
        errno = Fault().Error;
        return false;
      }
      Count = static_cast<size_t>(std::min<uint64_t>(Count, Fault().AfterBytes - Done));
    }
    const ssize_t Written = ::write(Fd, Data, Count);
    if (Written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Data += Written;
    Size -= static_cast<size_t>(Written);
    Done += static_cast<uint64_t>(Written);
  }
  return true;
}

// The name a save gives its temporary file for Base: Base (cut so that the
// whole name fits any file system), a dot, eight letters or digits, "~".
constexpr size_t TempSuffixBytes = 1 + 8 + 1;
std::string TempBase(std::string Base) {
  if (Base.size() + TempSuffixBytes > MaxNameBytes) Base.resize(MaxNameBytes - TempSuffixBytes);
  return Base;
}

bool IsTempNameOf(const std::string& Name, const std::string& Base) {
  if (Name.size() != Base.size() + TempSuffixBytes || Name.compare(0, Base.size(), Base) != 0 ||
      Name[Base.size()] != '.' || Name.back() != '~')
    return false;
  for (size_t I = Base.size() + 1; I < Name.size() - 1; ++I) {
    const char C = Name[I];
    if (!((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9'))) return false;
  }
  return true;
}

}  // namespace

std::string SystemErrorText(int Error) {
  return std::generic_category().message(Error);
}

TReadFile::TReadFile(const std::string& FileName) : Name(FileName) {
  // The type is checked before opening, so that opening has no effect on a
  // device, and again on what was opened.
  struct stat St;
  if (::stat(Name.c_str(), &St) != 0) FailWith(TFileOperation::Open, errno);
  if (!S_ISREG(St.st_mode)) ThrowFileError({TFileOperation::Read, Name, TypeProblem(St.st_mode)});
  Fd = Faulty(TFileFault::Open)
           ? -1
           : ::open(Name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0) FailWith(TFileOperation::Open, errno);
  // The destructor does not run when the constructor throws.
  auto Refuse = [this](TFileReason Reason, int Error) {
    ::close(Fd);
    Fd = -1;
    ThrowFileError({TFileOperation::Read, Name, Reason, Error});
  };
  if (::fstat(Fd, &St) != 0) Refuse(TFileReason::System, errno);
  if (!S_ISREG(St.st_mode)) Refuse(TypeProblem(St.st_mode), 0);
  const int Flags = ::fcntl(Fd, F_GETFL);
  if (Flags >= 0) ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK);
  Identity = IdentityOf(St, ResolvedPath(Name));
}

TReadFile::~TReadFile() {
  if (Fd >= 0) ::close(Fd);
}

void TReadFile::FailWith(TFileOperation Operation, int Error) const {
  ThrowFileError({Operation, Name, TFileReason::System, Error});
}

void TReadFile::Fail(const std::string& Reason) const {
  throw EFileError("Cannot read file " + Quoted(Name) + ": " + Reason + ".",
                   TFileProblem{TFileOperation::Read, Name, TFileReason::Other});
}

size_t TReadFile::Read(void* Data, size_t Count) {
  auto* Out = static_cast<uint8_t*>(Data);
  size_t Done = 0;
  while (Done < Count) {
    const ssize_t Got = ::read(Fd, Out + Done, Count - Done);
    if (Got < 0) {
      if (errno == EINTR) continue;
      FailWith(TFileOperation::Read, errno);
    }
    if (Got == 0) break;
    Done += static_cast<size_t>(Got);
  }
  return Done;
}

bool CurrentFileIdentity(const std::string& FileName, TFileIdentity& Identity) {
  struct stat St;
  if (::stat(FileName.c_str(), &St) != 0 || !S_ISREG(St.st_mode)) return false;
  Identity = IdentityOf(St, ResolvedPath(FileName));
  return true;
}

std::string ResolvedPath(const std::string& FileName) {
  namespace fs = std::filesystem;
  std::error_code Error;
  fs::path Resolved = fs::weakly_canonical(fs::path(FileName), Error);
  if (!Error) return Resolved.string();
  Resolved = fs::absolute(fs::path(FileName), Error);
  if (!Error) return Resolved.lexically_normal().string();
  return fs::path(FileName).lexically_normal().string();
}

bool FileNamesIgnoreCase() {
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return false;
#endif
}

bool SameFilePath(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  // A path with a drive letter, from a project made on Windows, names a
  // file system that ignores case.
  auto HasDrive = [](const std::string& Path) { return Path.size() >= 2 && Path[1] == ':'; };
  if (!FileNamesIgnoreCase() && !(HasDrive(A) && HasDrive(B))) return A == B;
  for (size_t I = 0; I < A.size(); ++I) {
    char X = A[I], Y = B[I];
    if (X >= 'a' && X <= 'z') X = static_cast<char>(X - 'a' + 'A');
    if (Y >= 'a' && Y <= 'z') Y = static_cast<char>(Y - 'a' + 'A');
    if (X != Y) return false;
  }
  return true;
}

TAtomicSave::TAtomicSave(const std::string& Name) : FileName(Name) {
  if (FileName.empty()) Fail(ENOENT);
  Target = SaveTarget(FileName);
  Folder = FolderOf(Target);
  std::string Base = BaseNameOf(Target);
  if (Base.empty()) Fail(EISDIR);

  struct stat Existing;
  Exists = ::stat(Target.c_str(), &Existing) == 0;
  if (Exists && !S_ISREG(Existing.st_mode)) Fail(S_ISDIR(Existing.st_mode) ? EISDIR : EINVAL);
  // A file that no one may write is kept as it is, even where the folder
  // would let it be replaced and even for the super-user: its owner marked
  // it read-only. One this user may not write is refused as well.
  if (Exists && (Existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    FailFor(TFileReason::ReadOnly);
  if (Exists && ::access(Target.c_str(), W_OK) != 0) Fail(errno);
  if (Exists && LockedForWriting(Target)) FailFor(TFileReason::Locked);

  // A unique name in the same folder, so that the rename stays on one file
  // system; short enough for any file system.
  Base = TempBase(Base);
  for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt) {
    Temp = (Folder == "/" ? std::string() : Folder) + "/" + Base + "." + RandomSuffix() + "~";
    if (Faulty(TFileFault::Create)) Fail(errno);
    Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Fd < 0 && errno != EEXIST) Fail(errno);
  }
  if (Fd < 0) Fail(EEXIST);
  Created = true;

  if (Exists) {
    // Keep the owner where the system lets us, and the permissions.
    if (Existing.st_uid != ::geteuid() || Existing.st_gid != ::getegid())
      (void)!::fchown(Fd, Existing.st_uid, Existing.st_gid);
    if (::fchmod(Fd, Existing.st_mode & 07777) != 0) Abandon(errno);
  }
}

TAtomicSave::~TAtomicSave() {
  if (Fd >= 0) ::close(Fd);
  if (Created) ::unlink(Temp.c_str());
}

void TAtomicSave::FailFor(TFileReason Reason, int Error) const {
  ThrowFileError({TFileOperation::Write, FileName, Reason, Error});
}

void TAtomicSave::Fail(int Error) const {
  FailFor(TFileReason::System, Error);
}

void TAtomicSave::Abandon(int Error) {
  if (Fd >= 0) ::close(Fd);
  Fd = -1;
  if (Created) ::unlink(Temp.c_str());
  Created = false;
  Fail(Error);
}

void TAtomicSave::Write(const void* Data, size_t Size) {
  if (Fd < 0) Fail(EBADF);
  if (!WriteAll(Fd, static_cast<const uint8_t*>(Data), Size, Done)) Abandon(errno);
}

void TAtomicSave::Commit(TFileIdentity* Written) {
  if (Fd < 0) Fail(EBADF);
  if (Faulty(TFileFault::Sync) || ::fsync(Fd) != 0) Abandon(errno);
  struct stat Finished;
  if (::fstat(Fd, &Finished) != 0) Abandon(errno);
  int Closed = ::close(Fd);
  Fd = -1;
  if (Faulty(TFileFault::Close)) Closed = -1;
  if (Closed != 0) Abandon(errno);
  // Asked again now that the new file is written: a lock may have come
  // while it was.
  if (Exists && LockedForWriting(Target)) {
    ::unlink(Temp.c_str());
    Created = false;
    FailFor(TFileReason::Locked);
  }
  if (Faulty(TFileFault::Rename) || ::rename(Temp.c_str(), Target.c_str()) != 0) Abandon(errno);
  Created = false;
  // The rename itself reaches the disk with the folder.
  const int FolderFd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (FolderFd >= 0) {
    ::fsync(FolderFd);
    ::close(FolderFd);
  }
  if (Written) *Written = IdentityOf(Finished, ResolvedPath(Target));
  RemoveStaleTemporaries(Target);
}

void SaveFileAtomically(const std::string& FileName, const void* Data, size_t Size,
                        TFileIdentity* Written) {
  TAtomicSave Save(FileName);
  Save.Write(Data, Size);
  Save.Commit(Written);
}

TFileChange FileChangedSince(const std::string& FileName, const TFileIdentity& Known,
                             std::string* LinkTarget) {
  struct stat St;
  if (::lstat(FileName.c_str(), &St) != 0)
    return errno == ENOENT ? TFileChange::Gone : TFileChange::Same;
  if (S_ISLNK(St.st_mode)) {
    const std::string Now = ResolvedPath(FileName);
    if (!SameFilePath(Now, Known.Path)) {
      if (LinkTarget) *LinkTarget = Now;
      return TFileChange::NewLink;
    }
    if (::stat(FileName.c_str(), &St) != 0) return TFileChange::Gone;
  }
  const bool Same = static_cast<uint64_t>(St.st_dev) == Known.Device &&
                    static_cast<uint64_t>(St.st_ino) == Known.Inode &&
                    static_cast<uint64_t>(St.st_size) == Known.Size &&
                    static_cast<int64_t>(St.st_mtim.tv_sec) == Known.ModifiedSeconds &&
                    static_cast<int64_t>(St.st_mtim.tv_nsec) == Known.ModifiedNanoseconds;
  return Same ? TFileChange::Same : TFileChange::Changed;
}

int RemoveStaleTemporaries(const std::string& FileName) {
  std::string Target;
  try {
    Target = SaveTarget(FileName);
  } catch (const EFileError&) {
    return 0;
  }
  const std::string Folder = FolderOf(Target);
  const std::string Base = TempBase(BaseNameOf(Target));
  if (Base.empty()) return 0;
  DIR* Dir = ::opendir(Folder.c_str());
  if (!Dir) return 0;
  int Removed = 0;
  while (const dirent* Entry = ::readdir(Dir)) {
    const std::string Name = Entry->d_name;
    if (!IsTempNameOf(Name, Base)) continue;
    const std::string Path = (Folder == "/" ? std::string() : Folder) + "/" + Name;
    struct stat St;
    if (::lstat(Path.c_str(), &St) != 0 || !S_ISREG(St.st_mode) || St.st_uid != ::geteuid() ||
        St.st_nlink != 1 || St.st_mtim.tv_sec >= ProgramStart)
      continue;
    // Empty, or the start of an image: what a save writes first.
    if (St.st_size > 0) {
      const int Fd = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (Fd < 0) continue;
      uint8_t Head[4] = {};
      const ssize_t Got = ::read(Fd, Head, sizeof Head);
      ::close(Fd);
      static const uint8_t ImageStart[4] = {0xB0, 0x36, 0x00, 0x00};
      if (Got <= 0 || std::memcmp(Head, ImageStart, static_cast<size_t>(Got)) != 0) continue;
    }
    if (::unlink(Path.c_str()) == 0) ++Removed;
  }
  ::closedir(Dir);
  return Removed;
}

std::string FileReasonText(const TFileProblem& Problem) {
  std::string Reason;
  switch (Problem.Reason) {
    case TFileReason::Other:
      break;
    case TFileReason::System:
      Reason = SystemErrorText(Problem.SystemError);
      break;
    case TFileReason::Folder:
      Reason = "it is a folder, not a file";
      break;
    case TFileReason::NotRegular:
      Reason = "it is not a regular file";
      break;
    case TFileReason::TooLarge:
      Reason = Problem.Size > 0
                   ? "it is too large (" + std::to_string(Problem.Size) + " bytes, at most " +
                         std::to_string(Problem.Limit) + ")"
                   : "it is too large (more than " + std::to_string(Problem.Limit) + " bytes)";
      break;
    case TFileReason::ImageTooLarge:
      Reason = "the image of " + std::to_string(Problem.Size) + " bytes is too large (at most " +
               std::to_string(Problem.Limit) + ")";
      break;
    case TFileReason::ReadOnly:
      Reason = "it is read-only";
      break;
    case TFileReason::Locked:
      Reason = "another program has locked it";
      break;
  }
  return Reason;
}

std::string FileProblemText(const TFileProblem& Problem) {
  const char* Verb = Problem.Operation == TFileOperation::Open   ? "Cannot open file "
                     : Problem.Operation == TFileOperation::Read ? "Cannot read file "
                                                                 : "Cannot write file ";
  return Verb + Quoted(Problem.FileName) + ": " + FileReasonText(Problem) + ".";
}

void ThrowFileError(TFileProblem Problem) {
  const std::string Message = FileProblemText(Problem);
  if (Problem.Reason == TFileReason::System &&
      (Problem.SystemError == ENOENT || Problem.SystemError == ENOTDIR) &&
      Problem.Operation == TFileOperation::Open)
    throw EFileNotFound(Message, std::move(Problem));
  throw EFileError(Message, std::move(Problem));
}

void SetFileFault(const TFileFault& Next) {
  Fault() = Next;
}
