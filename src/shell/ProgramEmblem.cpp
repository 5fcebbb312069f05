/*
 * Paints the program's emblem on a transparent square pixmap of the requested side: a dark-blue
 * outlined shield with a white rounded check stroke.
 */
#include "shell/ProgramEmblem.h"

#include <QPainter>
#include <QPainterPath>

QPixmap ProgramEmblem(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below are laid out on a 64-unit grid; at size 32 the scale is 0.5, so the
    // shield's tip at (32, 4) lands at (16, 2).
    painter.scale(size / 64.0, size / 64.0);

    // A shield with a checkpoint mark.
    QPainterPath shield;
    shield.moveTo(32, 4);
    shield.lineTo(56, 12);
    shield.cubicTo(56, 36, 46, 52, 32, 60);
    shield.cubicTo(18, 52, 8, 36, 8, 12);
    shield.closeSubpath();
    painter.setPen(QPen(QColor(0x12, 0x33, 0x55), 3));
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    painter.drawPath(shield);
    painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(20, 32), QPointF(29, 41), QPointF(45, 23)}));
    return pixmap;
}
