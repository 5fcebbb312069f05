/*
 * Holds the fixed list of table groups that the initialise window offers, and empties the tables
 * of the ticked groups. Groups() builds the list once, on first call, and every later caller gets
 * the same vector. Index i in a caller's ticked vector therefore always refers to the same group.
 * EmptyGroups walks that list alongside the caller's flags inside a single transaction.
 */
#include "shell/DatabaseInitialiser.h"

#include "program/ProgramState.h"

namespace DatabaseInitialiser {

const std::vector<TableGroup>& Groups()
{
    // Built once on first use. Each entry's position is the index that ticked[] is matched
    // against, so reordering the entries changes which box empties which tables.
    static const std::vector<TableGroup> groups = {
        {QStringLiteral("Check1"), QStringLiteral("리더기 번호"), {QStringLiteral("gtbhsz")}},
        {QStringLiteral("Check2"), {}, {QStringLiteral("gtdtjhsz"), QStringLiteral("gtdtjhss")}},
        {QStringLiteral("Check3"), {}, {QStringLiteral("gtwxjhsz"), QStringLiteral("gtwxjhss")}},
        {QStringLiteral("Check4"), QStringLiteral("이전 기록"), {QStringLiteral("gtmain"), QStringLiteral("gtmaintemp")}},
        {QStringLiteral("Check5"), QStringLiteral("순찰장소"), {QStringLiteral("gtnhdd")}},
        {QStringLiteral("Check6"), QStringLiteral("순찰인원"), {QStringLiteral("gtnhry")}},
        {QStringLiteral("Check7"), {}, {QStringLiteral("gtyxjhsz"), QStringLiteral("gtyxjhss")}},
        {QStringLiteral("Check8"), QStringLiteral("노선 명칭"), {QStringLiteral("gtxlmc")}},
        {QStringLiteral("Check9"), QStringLiteral("노선 설치"), {QStringLiteral("gtxlsz")}},
        {QStringLiteral("Check10"), QStringLiteral("이상발생"), {QStringLiteral("gtsjsz")}},
        {QStringLiteral("Check11"), QStringLiteral("櫓匡샙옘뵙"), {QStringLiteral("gtjhkh")}},
        {QStringLiteral("Check12"), QStringLiteral("櫓匡샙셕뺍"), {QStringLiteral("gtjhsz"), QStringLiteral("gtjhxl")}},
    };
    return groups;
}

void EmptyGroups(const std::shared_ptr<platform::Database>& db, const std::vector<bool>& ticked)
{
    platform::Transaction transaction(db);
    const auto& groups = Groups();
    // Stops at the shorter of the two vectors. A ticked vector with fewer than twelve entries
    // leaves the remaining groups untouched, and any extra entries are ignored.
    for (size_t i = 0; i < groups.size() && i < ticked.size(); ++i) {
        if (!ticked[i])
            continue;
        for (const QString& table : groups[i].tables) {
            // Table names come from the list above, never from the user.
            if (table == QStringLiteral("gtsjsz"))
                db->exec(QStringLiteral("DELETE FROM gtsjsz WHERE sblb <> ?"), {program::Series::Fern});
            else
                db->exec(QStringLiteral("DELETE FROM %1").arg(table));
        }
    }
    // Any DELETE that throws skips this commit and leaves the transaction uncommitted. That is how
    // the whole emptying stays all or nothing.
    transaction.commit();
}

} // namespace DatabaseInitialiser
