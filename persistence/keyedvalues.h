// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "collection.h"
#include "qxobject.h"
#include "qxstream.h"

// Keyed values: an Id (the key) and one value of a fixed type.

// Owns an object of any class, or nil.
class TIdObjectObj : public TQxObject {
  QX_CLASS(TIdObjectObj, 107)
 public:
  TIdObjectObj() = default;
  TIdObjectObj(int32_t AId, std::unique_ptr<TQxObject> AObj)
      : TQxObject(AId), Obj(std::move(AObj)) {}

  std::unique_ptr<TQxObject> Obj;
  void SetObject(std::unique_ptr<TQxObject> NewObject) { Obj = std::move(NewObject); }

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};

// The scalar keyed values share one shape; each class says how its value is
// written.
template <class Self, class V>
class TIdValueObj : public TQxObject {
 public:
  TIdValueObj() = default;
  TIdValueObj(int32_t AId, V AValue) : TQxObject(AId), Value(std::move(AValue)) {}

  V Value{};

  void Assign(const TQxObject& Source) override {
    if (const auto* Other = dynamic_cast<const Self*>(&Source)) Value = Other->Value;
    TQxObject::Assign(Source);
  }
  void Store(TQxStream& Stream) const override {
    TQxObject::Store(Stream);
    Self::WriteValue(Stream, Value);
  }
  void Load(TQxStream& Stream) override {
    TQxObject::Load(Stream);
    Value = Self::ReadValue(Stream);
  }
};

class TIdStrObj : public TIdValueObj<TIdStrObj, std::string> {
  QX_CLASS(TIdStrObj, 108)
 public:
  using TIdValueObj::TIdValueObj;
  static void WriteValue(TQxStream& Stream, const std::string& V) { Stream.WriteStr(V); }
  static std::string ReadValue(TQxStream& Stream) { return Stream.ReadStr(); }
};

class TIdBooleanObj : public TIdValueObj<TIdBooleanObj, bool> {
  QX_CLASS(TIdBooleanObj, 109)
 public:
  using TIdValueObj::TIdValueObj;
  static void WriteValue(TQxStream& Stream, bool V) { Stream.WriteBool(V); }
  static bool ReadValue(TQxStream& Stream) { return Stream.ReadBool(); }
};

class TIdByteObj : public TIdValueObj<TIdByteObj, uint8_t> {
  QX_CLASS(TIdByteObj, 110)
 public:
  using TIdValueObj::TIdValueObj;
  static void WriteValue(TQxStream& Stream, uint8_t V) { Stream.WriteByte(V); }
  static uint8_t ReadValue(TQxStream& Stream) { return Stream.ReadByte(); }
};

class TIdWordObj : public TIdValueObj<TIdWordObj, uint16_t> {
  QX_CLASS(TIdWordObj, 111)
 public:
  using TIdValueObj::TIdValueObj;
  static void WriteValue(TQxStream& Stream, uint16_t V) { Stream.WriteUInt16(V); }
  static uint16_t ReadValue(TQxStream& Stream) { return Stream.ReadUInt16(); }
};

class TIdLongintObj : public TIdValueObj<TIdLongintObj, int32_t> {
  QX_CLASS(TIdLongintObj, 112)
 public:
  using TIdValueObj::TIdValueObj;
  static void WriteValue(TQxStream& Stream, int32_t V) { Stream.WriteInt32(V); }
  static int32_t ReadValue(TQxStream& Stream) { return Stream.ReadInt32(); }
};

// The value is stored as a 6-byte real and loses the bits beyond its 39-bit
// fraction.
class TIdRealObj : public TIdValueObj<TIdRealObj, double> {
  QX_CLASS(TIdRealObj, 113)
 public:
  using TIdValueObj::TIdValueObj;
  static void WriteValue(TQxStream& Stream, double V) { Stream.WriteReal48(V); }
  static double ReadValue(TQxStream& Stream) { return Stream.ReadReal48(); }
};

// Owns a text.
class TIdStringsObj : public TQxObject {
  QX_CLASS(TIdStringsObj, 114)
 public:
  TIdStringsObj() : Strings(std::make_unique<TQxStrings>()) {}
  explicit TIdStringsObj(int32_t AId) : TIdStringsObj() { Id = AId; }

  std::unique_ptr<TQxStrings> Strings;
  // A nil text is replaced by an empty one.
  void SetObject(std::unique_ptr<TQxStrings> NewObject);

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};

// Owns a collection.
class TIdCollectionObj : public TQxObject {
  QX_CLASS(TIdCollectionObj, 115)
 public:
  TIdCollectionObj() : Collection(std::make_unique<TCollection>()) {}
  explicit TIdCollectionObj(int32_t AId) : TIdCollectionObj() { Id = AId; }

  std::unique_ptr<TCollection> Collection;
  // A nil collection is replaced by an empty one.
  void SetObject(std::unique_ptr<TCollection> NewObject);

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};

// An object that knows what holds it. The owner is only referred to: it is
// neither owned nor stored.
class TOwnerObject : public TQxObject {
  QX_CLASS(TOwnerObject, 215)
 public:
  TOwnerObject() = default;
  TOwnerObject(void* AOwner, int32_t AId) : TQxObject(AId), Owner(AOwner) {}

  void* Owner = nullptr;

  void Assign(const TQxObject& Source) override;
};

// An object with a list of optional attributes sorted by Id, at most one per
// Id.
class TMainObject : public TOwnerObject {
  QX_CLASS(TMainObject, 116)
 public:
  TMainObject() = default;
  TMainObject(void* AOwner, int32_t AId) : TMainObject() {
    Owner = AOwner;
    Id = AId;
  }

  // Most objects have no attributes, and a file holds hundreds of thousands
  // of them: the list is only made when an attribute is set, while reading
  // and writing behave as if an empty list were always there.
  TObjCodeList& GetAttributes();
  const TObjCodeList& GetAttributes() const;

  bool FindAttr(int32_t AId, TQxObject*& Attr) const;
  // The text of the string attribute with that Id; empty when there is none.
  std::string GetAttrStr(int32_t AId) const;
  // Puts Attr in place of the attribute with its Id; tells whether one was
  // replaced.
  bool SetAttr(std::unique_ptr<TQxObject> Attr);
  // An empty text removes the attribute: empty texts are never stored.
  bool SetAttrStr(int32_t AId, const std::string& Text);
  bool RemoveAttr(int32_t AId);
  // A nil list is the same as an empty one.
  void SetAttributes(std::unique_ptr<TObjCodeList> List);
  // Whether the object has no attributes and writes the list of a new object.
  bool HasPlainAttributes() const;

  void Assign(const TQxObject& Source) override;
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;

 private:
  std::unique_ptr<TObjCodeList> Attributes;
};

// A main object with a name.
class TMainObjStr : public TMainObject {
  QX_CLASS(TMainObjStr, 236)
 public:
  TMainObjStr() = default;
  TMainObjStr(int32_t AId, const std::string& AName) : TMainObject(nullptr, AId) { SetName(AName); }

  std::string Name;

  std::string GetName() const override { return Name; }
  void SetName(const std::string& Text) override { Name = Text; }
  void Store(TQxStream& Stream) const override;
  void Load(TQxStream& Stream) override;
};
