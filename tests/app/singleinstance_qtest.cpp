// SPDX-License-Identifier: GPL-3.0-or-later
// One window per user and session: a second start hands its files to the
// running one over a local socket; a socket left behind is taken over, and
// a listener that does not answer lets the second start run on its own.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <thread>

#include "singleinstance.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Name = Dir.path() + "/vantor-test.socket";
  }
  // HandOver as a second program runs it, while this thread answers as the
  // first program's event loop does.
  THandOver HandOverFromAnotherThread(const QStringList& Files, int TimeoutMs = 5000) {
    std::atomic<bool> Done = false;
    THandOver Result = THandOver::NoServer;
    std::thread Second([&] {
      Result = HandOver(Name, Files, TimeoutMs);
      Done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return Done.load(); }, TimeoutMs + 5000));
    Second.join();
    return Result;
  }
  QTemporaryDir Dir;
  QString Name;
};

TEST_F(SingleInstanceTest, TheRunningProgramTakesTheFilesOfASecondStart) {
  EXPECT_EQ(HandOver(Name, {"/a.vpj"}, 1000), THandOver::NoServer) << "nothing runs yet";
  TInstanceServer First;
  ASSERT_TRUE(First.Listen(Name));
  std::vector<QStringList> Received;
  First.OnFiles = [&](const QStringList& Files) { Received.push_back(Files); };

  const QStringList Files{"/home/u/a b.vpj", QString::fromUtf8("/home/u/Müll/ü.vpd")};
  EXPECT_EQ(HandOverFromAnotherThread(Files), THandOver::Taken);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Received.empty(); }, 2000));
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0], Files);

  // A start without files only brings the window up.
  EXPECT_EQ(HandOverFromAnotherThread({}), THandOver::Taken);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Received.size() == 2; }, 2000));
  ASSERT_EQ(Received.size(), 2u);
  EXPECT_TRUE(Received[1].isEmpty());
}

TEST_F(SingleInstanceTest, ASocketLeftBehindIsTakenOver) {
  // A socket file nobody listens on, as a program that was killed leaves it.
  const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(Fd, 0);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  const QByteArray Path = QFile::encodeName(Name);
  ASSERT_LT(size_t(Path.size()), sizeof(Address.sun_path));
  std::memcpy(Address.sun_path, Path.constData(), size_t(Path.size()));
  ASSERT_EQ(::bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
  ::close(Fd);
  ASSERT_TRUE(QFile::exists(Name));

  EXPECT_EQ(HandOver(Name, {"/a.vpj"}, 1000), THandOver::NoServer);
  TInstanceServer First;
  ASSERT_TRUE(First.Listen(Name));
  bool Got = false;
  First.OnFiles = [&](const QStringList&) { Got = true; };
  EXPECT_EQ(HandOverFromAnotherThread({"/a.vpj"}), THandOver::Taken);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Got; }, 2000));
}

TEST_F(SingleInstanceTest, AListenerThatDoesNotAnswerIsNotTakenOver) {
  QLocalServer Silent;
  ASSERT_TRUE(Silent.listen(Name));
  // Nobody reads: the start gives up and runs on its own; the socket stays.
  EXPECT_EQ(HandOverFromAnotherThread({"/a.vpj"}, 300), THandOver::NoAnswer);
  EXPECT_TRUE(QFile::exists(Name));
}

TEST_F(SingleInstanceTest, AMessageThatIsNoHandOverIsDropped) {
  TInstanceServer First;
  ASSERT_TRUE(First.Listen(Name));
  bool Got = false;
  First.OnFiles = [&](const QStringList&) { Got = true; };
  for (const QByteArray& Message :
       {QByteArray("GET / HTTP/1.0\r\n\r\n"), QByteArray("VANTOR-OPEN 1\n/a.vpj"),
        QByteArray(2 << 20, 'x')}) {
    QLocalSocket Socket;
    Socket.connectToServer(Name);
    ASSERT_TRUE(Socket.waitForConnected(1000));
    Socket.write(Message);
    Socket.flush();
    QTest::qWait(50);
    Socket.disconnectFromServer();
    QTest::qWait(50);
  }
  EXPECT_FALSE(Got);
  // And the program still takes a real one.
  EXPECT_EQ(HandOverFromAnotherThread({"/b.vpj"}), THandOver::Taken);
}

// Programs with other settings stores or on other displays are other
// instances; the name is the same each time it is asked for.
TEST(InstanceSocketNameTest, OnePerSettingsStoreAndDisplay) {
  QTemporaryDir One, Two;
  const QByteArray Display = qgetenv("DISPLAY");
  const auto NameFor = [](const QString& Folder, const char* Display) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder);
    qputenv("DISPLAY", Display);
    return InstanceSocketName();
  };
  const QString A = NameFor(One.path(), ":5");
  EXPECT_EQ(NameFor(One.path(), ":5"), A);
  EXPECT_NE(NameFor(Two.path(), ":5"), A);
  EXPECT_NE(NameFor(One.path(), ":6"), A);
  EXPECT_TRUE(A.contains(QString::number(::getuid())));
  if (Display.isNull())
    qunsetenv("DISPLAY");
  else
    qputenv("DISPLAY", Display);
  for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(Format, QSettings::UserScope, One.path() + "/gone");
}

}  // namespace
