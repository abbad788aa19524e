// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reader on a store that anyone could have edited. Whatever
// the file holds, reading it gives settings that, written and read again,
// come back the same.
//
// The input is the user store's file, in a folder of its own for every run
// so that nothing of one run is cached for the next. Every settings format
// (the program's own falls back to the INI paths) and HOME and the XDG
// folders point into the fuzzer's temporary folder, so that no run reads or
// writes the settings of whoever starts it.
#include <QGuiApplication>
#include <QSettings>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "evsetup.h"
#include "fuzzcommon.h"
#include "streamregistry.h"

namespace {

namespace fs = std::filesystem;

std::string Fields(const TEvSetup& S) {
  std::string Text = S.DatabasePaths().join(QStringLiteral("|")).toStdString();
  Text += "|" + S.ProjectPath.toStdString() + "|" + S.SkinName.toStdString();
  for (int Value : {int(S.ProjectOpen), int(S.MainFormState), S.MainFormLeft, S.MainFormTop,
                    S.MainFormWidth, S.MainFormHeight, int(S.IndicatorBar),
                    int(S.ShowCO2Equivalents), int(S.GraphForm), S.GraphFormLeft, S.GraphFormTop,
                    S.GraphFormWidth, S.GraphFormHeight, int(S.GraphFormStayOnTop),
                    int(S.GraphFormChartType), int(static_cast<unsigned char>(S.UnknownChar))})
    Text += "|" + std::to_string(Value);
  return Text;
}

// Every format, the program's own included (it falls back to the INI
// paths), reads and writes below User and Machine.
void PointStores(const fs::path& User, const fs::path& Machine) {
  for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(Format, QSettings::UserScope, QString::fromStdString(User.string()));
    QSettings::setPath(Format, QSettings::SystemScope, QString::fromStdString(Machine.string()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const fs::path Home = FuzzFolder() / "home";
  for (const auto& [Name, Folder] : {std::pair<const char*, fs::path>{"HOME", Home},
                                     {"XDG_CONFIG_HOME", Home / "config"},
                                     {"XDG_CONFIG_DIRS", Home / "machine"},
                                     {"XDG_DATA_HOME", Home / "data"},
                                     {"XDG_CACHE_HOME", Home / "cache"},
                                     {"XDG_RUNTIME_DIR", Home / "runtime"}}) {
    fs::create_directories(Folder);
    qputenv(Name, QByteArray::fromStdString(Folder.string()));
  }
  fs::permissions(Home / "runtime", fs::perms::owner_all);
  new QGuiApplication(*Argc, *Argv);
  CreateObjectStream();
  SilenceMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static unsigned Run = 0;
  const fs::path Folder = FuzzFolder() / std::to_string(++Run);
  fs::create_directories(Folder / "user" / SettingsOrganization);
  fs::create_directories(Folder / "machine");
  PointStores(Folder / "user", Folder / "machine");
  const fs::path File =
      Folder / "user" / SettingsOrganization / (std::string(SettingsApplication) + ".conf");
  WriteFile(File, std::string_view(reinterpret_cast<const char*>(Data), Size));
  const std::string Store = OpenSettings()->fileName().toStdString();
  Check(Store == File.string(), "the settings are not read from the run's own file", Store);

  std::string First, Second;
  {
    TEvSetup Setup;
    Setup.ReadSettings();
    ReadDir(TSettingsDir::Project);
    ReadDir(TSettingsDir::Database);
    First = Fields(Setup);
    Setup.WriteSettings();
  }
  {
    TEvSetup Again;
    Again.ReadSettings();
    Second = Fields(Again);
  }
  Check(First == Second, "settings change when written and read again", First + "\n" + Second);

  std::error_code Ignored;
  fs::remove_all(Folder, Ignored);
  return 0;
}
