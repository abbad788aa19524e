// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the image reader with every class registered. Any
// input must either give objects or raise a stream error; what was read must
// write back to an image that reads and writes again to the same bytes, and
// must clone to an object with the same image. Read through a window, as
// files are, the bytes must give the same object or the same error.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "fuzzcommon.h"
#include "qxerrors.h"
#include "qxstream.h"
#include "streamregistry.h"

namespace {

TQxStream& Stream() {
  static TQxStream* Instance = [] {
    auto* S = new TQxStream();
    RegisterStreamClasses(*S);
    return S;
  }();
  return *Instance;
}

// What reading gives: the image the object writes, or the error.
std::string Outcome(TQxStream& S, const std::function<std::unique_ptr<TQxObject>()>& Read) {
  std::unique_ptr<TQxObject> Obj;
  try {
    Obj = Read();
  } catch (const EQxError& E) {
    return std::string("error: ") + E.what();
  }
  S.WriteRoot(Obj.get());
  return "object: " + std::string(S.Image().begin(), S.Image().end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TQxStream& S = Stream();
  // Read through a window, as files are, the bytes give the same object or
  // the same error as in memory.
  static TQxStream* Windowed = [] {
    auto* W = new TQxStream();
    W->ShareRegistry(Stream());
    return W;
  }();
  Windowed->SetWindow(FuzzWindow(Size));
  const std::string ThroughWindow = Outcome(S, [&] {
    TFuzzSource Source(Data, Size);
    return Windowed->ReadRootFrom(Source);
  });
  const std::string InMemory = Outcome(S, [&] {
    S.SetImage(Data, Size);
    return S.ReadRoot();
  });
  Check(ThroughWindow == InMemory, "reading through a window gives another result");

  std::unique_ptr<TQxObject> Root;
  try {
    S.SetImage(Data, Size);
    Root = S.ReadRoot();
  } catch (const EQxError&) {
    return 0;
  }
  if (!Root) return 0;

  S.WriteRoot(Root.get());
  const std::vector<uint8_t> First = S.Image();
  std::unique_ptr<TQxObject> Again = S.ReadRoot();
  if (!Again || S.Position() != First.size()) std::abort();
  S.WriteRoot(Again.get());
  if (S.Image() != First) std::abort();

  std::unique_ptr<TQxObject> Copy = Root->Clone();
  if (!S.IsEqual(Root.get(), Copy.get())) std::abort();
  return 0;
}
