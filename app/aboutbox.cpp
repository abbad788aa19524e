// SPDX-License-Identifier: GPL-3.0-or-later
#include "aboutbox.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBrowser>
#include <QtGlobal>

#include "version.h"

namespace {

// The program's mark: a green tile with the ring of the life cycle and a
// leaf, as the desktop icon shows it.
QPixmap ProgramMark(int Size) {
  QPixmap Pixmap(Size, Size);
  Pixmap.fill(Qt::transparent);
  QPainter P(&Pixmap);
  P.setRenderHint(QPainter::Antialiasing);
  P.scale(Size / 128.0, Size / 128.0);
  QLinearGradient Back(0, 8, 0, 120);
  Back.setColorAt(0, QColor(0x3f, 0x9e, 0x5a));
  Back.setColorAt(1, QColor(0x1f, 0x6b, 0x3a));
  P.setPen(Qt::NoPen);
  P.setBrush(Back);
  P.drawRoundedRect(QRectF(8, 8, 112, 112), 22, 22);
  P.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
  P.setBrush(Qt::NoBrush);
  P.drawArc(QRectF(22, 22, 84, 84), 90 * 16, -300 * 16);
  P.setPen(Qt::NoPen);
  P.setBrush(Qt::white);
  P.drawPolygon(QPolygonF({QPointF(14, 52), QPointF(27, 32), QPointF(38, 53)}));
  QPainterPath Leaf;
  Leaf.moveTo(44, 86);
  Leaf.cubicTo(42, 62, 60, 44, 88, 42);
  Leaf.cubicTo(90, 68, 72, 88, 44, 86);
  P.setBrush(QColor(0xcf, 0xec, 0xa0));
  P.drawPath(Leaf);
  P.setPen(QPen(QColor(0x2f, 0x7d, 0x47), 3.5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(46, 84), QPointF(80, 52));
  return Pixmap;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* Parent) : QDialog(Parent) {
  auto* Grid = new QGridLayout(this);
  Icon = new QLabel;
  Icon->setPixmap(ProgramMark(64));
  Icon->setAlignment(Qt::AlignTop);
  Title = new QLabel;
  Title->setTextFormat(Qt::RichText);
  Notice = new QLabel;
  Notice->setWordWrap(true);
  LicenceCaption = new QLabel;
  LicenceText = new QTextBrowser;
  LicenceCaption->setBuddy(LicenceText);
  LicenceText->setOpenExternalLinks(true);
  LicenceText->setMinimumHeight(150);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  Grid->addWidget(Icon, 0, 0, 2, 1);
  Grid->addWidget(Title, 0, 1);
  Grid->addWidget(Notice, 1, 1);
  Grid->addWidget(LicenceCaption, 2, 0, 1, 2);
  Grid->addWidget(LicenceText, 3, 0, 1, 2);
  Grid->addWidget(Buttons, 4, 0, 1, 2);
  Grid->setColumnStretch(1, 1);
  Grid->setRowStretch(3, 1);
  RetranslateUi();
  resize(520, 480);
}

QString TAboutBox::Disclaimer() {
  return tr(
      "Vantor estimates the environmental impact of a product over its life cycle from "
      "the process data of the databases you choose. The results are estimates: they are "
      "only as good as the data and the amounts entered, and they do not replace a full "
      "life-cycle assessment. The program is provided as is, without warranty of any "
      "kind.");
}

QString TAboutBox::Licences() {
  QString Html;
  Html += QStringLiteral("<p><b>%1</b></p>").arg(tr("Sample databases"));
  Html += QStringLiteral("<p><i>Sample GHG factors (UK DESNZ 2025, US EPA v1.3)</i><br>") +
          tr("UK Government GHG Conversion Factors for Company Reporting 2025 (DESNZ): contains "
             "public sector information licensed under the Open Government Licence v3.0.") +
          QStringLiteral("<br>") +
          tr("US EPA Supply Chain Greenhouse Gas Emission Factors v1.3.0: a work of the US "
             "Government, in the public domain; no endorsement by EPA is implied.") +
          QStringLiteral("</p>");
  Html += QStringLiteral("<p><i>Sample food and water (AGRIBALYSE 3.2)</i><br>") +
          tr("ADEME AGRIBALYSE 3.2, Licence Ouverte / Etalab (attribution).") +
          QStringLiteral("</p>");
  Html += QStringLiteral("<p><b>Qt</b></p><p>") +
          tr("This program uses Qt %1, Copyright (C) The Qt Company Ltd. and other "
             "contributors, under the GNU Lesser General Public License version 3 "
             "(LGPL-3.0). See %2 for Qt's licences and sources.")
              .arg(QString::fromLatin1(qVersion()),
                   QStringLiteral("<a href=\"https://www.qt.io/licensing/\">"
                                  "https://www.qt.io/licensing/</a>")) +
          QStringLiteral("</p>");
  return Html;
}

void TAboutBox::changeEvent(QEvent* Event) {
  QDialog::changeEvent(Event);
  if (Event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TAboutBox::RetranslateUi() {
  setWindowTitle(tr("About %1").arg(QLatin1String(ProgramTitle)));
  Title->setText(
      QStringLiteral("<h2>%1</h2><p>%2</p>")
          .arg(QLatin1String(ProgramTitle), tr("Version %1").arg(QLatin1String(ProgramVersion))));
  Notice->setText(Disclaimer());
  LicenceCaption->setText(tr("Licences of the bundled data and libraries:"));
  LicenceText->setHtml(Licences());
}
