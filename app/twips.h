// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QSize>

#include <cmath>

// Window geometry is designed in twips; 15 twips make one pixel at 96 dpi and
// Qt's high-DPI scaling enlarges the pixels on denser screens.
namespace twips {

constexpr double ParPixel = 15.0;

inline int px(double t)
{
    return static_cast<int>(std::lround(t / ParPixel));
}

inline QRect rect(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

inline QSize taille(double width, double height)
{
    return QSize(px(width), px(height));
}

} // namespace twips
