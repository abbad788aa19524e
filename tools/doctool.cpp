// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: renders the program's icon into PNG sizes and the HTML manual
// into a PDF, so that both come from one source kept in the repository.
//
//   vantor-doctool png ICON.svg OUT.png SIZE
//   vantor-doctool pdf MANUAL.html OUT.pdf [TITLE]
//
// The PDF is the same for the same HTML: its creation date is
// SOURCE_DATE_EPOCH when that is set (as package builds set it), and
// nothing in it depends on the order of a hash table.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHashSeed>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "version.h"

#include "version.h"

namespace {

// The offscreen platform complains of a missing runtime folder, which a
// build tool never needs.
void QuietHandler(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Message.startsWith(QLatin1String("QStandardPaths:"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(Message));
  if (Type == QtFatalMsg) std::abort();
}

int Usage() {
  std::fprintf(stderr,
               "usage: vantor-doctool png ICON.svg OUT.png SIZE\n"
               "       vantor-doctool pdf MANUAL.html OUT.pdf [TITLE]\n");
  return 2;
}

int RenderPng(const QString& Svg, const QString& Out, int Size) {
  QSvgRenderer Renderer(Svg);
  if (!Renderer.isValid() || Size <= 0) {
    std::fprintf(stderr, "cannot render %s\n", qPrintable(Svg));
    return 1;
  }
  QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  Renderer.render(&Painter, QRectF(0, 0, Size, Size));
  Painter.end();
  if (!Image.save(Out, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(Out));
    return 1;
  }
  return 0;
}

// Qt writes the time of writing as the creation date, in UTC here
// ("D:YYYYMMDDHHMMSSZ"); with SOURCE_DATE_EPOCH it becomes that time, in
// the same number of bytes, so that the cross-reference table stays right.
bool SetCreationDate(const QString& Pdf) {
  bool Ok = false;
  const qint64 Epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").trimmed().toLongLong(&Ok);
  if (!Ok) return true;
  QFile File(Pdf);
  if (!File.open(QIODevice::ReadOnly)) return false;
  QByteArray Bytes = File.readAll();
  File.close();
  const QByteArray Date =
      "(D:" + QDateTime::fromSecsSinceEpoch(Epoch, Qt::UTC).toString("yyyyMMddHHmmss").toLatin1() +
      "Z)";
  static const QRegularExpression Stamp(QStringLiteral("^/CreationDate \\(D:\\d{14}Z\\)$"),
                                        QRegularExpression::MultilineOption);
  const QString Text = QString::fromLatin1(Bytes);
  for (auto Match = Stamp.globalMatch(Text); Match.hasNext();) {
    const auto Found = Match.next();
    const qsizetype At = Found.capturedStart() + qsizetype(sizeof("/CreationDate ") - 1);
    Bytes.replace(At, Date.size(), Date);
  }
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return File.write(Bytes) == Bytes.size() && File.flush();
}

int RenderPdf(const QString& Html, const QString& Out, const QString& Title) {
  QFile File(Html);
  if (!File.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(Html));
    return 1;
  }
  QTextDocument Document;
  // Pictures of the manual are found beside it.
  Document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(Html).absoluteFilePath()));
  Document.setHtml(QString::fromUtf8(File.readAll()));
  QPdfWriter Writer(Out);
  Writer.setTitle(Title);
  Writer.setCreator(QString::fromUtf8(ProgramTitle));
  Writer.setResolution(300);
  Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
  // Without a page size of its own the document lays out for the writer's
  // page and numbers the pages at the bottom.
  Document.print(&Writer);
  if (!QFileInfo(Out).exists() || QFileInfo(Out).size() == 0 || !SetCreationDate(Out)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(Out));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // Fonts and painting need a GUI application, never a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The same output on every run: dates in UTC, hash tables in one order.
  qputenv("TZ", "UTC");
  tzset();
  QHashSeed::setDeterministicGlobalSeed();
  qInstallMessageHandler(QuietHandler);
  QGuiApplication App(argc, argv);
  const QStringList Args = QGuiApplication::arguments();
  if (Args.at(1) == "png" && Args.size() == 5) {
    bool Ok = false;
    const int Size = Args.at(4).toInt(&Ok);
    return Ok ? RenderPng(Args.at(2), Args.at(3), Size) : Usage();
  }
  if (Args.at(1) == "pdf" && (Args.size() == 4 || Args.size() == 5))
    return RenderPdf(Args.at(2), Args.at(3),
                     Args.size() == 5 ? Args.at(4) : QStringLiteral("Vantor user manual"));
  return Usage();
}
