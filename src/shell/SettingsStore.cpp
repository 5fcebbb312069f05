/*
 * Reads and writes the system settings. These are the gtsys settings row (company, port text, four
 * feature switches and, under the Thorn series, the display reader's machine lines) and the role
 * password hashes in gtlogin. Load works query by query, logging a failure and keeping what was
 * already read. Save runs every write inside one transaction, commits only at the end and lets the
 * first error reach the caller.
 */
#include "shell/SettingsStore.h"

#include "display/device/MachineInfoStore.h"
#include "platform/PasswordHash.h"
#include "program/MainSettingsRow.h"
#include "program/ProgramState.h"
#include "program/Roles.h"

#include <cstdio>

namespace {

// Logs a failed read to stderr; the form keeps its empty defaults for that part.
void Skipped(const platform::DbError& error)
{
    std::fprintf(stderr, "guardtour: settings: %s\n", error.what());
}

} // namespace

SettingsStore::SettingsStore(std::shared_ptr<platform::Database> db) : m_db(std::move(db)) {}

SettingsForm SettingsStore::Load(const QString& currentSeries) const
{
    SettingsForm form;
    // Without a connection every field stays empty and the switches stay off.
    if (!m_db)
        return form;
    try {
        auto row = m_db->prepare(QStringLiteral("SELECT gsmc, ckh, dzdt, yxjhgn, wxjhgn, dtjhgn FROM gtsys"));
        // Only the first row is read; any further rows are ignored.
        if (row.step()) {
            form.companyName = row.text(0).trimmed();
            form.portText = row.text(1).trimmed();
            // Columns 2 to 5 fill switches 0 to 3. A value FeatureSwitchValue cannot read counts
            // as off, through value_or(0).
            for (int i = 0; i < 4; ++i)
                form.switches[i] = program::FeatureSwitchValue(row.text(2 + i)).value_or(0) != 0;
        }
    } catch (const platform::DbError& error) {
        Skipped(error);
    }
    // Returns before the zwjm query, so the machine lines stay empty under any other series.
    if (currentSeries.trimmed() != program::Series::Thorn)
        return form;
    try {
        auto row = m_db->prepare(QStringLiteral("SELECT zwjm FROM gtsys"));
        if (row.step()) {
            // "line 1|line 2"; a value without "|" is all line 2.
            const QString value = row.text(0).trimmed();
            const qsizetype bar = value.indexOf(QLatin1Char('|'));
            form.machineLine1 = bar < 0 ? QString() : value.left(bar).trimmed();
            form.machineLine2 = value.mid(bar + 1).trimmed();
        }
    } catch (const platform::DbError& error) {
        Skipped(error);
    }
    return form;
}

void SettingsStore::Save(const SettingsForm& form, const QString& currentSeries)
{
    if (!m_db)
        throw platform::DbError(QStringLiteral("no open database"));
    // Begun before the first write. Commit is the last step, so it is only reached when every
    // write before it succeeded.
    platform::Transaction transaction(m_db);

    QVariantList values{form.companyName.trimmed(), form.portText.trimmed()};
    // Each switch is stored as the text "1" or "0", in column order after the company and port.
    for (bool on : form.switches)
        values << QString(on ? QStringLiteral("1") : QStringLiteral("0"));
    // The UPDATE has no WHERE, so every settings row receives the same values.
    if (m_db->scalar(QStringLiteral("SELECT count(*) FROM gtsys")).toInt() > 0) {
        m_db->exec(QStringLiteral("UPDATE gtsys SET gsmc = ?, ckh = ?, dzdt = ?, yxjhgn = ?, wxjhgn = ?, dtjhgn = ?"),
                   values);
    } else {
        // The first save has always stored the company name without apostrophes.
        values[0] = values[0].toString().remove(QLatin1Char('\''));
        m_db->exec(QStringLiteral("INSERT INTO gtsys (gsmc, ckh, dzdt, yxjhgn, wxjhgn, dtjhgn) VALUES (?, ?, ?, ?, ?, ?)"),
                   values);
    }

    const QStringList roles = program::Roles::All();
    // Password i belongs to the role at index i of Roles::All(). Role names are compared after
    // trim, so stored names padded with spaces still match.
    for (size_t i = 0; i < form.passwords.size(); ++i) {
        const QString& role = roles.at(static_cast<qsizetype>(i));
        const QString typed = form.passwords[i].trimmed();
        const bool exists =
            m_db->scalar(QStringLiteral("SELECT count(*) FROM gtlogin WHERE trim(name) = ?"), {role}).toInt() > 0;
        // A missing role row is always inserted, even with an empty typed password; an existing
        // row is changed only when something was typed.
        if (!exists)
            m_db->exec(QStringLiteral("INSERT INTO gtlogin (name, psw) VALUES (?, ?)"),
                       {role, platform::HashPassword(typed)});
        else if (!typed.isEmpty())
            m_db->exec(QStringLiteral("UPDATE gtlogin SET psw = ? WHERE trim(name) = ?"),
                       {platform::HashPassword(typed), role});
    }

    // Runs inside the same transaction, so a failure here also leaves the settings and passwords
    // unwritten.
    if (currentSeries.trimmed() == program::Series::Thorn)
        displaydevice::StoreMachineInfo(m_db, form.machineLine1, form.machineLine2);

    transaction.commit();
}
