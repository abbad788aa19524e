// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qxerrors.h"

class TQxStream;
class TQxObject;

// The generic value record through which AssignFrom copies a value between
// objects of any class: a 16-byte head (room for a value with unknown), a
// real, an integer and a tail.
struct TValueRec {
  uint8_t Head[16] = {};
  double Real = 0;
  int32_t Int = 0;
  uint8_t Tail[4] = {};
};

// What the class registries know of a class: its name, its stream identifier
// and how to make an empty instance of it.
struct TQxClassInfo {
  const char* Name;
  int16_t Id;
  TQxObject* (*Create)();
};

// Declares the class-level identity of a persistent class. A class that gives
// no identifier of its own shares its parent's (QX_CLASS_NAME only).
#define QX_CLASS_NAME(ClassName_)                             \
 public:                                                      \
  static constexpr const char* StaticClassName = #ClassName_; \
  const char* ClassName() const override {                    \
    return #ClassName_;                                       \
  }                                                           \
  static TQxObject* NewInstance() {                           \
    return new ClassName_();                                  \
  }                                                           \
                                                              \
 private:

#define QX_CLASS(ClassName_, Id_)               \
 public:                                        \
  static constexpr int16_t StaticClassId = Id_; \
  int16_t ClassId() const override {            \
    return Id_;                                 \
  }                                             \
  QX_CLASS_NAME(ClassName_)

// The root of every persistent object: an identifying code, a flag word, the
// stream protocol (Store/Load), the copy protocol (Assign) and a set of typed
// virtual attributes that the generic copy transfers.
//
// Construction never takes arguments when an object is recreated from a
// stream: the class is made empty (what the object owns is created by its
// constructor) and Load then overwrites the fields.
class TQxObject {
 public:
  static constexpr int16_t StaticClassId = 100;
  static constexpr const char* StaticClassName = "TQxObject";
  static TQxObject* NewInstance() { return new TQxObject(); }

  explicit TQxObject(int32_t AId = 0) : Id(AId) {}
  TQxObject(const TQxObject&) = delete;
  TQxObject& operator=(const TQxObject&) = delete;
  virtual ~TQxObject() = default;

  int32_t Id = 0;
  uint32_t Flags = 0;
  // Handed down by containers; never stored.
  int32_t Tag = 0;

  virtual const char* ClassName() const { return StaticClassName; }
  virtual int16_t ClassId() const { return StaticClassId; }

  // Copies Source into this object: the own fields of the most derived class
  // first, the root fields last (through AssignFrom).
  virtual void Assign(const TQxObject& Source);
  void AssignFrom(const TQxObject& Source);
  // A deep copy of the object, made through the by-name class registry.
  std::unique_ptr<TQxObject> Clone() const;

  virtual void Store(TQxStream& Stream) const;
  virtual void Load(TQxStream& Stream);

  virtual void Clear() {}
  // The typed attributes that the generic copy (AssignFrom) transfers; Store
  // writes none of them, so the stream format does not rest on them.
  virtual void SetTag(int32_t Value) { Tag = Value; }
  virtual void GetValueRec(TValueRec& Rec) const { Rec = TValueRec(); }
  virtual void SetValueRec(const TValueRec&) {}
  virtual int32_t GetIntAttr() const { return 0; }
  virtual void SetIntAttr(int32_t) {}
  virtual uint8_t GetByteAttr() const { return 0; }
  virtual void SetByteAttr(uint8_t) {}
  virtual int16_t GetWordAttr() const { return 0; }
  virtual void SetWordAttr(int16_t) {}
  virtual std::string GetName() const { return "?"; }
  virtual void SetName(const std::string&) {}
  virtual uint8_t GetModeByte() const { return 4; }
  virtual void SetModeByte(uint8_t) {}
  virtual int32_t GetSecondIntAttr() const { return 1; }
  virtual void SetSecondIntAttr(int32_t) {}
  virtual void SetSelected(bool On);
  // Objects with a plain-text form put it into Lines and answer true.
  virtual bool GetTextLines(std::vector<std::string>& Lines) const;

  // Called by the stream once the object and everything below it is read.
  virtual void AfterLoad() {}

  bool IsSelected() const { return TestFlag(SelectedBit); }
  bool TestFlag(unsigned Bit) const;
  void SetFlag(unsigned Bit, bool On);
  uint32_t GetFlagBits(uint32_t Mask, unsigned Shift) const { return (Flags & Mask) >> Shift; }
  void SetFlagBits(uint32_t Value, uint32_t Mask, unsigned Shift) {
    Flags = (Value << Shift) | (Flags & ~Mask);
  }

  static constexpr unsigned SelectedBit = 30;
};

// The platform-style registry of classes by name, which Clone uses. The
// stream's RegisterClass fills it.
void RegisterClassByName(const TQxClassInfo& Info);
const TQxClassInfo* FindClassByName(const std::string& Name);

// Tag of the constructors that make an object only to be filled at once by
// Load or Assign, which replace everything it owns: it skips making parts
// that would be thrown away. A class with such a constructor offers it to the
// registries as its own static NewToFill.
struct TFill {};

template <class T>
TQxClassInfo ClassInfoOf() {
  // Only a NewToFill of T itself, not one inherited from a parent.
  if constexpr (requires {
                  { T::NewToFill() } -> std::same_as<T*>;
                })
    return TQxClassInfo{T::StaticClassName, T::StaticClassId,
                        [] { return static_cast<TQxObject*>(T::NewToFill()); }};
  else
    return TQxClassInfo{T::StaticClassName, T::StaticClassId, &T::NewInstance};
}

// Clone of a possibly nil object: nil clones to nil.
std::unique_ptr<TQxObject> CloneOrNil(const TQxObject* Obj);

// Clone of an object whose class is known to the caller.
template <class T>
std::unique_ptr<T> CloneAs(const T& Obj) {
  std::unique_ptr<TQxObject> Copy = Obj.Clone();
  T* Typed = dynamic_cast<T*>(Copy.get());
  if (!Typed) throw EInvalidCast();
  Copy.release();
  return std::unique_ptr<T>(Typed);
}
