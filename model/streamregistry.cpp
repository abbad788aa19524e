#include "streamregistry.h"

#include "dynamicarea.h"
#include "qxstream.h"
#include "streamclasses.h"

void RegisterStreamClasses(TQxStream& Stream) {
  Stream.RegisterClass<TDynamicArea>();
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
