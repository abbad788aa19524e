// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphchart.h"

#include <QBrush>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "fvrec.h"
#include "qttext.h"
#include "textutil.h"

namespace {

constexpr double Pi = std::numbers::pi;

const char* const MsgCreditNotShown = "%s credit %s not shown";
// How far a pie label moves when it overlaps its predecessor.
constexpr double LabelStep = 0.025 * Pi / 180;

int32_t Round(double X) {
  return static_cast<int32_t>(std::lround(X));
}

// The step values of the four patterns: 10 k, 25 k, 50 k, 100 k.
constexpr double PatternStep[4] = {10, 25, 50, 100};
constexpr int PatternSteps[4] = {10, 6, 5, 5};

double PowerOfTen(int Exponent) {
  return std::pow(10.0, Exponent);
}

// Whether A is at least B, forgiving the last bits of a product of a power
// of ten.
bool AtLeast(double A, double B) {
  return A >= B * (1 - 1e-12);
}

// The smallest k with Base × (k-th step) at least X.
int StepsFor(int Pattern, double Base, double X) {
  const double Need = std::fabs(X);
  for (int K = 0; K <= PatternSteps[Pattern]; ++K)
    if (AtLeast(Base * TGraphScale::StepValue(Pattern, K), Need)) return K;
  return PatternSteps[Pattern];
}

// Widths of texts for one layout. Labels are made of few distinct words
// (names repeat theirs, units and numbers recur), so words are measured once
// and a text is as wide as its words and spaces.
class TTextWidths {
 public:
  explicit TTextWidths(const TTextMeasurer& AMeasurer)
      : Measurer(AMeasurer), SpaceWidth(Measure(" ")) {}

  int32_t Measure(const std::string& Text) const { return Measurer.TextWidth(QtText(Text)); }
  int32_t Word(const std::string& Text) {
    auto [It, Added] = Cache.try_emplace(Text, 0);
    if (Added) It->second = Measure(Text);
    return It->second;
  }
  int32_t Text(const std::string& Text) {
    int32_t Width = 0;
    size_t At = 0;
    while (At < Text.size()) {
      if (Text[At] == ' ') {
        Width += SpaceWidth;
        ++At;
        continue;
      }
      size_t End = Text.find(' ', At);
      if (End == std::string::npos) End = Text.size();
      Width += Word(Text.substr(At, End - At));
      At = End;
    }
    return Width;
  }
  int32_t Space() const { return SpaceWidth; }

 private:
  const TTextMeasurer& Measurer;
  int32_t SpaceWidth;
  std::unordered_map<std::string, int32_t> Cache;
};

// The lines of Text broken at spaces so that each is at most Width wide; a
// word wider than that stands on a line of its own. Spaces inside a line stay
// as they are (the footer separates its parts with two).
std::vector<std::string> WrapWords(TTextWidths& Widths, const std::string& Text, int32_t Width,
                                   int32_t& Widest) {
  std::vector<std::string> Lines;
  Widest = Widths.Text(Text);
  if (Widest <= Width) {
    if (!Text.empty()) Lines.push_back(Text);
    return Lines;
  }
  Widest = 0;
  std::string Line, Spaces;
  int32_t LineWidth = 0;
  size_t At = Text.find_first_not_of(' ');
  while (At != std::string::npos && At < Text.size()) {
    size_t End = Text.find(' ', At);
    if (End == std::string::npos) End = Text.size();
    const std::string Word = Text.substr(At, End - At);
    const size_t Next = Text.find_first_not_of(' ', End);
    const int32_t WordWidth = Widths.Word(Word);
    const int32_t JoinedWidth =
        LineWidth + static_cast<int32_t>(Spaces.size()) * Widths.Space() + WordWidth;
    if (Line.empty() || JoinedWidth <= Width) {
      Line = Line.empty() ? Word : Line + Spaces + Word;
      LineWidth = Line == Word ? WordWidth : JoinedWidth;
    } else {
      Lines.push_back(Line);
      Widest = std::max(Widest, LineWidth);
      Line = Word;
      LineWidth = WordWidth;
    }
    Spaces = Next == std::string::npos ? std::string() : Text.substr(End, Next - End);
    At = Next;
  }
  if (!Line.empty()) Lines.push_back(Line);
  Widest = std::max(Widest, LineWidth);
  return Lines;
}

std::string JoinLines(const std::vector<std::string>& Lines) {
  std::string Text;
  for (const std::string& Line : Lines) {
    if (!Text.empty()) Text += '\n';
    Text += Line;
  }
  return Text;
}

// Text cut at its end, with an ellipsis, to fit Width.
std::string Elide(TTextWidths& Widths, const std::string& Text, int32_t Width) {
  if (Widths.Text(Text) <= Width) return Text;
  const std::string Ellipsis = "\x85";
  size_t Low = 0, High = Text.size();
  while (Low < High) {
    const size_t Mid = (Low + High + 1) / 2;
    if (Widths.Measure(Text.substr(0, Mid) + Ellipsis) <= Width)
      Low = Mid;
    else
      High = Mid - 1;
  }
  return Low == 0 ? std::string() : Text.substr(0, Low) + Ellipsis;
}

// At most MaxLines lines of Text wrapped to Width; the last one shown ends
// with an ellipsis when the text goes on. Widest is the widest line.
std::vector<std::string> WrapAndElide(TTextWidths& Widths, const std::string& Text, int32_t Width,
                                      size_t MaxLines, int32_t& Widest) {
  std::vector<std::string> Lines = WrapWords(Widths, Text, Width, Widest);
  // A closing mark of one character (the unknown value's) is kept when the
  // text must be cut: it ends the last line shown.
  std::string Tail;
  if (Lines.size() > MaxLines && Lines.back().size() == 1) {
    Tail = " " + Lines.back();
    Lines.pop_back();
  }
  if (Lines.size() > MaxLines) {
    std::string Rest = Lines[MaxLines - 1];
    for (size_t I = MaxLines; I < Lines.size(); ++I) Rest += ' ' + Lines[I];
    Lines.resize(MaxLines);
    Lines.back() = Rest;
  }
  Widest = 0;
  for (size_t I = 0; I < Lines.size(); ++I) {
    std::string& Line = Lines[I];
    if (I + 1 == Lines.size() && !Tail.empty())
      Line = Elide(Widths, Line, Width - Widths.Text(Tail)) + Tail;
    else
      Line = Elide(Widths, Line, Width);
    Widest = std::max(Widest, Widths.Text(Line));
  }
  std::erase_if(Lines, [](const std::string& L) { return L.empty(); });
  return Lines;
}

// Pens and hatches grow with the resolution, so that paper shows what the
// screen shows.
int32_t DeviceScale(const QPainter& P) {
  const QPaintDevice* Device = P.device();
  const int Dpi = Device ? Device->logicalDpiY() : 96;
  return std::max(1, Round(Dpi / 96.0));
}

QPointF PointAt(double Cx, double Cy, double Radius, double Angle) {
  return {Cx + Radius * std::cos(Angle), Cy - Radius * std::sin(Angle)};
}

}  // namespace

const std::array<TColor, 10> GraphPalette = {
    RgbColor(0, 128, 0),     RgbColor(0, 0, 255),   RgbColor(255, 0, 0),   RgbColor(255, 255, 0),
    RgbColor(128, 128, 128), RgbColor(0, 255, 255), RgbColor(128, 128, 0), RgbColor(128, 0, 128),
    RgbColor(0, 255, 0),     RgbColor(255, 0, 255)};

const std::array<Qt::BrushStyle, 6> GraphHatches = {Qt::DiagCrossPattern, Qt::HorPattern,
                                                    Qt::BDiagPattern,     Qt::CrossPattern,
                                                    Qt::VerPattern,       Qt::FDiagPattern};

// ---- THeading

void THeading::ResetStatistics() {
  Total = 0;
  HasNegative = HasNonNegative = false;
  NegativeSum = PositiveSum = 0;
  Extent = 0;
  Minimum = Maximum = 0;
  MaxMagnitude = 0;
}

void THeading::AddValue(double Value) {
  Total += Value;
  if (Value < 0) {
    HasNegative = true;
    NegativeSum += Value;
  } else {
    HasNonNegative = true;
    PositiveSum += Value;
  }
  Minimum = std::min(Minimum, Value);
  Maximum = std::max(Maximum, Value);
}

void THeading::FinishStatistics() {
  Extent = std::max(std::fabs(NegativeSum), PositiveSum);
  MaxMagnitude = std::max(std::fabs(Minimum), Maximum);
}

// ---- Scale

double TGraphScale::StepValue(int Pattern, int K) {
  return PatternStep[std::clamp(Pattern, 0, 3)] * K;
}

double TGraphScale::PatternTop(int Pattern) {
  const int P = std::clamp(Pattern, 0, 3);
  return PatternStep[P] * PatternSteps[P];
}

double TGraphScale::AxisValue(int K) const {
  return K < 0 ? -Base * StepValue(Pattern, -K) : Base * StepValue(Pattern, K);
}

bool FindScale(double Minimum, double Maximum, TGraphScale& Scale) {
  Scale = TGraphScale{};
  const double M = std::max(std::fabs(Minimum), Maximum);
  if (!(M > 0)) return M == 0;  // all zero: no steps; NaN: no scale
  int Pattern = 0, Exponent = 0;
  auto Top = [](int P, int E) { return PowerOfTen(E) * TGraphScale::PatternTop(P); };
  if (Top(0, 0) >= M) {
    for (;;) {
      const int NextPattern = Pattern > 0 ? Pattern - 1 : 3;
      const int NextExponent = Pattern > 0 ? Exponent : Exponent - 1;
      if (NextExponent < -20 || !(Top(NextPattern, NextExponent) > M)) break;
      Pattern = NextPattern;
      Exponent = NextExponent;
    }
  } else {
    while (Top(Pattern, Exponent) < M && Exponent < 20) {
      if (Pattern < 3) {
        ++Pattern;
      } else {
        Pattern = 0;
        ++Exponent;
      }
    }
    if (Top(Pattern, Exponent) < M) return false;
  }
  Scale.Pattern = Pattern;
  Scale.Base = PowerOfTen(Exponent);
  Scale.NegativeSteps = StepsFor(Pattern, Scale.Base, Minimum);
  Scale.PositiveSteps = StepsFor(Pattern, Scale.Base, Maximum);
  return true;
}

// ---- TGraphChart

TGraphChart::TGraphChart() : Area(std::make_unique<TDynamicArea>()) {
  Area->OnNewCell = [] { return std::make_unique<TGraphValue>(); };
  Area->OnNewHeader = [] { return std::make_unique<THeading>(); };
}

TGraphChart::~TGraphChart() = default;

void TGraphChart::SetGridSize(int SeriesCount, int ItemCount) {
  Area->SetSize(std::max(0, SeriesCount), std::max(0, ItemCount));
  ClearLayout();
}

THeading& TGraphChart::Series(int Index) const {
  TQxObject* Header = nullptr;
  Area->GetHeader(Index, false, Header);
  return static_cast<THeading&>(*Header);
}

THeading& TGraphChart::Item(int Index) const {
  TQxObject* Header = nullptr;
  Area->GetHeader(Index, true, Header);
  return static_cast<THeading&>(*Header);
}

TGraphValue& TGraphChart::Value(int SeriesIndex, int ItemIndex) const {
  return static_cast<TGraphValue&>(*Area->Cell(SeriesIndex, ItemIndex));
}

void TGraphChart::SetItemName(int ItemIndex, const std::string& Text) {
  if (Area->IsValidCol(ItemIndex)) Item(ItemIndex).Name = Text;
}

void TGraphChart::SetValue(int SeriesIndex, int ItemIndex, double AValue) {
  if (Area->IsValidRow(SeriesIndex) && Area->IsValidCol(ItemIndex))
    Value(SeriesIndex, ItemIndex).Value = AValue;
}

std::string TGraphChart::FormatValue(double X) const {
  return ValueText ? ValueText(X) : FormatGeneral(X, 3);
}

std::string TGraphChart::PieLabel(int ItemIndex) const {
  std::string Text = Item(ItemIndex).Name + " " + FormatValue(Item(ItemIndex).Total);
  if (!AxisUnitText.empty()) Text += " " + AxisUnitText;
  return Text;
}

const TRect& TGraphChart::LegendSwatch(int SeriesIndex) const {
  static const TRect None;
  return SeriesIndex >= 0 && static_cast<size_t>(SeriesIndex) < Swatches.size()
             ? Swatches[static_cast<size_t>(SeriesIndex)]
             : None;
}

const std::string& TGraphChart::ItemText(int ItemIndex) const {
  static const std::string None;
  return ItemIndex >= 0 && static_cast<size_t>(ItemIndex) < ItemTexts.size()
             ? ItemTexts[static_cast<size_t>(ItemIndex)]
             : None;
}

void TGraphChart::ComputeStatistics() {
  const int Rows = SeriesCount(), Cols = ItemCount();
  for (int R = 0; R < Rows; ++R) {
    THeading& H = Series(R);
    H.ResetStatistics();
    for (int C = 0; C < Cols; ++C) H.AddValue(Value(R, C).Value);
    H.FinishStatistics();
  }
  DataMin = DataMax = 0;
  for (int C = 0; C < Cols; ++C) {
    THeading& H = Item(C);
    H.ResetStatistics();
    for (int R = 0; R < Rows; ++R) H.AddValue(Value(R, C).Value);
    H.FinishStatistics();
    DataMin = std::min(DataMin, H.NegativeSum);
    DataMax = std::max(DataMax, H.PositiveSum);
  }
}

void TGraphChart::ClearLayout() {
  Valid = false;
  ScaleFound = false;
  LayoutRect = TitleBox = Plot = FooterBox = UnitBox = Pie = MessageBox = TRect{};
  ValueAreaTop = ValueAreaBottom = ZeroLine = FooterY = 0;
  Labels.clear();
  Leaders.clear();
  PieNegative = PieEmpty = false;
  CreditLines.clear();
  for (int C = 0; C < ItemCount(); ++C) {
    THeading& H = Item(C);
    H.LabelRect = H.NegativeLabelRect = H.PositiveLabelRect = TRect{};
    for (int R = 0; R < SeriesCount(); ++R) {
      TGraphValue& V = Value(R, C);
      V.Rect = TRect{};
      V.Visible = false;
      V.StartAngle = V.EndAngle = 0;
    }
  }
  for (int R = 0; R < SeriesCount(); ++R) Series(R).LabelRect = TRect{};
  Swatches.clear();
  ItemTexts.clear();
  PositiveTexts.clear();
  NegativeTexts.clear();
}

void TGraphChart::LayoutFooter(TQxCanvas& Canvas, const TRect& Rect, const TTextMetrics& M) {
  const int32_t Th = M.Height, Cw = M.AveCharWidth;
  const int32_t Width = Rect.Width() - 2 * Cw;
  // A footer too long for one line takes a second one rather than losing
  // its end.
  TTextWidths Widths(Canvas.TextMeasurer());
  int32_t Widest = 0;
  const std::vector<std::string> Text =
      WrapAndElide(Widths, FooterText, std::max(Width, 1), 2, Widest);
  const size_t Lines = Text.size();
  FooterLines = JoinLines(Text);
  const int32_t Extra = Lines > 1 ? Th * static_cast<int32_t>(Lines - 1) : 0;
  FooterY = Rect.Bottom - Th * 3 / 2 - Extra;
  FooterBox = {Rect.Left + Cw, FooterY + Th / 4, Rect.Right - Cw,
               FooterY + Th / 4 + Th * static_cast<int32_t>(std::max<size_t>(Lines, 1))};
}

bool TGraphChart::Layout(TQxCanvas& Canvas, const TRect& ARect) {
  ClearLayout();
  TRect Rect = ARect;
  LayoutRect = Rect;
  const TTextMetrics M = Canvas.TextMeasurer().Metrics();
  if (!TitleText.empty()) {
    const QFont Saved = Canvas.Font();
    Canvas.SetFont(TitleFont);
    const int32_t H = Canvas.TextMeasurer().Metrics().Height;
    Canvas.SetFont(Saved);
    TitleBox = {Rect.Left, Rect.Top, Rect.Right, Rect.Top + H};
    Rect.Top += H;
  }
  LayoutFooter(Canvas, Rect, M);
  if (Rect.IsEmpty()) return false;
  const bool Ok = ChartType == ctPie             ? LayoutPie(Canvas, Rect, M)
                  : ChartType == ctHorizontalBar ? LayoutHorizontalBars(Canvas, Rect, M)
                                                 : LayoutBars(Canvas, Rect, M);
  Valid = Ok;
  return Ok;
}

int32_t TGraphChart::ValueY(double X) const {
  if (X > 0) {
    const double End = AxisScale.PositiveEnd();
    if (!(End > 0)) return ZeroLine;
    return std::max(Plot.Top, ZeroLine - Round((ZeroLine - ValueAreaTop) * X / End));
  }
  if (X < 0) {
    const double End = std::fabs(AxisScale.NegativeEnd());
    if (!(End > 0)) return ZeroLine;
    return std::min(Plot.Bottom,
                    Round(std::fabs(X) * (ValueAreaBottom - ZeroLine + 1) / End + ZeroLine));
  }
  return ZeroLine;
}

bool TGraphChart::LayoutBars(TQxCanvas& Canvas, const TRect& Rect, const TTextMetrics& M) {
  const TTextMeasurer& Measurer = Canvas.TextMeasurer();
  TTextWidths Widths(Measurer);
  const int32_t Th = M.Height, Cw = std::max(1, M.AveCharWidth);
  const int32_t W = Rect.Width(), H = Rect.Height();
  const int Items = ItemCount();

  double Minimum = DataMin, Maximum = DataMax;
  if (!AutoScale) {
    Minimum = std::min(0.0, FixedMin);
    Maximum = std::max(0.0, FixedMax);
  }
  ScaleFound = FindScale(Minimum, Maximum, AxisScale);

  // The axis labels, so that the margin can hold the widest.
  TickLength = std::max(2, Cw / 2);
  int32_t LabelWidth = 0;
  if (ScaleFound) {
    auto Add = [&](int K) {
      TAxisLabel L;
      L.Text = K == 0 ? std::string("0") : FormatGeneral(AxisScale.AxisValue(K), 4);
      LabelWidth = std::max(LabelWidth, Measurer.TextWidth(QString::fromStdString(L.Text)));
      Labels.push_back(std::move(L));
    };
    Add(0);
    for (int K = 1; K <= AxisScale.NegativeSteps; ++K) Add(-K);
    for (int K = 1; K <= AxisScale.PositiveSteps; ++K) Add(K);
  }

  int32_t Left = Rect.Left + Cw * (static_cast<int32_t>(AxisUnitText.size()) + 3);
  // Labels of many digits would otherwise run off the left edge.
  Left = std::max(Left, Rect.Left + Cw / 2 + LabelWidth + TickLength + Cw / 2);
  Plot = {Left, Rect.Top + H / 50 + Th / 2, Rect.Right - 2 * Cw - W / 100,
          FooterY - H / 50 - 2 * Th};
  if (Stacked && SeriesCount() > 0) {
    // The legend takes the plot's right side: a swatch and the name of each
    // series, one per line, from the top down.
    int32_t Widest = 0;
    for (int R = 0; R < SeriesCount(); ++R) Widest = std::max(Widest, Widths.Word(Series(R).Name));
    const int32_t Swatch = std::max(2, Th * 2 / 3);
    const int32_t LegendW = 2 * Cw + Swatch + Cw / 2 + Widest + 1;
    if (Plot.Width() - LegendW >= 2 * Cw * 5) {
      Plot.Right -= LegendW;
      const int32_t X = Plot.Right + 2 * Cw;
      for (int R = 0; R < SeriesCount(); ++R) {
        const int32_t Y = Plot.Top + R * Th * 3 / 2;
        Swatches.push_back({X, Y + (Th - Swatch) / 2, X + Swatch, Y + (Th - Swatch) / 2 + Swatch});
        Series(R).LabelRect = {X + Swatch + Cw / 2, Y, X + Swatch + Cw / 2 + Widest + 1, Y + Th};
      }
    }
  }
  const int32_t UnitWidth = Measurer.TextWidth(QtText(AxisUnitText));
  // Above the value area, clear of the axis and of the top axis label.
  UnitBox = {std::min(Rect.Left, Plot.Left - Cw / 2 - UnitWidth), Plot.Top, Plot.Left - Cw / 2,
             Plot.Top + Th};
  if (Plot.Width() < 2 || Plot.Height() < 2) {
    Plot = TRect{};
    Labels.clear();
    return false;
  }
  if (Items == 0 || !ScaleFound) {
    Labels.clear();
    ValueAreaTop = Plot.Top;
    ValueAreaBottom = ZeroLine = Plot.Bottom;
    return false;
  }

  ValueAreaTop = Plot.Top + Th * 3 / 2;
  ValueAreaBottom = AxisScale.NegativeSteps > 0 ? Plot.Bottom - Th * 3 / 2 : Plot.Bottom;
  const int Steps = AxisScale.NegativeSteps + AxisScale.PositiveSteps;
  ZeroLine = Steps == 0 ? ValueAreaBottom
                        : ValueAreaTop +
                              (ValueAreaBottom - ValueAreaTop) * AxisScale.PositiveSteps / Steps;

  // Axis labels: a label that would overlap the one drawn before it in its
  // direction is left out; "0" counts as drawn first.
  auto Place = [&](TAxisLabel& L, int32_t Y) {
    L.Y = Y;
    L.Box = {Rect.Left, Y - Th / 2, Plot.Left - TickLength - Cw / 2, Y - Th / 2 + Th};
  };
  Place(Labels[0], ZeroLine);
  Labels[0].Drawn = true;
  size_t Index = 1;
  TRect Previous = Labels[0].Box;
  for (int K = 1; K <= AxisScale.NegativeSteps; ++K, ++Index) {
    Place(Labels[Index], ZeroLine + (ValueAreaBottom - ZeroLine) * K / AxisScale.NegativeSteps);
    Labels[Index].Drawn = !Labels[Index].Box.Intersects(Previous);
    if (Labels[Index].Drawn) Previous = Labels[Index].Box;
  }
  Previous = Labels[0].Box;
  for (int K = 1; K <= AxisScale.PositiveSteps; ++K, ++Index) {
    Place(Labels[Index], ZeroLine - (ZeroLine - ValueAreaTop) * K / AxisScale.PositiveSteps);
    Labels[Index].Drawn = !Labels[Index].Box.Intersects(Previous);
    if (Labels[Index].Drawn) Previous = Labels[Index].Box;
  }

  // Bars. So many items that not even bars of one pixel with gaps fit share
  // the plot's width without gaps.
  const int32_t PlotW = Plot.Width();
  int32_t Gap = (PlotW - 1 + 199) / 200;
  int32_t BarW = (PlotW - 1 - 2 * Gap * Items) / Items;
  const bool Crowded = BarW < 1;
  if (Crowded) Gap = 0;
  auto BarLeft = [&](int I) {
    if (!Crowded) return Plot.Left + Gap + I * (2 * Gap + BarW) + 1;
    return Plot.Left + 1 + static_cast<int32_t>(static_cast<int64_t>(PlotW - 1) * I / Items);
  };
  auto SlotOf = [&](int I) -> std::pair<int32_t, int32_t> {
    if (!Crowded) return {BarLeft(I) - Gap, BarLeft(I) + BarW + Gap};
    return {BarLeft(I), std::max(BarLeft(I) + 1, BarLeft(I + 1))};
  };

  ItemTexts.assign(static_cast<size_t>(Items), std::string());
  // Names only where a slot holds a few characters; the tool tip has them
  // all.
  const bool Names = SlotOf(0).second - SlotOf(0).first >= 3 * Cw;
  const bool Sums = SlotOf(0).second - SlotOf(0).first >= 2 * Cw;
  PositiveTexts.assign(static_cast<size_t>(Items), std::string());
  NegativeTexts.assign(static_cast<size_t>(Items), std::string());
  TRect LastPositive, LastNegative;
  for (int I = 0; I < Items; ++I) {
    THeading& Head = Item(I);
    const auto [SlotL, SlotR] = SlotOf(I);
    const int32_t X = BarLeft(I);
    const int32_t Right = Crowded ? SlotR : X + BarW;
    int32_t BarTop = ZeroLine, BarBottom = ZeroLine;
    // A stacked part starts where the parts before it on its side end.
    double Up = 0, Down = 0;
    for (int R = 0; R < SeriesCount(); ++R) {
      TGraphValue& V = Value(R, I);
      if (V.Value > 0) {
        V.Rect = {X, ValueY(Up + V.Value), Right, ValueY(Up)};
        if (Stacked) Up += V.Value;
        BarTop = std::min(BarTop, V.Rect.Top);
      } else if (V.Value < 0) {
        V.Rect = {X, ValueY(Down), Right, ValueY(Down + V.Value)};
        if (Stacked) Down += V.Value;
        BarBottom = std::max(BarBottom, V.Rect.Bottom);
      } else {
        V.Rect = {X, ZeroLine, Right, ZeroLine};
      }
      V.Visible = !V.Rect.IsEmpty();
    }
    if (Names) {
      int32_t Widest = 0;
      ItemTexts[static_cast<size_t>(I)] =
          JoinLines(WrapAndElide(Widths, Head.Name, SlotR - SlotL, 2, Widest));
      Head.LabelRect = {SlotL, Plot.Bottom + Th / 2, SlotR, Plot.Bottom + Th * 5 / 2};
    }
    // The sums, where a slot holds at least two characters: a text that would
    // run into the one written before it on the same side is left out.
    if (!Sums) continue;
    auto SumBox = [&](const std::string& Text, int32_t Top) {
      const int32_t TextW = Widths.Word(Text);
      const int32_t Mid = (SlotL + SlotR) / 2;
      return TRect{Mid - TextW / 2 - 1, Top, Mid - TextW / 2 + TextW + 1, Top + Th};
    };
    const size_t K = static_cast<size_t>(I);
    if (Head.HasNonNegative) {
      std::string Text = FormatValue(Head.PositiveSum);
      const TRect Box = SumBox(Text, BarTop - Th / 4 - Th);
      if (LastPositive.IsEmpty() || !Box.Intersects(LastPositive)) {
        Head.PositiveLabelRect = Box;
        LastPositive = Box;
        PositiveTexts[K] = std::move(Text);
      }
    }
    if (Head.HasNegative) {
      std::string Text = FormatValue(Head.NegativeSum);
      const TRect Box = SumBox(Text, BarBottom + Th / 4);
      if (LastNegative.IsEmpty() || !Box.Intersects(LastNegative)) {
        Head.NegativeLabelRect = Box;
        LastNegative = Box;
        NegativeTexts[K] = std::move(Text);
      }
    }
  }
  return true;
}

bool TGraphChart::LayoutPie(TQxCanvas& Canvas, const TRect& Rect, const TTextMetrics& M) {
  const TTextMeasurer& Measurer = Canvas.TextMeasurer();
  const int32_t Th = M.Height, Cw = std::max(1, M.AveCharWidth);
  const int Items = ItemCount();
  auto ValueLine = [&](int I) {
    std::string Text = FormatValue(Item(I).Total);
    if (!AxisUnitText.empty()) Text += " " + AxisUnitText;
    return Text;
  };
  // A credit (a recycling credit, most often) is no share of a whole: the
  // pie shares out the positive items, and the credits are named under it.
  double Total = 0;
  std::string Credits;
  for (int I = 0; I < Items; ++I) {
    if (Item(I).Total < 0) {
      PieNegative = true;
      if (!Credits.empty()) Credits += "; ";
      // A name marked unknown gives its marker to the value.
      std::string Name = Item(I).Name, Value = ValueLine(I);
      const std::string Marker = std::string(" ") + UnknownChar();
      if (Name.size() > Marker.size() && Name.ends_with(Marker)) {
        Name.resize(Name.size() - Marker.size());
        Value += Marker;
      }
      Credits += FormatMsg(MsgCreditNotShown, Name, Value);
    } else {
      Total += Item(I).Total;
    }
  }
  // Nothing to share out: only the circle.
  PieEmpty = Items > 0 && !(Total > 0);
  int32_t CreditHeight = 0;
  if (!Credits.empty()) {
    TTextWidths CreditWidths(Measurer);
    int32_t Widest = 0;
    const std::vector<std::string> Lines =
        WrapAndElide(CreditWidths, Credits, std::max(Rect.Width() - 2 * Cw, 1), 2, Widest);
    CreditLines = JoinLines(Lines);
    CreditHeight = Th * static_cast<int32_t>(Lines.size());
    MessageBox = {Rect.Left + Cw, FooterY - Th / 4 - CreditHeight, Rect.Right - Cw,
                  FooterY - Th / 4};
  }

  // A label is the name, wrapped to half the label's width (and a little),
  // over the value and its unit, which stay together so that a number is
  // never parted from its unit. Beside the pie there is room for the widest
  // label, but not more than a quarter of the width each side: a long name
  // then wraps narrower and is cut after two lines (the tool tip has it).
  ItemTexts.assign(static_cast<size_t>(Items), std::string());
  LabelFormats.assign(static_cast<size_t>(Items), dtLeft);
  TTextWidths Widths(Measurer);
  auto WidthOf = [&](const std::string& Text) { return Widths.Text(Text); };
  // Values are written only for the labels that find a place (a pie of
  // hundreds of slices labels a few dozen); the room beside the pie counts
  // with the longer text of the largest and the smallest value.
  int Largest = -1, Smallest = -1;
  for (int I = 0; I < Items; ++I) {
    const double V = Item(I).Total;
    if (Largest < 0 || V > Item(Largest).Total) Largest = I;
    if (V > 0 && (Smallest < 0 || V < Item(Smallest).Total)) Smallest = I;
  }
  int32_t ValueWidth = 0;
  for (int I : {Largest, Smallest})
    if (I >= 0) ValueWidth = std::max(ValueWidth, WidthOf(ValueLine(I)) + Cw);
  std::vector<int32_t> NameWidths(static_cast<size_t>(Items)), WrapWidths(NameWidths.size());
  int32_t WidestWanted = 0;
  for (int I = 0; I < Items; ++I) {
    const size_t K = static_cast<size_t>(I);
    // The whole label is the name, a space and the value with its unit.
    NameWidths[K] = WidthOf(Item(I).Name);
    WrapWidths[K] = std::min(NameWidths[K], (NameWidths[K] + Widths.Space() + ValueWidth) / 2 + 10);
    WidestWanted = std::max(WidestWanted, std::max(WrapWidths[K], ValueWidth));
  }
  const int32_t Beside = Th * 3 / 2 + 3 * Cw;  // leader line, gap and margin
  const int32_t Side =
      std::max(Beside + ValueWidth, std::min(Beside + WidestWanted, std::max(Rect.Width() / 4, 0)));
  const int32_t TextRoom = Side - Beside;
  int32_t Tallest = Th + 1;
  for (size_t K = 0; K < NameWidths.size(); ++K) {
    const int32_t Width = std::max(std::min(WrapWidths[K], TextRoom), ValueWidth);
    Tallest = std::max(Tallest, Th * (NameWidths[K] <= Width ? 2 : 3));
  }
  // The text and size of a label, when it is about to be placed.
  auto LabelSize = [&](int I) {
    const size_t K = static_cast<size_t>(I);
    const std::string Value = ValueLine(I);
    const int32_t Width = std::max(std::min(WrapWidths[K], TextRoom), WidthOf(Value));
    int32_t Wide = 0;
    std::vector<std::string> Lines = WrapAndElide(Widths, Item(I).Name, Width, 2, Wide);
    Wide = std::max(Wide, WidthOf(Value));
    Lines.push_back(Value);
    ItemTexts[K] = JoinLines(Lines);
    return std::pair<int32_t, int32_t>{Wide,
                                       std::max(Th + 1, Th * static_cast<int32_t>(Lines.size()))};
  };
  // Above and below, room for a label at 12 or 6 o'clock.
  const int32_t Above = std::max(Th * 5 / 2, Th * 3 / 2 + Tallest / 2 + Th / 4);
  TRect Room{Rect.Left + Side, Rect.Top + Above, Rect.Right - Side, FooterY - Above - CreditHeight};
  int32_t Wd = Room.Width(), Ht = Room.Height();
  if (Wd % 2 == 0) --Wd;
  if (Ht % 2 == 0) --Ht;
  const int32_t D = std::min(Wd, Ht);
  if (D < 3) return false;
  Pie = {Room.Left + (Room.Width() - D) / 2, Room.Top + (Room.Height() - D) / 2, 0, 0};
  Pie.Right = Pie.Left + D;
  Pie.Bottom = Pie.Top + D;
  if (Items == 0) return false;

  if (PieEmpty) return true;

  const double Cx = Pie.Left + D / 2.0, Cy = Pie.Top + D / 2.0;
  auto EndPoint = [&](double Angle) {
    return TPoint{Round(Cx + 2.0 * D * std::cos(Angle)), Round(Cy - 2.0 * D * std::sin(Angle))};
  };
  double Cumulative = 0, Previous = 0;
  TPoint PreviousPoint = EndPoint(0);
  Leaders.assign(static_cast<size_t>(Items), TLeaderLine{});
  TRect FirstBox, LastBox;
  double LastAnchor = -1;
  double FirstAnchor = 0;
  bool Full = false;
  const double LabelRadius = D / 2.0 + Th * 1.5;
  for (int I = 0; I < Items; ++I) {
    if (Item(I).Total < 0) {
      // No slice: the angles stay in order for the search of ItemAt.
      TGraphValue& V = Value(0, I);
      V.Rect = Pie;
      V.StartAngle = V.EndAngle = Previous;
      continue;
    }
    Cumulative += Item(I).Total;
    const double Angle = Cumulative / Total * 2 * Pi;
    const TPoint Point = EndPoint(Angle);
    TGraphValue& V = Value(0, I);
    V.Rect = Pie;
    V.StartAngle = Previous;
    V.EndAngle = Angle;
    V.Visible = !(Point == PreviousPoint && Angle - Previous <= Pi);
    for (int R = 1; R < SeriesCount(); ++R) Value(R, I).Rect = Pie;

    // The label: at the middle of the slice, never before the previous
    // label, moved on while it overlaps the previous one.
    double Anchor = std::max((Previous + Angle) / 2, LastAnchor);
    Previous = Angle;
    PreviousPoint = Point;
    // Once a label found no room before coming round to the first one, the
    // labels that would start from the same place find none either.
    if (Full && Anchor <= LastAnchor) continue;
    const auto [BoxW, BoxH] = LabelSize(I);
    // The anchor moves round in small steps: its point turns by the step's
    // rotation instead of a sine and cosine each time.
    double Ux = std::cos(Anchor), Uy = std::sin(Anchor);
    const double StepCos = std::cos(LabelStep), StepSin = std::sin(LabelStep);
    auto Box = [&](bool& RightHalf) {
      const int32_t Ax = Round(Cx + LabelRadius * Ux), Ay = Round(Cy - LabelRadius * Uy);
      RightHalf = Ax > Round(Cx) || (Ax == Round(Cx) && Uy >= 0);
      const int32_t Top = Ay - BoxH / 2;
      return RightHalf ? TRect{Ax + 2 * Cw, Top, Ax + 2 * Cw + BoxW, Top + BoxH}
                       : TRect{Ax - 2 * Cw - BoxW, Top, Ax - 2 * Cw, Top + BoxH};
    };
    bool RightHalf = true;
    TRect LabelBox = Box(RightHalf);
    if (!LastBox.IsEmpty()) {
      // The second label is moved off the first as well; later ones stop
      // when they come round to the first.
      const bool CheckFirst = LastBox != FirstBox;
      while (LabelBox.Intersects(LastBox) && !(CheckFirst && LabelBox.Intersects(FirstBox)) &&
             Anchor < FirstAnchor + 2 * Pi) {
        Anchor += LabelStep;
        const double X = Ux * StepCos - Uy * StepSin;
        Uy = Uy * StepCos + Ux * StepSin;
        Ux = X;
        LabelBox = Box(RightHalf);
      }
    }
    // A label that still lands on another is left out rather than drawn over
    // it; the tool tip names the slice.
    if (!LastBox.IsEmpty() && (LabelBox.Intersects(LastBox) || LabelBox.Intersects(FirstBox))) {
      Full = true;
      continue;
    }
    THeading& Head = Item(I);
    Head.LabelRect = LabelBox;
    LabelFormats[static_cast<size_t>(I)] = RightHalf ? dtLeft : dtRight;
    const QPointF From = PointAt(Cx, Cy, D / 2.0 + Th / 4.0, Anchor);
    const QPointF At = PointAt(Cx, Cy, LabelRadius, Anchor);
    const int32_t Ay = Round(At.y());
    const int32_t EndX = RightHalf ? LabelBox.Left - Cw / 3 : LabelBox.Right + Cw / 3;
    Leaders[static_cast<size_t>(I)] = {
        {Round(From.x()), Round(From.y())}, {Round(At.x()), Ay}, {EndX, Ay}};
    if (FirstBox.IsEmpty()) {
      FirstBox = LabelBox;
      FirstAnchor = Anchor;
    }
    LastBox = LabelBox;
    LastAnchor = Anchor;
  }
  return true;
}

void TGraphChart::FillShape(TQxCanvas& Canvas, int ItemIndex, const TGraphColors& Colors) const {
  QPainter& P = *Canvas.Painter();
  if (Colors.Monochrome) {
    QBrush Brush(Canvas.Resolve(Colors.Ink),
                 GraphHatches[static_cast<size_t>(ItemIndex) % GraphHatches.size()]);
    const int32_t Scale = DeviceScale(P);
    if (Scale > 1) Brush.setTransform(QTransform::fromScale(Scale, Scale));
    P.setBrush(Brush);
  } else {
    P.setBrush(Canvas.Resolve(GraphPalette[static_cast<size_t>(ItemIndex) % GraphPalette.size()]));
  }
}

void TGraphChart::Draw(TQxCanvas& Canvas, const TGraphColors& Colors) const {
  QPainter* P = Canvas.Painter();
  if (!P) return;
  P->save();
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!TitleText.empty() && !TitleBox.IsEmpty()) {
    const QFont Saved = Canvas.Font();
    Canvas.SetFont(TitleFont);
    DrawTextIn(Canvas, TitleText, TitleBox, dtCenter | dtSingleLine | dtVCenter, Colors.Ink,
               Colors.Background);
    Canvas.SetFont(Saved);
  }
  if (ChartType == ctPie)
    DrawPie(Canvas, Colors);
  else if (ChartType == ctHorizontalBar)
    DrawHorizontalBars(Canvas, Colors);
  else
    DrawBars(Canvas, Colors);
  DrawFooter(Canvas, Colors);
  P->restore();
}

void TGraphChart::DrawFooter(TQxCanvas& Canvas, const TGraphColors& Colors) const {
  if (LayoutRect.IsEmpty()) return;
  const TTextMetrics M = Canvas.TextMeasurer().Metrics();
  const int32_t Pen = DeviceScale(*Canvas.Painter());
  FillRectColor(
      Canvas,
      {LayoutRect.Left + M.AveCharWidth, FooterY, LayoutRect.Right - M.AveCharWidth, FooterY + Pen},
      clGray);
  if (!FooterLines.empty())
    DrawTextIn(Canvas, FooterLines, FooterBox, dtLeft | dtNoClip, Colors.Ink, Colors.Background);
}

void TGraphChart::DrawBars(TQxCanvas& Canvas, const TGraphColors& Colors) const {
  if (Plot.IsEmpty()) return;
  QPainter& P = *Canvas.Painter();
  const int32_t Pen = DeviceScale(P);
  const TColor Ink = Colors.Ink;
  // The L of the axes, and the zero line.
  FillRectColor(Canvas, {Plot.Left, Plot.Top, Plot.Left + Pen, Plot.Bottom + Pen}, Ink);
  FillRectColor(Canvas, {Plot.Left, Plot.Bottom, Plot.Right, Plot.Bottom + Pen}, Ink);
  if (!Valid) return;
  if (ZeroLine != Plot.Bottom)
    FillRectColor(Canvas, {Plot.Left, ZeroLine, Plot.Right, ZeroLine + Pen}, Ink);
  for (const TAxisLabel& L : Labels) {
    if (!L.Drawn) continue;
    FillRectColor(Canvas, {Plot.Left - TickLength, L.Y, Plot.Left, L.Y + Pen}, Ink);
    DrawTextIn(Canvas, L.Text, L.Box, dtRight | dtSingleLine | dtVCenter | dtNoClip, Ink,
               Colors.Background);
  }
  if (!AxisUnitText.empty())
    DrawTextIn(Canvas, AxisUnitText, UnitBox, dtRight | dtSingleLine | dtVCenter | dtNoClip, Ink,
               Colors.Background);

  P.save();
  P.setPen(QPen(Canvas.Resolve(Ink), Pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  const double Half = Pen / 2.0;
  for (int I = 0; I < ItemCount(); ++I) {
    for (int R = 0; R < SeriesCount(); ++R) {
      const TGraphValue& V = Value(R, I);
      if (!V.Visible) continue;
      if (Colors.Monochrome) {
        P.fillRect(V.Rect.ToQRect(), Canvas.Resolve(Colors.Background));
      }
      FillShape(Canvas, Stacked ? R : I, Colors);
      // The outline inside the bar, so that neighbours of one pixel stay
      // apart.
      if (V.Rect.Width() > 2 * Pen && V.Rect.Height() > 2 * Pen)
        P.drawRect(QRectF(V.Rect.Left + Half, V.Rect.Top + Half, V.Rect.Width() - Pen,
                          V.Rect.Height() - Pen));
      else
        P.fillRect(V.Rect.ToQRect(), P.brush());
    }
  }
  for (size_t R = 0; R < Swatches.size(); ++R) {
    const TRect& S = Swatches[R];
    if (Colors.Monochrome) P.fillRect(S.ToQRect(), Canvas.Resolve(Colors.Background));
    FillShape(Canvas, static_cast<int>(R), Colors);
    P.drawRect(QRectF(S.Left + Half, S.Top + Half, S.Width() - Pen, S.Height() - Pen));
  }
  P.restore();
  for (size_t R = 0; R < Swatches.size(); ++R) {
    const THeading& Head = Series(static_cast<int>(R));
    DrawTextIn(Canvas, Head.Name, Head.LabelRect, dtLeft | dtSingleLine | dtVCenter | dtNoClip, Ink,
               Colors.Background);
  }

  for (int I = 0; I < ItemCount(); ++I) {
    const THeading& Head = Item(I);
    const std::string& Name = ItemTexts[static_cast<size_t>(I)];
    if (!Name.empty() && !Head.LabelRect.IsEmpty())
      DrawTextIn(Canvas, Name, Head.LabelRect, dtCenter, Ink, Colors.Background);
    if (!Head.PositiveLabelRect.IsEmpty())
      DrawTextIn(Canvas, PositiveTexts[static_cast<size_t>(I)], Head.PositiveLabelRect,
                 dtCenter | dtSingleLine | dtNoClip, Ink, Colors.Background);
    if (!Head.NegativeLabelRect.IsEmpty())
      DrawTextIn(Canvas, NegativeTexts[static_cast<size_t>(I)], Head.NegativeLabelRect,
                 dtCenter | dtSingleLine | dtNoClip, Ink, Colors.Background);
  }
}

void TGraphChart::DrawPie(TQxCanvas& Canvas, const TGraphColors& Colors) const {
  if (Pie.IsEmpty()) return;
  QPainter& P = *Canvas.Painter();
  const int32_t Pen = DeviceScale(P);
  const QColor Ink = Canvas.Resolve(Colors.Ink);
  P.save();
  P.setRenderHint(QPainter::Antialiasing, true);
  P.setPen(QPen(Ink, Pen));
  const QRectF Square(Pie.Left, Pie.Top, Pie.Width() - 1, Pie.Height() - 1);
  auto DrawCredits = [&] {
    if (!CreditLines.empty() && !MessageBox.IsEmpty())
      DrawTextIn(Canvas, CreditLines, MessageBox, dtCenter | dtNoClip, Colors.Ink,
                 Colors.Background);
  };
  if (PieEmpty || !Valid) {
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(Square);
    P.restore();
    DrawCredits();
    return;
  }
  const QPointF Centre = Square.center();
  const double Radius = Square.width() / 2;
  // The fills first, then the outline: the circle and the radii at the
  // borders of the slices, a radius that would land on the pixel of the one
  // before it left out. Many thin slices cost one line each, not a shape.
  P.setPen(Qt::NoPen);
  std::vector<double> Borders;
  int Visible = 0;
  // Smooth edges for a pie of a few slices; hundreds of slices are filled
  // plainly, their outline stays smooth.
  int Slices = 0;
  for (int I = 0; I < ItemCount(); ++I) Slices += Value(0, I).Visible ? 1 : 0;
  const bool Smooth = Slices <= 100;
  P.setRenderHint(QPainter::Antialiasing, Smooth);
  for (int I = 0; I < ItemCount(); ++I) {
    const TGraphValue& V = Value(0, I);
    if (!V.Visible) continue;
    ++Visible;
    if ((V.EndAngle - V.StartAngle) * Radius < 2) {
      // A slice thinner than two pixels at the rim is a line from the centre.
      if (!Colors.Monochrome) {
        P.setRenderHint(QPainter::Antialiasing, false);
        P.setPen(
            QPen(Canvas.Resolve(GraphPalette[static_cast<size_t>(I) % GraphPalette.size()]), Pen));
        P.drawLine(Centre,
                   PointAt(Centre.x(), Centre.y(), Radius, (V.StartAngle + V.EndAngle) / 2));
        P.setPen(Qt::NoPen);
        P.setRenderHint(QPainter::Antialiasing, Smooth);
      }
      continue;
    }
    QPainterPath Path;
    const double Span = (V.EndAngle - V.StartAngle) * 180 / Pi;
    if (Span >= 360 - 1e-9) {
      Path.addEllipse(Square);
    } else {
      Path.moveTo(Centre);
      Path.arcTo(Square, V.StartAngle * 180 / Pi, Span);
      Path.closeSubpath();
    }
    if (Colors.Monochrome) P.fillPath(Path, Canvas.Resolve(Colors.Background));
    FillShape(Canvas, I, Colors);
    P.drawPath(Path);
    // Narrow slices have no borders of their own: between many of them the
    // radii would paint the pie black.
    if ((V.EndAngle - V.StartAngle) * Radius >= 6 * Pen) {
      Borders.push_back(V.StartAngle);
      Borders.push_back(V.EndAngle);
    }
  }
  P.setRenderHint(QPainter::Antialiasing, true);
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(Ink, Pen));
  P.drawEllipse(Square);
  if (Visible > 1) {
    QPoint Last(INT_MIN, INT_MIN);
    for (double Angle : Borders) {
      const QPointF Rim = PointAt(Centre.x(), Centre.y(), Radius, Angle);
      if (Rim.toPoint() == Last) continue;
      Last = Rim.toPoint();
      P.drawLine(Centre, Rim);
    }
  }
  // Leader lines.
  P.setPen(QPen(Ink, Pen));
  for (int I = 0; I < ItemCount(); ++I) {
    if (Item(I).LabelRect.IsEmpty()) continue;
    const TLeaderLine& L = Leaders[static_cast<size_t>(I)];
    P.drawLine(QPoint(L.From.X, L.From.Y), QPoint(L.Anchor.X, L.Anchor.Y));
    P.drawLine(QPoint(L.Anchor.X, L.Anchor.Y), QPoint(L.To.X, L.To.Y));
  }
  P.restore();
  for (int I = 0; I < ItemCount(); ++I) {
    const THeading& Head = Item(I);
    if (Head.LabelRect.IsEmpty()) continue;
    DrawTextIn(Canvas, ItemTexts[static_cast<size_t>(I)], Head.LabelRect,
               LabelFormats[static_cast<size_t>(I)] | dtNoClip, Colors.Ink, Colors.Background);
  }
  DrawCredits();
}

int TGraphChart::ItemAt(TPoint Point) const {
  if (!Valid) return -1;
  if (ChartType == ctPie) {
    if (!PieEmpty && !Pie.IsEmpty()) {
      const double Cx = Pie.Left + (Pie.Width() - 1) / 2.0, Cy = Pie.Top + (Pie.Height() - 1) / 2.0;
      const double Dx = Point.X - Cx, Dy = Cy - Point.Y;
      const double R = (Pie.Width() - 1) / 2.0;
      if (Dx * Dx + Dy * Dy <= R * R) {
        double A = std::atan2(Dy, Dx);
        if (A < 0) A += 2 * Pi;
        // Slices follow each other: the first that ends beyond the angle.
        int Low = 0, High = ItemCount() - 1;
        while (Low < High) {
          const int Mid = (Low + High) / 2;
          if (Value(0, Mid).EndAngle < A)
            Low = Mid + 1;
          else
            High = Mid;
        }
        return Low;
      }
    }
  } else {
    for (int I = 0; I < ItemCount(); ++I)
      for (int R = 0; R < SeriesCount(); ++R) {
        const TGraphValue& V = Value(R, I);
        if (V.Visible && V.Rect.Contains(Point)) return I;
      }
  }
  for (int I = 0; I < ItemCount(); ++I)
    if (Item(I).LabelRect.Contains(Point)) return I;
  return -1;
}

// Horizontal bars keep the zero line's x in ZeroLine and each axis label's
// tick x in its Y.
bool TGraphChart::LayoutHorizontalBars(TQxCanvas& Canvas, const TRect& Rect,
                                       const TTextMetrics& M) {
  const TTextMeasurer& Measurer = Canvas.TextMeasurer();
  TTextWidths Widths(Measurer);
  const int32_t Th = M.Height, Cw = std::max(1, M.AveCharWidth);
  const int Items = ItemCount();
  double Minimum = DataMin, Maximum = DataMax;
  if (!AutoScale) {
    Minimum = std::min(0.0, FixedMin);
    Maximum = std::max(0.0, FixedMax);
  }
  ScaleFound = FindScale(Minimum, Maximum, AxisScale);
  TickLength = std::max(2, Cw / 2);
  ItemTexts.assign(static_cast<size_t>(Items), std::string());
  PositiveTexts.assign(static_cast<size_t>(Items), std::string());
  NegativeTexts.assign(static_cast<size_t>(Items), std::string());

  // Names take at most two fifths of the width; values stand beside the bars.
  int32_t NameWidth = 0, ValueWidth = 0;
  for (int I = 0; I < Items; ++I) {
    NameWidth = std::max(NameWidth, Widths.Text(Item(I).Name));
    ValueWidth = std::max(ValueWidth, Widths.Measure(FormatValue(Value(0, I).Value)));
  }
  NameWidth = std::min(NameWidth, Rect.Width() * 2 / 5);
  const int32_t UnitWidth = Widths.Measure(AxisUnitText);
  Plot = {Rect.Left + Cw + NameWidth + Cw, Rect.Top + Th / 2,
          Rect.Right - Cw - std::max(ValueWidth, UnitWidth + 3 * Cw) - Cw, FooterY - 2 * Th};
  if (Plot.Width() < 2 || Plot.Height() < 2) {
    Plot = TRect{};
    return false;
  }
  if (Items == 0 || !ScaleFound) {
    ZeroLine = Plot.Left;
    return false;
  }
  const int Steps = AxisScale.NegativeSteps + AxisScale.PositiveSteps;
  ZeroLine = Steps == 0 ? Plot.Left : Plot.Left + Plot.Width() * AxisScale.NegativeSteps / Steps;
  const double PositiveEnd = AxisScale.PositiveEnd(),
               NegativeEnd = std::fabs(AxisScale.NegativeEnd());
  auto X = [&](double V) -> int32_t {
    if (V > 0 && PositiveEnd > 0)
      return std::min(Plot.Right, ZeroLine + Round((Plot.Right - ZeroLine) * V / PositiveEnd));
    if (V < 0 && NegativeEnd > 0)
      return std::max(Plot.Left, ZeroLine - Round((ZeroLine - Plot.Left) * -V / NegativeEnd));
    return ZeroLine;
  };

  const int32_t Row = std::max<int32_t>(1, std::min<int32_t>(Plot.Height() / Items, 3 * Th));
  const int32_t Bar = std::max<int32_t>(1, Row * 7 / 10);
  for (int I = 0; I < Items; ++I) {
    const int32_t Top = Plot.Top + I * Row;
    TGraphValue& V = Value(0, I);
    const int32_t End = X(V.Value);
    V.Rect = {std::min(End, ZeroLine), Top + (Row - Bar) / 2, std::max(End, ZeroLine),
              Top + (Row - Bar) / 2 + Bar};
    V.Visible = V.Rect.Width() > 0;
    THeading& Head = Item(I);
    Head.LabelRect = {Rect.Left + Cw, Top, Plot.Left - Cw, Top + Row};
    // Drawn shortened where it is too long for its place.
    ItemTexts[static_cast<size_t>(I)] = Head.Name;
    const int32_t At = std::max(End, ZeroLine) + Cw / 2;
    Head.PositiveLabelRect = {At, Top, At + ValueWidth, Top + Row};
    PositiveTexts[static_cast<size_t>(I)] = FormatValue(V.Value);
  }

  // Axis labels from the left; one that would overlap the one before is
  // left out.
  int32_t Free = Rect.Left;
  for (int K = -AxisScale.NegativeSteps; K <= AxisScale.PositiveSteps; ++K) {
    TAxisLabel L;
    L.Text = K == 0 ? std::string("0") : FormatGeneral(AxisScale.AxisValue(K), 4);
    const int32_t Width = Widths.Measure(L.Text);
    L.Y = X(AxisScale.AxisValue(K));
    L.Box = {L.Y - Width / 2, Plot.Bottom + TickLength, L.Y - Width / 2 + Width + 1,
             Plot.Bottom + TickLength + Th};
    L.Drawn = L.Box.Left >= Free;
    if (L.Drawn) Free = L.Box.Right + Cw;
    Labels.push_back(std::move(L));
  }
  // After the last axis label, which may reach beyond the plot.
  const int32_t UnitLeft = std::max(Plot.Right + Cw, Free);
  UnitBox = {UnitLeft, Plot.Bottom + TickLength, UnitLeft + UnitWidth,
             Plot.Bottom + TickLength + Th};
  ValueAreaTop = Plot.Top;
  ValueAreaBottom = Plot.Bottom;
  return true;
}

void TGraphChart::DrawHorizontalBars(TQxCanvas& Canvas, const TGraphColors& Colors) const {
  if (Plot.IsEmpty()) return;
  QPainter& P = *Canvas.Painter();
  const int32_t Pen = DeviceScale(P);
  const TColor Ink = Colors.Ink;
  FillRectColor(Canvas, {Plot.Left, Plot.Bottom, Plot.Right, Plot.Bottom + Pen}, Ink);
  if (!Valid) return;
  FillRectColor(Canvas, {ZeroLine, Plot.Top, ZeroLine + Pen, Plot.Bottom + Pen}, Ink);
  for (const TAxisLabel& L : Labels) {
    if (!L.Drawn) continue;
    FillRectColor(Canvas, {L.Y, Plot.Bottom, L.Y + Pen, Plot.Bottom + TickLength}, Ink);
    DrawTextIn(Canvas, L.Text, L.Box, dtCenter | dtSingleLine | dtVCenter | dtNoClip, Ink,
               Colors.Background);
  }
  if (!AxisUnitText.empty())
    DrawTextIn(Canvas, AxisUnitText, UnitBox, dtLeft | dtSingleLine | dtVCenter | dtNoClip, Ink,
               Colors.Background);
  P.save();
  P.setPen(QPen(Canvas.Resolve(Ink), Pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  const double Half = Pen / 2.0;
  for (int I = 0; I < ItemCount(); ++I) {
    const TGraphValue& V = Value(0, I);
    if (!V.Visible) continue;
    if (Colors.Monochrome) P.fillRect(V.Rect.ToQRect(), Canvas.Resolve(Colors.Background));
    FillShape(Canvas, I, Colors);
    if (V.Rect.Width() > 2 * Pen && V.Rect.Height() > 2 * Pen)
      P.drawRect(QRectF(V.Rect.Left + Half, V.Rect.Top + Half, V.Rect.Width() - Pen,
                        V.Rect.Height() - Pen));
    else
      P.fillRect(V.Rect.ToQRect(), P.brush());
  }
  P.restore();
  for (int I = 0; I < ItemCount(); ++I) {
    const THeading& Head = Item(I);
    DrawTextIn(Canvas, ItemTexts[static_cast<size_t>(I)], Head.LabelRect,
               dtRight | dtSingleLine | dtVCenter, Ink, Colors.Background);
    DrawTextIn(Canvas, PositiveTexts[static_cast<size_t>(I)], Head.PositiveLabelRect,
               dtLeft | dtSingleLine | dtVCenter | dtNoClip, Ink, Colors.Background);
  }
}
