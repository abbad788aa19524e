#pragma once

#include <QIcon>

// The toolbar's pictures, drawn in code so that they follow no theme.
enum class TToolIcon {
  New,
  Open,
  Save,
  Print,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  Delete,
  AddPart,
  AddProcess,
  AddLifeCycle,
  Bars,
  Values,
  Points,
  CO2,
  Chart,
};
QIcon ToolIcon(TToolIcon Which);
