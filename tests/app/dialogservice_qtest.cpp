#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>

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
