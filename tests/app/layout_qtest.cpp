// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout at the sizes users give it: the columns of the
// phase views, the totals panel, the printed Disposal page.
#include <QMouseEvent>
#include <QStatusBar>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "cli/clifixture.h"
#include "language.h"
#include "mainformfixture.h"
#include "outputmm.h"
#include "printmm.h"

namespace {

class LayoutTest : public MainFormTest {
 protected:
  TPhaseHeading& Heading(int Page) {
    for (QWidget* Widget : View(Page).parentWidget()->findChildren<QWidget*>())
      if (auto* H = dynamic_cast<TPhaseHeading*>(Widget)) return *H;
    throw std::runtime_error("no heading");
  }
  void DragEdge(TPhaseHeading& H, int Column, int Dx) {
    const auto& C = H.Columns[static_cast<size_t>(Column)];
    const int X = C.Left + C.Width - H.Offset(), Y = H.height() / 2;
    QTest::mousePress(&H, Qt::LeftButton, {}, QPoint(X, Y));
    QMouseEvent Move(QEvent::MouseMove, QPointF(X + Dx, Y), H.mapToGlobal(QPointF(X + Dx, Y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&H, &Move);
    QTest::mouseRelease(&H, Qt::LeftButton, {}, QPoint(X + Dx, Y));
  }
  // The names of the page's rows that the view shows cut.
  QStringList CutNames(int Page) {
    QStringList Cut;
    TPhaseEditView& V = View(Page);
    TSuperCluster* Rows = V.SuperClusterAt(0);
    for (int Row = 0; Rows && Row < Rows->Count(); ++Row) {
      V.SelectCellById(Page, Row, pcItem);
      const TRect R = Rows->ClusterAt(Row)->CellAt(0)->CellRect();
      const QString Whole = V.ElidedTextAt({R.Right - 8, (R.Top + R.Bottom) / 2});
      if (!Whole.isEmpty()) Cut << Whole;
    }
    return Cut;
  }
};

// A wide window shows every name whole and leaves no empty room at the
// right; the user's column widths come back at the next start.
TEST_F(LayoutTest, TheItemColumnTakesTheRoomAndDraggedWidthsAreKept) {
  TMainForm& W = StartClean(Kettle);
  W.resize(560, 595);
  W.SetActivePage(pgProduction);
  QApplication::processEvents();
  EXPECT_FALSE(CutNames(pgProduction).isEmpty()) << "a narrow window cuts the long names";
  W.resize(1500, 900);
  QApplication::processEvents();
  for (int Page : {pgProduction, pgUse, pgDisposal}) {
    SCOPED_TRACE(Page);
    W.SetActivePage(Page);
    QApplication::processEvents();
    EXPECT_EQ(CutNames(Page), QStringList());
    EXPECT_EQ(View(Page).ContentWidth(), View(Page).viewport()->width());
  }

  // Dragging the edge between Amount and Unit to the left widens Unit.
  W.SetActivePage(pgProduction);
  TPhaseHeading& H = Heading(pgProduction);
  const int32_t Unit = H.Columns[pcUnit].Width;
  DragEdge(H, pcAmount, -40);
  EXPECT_EQ(H.Columns[pcUnit].Width, Unit + 40);
  TSuperCluster* Rows = View(pgProduction).SuperClusterAt(0);
  EXPECT_EQ(Rows->ClusterAt(0)->CellAt(pcUnit)->Width, Unit + 40);
  const std::vector<int32_t> Widths = H.UserWidths();
  EXPECT_EQ(Widths[pcUnit], Unit + 40);

  ASSERT_TRUE(Close());
  EXPECT_FALSE(Stored("Windows/ProductionColumns").toString().isEmpty());
  Window.reset();
  StartClean(Kettle);
  EXPECT_EQ(Heading(pgProduction).UserWidths(), Widths);
  EXPECT_EQ(Heading(pgProduction).Columns[pcUnit].Width, Unit + 40);
}

// However small the window is made, the four totals stay readable, and each
// unknown marker stands right after its total.
TEST_F(LayoutTest, TheTotalsStayReadableWithTheirMarkersBesideThem) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgLifeCycle);
  for (QSize Size : {QSize(300, 200), QSize(800, 595), QSize(1600, 1000)}) {
    SCOPED_TRACE(Size.width());
    W.resize(Size);
    for (bool Bars : {false, true}) {
      W.SetIndicatorBars(Bars);
      QApplication::processEvents();
      for (int Row = 0; Row < 4; ++Row) {
        QLabel& Number = *W.NumberField(Row);
        QLabel& Marker = *W.UnknownField(Row);
        EXPECT_GE(Marker.height(), Marker.fontMetrics().height()) << Row;
        EXPECT_GE(Number.height(), Number.fontMetrics().height()) << Row;
        // Beside the unit, or at the end of the bar's track.
        QWidget& Total = Bars ? static_cast<QWidget&>(*W.BarField(Row)) : *W.UnitFieldOf(Row);
        const int Gap = Marker.geometry().left() - Total.geometry().right();
        EXPECT_GE(Gap, 0) << Row;
        EXPECT_LE(Gap, 12) << Row;
      }
    }
  }
}

// Both notes on unknown values stay whole in the status strip of a window
// of the first size in each language: one note a line.
TEST_F(LayoutTest, TheStatusStripShowsEveryNoteWhole) {
  TMainForm& W = StartClean(Kettle);
  W.SetActivePage(pgLifeCycle);
  W.sbShowPoints->trigger();  // the kettle's database has no single scores
  const QStringList Folders{QStringLiteral(VANTOR_BINARY_DIR "/translations")};
  for (const char* Code : {"EN", "DE", "FR"}) {
    SCOPED_TRACE(Code);
    ASSERT_TRUE(SetLanguage(Code, Folders));
    W.resize(800, 595);
    QApplication::processEvents();
    QApplication::processEvents();
    const QStringList Notes = W.StatusText().split(QLatin1Char('\n'));
    ASSERT_EQ(Notes.size(), 2) << W.StatusText().toStdString();
    const QLabel* Strip = nullptr;
    for (const QLabel* Label : W.statusBar()->findChildren<QLabel*>())
      if (Label->text() == W.StatusText()) Strip = Label;
    ASSERT_NE(Strip, nullptr);
    EXPECT_LE(Strip->geometry().right(), W.statusBar()->width());
    for (const QString& Note : Notes)
      EXPECT_LE(Strip->fontMetrics().horizontalAdvance(Note), Strip->contentsRect().width())
          << Note.toStdString();
    EXPECT_GE(Strip->height(), Strip->sizeHint().height());
  }
  ASSERT_TRUE(SetLanguage(BaseLanguage, Folders));
}

// The Disposal page printed from the window, with the lines drawn as the
// outline draws them, shows every name whole.
TEST_F(LayoutTest, ThePrintedDisposalPageShowsWholeNames) {
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs pdftotext";
  TMainForm& W = StartClean(Kettle);
  auto* Printer = dynamic_cast<TPrintMM*>(OutputMM->PrintModule());
  ASSERT_NE(Printer, nullptr);
  const std::string Pdf = (Dir.path() + "/disposal.pdf").toStdString();
  Printer->PdfFileName = Pdf;
  W.SetActivePage(pgDisposal);
  W.Print1Click();
  const std::string Text = Dir.path().toStdString() + "/disposal.txt";
  ASSERT_EQ(std::system(("pdftotext -layout " + Quoted(Pdf) + " " + Quoted(Text)).c_str()), 0);
  const std::string All = ReadAll(Text);
  const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
  if (!Folder.isEmpty()) QFile::copy(QString::fromStdString(Pdf), Folder + "/disposal-page.pdf");
  EXPECT_EQ(All.find("\xE2\x80\xA6"), std::string::npos) << All;
  std::function<void(const TVantNode&)> Expect = [&](const TVantNode& Node) {
    if (!Node.BelongsToPhase(phDisposal)) return;
    EXPECT_NE(All.find(Node.Name), std::string::npos) << Node.Name << "\n" << All;
    for (int I = 0; I < Node.ChildCount(); ++I) Expect(*Node.ChildAt(I));
  };
  Expect(*Project().ProductNode);
}

}  // namespace
