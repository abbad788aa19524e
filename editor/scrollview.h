#pragma once

// The scrolling drawing surface of the grid editor and the chart control, and
// the drawing functions that cells, the outline and the bar cells paint with.
//
// How to use it from a view built on top:
// - Derive from TScrollView and override Paint(Area). Call TScrollView::Paint
//   first (it gives Canvas() the widget font and reads TextMetrics), then draw
//   through the free functions below onto Canvas(); Area is the client
//   rectangle to repaint. Canvas() is bound to a QPainter only during a paint;
//   outside a paint it is a measure-only canvas (DrawTextIn answers heights,
//   everything else draws nothing), which is what layout measures with.
// - Scrolling: SetScrollParams / SetScrollRange / SetScrollPos /
//   SetScrollPositions store and clamp positions; the window contents move only
//   in ApplyScroll, once for all changes collected since the last one. HPos()
//   and VPos() are the scroll offsets: client = content − (HPos, VPos).
// - Keys: override KeyDown; call TScrollView::KeyDown for keys the view does
//   not handle, which scrolls by line, page or to the ends.
// - Colours are TColor values (0x00BBGGRR, or 0x80000000 | system colour
//   index); ToQColor resolves them, system colours through the palette.
// - Tests and printing can give the canvas a TTextMeasurer of their own
//   (SetTextMeasurer) so that measured heights do not depend on fonts.

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QPainter;

// A colour as stored in settings and handed between the view and its host:
// 0x00BBGGRR for an RGB colour, 0x80000000 | index for a system colour.
using TColor = uint32_t;

constexpr TColor RgbColor(int Red, int Green, int Blue) {
  return static_cast<TColor>((Red & 0xFF) | ((Green & 0xFF) << 8) | ((Blue & 0xFF) << 16));
}
constexpr TColor SystemColor(int Index) {
  return 0x80000000u | static_cast<TColor>(Index);
}
constexpr bool IsSystemColor(TColor Color) {
  return (Color & 0xFF000000u) == 0x80000000u;
}

constexpr TColor clBlack = RgbColor(0, 0, 0);
constexpr TColor clWhite = RgbColor(255, 255, 255);
constexpr TColor clGray = RgbColor(128, 128, 128);
constexpr TColor clNavy = RgbColor(0, 0, 128);
constexpr TColor clRed = RgbColor(255, 0, 0);
constexpr TColor clAqua = RgbColor(0, 255, 255);
// System colours by their index.
constexpr TColor clBackground = SystemColor(1);  // the desktop background
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);

// Resolves an RGB colour directly and a system colour through Palette.
QColor ToQColor(TColor Color, const QPalette& Palette);
// The same with the application's palette.
QColor ToQColor(TColor Color);

// Text-drawing flags: the numbers are those stored with cells and handed to
// the host's cell-draw handlers.
enum : uint16_t {
  dtLeft = 0x0000,
  dtCenter = 0x0001,
  dtRight = 0x0002,
  dtVCenter = 0x0004,
  dtBottom = 0x0008,
  dtWordBreak = 0x0010,
  dtSingleLine = 0x0020,
  dtExpandTabs = 0x0040,
  dtNoClip = 0x0100,
  dtCalcRect = 0x0400,  // measure only: nothing is drawn
  dtNoPrefix = 0x0800,
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle whose right and bottom edges lie outside it: a point is inside
// when Left <= x < Right and Top <= y < Bottom.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  bool Intersects(const TRect& R) const {
    return std::max(Left, R.Left) < std::min(Right, R.Right) &&
           std::max(Top, R.Top) < std::min(Bottom, R.Bottom);
  }
  TRect Offset(int32_t Dx, int32_t Dy) const {
    return {Left + Dx, Top + Dy, Right + Dx, Bottom + Dy};
  }
  TRect Inflated(int32_t D) const { return {Left - D, Top - D, Right + D, Bottom + D}; }
  QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
  static TRect FromQRect(const QRect& R) {
    return {R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The text metrics of a font, as far as the views use them.
struct TTextMetrics {
  int32_t Height = 0;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t AveCharWidth = 0;
};

// Measures texts for a canvas. The canvas uses the metrics of its font unless
// it is given another measurer (a fixed-width one in tests).
class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  virtual TTextMetrics Metrics() const = 0;
  virtual int32_t TextWidth(const QString& Text) const = 0;
  // The height of Text drawn into a box Width pixels wide with the
  // text-drawing flags Format.
  virtual int32_t TextHeight(const QString& Text, int32_t Width, uint16_t Format) const = 0;
};

class TFontMeasurer : public TTextMeasurer {
 public:
  explicit TFontMeasurer(const QFontMetrics& AMetrics) : FontMetrics(AMetrics) {}
  TTextMetrics Metrics() const override;
  int32_t TextWidth(const QString& Text) const override;
  int32_t TextHeight(const QString& Text, int32_t Width, uint16_t Format) const override;
  const QFontMetrics& QtMetrics() const { return FontMetrics; }

 private:
  QFontMetrics FontMetrics;
};

// A single-line text that did not fit its rectangle: the whole text, and
// what was shown of it (its beginning and "…").
struct TElidedText {
  TRect Rect;
  QString Text;
  QString Shown;
};

// What the drawing functions draw on: a QPainter (screen, picture, printer)
// or none, a font, a palette for the system colours and a text measurer.
// Without a painter the canvas only measures.
class TQxCanvas {
 public:
  explicit TQxCanvas(const QFont& AFont = QFont(), QPainter* APainter = nullptr);

  QPainter* Painter() const { return PainterPtr; }
  // Binds the canvas to a painter (nil unbinds it); the canvas font is given
  // to the painter.
  void SetPainter(QPainter* APainter);
  const QFont& Font() const { return CanvasFont; }
  void SetFont(const QFont& AFont);
  // Nil returns to the metrics of the canvas font. The measurer is not owned.
  void SetMeasurer(const TTextMeasurer* AMeasurer) { Measurer = AMeasurer; }
  const TTextMeasurer& TextMeasurer() const;
  QColor Resolve(TColor Color) const { return ToQColor(Color, Palette); }
  // The metrics of the font on the device drawn on: what decides whether a
  // text fits.
  const QFontMetrics& DrawingMetrics() const { return FontMeasurer->QtMetrics(); }

  QPalette Palette;
  // When set, every single-line text that DrawTextIn elides is noted here,
  // also without a painter (the view finds its tool tips this way).
  std::vector<TElidedText>* ElisionLog = nullptr;

 private:
  void UpdateFontMeasurer();

  QPainter* PainterPtr = nullptr;
  QFont CanvasFont;
  const TTextMeasurer* Measurer = nullptr;
  std::optional<TFontMeasurer> FontMeasurer;
};

// The drawing functions. Lines leave out their end point, so that polylines
// meet without drawing a corner twice and the coordinates match the
// rectangle convention.

// Draws Text (Windows-1252) in Rect with the flags Format (plus dtNoPrefix),
// its background filled with BackColor, and answers the height of the text.
// With dtCalcRect nothing is drawn. A single-line text wider than Rect is
// shown as its beginning and "…" (unless dtNoClip): cut at the edge, a
// right-aligned number would lose its leading digits and read as another
// number.
// Text as it fits into Width pixels on one line: whole, or its beginning and
// "…".
QString ElideText(const QFontMetrics& Metrics, const QString& Text, int32_t Width);
int32_t DrawTextIn(TQxCanvas& Canvas, std::string_view Text, const TRect& Rect, uint16_t Format,
                   TColor TextColor, TColor BackColor);
int32_t DrawTextIn(TQxCanvas& Canvas, const QString& Text, const TRect& Rect, uint16_t Format,
                   TColor TextColor, TColor BackColor);
void FillRectColor(TQxCanvas& Canvas, const TRect& Rect, TColor Color);
// The outline of Rect, one pixel wide, inside Rect.
void FrameRectColor(TQxCanvas& Canvas, const TRect& Rect, TColor Color);
void DrawLine(TQxCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
              TColor Color = clBlack, Qt::PenStyle Style = Qt::SolidLine);
// A raised box filled with Color.
void Draw3DBox(TQxCanvas& Canvas, const TRect& Rect, TColor Color);
// A groove along the top of Rect.
void Draw3DLine(TQxCanvas& Canvas, const TRect& Rect);
// Fills Rect with BackColor, then a bar from the left edge, Inset pixels
// shorter at top and bottom, round(|Ratio| × width) wide (halves to even, at
// most the whole width), in PositiveColor for Ratio >= 0 and NegativeColor
// otherwise.
void DrawBar(TQxCanvas& Canvas, const TRect& Rect, int32_t Inset, TColor BackColor,
             TColor PositiveColor, TColor NegativeColor, double Ratio);
// The dotted focus rectangle of the current cell.
void DrawFocusMark(TQxCanvas& Canvas, const TRect& Rect);

enum TScrollBarKind : int { sbHorizontal = 0, sbVertical = 1 };

// What a scroll bar asks for; the values are the platform's scroll codes.
enum TScrollCode : int {
  scLineUp = 0,
  scLineDown = 1,
  scPageUp = 2,
  scPageDown = 3,
  scPosition = 4,  // the thumb was released at a position
  scTrack = 5,     // the thumb is being dragged
  scTop = 6,
  scBottom = 7,
  scEndScroll = 8,
};

// The scroll state of one bar. Pos is the content coordinate shown at the
// client's left or top edge; OldPos and Changed collect position changes
// until ApplyScroll moves the window contents.
struct TScrollState {
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Pos = 0;
  int32_t LineStep = 1;
  int32_t PageStep = 1;
  bool Changed = false;
  int32_t OldPos = 0;
};

class TScrollView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TScrollView(QWidget* Parent = nullptr);
  ~TScrollView() override;

  int32_t HPos() const { return Bars[sbHorizontal].Pos; }
  int32_t VPos() const { return Bars[sbVertical].Pos; }
  const TScrollState& ScrollState(TScrollBarKind Bar) const { return Bars[Bar]; }
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;

  void SetScrollPos(int32_t Pos, TScrollBarKind Bar);
  void SetScrollPositions(int32_t H, int32_t V, bool Apply);
  void SetScrollRange(int32_t Min, int32_t Max, int32_t LineStep, int32_t PageStep,
                      TScrollBarKind Bar);
  void SetScrollParams(int32_t HMin, int32_t HMax, int32_t HPos, int32_t HLine, int32_t HPage,
                       int32_t VMin, int32_t VMax, int32_t VPos, int32_t VLine, int32_t VPage,
                       bool Apply);
  // Moves the window contents by the position changes collected since the
  // last call, once.
  void ApplyScroll();
  // One scroll request as the bars and keys make it.
  void ScrollMessage(TScrollBarKind Bar, TScrollCode Code, int32_t ThumbPos = 0);

  TColor Color() const { return BackgroundColor; }
  void SetColor(TColor Value);

  TQxCanvas& Canvas() { return *CanvasObj; }
  void SetTextMeasurer(const TTextMeasurer* Measurer) { CanvasObj->SetMeasurer(Measurer); }

  void SaveFontAndMeasure(TQxCanvas& ACanvas, const QFont& Font, TTextMetrics& Metrics);
  void RestoreFontAndMeasure(TQxCanvas& ACanvas, TTextMetrics& Metrics);
  static void MeasureWithFont(TQxCanvas& ACanvas, const QFont& Font, TTextMetrics& Metrics);

  QFont SpareFont;
  TTextMetrics TextMetrics;

 protected:
  // Draws the client area Area (client coordinates). Base: gives the canvas
  // the widget font and reads TextMetrics.
  virtual void Paint(const TRect& Area);
  // Base: PgUp, PgDn, Home, End and the arrows scroll; other keys are ignored.
  virtual void KeyDown(QKeyEvent* Event);
  // Moves what the viewport shows by (Dx, Dy) pixels and repaints the strips
  // that come into view.
  virtual void ScrollContents(int32_t Dx, int32_t Dy);

  void paintEvent(QPaintEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;

 private:
  void BarValueChanged(TScrollBarKind Bar, int Value);
  void SyncBarRange(TScrollBarKind Bar);
  void SyncBarPos(TScrollBarKind Bar);
  QScrollBar* BarWidget(TScrollBarKind Bar) const;

  TScrollState Bars[2];
  TColor BackgroundColor = clWhite;
  std::unique_ptr<TQxCanvas> CanvasObj;
  // Set while the bars are being set from the model, so that their signals
  // are not taken for user requests.
  bool SyncingBars = false;
};
