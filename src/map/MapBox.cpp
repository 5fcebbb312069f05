/*
 * Draws a held picture stretched over the frame's contents area, plus a circle marker, and reports
 * the pointer in twips measured against the designed size. SetDesignedGeometry records that size.
 * Stretch compares the current area with it: TwipsAt divides pointer pixels by it, and paintEvent
 * multiplies the marker centre by it, so both agree at any window size. Pictures are read at
 * PictureSize. A resize restarts a 150 ms single-shot timer, so ReadAtNewSize reads the file again
 * once resizing settles. m_drawn hides the picture without dropping it.
 */
#include "map/MapBox.h"

#include "map/MapPositions.h"
#include "platform/Picture.h"
#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace maps {

MapBox::MapBox(const QSize& marker, QWidget* parent)
    : QFrame(parent)
    , m_marker(marker)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // Move events must arrive with no button held, since PointerMoved feeds the set-up window's
    // coordinate labels.
    setMouseTracking(true);
    m_reread = new QTimer(this);
    m_reread->setSingleShot(true);
    // Each resize restarts this single-shot timer, so a burst of resizes leads to one read, 150 ms
    // after the last.
    m_reread->setInterval(150);
    connect(m_reread, &QTimer::timeout, this, &MapBox::ReadAtNewSize);
}

void MapBox::SetDesignedGeometry(const QRect& pixels)
{
    setGeometry(pixels);
    // contentsRect excludes the frame. Until this runs, m_designed is empty and Stretch reports 1
    // on both axes.
    m_designed = contentsRect().size();
}

QPointF MapBox::Stretch() const
{
    const QSize area = contentsRect().size();
    // An unset designed size or a zero-sized area would divide by zero.
    if (m_designed.isEmpty() || area.isEmpty())
        return {1.0, 1.0};
    // Example: designed 600x460 pixels shown at 900x460 gives (1.5, 1.0).
    return {double(area.width()) / m_designed.width(), double(area.height()) / m_designed.height()};
}

QPointF MapBox::TwipsAt(const QPointF& position) const
{
    const QPointF stretch = Stretch();
    const QPointF inArea = position - contentsRect().topLeft();
    // Example: pointer x 300 pixels into the area at stretch 1.5 is 200 designed pixels, then
    // converted to twips.
    return platform::TwipsOf(QPointF(inArea.x() / stretch.x(), inArea.y() / stretch.y()));
}

void MapBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (!m_picture.isNull())
        m_reread->start();
}

void MapBox::ReadAtNewSize()
{
    // A picture drawn much larger than it was read at would show blurred.
    if (m_picture.isNull() || m_picture.size() == PictureSize())
        return;
    if (const std::optional<QImage> picture = platform::ReadPicture(m_path, PictureSize())) {
        m_picture = *picture;
        update();
    }
}

QSize MapBox::PictureSize() const
{
    // Device pixels, so a ratio of 2 reads a 600x460 area at 1200x920.
    return (contentsRect().size() * devicePixelRatioF());
}

bool MapBox::ShowMap(const QString& path)
{
    // ClearMap keeps m_picture and m_path, so showing the same file after a clear redraws without
    // a read.
    if (!m_picture.isNull() && path == m_path) {
        // The picture in hand is that file: drawn again without reading it.
        m_drawn = true;
        update();
        return true;
    }
    const std::optional<QImage> picture = platform::ReadPicture(path, PictureSize());
    if (!picture) {
        // After a failed read the held picture, if any, is drawn again, even after ClearMap.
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
    // Clipping keeps a marker near an edge off the frame. The translation makes the origin the
    // area's top-left, matching TwipsAt.
    painter.translate(area.topLeft());
    // The circle keeps its size; its centre stretches with the picture.
    const QPointF extent = platform::PixelsOf(QPointF(m_marker.width(), m_marker.height()));
    const QPointF centre = platform::PixelsOf(m_markerCorner) + extent / 2;
    const QPointF stretch = Stretch();
    // The circle uses the smaller side: the set-up marker's 435x330 twips gives a 330-twip circle.
    const qreal diameter = std::min(extent.x(), extent.y());
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(QPointF(centre.x() * stretch.x(), centre.y() * stretch.y()));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 255, 128));
    painter.drawEllipse(circle);
}

void MapBox::mouseMoveEvent(QMouseEvent* event)
{
    emit PointerMoved(TwipsAt(event->position()));
    QFrame::mouseMoveEvent(event);
}

void MapBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The pointer is where the double-click is, whether or not a move was reported there.
    emit PointerMoved(TwipsAt(event->position()));
    // The second signal carries the same position as the first.
    emit DoubleClicked(TwipsAt(event->position()));
    QFrame::mouseDoubleClickEvent(event);
}

} // namespace maps
