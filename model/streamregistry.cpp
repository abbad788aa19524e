// SPDX-License-Identifier: GPL-3.0-or-later
#include "streamregistry.h"

#include "clusterobjlist.h"
#include "dynamicarea.h"
#include "indicator.h"
#include "project.h"
#include "qxstream.h"
#include "streamclasses.h"
#include "viewnode.h"

void RegisterStreamClasses(TQxStream& Stream) {
  Stream.RegisterClass<TViewNode>();
  Stream.RegisterClass<TDynamicArea>();
  Stream.RegisterClass<TClusterObjList>();
  Stream.RegisterClass<TVantBase>();
  Stream.RegisterClass<TVantNode>();
  Stream.RegisterClass<TProject>();
  Stream.RegisterClass<TVantDB>();
  Stream.RegisterClass<TVantPnt>();
  Stream.RegisterClass<TIndicatorPnts>();
  Stream.RegisterClass<TVantDBRef>();
  RegisterCoreClasses(Stream);
}

void CreateObjectStream() {
  if (ObjectStream) return;
  auto* Stream = new TQxStream();
  RegisterStreamClasses(*Stream);
  ObjectStream = Stream;
}

void FreeObjectStream() {
  delete ObjectStream;
  ObjectStream = nullptr;
}
