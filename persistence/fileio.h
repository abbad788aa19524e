// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qxerrors.h"

// Files as the core reads and writes them.
//
// Reading: only a regular file is read. The name is opened without blocking
// (a FIFO or a device would otherwise hang or never end) and the type of
// what was opened is checked on the open descriptor, so nothing can be
// swapped in between a check and the read. Sizes are checked against what
// the reader can hold before any memory is taken.
//
// Saving: the data goes to a new, uniquely named file beside the target,
// created exclusively and without following links, which is written, synced
// and then renamed over the target; the folder is synced after. A target
// that is a symbolic link is written through (the file it points to is
// replaced and the link stays). An existing target keeps its permissions; a
// new file gets those of any new file (0666 less the umask). An existing
// target that is read-only (no write permission for anyone), that this user
// may not write, or on which another program holds a write lock (an
// exclusive flock or an fcntl write lock) is not replaced. When anything
// fails, the temporary file is removed, the previous file is untouched and
// the error names the file and the reason.

// A file that does not exist (or a path through a missing folder).
class EFileNotFound : public EFileError {
 public:
  using EFileError::EFileError;
};

// What identifies the contents of a file that was read: when any of it
// differs, the file may have changed since.
struct TFileIdentity {
  std::string Path;  // resolved (canonical) path
  uint64_t Device = 0;
  uint64_t Inode = 0;
  uint64_t Size = 0;
  int64_t ModifiedSeconds = 0;
  int64_t ModifiedNanoseconds = 0;
  int64_t ChangedSeconds = 0;
  int64_t ChangedNanoseconds = 0;

  bool operator==(const TFileIdentity&) const = default;
};

// An open regular file for reading; closed on destruction.
class TReadFile {
 public:
  // Opens FileName. Throws EFileNotFound when it does not exist and
  // EFileError when it cannot be opened or is not a regular file.
  explicit TReadFile(const std::string& FileName);
  ~TReadFile();
  TReadFile(const TReadFile&) = delete;
  TReadFile& operator=(const TReadFile&) = delete;

  uint64_t Size() const { return Identity.Size; }
  const TFileIdentity& FileIdentity() const { return Identity; }
  // Reads up to Count bytes; fewer only at the end of the file.
  size_t Read(void* Data, size_t Count);

  // The error of a file that cannot be used, naming it.
  [[noreturn]] void Fail(const std::string& Reason) const;

 private:
  [[noreturn]] void FailWith(TFileOperation Operation, int Error) const;
  std::string Name;
  int Fd = -1;
  TFileIdentity Identity;
};

// The identity of the file a path names now, following links; false when it
// cannot be read (missing, not a regular file, no access).
bool CurrentFileIdentity(const std::string& FileName, TFileIdentity& Identity);

// The path with every link and every "." and ".." resolved, as far as the
// file exists; the rest is appended as written. Never throws.
std::string ResolvedPath(const std::string& FileName);

// Whether the file system of this system tells names apart only by letter
// case. Linked files are compared by their resolved paths; where names
// differing in case name the same file, the comparison ignores case.
bool FileNamesIgnoreCase();
// Whether two paths (or folders) are the same by the rule above; paths with
// a drive letter, which name a Windows file system, ignore case everywhere.
bool SameFilePath(const std::string& A, const std::string& B);

// Replaces FileName with Data as described above. Written, when given,
// receives what identifies the file written. After a save, temporary files
// that earlier saves of this name left behind are removed
// (RemoveStaleTemporaries).
void SaveFileAtomically(const std::string& FileName, const void* Data, size_t Size,
                        TFileIdentity* Written = nullptr);

// A save in progress, as SaveFileAtomically does it in one go: the
// constructor checks the target and creates the temporary file, Write
// appends to it, Commit syncs it and renames it over the target. A save that
// is not committed (one that failed, or whose data could not be made) removes
// its temporary file when it goes and leaves the target as it was.
class TAtomicSave {
 public:
  explicit TAtomicSave(const std::string& FileName);
  ~TAtomicSave();
  TAtomicSave(const TAtomicSave&) = delete;
  TAtomicSave& operator=(const TAtomicSave&) = delete;

  void Write(const void* Data, size_t Size);
  void Commit(TFileIdentity* Written = nullptr);

 private:
  [[noreturn]] void FailFor(TFileReason Reason, int Error = 0) const;
  [[noreturn]] void Fail(int Error) const;
  [[noreturn]] void Abandon(int Error);
  std::string FileName;
  std::string Target;
  std::string Folder;
  std::string Temp;
  int Fd = -1;
  bool Exists = false;
  bool Created = false;  // Temp is there and ours to remove
  uint64_t Done = 0;     // bytes written
};

// What stands at a file's name now, against the file that was read from it
// or last written to it (Known).
enum class TFileChange : uint8_t {
  Same,     // that file, as it was (same file, size and modification time)
  Gone,     // nothing is there
  Changed,  // another file, or that file changed since
  NewLink,  // a link that leads elsewhere than to that file (LinkTarget)
};
TFileChange FileChangedSince(const std::string& FileName, const TFileIdentity& Known,
                             std::string* LinkTarget = nullptr);

// Removes the temporary files that saves of FileName left beside it when
// they were cut off (the program killed, the machine stopped): a regular
// file of this user, named as a save names its temporary file for this
// name, empty or holding the start of an image, and last written before
// this program started. Nothing else is touched. Answers how many went.
int RemoveStaleTemporaries(const std::string& FileName);

// Why a file could not be used, worded in English without the file's name;
// the error of a file with its name; and the exception carrying it
// (EFileNotFound for a file or folder that does not exist).
std::string FileReasonText(const TFileProblem& Problem);
std::string FileProblemText(const TFileProblem& Problem);
[[noreturn]] void ThrowFileError(TFileProblem Problem);

// The system's text of an error number.
std::string SystemErrorText(int Error);

// A failure made on purpose, so that tests run every failure path of
// reading and saving as any user: each system call of the step fails with
// Error; a write fails once AfterBytes bytes of the file are written. It
// holds until another is set; TFileFault{} sets none.
struct TFileFault {
  enum TStep : uint8_t { None, Open, Create, Write, Sync, Close, Rename };
  TStep Step = None;
  int Error = 0;
  uint64_t AfterBytes = 0;
};
void SetFileFault(const TFileFault& Fault);
