// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/imagegraphique.h"

#include "chart/graphique.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Dots per metre at 96 dots per inch, before scaling by the device pixel ratio.
constexpr double PointsParMetreUnite = 96 / 0.0254;

} // namespace

QImage imageGraphique(const SurfacesGraphique& surfaces, const QColor& fond)
{
    const QRect graphique = surfaces.ecran.pixelGeometry();
    const QRect temps = surfaces.ecranTemps.pixelGeometry();
    // The area is as wide as the chart, so any part of the strip beyond the chart's columns is cut
    // off.
    const QRect zone(graphique.left(), graphique.top(), graphique.width(),
                     std::max(graphique.bottom(), temps.bottom()) - graphique.top() + 1);
    const qreal ratio = surfaces.ecran.devicePixelRatio();
    QImage image(deviceRect(QRect(QPoint(), zone.size()), ratio).size(), QImage::Format_RGB32);
    // An image that cannot be made is returned null.
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    // This gives 3780 dots per metre at ratio 1 and 7559 at ratio 2.
    const int densite = static_cast<int>(std::lround(PointsParMetreUnite * ratio));
    image.setDotsPerMeterX(densite);
    image.setDotsPerMeterY(densite);
    image.fill(fond);
    QPainter peintre(&image);
    // Both pictures are placed relative to the area's corner. The strip is drawn second, so it
    // covers the chart where they overlap.
    peintre.drawImage(graphique.topLeft() - zone.topLeft(), surfaces.ecran.rendered());
    if (surfaces.ecranTemps.isVisible())
        peintre.drawImage(temps.topLeft() - zone.topLeft(), surfaces.ecranTemps.rendered());
    return image;
}
