// SPDX-License-Identifier: GPL-3.0-or-later
#include "streamfixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

}  // namespace

TBytes StreamTest::ImageOf(const TQxObject* Obj) {
  Stream.WriteRoot(Obj);
  TBytes Image = Stream.Image();
  SaveSeed(Image);
  return Image;
}

std::unique_ptr<TQxObject> StreamTest::ReadImage(const TBytes& Image) {
  Stream.SetImage(Image.data(), Image.size());
  return Stream.ReadRoot();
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
