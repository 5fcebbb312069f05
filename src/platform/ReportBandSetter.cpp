#include "platform/ReportBandSetter.h"

#include "platform/Twips.h"

#include <QLocale>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Sizes tried between a field's font and the floor.
constexpr double PointStep = 0.5;

bool IsText(const ReportItem& item)
{
    return item.kind == ReportItem::Kind::Label || item.kind == ReportItem::Kind::Field;
}

ReportText Wrap(const QString& text, QFont font, double points, double width, const QPaintDevice& device)
{
    font.setPointSizeF(points);
    const double twipsPerPixel = TwipsPerInch / device.logicalDpiX();
    QTextLayout layout(text, font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    ReportText set{font, {}, 0};
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width / twipsPerPixel);
        line.setPosition(QPointF(0, y));
        y += line.height();
        set.lines.push_back({text.mid(line.textStart(), line.textLength()),
                             QRectF(0, line.y() * twipsPerPixel, line.naturalTextWidth() * twipsPerPixel,
                                    line.height() * twipsPerPixel)});
    }
    layout.endLayout();
    set.height = y * twipsPerPixel;
    return set;
}

// The width a text is set in: its field's, ended short of a vertical rule, a
// box's side or another text's field that starts within it on its line.
double SetWidth(const ReportBand& band, const ReportItem& text)
{
    double right = text.left + text.width;
    const auto overlapsLine = [&](int top, int height) {
        return top < text.top + text.height && text.top < top + height;
    };
    const auto limitAt = [&](int x) {
        if (x > text.left && x < right + ReportTextGap)
            right = std::min(right, static_cast<double>(x - ReportTextGap));
    };
    for (const ReportItem& other : band.items) {
        if (&other == &text || !overlapsLine(other.top, other.height))
            continue;
        if (other.kind == ReportItem::Kind::VerticalLine || IsText(other))
            limitAt(other.left);
        else if (other.kind == ReportItem::Kind::Box) {
            limitAt(other.left);
            limitAt(other.left + other.width);
        }
    }
    return std::max(0.0, right - text.left);
}

} // namespace

double ReportFloorPoints(double points)
{
    return std::min(points, std::max(7.0, points * 0.75));
}

namespace {

// The layouts name Windows fonts; where they are missing, similar fonts of
// the system stand in, and Korean and Chinese text falls back to a CJK font.
QFont ReportQFont(const ReportFont& spec)
{
    QStringList families{spec.family};
    static const QStringList korean{QStringLiteral("Gulim"), QStringLiteral("NanumGothic"),
                                    QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Sans KR"),
                                    QStringLiteral("UnDotum"), QStringLiteral("WenQuanYi Micro Hei")};
    static const QStringList latin{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                                   QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")};
    if (spec.family == QStringLiteral("굴림"))
        families << korean << latin;
    else
        families << latin << korean;
    families.removeDuplicates();
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(spec.points);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

ReportText SetReportText(const QString& text, const ReportFont& spec, double width, const QPaintDevice& device)
{
    QString clean = text;
    clean.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    const QFont font = ReportQFont(spec);
    if (clean.isEmpty())
        return {font, {}, 0};
    ReportText best = Wrap(clean, font, spec.points, width, device);
    const double floor = ReportFloorPoints(spec.points);
    for (double points = spec.points - PointStep; best.lines.size() > 1 && points >= floor - 1e-9;
         points -= PointStep) {
        ReportText smaller = Wrap(clean, font, points, width, device);
        if (smaller.lines.size() < best.lines.size())
            best = std::move(smaller);
    }
    return best;
}

ReportBandSetter::ReportBandSetter(const ReportLayout& layout, const QueryRows& rows, const QDate& printDate,
                                   const QPaintDevice& device)
    : m_layout(layout), m_rows(rows), m_device(device),
      m_dateText(QLocale::system().toString(printDate, QLocale::ShortFormat))
{
    for (const ReportBand* band : {&layout.reportHeader, &layout.pageHeader, &layout.detail, &layout.pageFooter,
                                   &layout.reportFooter})
        for (const ReportItem& item : band->items)
            if (item.kind == ReportItem::Kind::Field)
                m_columnOf.insert(item.text, rows.columns.indexOf(item.text));
}

QString ReportBandSetter::textOf(const ReportItem& item, int row) const
{
    if (item.kind == ReportItem::Kind::Label)
        return QString(item.text).replace(QStringLiteral("%d"), m_dateText);
    const int index = m_columnOf.value(item.text, -1);
    if (index < 0 || row < 0 || row >= static_cast<int>(m_rows.rows.size()))
        return {};
    const QVariant& value = m_rows.rows[static_cast<size_t>(row)].at(index);
    return value.isNull() ? QString() : value.toString();
}

const ReportText& ReportBandSetter::setIn(const ReportBand& band, const ReportItem& item, const QString& text) const
{
    const std::pair<const ReportItem*, QString> key(&item, text);
    auto set = m_set.constFind(key);
    if (set == m_set.constEnd())
        set = m_set.insert(key, SetReportText(text, item.font.value_or(m_layout.defaultFont), SetWidth(band, item),
                                              m_device));
    return *set;
}

// A text that needs more height than its field pushes down everything that
// starts at or below the field's designed bottom, and what reaches across that
// bottom (a box, a vertical line) grows with it, so that a block of fields
// keeps its order and its rules stay under it.
LaidOutBand ReportBandSetter::layOut(const ReportBand& band, int row) const
{
    LaidOutBand out;
    out.items.reserve(band.items.size());
    for (const ReportItem& item : band.items) {
        LaidOutItem laid{&item, QRectF(item.left, item.top, item.width, item.height), {}, {}};
        if (IsText(item)) {
            laid.text = textOf(item, row);
            laid.set = setIn(band, item, laid.text);
        }
        out.items.push_back(std::move(laid));
    }

    // How far the bottom of each text moves: pushed down by the texts that end
    // above it, plus its own growth. Texts in designed order from the top.
    std::vector<size_t> texts;
    for (size_t i = 0; i < out.items.size(); ++i)
        if (IsText(band.items[i]))
            texts.push_back(i);
    std::stable_sort(texts.begin(), texts.end(),
                     [&](size_t a, size_t b) { return band.items[a].top < band.items[b].top; });
    std::vector<std::pair<int, double>> moved; // a text's designed bottom and how far it moves
    auto pushAt = [&moved](double y) {
        double push = 0;
        for (const auto& [bottom, by] : moved)
            if (bottom <= y)
                push = std::max(push, by);
        return push;
    };
    for (size_t i : texts) {
        const ReportItem& item = band.items[i];
        // A field lower than one line of its font (a designed quirk) pushes
        // nothing down for it: only the lines it wraps to do.
        const ReportText& set = out.items[i].set;
        const double oneLine = set.lines.empty() ? 0 : set.lines.front().rect.height();
        const double grow = std::max(0.0, set.height - std::max<double>(item.height, oneLine));
        moved.emplace_back(item.top + item.height, pushAt(item.top) + grow);
    }

    double bottom = band.height + pushAt(band.height);
    for (LaidOutItem& laid : out.items) {
        const ReportItem& item = *laid.item;
        const double top = item.top + pushAt(item.top);
        double height = item.height + pushAt(item.top + item.height) - pushAt(item.top);
        if (IsText(item))
            height = std::max<double>(item.height, laid.set.height);
        laid.rect = QRectF(item.left, top, item.width, height);
        for (ReportLine& line : laid.set.lines)
            line.rect.translate(item.left, top);
        bottom = std::max(bottom, top + height);
    }
    out.height = static_cast<int>(std::ceil(bottom));
    return out;
}

} // namespace platform
