#include "resources/icones.h"

#include <QPainter>
#include <QPainterPath>

QIcon iconeProgramme()
{
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 0, 0));
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawRoundedRect(QRectF(3, 3, 42, 42), 6, 6);
    QPainterPath courbe;
    courbe.moveTo(8, 32);
    courbe.cubicTo(18, 10, 26, 40, 40, 14);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 200, 0), 3));
    p.drawPath(courbe);
    p.end();
    return QIcon(image);
}
