// The settings reader on a store that anyone could have edited. Whatever
// the file holds, reading it gives settings that, written and read again,
// come back the same.
//
// The input is the user store's file, in a folder of its own for every run
// so that nothing of one run is cached for the next.
#include <QGuiApplication>
#include <QSettings>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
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
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString((Folder / "user").string()));
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                     QString::fromStdString((Folder / "machine").string()));
  WriteFile(Folder / "user" / SettingsOrganization / (std::string(SettingsApplication) + ".conf"),
            std::string_view(reinterpret_cast<const char*>(Data), Size));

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
