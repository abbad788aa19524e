// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

#include "dialogservice.h"
#include "displaymode.h"
#include "evsetup.h"
#include "nodechart.h"
#include "outputmm.h"
#include "qttext.h"
#include "qxstream.h"
#include "textutil.h"
#include "unitmm.h"
#include "version.h"

namespace {

enum class TIcon { Print, CopyColor, CopyMono, Bar, Pie, AutoScale, Lock, OnTop };

// The toolbar's pictures, drawn in the palette's text colour so that they
// suit a dark palette too.
QIcon MakeIcon(TIcon Kind, const QPalette& Palette) {
  QPixmap Pixmap(20, 20);
  Pixmap.fill(Qt::transparent);
  QPainter P(&Pixmap);
  P.setRenderHint(QPainter::Antialiasing, true);
  const QColor Ink = Palette.color(QPalette::ButtonText);
  P.setPen(QPen(Ink, 1.2));
  switch (Kind) {
    case TIcon::Print:
      P.drawRect(QRectF(5.5, 2.5, 9, 5));
      P.drawRoundedRect(QRectF(2.5, 7.5, 15, 7), 1.5, 1.5);
      P.fillRect(QRectF(5.5, 12.5, 9, 5.5), Palette.color(QPalette::Base));
      P.drawRect(QRectF(5.5, 12.5, 9, 5.5));
      break;
    case TIcon::CopyColor:
    case TIcon::CopyMono: {
      P.drawRect(QRectF(2.5, 2.5, 10, 12));
      const QRectF Front(7.5, 5.5, 10, 12);
      P.fillRect(Front, Palette.color(QPalette::Base));
      P.drawRect(Front);
      const bool Mono = Kind == TIcon::CopyMono;
      P.fillRect(QRectF(9.5, 11, 2, 5), Mono ? Ink : QColor(0, 128, 0));
      P.fillRect(QRectF(12, 8, 2, 8), Mono ? Ink : QColor(0, 0, 255));
      P.fillRect(QRectF(14.5, 10, 2, 6), Mono ? Ink : QColor(255, 0, 0));
      break;
    }
    case TIcon::Bar:
      P.drawLine(QPointF(2.5, 2), QPointF(2.5, 17.5));
      P.drawLine(QPointF(2.5, 17.5), QPointF(18, 17.5));
      P.fillRect(QRectF(5, 9, 3, 8), QColor(0, 128, 0));
      P.fillRect(QRectF(9.5, 4, 3, 13), QColor(0, 0, 255));
      P.fillRect(QRectF(14, 11, 3, 6), QColor(255, 0, 0));
      break;
    case TIcon::Pie: {
      const QRectF Square(2.5, 2.5, 15, 15);
      const QColor Colours[3] = {QColor(0, 128, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
      const double Spans[3] = {150, 120, 90};
      double Start = 0;
      for (int I = 0; I < 3; ++I) {
        QPainterPath Path;
        Path.moveTo(Square.center());
        Path.arcTo(Square, Start, Spans[I]);
        Path.closeSubpath();
        P.fillPath(Path, Colours[I]);
        Start += Spans[I];
      }
      P.drawEllipse(Square);
      break;
    }
    case TIcon::AutoScale:
      P.drawLine(QPointF(4.5, 2), QPointF(4.5, 18));
      for (int Y = 3; Y <= 17; Y += 7) P.drawLine(QPointF(2, Y + 0.5), QPointF(4.5, Y + 0.5));
      P.drawLine(QPointF(11, 3), QPointF(11, 17));
      P.drawLine(QPointF(11, 3), QPointF(8, 6.5));
      P.drawLine(QPointF(11, 3), QPointF(14, 6.5));
      P.drawLine(QPointF(11, 17), QPointF(8, 13.5));
      P.drawLine(QPointF(11, 17), QPointF(14, 13.5));
      break;
    case TIcon::Lock:
      P.drawArc(QRectF(6, 2.5, 8, 10), 0, 180 * 16);
      P.drawLine(QPointF(6, 7.5), QPointF(6, 9));
      P.drawLine(QPointF(14, 7.5), QPointF(14, 9));
      P.fillRect(QRectF(4, 9, 12, 9), Ink);
      break;
    case TIcon::OnTop:
      P.drawRect(QRectF(2.5, 8.5, 11, 9));
      P.fillRect(QRectF(7, 3, 11, 9), Palette.color(QPalette::Base));
      P.drawRect(QRectF(7.5, 3.5, 10, 8));
      P.fillRect(QRectF(7.5, 3.5, 10, 2.5), Ink);
      break;
  }
  return QIcon(Pixmap);
}

// Whether Target is Root or stands below it; only pointers are compared,
// so Target may be a node that no longer exists.
bool InTree(const TVantNode& Root, const TVantNode* Target) {
  if (&Root == Target) return true;
  for (int I = 0; I < Root.ChildCount(); ++I)
    if (InTree(*Root.ChildAt(I), Target)) return true;
  return false;
}

const TVantNode& TreeRoot(const TVantNode& Node) {
  const TVantNode* Root = &Node;
  while (Root->Parent) Root = Root->Parent;
  return *Root;
}

}  // namespace

TGraphForm::TGraphForm(QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Chart"));
  setObjectName(QStringLiteral("GraphForm"));
  resize(DesignWidth, DesignHeight);
  move(DesignLeft, DesignTop);
  setMinimumSize(DesignWidth, DesignHeight);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  ToolBar = new QToolBar(this);
  ToolBar->setFixedHeight(30);
  ToolBar->setIconSize(QSize(20, 20));
  Layout->addWidget(ToolBar);
  Graph = new TKelGraph(this);
  Graph->setAccessibleName(QStringLiteral("Chart"));
  Layout->addWidget(Graph, 1);

  auto Add = [&](TIcon Icon, const QString& Hint, bool Checkable) {
    QAction* A = ToolBar->addAction(MakeIcon(Icon, palette()), Hint);
    A->setToolTip(Hint);
    A->setCheckable(Checkable);
    A->setData(static_cast<int>(Icon));
    return A;
  };
  PrintAction = Add(TIcon::Print, QStringLiteral("Print"), false);
  CopyColorAction = Add(TIcon::CopyColor, QStringLiteral("Copy color chart to clipboard"), false);
  CopyMonoAction =
      Add(TIcon::CopyMono, QStringLiteral("Copy monochrome chart to clipboard"), false);
  ToolBar->addSeparator();
  BarChartAction = Add(TIcon::Bar, QStringLiteral("Bar chart"), true);
  PieChartAction = Add(TIcon::Pie, QStringLiteral("Pie chart"), true);
  auto* Types = new QActionGroup(this);
  Types->setExclusive(true);
  Types->addAction(BarChartAction);
  Types->addAction(PieChartAction);
  ToolBar->addSeparator();
  AutoScaleAction = Add(TIcon::AutoScale, QStringLiteral("Auto scale"), true);
  LockItemAction = Add(TIcon::Lock, QStringLiteral("Lock item"), true);
  StayOnTopAction = Add(TIcon::OnTop, QStringLiteral("Stay on top"), true);
  // The tool buttons take no keyboard focus: every command has a key of its
  // own while the chart window is active.
  const std::pair<QAction*, QKeySequence> Keys[] = {
      {PrintAction, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {CopyColorAction, QKeySequence(Qt::CTRL | Qt::Key_C)},
      {CopyMonoAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
      {BarChartAction, QKeySequence(Qt::CTRL | Qt::Key_B)},
      {PieChartAction, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {AutoScaleAction, QKeySequence(Qt::CTRL | Qt::Key_A)},
      {LockItemAction, QKeySequence(Qt::CTRL | Qt::Key_L)},
      {StayOnTopAction, QKeySequence(Qt::CTRL | Qt::Key_T)},
  };
  for (const auto& [Action, Key] : Keys) {
    Action->setShortcut(Key);
    Action->setShortcutContext(Qt::WindowShortcut);
  }

  // No error of a command leaves it (Guarded).
  connect(PrintAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { Print1Click(); }); });
  connect(CopyColorAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { Copy1Click(false); }); });
  connect(CopyMonoAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { Copy1Click(true); }); });
  connect(BarChartAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { BarChartSpeedBtnClick(); }); });
  connect(PieChartAction, &QAction::triggered, this,
          [this] { Guarded(this, [this] { PieChartSpeedBtnClick(); }); });
  connect(AutoScaleAction, &QAction::triggered, this,
          [this](bool On) { Guarded(this, [this, On] { SetAutoScale(On); }); });
  connect(LockItemAction, &QAction::triggered, this,
          [this](bool On) { Guarded(this, [this, On] { SetLocked(On); }); });
  connect(StayOnTopAction, &QAction::triggered, this,
          [this](bool On) { Guarded(this, [this, On] { SetStayOnTop(On); }); });

  // The chart writes its values as the rest of the program does.
  Graph->SetValueText([](double X) { return ImpactText(X); });
  Graph->MarkReady();
  SyncButtons();
  if (EvSetup) EvSetup->SetGraphFormDefaults(DesignLeft, DesignTop, DesignWidth, DesignHeight);
}

TGraphForm::~TGraphForm() {
  Graph->SetValueText(nullptr);
}

void TGraphForm::SyncButtons() {
  BarChartAction->setChecked(Graph->ChartType() == ctBar);
  PieChartAction->setChecked(Graph->ChartType() == ctPie);
  AutoScaleAction->setChecked(AutoScaleOn);
  LockItemAction->setChecked(LockedOn);
  StayOnTopAction->setChecked(StayOnTopOn);
}

void TGraphForm::RefreshChart() {
  if (OnRefreshChart) OnRefreshChart();
}

void TGraphForm::SetChartType(int Type) {
  Type = Type == ctPie ? ctPie : ctBar;
  if (Type != Graph->ChartType()) Graph->SetChartType(Type);
  SyncButtons();
}

void TGraphForm::SetAutoScale(bool On) {
  if (On == AutoScaleOn) {
    SyncButtons();
    return;
  }
  AutoScaleOn = On;
  SyncButtons();
  RefreshChart();
}

void TGraphForm::SetLocked(bool On) {
  if (On == LockedOn) {
    SyncButtons();
    return;
  }
  LockedOn = On;
  SyncButtons();
  if (!On) RefreshChart();
}

void TGraphForm::SetStayOnTop(bool On) {
  if (On == StayOnTopOn) {
    SyncButtons();
    return;
  }
  StayOnTopOn = On;
  // Changing the window's style hides it; it comes back where it was, and
  // that is no new showing of the window.
  const QRect Bounds = geometry();
  const bool WasVisible = isVisible();
  ChangingStyle = true;
  setWindowFlag(Qt::WindowStaysOnTopHint, On);
  if (WasVisible) {
    setGeometry(Bounds);
    show();
  }
  ChangingStyle = false;
  SyncButtons();
}

void TGraphForm::UpdateLock(bool ProjectOpen) {
  if (!ProjectOpen) SetLocked(false);
  LockItemAction->setEnabled(ProjectOpen);
}

void TGraphForm::ShowNode(TVantNode* ANode, int APhase, const std::string& Method,
                          const TRange& LifeCycleRange) {
  if (ANode) {
    if (LockedOn) {
      // The locked line may have been deleted since: it is only taken while
      // it still stands in the tree handed in.
      if (Node && InTree(TreeRoot(*ANode), Node)) {
        ANode = Node;
        APhase = Phase;
      } else {
        LockedOn = false;
        SyncButtons();
      }
    }
    ANode = ChartedLine(ANode);
  } else if (LockedOn) {
    LockedOn = false;
    SyncButtons();
  }

  // The node's image tells whether anything of it changed since the last
  // rebuild: the same comparison as with a copy of it, without the copy.
  // A stream of the window's own, with the program's classes: the image of
  // the program-wide stream may be in use by whoever let this call happen.
  std::vector<uint8_t> Image;
  if (ANode && ObjectStream) {
    if (!ImageStream) {
      ImageStream = std::make_unique<TQxStream>();
      ImageStream->ShareRegistry(*ObjectStream);
    }
    ImageStream->WriteRoot(ANode);
    Image = ImageStream->Image();
  }
  const bool SameNode =
      ANode == Node && (ANode ? ObjectStream && HasImage && Image == NodeImage : !HasImage);
  if (APhase == Phase && AutoScaleOn == DrawnAutoScale && ShowCO2 == DrawnCO2 && SameNode) return;

  Node = ANode;
  NodeImage = std::move(Image);
  HasImage = ANode != nullptr;
  Phase = ANode ? APhase : phNone;
  DrawnAutoScale = AutoScaleOn;
  DrawnCO2 = ShowCO2;
  Rebuild(Method, LifeCycleRange);
}

void TGraphForm::Rebuild(const std::string& Method, const TRange& LifeCycleRange) {
  ++Rebuilds;
  Graph->PrintTitle = ProgramTitle;
  Graph->PrintHeading = TranslateText("Chart");
  FillNodeChart(Graph->Chart(), Node, Phase, Method, LifeCycleRange, AutoScaleOn);
  Graph->Refresh();
}

void CopyChart(QWidget* Parent, TKelGraph& Graph, bool Monochrome) {
  try {
    Graph.CopyPicture(Monochrome);
  } catch (const std::exception& E) {
    DialogService().Message(Parent, TMsgType::Error, QtText(E.what()));
  }
}

void PrintChart(QWidget* Parent, TKelGraph& Graph, TOutputMM* Output) {
  try {
    TOutputMM* Target = Output ? Output : OutputMM;
    if (Target) Graph.Print(*Target);
  } catch (const std::exception& E) {
    DialogService().Message(Parent, TMsgType::Error, QtText(E.what()));
  }
}

void TGraphForm::Copy1Click(bool Monochrome) {
  CopyChart(this, *Graph, Monochrome);
}

void TGraphForm::Print1Click() {
  PrintChart(this, *Graph, Output);
}

void TGraphForm::RestoreSettings(const TEvSetup& Setup) {
  SetStayOnTop(Setup.GraphFormStayOnTop);
  SetChartType(Setup.GraphFormChartType);
}

void TGraphForm::StoreSettings(TEvSetup& Setup) const {
  Setup.GraphForm = isVisible();
  // A window never shown keeps its place beside the main window as it
  // stands now.
  const QRect Bounds = isVisible()             ? geometry()
                       : Setup.GraphFormPlaced ? QRect(Setup.GraphFormLeft, Setup.GraphFormTop,
                                                       Setup.GraphFormWidth, Setup.GraphFormHeight)
                                               : DefaultBounds();
  Setup.GraphFormLeft = Bounds.left();
  Setup.GraphFormTop = Bounds.top();
  Setup.GraphFormWidth = Bounds.width();
  Setup.GraphFormHeight = Bounds.height();
  Setup.GraphFormStayOnTop = StayOnTopOn;
  Setup.GraphFormChartType = static_cast<uint8_t>(Graph->ChartType());
}

QRect TGraphForm::BesideWindow(const QRect& Main, const QSize& Size, const QRect& Screen) {
  const int Width = std::min(Size.width(), Screen.width());
  const int Height = std::min(Size.height(), Screen.height());
  const int Top = std::clamp(Main.top(), Screen.top(), Screen.bottom() + 1 - Height);
  if (Main.right() + Width <= Screen.right()) return {Main.right() + 1, Top, Width, Height};
  if (Main.left() - Width >= Screen.left()) return {Main.left() - Width, Top, Width, Height};
  return {Screen.right() + 1 - Width, Screen.bottom() + 1 - Height, Width, Height};
}

QRect TGraphForm::IntoScreen(const QRect& Bounds, const QRect& Screen) {
  if (Screen.isEmpty()) return Bounds;
  const int Width = std::min(Bounds.width(), Screen.width());
  const int Height = std::min(Bounds.height(), Screen.height());
  return {std::clamp(Bounds.left(), Screen.left(), Screen.right() + 1 - Width),
          std::clamp(Bounds.top(), Screen.top(), Screen.bottom() + 1 - Height), Width, Height};
}

QSize TGraphForm::DefaultSize() const {
  // In characters and lines of the window's font, so that a larger font
  // gets a larger window.
  const QFontMetrics Metrics(font());
  return QSize(std::max(DesignWidth, DefaultChars * Metrics.averageCharWidth()),
               std::max(DesignHeight, DefaultLines * Metrics.height()));
}

QRect TGraphForm::ScreenArea() const {
  const QWidget* Main = parentWidget() ? parentWidget()->window() : nullptr;
  const QScreen* Screen = Main && Main->screen() ? Main->screen() : screen();
  return Screen ? Screen->availableGeometry() : QRect();
}

QRect TGraphForm::DefaultBounds() const {
  const QSize Size = DefaultSize();
  const QWidget* Main = parentWidget() ? parentWidget()->window() : nullptr;
  const QRect Screen = ScreenArea();
  if (!Main || !Main->isVisible() || Screen.isEmpty())
    return {DesignLeft, DesignTop, Size.width(), Size.height()};
  // The frame the window manager puts around the main window will stand
  // around this one as well.
  const QRect Frame = Main->frameGeometry(), Inner = Main->geometry();
  const QMargins Decoration(Inner.left() - Frame.left(), Inner.top() - Frame.top(),
                            Frame.right() - Inner.right(), Frame.bottom() - Inner.bottom());
  const QSize Outer = Size.grownBy(Decoration);
  return BesideWindow(Frame, Outer, Screen).marginsRemoved(Decoration);
}

void TGraphForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (ChangingStyle || Event->spontaneous()) return;
  if (EvSetup) {
    const QRect Bounds = EvSetup->GraphFormPlaced
                             ? QRect(EvSetup->GraphFormLeft, EvSetup->GraphFormTop,
                                     std::max(EvSetup->GraphFormWidth, DesignWidth),
                                     std::max(EvSetup->GraphFormHeight, DesignHeight))
                             : DefaultBounds();
    // A place saved on another screen, or a screen grown smaller since, must
    // not leave the window out of reach.
    setGeometry(IntoScreen(Bounds, ScreenArea()));
    EvSetup->GraphForm = true;
    EvSetup->GraphFormPlaced = true;
  }
  if (LockedOn) {
    LockedOn = false;
    SyncButtons();
  }
}

void TGraphForm::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  if (ChangingStyle || Event->spontaneous()) return;
  // Where the user left the window is where it shows again.
  if (EvSetup) {
    EvSetup->GraphFormLeft = x();
    EvSetup->GraphFormTop = y();
    EvSetup->GraphFormWidth = width();
    EvSetup->GraphFormHeight = height();
  }
  NodeImage.clear();
  HasImage = false;
  Node = nullptr;
  Phase = phNone;
}

void TGraphForm::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // The pictures follow a new palette (a style with dark colours).
  if (Event->type() == QEvent::PaletteChange && ToolBar)
    for (QAction* A : ToolBar->actions())
      if (A->data().isValid())
        A->setIcon(MakeIcon(static_cast<TIcon>(A->data().toInt()), palette()));
  // The line under the chart is written in the language in use: the chart
  // is built again, for the same line too, once the change is through.
  if (Event->type() == QEvent::LanguageChange) {
    HasImage = false;
    if (isVisible())
      QMetaObject::invokeMethod(
          this, [this] { RefreshChart(); }, Qt::QueuedConnection);
  }
}

void TGraphForm::closeEvent(QCloseEvent* Event) {
  Event->ignore();
  hide();
  if (EvSetup) EvSetup->GraphForm = false;
}
