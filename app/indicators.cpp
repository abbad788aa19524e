// SPDX-License-Identifier: GPL-3.0-or-later
// The indicator display: the bars/numbers and points/CO2 switches, the
// recalculation that follows every change, the totals of the Life cycle page,
// the Score headings and the Score cells.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "compareform.h"
#include "displaymode.h"
#include "mainform.h"
#include "mainwidgets.h"
#include "project.h"
#include "qttext.h"
#include "textutil.h"

namespace {

const char* const MethodCO2 = "IPCC 2007, 100 yr";
const char* const MethodPoints = "ReCiPe";

double ScaleOf(const TRange& Range) {
  return std::max(std::fabs(Range.Min), Range.Max);
}

}  // namespace

void TMainForm::SetIndicatorBars(bool On) {
  if (On == IndicatorBarsValue) return;
  IndicatorBarsValue = On;
  (On ? Showindicatorbars1 : Showindicatorvalues1)->setChecked(true);
  RefreshViews();
  UpdateCommands();
}

void TMainForm::SetAutoScaleUnits(bool On) {
  if (On == AutoScaleUnitsValue) return;
  AutoScaleUnitsValue = On;
  AutoScaleUnits1->setChecked(On);
  if (ProjectOpenValue) {
    Recalculate();
    RefreshViews();
  }
}

void TMainForm::SetShowCO2(bool On) {
  if (On != ::ShowCO2) {
    ::ShowCO2 = On;
    (On ? sbShowCO2 : sbShowPoints)->setChecked(true);
    if (ProjectOpenValue) {
      try {
        Recalculate();
      } catch (...) {
        // A recalculation that cannot be done (out of memory) keeps the unit
        // shown before, with its values: the switch goes back, and the lines
        // the failed walk reached are calculated again the way they were.
        ::ShowCO2 = !On;
        (On ? sbShowPoints : sbShowCO2)->setChecked(true);
        try {
          Recalculate();
        } catch (...) {
          // The first failure is the one the user is told about.
        }
        RefreshViews();
        throw;
      }
    }
    RefreshViews();
    UpdateCommands();
  }
  SetMethodField();
}

void TMainForm::SetMethodField() {
  // The results are those of the method the project's databases were
  // calculated with; the fixed names stand for a project without any.
  std::string Method;
  if (Project && ProjectOpenValue) Project->MethodName(Method);
  edMethodName->setText(Method.empty() ? QString::fromLatin1(::ShowCO2 ? MethodCO2 : MethodPoints)
                                       : QtText(Method));
}

void TMainForm::Recalculate() {
  if (!Project) return;
  // A missing or circular link is reported when the project is opened or
  // the link is chosen; while the user edits, the recalculation must not
  // stop every keystroke with a box, so its messages go to the status strip.
  LinkProblem.clear();
  const TMessageSink Previous =
      SetMessageSink([this](TMsgType, const std::string& Message, TMsgButtons) {
        LinkProblem = QtText(Message);
        return TMsgResult::Ok;
      });
  try {
    int Count = 0;
    bool MethodMismatch = false, Changed = false;
    Project->RecalcAdditional(Count, MethodMismatch, Changed, LinkCache);
  } catch (...) {
    SetMessageSink(Previous);
    throw;
  }
  SetMessageSink(Previous);
  Project->Calculate(AutoScaleUnitsValue);
  ShowScoreHeading();
  ShowLifeCycleTotals();
  ShowDatabaseNames();
  SetMethodField();
  if (CompareForm) CompareForm->BaselineChanged();
}

void TMainForm::RecalculateAndRefresh() {
  Recalculate();
  RefreshViews();
}

void TMainForm::ShowLifeCycleTotals() {
  if (!Project) return;
  const TVantNode& Root = *Project->Root;
  const TVantNode& Product = *Project->ProductNode;
  const TVantNode& Use = *Project->UseNode;
  PntFields[0]->setText(QtText(Root.ResultText(0)));
  PntFields[1]->setText(QtText(Product.ProductionText()));
  PntFields[2]->setText(QtText(Use.ProductionText()));
  PntFields[3]->setText(QtText(Product.DisposalText()));
  const double Scale = ScaleOf(Project->PhaseRanges[rgLifeCycle]);
  struct TBar {
    double Value;
    uint8_t Status;
  };
  const TBar Bars[4] = {{Root.Result(0), std::max(Root.Status, Root.MainStatus)},
                        {Product.Production, Product.MainStatus},
                        {Use.Production, Use.MainStatus},
                        {Product.Disposal, Product.Status}};
  const QString Unknown(QChar::fromLatin1(UnknownChar()));
  for (int Row = 0; Row < 4; ++Row) {
    BarFields[Row]->SetBar(Bars[Row].Value, Scale);
    UnknownFields[Row]->setText(Bars[Row].Status == 1 || Bars[Row].Status == 2 ? Unknown
                                                                               : QString());
  }
  const QString Unit = QtText(Project->DisplayUnitText());
  for (QLabel* Field : UnitFields) Field->setText(Unit);
  for (int Row = 0; Row < 4; ++Row)
    BarFields[Row]->SetValueText(PntFields[Row]->text() + QLatin1Char(' ') + Unit +
                                 (UnknownFields[Row]->text().isEmpty()
                                      ? QString()
                                      : QLatin1Char(' ') + UnknownFields[Row]->text()));
  SetStatusText();
}

void TMainForm::ShowTotalsMode() {
  // A bar alone tells neither the amount nor, by its length, a credit from
  // an impact: the numbers stay beside the bars.
  const bool Numbers = ProjectOpenValue;
  const bool Bars = ProjectOpenValue && IndicatorBarsValue;
  for (int Row = 0; Row < 4; ++Row) {
    PntFields[Row]->setVisible(Numbers);
    UnitFields[Row]->setVisible(Numbers);
    BarFields[Row]->setVisible(Bars);
  }
}

QString TMainForm::ScoreHeading() const {
  if (IndicatorBarsValue || !ProjectOpenValue || !Project) return QStringLiteral("Score");
  return QtText(Project->DisplayUnitText());
}

void TMainForm::ShowScoreHeading() {
  const QString Heading = ScoreHeading();
  Pages[pgProduction].Heading->SetCaption(pcScore, Heading);
  Pages[pgUse].Heading->SetCaption(pcScore, Heading);
  Pages[pgDisposal].Heading->SetCaption(dcScore, Heading);
  // A unit may be wider than the column's own caption.
  FitColumns();
}

int32_t TMainForm::ScoreCellDraw(int Phase, int Row, int Cell, const TRect& Rect, TColor BackColor,
                                 TColor TextColor, uint16_t Format) {
  const TVantNode* Node = NodeAt(Phase, Row);
  if (!Node || !Project) return 0;
  double Value = 0, Scale = 0;
  if ((Phase == pgProduction || Phase == pgUse) && Cell == pcScore) {
    Value = Node->Production;
    Scale = ScaleOf(Project->PhaseRanges[Phase == pgProduction ? rgProduction : rgUse]);
  } else if (Phase == pgDisposal && Cell == dcScore) {
    Value = Node->Disposal;
    Scale = ScaleOf(Project->PhaseRanges[rgDisposal]);
  } else {
    return 0;
  }
  TPhaseEditView& View = *Pages[Phase].View;
  TRect R = Rect;
  R.Left += View.CellLeftMargin;
  R.Right -= View.CellRightMargin;
  R.Top += View.CellTopMargin;
  R.Bottom -= View.CellBottomMargin;
  TQxCanvas& Canvas = *View.Canvas();
  // One line is as high whatever it says, so measuring needs no score text.
  if ((Format & dtCalcRect) != 0)
    return DrawTextIn(Canvas, std::string_view(" "), R, dtCalcRect | dtSingleLine, TextColor,
                      BackColor);
  if (!IndicatorBarsValue) {
    const std::string Score =
        Phase == pgDisposal ? Node->DisposalText() : Node->MarkedProductionText();
    return DrawTextIn(Canvas, Score, R, dtRight | dtSingleLine, TextColor, BackColor);
  }
  if (Phase != pgDisposal && Node->ProductionUnknown()) {
    // The marker keeps its place at the right end, the bar the rest.
    const std::string Marker = std::string(" ") + UnknownChar();
    TRect Mark = R;
    Mark.Left = std::max(R.Left, R.Right - Canvas.TextMeasurer().TextWidth(QtText(Marker)));
    DrawTextIn(Canvas, Marker, Mark, dtRight | dtSingleLine, TextColor, BackColor);
    R.Right = Mark.Left;
  }
  if (Scale != 0)
    DrawBar(Canvas, R, 1, BackColor, RgbColor(255, 0, 0), RgbColor(255, 255, 0), Value / Scale);
  else
    FillRectColor(Canvas, R, BackColor);
  return R.Bottom - R.Top;
}
