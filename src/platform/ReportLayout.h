#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace platform {

struct ReportFont {
    QString family;
    double points = 9;
};

// One element of a band. Positions and sizes are in twips (1/1440 inch) from
// the band's top left corner. A horizontal line uses left, top and width; a
// vertical line left, top and height.
struct ReportItem {
    enum class Kind { Label, Field, HorizontalLine, VerticalLine, Box };
    Kind kind = Kind::Label;
    // A label's text ("%d" prints as the date of printing), or the name of the
    // query column a field shows, matched exactly, blanks included.
    QString text;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::optional<ReportFont> font; // none: the report's default font
};

struct ReportBand {
    int height = 0;
    std::vector<ReportItem> items;
};

// A banded report bound to query rows: the report header prints once at the
// top of the first page, the page header at the top of every page, the detail
// once per row, the page footer at the foot of every page and the report
// footer after the last row.
struct ReportLayout {
    QString name;
    int width = 0;     // twips; every item lies within it
    int margin = 1440; // on all four sides
    ReportFont defaultFont{QStringLiteral("Tahoma"), 9};
    ReportBand reportHeader;
    ReportBand pageHeader;
    ReportBand detail;
    ReportBand pageFooter;
    ReportBand reportFooter;
};

// Shorthands for writing layouts as tables.
inline ReportItem ReportLabel(const QString& text, int left, int top, int width, int height,
                              std::optional<ReportFont> font = std::nullopt)
{
    return {ReportItem::Kind::Label, text, left, top, width, height, std::move(font)};
}
inline ReportItem ReportField(const QString& column, int left, int top, int width, int height,
                              std::optional<ReportFont> font = std::nullopt)
{
    return {ReportItem::Kind::Field, column, left, top, width, height, std::move(font)};
}
inline ReportItem ReportHLine(int left, int top, int width)
{
    return {ReportItem::Kind::HorizontalLine, {}, left, top, width, 0, std::nullopt};
}
inline ReportItem ReportVLine(int left, int top, int height)
{
    return {ReportItem::Kind::VerticalLine, {}, left, top, 0, height, std::nullopt};
}
inline ReportItem ReportBox(int left, int top, int width, int height)
{
    return {ReportItem::Kind::Box, {}, left, top, width, height, std::nullopt};
}

} // namespace platform
