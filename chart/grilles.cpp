// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/grilles.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Width = 720;
constexpr int LabelColumn = 32; // labels stay left of this x
constexpr int LabelLeft = 1;
constexpr int LabelGap = 2; // free pixels between a label and the rest of its line
constexpr int LineStep = 10;
constexpr int DotsPerMetre = 3780; // 96 dpi

const QColor LineColour(51, 51, 51);
const QColor LabelColour(128, 0, 0);

struct Grid
{
    int height;
    int pixelsPerDegree;
    int labelStep;     // rows between two labels
    int thickStep;     // rows between two thick lines
    int thickAbove;    // rows of a thick line above its nominal row
    int thickBelow;    // rows of a thick line below its nominal row
    bool skipOddFives; // no line on the odd multiples of 5 °C
    bool largeTens;    // labels of multiples of 10 °C in the larger type
};

QFont labelFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The font of at most `pixels` pixels in which `text` fits the label column.
QFont fittingFont(const QString& text, int pixels, bool bold)
{
    QFont font = labelFont(pixels, bold);
    while (pixels > 6 &&
           LabelLeft + QFontMetrics(font).tightBoundingRect(text).right() >= LabelColumn)
        font = labelFont(--pixels, bold);
    return font;
}

// One label or one line of a grid, in drawing order.
struct Trait
{
    QRect reach; // rows it may touch
    QRect bar;   // a line, when `text` is empty
    QString text;
    QFont font;
    QPoint baseline;
    int inkEnd = 0; // first x right of a label's ink
};

// The label of `row`, vertically centred on it.
Trait label(const Grid& grid, int row)
{
    const int degrees = 70 - row / grid.pixelsPerDegree;
    Trait t;
    t.text = QString::number(degrees);
    const bool large = grid.largeTens && degrees % 10 == 0;
    t.font = fittingFont(t.text, large ? 11 : 9, large);
    const QRect ink = QFontMetrics(t.font).tightBoundingRect(t.text);
    const int baseline = row - static_cast<int>(std::floor((ink.top() + ink.bottom()) / 2.0));
    t.baseline = QPoint(LabelLeft, baseline);
    t.inkEnd = std::min(LabelLeft + ink.right() + 1, LabelColumn);
    t.reach = QRect(QPoint(LabelLeft + ink.left(), baseline + ink.top()),
                    QPoint(LabelLeft + ink.right(), baseline + ink.bottom()))
                  .adjusted(-2, -2, 2, 2);
    return t;
}

std::vector<Trait> plan(const Grid& grid)
{
    std::vector<Trait> traits;
    const int fiveDegrees = 5 * grid.pixelsPerDegree;
    for (int row = 0; row < grid.height; row += LineStep) {
        int lineStart = 0;
        if (row > 0 && row % grid.labelStep == 0) {
            traits.push_back(label(grid, row));
            lineStart = traits.back().inkEnd + LabelGap;
        }
        if (grid.skipOddFives && row % (2 * fiveDegrees) == fiveDegrees)
            continue;
        const bool thick = row > 0 && row % grid.thickStep == 0;
        const int top = thick ? row - grid.thickAbove : row;
        const int bottom = thick ? row + grid.thickBelow : row;
        Trait bar;
        bar.bar = QRect(QPoint(lineStart, top), QPoint(Width - 1, bottom));
        bar.reach = bar.bar;
        traits.push_back(bar);
    }
    return traits;
}

// Index of a drawn pixel: 0 transparent, 1 line, 2 label.
uchar indexOf(QRgb premultiplied)
{
    if (premultiplied == 0 || qAlpha(premultiplied) == 0)
        return 0;
    if (premultiplied == LineColour.rgba())
        return 1;
    const QRgb p = qUnpremultiply(premultiplied);
    const auto distance = [p](const QColor& c) {
        return std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) +
               std::abs(qBlue(p) - c.blue());
    };
    return distance(LabelColour) < distance(LineColour) ? 2 : 1;
}

// The picture is kept with one byte per pixel; it is drawn a band at a time
// so that no full-colour copy of it ever exists.
QImage draw(const Grid& grid, qreal ratio)
{
    if (!(ratio > 0) || !std::isfinite(ratio) || ratio > 16)
        ratio = 1;
    const auto device = [ratio](int pixels) {
        return static_cast<int>(std::lround(pixels * ratio));
    };
    const int width = device(Width);
    QImage image(width, device(grid.height), QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), LineColour.rgba(), LabelColour.rgba()});
    image.setDotsPerMeterX(DotsPerMetre);
    image.setDotsPerMeterY(DotsPerMetre);
    image.setDevicePixelRatio(ratio);

    const std::vector<Trait> traits = plan(grid);
    constexpr int BandRows = 100;
    QImage band(width, device(BandRows) + 1, QImage::Format_ARGB32_Premultiplied);
    band.setDotsPerMeterX(DotsPerMetre);
    band.setDotsPerMeterY(DotsPerMetre);
    band.setDevicePixelRatio(ratio);
    for (int top = 0; top < grid.height; top += BandRows) {
        const int rows = std::min(BandRows, grid.height - top);
        const QRect area(0, top, Width, rows);
        const int deviceTop = device(top);
        const int deviceRows = device(top + rows) - deviceTop;
        band.fill(Qt::transparent);
        QPainter painter(&band);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(0, -deviceTop / ratio);
        for (const Trait& t : traits) {
            if (!t.reach.intersects(area))
                continue;
            if (t.text.isEmpty()) {
                painter.fillRect(t.bar, LineColour);
                continue;
            }
            painter.save();
            painter.setClipRect(0, 0, LabelColumn, grid.height);
            painter.setFont(t.font);
            painter.setPen(LabelColour);
            painter.drawText(t.baseline, t.text);
            painter.restore();
        }
        painter.end();
        for (int y = 0; y < deviceRows; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            uchar* to = image.scanLine(deviceTop + y);
            for (int x = 0; x < width; ++x)
                to[x] = indexOf(from[x]);
        }
    }
    return image;
}

} // namespace

QImage grilleUnDegre(qreal ratio)
{
    return draw({1000, 10, 50, 100, 1, 1, false, false}, ratio);
}

QImage grilleDemiDegre(qreal ratio)
{
    return draw({2000, 20, 20, 200, 3, 2, true, true}, ratio);
}
