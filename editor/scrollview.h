// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The scrolling drawing surface of the grid editor and the chart control,
// drawn through the canvas and the drawing functions of canvas.h.
//
// How to use it from a view built on top:
// - Derive from TScrollView and override Paint(Area). Call TScrollView::Paint
//   first (it gives Canvas() the widget font and reads TextMetrics), then draw
//   through the free functions of canvas.h onto Canvas(); Area is the client
//   rectangle to repaint. Canvas() is bound to a QPainter only during a paint;
//   outside a paint it is a measure-only canvas, which is what layout
//   measures with.
// - Scrolling: SetScrollParams / SetScrollRange / SetScrollPos /
//   SetScrollPositions store and clamp positions; the window contents move only
//   in ApplyScroll, once for all changes collected since the last one. HPos()
//   and VPos() are the scroll offsets: client = content − (HPos, VPos).
// - Keys: override KeyDown; call TScrollView::KeyDown for keys the view does
//   not handle, which scrolls by line, page or to the ends.
// - Tests and printing can give the canvas a TTextMeasurer of their own
//   (SetTextMeasurer) so that measured heights do not depend on fonts.

#include <QAbstractScrollArea>
#include <QFont>
#include <cstdint>
#include <memory>

#include "canvas.h"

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
