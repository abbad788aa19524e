// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qxstream.h"
#include "streamregistry.h"

using TBytes = std::vector<uint8_t>;

// A stream with every class registered. The images that tests write are also
// saved as fuzzing seeds when VANTOR_SEED_DIR names a folder.
class StreamTest : public ::testing::Test {
 protected:
  StreamTest() { RegisterStreamClasses(Stream); }

  TBytes ImageOf(const TQxObject* Obj);
  // Reads a root from the given bytes.
  std::unique_ptr<TQxObject> ReadImage(const TBytes& Bytes);
  // Writes Obj, reads it back and checks that the copy writes the same bytes.
  std::unique_ptr<TQxObject> RoundTrip(const TQxObject* Obj);

  template <class T>
  std::unique_ptr<T> RoundTripAs(const T& Obj) {
    std::unique_ptr<TQxObject> Copy = RoundTrip(&Obj);
    T* Typed = dynamic_cast<T*>(Copy.get());
    EXPECT_NE(Typed, nullptr);
    if (!Typed) return nullptr;
    Copy.release();
    return std::unique_ptr<T>(Typed);
  }

  TQxStream Stream;

 private:
  // A second stream with the classes of Stream, which reads and writes
  // through a small window (see ImageOf and ReadImage).
  void SetUpWindowed();
  // What Obj writes on the second stream, or why it cannot be written.
  std::string OutcomeOf(const TQxObject* Obj);
  TQxStream Windowed;
};

// Concatenates byte groups, for images written out as in the documentation.
TBytes Bytes(std::initializer_list<TBytes> Groups);
// The stream bytes of a string primitive holding Text.
TBytes StrBytes(const std::string& Text);
