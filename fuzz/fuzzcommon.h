// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets share: a failed invariant ends the run with its
// reason, files go to one temporary folder per process, and the messages the
// program would show are kept quiet.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "qxerrors.h"
#include "qxstream.h"
#include "textutil.h"

// Ends the run, so that libFuzzer keeps the input, when an invariant does
// not hold.
inline void Check(bool Holds, const char* What, const std::string& Detail = {}) {
  if (Holds) return;
  std::fprintf(stderr, "invariant broken: %s%s%s\n", What, Detail.empty() ? "" : ": ",
               Detail.c_str());
  std::abort();
}

// A folder of this process below the system's temporary folder, removed
// when the process ends normally.
inline const std::filesystem::path& FuzzFolder() {
  static const std::filesystem::path Folder = [] {
    std::string Template = (std::filesystem::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
    if (!::mkdtemp(Template.data())) std::abort();
    static const std::string Made = Template;
    std::atexit([] {
      std::error_code Ignored;
      std::filesystem::remove_all(Made, Ignored);
    });
    return std::filesystem::path(Template);
  }();
  return Folder;
}

// Messages go nowhere: a fuzz run shows thousands of them.
inline void SilenceMessages() {
  SetMessageSink([](TMsgType, const std::string&, TMsgButtons Buttons) {
    return Buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::Yes;
  });
}

inline void WriteFile(const std::filesystem::path& File, std::string_view Bytes) {
  std::FILE* Out = std::fopen(File.c_str(), "wb");
  if (!Out) std::abort();
  if (!Bytes.empty() && std::fwrite(Bytes.data(), 1, Bytes.size(), Out) != Bytes.size())
    std::abort();
  std::fclose(Out);
}

// Parts of an input, split at every Separator, at most MaxParts (the last
// takes the rest).
inline std::vector<std::string_view> SplitInput(std::string_view Input, std::string_view Separator,
                                                size_t MaxParts) {
  std::vector<std::string_view> Parts;
  while (Parts.size() + 1 < MaxParts) {
    const size_t At = Input.find(Separator);
    if (At == std::string_view::npos) break;
    Parts.push_back(Input.substr(0, At));
    Input.remove_prefix(At + Separator.size());
  }
  Parts.push_back(Input);
  return Parts;
}

// Bytes in memory read as a file is read, and bytes written as a file is
// written: through the window of a stream.
class TFuzzSource : public TByteSource {
 public:
  TFuzzSource(const uint8_t* Data, size_t Size) : Bytes(Data), Left(Size) {}
  size_t Read(void* Data, size_t Count) override {
    const size_t Got = Count < Left ? Count : Left;
    if (Got > 0) std::memcpy(Data, Bytes, Got);
    Bytes += Got;
    Left -= Got;
    return Got;
  }

 private:
  const uint8_t* Bytes;
  size_t Left;
};

class TFuzzSink : public TByteSink {
 public:
  void Write(const void* Data, size_t Count) override {
    const auto* P = static_cast<const uint8_t*>(Data);
    Bytes.insert(Bytes.end(), P, P + Count);
  }
  std::vector<uint8_t> Bytes;
};

// A window size for an input: small ones, so that records fall across the
// window's edges, and now and then the one files are read through.
inline size_t FuzzWindow(size_t Size) {
  return Size % 5 == 0 ? TQxStream::DefaultWindow : 1 + Size % 13;
}

// What was read must write back to an image that reads and writes again to
// the same bytes, and clone to an object with the same image. Whatever the
// reader accepted, the writer can store.
inline void CheckImageRoundTrip(TQxStream& Stream, const TQxObject& Obj) {
  try {
    Stream.WriteRoot(&Obj);
  } catch (const EQxError& E) {
    Check(false, "an object that was read cannot be written", E.what());
  }
  const std::vector<uint8_t> First = Stream.Image();
  std::unique_ptr<TQxObject> Again;
  try {
    Again = Stream.ReadRoot();
  } catch (const EQxError& E) {
    Check(false, "a written image cannot be read", E.what());
  }
  Check(Again && Stream.Position() == First.size(), "a written image reads back differently");
  Stream.WriteRoot(Again.get());
  Check(Stream.Image() == First, "the image changes on a second round");
  // Written as a file is, through a window, the image is the same.
  TQxStream Windowed;
  Windowed.ShareRegistry(Stream);
  Windowed.SetWindow(FuzzWindow(First.size()));
  TFuzzSink Sink;
  Windowed.WriteRootTo(&Obj, Sink);
  Check(Sink.Bytes == First, "the image written through a window differs");
  std::unique_ptr<TQxObject> Copy = Obj.Clone();
  Check(Stream.IsEqual(&Obj, Copy.get()), "a clone has another image");
}
