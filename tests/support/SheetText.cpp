/*
 * Reads an xlsx workbook by having unzip print single entries and then parsing their XML.
 * SheetStrings pulls out the shared texts with a regular expression. SheetCells joins the first
 * sheet's cells with the shared strings and the style tables, so each cell carries its text,
 * whether it is a number, its number format, its border and its font. kindOf and columnKinds
 * classify cells from those fields.
 */
#include "support/SheetText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace {

QByteArray ZipEntry(const QString& file, const QString& entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    // A missing entry or a failed unzip gives empty output, which the parsers below read as having
    // no elements.
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

QStringList SharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    // Every t element counts, in document order, so item n of the list is the shared string that a
    // cell value of n refers to.
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("t"))
            strings << r.readElementText();
    return strings;
}

// The cell styles of a workbook: each style's number format, font and border.
struct Styles {
    struct Xf {
        // These are indexes: numFmt into formats, font into fonts, and a border of 0 is read below
        // as no border.
        int numFmt = 0, font = 0, border = 0;
    };
    std::map<int, QString> formats;
    std::vector<std::pair<QString, bool>> fonts; // name, bold
    std::vector<Xf> xfs;

    explicit Styles(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        // The flags record whether the reader is inside cellXfs or fonts, so xf and font elements
        // outside those lists are ignored.
        bool inXfs = false, inFonts = false;
        while (!r.atEnd()) {
            const auto token = r.readNext();
            const auto a = r.attributes();
            if (token == QXmlStreamReader::EndElement) {
                if (r.name() == QLatin1String("cellXfs"))
                    inXfs = false;
                if (r.name() == QLatin1String("fonts"))
                    inFonts = false;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            // Only number formats listed as numFmt elements get an entry. A cell whose format id
            // has none ends up with an empty numberFormat below.
            if (r.name() == QLatin1String("numFmt"))
                formats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
            else if (r.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (r.name() == QLatin1String("fonts"))
                inFonts = true;
            else if (inFonts && r.name() == QLatin1String("font"))
                fonts.push_back({});
            else if (inFonts && r.name() == QLatin1String("b"))
                fonts.back().second = true;
            else if (inFonts && r.name() == QLatin1String("name"))
                fonts.back().first = a.value("val").toString();
            else if (inXfs && r.name() == QLatin1String("xf"))
                xfs.push_back({a.value("numFmtId").toInt(), a.value("fontId").toInt(), a.value("borderId").toInt()});
        }
    }
};

} // namespace

QStringList SheetStrings(const QString& path)
{
    const QString xml = QString::fromUtf8(ZipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    QStringList strings;
    // The captured text is taken as it stands in the XML, so entities such as "&amp;" are not
    // decoded here, unlike readElementText in SharedStrings.
    static const QRegularExpression text(QStringLiteral("<t[^>]*>([^<]*)</t>"));
    for (auto it = text.globalMatch(xml); it.hasNext();)
        strings << it.next().captured(1);
    return strings;
}

SheetCells::SheetCells(const QString& path)
{
    const QStringList strings = SharedStrings(ZipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    const Styles styles(ZipEntry(path, QStringLiteral("xl/styles.xml")));
    QXmlStreamReader r(ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    // ref and shared carry over from a cell's c element to the v element nested inside it.
    bool shared = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement && r.name() == QLatin1String("c")) {
            ref = r.attributes().value("r").toString();
            shared = r.attributes().value("t") == QLatin1String("s");
            // A cell without an s attribute reads as 0 and so takes the first cell style.
            const Styles::Xf xf = styles.xfs.at(r.attributes().value("s").toInt());
            SheetCell cell;
            cell.numberFormat = styles.formats.count(xf.numFmt) ? styles.formats.at(xf.numFmt) : QString();
            cell.bordered = xf.border != 0;
            cell.font = styles.fonts.at(xf.font).first;
            cell.bold = styles.fonts.at(xf.font).second;
            m_cells[ref] = cell;
        } else if (token == QXmlStreamReader::StartElement && r.name() == QLatin1String("v")) {
            const QString v = r.readElementText();
            // For t="s" the value is an index into the shared strings, so "3" gives strings[3].
            // Any other value is kept as written, for example a date's serial number.
            m_cells[ref].text = shared ? strings.at(v.toInt()) : v;
            m_cells[ref].number = !shared;
        }
    }
}

QString SheetCells::kindOf(const QString& ref) const
{
    // A cell without a v element is neither a number nor has text, so it reads "blank", like a
    // missing cell.
    if (!has(ref) || (!at(ref).number && at(ref).text.isEmpty()))
        return QStringLiteral("blank");
    const SheetCell& cell = at(ref);
    if (!cell.number)
        return QStringLiteral("text");
    // Dates are recognised only by these exact format codes; a number under any other format reads
    // as "number".
    if (cell.numberFormat == QLatin1String("yyyy-MM-dd;@"))
        return QStringLiteral("date");
    if (cell.numberFormat == QLatin1String("yyyy-MM-dd HH:mm:ss;@"))
        return QStringLiteral("datetime");
    return QStringLiteral("number");
}

QStringList SheetCells::columnKinds(char column) const
{
    int lastRow = 1;
    // The last row is the highest number after the first character of any cell reference, across
    // every column (for example, "B12" gives 12). A column shorter than the others therefore reads
    // "blank" at its end.
    for (const auto& [ref, cell] : m_cells)
        lastRow = std::max(lastRow, ref.mid(1).toInt());
    QStringList kinds;
    // Starting at row 2 leaves out the header row.
    for (int row = 2; row <= lastRow; ++row)
        kinds << kindOf(QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(row));
    return kinds;
}
