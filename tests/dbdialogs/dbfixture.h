// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Databases made from small process tables, and the program-wide objects the
// dialogs use, for the tests of the database dialogs.

#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "category.h"
#include "dbimport.h"
#include "listboxmm.h"
#include "qxstream.h"
#include "streamregistry.h"
#include "textutil.h"
#include "unitmm.h"
#include "vantdb.h"
#include "vantnode.h"

// One process row: category, sub-category, name, unit, CO2 and mPt values,
// and a comment.
struct TProcessRow {
  TProcessRow(std::string ACategory, std::string ASub, std::string AName, std::string AUnit = "kg",
              std::string ACO2 = "1", std::string APoints = "2", std::string AComment = "")
      : Category(std::move(ACategory)),
        Sub(std::move(ASub)),
        Name(std::move(AName)),
        Unit(std::move(AUnit)),
        CO2(std::move(ACO2)),
        Points(std::move(APoints)),
        Comment(std::move(AComment)) {}
  std::string Category;
  std::string Sub;
  std::string Name;
  std::string Unit;
  std::string CO2;
  std::string Points;
  std::string Comment;
};

inline std::string ProcessCsv(const std::vector<TProcessRow>& Rows) {
  std::string Csv;
  for (size_t C = 0; C < std::size(ProcessCsvColumns); ++C)
    Csv += std::string(C ? "," : "") + ProcessCsvColumns[C];
  Csv += '\n';
  for (const TProcessRow& R : Rows)
    Csv += R.Category + ',' + R.Sub + ",\"" + R.Name + "\"," + R.Unit + ',' + R.CO2 + ',' +
           R.Points + ",,,,,,,,,,,test,\"" + R.Comment + "\"\n";
  return Csv;
}

inline std::unique_ptr<TVantDB> MakeDb(const std::string& Name, const std::string& Method,
                                       int16_t Number, const std::vector<TProcessRow>& Rows) {
  TProcessImport Import = ImportProcessCsv(ProcessCsv(Rows), Name, Method, Number, 45000);
  EXPECT_TRUE(Import.Db) << Import.Reason << " at line " << Import.Line;
  return std::move(Import.Db);
}

// A process of a database by kind and name.
inline TVantBase* ProcessOf(const TVantDB& Db, int Kind, const std::string& Name) {
  TVantBase* Process = nullptr;
  Db.FindProcess(Kind, Name, Process);
  return Process;
}

// Types Text into Widget a character at a time, as a keyboard does; unlike
// QTest::keyClicks also characters beyond ASCII.
inline void TypeChars(QWidget* Widget, const QString& Text) {
  for (QChar C : Text)
    QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(C), Qt::NoModifier);
}

// The program-wide objects that start-up makes and the dialogs rely on.
class DbDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateObjectStream();
    CreateUnitMM();
    CreateListBoxMM();
  }
  void TearDown() override {
    // Each test starts with a fresh manager.
    FreeListBoxMM();
  }
};
