#pragma once

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

class QTimer;

namespace maps {

// The map box with its marker: a picture stretched over the whole box, its
// proportions not kept, and a light yellow circle; positions are twips from
// the top-left corner of the box's drawing area at its designed size. Since
// every map fills the box, a stored position keeps its place on the picture
// whatever the picture, and whatever size the box is shown at: in a box
// enlarged with its window, twips stretch with the picture.
class MapBox : public QFrame {
    Q_OBJECT
public:
    // marker: the marker's box in twips; the circle fills its smaller side.
    MapBox(const QSize& marker, QWidget* parent);

    // Places the box at its designed geometry (pixels); positions are
    // measured on a box of that size.
    void SetDesignedGeometry(const QRect& pixels);

    // Shows the picture of a file. One that cannot be read ("0", missing,
    // not a picture) leaves the picture the box holds, drawn again; false then.
    bool ShowMap(const QString& path);
    // Shows a picture already read from `path`.
    void ShowPicture(const QString& path, const QImage& picture);
    // Empties the box. The picture it held comes back when a later map
    // cannot be read.
    void ClearMap();
    // The size a picture is read at to be drawn here.
    QSize PictureSize() const;

    // Places the marker's circle centred on `centre` (twips).
    void PlaceMarker(const QPoint& centre);
    // Places the marker's box with its top-left corner at `corner` (twips).
    void MoveMarker(const QPoint& corner);
    void SetMarkerShown(bool shown);

    bool markerShown() const { return m_markerShown; }
    QPoint markerCorner() const { return m_markerCorner; }
    // The path of the picture on show; empty while the box is empty.
    QString shownPath() const { return m_drawn ? m_path : QString(); }

signals:
    // The pointer over the box, in twips.
    void PointerMoved(const QPointF& twips);
    void DoubleClicked(const QPointF& twips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The box's drawing area against the designed one, per axis.
    QPointF Stretch() const;
    QPointF TwipsAt(const QPointF& position) const;
    // Reads the picture again at the box's size, once a resize has settled.
    void ReadAtNewSize();

    QSize m_designed; // the drawing area at the designed size; empty: as shown
    QTimer* m_reread = nullptr;
    QSize m_marker;
    QPoint m_markerCorner;
    bool m_markerShown = true;
    QImage m_picture; // the picture the box holds
    QString m_path;   // the file it was read from
    bool m_drawn = false;
};

} // namespace maps
