// SPDX-License-Identifier: GPL-3.0-or-later
#include "streamclasses.h"

#include "category.h"
#include "collection.h"
#include "keyedvalues.h"
#include "qxstream.h"

void RegisterCoreClasses(TQxStream& Stream) {
  Stream.RegisterClass<TQxObject>();
  Stream.RegisterClass<TQxStrings>();
  Stream.RegisterClass<TCollection>();
  Stream.RegisterClass<TSortedCollection>();
  Stream.RegisterClass<TObjStrList>();
  Stream.RegisterClass<TObjCodeObj>();
  Stream.RegisterClass<TObjCodeList>();
  Stream.RegisterClass<TIdObjectObj>();
  Stream.RegisterClass<TIdStrObj>();
  Stream.RegisterClass<TIdBooleanObj>();
  Stream.RegisterClass<TIdByteObj>();
  Stream.RegisterClass<TIdWordObj>();
  Stream.RegisterClass<TIdLongintObj>();
  Stream.RegisterClass<TIdRealObj>();
  Stream.RegisterClass<TIdStringsObj>();
  Stream.RegisterClass<TIdCollectionObj>();
  Stream.RegisterClass<TMainObject>();
  Stream.RegisterClass<TSc>();
  Stream.RegisterClass<TCt>();
  Stream.RegisterClass<TCtList>();
  Stream.RegisterClass<TObjStrObj>();
  Stream.RegisterClass<TMainObjStr>();
}
