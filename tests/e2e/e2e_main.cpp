// The main window on a real X server (run through withxvfb.sh): a designer
// builds a product from nothing, saves it, opens it again, copies a part and
// saves again; after every save the command-line calculation of the file
// must show the totals the window showed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "app/mainformfixture.h"
#include "databaseform.h"

namespace {

class EndToEnd : public MainFormTest {
 protected:
  // The totals texts vantor-cli calc gives for a file, Life cycle first.
  QStringList CalcTotals(const QString& File) {
    QProcess Cli;
    Cli.start(QStringLiteral(VANTOR_CLI), {"calc", File});
    EXPECT_TRUE(Cli.waitForFinished(60000));
    const QJsonObject Texts =
        QJsonDocument::fromJson(Cli.readAllStandardOutput()).object()["totals_text"].toObject();
    return {Texts["life_cycle"].toString(), Texts["production"].toString(), Texts["use"].toString(),
            Texts["disposal"].toString()};
  }
  QStringList ShownTotals() {
    QStringList Shown;
    for (int Row = 0; Row < 4; ++Row) Shown << Window->NumberField(Row)->text();
    return Shown;
  }
  // The browser answers with the named process of the first database.
  void ChooseInBrowser(uint8_t Kind, const char* Name) {
    TDatabaseForm* Browser = Window->ProcessBrowser();
    Dialogs->OnExec = [Browser, Kind, Name](QDialog* D) {
      if (D != Browser) return int(QDialog::Accepted);
      Browser->Prepare(phProduction, 1, Kind, Name, true);
      D->accept();
      return D->result();
    };
  }
};

TEST_F(EndToEnd, BuildSaveOpenCopyAndSaveAgain) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  TMainForm& W = Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  W.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W)) << "the X server gives the window the keyboard";
  W.NewProject1->trigger();
  ASSERT_TRUE(W.ProjectOpen());
  QTest::mouseClick(W.NameField(), Qt::LeftButton);
  QTest::keyClicks(W.NameField(), "Kettle housing");

  // A part with a material.
  W.SetActivePage(pgProduction);
  View(pgProduction).SelectCellById(pgProduction, 0, pcItem);
  W.AddPart1->trigger();
  ChooseInBrowser(nkMaterial, "PP (incl. forming)");
  W.AddProcess1->trigger();
  const int Pp = RowOf(pgProduction, "PP (incl. forming)");
  ASSERT_GE(Pp, 0);
  // The amount goes in through the view, as a pasted value does: on the X
  // server the in-cell editor does not open from a synthesised F2 yet.
  View(pgProduction).SelectCellById(pgProduction, Pp, pcAmount);
  TFvRec Amount = MakeFv(0.42);
  View(pgProduction).SetCurrentData(&Amount);
  QApplication::processEvents();

  const QString File = Dir.path() + "/housing.vpj";
  Dialogs->Files.push_back(File);
  W.Save1->trigger();
  ASSERT_TRUE(QFileInfo(File).isFile());
  EXPECT_FALSE(W.Modified());
  EXPECT_EQ(CalcTotals(File), ShownTotals());
  const QStringList Saved = ShownTotals();

  // Closed and opened again, it shows the same.
  W.CloseProject1->trigger();
  EXPECT_FALSE(W.ProjectOpen());
  Dialogs->Files.push_back(File);
  W.Open1->trigger();
  ASSERT_TRUE(W.ProjectOpen());
  EXPECT_EQ(ShownTotals(), Saved);

  // The part is copied under a second part.
  W.SetActivePage(pgProduction);
  View(pgProduction).SelectCellById(pgProduction, RowOf(pgProduction, "Production part"), pcItem);
  W.Copy1->trigger();
  View(pgProduction).SelectCellById(pgProduction, 0, pcItem);
  W.AddPart1->trigger();
  const int Second = View(pgProduction).CurrentCluster();
  // The new part's name editor is open; Enter keeps the name.
  if (View(pgProduction).Editing()) QTest::keyClick(Editor(pgProduction), Qt::Key_Return);
  W.Paste1->trigger();
  EXPECT_EQ(W.NodeAt(pgProduction, Second)->ChildCount(), 1);
  EXPECT_NE(ShownTotals()[1], Saved[1]) << "twice the material";
  W.Save1->trigger();
  EXPECT_FALSE(W.Modified());
  EXPECT_EQ(CalcTotals(File), ShownTotals());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
