// SPDX-License-Identifier: GPL-3.0-or-later
#include "qxobject.h"

#include <map>

#include "qxerrors.h"
#include "qxstream.h"

namespace {

std::map<std::string, TQxClassInfo>& ClassesByName() {
  static std::map<std::string, TQxClassInfo> Classes;
  return Classes;
}

}  // namespace

void RegisterClassByName(const TQxClassInfo& Info) {
  ClassesByName()[Info.Name] = Info;
}

const TQxClassInfo* FindClassByName(const std::string& Name) {
  const auto It = ClassesByName().find(Name);
  return It == ClassesByName().end() ? nullptr : &It->second;
}

void TQxObject::Assign(const TQxObject& Source) {
  AssignFrom(Source);
}

void TQxObject::AssignFrom(const TQxObject& Source) {
  Id = Source.Id;
  Flags = Source.Flags;
  SetTag(Source.Tag);
  TValueRec Rec;
  Source.GetValueRec(Rec);
  SetValueRec(Rec);
  SetIntAttr(Source.GetIntAttr());
  SetByteAttr(Source.GetByteAttr());
  SetWordAttr(Source.GetWordAttr());
  SetName(Source.GetName());
  SetModeByte(Source.GetModeByte());
  SetSecondIntAttr(Source.GetSecondIntAttr());
}

std::unique_ptr<TQxObject> TQxObject::Clone() const {
  const TQxClassInfo* Info = FindClassByName(ClassName());
  if (!Info) throw EQxObject(std::string("Class '") + ClassName() + "' is not registered.");
  std::unique_ptr<TQxObject> Copy(Info->Create());
  Copy->Assign(*this);
  return Copy;
}

std::unique_ptr<TQxObject> CloneOrNil(const TQxObject* Obj) {
  return Obj ? Obj->Clone() : nullptr;
}

void TQxObject::Store(TQxStream& Stream) const {
  Stream.WriteInt32(Id);
  Stream.WriteUInt32(Flags);
}

void TQxObject::Load(TQxStream& Stream) {
  Id = Stream.ReadInt32();
  Flags = Stream.ReadUInt32();
}

void TQxObject::SetSelected(bool On) {
  SetFlag(SelectedBit, On);
}

bool TQxObject::GetTextLines(std::vector<std::string>&) const {
  return false;
}

bool TQxObject::TestFlag(unsigned Bit) const {
  return Bit < 31 && (Flags & (1u << Bit)) != 0;
}

void TQxObject::SetFlag(unsigned Bit, bool On) {
  if (Bit >= 32) return;
  if (On)
    Flags |= 1u << Bit;
  else
    Flags &= ~(1u << Bit);
}
