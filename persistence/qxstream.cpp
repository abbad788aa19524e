// SPDX-License-Identifier: GPL-3.0-or-later
#include "qxstream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "collection.h"

TQxStream* ObjectStream = nullptr;

namespace {

uint8_t Ror8(uint8_t X, unsigned N) {
  N &= 7;
  return N == 0 ? X : static_cast<uint8_t>((X >> N) | (X << (8 - N)));
}

uint8_t Rol8(uint8_t X, unsigned N) {
  N &= 7;
  return N == 0 ? X : static_cast<uint8_t>((X << N) | (X >> (8 - N)));
}

uint8_t Swap4(uint8_t X) {
  return Ror8(X, 4);
}

// Counts the nesting of object records while one is written or read.
class TDepthGuard {
 public:
  explicit TDepthGuard(int& Depth) : Level(Depth) {
    if (++Level > MaxObjectDepth) {
      --Level;
      throw EQxStream("Objects nested more than " + std::to_string(MaxObjectDepth) +
                      " levels deep");
    }
  }
  ~TDepthGuard() { --Level; }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

 private:
  int& Level;
};

}  // namespace

uint8_t ScrambleChar(uint8_t P, uint8_t& State) {
  uint8_t C = Ror8(P, State & 7);
  C ^= State;
  C = static_cast<uint8_t>(C + 131);
  C ^= 194;
  State = Swap4(C);
  return C;
}

uint8_t UnscrambleChar(uint8_t C, uint8_t& State) {
  uint8_t P = C ^ 194;
  P = static_cast<uint8_t>(P - 131);
  P ^= State;
  P = Rol8(P, State & 7);
  State = Swap4(C);
  return P;
}

std::string ScrambleStr(std::string_view Text) {
  std::string Out(Text.size(), '\0');
  uint8_t State = 0;
  for (size_t I = 0; I < Text.size(); ++I)
    Out[I] = static_cast<char>(ScrambleChar(static_cast<uint8_t>(Text[I]), State));
  return Out;
}

std::string UnscrambleStr(std::string_view Data) {
  std::string Out(Data.size(), '\0');
  uint8_t State = 0;
  for (size_t I = 0; I < Data.size(); ++I)
    Out[I] = static_cast<char>(UnscrambleChar(static_cast<uint8_t>(Data[I]), State));
  return Out;
}

void DoubleToReal48(double Value, uint8_t Out[6]) {
  std::memset(Out, 0, 6);
  if (Value == 0) return;
  uint64_t Bits;
  std::memcpy(&Bits, &Value, 8);
  const int Field = static_cast<int>((Bits >> 52) & 0x7FF);
  if (Field == 0x7FF) throw EOverflow();  // infinite or not a number
  if (Field == 0) return;                 // subnormal: far below the range, stored as 0
  // The value is 1.f * 2^(Field - 1023). The 52 fraction bits f, rounded to
  // 39 bits, ties to even.
  int Exponent = Field - 1022;
  uint64_t Fraction = (Bits & ((uint64_t(1) << 52) - 1)) >> 13;
  const uint64_t Rest = Bits & 0x1FFF;
  if (Rest > 0x1000 || (Rest == 0x1000 && (Fraction & 1))) ++Fraction;
  if (Fraction == (uint64_t(1) << 39)) {
    Fraction = 0;
    ++Exponent;
  }
  const int Biased = Exponent - 1 + 129;
  if (Biased <= 0) return;  // below the range: stored as 0
  if (Biased > 255) throw EOverflow();
  Out[0] = static_cast<uint8_t>(Biased);
  for (int I = 1; I <= 5; ++I) Out[I] = static_cast<uint8_t>(Fraction >> (8 * (I - 1)));
  if (Value < 0) Out[5] |= 0x80;
}

bool Real48Holds(double Value) {
  if (!std::isfinite(Value)) return false;
  int Exponent = 0;
  std::frexp(Value, &Exponent);
  if (Exponent < 127) return true;
  if (Exponent > 127) return false;
  // At the top binade only rounding can carry past the range.
  uint8_t Bytes[6];
  try {
    DoubleToReal48(Value, Bytes);
  } catch (const EOverflow&) {
    return false;
  }
  return true;
}

double Real48ToDouble(const uint8_t In[6]) {
  if (In[0] == 0) return 0;
  uint64_t Fraction = 0;
  for (int I = 5; I >= 1; --I) Fraction = (Fraction << 8) | In[I];
  Fraction &= (uint64_t(1) << 39) - 1;
  // 1.f * 2^(In[0] - 129): always a normal double, so its bits are put
  // together directly.
  const uint64_t Bits =
      (uint64_t(In[5] & 0x80) << 56) | (uint64_t(In[0] + 1023 - 129) << 52) | (Fraction << 13);
  double Value;
  std::memcpy(&Value, &Bits, 8);
  return Value;
}

void TQxStream::RegisterClass(const TQxClassInfo& Info) {
  RegisterClassByName(Info);
  TQxClassInfo Existing{};
  if (FindClassById(Info.Id, Existing))
    throw EQxStream(std::string("Class '") + Info.Name + "' already registered");
  if (Info.Id > 0) {
    if (static_cast<size_t>(Info.Id) >= ClassIndex.size())
      ClassIndex.resize(static_cast<size_t>(Info.Id) + 1, -1);
    ClassIndex[static_cast<size_t>(Info.Id)] = static_cast<int16_t>(Classes.size());
  }
  Classes.push_back(Info);
}

bool TQxStream::FindClassById(int16_t Id, TQxClassInfo& Info) const {
  if (Id > 0) {
    if (static_cast<size_t>(Id) >= ClassIndex.size() || ClassIndex[static_cast<size_t>(Id)] < 0)
      return false;
    Info = Classes[static_cast<size_t>(ClassIndex[static_cast<size_t>(Id)])];
    return true;
  }
  for (const TQxClassInfo& Class : Classes) {
    if (Class.Id == Id) {
      Info = Class;
      return true;
    }
  }
  return false;
}

bool TQxStream::IsClassId(int16_t Id, const char* Name) const {
  TQxClassInfo Info{};
  return FindClassById(Id, Info) && std::strcmp(Info.Name, Name) == 0;
}

void TQxStream::SetSize(size_t NewSize) {
  Buffer.resize(NewSize);
  End = NewSize;
  if (Pos > NewSize) Pos = NewSize;
}

uint8_t* TQxStream::AllocBuffer(size_t NewSize) {
  LetGo();
  Buffer.assign(NewSize, 0);
  End = NewSize;
  return Buffer.data();
}

void TQxStream::LetGo() {
  Buffer = std::vector<uint8_t>();
  Base = 0;
  End = 0;
  Pos = 0;
  Source = nullptr;
  Sink = nullptr;
}

void TQxStream::SetImage(const void* Data, size_t Count) {
  uint8_t* Target = AllocBuffer(Count);
  if (Count > 0) std::memcpy(Target, Data, Count);
}

uint8_t* TQxStream::RoomMore(size_t Count) {
  if (!Sink) {
    // The image in memory grows.
    Buffer.resize(Pos + Count);
    End = Buffer.size();
  } else {
    // The window is passed on and starts again.
    if (Pos > 0) Sink->Write(Buffer.data(), Pos);
    Base += Pos;
    Pos = 0;
    if (Buffer.size() < Count) Buffer.resize(Count);
  }
  uint8_t* P = Buffer.data() + Pos;
  Pos += Count;
  return P;
}

bool TQxStream::FillMore(size_t Count) {
  if (!Source) return false;
  // What was read goes; what is left moves to the front of the window.
  if (Pos > 0) {
    const size_t Left = End - Pos;
    if (Left > 0) std::memmove(Buffer.data(), Buffer.data() + Pos, Left);
    Base += Pos;
    Pos = 0;
    End = Left;
  }
  if (Buffer.size() < Count) Buffer.resize(Count);
  while (End < Count) {
    const size_t Got = Source->Read(Buffer.data() + End, Buffer.size() - End);
    if (Got == 0) return false;
    End += Got;
  }
  return true;
}

void TQxStream::Read(void* Data, size_t Count) {
  if (Count == 0) return;
  std::memcpy(Data, Take(Count), Count);
}

void TQxStream::ThrowEndOfStream() {
  throw EQxStream("Unexpected end of stream");
}

void TQxStream::WriteInt16(int16_t Value) {
  WriteUInt16(static_cast<uint16_t>(Value));
}

void TQxStream::WriteUInt16(uint16_t Value) {
  const uint8_t Bytes[2] = {static_cast<uint8_t>(Value), static_cast<uint8_t>(Value >> 8)};
  Write(Bytes, 2);
}

void TQxStream::WriteInt32(int32_t Value) {
  WriteUInt32(static_cast<uint32_t>(Value));
}

void TQxStream::WriteUInt32(uint32_t Value) {
  uint8_t Bytes[4];
  for (int I = 0; I < 4; ++I) Bytes[I] = static_cast<uint8_t>(Value >> (8 * I));
  Write(Bytes, 4);
}

void TQxStream::WriteDouble(double Value) {
  uint64_t Bits;
  std::memcpy(&Bits, &Value, 8);
  uint8_t Bytes[8];
  for (int I = 0; I < 8; ++I) Bytes[I] = static_cast<uint8_t>(Bits >> (8 * I));
  Write(Bytes, 8);
}

void TQxStream::WriteReal48(double Value) {
  uint8_t Bytes[6];
  DoubleToReal48(Value, Bytes);
  Write(Bytes, 6);
}

namespace {

void ScrambleInto(uint8_t* Out, std::string_view Text) {
  uint8_t State = 0;
  for (const char C : Text) *Out++ = ScrambleChar(static_cast<uint8_t>(C), State);
}

std::string UnscrambleFrom(const uint8_t* In, size_t Count) {
  std::string Out(Count, '\0');
  uint8_t State = 0;
  for (char& C : Out) C = static_cast<char>(UnscrambleChar(*In++, State));
  return Out;
}

}  // namespace

void TQxStream::WriteStr(std::string_view Text) {
  if (Text.size() > MaxStoredString)
    throw EQxStream("Text of " + std::to_string(Text.size()) +
                    " characters is too long to be stored (at most 255)");
  uint8_t* Out = Room(1 + Text.size());
  Out[0] = static_cast<uint8_t>(Text.size());
  ScrambleInto(Out + 1, Text);
}

void TQxStream::WriteTextBlock(std::string_view Text) {
  if (Text.size() > MaxTextBlock)
    throw EQxStream("Text of " + std::to_string(Text.size()) +
                    " characters is too long to be stored (at most 32767)");
  uint8_t* Out = Room(2 + Text.size());
  Out[0] = static_cast<uint8_t>(Text.size());
  Out[1] = static_cast<uint8_t>(Text.size() >> 8);
  ScrambleInto(Out + 2, Text);
}

double TQxStream::ReadDouble() {
  const uint8_t* Bytes = Take(8);
  uint64_t Bits = 0;
  for (int I = 7; I >= 0; --I) Bits = (Bits << 8) | Bytes[I];
  double Value;
  std::memcpy(&Value, &Bits, 8);
  return Value;
}

double TQxStream::ReadReal48() {
  return Real48ToDouble(Take(6));
}

std::string TQxStream::ReadStr() {
  const uint8_t Length = ReadByte();
  return UnscrambleFrom(Take(Length), Length);
}

std::string TQxStream::ReadTextBlock() {
  const int16_t Length = ReadInt16();
  if (Length < 0) throw EQxStream("Reading invalid text length (" + std::to_string(Length) + ")");
  return UnscrambleFrom(Take(static_cast<size_t>(Length)), static_cast<size_t>(Length));
}

void TQxStream::WriteObject(const TQxObject* Obj) {
  if (!Obj) {
    WriteInt16(-1);
    return;
  }
  TDepthGuard Guard(Depth);
  const int16_t Id = Obj->ClassId();
  TQxClassInfo Info{};
  if (!FindClassById(Id, Info))
    throw EQxStream(std::string("Class '") + Obj->ClassName() + "' is not registered");
  WriteInt16(Id);
  Obj->Store(*this);
}

std::unique_ptr<TQxObject> TQxStream::ReadObject() {
  const int16_t Id = ReadInt16();
  if (Id == -1) return nullptr;
  if (Id <= 0) throw EQxStream("Reading invalid class Id (" + std::to_string(Id) + ")");
  TQxClassInfo Info{};
  if (!FindClassById(Id, Info))
    throw EQxStream("Reading unregistered class Id (" + std::to_string(Id) + ")");
  TDepthGuard Guard(Depth);
  std::unique_ptr<TQxObject> Obj(Info.Create());
  Obj->Load(*this);
  Obj->AfterLoad();
  return Obj;
}

bool TQxStream::ReadObjectInto(TQxObject& Target) {
  // Reading on through a window keeps the bytes from Start in it.
  const size_t Start = Position();
  const int16_t Id = ReadInt16();
  TQxClassInfo Info{};
  if (Id != Target.ClassId() || !FindClassById(Id, Info) ||
      std::string_view(Info.Name) != Target.ClassName()) {
    Seek(Start);
    return false;
  }
  TDepthGuard Guard(Depth);
  Target.Load(*this);
  Target.AfterLoad();
  return true;
}

void TQxStream::ThrowUnexpectedClass(int16_t Id) {
  throw EQxStream("Reading unexpected class Id (" + std::to_string(Id) + ")");
}

void TQxStream::WriteCollectionOrNil(const TCollection* Collection) {
  WriteObject(Collection && Collection->Count() > 0 ? Collection : nullptr);
}

void TQxStream::WriteStringsOrNil(const TQxStrings* Strings) {
  WriteObject(Strings && !Strings->Lines.empty() ? Strings : nullptr);
}

std::unique_ptr<TCollection> TQxStream::ReadCollection() {
  std::unique_ptr<TCollection> Collection = ReadObjectOf<TCollection>();
  return Collection ? std::move(Collection) : std::make_unique<TCollection>();
}

std::unique_ptr<TQxStrings> TQxStream::ReadStrings() {
  std::unique_ptr<TQxStrings> Strings = ReadObjectOf<TQxStrings>();
  return Strings ? std::move(Strings) : std::make_unique<TQxStrings>();
}

size_t TQxStream::WriteRoot(const TQxObject* Obj) {
  Source = nullptr;
  Sink = nullptr;
  Buffer.clear();
  Base = 0;
  End = 0;
  Pos = 0;
  Depth = 0;
  WriteInt32(StreamVersion);
  WriteObject(Obj);
  return Pos;
}

size_t TQxStream::WriteRootTo(const TQxObject* Obj, TByteSink& Out) {
  const TWindowScope Scope(*this, Window);
  Sink = &Out;
  Depth = 0;
  WriteInt32(StreamVersion);
  WriteObject(Obj);
  if (Pos > 0) Out.Write(Buffer.data(), Pos);
  return Base + Pos;
}

std::unique_ptr<TQxObject> TQxStream::ReadRoot() {
  Pos = 0;
  Depth = 0;
  return ReadRootHere();
}

std::unique_ptr<TQxObject> TQxStream::ReadRootHere() {
  // Too short to hold the version word: not an image of this format.
  if (!Fill(4) || ReadInt32() != StreamVersion) return nullptr;
  return ReadObject();
}

std::unique_ptr<TQxObject> TQxStream::ReadRootFrom(TByteSource& From) {
  const TWindowScope Scope(*this, Window);
  Source = &From;
  Depth = 0;
  return ReadRootHere();
}

namespace {

// The file a save writes, created once the first part of the image is ready
// (so that an image that cannot be made leaves no trace) and replacing the
// target only once the whole image is in it. An image larger than a file can
// hold is counted to its end, for the message, but not written.
class TSaveSink : public TByteSink {
 public:
  explicit TSaveSink(const std::string& FileName) : Name(FileName) {}
  void Write(const void* Data, size_t Count) override {
    Size += Count;
    if (Size > MaxImageSize) {
      File.reset();
      return;
    }
    if (!File) File.emplace(Name);
    File->Write(Data, Count);
  }
  void Commit(TFileIdentity* Written) {
    if (!File) File.emplace(Name);
    File->Commit(Written);
  }

 private:
  const std::string& Name;
  std::optional<TAtomicSave> File;
  uint64_t Size = 0;
};

// The bytes of a file being read, after its version word, up to the largest
// image.
class TFileSource : public TByteSource {
 public:
  TFileSource(TReadFile& From, const std::string& FileName, uint64_t Before)
      : File(From), Name(FileName), Done(Before) {}
  size_t Read(void* Data, size_t Count) override {
    // The file may grow while it is read: it is read on to its end, and one
    // byte beyond the largest image tells that it is too large.
    const size_t Want = static_cast<size_t>(std::min<uint64_t>(Count, MaxImageSize + 1 - Done));
    const size_t Got = File.Read(Data, Want);
    Done += Got;
    if (Done > MaxImageSize)
      ThrowFileError({TFileOperation::Read, Name, TFileReason::TooLarge, 0, 0, MaxImageSize});
    return Got;
  }

 private:
  TReadFile& File;
  const std::string& Name;
  uint64_t Done;
};

}  // namespace

void TQxStream::SaveToFile(const TQxObject* Obj, const std::string& FileName,
                           TFileIdentity* Written) {
  TSaveSink File(FileName);
  const size_t Size = WriteRootTo(Obj, File);
  if (Size > MaxImageSize)
    ThrowFileError(
        {TFileOperation::Write, FileName, TFileReason::ImageTooLarge, 0, Size, MaxImageSize});
  File.Commit(Written);
}

TImageVersion ImageVersionOf(const uint8_t* Head, size_t Size) {
  if (Size < 4) return TImageVersion::Foreign;
  const uint32_t Word = uint32_t(Head[0]) | (uint32_t(Head[1]) << 8) | (uint32_t(Head[2]) << 16) |
                        (uint32_t(Head[3]) << 24);
  if (Word == static_cast<uint32_t>(StreamVersion)) return TImageVersion::Current;
  if (Word == 0 || Word > 0xFFFF) return TImageVersion::Foreign;
  return Word < static_cast<uint32_t>(StreamVersion) ? TImageVersion::Older : TImageVersion::Newer;
}

bool TQxStream::LoadFromFile(const std::string& FileName, std::unique_ptr<TQxObject>& Obj,
                             TFileIdentity* Identity) {
  Obj.reset();
  LastVersion = TImageVersion::Foreign;
  TReadFile File(FileName);
  if (Identity) *Identity = File.FileIdentity();
  uint8_t Head[4];
  const size_t HeadSize = File.Read(Head, sizeof Head);
  LastVersion = ImageVersionOf(Head, HeadSize);
  // Another kind of file is not read further, whatever its size.
  if (LastVersion != TImageVersion::Current) return false;
  if (File.Size() > MaxImageSize)
    ThrowFileError(
        {TFileOperation::Read, FileName, TFileReason::TooLarge, 0, File.Size(), MaxImageSize});
  // The image is read through the window; the stream keeps none of it.
  const TWindowScope Scope(*this, std::max(Window, HeadSize));
  std::memcpy(Buffer.data(), Head, HeadSize);
  End = HeadSize;
  TFileSource Rest(File, FileName, HeadSize);
  Source = &Rest;
  Depth = 0;
  Obj = ReadRootHere();
  return Obj != nullptr;
}

bool TQxStream::IsEqual(const TQxObject* A, const TQxObject* B) {
  if (!A || !B) return false;
  TQxStream Other;
  Other.ShareRegistry(*this);
  WriteRoot(A);
  Other.WriteRoot(B);
  return Buffer == Other.Buffer;
}
