// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "dialogservice.h"
#include "textutil.h"

// The scripted answerer sees the core's messages too, converted to the
// screen's text, and answers from its queues in order.
TEST(DialogService, ScriptedAnswersAndCoreMessages) {
  TScriptedDialogs Dialogs;
  Dialogs.Answers = {TMsgResult::No, TMsgResult::Cancel};
  Dialogs.Files = {QStringLiteral("/tmp/a.vpj"), QStringLiteral("/tmp/b.vpd\n/tmp/c.vpd")};

  EXPECT_EQ(
      ShowMessage(TMsgType::Confirmation, "Data has changed. Save?", TMsgButtons::YesNoCancel),
      TMsgResult::No);
  EXPECT_EQ(DialogService().Message(nullptr, TMsgType::Confirmation, QStringLiteral("Q"),
                                    TMsgButtons::YesNo),
            TMsgResult::Cancel);
  // An empty queue answers the default: Ok, or Yes for a question.
  EXPECT_EQ(ShowMessage(TMsgType::Error, "caf\xE9\rline"), TMsgResult::Ok);
  ASSERT_EQ(Dialogs.Messages.size(), 3u);
  EXPECT_EQ(Dialogs.Messages[2].Text, QString::fromUtf8("caf\xC3\xA9\nline"));
  EXPECT_EQ(Dialogs.Messages[2].Type, TMsgType::Error);

  EXPECT_EQ(DialogService().OpenFileName(nullptr, "Open", "/tmp", "*.vpj"), "/tmp/a.vpj");
  EXPECT_EQ(DialogService().OpenFileNames(nullptr, "Open", "/tmp", "*.vpd"),
            QStringList({"/tmp/b.vpd", "/tmp/c.vpd"}));
  EXPECT_TRUE(DialogService().SaveFileName(nullptr, "Save", "/tmp", "*.vpj", {}).isEmpty());
  EXPECT_TRUE(Dialogs.FileDialogs.back().Save);

  QDialog Dialog;
  Dialog.setWindowTitle(QStringLiteral("Databases"));
  EXPECT_EQ(DialogService().Exec(&Dialog), QDialog::Rejected);
  Dialogs.OnExec = [](QDialog*) { return int(QDialog::Accepted); };
  EXPECT_EQ(DialogService().Exec(&Dialog), QDialog::Accepted);
  EXPECT_EQ(Dialogs.DialogsRun, std::vector<QString>({"Databases", "Databases"}));
}

// Scripted answerers nest; each gives back what it replaced.
TEST(DialogService, NestedAnswerersRestore) {
  TScriptedDialogs Outer;
  {
    TScriptedDialogs Inner;
    ShowMessage(TMsgType::Information, "inner");
    EXPECT_EQ(Inner.Messages.size(), 1u);
  }
  ShowMessage(TMsgType::Information, "outer");
  ASSERT_EQ(Outer.Messages.size(), 1u);
  EXPECT_EQ(Outer.Messages[0].Text, "outer");
  EXPECT_EQ(&DialogService(), &Outer);
}

// The real file dialogs start in a folder that exists; a missing folder is
// never taken for a file name.
TEST(DialogService, FileDialogsStartInAFolderThatExists) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString D = Dir.path();
  ASSERT_TRUE(QDir(D).mkpath("Vantor"));
  const struct {
    QString Given, Start;
  } Cases[] = {
      {D + "/Vantor", D + "/Vantor"},
      {D + "/Vantor/Project", D + "/Vantor"},
      {D + "/Gone/Vantor/Project", D},
      {D + "/Vantor/new.vpj", D + "/Vantor/new.vpj"},
      {D + "/Vantor/Project/*.VPJ", D + "/Vantor/*.VPJ"},
      {QString(), QString()},
  };
  for (const auto& C : Cases) EXPECT_EQ(FileDialogStart(C.Given), C.Start) << C.Given.toStdString();
}

// The question before overwriting a file that changed: Save As first and
// the default (Enter), Overwrite, Cancel (Escape). With VANTOR_GRAB_DIR set,
// a picture of the box is left there.
TEST(DialogService, TheOverwriteQuestionOffersSaveAsFirst) {
  TQtDialogService Real;
  struct TCase {
    int Key;  // 0: the Overwrite button is clicked
    TMsgResult Answer;
  };
  const TCase Cases[] = {{Qt::Key_Return, TMsgResult::SaveAs},
                         {Qt::Key_Escape, TMsgResult::Cancel},
                         {0, TMsgResult::Overwrite}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Key);
    QStringList Buttons;
    QTimer::singleShot(0, [&] {
      auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(Box, nullptr);
      for (QAbstractButton* B : Box->buttons()) Buttons << B->text();
      const QString Folder = qEnvironmentVariable("VANTOR_GRAB_DIR");
      if (!Folder.isEmpty() && C.Key == Qt::Key_Return) {
        QDir().mkpath(Folder);
        Box->grab().save(Folder + "/overwrite-question.png");
      }
      if (C.Key != 0) {
        QTest::keyClick(Box, Qt::Key(C.Key));
        return;
      }
      for (QAbstractButton* B : Box->buttons())
        if (B->text() == "&Overwrite") B->click();
    });
    EXPECT_EQ(Real.Message(nullptr, TMsgType::Warning,
                           QStringLiteral("The project file \"/tmp/K\u00fcche.vpj\" was changed by "
                                          "another program."),
                           TMsgButtons::SaveAsOverwriteCancel),
              C.Answer);
    EXPECT_TRUE(Buttons.contains("Save &As...")) << Buttons.join(',').toStdString();
  }
}
