// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "chart/picturesurface.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QTest>

// Pixels of `image` inside `zone` (the whole image when empty) of colour `couleur`.
inline int compterPixels(const QImage& image, QRgb couleur, QRect zone = {})
{
    if (zone.isEmpty())
        zone = image.rect();
    zone &= image.rect();
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += image.pixel(x, y) == couleur;
    return n;
}

// The colour of the temperature trace on the chart.
inline const QRgb Trace = qRgb(0, 128, 0);

// Rows of column x drawn in the trace colour.
inline QList<int> lignesTracees(const QImage& image, int x)
{
    QList<int> lignes;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == Trace)
            lignes.append(y);
    return lignes;
}

// Pixels of `zone` not in the black background: a label's text is smoothed.
inline int pixelsEncres(const QImage& image, const QRect& zone)
{
    return zone.width() * zone.height() - compterPixels(image, qRgb(0, 0, 0), zone);
}

// `texte` printed alone at (x, 10) on a blank surface made like `bande`.
inline QImage etiquetteSeule(const PictureSurface& bande, double x, const QString& texte)
{
    PictureSurface s;
    s.setUnit(bande.unit(), bande.twipsPerUnit());
    s.setGeometry(0, 0, bande.width(), bande.height());
    s.setBackColor(bande.backColor());
    s.setForeColor(bande.foreColor());
    s.setFont(bande.font());
    s.setCurrentX(x);
    s.setCurrentY(10);
    s.print(texte);
    return s.image();
}

// Colours of the grid's lines and labels, and of the time strip's marks.
inline const QRgb Ligne = qRgb(51, 51, 51);
inline const QRgb Etiquette = qRgb(128, 0, 0);
inline const QRgb Marque = qRgb(255, 0, 0);

// Height of the mark drawn at column x from the top edge, up to 10 (labels start below).
inline int hauteurMarque(const QImage& bande, int x)
{
    int y = 0;
    while (y <= 10 && bande.pixel(x, y) == Marque)
        ++y;
    return y - 1;
}

// Where a label printed at strip x lands, its mark column and the marks above excluded.
inline QRect zoneEtiquette(int x)
{
    return QRect(x + 1, 3, 58, 30);
}

// A time label as the strip prints it.
inline QString heure(const QDateTime& t)
{
    return t.time().toString(QStringLiteral("hh.mm.ss"));
}

// 20.0 .. 23.9 °C, never the same twice in a row.
inline double enDentsDeScie(int k)
{
    return 20.0 + (k * 7 % 40) / 10.0;
}

// The chart at `resolution` (10 or 5) holding the one reading 21.3 °C, shown
// from `position`: grid and trace moved there, the trace redrawn at once.
inline void verifierVueDefilee(const PictureSurface& ecran, const ImageElement& reticule,
                               int resolution, int position)
{
    const int hauteur = resolution == 10 ? 1000 : 2000;
    const int ligne = resolution == 10 ? 487 : 974;
    QCOMPARE(ecran.scaleTop(), double(position));
    QCOMPARE(reticule.top(), double(float((105.0 - hauteur) * position / 1000000.0)));
    const QImage image = ecran.image();
    const int y = ligne - position;
    if (y >= 0 && y < image.height()) {
        QCOMPARE(lignesTracees(image, 1), QList<int>{y});
        QCOMPARE(compterPixels(image, Trace), 2);
    } else {
        QCOMPARE(compterPixels(image, Trace), 0);
    }
}
