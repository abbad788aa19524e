// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#include "evsetup.h"

namespace {

const QByteArray Greeting = QByteArrayLiteral("VANTOR-OPEN 1\n");
const QByteArray Answer = QByteArrayLiteral("OK\n");
// A message larger than this is no list of files.
constexpr qint64 MaxMessage = 1 << 20;

QString RuntimeFolder() {
  const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!Runtime.isEmpty() && QFileInfo(Runtime).isDir() && QFileInfo(Runtime).isWritable())
    return Runtime;
  return QDir::tempPath();
}

// The files of a whole message; false while it is not complete.
bool ReadMessage(const QByteArray& Data, QStringList& Files) {
  if (!Data.startsWith(Greeting)) return false;
  const qsizetype End = Data.indexOf("\n\n", Greeting.size() - 1);
  if (End < 0) return false;
  Files.clear();
  const QByteArray Body = Data.mid(Greeting.size(), End + 1 - Greeting.size());
  for (const QByteArray& Line : Body.split('\n'))
    if (!Line.isEmpty()) Files << QString::fromUtf8(Line);
  return true;
}

}  // namespace

QString InstanceSocketName() {
  // The settings store stands for the user's files, the display for the
  // session.
  const QString Key = OpenSettings()->fileName() + u'\n' + qEnvironmentVariable("DISPLAY") + u'\n' +
                      qEnvironmentVariable("WAYLAND_DISPLAY");
  const QByteArray Hash =
      QCryptographicHash::hash(Key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return QDir(RuntimeFolder())
      .absoluteFilePath(QStringLiteral("vantor-%1-%2.socket")
                            .arg(QString::number(::getuid()), QString::fromLatin1(Hash)));
}

THandOver HandOver(const QString& Name, const QStringList& Files, int TimeoutMs) {
  QLocalSocket Socket;
  Socket.connectToServer(Name);
  if (!Socket.waitForConnected(TimeoutMs)) return THandOver::NoServer;
  QByteArray Message = Greeting;
  for (const QString& File : Files) {
    // A line break cannot be part of the message's lines.
    if (File.contains(u'\n')) continue;
    Message += File.toUtf8() + '\n';
  }
  Message += '\n';
  Socket.write(Message);
  Socket.flush();
  QByteArray Reply;
  QElapsedTimer Clock;
  Clock.start();
  while (!Reply.contains('\n')) {
    const qint64 Left = TimeoutMs - Clock.elapsed();
    if (Left <= 0) return THandOver::NoAnswer;
    if (Socket.bytesAvailable() == 0 && !Socket.waitForReadyRead(int(Left)))
      return THandOver::NoAnswer;
    Reply += Socket.readAll();
  }
  return Reply == Answer ? THandOver::Taken : THandOver::NoAnswer;
}

TInstanceLock::TInstanceLock(const QString& Name)
    : Lock(std::make_unique<QLockFile>(Name + QStringLiteral(".lock"))) {
  // A lock left by a program that crashed is stale at once; a start that
  // hangs does not keep others from starting for long.
  Lock->setStaleLockTime(30000);
  Lock->tryLock(10000);
}

TInstanceLock::~TInstanceLock() {
  Release();
}

void TInstanceLock::Release() {
  if (Lock && Lock->isLocked()) Lock->unlock();
}

TInstanceServer::TInstanceServer(QObject* Parent) : QObject(Parent) {
  Server.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&Server, &QLocalServer::newConnection, this, &TInstanceServer::Accept);
}

TInstanceServer::~TInstanceServer() {
  Server.close();
}

bool TInstanceServer::Listen(const QString& Name) {
  if (Server.listen(Name)) return true;
  if (Server.serverError() != QAbstractSocket::AddressInUseError) return false;
  // Nobody answered on it (the caller asked first): a socket left behind.
  QLocalServer::removeServer(Name);
  return Server.listen(Name);
}

void TInstanceServer::Accept() {
  while (QLocalSocket* Socket = Server.nextPendingConnection()) {
    connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
    auto Data = std::make_shared<QByteArray>();
    connect(Socket, &QLocalSocket::readyRead, this, [this, Socket, Data] {
      *Data += Socket->readAll();
      QStringList Files;
      if (Data->size() > MaxMessage ||
          (Data->size() >= Greeting.size() && !Data->startsWith(Greeting))) {
        Socket->abort();
        return;
      }
      if (!ReadMessage(*Data, Files)) return;
      Data->clear();
      Socket->write(Answer);
      Socket->flush();
      Socket->disconnectFromServer();
      // The files are opened once the answer is on its way: opening may ask
      // the user questions.
      QPointer<TInstanceServer> Self(this);
      QTimer::singleShot(0, this, [Self, Files] {
        if (Self && Self->OnFiles) Self->OnFiles(Files);
      });
    });
  }
}
