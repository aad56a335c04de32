// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/icones.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace {

const QColor Noir(0, 0, 0);
const QColor VertTrace(0, 220, 0);
const QColor VertGrille(0, 72, 0);
const QColor Mercure(220, 0, 0);

// A small chart screen with its trace beside a thermometer, drawn on a 48 x 48 grid.
void dessinerProgramme(QPainter& p)
{
    // The 0.5 offsets centre the 1-pixel pen on pixel rows of the 48 grid, so at 48 pixels the
    // frame fills whole pixels instead of blurring over two; at other sizes the scale set by
    // imageProgramme moves it off them.
    p.setPen(QPen(QColor(24, 24, 24), 1));
    p.setBrush(QColor(88, 88, 96));
    p.drawRoundedRect(QRectF(0.5, 0.5, 47, 47), 6, 6);

    // The screen spans x 4 to 33 and y 5 to 43; the grid and the trace below are kept inside it,
    // left of the thermometer at x 37.
    const QRectF ecran(4, 5, 29, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(Noir);
    p.drawRect(ecran);
    p.setPen(QPen(VertGrille, 1));
    // Grid rows fall at y 10, 18, 26, 34 and 42, and the columns below at x 11, 19 and 27; the 0.5
    // centres each line on one pixel.
    for (int y = 10; y < 43; y += 8)
        p.drawLine(QPointF(ecran.left(), y + 0.5), QPointF(ecran.right(), y + 0.5));
    for (int x = 11; x < 33; x += 8)
        p.drawLine(QPointF(x + 0.5, ecran.top()), QPointF(x + 0.5, ecran.bottom()));

    const QPolygonF trace(
        {{5, 33}, {9, 30}, {13, 31}, {17, 24}, {21, 26}, {25, 17}, {29, 19}, {32, 12}});
    p.setPen(QPen(VertTrace, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(trace);

    // The outline is drawn white first; the red column and the smaller bulb are then drawn without
    // a pen, so the grey outline stays visible around the mercury.
    const QRectF tube(37, 5, 7, 33);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(240, 240, 240));
    p.drawRoundedRect(tube, 3.5, 3.5);
    p.drawEllipse(QPointF(40.5, 40), 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Mercure);
    p.drawRect(QRectF(39, 16, 3, 24));
    p.drawEllipse(QPointF(40.5, 40), 4, 4);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // Five ticks, at y 10, 15, 20, 25 and 30, on the tube's left edge.
    for (int y = 10; y <= 30; y += 5)
        p.drawLine(QPointF(37, y + 0.5), QPointF(38.5, y + 0.5));
}

// An empty picture of `taille` pixels at `ratio` (0: the application's).
QPixmap toile(QSize taille, qreal ratio)
{
    // `!(ratio > 0)` catches zero, negative values and NaN alike; without a QGuiApplication the
    // ratio falls back to 1.
    if (!(ratio > 0))
        ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The device size is rounded up: 32 at ratio 1.5 gives 48 x 48, and 112 x 28 at 1.25 gives 140
    // x 35; painting then stays in logical pixels.
    QPixmap image(QSize(qCeil(taille.width() * ratio), qCeil(taille.height() * ratio)));
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

QIcon iconeProgramme()
{
    QIcon icone;
    // Each size is drawn on its own rather than scaled from one picture; 36, 72 and 96 are 150 %
    // and 200 % of 24 and 48, and 64 is 200 % of 32.
    for (int cote : {16, 24, 32, 36, 48, 64, 72, 96})
        icone.addPixmap(QPixmap::fromImage(imageProgramme(cote)));
    return icone;
}

QImage imageProgramme(int cote)
{
    // Filled transparent, so the corners outside the rounded frame stay see-through; the scale
    // maps the 48 grid onto cote, for example by 1/3 at 16.
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(cote / 48.0, cote / 48.0);
    dessinerProgramme(p);
    return image;
}

QPixmap iconeLettre(qreal ratio)
{
    QPixmap image = toile(QSize(32, 32), ratio);
    // The canvas from toile is not cleared by it, so the fill is needed before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF enveloppe(1.5, 7.5, 29, 19);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(252, 248, 228));
    p.drawRect(enveloppe);
    // The flap meets at (16, 19), and the two lower folds end at (12, 16) and (20, 16).
    p.drawPolyline(QPolygonF({enveloppe.topLeft(), QPointF(16, 19), enveloppe.topRight()}));
    p.drawLine(enveloppe.bottomLeft(), QPointF(12, 16));
    p.drawLine(enveloppe.bottomRight(), QPointF(20, 16));

    const QRectF timbre(21.5, 9.5, 7, 8);
    p.setPen(QPen(QColor(255, 255, 255), 1, Qt::DotLine));
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(timbre);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 80));
    p.drawEllipse(timbre.center(), 1.8, 1.8);

    // An unfilled blue ring spanning x 14 to 21, just left of the stamp.
    p.setPen(QPen(QColor(40, 60, 140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(17.5, 13.5), 3.5, 3.5);
    return image;
}

QPixmap banniere(qreal ratio)
{
    QPixmap image = toile(QSize(112, 28), ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fond(0, 0, 112, 0);
    fond.setColorAt(0, Noir);
    fond.setColorAt(1, QColor(0, 70, 20));
    // The gradient fill covers the whole 112 x 28 canvas, which is why, unlike iconeLettre, no
    // transparent fill comes first.
    p.fillRect(QRect(0, 0, 112, 28), fond);

    p.setPen(QPen(QColor(0, 110, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(
        QPolygonF({{24, 22}, {40, 19}, {56, 21}, {72, 15}, {88, 17}, {104, 10}, {111, 11}}));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 230));
    p.drawRoundedRect(QRectF(7, 3, 6, 18), 3, 3);
    p.drawEllipse(QPointF(10, 21.5), 4.5, 4.5);
    p.setBrush(Mercure);
    p.drawRect(QRectF(8.8, 9, 2.4, 12));
    p.drawEllipse(QPointF(10, 21.5), 3, 3);

    QFont police;
    // The families are tried in order; a pixel size keeps the text the same size on any screen,
    // and the text rectangle starting at x 20 keeps clear of the thermometer.
    police.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("Arial")});
    police.setPixelSize(15);
    police.setBold(true);
    p.setFont(police);
    p.setPen(VertTrace);
    p.drawText(QRect(20, 0, 90, 28), Qt::AlignCenter, QStringLiteral("Calorvue"));
    return image;
}
