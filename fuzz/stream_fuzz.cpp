// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the image reader with every class registered. Any
// input must either give objects or raise a stream error; what was read must
// write back to an image that reads and writes again to the same bytes, and
// must clone to an object with the same image.
#include <cstdint>
#include <cstdlib>
#include <memory>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TQxStream& S = Stream();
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
