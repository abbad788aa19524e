// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrollview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

TScrollView::TScrollView(QWidget* Parent)
    : QAbstractScrollArea(Parent), CanvasObj(std::make_unique<TQxCanvas>(font())) {
  resize(200, 100);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::StyledPanel);
  SetColor(clWhite);
  for (TScrollBarKind Bar : {sbHorizontal, sbVertical}) {
    QScrollBar* W = BarWidget(Bar);
    // The content follows the thumb only when it is released.
    W->setTracking(false);
    connect(W, &QScrollBar::valueChanged, this,
            [this, Bar](int Value) { BarValueChanged(Bar, Value); });
    connect(W, &QScrollBar::sliderMoved, this, [this, Bar](int Value) {
      if (!SyncingBars) ScrollMessage(Bar, scTrack, Value);
    });
    SyncBarRange(Bar);
    SyncBarPos(Bar);
  }
}

TScrollView::~TScrollView() = default;

QScrollBar* TScrollView::BarWidget(TScrollBarKind Bar) const {
  return Bar == sbHorizontal ? horizontalScrollBar() : verticalScrollBar();
}

int32_t TScrollView::ClientWidth() const {
  return viewport()->width();
}
int32_t TScrollView::ClientHeight() const {
  return viewport()->height();
}

void TScrollView::SetColor(TColor Value) {
  BackgroundColor = Value;
  viewport()->update();
}

void TScrollView::SetScrollPos(int32_t Pos, TScrollBarKind Bar) {
  TScrollState& S = Bars[Bar];
  const int32_t Clamped = std::max(S.Min, std::min(Pos, S.Max));
  if (Clamped != S.Pos) {
    if (!S.Changed) {
      S.OldPos = S.Pos;
      S.Changed = true;
    }
    S.Pos = Clamped;
  }
  SyncBarPos(Bar);
}

void TScrollView::SetScrollPositions(int32_t H, int32_t V, bool Apply) {
  SetScrollPos(H, sbHorizontal);
  SetScrollPos(V, sbVertical);
  if (Apply) ApplyScroll();
}

void TScrollView::SetScrollRange(int32_t Min, int32_t Max, int32_t LineStep, int32_t PageStep,
                                 TScrollBarKind Bar) {
  TScrollState& S = Bars[Bar];
  S.Min = Min;
  S.Max = Max;
  S.LineStep = LineStep;
  S.PageStep = PageStep;
  SyncBarRange(Bar);
}

void TScrollView::SetScrollParams(int32_t HMin, int32_t HMax, int32_t HPos, int32_t HLine,
                                  int32_t HPage, int32_t VMin, int32_t VMax, int32_t VPos,
                                  int32_t VLine, int32_t VPage, bool Apply) {
  SetScrollRange(HMin, std::max(HMin, HMax), HLine, HPage, sbHorizontal);
  SetScrollRange(VMin, std::max(VMin, VMax), VLine, VPage, sbVertical);
  SetScrollPos(HPos, sbHorizontal);
  SetScrollPos(VPos, sbVertical);
  if (Apply) ApplyScroll();
}

void TScrollView::ApplyScroll() {
  TScrollState& H = Bars[sbHorizontal];
  TScrollState& V = Bars[sbVertical];
  if (!H.Changed && !V.Changed) return;
  const int32_t Dx = H.Changed ? H.OldPos - H.Pos : 0;
  const int32_t Dy = V.Changed ? V.OldPos - V.Pos : 0;
  H.OldPos = H.Pos;
  V.OldPos = V.Pos;
  H.Changed = false;
  V.Changed = false;
  if (Dx != 0 || Dy != 0) ScrollContents(Dx, Dy);
}

void TScrollView::ScrollMessage(TScrollBarKind Bar, TScrollCode Code, int32_t ThumbPos) {
  const TScrollState& S = Bars[Bar];
  int32_t Pos = S.Pos;
  switch (Code) {
    case scLineUp:
      Pos -= S.LineStep;
      break;
    case scLineDown:
      Pos += S.LineStep;
      break;
    case scPageUp:
      Pos -= S.PageStep;
      break;
    case scPageDown:
      Pos += S.PageStep;
      break;
    case scPosition:
      Pos = ThumbPos;
      break;
    case scTop:
      Pos = S.Min;
      break;
    case scBottom:
      Pos = S.Max;
      break;
    case scTrack:
    case scEndScroll:
      ApplyScroll();
      return;
  }
  SetScrollPos(Pos, Bar);
  ApplyScroll();
}

void TScrollView::ScrollContents(int32_t Dx, int32_t Dy) {
  viewport()->scroll(Dx, Dy);
}

void TScrollView::SyncBarRange(TScrollBarKind Bar) {
  const TScrollState& S = Bars[Bar];
  QScrollBar* W = BarWidget(Bar);
  SyncingBars = true;
  if (W->minimum() != S.Min || W->maximum() != S.Max) W->setRange(S.Min, std::max(S.Min, S.Max));
  W->setSingleStep(std::max(0, S.LineStep));
  W->setPageStep(std::max(0, S.PageStep));
  SyncingBars = false;
  // A narrower range may have moved the bar's value; the model keeps its own.
  SyncBarPos(Bar);
}

void TScrollView::SyncBarPos(TScrollBarKind Bar) {
  QScrollBar* W = BarWidget(Bar);
  if (W->value() == Bars[Bar].Pos) return;
  SyncingBars = true;
  W->setValue(Bars[Bar].Pos);
  SyncingBars = false;
}

void TScrollView::BarValueChanged(TScrollBarKind Bar, int Value) {
  if (SyncingBars) return;
  ScrollMessage(Bar, scPosition, Value);
}

void TScrollView::scrollContentsBy(int, int) {
  // The bars do not move the contents by themselves: ApplyScroll does.
}

void TScrollView::SaveFontAndMeasure(TQxCanvas& ACanvas, const QFont& Font, TTextMetrics& Metrics) {
  SpareFont = ACanvas.Font();
  MeasureWithFont(ACanvas, Font, Metrics);
}

void TScrollView::RestoreFontAndMeasure(TQxCanvas& ACanvas, TTextMetrics& Metrics) {
  MeasureWithFont(ACanvas, SpareFont, Metrics);
}

void TScrollView::MeasureWithFont(TQxCanvas& ACanvas, const QFont& Font, TTextMetrics& Metrics) {
  ACanvas.SetFont(Font);
  Metrics = ACanvas.TextMeasurer().Metrics();
}

void TScrollView::Paint(const TRect&) {
  MeasureWithFont(*CanvasObj, font(), TextMetrics);
}

void TScrollView::paintEvent(QPaintEvent* Event) {
  QPainter P(viewport());
  P.fillRect(Event->rect(), ToQColor(BackgroundColor, palette()));
  CanvasObj->Palette = palette();
  // The canvas leaves the painter even when painting throws.
  struct TUnbind {
    TQxCanvas& Canvas;
    ~TUnbind() { Canvas.SetPainter(nullptr); }
  } Unbind{*CanvasObj};
  CanvasObj->SetPainter(&P);
  Paint(TRect::FromQRect(Event->rect()));
}

void TScrollView::KeyDown(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_PageUp:
      ScrollMessage(sbVertical, scPageUp);
      break;
    case Qt::Key_PageDown:
      ScrollMessage(sbVertical, scPageDown);
      break;
    case Qt::Key_Home:
      ScrollMessage(sbVertical, scTop);
      break;
    case Qt::Key_End:
      ScrollMessage(sbVertical, scBottom);
      break;
    case Qt::Key_Up:
      ScrollMessage(sbVertical, scLineUp);
      break;
    case Qt::Key_Down:
      ScrollMessage(sbVertical, scLineDown);
      break;
    case Qt::Key_Left:
      ScrollMessage(sbHorizontal, scLineUp);
      break;
    case Qt::Key_Right:
      ScrollMessage(sbHorizontal, scLineDown);
      break;
    default:
      Event->ignore();
      return;
  }
  Event->accept();
}

void TScrollView::keyPressEvent(QKeyEvent* Event) {
  KeyDown(Event);
}

void TScrollView::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  viewport()->update();
}
