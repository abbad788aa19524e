// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running window per user and session: a second start hands its files
// to the window that runs already and ends.
//
// How the program uses it (main.cpp):
//   TInstanceLock Lock(Name);                  // one start at a time
//   switch (HandOver(Name, Files)) {
//     case THandOver::Taken: return 0;         // the running window has them
//     case THandOver::NoServer: Server.Listen(Name); break;
//     case THandOver::NoAnswer: break;         // runs as a copy of its own
//   }
//   Server.OnFiles = [&](QStringList Files) { Window.OpenFiles(Files); };
//
// The name is a local socket in the user's runtime folder (XDG_RUNTIME_DIR,
// else the temporary folder with the user's id in the name), one per display
// and settings store: programs with other settings (tests, another HOME) are
// other instances. A socket left by a program that ended without removing it
// is taken over.
//
// The message: "VANTOR-OPEN 1\n", one absolute path a line (UTF-8), an empty
// line; the running program answers "OK\n" once it has them.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;

// The socket of this user, session and settings store.
QString InstanceSocketName();

enum class THandOver {
  Taken,     // the running program has the files
  NoServer,  // nothing listens (none runs, or its socket is stale)
  NoAnswer,  // something listens but did not answer in time
};
THandOver HandOver(const QString& Name, const QStringList& Files, int TimeoutMs = 5000);

// Held while a start decides whether it is the first: two programs started
// at once do not both listen.
class TInstanceLock {
 public:
  explicit TInstanceLock(const QString& Name);
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;
  void Release();

 private:
  std::unique_ptr<QLockFile> Lock;
};

class TInstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit TInstanceServer(QObject* Parent = nullptr);
  ~TInstanceServer() override;
  // Listens on Name, taking over a stale socket; false when it cannot.
  bool Listen(const QString& Name);
  QString ServerName() const { return Server.fullServerName(); }
  // Called with the files of every message received, after the answer.
  std::function<void(const QStringList&)> OnFiles;

 private:
  void Accept();
  QLocalServer Server;
};
