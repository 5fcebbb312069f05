#pragma once

#include "platform/Database.h"

#include <QString>

#include <memory>

// The registered cards the download benchmarks resolve against: cards 0 to
// count - 1 of the series "0", every tenth a person, every tenth plus one an
// event, the others checkpoints.
namespace bench {

// The record lines' card code of card n ("0000" and eight hex digits).
inline QString CardCode(int n)
{
    return QStringLiteral("0000%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
}

inline void RegisterCards(const std::shared_ptr<platform::Database>& db, int count)
{
    platform::Transaction tx(db);
    for (int n = 0; n < count; ++n) {
        const char* table = n % 10 == 0 ? "gtnhry" : n % 10 == 1 ? "gtsjsz" : "gtnhdd";
        const char* column = n % 10 == 0 ? "ry" : n % 10 == 1 ? "sj" : "dd";
        db->exec(QStringLiteral("INSERT INTO %1 (nh, %2, sblb) VALUES (?, ?, '0')").arg(table, column),
                 {CardCode(n), QStringLiteral("card %1").arg(n)});
    }
    tx.commit();
}

} // namespace bench
