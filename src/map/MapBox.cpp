#include "map/MapBox.h"

#include "map/MapPositions.h"
#include "platform/Picture.h"
#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace maps {

MapBox::MapBox(const QSize& marker, QWidget* parent)
    : QFrame(parent)
    , m_marker(marker)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMouseTracking(true);
}

QSize MapBox::PictureSize() const
{
    return (contentsRect().size() * devicePixelRatioF());
}

bool MapBox::ShowMap(const QString& path)
{
    if (!m_picture.isNull() && path == m_path) {
        // The picture in hand is that file: drawn again without reading it.
        m_drawn = true;
        update();
        return true;
    }
    const std::optional<QImage> picture = platform::ReadPicture(path, PictureSize());
    if (!picture) {
        m_drawn = !m_picture.isNull();
        update();
        return false;
    }
    ShowPicture(path, *picture);
    return true;
}

void MapBox::ShowPicture(const QString& path, const QImage& picture)
{
    m_picture = picture;
    m_path = path;
    m_drawn = true;
    update();
}

void MapBox::ClearMap()
{
    m_drawn = false;
    update();
}

void MapBox::PlaceMarker(const QPoint& centre)
{
    MoveMarker(MarkerCorner(centre, m_marker));
}

void MapBox::MoveMarker(const QPoint& corner)
{
    m_markerCorner = corner;
    update();
}

void MapBox::SetMarkerShown(bool shown)
{
    m_markerShown = shown;
    update();
}

void MapBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    if (m_drawn && !m_picture.isNull())
        painter.drawImage(area, m_picture);
    if (!m_markerShown)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    const QPointF extent = platform::PixelsOf(QPointF(m_marker.width(), m_marker.height()));
    const QRectF box(platform::PixelsOf(m_markerCorner), QSizeF(extent.x(), extent.y()));
    const qreal diameter = std::min(box.width(), box.height());
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(box.center());
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 255, 128));
    painter.drawEllipse(circle);
}

void MapBox::mouseMoveEvent(QMouseEvent* event)
{
    emit PointerMoved(platform::TwipsOf(event->position() - contentsRect().topLeft()));
    QFrame::mouseMoveEvent(event);
}

void MapBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The pointer is where the double-click is, whether or not a move was reported there.
    emit PointerMoved(platform::TwipsOf(event->position() - contentsRect().topLeft()));
    emit DoubleClicked(platform::TwipsOf(event->position() - contentsRect().topLeft()));
    QFrame::mouseDoubleClickEvent(event);
}

} // namespace maps
