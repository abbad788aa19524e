// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "Chart" window: a separate, non-modal window that charts the lines
// below the current line of the main window, as bars or as a pie, with a
// toolbar to print, copy (colour or monochrome), switch the chart type,
// switch automatic scaling, lock the charted line and stay on top.
//
// How a host uses it (the main window):
// - Create it once at start-up, after the settings object exists and before
//   ReadSettings runs (SettingsStartup): the constructor puts the window's
//   designed bounds into EvSetup as the defaults of GraphFormLeft/Top/Width/
//   Height, which a later read would otherwise not fall back to. Set OnRefreshChart to the
//   main window's RefreshChart: the window calls it when automatic scaling
//   is switched and when the lock is released, to be handed the current
//   selection again.
// - After ReadSettings: RestoreSettings(*EvSetup) applies the saved
//   stay-on-top flag and chart type; when the saved GraphForm flag is set,
//   open it as the View/Chart command does: Graph1Click.
// - Graph1Click: show(), process pending events, then RefreshChart.
// - RefreshChart, only while isVisible(): ShowNode(nullptr, phNone, "", {})
//   with no project open; on the Life cycle page ShowNode(Root, phLifeCycle,
//   Method, Project.PhaseRanges[rgLifeCycle]); on a phase page with a
//   current row ShowNode(RowNode, phProduction/phUse/phDisposal, Method,
//   Project.PhaseRanges[rgLifeCycle]). Call it after every recalculation,
//   page change, selection move and display-mode switch: an unchanged node
//   (compared by its stream image), phase, scale switch and ShowCO2 cost
//   nothing. The node must belong to the open project; the window keeps
//   only a pointer it checks against the tree it is handed, and the
//   node's stream image.
// - UpdateCommands ends with UpdateLock(ProjectOpen).
// - At exit, before WriteSettings: StoreSettings(*EvSetup) writes GraphForm
//   (visibility), the bounds, GraphFormStayOnTop and GraphFormChartType.
// - Closing the window only hides it; it lives until the program ends.
// Every message the window shows goes through DialogService().

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelgraph.h"
#include "vantnode.h"

class QAction;
class QActionGroup;
class QToolBar;
class TEvSetup;
class TOutputMM;
class TQxStream;

// The chart commands every chart window offers, for its chart control:
// the picture on the clipboard (bitmap and SVG) and the chart on paper
// (through Output, else the program-wide OutputMM). An error is shown in a
// message over Parent.
void CopyChart(QWidget* Parent, TKelGraph& Graph, bool Monochrome);
void PrintChart(QWidget* Parent, TKelGraph& Graph, TOutputMM* Output);

class TGraphForm : public QWidget {
  Q_OBJECT
 public:
  explicit TGraphForm(QWidget* Parent = nullptr);
  ~TGraphForm() override;

  // The designed bounds of the window.
  static constexpr int DesignLeft = 446;
  static constexpr int DesignTop = 98;
  static constexpr int DesignWidth = 483;
  static constexpr int DesignHeight = 355;
  static constexpr int HelpContext = 2001;
  // The size a window opens with when the user has not sized it, in
  // average characters and lines of its font.
  static constexpr int DefaultChars = 190;
  static constexpr int DefaultLines = 30;

  // The main window's RefreshChart.
  std::function<void()> OnRefreshChart;
  // Where Print1Click prints; the program-wide OutputMM when none is set.
  TOutputMM* Output = nullptr;

  // Charts Node for Phase (phLifeCycle .. phDisposal); nil clears the chart
  // and releases the lock. Process lines and additional life cycles chart
  // their parent. LifeCycleRange is the axis used when automatic scaling is
  // off. Method is the method name for the footer (Windows-1252).
  void ShowNode(TVantNode* Node, int Phase, const std::string& Method,
                const TRange& LifeCycleRange);

  int ChartType() const { return Graph->ChartType(); }
  void SetChartType(int Type);
  bool AutoScale() const { return AutoScaleOn; }
  void SetAutoScale(bool On);
  bool Locked() const { return LockedOn; }
  void SetLocked(bool On);
  bool StayOnTop() const { return StayOnTopOn; }
  void SetStayOnTop(bool On);
  // With no project open the lock is released and "Lock item" disabled.
  void UpdateLock(bool ProjectOpen);

  // The toolbar's commands.
  void Copy1Click(bool Monochrome);
  void Print1Click();
  void BarChartSpeedBtnClick() { SetChartType(ctBar); }
  void PieChartSpeedBtnClick() { SetChartType(ctPie); }

  void RestoreSettings(const TEvSetup& Setup);
  void StoreSettings(TEvSetup& Setup) const;

  // Where a window of Size (its frame included) opens beside Main, both
  // frame rectangles, on a screen whose free area is Screen: right of Main,
  // else left of it, else at the screen's bottom right edge over Main's lower
  // part, away from its menu and toolbar; always within Screen.
  static QRect BesideWindow(const QRect& Main, const QSize& Size, const QRect& Screen);
  // Bounds moved and, when larger than the screen, shrunk into it.
  static QRect IntoScreen(const QRect& Bounds, const QRect& Screen);
  // The size a chart window opens with: the example kettle's bar labels fit
  // on two lines in it.
  QSize DefaultSize() const;

  // What is charted: the node (none while nothing is), its phase.
  const TVantNode* ShownNode() const { return Node; }
  int ShownPhase() const { return Phase; }
  // How often the chart was rebuilt; tests see whether a call did anything.
  int RebuildCount() const { return Rebuilds; }

  TKelGraph* Graph = nullptr;
  QToolBar* ToolBar = nullptr;
  QAction* PrintAction = nullptr;
  QAction* CopyColorAction = nullptr;
  QAction* CopyMonoAction = nullptr;
  QAction* BarChartAction = nullptr;
  QAction* PieChartAction = nullptr;
  QAction* AutoScaleAction = nullptr;
  QAction* LockItemAction = nullptr;
  QAction* StayOnTopAction = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void Rebuild(const std::string& Method, const TRange& LifeCycleRange);
  void RefreshChart();
  void SyncButtons();
  // The bounds a window that the user has not placed yet opens with.
  QRect DefaultBounds() const;
  // The free area of the screen the window or its main window stands on.
  QRect ScreenArea() const;

  TVantNode* Node = nullptr;
  // The stream image of the node as last charted: a change of the node, or
  // of anything below it, changes its image.
  std::vector<uint8_t> NodeImage;
  std::unique_ptr<TQxStream> ImageStream;
  bool HasImage = false;
  int Phase = phNone;
  bool AutoScaleOn = true;
  bool DrawnAutoScale = true;
  bool DrawnCO2 = false;
  bool StayOnTopOn = false;
  bool LockedOn = false;
  // Set while the stay-on-top style changes, which hides and shows the window.
  bool ChangingStyle = false;
  int Rebuilds = 0;
};
