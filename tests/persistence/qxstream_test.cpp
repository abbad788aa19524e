// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "collection.h"
#include "keyedvalues.h"
#include "qxerrors.h"
#include "streamfixture.h"

namespace {

// A class the stream does not know: its own identifier is never registered.
class TStranger : public TQxObject {
  QX_CLASS(TStranger, 999)
};

// A class that keeps its parent's identifier and so travels as its parent.
class TLongintChild : public TIdLongintObj {
  QX_CLASS_NAME(TLongintChild)
};

TBytes Real48Bytes(double Value) {
  uint8_t Out[6];
  DoubleToReal48(Value, Out);
  return TBytes(Out, Out + 6);
}

}  // namespace

TEST(QxObjectTest, FreshObjectHasDefaults) {
  TQxObject Obj(42);
  EXPECT_EQ(Obj.Id, 42);
  EXPECT_EQ(Obj.Flags, 0u);
  EXPECT_EQ(Obj.Tag, 0);
  EXPECT_EQ(Obj.GetName(), "?");
  EXPECT_EQ(Obj.GetModeByte(), 4);
  EXPECT_EQ(Obj.GetSecondIntAttr(), 1);
  EXPECT_EQ(Obj.ClassId(), 100);
}

TEST(QxObjectTest, FlagBits) {
  TQxObject Obj;
  Obj.SetSelected(true);
  EXPECT_TRUE(Obj.TestFlag(30));
  EXPECT_TRUE(Obj.IsSelected());
  Obj.Flags = 0x80000000u;
  EXPECT_FALSE(Obj.TestFlag(31)) << "bit 31 never tests as set";
  Obj.Flags = 0;
  Obj.SetFlag(32, true);
  EXPECT_EQ(Obj.Flags, 0u);
  Obj.SetFlag(31, true);
  EXPECT_EQ(Obj.Flags, 0x80000000u);

  Obj.Flags = 1;
  Obj.SetFlagBits(2, 3, 0);
  EXPECT_EQ(Obj.Flags, 2u);
  EXPECT_EQ(Obj.GetFlagBits(3, 0), 2u);
  Obj.SetFlagBits(5, 3, 0);  // the value is not masked
  EXPECT_EQ(Obj.Flags, 5u);
}

TEST_F(StreamTest, CloneCopiesDeeplyAndNilClonesToNil) {
  TIdLongintObj Source(5, 7);
  Source.Flags = 0x40000001u;
  std::unique_ptr<TQxObject> Copy = Source.Clone();
  ASSERT_NE(dynamic_cast<TIdLongintObj*>(Copy.get()), nullptr);
  EXPECT_EQ(ImageOf(Copy.get()), ImageOf(&Source));
  EXPECT_TRUE(Stream.IsEqual(&Source, Copy.get()));
  static_cast<TIdLongintObj&>(*Copy).Value = 8;
  EXPECT_FALSE(Stream.IsEqual(&Source, Copy.get()));
  EXPECT_FALSE(Stream.IsEqual(&Source, nullptr));
  EXPECT_EQ(CloneOrNil(nullptr), nullptr);
}

TEST_F(StreamTest, CloneOfUnregisteredClassFails) {
  TStranger Obj;
  try {
    Obj.Clone();
    FAIL() << "expected EQxObject";
  } catch (const EQxObject& E) {
    EXPECT_STREQ(E.what(), "Class 'TStranger' is not registered.");
  }
}

TEST_F(StreamTest, RegisteringAnIdentifierTwiceFails) {
  const size_t Before = Stream.Registry().size();
  try {
    Stream.RegisterClass<TQxObject>();
    FAIL() << "expected EQxStream";
  } catch (const EQxStream& E) {
    EXPECT_STREQ(E.what(), "Class 'TQxObject' already registered");
  }
  EXPECT_EQ(Stream.Registry().size(), Before);
}

TEST_F(StreamTest, RegistryKeepsStartupOrder) {
  const std::vector<std::string> Expected = {"TViewNode",
                                             "TDynamicArea",
                                             "TClusterObjList",
                                             "TVantBase",
                                             "TVantNode",
                                             "TProject",
                                             "TVantDB",
                                             "TVantPnt",
                                             "TIndicatorPnts",
                                             "TVantDBRef",
                                             "TQxObject",
                                             "TQxStrings",
                                             "TCollection",
                                             "TSortedCollection",
                                             "TObjStrList",
                                             "TObjCodeObj",
                                             "TObjCodeList",
                                             "TIdObjectObj",
                                             "TIdStrObj",
                                             "TIdBooleanObj",
                                             "TIdByteObj",
                                             "TIdWordObj",
                                             "TIdLongintObj",
                                             "TIdRealObj",
                                             "TIdStringsObj",
                                             "TIdCollectionObj",
                                             "TMainObject",
                                             "TSc",
                                             "TCt",
                                             "TCtList",
                                             "TObjStrObj",
                                             "TMainObjStr"};
  std::vector<std::string> Names;
  for (const TQxClassInfo& Info : Stream.Registry()) Names.push_back(Info.Name);
  EXPECT_EQ(Names, Expected);
}

TEST_F(StreamTest, RootImages) {
  TIdLongintObj Obj(5, 7);
  EXPECT_EQ(ImageOf(&Obj), (TBytes{0xB0, 0x36, 0, 0, 0x70, 0, 5, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}));
  EXPECT_EQ(ImageOf(nullptr), (TBytes{0xB0, 0x36, 0, 0, 0xFF, 0xFF}));
  EXPECT_EQ(ReadImage({0xB0, 0x36, 0, 0, 0xFF, 0xFF}), nullptr);
}

TEST_F(StreamTest, UnknownVersionReadsAsNilWithoutReadingFurther) {
  for (const TBytes& Image :
       {TBytes{0xAF, 0x36, 0, 0, 0x70, 0}, TBytes{0, 0, 0, 0}, TBytes{0xB0, 0x36}, TBytes{}}) {
    EXPECT_EQ(ReadImage(Image), nullptr);
    EXPECT_LE(Stream.Position(), 4u);
  }
}

TEST_F(StreamTest, UnregisteredSubclassTravelsAsItsParent) {
  TLongintChild Child;
  Child.Value = 9;
  std::unique_ptr<TQxObject> Copy = ReadImage(ImageOf(&Child));
  ASSERT_NE(Copy, nullptr);
  EXPECT_STREQ(Copy->ClassName(), "TIdLongintObj");
  EXPECT_EQ(static_cast<TIdLongintObj&>(*Copy).Value, 9);
}

TEST_F(StreamTest, WritingAnUnregisteredClassFails) {
  TStranger Obj;
  try {
    Stream.WriteRoot(&Obj);
    FAIL() << "expected EQxStream";
  } catch (const EQxStream& E) {
    EXPECT_STREQ(E.what(), "Class 'TStranger' is not registered");
  }
}

struct TBadImage {
  const char* Name;
  TBytes Image;
  const char* Message;
};

void PrintTo(const TBadImage& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class BadImageTest : public StreamTest, public ::testing::WithParamInterface<TBadImage> {};

TEST_P(BadImageTest, IsRefusedWithItsMessage) {
  try {
    ReadImage(GetParam().Image);
    FAIL() << "expected EQxStream";
  } catch (const EQxStream& E) {
    EXPECT_STREQ(E.what(), GetParam().Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Images, BadImageTest,
    ::testing::Values(
        TBadImage{"Id0", {0xB0, 0x36, 0, 0, 0, 0}, "Reading invalid class Id (0)"},
        TBadImage{"IdMinus2", {0xB0, 0x36, 0, 0, 0xFE, 0xFF}, "Reading invalid class Id (-2)"},
        TBadImage{"IdMin", {0xB0, 0x36, 0, 0, 0x00, 0x80}, "Reading invalid class Id (-32768)"},
        TBadImage{"Id999", {0xB0, 0x36, 0, 0, 0xE7, 0x03}, "Reading unregistered class Id (999)"},
        TBadImage{"NoRoot", {0xB0, 0x36, 0, 0}, "Unexpected end of stream"},
        TBadImage{"HalfId", {0xB0, 0x36, 0, 0, 0x70}, "Unexpected end of stream"},
        TBadImage{"ShortFields",
                  {0xB0, 0x36, 0, 0, 0x70, 0, 5, 0, 0, 0, 0, 0},
                  "Unexpected end of stream"},
        TBadImage{"ShortString",
                  {0xB0, 0x36, 0, 0, 0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x26},
                  "Unexpected end of stream"},
        TBadImage{"NegativeText",
                  {0xB0, 0x36, 0, 0, 0x65, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF},
                  "Reading invalid text length (-1)"},
        // A TMainObject whose attribute list is a string object.
        TBadImage{
            "WrongSubObject",
            {0xB0, 0x36, 0, 0, 0x74, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x6C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
            "Reading unexpected class Id (108)"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(StreamTest, DeepNestingIsRefusedBothWays) {
  auto Build = [](int Depth) {
    auto Root = std::make_unique<TIdObjectObj>();
    TIdObjectObj* Leaf = Root.get();
    for (int I = 1; I < Depth; ++I) {
      Leaf->SetObject(std::make_unique<TIdObjectObj>());
      Leaf = static_cast<TIdObjectObj*>(Leaf->Obj.get());
    }
    return Root;
  };
  auto Fits = Build(MaxObjectDepth);
  EXPECT_NE(RoundTrip(Fits.get()), nullptr);
  auto TooDeep = Build(MaxObjectDepth + 1);
  EXPECT_THROW(Stream.WriteRoot(TooDeep.get()), EQxStream);

  // A crafted image far deeper than any file we write.
  TBytes Image{0xB0, 0x36, 0, 0};
  for (int I = 0; I < 100000; ++I) Image.insert(Image.end(), {0x6B, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Image.insert(Image.end(), {0xFF, 0xFF});
  EXPECT_THROW(ReadImage(Image), EQxStream);
}

TEST(ScrambleTest, KnownBytesAndRoundTrip) {
  EXPECT_EQ(ScrambleStr("abc"), "\x26\xBF\xD8");
  EXPECT_EQ(UnscrambleStr("\x26\xBF\xD8"), "abc");
  std::string AllBytes;
  for (int C = 0; C < 256; ++C) AllBytes += static_cast<char>(C);
  std::mt19937 Random(7);
  for (int Trial = 0; Trial < 200; ++Trial) {
    std::string Text = AllBytes.substr(Random() % 256);
    std::shuffle(Text.begin(), Text.end(), Random);
    EXPECT_EQ(UnscrambleStr(ScrambleStr(Text)), Text);
    // The state after a byte depends only on that stored byte.
    const size_t Cut = Text.size() / 2;
    EXPECT_EQ(UnscrambleStr(ScrambleStr(Text).substr(0, Cut)), Text.substr(0, Cut));
  }
}

TEST(StreamPrimitiveTest, StringsAndTheirLimit) {
  TQxStream Stream;
  Stream.WriteStr("");
  Stream.WriteStr("abc");
  EXPECT_EQ(Stream.Image(), (TBytes{0, 3, 0x26, 0xBF, 0xD8}));

  Stream.SetSize(0);
  Stream.Seek(0);
  const std::string Longest(255, 'x');
  Stream.WriteStr(Longest);
  EXPECT_EQ(Stream.Size(), 256u);
  EXPECT_EQ(Stream.Image()[0], 0xFF);
  Stream.Seek(0);
  EXPECT_EQ(Stream.ReadStr(), Longest);
  EXPECT_THROW(Stream.WriteStr(std::string(256, 'x')), EQxStream);
  EXPECT_THROW(Stream.WriteTextBlock(std::string(32768, 'x')), EQxStream);
}

TEST(StreamPrimitiveTest, Real48) {
  struct TCase {
    double Value;
    TBytes Bytes;
  };
  const TCase Cases[] = {
      {0, {0, 0, 0, 0, 0, 0}},
      {1, {0x81, 0, 0, 0, 0, 0}},
      {-1, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {1e10, {0xA2, 0, 0, 0xF9, 0x02, 0x15}},
      {1e-40, {0, 0, 0, 0, 0, 0}},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(Real48Bytes(Case.Value), Case.Bytes) << Case.Value;
    const double Back = Real48ToDouble(Case.Bytes.data());
    EXPECT_EQ(Back, Case.Value == 1e-40 ? 0.0 : Case.Value);
  }
  // Values that need more than 39 fraction bits come back as the nearest
  // 6-byte real.
  const double Tenth = Real48ToDouble(Real48Bytes(0.1).data());
  EXPECT_NE(Tenth, 0.1);
  EXPECT_NEAR(Tenth, 0.1, 0.1 * std::ldexp(1.0, -39));
  EXPECT_THROW(Real48Bytes(1e300), EOverflow);
  EXPECT_THROW(Real48Bytes(std::numeric_limits<double>::infinity()), EOverflow);
  // Rounding that carries into the next power of two.
  EXPECT_EQ(Real48ToDouble(Real48Bytes(std::nextafter(2.0, 0.0)).data()), 2.0);
}

// What inputs check before they accept a number: exactly the values that can
// be written, the top of the range and its rounding carry included.
TEST(StreamPrimitiveTest, Real48Holds) {
  const double Largest = std::ldexp(1.0 - std::ldexp(1.0, -40), 127);  // all fraction bits set
  const double Inf = std::numeric_limits<double>::infinity();
  const struct {
    double Value;
    bool Holds;
  } Cases[] = {
      {0, true},        {-1e-300, true},       {1.7e38, true},
      {-1.7e38, true},  {Largest, true},       {-Largest, true},
      {1.71e38, false}, {1e39, false},         {Inf, false},
      {-Inf, false},    {std::nan(""), false}, {std::nextafter(std::ldexp(1.0, 127), 0.0), false},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(Real48Holds(Case.Value), Case.Holds) << Case.Value;
    if (Case.Holds) {
      EXPECT_NO_THROW(Real48Bytes(Case.Value)) << Case.Value;
    } else if (std::isfinite(Case.Value)) {
      EXPECT_THROW(Real48Bytes(Case.Value), EOverflow) << Case.Value;
    }
  }
}

TEST_F(StreamTest, FilesRoundTripAndAFailedSaveKeepsTheOldFile) {
  const auto Dir =
      std::filesystem::temp_directory_path() / ("vantor-stream-" + std::to_string(getpid()));
  std::filesystem::create_directories(Dir);
  const std::string File = (Dir / "a.img").string();

  TIdStrObj Obj(3, "hello");
  Stream.SaveToFile(&Obj, File);
  std::unique_ptr<TQxObject> Loaded;
  ASSERT_TRUE(Stream.LoadFromFile(File, Loaded));
  EXPECT_EQ(static_cast<TIdStrObj&>(*Loaded).Value, "hello");

  TStranger Bad;
  EXPECT_THROW(Stream.SaveToFile(&Bad, File), EQxStream);
  ASSERT_TRUE(Stream.LoadFromFile(File, Loaded));
  EXPECT_EQ(static_cast<TIdStrObj&>(*Loaded).Value, "hello");

  Stream.SaveToFile(nullptr, File);
  EXPECT_FALSE(Stream.LoadFromFile(File, Loaded));
  EXPECT_EQ(Loaded, nullptr);

  EXPECT_THROW(Stream.LoadFromFile((Dir / "missing.img").string(), Loaded), EFileError);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 1)
      << "no temporary file is left behind";
  std::filesystem::remove_all(Dir);
}
