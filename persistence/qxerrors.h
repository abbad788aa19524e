#pragma once

#include <stdexcept>
#include <string>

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

// A file that cannot be read or written.
class EFileError : public EQxError {
 public:
  using EQxError::EQxError;
};
