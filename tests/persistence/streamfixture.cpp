// SPDX-License-Identifier: GPL-3.0-or-later
#include "streamfixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <typeinfo>

namespace {

void SaveSeed(const TBytes& Image) {
  const char* Dir = std::getenv("VANTOR_SEED_DIR");
  if (!Dir || !*Dir) return;
  const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string Name = Info ? std::string(Info->test_suite_name()) + "." + Info->name() : "image";
  for (char& C : Name)
    if (C == '/') C = '_';
  std::filesystem::create_directories(Dir);
  for (int N = 0;; ++N) {
    const std::filesystem::path Path =
        std::filesystem::path(Dir) / (Name + "." + std::to_string(N) + ".img");
    if (std::filesystem::exists(Path)) continue;
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(Image.data()),
               static_cast<std::streamsize>(Image.size()));
    return;
  }
}

// Files are read and written through a window that moves along the image.
// Every image a test writes or reads also goes through a window this small,
// so that records fall across its edges, on a second stream with the same
// classes; it must give the same bytes, objects and errors as the image in
// memory.
constexpr size_t SmallWindow = 5;

class TBytesSource : public TByteSource {
 public:
  explicit TBytesSource(const TBytes& From) : Bytes(From) {}
  size_t Read(void* Data, size_t Count) override {
    const size_t Got = std::min(Count, Bytes.size() - At);
    if (Got > 0) std::memcpy(Data, Bytes.data() + At, Got);
    At += Got;
    return Got;
  }

 private:
  const TBytes& Bytes;
  size_t At = 0;
};

class TBytesSink : public TByteSink {
 public:
  void Write(const void* Data, size_t Count) override {
    const auto* P = static_cast<const uint8_t*>(Data);
    Bytes.insert(Bytes.end(), P, P + Count);
  }
  TBytes Bytes;
};

std::string ErrorText(const std::exception& E) {
  return std::string(typeid(E).name()) + ": " + E.what();
}

}  // namespace

void StreamTest::SetUpWindowed() {
  Windowed.ShareRegistry(Stream);
  Windowed.SetWindow(SmallWindow);
}

std::string StreamTest::OutcomeOf(const TQxObject* Obj) {
  SetUpWindowed();
  try {
    Windowed.WriteRoot(Obj);
  } catch (const std::exception& E) {
    return "not written: " + ErrorText(E);
  }
  const TBytes& Image = Windowed.Image();
  return "object: " + std::string(Image.begin(), Image.end());
}

TBytes StreamTest::ImageOf(const TQxObject* Obj) {
  SetUpWindowed();
  TBytesSink Sink;
  std::string WindowedError;
  try {
    Windowed.WriteRootTo(Obj, Sink);
  } catch (const std::exception& E) {
    WindowedError = ErrorText(E);
  }
  try {
    Stream.WriteRoot(Obj);
  } catch (const std::exception& E) {
    EXPECT_EQ(WindowedError, ErrorText(E)) << "the error of writing through a window";
    throw;
  }
  EXPECT_EQ(WindowedError, "");
  TBytes Image = Stream.Image();
  EXPECT_EQ(Sink.Bytes, Image) << "the image written through a window";
  SaveSeed(Image);
  return Image;
}

std::unique_ptr<TQxObject> StreamTest::ReadImage(const TBytes& Image) {
  SetUpWindowed();
  std::string ThroughWindow;
  try {
    TBytesSource Source(Image);
    const std::unique_ptr<TQxObject> Obj = Windowed.ReadRootFrom(Source);
    ThroughWindow = OutcomeOf(Obj.get());
  } catch (const std::exception& E) {
    ThroughWindow = ErrorText(E);
  }
  std::unique_ptr<TQxObject> Obj;
  try {
    Stream.SetImage(Image.data(), Image.size());
    Obj = Stream.ReadRoot();
  } catch (const std::exception& E) {
    EXPECT_EQ(ThroughWindow, ErrorText(E)) << "the error of reading through a window";
    throw;
  }
  EXPECT_EQ(ThroughWindow, OutcomeOf(Obj.get())) << "what reading through a window gives";
  return Obj;
}

std::unique_ptr<TQxObject> StreamTest::RoundTrip(const TQxObject* Obj) {
  const TBytes Image = ImageOf(Obj);
  std::unique_ptr<TQxObject> Copy = ReadImage(Image);
  EXPECT_EQ(Stream.Position(), Image.size()) << "the reader must consume the whole image";
  EXPECT_EQ(ImageOf(Copy.get()), Image);
  return Copy;
}

TBytes Bytes(std::initializer_list<TBytes> Groups) {
  TBytes All;
  for (const TBytes& Group : Groups) All.insert(All.end(), Group.begin(), Group.end());
  return All;
}

TBytes StrBytes(const std::string& Text) {
  TBytes Out{static_cast<uint8_t>(Text.size())};
  for (char C : ScrambleStr(Text)) Out.push_back(static_cast<uint8_t>(C));
  return Out;
}
