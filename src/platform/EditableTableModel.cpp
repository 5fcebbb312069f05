/*
 * Backs an editable grid with rows read from a SQL query in batches, and writes each accepted cell
 * edit back to the database. reload reads the headings and the first batch, fetchMore appends
 * later batches by offset, and refreshRow re-reads one row by its id. setData passes typed text
 * through the column's ColumnCheck, then through its CellWriter or a plain UPDATE, and changes the
 * held cell only after the write went through.
 */
#include "platform/EditableTableModel.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace platform {

namespace {

// Returns true for an empty text, so callers test for emptiness themselves; only ASCII 0 to 9
// count as digits.
bool OnlyDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The shortest text that reads back as the same number, without exponent or group separator.
QString ShortestText(double value, const QLocale& locale)
{
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

// Splits the text at the locale's decimal sign and strips leading and trailing zeros into a
// C-locale text. It accepts the text only when that text is exactly the shortest form of the
// double it parses to. Example with a comma locale: "-007,50" gives whole "7" and fraction "5", so
// plain is "7.5"; that reads back as "7.5", and -7.5 is stored.
std::optional<QVariant> ReadPlainDecimal(const QString& typed, const QLocale& locale)
{
    QString text = typed.trimmed();
    const bool negative = text.startsWith(locale.negativeSign());
    if (negative)
        text.remove(0, locale.negativeSign().size());
    const qsizetype sign = text.indexOf(locale.decimalPoint());
    QString whole = sign < 0 ? text : text.left(sign);
    QString fraction = sign < 0 ? QString() : text.mid(sign + locale.decimalPoint().size());
    // This refuses "", "-" or a decimal sign alone. A second decimal sign lands in fraction and
    // fails OnlyDigits. A group separator lands in whole and fails the same way.
    if ((whole.isEmpty() && fraction.isEmpty()) || !OnlyDigits(whole) || !OnlyDigits(fraction))
        return std::nullopt;
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    // Only a fraction was typed, as in ",5": the whole part becomes "0" so that plain matches the
    // shortest form "0.5".
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString plain = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // More digits than a stored number keeps would change the value: refused.
    if (!ok || !std::isfinite(value) || ShortestText(value, QLocale::c()) != plain)
        return std::nullopt;
    return QVariant(negative ? -value : value);
}

// Integers are shown as plain digits and doubles in their shortest 'f' form, both without group
// separators, so the shown text is one ReadPlainDecimal accepts. Any other stored type is shown as
// its own text.
QString PlainDecimalText(const QVariant& stored, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return plain.toString(stored.toLongLong());
    case QMetaType::Double:
        return ShortestText(stored.toDouble(), plain);
    default:
        return stored.toString();
    }
}

} // namespace

// QLocale() is built each time a lambda runs, so the default locale at that moment is used, not
// the one current when the column was set up.
ColumnCheck NumberColumn(const QString& refusal)
{
    // The system's decimal sign, both ways.
    return {[](const QString& typed) { return ReadPlainDecimal(typed, QLocale()); }, refusal,
            [](const QVariant& stored) { return PlainDecimalText(stored, QLocale()); }};
}

// There is no shown function, so the stored qlonglong is displayed through QVariant::toString.
// Empty or non-numeric text fails toLongLong and is refused. With minimum 1, "0" is refused and "
// 5 " stores 5.
ColumnCheck WholeNumberColumn(const QString& refusal, std::optional<qlonglong> minimum)
{
    return {[minimum](const QString& typed) -> std::optional<QVariant> {
                bool ok = false;
                const qlonglong value = typed.trimmed().toLongLong(&ok);
                if (!ok || (minimum && value < *minimum))
                    return std::nullopt;
                return QVariant(value);
            },
            refusal};
}

ColumnCheck TimeOfDayColumn(const QString& refusal)
{
    return {[](const QString& typed) -> std::optional<QVariant> {
                // The pattern takes parts of one or two digits with optional seconds and leaves
                // the range to QTime. "7:5" stores "07:05:00", while "24:00" matches the pattern
                // but is refused as an invalid time.
                static const QRegularExpression shape(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
                const QRegularExpressionMatch m = shape.match(typed.trimmed());
                if (!m.hasMatch())
                    return std::nullopt;
                const QTime time(m.captured(1).toInt(), m.captured(2).toInt(),
                                 m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
                if (!time.isValid())
                    return std::nullopt;
                return QVariant(time.toString(QStringLiteral("HH:mm:ss")));
            },
            refusal};
}

EditableTableModel::EditableTableModel(std::shared_ptr<Database> db, GridSource source, QObject* parent)
    : QAbstractTableModel(parent), m_db(std::move(db)), m_source(std::move(source))
{
    // This is -1 when idColumn is not among the source columns; rowId then returns an invalid
    // QVariant and refreshRow does nothing.
    m_idColumn = m_source.sourceColumns.indexOf(m_source.idColumn);
    reload();
}

void EditableTableModel::reload()
{
    beginResetModel();
    m_rows.clear();
    m_headers.clear();
    m_more = false;
    try {
        // The headings come from the statement itself, also when it has no rows.
        Statement st = m_db->prepare(m_source.query.sql);
        m_headers = st.columnNames();
        m_rows = readBatch();
        // A full batch means more rows may follow. A list of exactly 256 rows sets m_more; the
        // next fetchMore then reads an empty batch and clears it.
        m_more = m_rows.size() == BatchSize;
    } catch (const DbError&) {
        // A list that cannot be read stays empty; the window goes on.
    }
    endResetModel();
}

void EditableTableModel::refreshRow(int row)
{
    const QVariant id = rowId(row);
    if (!id.isValid())
        return;
    try {
        // The list query is wrapped and filtered on the id column's heading. Its own bound values
        // therefore come first, and the id binds to the last placeholder.
        Statement st = m_db->prepare(QStringLiteral("SELECT * FROM (%1) WHERE %2 = ?")
                                         .arg(m_source.query.sql, QuotedName(m_headers.value(m_idColumn))));
        QVariantList params = m_source.query.params;
        params << id;
        st.bindAll(params);
        if (!st.step())
            return; // gone from the list: it stays as it was shown until the next reload
        m_rows[static_cast<size_t>(row)] = st.values();
    } catch (const DbError&) {
        return;
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
}

std::vector<QVariantList> EditableTableModel::readBatch()
{
    // Each batch is a statement of its own, so no read stays open between
    // batches to hold the database while the user scrolls.
    Statement st = m_db->prepare(QStringLiteral("SELECT * FROM (%1) LIMIT ? OFFSET ?").arg(m_source.query.sql));
    QVariantList params = m_source.query.params;
    // The query's own values bind first, then LIMIT and OFFSET. The offset is the number of rows
    // already held, so reload must clear m_rows before reading its first batch.
    params << BatchSize << static_cast<qlonglong>(m_rows.size());
    st.bindAll(params);
    std::vector<QVariantList> batch;
    while (st.step())
        batch.push_back(st.values());
    return batch;
}

bool EditableTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more;
}

void EditableTableModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_more)
        return;
    std::vector<QVariantList> batch;
    try {
        // A failed read stops further fetching, so the view does not keep asking for the same
        // batch.
        batch = readBatch();
    } catch (const DbError&) {
        m_more = false;
        return;
    }
    m_more = batch.size() == BatchSize;
    if (batch.empty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(batch.size()) - 1);
    for (auto& row : batch)
        m_rows.push_back(std::move(row));
    endInsertRows();
}

QVariant EditableTableModel::rowId(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_idColumn < 0)
        return {};
    return m_rows[row].value(m_idColumn);
}

bool EditableTableModel::isLocked(int column) const
{
    // A column is also locked when it has no source column: an empty name, or a query column past
    // the end of sourceColumns, which value() turns into an empty string.
    return column == m_idColumn || m_source.lockedColumns.contains(column)
        || m_source.sourceColumns.value(column).isEmpty();
}

int EditableTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int EditableTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant EditableTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant value = m_rows[index.row()].value(index.column());
    if (value.isNull())
        return QString();
    // Checked columns give text, so the editor hands back exactly the text the check will read.
    if (m_source.columnChecks.contains(index.column()))
        return cellText(index.column(), value);
    return value;
}

QString EditableTableModel::cellText(int column, const QVariant& value) const
{
    const auto check = m_source.columnChecks.constFind(column);
    if (check != m_source.columnChecks.constEnd() && check->shown)
        return check->shown(value);
    return value.toString();
}

QVariant EditableTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headers.value(section);
    return {};
}

Qt::ItemFlags EditableTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!isLocked(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool EditableTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || isLocked(index.column())
        || index.row() >= static_cast<int>(m_rows.size()))
        return false;
    QVariant& cell = m_rows[index.row()][index.column()];
    const QString text = value.toString();
    // A NULL cell always goes on to be written, even when the typed text is empty. Otherwise an
    // unchanged text counts as done without a write.
    if (!cell.isNull() && cellText(index.column(), cell) == text)
        return true; // the editor committed without a change
    QVariant stored = text;
    const auto check = m_source.columnChecks.constFind(index.column());
    if (check != m_source.columnChecks.constEnd()) {
        const std::optional<QVariant> accepted = check->accept(text);
        if (!accepted) {
            emit editRefused(check->refusal);
            return false;
        }
        stored = *accepted;
    }
    try {
        const auto writer = m_source.cellWriters.constFind(index.column());
        if (writer != m_source.cellWriters.constEnd()) {
            // A writer gets the row id and the accepted value. A returned text means it wrote
            // nothing, and the cell is left as it was.
            if (const std::optional<QString> refusal = (*writer)(rowId(index.row()), stored)) {
                emit editRefused(*refusal);
                return false;
            }
        } else {
            m_db->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                           .arg(QuotedName(m_source.table), QuotedName(m_source.sourceColumns.at(index.column())),
                                QuotedName(m_source.idColumn)),
                       {stored, rowId(index.row())});
        }
    } catch (const DbError&) {
        emit editRefused(QStringLiteral("변경한 내용을 저장하지 못했습니다."));
        return false; // the cell keeps what the table holds
    }
    // The held cell changes only after the write went through, so a refusal or error leaves the
    // shown value matching the table.
    cell = stored;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

} // namespace platform
