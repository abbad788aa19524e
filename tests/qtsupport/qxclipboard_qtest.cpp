// SPDX-License-Identifier: GPL-3.0-or-later
#include "qxclipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <random>

#include "collection.h"
#include "fvrec.h"
#include "indicator.h"
#include "keyedvalues.h"
#include "persistence/streamfixture.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantnode.h"

namespace {

struct TShownMessage {
  TMsgType Type;
  std::string Text;
};

QClipboard& System() {
  return *QGuiApplication::clipboard();
}

// Puts a block as any other program could: under one of our format names,
// with or without a text.
void PutForeign(const QString& Format, const TBytes& Block, const QString& Text = QString()) {
  auto Data = std::make_unique<QMimeData>();
  Data->setData(Format, QByteArray(reinterpret_cast<const char*>(Block.data()),
                                   static_cast<qsizetype>(Block.size())));
  if (!Text.isNull()) Data->setText(Text);
  System().setMimeData(Data.release());
}

TBytes ImageOf(const TQxObject& Obj) {
  ObjectStream->WriteRoot(&Obj);
  return ObjectStream->Image();
}

template <class T>
TBytes BytesOf(const T& Value) {
  TBytes Result(sizeof(T));
  std::memcpy(Result.data(), &Value, sizeof(T));
  return Result;
}

// A product with a part holding a material and an energy line.
std::unique_ptr<TVantNode> MakeTree() {
  auto Line = [](uint8_t Kind, const std::string& Name, double Amount, int16_t Unit) {
    auto Node = std::make_unique<TVantNode>(0);
    Node->Kind = Kind;
    Node->Name = Name;
    Node->Amount = MakeFv(Amount);
    Node->UnitId = Unit;
    Node->ProcessUnit = Unit;
    Node->ActiveGrid().SetMainValue(MainRowId, MakeFv(Amount * 3));
    return Node;
  };
  auto Root = Line(nkProduct, "Kettle", 1, UnitP);
  auto Part = Line(nkProductionPart, "Heating element", 2, UnitP);
  Part->AddChild(Line(nkMaterial, "Stainless steel", 0.25, UnitKg));
  Part->AddChild(Line(nkEnergy, "Electricity", 1.5, UnitKg));
  Root->AddChild(std::move(Part));
  return Root;
}

}  // namespace

class ClipBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateObjectStream();
    CreateUnitMM();
    SetDecimalSeparator('.');
    OldSink = SetMessageSink([this](TMsgType Type, const std::string& Text, TMsgButtons) {
      Messages.push_back({Type, Text});
      return TMsgResult::Ok;
    });
    System().clear();
  }
  void TearDown() override {
    System().clear();
    SetMessageSink(OldSink);
    ResetDecimalSeparator();
  }

  TQxClipBoard ClipBoard;
  std::vector<TShownMessage> Messages;
  TMessageSink OldSink;
};

TEST_F(ClipBoardTest, RawValuesTravelWithTheirText) {
  TFvRec Value;
  ASSERT_TRUE(ParseFv("3.50", Value));
  const int16_t Percentage = 1250;
  const double Date = 45000.75;
  struct TCase {
    QString Format;
    TBytes Block;
    std::string Text;
  };
  const TCase Cases[] = {
      {ClipBoard.ValueFormat, BytesOf(Value), "3.50"},
      {ClipBoard.PercentFormat, BytesOf(Percentage), "12.50 %"},
      {ClipBoard.DateFormat, BytesOf(Date), "3/15/2023 6:00 PM"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_TRUE(ClipBoard.PutData(Case.Block.data(), Case.Block.size(), Case.Format, Case.Text));
    EXPECT_EQ(System().text().toStdString(), Case.Text);
    EXPECT_TRUE(ClipBoard.HasFormat(Case.Format));
    for (const TCase& Other : Cases) {
      if (&Other != &Case) {
        EXPECT_FALSE(ClipBoard.HasFormat(Other.Format));
      }
    }

    // A larger buffer receives the block and nothing more; a smaller one
    // only what fits.
    TBytes Buffer(Case.Block.size() + 8, 0xAA);
    ASSERT_TRUE(ClipBoard.GetData(Buffer.data(), Buffer.size(), Case.Format));
    EXPECT_EQ(TBytes(Buffer.begin(), Buffer.begin() + Case.Block.size()), Case.Block);
    EXPECT_EQ(TBytes(Buffer.begin() + Case.Block.size(), Buffer.end()), TBytes(8, 0xAA));
    TBytes Short(2, 0xAA);
    ASSERT_TRUE(ClipBoard.GetData(Short.data(), 1, Case.Format));
    EXPECT_EQ(Short, TBytes({Case.Block[0], 0xAA}));
  }

  // The value's text reads back with its notation.
  ClipBoard.PutData(&Value, sizeof Value, ClipBoard.ValueFormat, "3.50");
  TFvRec Pasted;
  ASSERT_TRUE(ClipBoard.GetFloat(Pasted));
  EXPECT_TRUE(SameFv(Pasted, Value));
  EXPECT_EQ(FvText(Pasted), "3.50");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(ClipBoardTest, TextIsUtf8OnTheClipboardAndCutToItsLimit) {
  const uint8_t Byte = 1;
  // Windows-1252 e acute, one byte per character before conversion.
  const std::string Text(300, '\xE9');
  ClipBoard.PutData(&Byte, 1, ClipBoard.PercentFormat, Text);
  EXPECT_EQ(System().text(), QString(255, QChar(0xE9)));
  std::string Back;
  ASSERT_TRUE(ClipBoard.GetText(Back));
  EXPECT_EQ(Back, std::string(255, '\xE9'));
}

TEST_F(ClipBoardTest, MemoTravelsAsImageAndLines) {
  TQxStrings Memo;
  Memo.Lines = {"Housing",
                "Gr\xF6\xDF"
                "e 2",
                "", "last"};
  EXPECT_TRUE(ClipBoard.PutObject(&Memo, ClipBoard.MemoFormat));
  EXPECT_EQ(System().text(), QString::fromUtf8("Housing\nGröße 2\n\nlast\n"));

  std::unique_ptr<TQxObject> Obj;
  ASSERT_TRUE(ClipBoard.GetObject(ClipBoard.MemoFormat, Obj));
  auto* Copy = dynamic_cast<TQxStrings*>(Obj.get());
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Lines, Memo.Lines);

  std::unique_ptr<TQxStrings> Strings;
  ASSERT_TRUE(ClipBoard.GetStrings(Strings));
  EXPECT_EQ(Strings->Lines, Memo.Lines);
}

TEST_F(ClipBoardTest, SubtreeTravelsWholeWithOneTextLinePerNode) {
  const auto Tree = MakeTree();
  EXPECT_TRUE(ClipBoard.PutObject(Tree.get(), ClipBoard.TreeFormat));

  std::vector<std::string> Lines;
  Tree->GetTextLines(Lines);
  ASSERT_EQ(Lines.size(), 4u);
  const QStringList Text = System().text().split(u'\n');
  ASSERT_EQ(Text.size(), 5);
  for (size_t I = 0; I < Lines.size(); ++I)
    EXPECT_EQ(Text[static_cast<qsizetype>(I)].toStdString(), Lines[I]);
  EXPECT_TRUE(Text.back().isEmpty());

  std::unique_ptr<TQxObject> Obj;
  ASSERT_TRUE(ClipBoard.GetObject(ClipBoard.TreeFormat, Obj));
  auto* Copy = dynamic_cast<TVantNode*>(Obj.get());
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->ChildAt(0)->ChildCount(), 2);
  EXPECT_TRUE(ObjectStream->IsEqual(Tree.get(), Copy));
}

TEST_F(ClipBoardTest, PlainTextAsNumbers) {
  const std::string NoFloat = "The clipboard does not contain a valid floating point value.";
  const std::string NoPercentage = "The clipboard does not contain a valid percentage value.";
  struct TCase {
    const char* Text;
    bool Percentage;
    bool Ok;
    double Expected;  // the value, or hundredths of a percent
    std::string Message;
  };
  const TCase Cases[] = {
      {"abc", false, false, 0, NoFloat},
      {"2.5\n", false, true, 2.5, ""},  // a cell copied from a spreadsheet
      {"-1e3", false, true, -1000, ""},
      {"12.5 %", true, true, 1250, ""},
      {"7\r\n", true, true, 700, ""},
      {"abc", true, false, 0, NoPercentage},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Messages.clear();
    System().setText(QString::fromUtf8(Case.Text));
    if (Case.Percentage) {
      int16_t P = -1;
      ASSERT_EQ(ClipBoard.GetPercentage(P), Case.Ok);
      if (Case.Ok) {
        EXPECT_EQ(P, Case.Expected);
      }
    } else {
      TFvRec V;
      ASSERT_EQ(ClipBoard.GetFloat(V), Case.Ok);
      if (Case.Ok) {
        EXPECT_EQ(V.Value, Case.Expected);
      }
    }
    if (Case.Message.empty()) {
      EXPECT_TRUE(Messages.empty());
    } else {
      ASSERT_EQ(Messages.size(), 1u);
      EXPECT_EQ(Messages[0].Type, TMsgType::Error);
      EXPECT_EQ(Messages[0].Text, Case.Message);
    }
  }
}

TEST_F(ClipBoardTest, WithoutTextEveryTextReaderAnswersFalseSilently) {
  const uint8_t Byte = 1;
  PutForeign(ClipBoard.PercentFormat, {Byte});
  TFvRec V;
  int16_t P = 0;
  std::string Text = "old";
  std::unique_ptr<TQxStrings> Strings = std::make_unique<TQxStrings>();
  EXPECT_FALSE(ClipBoard.GetFloat(V));
  EXPECT_FALSE(ClipBoard.GetPercentage(P));
  EXPECT_FALSE(ClipBoard.GetText(Text));
  EXPECT_EQ(Text, "");
  EXPECT_FALSE(ClipBoard.GetStrings(Strings));
  EXPECT_EQ(Strings, nullptr);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(ClipBoardTest, PutTextReplacesTheBlocks) {
  const double Date = 1;
  ClipBoard.PutData(&Date, sizeof Date, ClipBoard.DateFormat, "1");
  ClipBoard.PutText({"a\tb", "c\xE9"});
  EXPECT_FALSE(ClipBoard.HasFormat(ClipBoard.DateFormat));
  EXPECT_EQ(System().text(), QString::fromUtf8("a\tb\ncé\n"));
}

TEST_F(ClipBoardTest, AbsentFormatLeavesTheStreamImageAlone) {
  const double Date = 2;
  ClipBoard.PutData(&Date, sizeof Date, ClipBoard.DateFormat, "2");
  TQxStrings Memo;
  Memo.Lines = {"kept"};
  const TBytes Before = ImageOf(Memo);
  std::unique_ptr<TQxObject> Obj = std::make_unique<TQxStrings>();
  EXPECT_FALSE(ClipBoard.GetObject(ClipBoard.TreeFormat, Obj));
  EXPECT_EQ(Obj, nullptr);
  EXPECT_EQ(ObjectStream->Image(), Before);
  double Buffer = 0;
  EXPECT_FALSE(ClipBoard.GetData(&Buffer, sizeof Buffer, ClipBoard.ValueFormat));
}

TEST_F(ClipBoardTest, ForeignBlockLongerThanTheImageIsRead) {
  TQxStrings Memo;
  Memo.Lines = {"from elsewhere"};
  TBytes Block = ImageOf(Memo);
  Block.insert(Block.end(), 13, 0xCC);
  PutForeign(ClipBoard.MemoFormat, Block);
  std::unique_ptr<TQxObject> Obj;
  ASSERT_TRUE(ClipBoard.GetObject(ClipBoard.MemoFormat, Obj));
  auto* Copy = dynamic_cast<TQxStrings*>(Obj.get());
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Lines, Memo.Lines);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(ClipBoardTest, GarbageUnderTheTreeFormatIsRefused) {
  const TBytes Version{0xB0, 0x36, 0, 0};
  const TBytes Tree = ImageOf(*MakeTree());

  std::mt19937 Random(20240611);
  TBytes Noise = Version;
  for (int I = 0; I < 64; ++I) Noise.push_back(static_cast<uint8_t>(Random()));

  // One record of a holder whose object is nil, repeated far deeper than any
  // image we write.
  const TBytes Holder = ImageOf(TIdObjectObj());
  const TBytes Record(Holder.begin() + 4, Holder.end() - 2);
  TBytes Deep = Version;
  for (int I = 0; I < 100000; ++I) Deep.insert(Deep.end(), Record.begin(), Record.end());
  Deep.insert(Deep.end(), {0xFF, 0xFF});

  struct TCase {
    const char* Name;
    TBytes Block;
    const char* Message;  // nullptr: no image of ours, so nil without a message
  };
  const TCase Cases[] = {
      {"Empty", {}, nullptr},
      {"WrongVersion", Bytes({{0x01, 0x02, 0x03, 0x04}, TBytes(Tree.begin() + 4, Tree.end())}),
       nullptr},
      {"NilRoot", Bytes({Version, {0xFF, 0xFF}}), nullptr},
      {"VersionOnly", Version, "Unexpected end of stream"},
      {"Truncated", TBytes(Tree.begin(), Tree.begin() + Tree.size() / 2),
       "Unexpected end of stream"},
      {"InvalidClass", Bytes({Version, {0, 0}}), "Reading invalid class Id (0)"},
      {"UnregisteredClass", Bytes({Version, {0x39, 0x30}}),
       "Reading unregistered class Id (12345)"},
      {"Noise", Noise, ""},
      {"DeeplyNested", Deep, "nested"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Messages.clear();
    PutForeign(ClipBoard.TreeFormat, Case.Block, QStringLiteral("pasted text"));
    std::unique_ptr<TQxObject> Obj = std::make_unique<TQxStrings>();
    ASSERT_TRUE(ClipBoard.GetObject(ClipBoard.TreeFormat, Obj));
    EXPECT_EQ(Obj, nullptr);
    // The image stays as reading left it: the block, whole.
    EXPECT_EQ(ObjectStream->Image(), Case.Block);
    if (!Case.Message) {
      EXPECT_TRUE(Messages.empty());
      continue;
    }
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Type, TMsgType::Error);
    EXPECT_NE(Messages[0].Text.find(Case.Message), std::string::npos) << Messages[0].Text;
  }
}
