// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fileio.h"
#include "qxerrors.h"
#include "qxobject.h"

class TCollection;
class TQxStrings;

// The version word at the start of every image.
constexpr int32_t StreamVersion = 14000;

// What the first bytes of a file say about it: an image of this version, one
// of an older or a newer version of the program (a version word other than
// this one, in the two low bytes), or another kind of file.
enum class TImageVersion : uint8_t { Current, Older, Newer, Foreign };
TImageVersion ImageVersionOf(const uint8_t* Head, size_t Size);

// Nesting of object records beyond this depth is refused on reading and on
// writing, so that a crafted file cannot overflow the stack and no file is
// written that could not be read back.
constexpr int MaxObjectDepth = 1000;

// Longest string a string primitive holds, and longest text block.
constexpr size_t MaxStoredString = 255;
constexpr size_t MaxTextBlock = 32767;
// Largest image: its size is a signed 32-bit number wherever it is passed on.
constexpr uint64_t MaxImageSize = 0x7FFFFFFF;

// One step of the chained scrambling of stored strings; State starts at 0 for
// every string and every text block.
uint8_t ScrambleChar(uint8_t P, uint8_t& State);
uint8_t UnscrambleChar(uint8_t C, uint8_t& State);
std::string ScrambleStr(std::string_view Text);
std::string UnscrambleStr(std::string_view Data);

// The 6-byte real format: exponent byte biased by 129, 39 fraction bits, sign.
void DoubleToReal48(double Value, uint8_t Out[6]);
double Real48ToDouble(const uint8_t In[6]);
// Whether a file can store the value: finite and, after rounding to the 6-byte
// real, not above its largest magnitude (about 1.7e38). Inputs check this where
// a value enters, so that saving never fails on it.
bool Real48Holds(double Value);

// Where a stream that reads through a window gets its bytes (a file).
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Reads up to Count bytes into Data; fewer only at the end.
  virtual size_t Read(void* Data, size_t Count) = 0;
};

// Where a stream that writes through a window puts its bytes (a file).
class TByteSink {
 public:
  virtual ~TByteSink() = default;
  virtual void Write(const void* Data, size_t Count) = 0;
};

// The object stream: a growable byte image with a read/write position and the
// registry of classes by stream identifier. Every file and every clipboard
// block is an image of one root object.
//
// Files are not held whole: they are read and written through a window of
// bounded size that moves along the image. Only the image in memory (of
// SetImage, AllocBuffer, WriteRoot and writes after them) is held whole.
class TQxStream {
 public:
  TQxStream() = default;
  TQxStream(const TQxStream&) = delete;
  TQxStream& operator=(const TQxStream&) = delete;

  // Class registry, in registration order.
  void RegisterClass(const TQxClassInfo& Info);
  template <class T>
  void RegisterClass() {
    RegisterClass(ClassInfoOf<T>());
  }
  bool FindClassById(int16_t Id, TQxClassInfo& Info) const;
  const std::vector<TQxClassInfo>& Registry() const { return Classes; }
  // Uses the registry of another stream (a temporary stream of IsEqual).
  void ShareRegistry(const TQxStream& Other) {
    Classes = Other.Classes;
    ClassIndex = Other.ClassIndex;
  }

  // The image in memory.
  const std::vector<uint8_t>& Image() const { return Buffer; }
  size_t Size() const { return Base + End; }
  // The position in the image; Seek goes to one within the image in memory
  // (or, through a window, to one within the window).
  size_t Position() const { return Base + Pos; }
  void Seek(size_t Position) { Pos = Position - Base; }
  void SetSize(size_t Size);
  // Sets the image size and returns the image memory, for foreign bytes to be
  // copied in before ReadRoot.
  uint8_t* AllocBuffer(size_t Size);
  void SetImage(const void* Data, size_t Size);

  // Primitives, little-endian.
  void Write(const void* Data, size_t Count) {
    if (Count == 0) return;
    std::memcpy(Room(Count), Data, Count);
  }
  void Read(void* Data, size_t Count);
  // The next Count bytes, which stay where they are (nullptr when the image
  // ends before), for a reader that checks a run of records at once; Skip
  // then passes them.
  const uint8_t* Peek(size_t Count) { return Fill(Count) ? Buffer.data() + Pos : nullptr; }
  void Skip(size_t Count) { Take(Count); }
  void WriteByte(uint8_t Value) { Write(&Value, 1); }
  void WriteBool(bool Value) { WriteByte(Value ? 1 : 0); }
  void WriteInt16(int16_t Value);
  void WriteUInt16(uint16_t Value);
  void WriteInt32(int32_t Value);
  void WriteUInt32(uint32_t Value);
  void WriteDouble(double Value);
  void WriteReal48(double Value);
  void WriteStr(std::string_view Text);
  void WriteTextBlock(std::string_view Text);
  // The small reads are inline: a file is mostly made of them.
  uint8_t ReadByte() { return Take(1)[0]; }
  bool ReadBool() { return ReadByte() != 0; }
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
  uint16_t ReadUInt16() {
    const uint8_t* P = Take(2);
    return static_cast<uint16_t>(P[0] | (P[1] << 8));
  }
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
  uint32_t ReadUInt32() {
    const uint8_t* P = Take(4);
    return uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24);
  }
  double ReadDouble();
  double ReadReal48();
  std::string ReadStr();
  std::string ReadTextBlock();

  // Object records.
  void WriteObject(const TQxObject* Obj);
  std::unique_ptr<TQxObject> ReadObject();
  // Reads the next record into Target when it is a record of Target's
  // class, and answers whether it was; otherwise nothing is read.
  bool ReadObjectInto(TQxObject& Target);
  // ReadObject for a place that only takes objects of class T (or nil).
  template <class T>
  std::unique_ptr<T> ReadObjectOf() {
    std::unique_ptr<TQxObject> Obj = ReadObject();
    if (!Obj) return nullptr;
    T* Typed = dynamic_cast<T*>(Obj.get());
    if (!Typed) ThrowUnexpectedClass(Obj->ClassId());
    Obj.release();
    return std::unique_ptr<T>(Typed);
  }
  void WriteCollectionOrNil(const TCollection* Collection);
  void WriteStringsOrNil(const TQxStrings* Strings);
  // A stored nil comes back as a new empty object.
  std::unique_ptr<TCollection> ReadCollection();
  std::unique_ptr<TQxStrings> ReadStrings();

  // Whole images.
  size_t WriteRoot(const TQxObject* Obj);
  std::unique_ptr<TQxObject> ReadRoot();
  // ReadRoot from the bytes of Source, read through the window; the stream
  // keeps none of them afterwards.
  std::unique_ptr<TQxObject> ReadRootFrom(TByteSource& Source);
  // WriteRoot into Sink through the window (the last part is passed on
  // before it returns); answers the size of the image. The stream keeps none
  // of it afterwards.
  size_t WriteRootTo(const TQxObject* Obj, TByteSink& Sink);
  // The size of the window through which files are read and written. Tests
  // and fuzzing make it small, so that records fall across its edges.
  static constexpr size_t DefaultWindow = size_t(256) << 10;
  void SetWindow(size_t Bytes) { Window = Bytes > 0 ? Bytes : 1; }
  // Writes the image of Obj to the file. The file is replaced only once the
  // whole image is written and synced, so a failed save leaves the previous
  // file intact (SaveFileAtomically). Throws EFileError naming the file.
  // Written, when given, receives what identifies the file written.
  void SaveToFile(const TQxObject* Obj, const std::string& FileName,
                  TFileIdentity* Written = nullptr);
  // False when the file is not an image of this format (or holds a nil root).
  // Only a regular file is read, its version word first, so that a large
  // file of another kind costs nothing. Throws EFileNotFound for a missing
  // file, EFileError for one that cannot be read, EQxStream for a damaged
  // image. Identity, when given, receives what identifies the file read. The
  // stream keeps none of the file's bytes afterwards.
  bool LoadFromFile(const std::string& FileName, std::unique_ptr<TQxObject>& Obj,
                    TFileIdentity* Identity = nullptr);
  // What the version word of the file LoadFromFile read last said.
  TImageVersion FileVersion() const { return LastVersion; }
  // How deep in object records reading or writing is now, for a class that
  // reads or writes the records of its parts by hand.
  int Nesting() const { return Depth; }
  // Whether Id stands for the class of that name in this stream.
  bool IsClassId(int16_t Id, const char* Name) const;

  // Whether both objects have the same image. Replaces this stream's image.
  bool IsEqual(const TQxObject* A, const TQxObject* B);

 private:
  [[noreturn]] static void ThrowUnexpectedClass(int16_t Id);
  [[noreturn]] static void ThrowEndOfStream();
  // The next Count bytes of the image, which the position then passes.
  const uint8_t* Take(size_t Count) {
    if (Count > End - Pos && !FillMore(Count)) ThrowEndOfStream();
    const uint8_t* P = Buffer.data() + Pos;
    Pos += Count;
    return P;
  }
  // Whether the next Count bytes are in memory, reading on from the source
  // when there is one.
  bool Fill(size_t Count) { return Count <= End - Pos || FillMore(Count); }
  bool FillMore(size_t Count);
  // Room for the next Count bytes, which the position then passes.
  uint8_t* Room(size_t Count) {
    if (Pos + Count > Buffer.size()) return RoomMore(Count);
    uint8_t* P = Buffer.data() + Pos;
    Pos += Count;
    return P;
  }
  uint8_t* RoomMore(size_t Count);
  std::unique_ptr<TQxObject> ReadRootHere();
  // Back to an empty image in memory.
  void LetGo();
  // Works through a window of Size bytes from an empty stream, and leaves
  // an empty image in memory behind however the work ends.
  struct TWindowScope {
    TQxStream& Stream;
    TWindowScope(TQxStream& AStream, size_t Size) : Stream(AStream) {
      Stream.LetGo();
      Stream.Buffer.resize(Size);
    }
    TWindowScope(const TWindowScope&) = delete;
    TWindowScope& operator=(const TWindowScope&) = delete;
    ~TWindowScope() { Stream.LetGo(); }
  };

  std::vector<TQxClassInfo> Classes;
  // Position in Classes by identifier, -1 where none: every record read or
  // written looks its class up.
  std::vector<int16_t> ClassIndex;
  // The image in memory, or the window. In memory, Buffer is all of the
  // image: Base is 0 and End the size of Buffer. Reading through a window,
  // Buffer[0, End) holds the bytes of the image from Base on; writing
  // through one, Buffer[0, Pos) the bytes from Base on not yet passed on.
  // The window is Window bytes, or more where one record needs more.
  std::vector<uint8_t> Buffer;
  size_t Base = 0;
  size_t End = 0;
  size_t Pos = 0;
  size_t Window = DefaultWindow;
  TByteSource* Source = nullptr;
  TByteSink* Sink = nullptr;
  int Depth = 0;
  TImageVersion LastVersion = TImageVersion::Foreign;
};

// The one program-wide stream, created at start-up with every class
// registered. Tests and tools make their own streams.
extern TQxStream* ObjectStream;
