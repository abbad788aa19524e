// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON project build of "project build". Any description must either
// give a project or an error with its place; a project it gives can be
// stored in a file as it stands and read back unchanged, since every limit
// of the file is checked where the description enters; and the description
// "project export" writes of it builds the same image again.
//
// The descriptions may name the sample greenhouse-gas database and the
// water filter project, which wait in the folder of the description.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "dbimport.h"
#include "displaymode.h"
#include "fuzzcommon.h"
#include "project.h"
#include "projectexport.h"
#include "projectjson.h"
#include "streamregistry.h"
#include "unitmm.h"
#include "vantdb.h"

namespace {

namespace fs = std::filesystem;

std::string ReadSource(const char* Path) {
  std::FILE* In = std::fopen((fs::path(VANTOR_SOURCE_DIR) / Path).c_str(), "rb");
  if (!In) std::abort();
  std::string Text;
  char Buffer[65536];
  for (size_t Got; (Got = std::fread(Buffer, 1, sizeof Buffer, In)) > 0;) Text.append(Buffer, Got);
  std::fclose(In);
  return Text;
}

TProjectJsonOptions OptionsFor(const char* Output) {
  TProjectJsonOptions Options;
  Options.JsonFile = (FuzzFolder() / "project.json").string();
  Options.OutputFile = (FuzzFolder() / Output).string();
  return Options;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CreateUnitMM();
  CreateObjectStream();
  SilenceMessages();
  ShowCO2 = true;
  TProcessImport Import = ImportProcessCsv(ReadSource("data/sample-ghg-factors.csv"), "Sample GHG",
                                           "IPCC AR5 GWP100", 1, 45000);
  Check(Import.Db != nullptr, "the sample table cannot be read", Import.Reason);
  ObjectStream->SaveToFile(Import.Db.get(), (FuzzFolder() / "sample-ghg-factors.vpd").string());
  TProjectJsonBuild Filter =
      BuildProjectFromJson(nlohmann::json::parse(ReadSource("examples/water-filter.json")),
                           OptionsFor("water-filter.vpj"));
  Check(Filter.Project != nullptr, "the water filter cannot be built", Filter.Error);
  Filter.Project->SaveProject();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  // Paths stay inside the folder: a description naming /dev or /proc files
  // would test the machine, not the build.
  if (Text.find('/') != Text.npos || Text.find("u002f") != Text.npos ||
      Text.find("u002F") != Text.npos)
    return 0;
  const nlohmann::json Description = nlohmann::json::parse(Text, nullptr, false);
  if (Description.is_discarded()) return 0;
  TProjectJsonBuild Build = BuildProjectFromJson(Description, OptionsFor("out.vpj"));
  if (!Build.Project) {
    Check(!Build.Error.empty(), "a build without project and without error");
    return 0;
  }
  Check(Build.Error.empty(), "a project with an error", Build.Error);
  CheckImageRoundTrip(*ObjectStream, *Build.Project);
  ObjectStream->WriteRoot(Build.Project.get());
  const std::vector<uint8_t> Image = ObjectStream->Image();
  TProjectExportOptions Export;
  Export.JsonFile = OptionsFor("out.json").OutputFile;
  Export.Databases = {(FuzzFolder() / "sample-ghg-factors.vpd").string()};
  const std::string Exported = ExportProjectJson(*Build.Project, Export);
  TProjectJsonBuild Again =
      BuildProjectFromJson(nlohmann::json::parse(Exported), OptionsFor("out.vpj"));
  Check(Again.Project != nullptr, "an exported description does not build",
        Again.Error + "\n" + Exported);
  ObjectStream->WriteRoot(Again.Project.get());
  Check(ObjectStream->Image() == Image, "an exported description builds another project", Exported);
  return 0;
}
