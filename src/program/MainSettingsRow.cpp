/*
 * Turns the gtsys settings row into typed fields, parsing feature switches leniently so that texts
 * such as " 1.0" still give a number.
 */
#include "program/MainSettingsRow.h"

#include <cmath>

namespace program {

std::optional<int> FeatureSwitchValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (ok)
        return value;
    const double real = trimmed.toDouble(&ok);
    // A decimal text is rounded, so "1.6" gives 2; infinities, NaN and values of size 2e9 or more
    // give nothing, which keeps the cast within int.
    if (ok && std::isfinite(real) && std::abs(real) < 2e9)
        return static_cast<int>(std::lround(real));
    return std::nullopt;
}

std::optional<MainSettingsRow> MainSettingsRow::Read(const std::shared_ptr<platform::Database>& db)
{
    if (!db)
        throw platform::DbError(QStringLiteral("no database connection"));
    platform::Statement query =
        db->prepare(QStringLiteral("SELECT gsmc, ckh, dzdt, yxjhgn, wxjhgn, dtjhgn, sblb FROM gtsys"));
    // Only the first row stepped is read; an empty table gives nothing.
    if (!query.step())
        return std::nullopt;
    MainSettingsRow row;
    row.company = query.text(0).trimmed();
    row.portText = query.text(1).trimmed();
    row.mapSwitch = FeatureSwitchValue(query.text(2));
    row.orderedSwitch = FeatureSwitchValue(query.text(3));
    row.unorderedSwitch = FeatureSwitchValue(query.text(4));
    row.multiDaySwitch = FeatureSwitchValue(query.text(5));
    row.series = query.text(6).trimmed();
    return row;
}

} // namespace program
