/*
 * Runs the registration SQL for one series: card look-ups and inserts in the three card tables,
 * and reader look-ups and inserts in gtbhsz. Each row carries the trimmed series in sblb. Prepared
 * statements are cached by their SQL text and reset before each use. Every DbError is caught and
 * turned into a return value, so callers never see one.
 */
#include "registration/RegistrationStore.h"

namespace registration {

RegistrationStore::RegistrationStore(std::shared_ptr<platform::Database> db, const QString& series)
    : m_db(std::move(db)), m_series(series.trimmed())
{
}

platform::Statement& RegistrationStore::statement(const QString& sql)
{
    // The map owns each statement and its nodes never move, so a returned reference stays valid as
    // new SQL texts are added. A failing prepare throws out of here before anything is cached, and
    // every caller calls this inside its try.
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<platform::Statement>(m_db->prepare(sql))).first;
    // The reset drops whatever a previous use left stepped; each caller then binds every parameter
    // again.
    it->second->reset();
    return *it->second;
}

std::optional<QString> RegistrationStore::findCard(CardTable table, const QString& column, const QString& code)
{
    // Table and column come from the text table, never from outside.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE nh = ? COLLATE NOCASE AND sblb = ? ORDER BY id LIMIT 1")
                            .arg(column, TableName(table));
    try {
        platform::Statement& st = statement(sql);
        st.bind(1, code).bind(2, m_series);
        std::optional<QString> value;
        if (st.step())
            value = st.text(0);
        // Resetting after the read leaves no open read on the cached statement between calls.
        st.reset();
        return value;
    } catch (const platform::DbError&) {
        return QString();
    }
}

bool RegistrationStore::insertCard(CardTable table, const QString& code, const QString& name, OtherTexts otherTexts)
{
    QString sql;
    // The flag matters only for the checkpoint and person tables; an event-card insert never
    // writes extra columns.
    const bool empties = otherTexts == OtherTexts::Empty;
    switch (table) {
    case CardTable::Checkpoint:
        sql = empties ? QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb, azwz) VALUES (?, ?, ?, '')")
                      : QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES (?, ?, ?)");
        break;
    case CardTable::Person:
        sql = empties ? QStringLiteral("INSERT INTO gtnhry (nh, ry, sblb, lxdh, txdz) VALUES (?, ?, ?, '', '')")
                      : QStringLiteral("INSERT INTO gtnhry (nh, ry, sblb) VALUES (?, ?, ?)");
        break;
    case CardTable::Event:
        sql = QStringLiteral("INSERT INTO gtsjsz (nh, sj, sblb) VALUES (?, ?, ?)");
        break;
    }
    try {
        platform::Statement& st = statement(sql);
        // The parameter order is code, name, series for all three tables.
        st.bind(1, code).bind(2, name).bind(3, m_series);
        st.exec();
        st.reset();
        return true;
    } catch (const platform::DbError&) {
        return false;
    }
}

bool RegistrationStore::isReaderKnown(const QString& number)
{
    try {
        platform::Statement& st =
            statement(QStringLiteral("SELECT 1 FROM gtbhsz WHERE bh = ? COLLATE NOCASE AND sblb = ? LIMIT 1"));
        st.bind(1, number).bind(2, m_series);
        const bool known = st.step();
        st.reset();
        return known;
    } catch (const platform::DbError&) {
        // As with findCard, a look-up that fails gives the answer of an existing row.
        return true;
    }
}

bool RegistrationStore::insertReader(const QString& number, const std::optional<QString>& attribute,
                                     const std::optional<QString>& type)
{
    try {
        // If either text is present, both columns are written, the missing one as an empty string;
        // with neither, bhsx and bhlb are left out. These inserts go through the database
        // directly, not the statement cache.
        if (attribute || type)
            m_db->exec(QStringLiteral("INSERT INTO gtbhsz (bh, bhsx, bhlb, sblb) VALUES (?, ?, ?, ?)"),
                       {number, attribute.value_or(QString()), type.value_or(QString()), m_series});
        else
            m_db->exec(QStringLiteral("INSERT INTO gtbhsz (bh, sblb) VALUES (?, ?)"), {number, m_series});
        return true;
    } catch (const platform::DbError&) {
        return false;
    }
}

} // namespace registration
