#pragma once

#include "platform/Database.h"
#include "platform/ReportLayout.h"

#include <QDate>
#include <QFont>
#include <QHash>
#include <QRectF>

#include <utility>
#include <vector>

class QPaintDevice;

namespace platform {

// The smallest size, in points, that a text of a field set in `points` takes
// to need fewer lines: a quarter smaller, and never below 7 points. Smaller
// print is hard to read on a signed sheet and hides among its neighbours.
double ReportFloorPoints(double points);

// The room kept between a text and the rule or next field that its field
// reaches into, so that two texts never read as one.
constexpr int ReportTextGap = 60;

// One line of a text as set in its field, its rectangle in twips from the
// field's top left corner (or, in a laid-out band, from the band's).
struct ReportLine {
    QString text;
    QRectF rect;
};

// A text as set in a field: the font it takes and its lines, `height` twips
// high together.
struct ReportText {
    QFont font;
    std::vector<ReportLine> lines;
    double height = 0;
};

// Sets a text in a field `width` twips wide, measured as the device draws it:
// on one line in the field's font when it fits; otherwise in the size, from
// the field's down to its floor, that takes the fewest lines, the largest of
// those, wrapped at blanks where it can and between any two characters where
// it must. A line break in the text counts as a blank.
ReportText SetReportText(const QString& text, const ReportFont& font, double width, const QPaintDevice& device);

// A band's item as it prints for one row. `rect` is its place in twips from
// the band's top left corner: the designed one, moved down as far as the
// texts above it grew, and for a text as high as its lines when they need
// more than its field's height. A text is set in its field's width, or short
// of the rule or the next field of its line that the field reaches into;
// it keeps its whole text, font and lines.
struct LaidOutItem {
    const ReportItem* item = nullptr;
    QRectF rect;
    QString text;
    ReportText set;
};

// A band as it prints for one row: its items in the band's order, and its
// height, grown by as much as its lowest item was pushed down or grew.
struct LaidOutBand {
    int height = 0;
    std::vector<LaidOutItem> items;
};

// Lays out the bands of a layout bound to query rows, measuring on the device
// that the report is drawn on.
class ReportBandSetter {
public:
    ReportBandSetter(const ReportLayout& layout, const QueryRows& rows, const QDate& printDate,
                     const QPaintDevice& device);

    // The band for a query row (-1 for the bands that show no row).
    LaidOutBand layOut(const ReportBand& band, int row) const;

private:
    QString textOf(const ReportItem& item, int row) const;
    // The text set in its field of the band, as SetReportText sets it: a
    // value is set once per field, however many rows repeat it.
    const ReportText& setIn(const ReportBand& band, const ReportItem& item, const QString& text) const;

    const ReportLayout& m_layout;
    const QueryRows& m_rows;
    const QPaintDevice& m_device;
    QString m_dateText;
    QHash<QString, int> m_columnOf;
    mutable QHash<std::pair<const ReportItem*, QString>, ReportText> m_set;
};

} // namespace platform
