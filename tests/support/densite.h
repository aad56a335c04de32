// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>

// Whether `area` (device pixels) of `image` is made of uniform `ratio` x
// `ratio` blocks aligned on multiples of `ratio`: what enlarging a picture
// drawn at ratio 1 gives, and what drawing at the full resolution does not
// give where there are curves or smoothed edges.
inline bool faitDeBlocs(const QImage& image, int ratio, const QRect& area)
{
    const QRect zone = area & image.rect();
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        for (int x = zone.left(); x <= zone.right(); ++x) {
            if (image.pixel(x, y) != image.pixel(x - x % ratio, y - y % ratio))
                return false;
        }
    }
    return true;
}

// Device pixels of `image` in `colour`, within `area`.
inline int compterCouleur(const QImage& image, QRgb colour, const QRect& area)
{
    int n = 0;
    const QRect zone = area & image.rect();
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}
