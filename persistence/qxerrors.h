// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

// The exceptions of the persistence core. Their messages are meant for users:
// the program shows them as they stand.

class EQxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Format errors of the object stream: unknown classes, damaged or truncated
// images, values that the format cannot hold.
class EQxStream : public EQxError {
 public:
  using EQxError::EQxError;
};

// Programming errors of the object protocol (cloning an unregistered class).
class EQxObject : public EQxError {
 public:
  using EQxError::EQxError;
};

// An index outside a list.
class EListError : public EQxError {
 public:
  using EQxError::EQxError;
};

// An object of the wrong class where a list expects a certain one.
class EInvalidCast : public EQxError {
 public:
  EInvalidCast() : EQxError("Invalid class typecast") {}
};

// A real too large for the stored format.
class EOverflow : public EQxError {
 public:
  EOverflow() : EQxError("Floating point overflow") {}
};

// What went wrong with a file, as a code with its arguments, so that a
// window can word it in the language in use; the exception's message words
// it in English for the command line tool.
enum class TFileOperation : uint8_t { Open, Read, Write };
enum class TFileReason : uint8_t {
  Other,          // only the message says it
  System,         // the system's error number SystemError
  Folder,         // the name is a folder
  NotRegular,     // a FIFO, a device or a socket
  TooLarge,       // Size bytes (0: not known, more than Limit), at most Limit
  ImageTooLarge,  // an image of Size bytes to be written, at most Limit
  ReadOnly,       // marked read-only
  Locked,         // another program holds a write lock
};
struct TFileProblem {
  TFileOperation Operation = TFileOperation::Open;
  std::string FileName;  // as it was given, in the file system's bytes
  TFileReason Reason = TFileReason::Other;
  int SystemError = 0;
  uint64_t Size = 0;
  uint64_t Limit = 0;
};

// A file that cannot be read or written.
class EFileError : public EQxError {
 public:
  explicit EFileError(const std::string& Message) : EQxError(Message) {}
  EFileError(const std::string& Message, TFileProblem Problem)
      : EQxError(Message), ProblemValue(std::move(Problem)) {}
  const TFileProblem& Problem() const { return ProblemValue; }

 private:
  TFileProblem ProblemValue;
};
