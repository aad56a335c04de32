#include "chart/grilles.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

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

// Draws the label of `row` vertically centred on it; returns the first x
// right of the label's ink.
int drawLabel(QPainter& painter, const Grid& grid, int row)
{
    const int degrees = 70 - row / grid.pixelsPerDegree;
    const QString text = QString::number(degrees);
    const bool large = grid.largeTens && degrees % 10 == 0;
    const QFont font = fittingFont(text, large ? 11 : 9, large);
    const QRect ink = QFontMetrics(font).tightBoundingRect(text);
    const int baseline = row - static_cast<int>(std::floor((ink.top() + ink.bottom()) / 2.0));

    painter.save();
    painter.setClipRect(0, 0, LabelColumn, grid.height);
    painter.setFont(font);
    painter.setPen(LabelColour);
    painter.drawText(LabelLeft, baseline, text);
    painter.restore();
    return std::min(LabelLeft + ink.right() + 1, LabelColumn);
}

QImage draw(const Grid& grid)
{
    QImage image(Width, grid.height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(DotsPerMetre);
    image.setDotsPerMeterY(DotsPerMetre);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);

    const int fiveDegrees = 5 * grid.pixelsPerDegree;
    for (int row = 0; row < grid.height; row += LineStep) {
        int lineStart = 0;
        if (row > 0 && row % grid.labelStep == 0)
            lineStart = drawLabel(painter, grid, row) + LabelGap;

        if (grid.skipOddFives && row % (2 * fiveDegrees) == fiveDegrees)
            continue;
        const bool thick = row > 0 && row % grid.thickStep == 0;
        const int top = thick ? row - grid.thickAbove : row;
        const int bottom = thick ? row + grid.thickBelow : row;
        painter.fillRect(QRect(QPoint(lineStart, top), QPoint(Width - 1, bottom)), LineColour);
    }
    return image;
}

} // namespace

QImage grilleUnDegre()
{
    return draw({1000, 10, 50, 100, 1, 1, false, false});
}

QImage grilleDemiDegre()
{
    return draw({2000, 20, 20, 200, 3, 2, true, true});
}
