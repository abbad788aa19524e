// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged project with linked life cycles, opened, calculated and reported
// as "report" and "calc" do. The input holds up to three project files
// separated by "\n#VPJ#\n": a.vpj, b.vpj and c.vpj in one folder, of which
// the seeds link a to b and c, and b to c. Whatever they hold, opening gives
// a project or a message; a project calculates the same twice, writes its
// report and its results, and its image reads back unchanged.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

#include "calcjson.h"
#include "displaymode.h"
#include "fuzzcommon.h"
#include "outputmm.h"
#include "project.h"
#include "report.h"
#include "streamregistry.h"
#include "unitmm.h"
#include "vantnode.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Separator = "\n#VPJ#\n";

class TNullBuf : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize Count) override { return Count; }
  int_type overflow(int_type C) override { return traits_type::not_eof(C); }
};

bool SameBits(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

int Calculate(TProject& Project) {
  int Count = 0;
  bool MethodMismatch = false, Changed = false;
  Project.RecalcAdditional(Count, MethodMismatch, Changed);
  Project.Calculate(true);
  return Count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CreateUnitMM();
  CreateObjectStream();
  CreateLifeCycleCheckList();
  SilenceMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Input(reinterpret_cast<const char*>(Data), Size);
  const char* const Names[] = {"a.vpj", "b.vpj", "c.vpj"};
  const auto Parts = SplitInput(Input, Separator, 3);
  for (size_t I = 0; I < 3; ++I) {
    const fs::path File = FuzzFolder() / Names[I];
    std::error_code Ignored;
    if (I < Parts.size())
      WriteFile(File, Parts[I]);
    else
      fs::remove(File, Ignored);
  }
  ShowCO2 = (Size & 1) != 0;

  // The files are read through windows of many sizes.
  ObjectStream->SetWindow(FuzzWindow(Size));
  const std::string Main = (FuzzFolder() / Names[0]).string();
  std::unique_ptr<TQxObject> Root;
  try {
    if (!ObjectStream->LoadFromFile(Main, Root)) return 0;
  } catch (const EQxError&) {
    return 0;
  }
  auto* Project = dynamic_cast<TProject*>(Root.get());
  if (!Project) return 0;
  Project->FileName = Main;

  Calculate(*Project);
  const double LifeCycle = Project->Root->Result(0);
  const double Disposal = Project->ProductNode->Disposal;
  Calculate(*Project);
  Check(SameBits(LifeCycle, Project->Root->Result(0)) &&
            SameBits(Disposal, Project->ProductNode->Disposal),
        "a second calculation gives other totals");

  TOutputMM Output;
  Output.FixedDate = 45000;
  std::string Report;
  Output.CsvModule().TextSink = [&Report](const std::string& Text) { Report += Text; };
  Check(WriteReport(Output, *Project, omText, rpLifeCycle, ProgramTitle), "the report fails");
  Check(Report.rfind(std::string(ProgramTitle) + "\t", 0) == 0, "the report has no header");
  TNullBuf Null;
  std::ostream Results(&Null);
  WriteCalcJson(Results, *Project, {});

  // A total taken over from a linked file may be beyond what a file stores;
  // saving then fails with its message, which is not for this target.
  try {
    ObjectStream->WriteRoot(Project);
  } catch (const EQxError&) {
    return 0;
  }
  CheckImageRoundTrip(*ObjectStream, *Project);
  return 0;
}
