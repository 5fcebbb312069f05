#pragma once

#include "platform/Database.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <memory>

// What the check benchmarks measure against: one scan of the tour records of
// a series over May 2024 (with the half hour before it that a window may
// reach and the day after it), records spread over that month.
namespace bench {

// A record time in May 2024 drawn from `seed`, to the minute, over `days` days.
inline QString RecordTime(quint32 seed, int days)
{
    static const QDateTime first(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC);
    return first.addSecs(qint64(seed % (days * 86400u)) / 60 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Fills the database and prints how long it took.
inline void TimedFill(const std::function<void()>& fill, int records)
{
    QElapsedTimer t;
    t.start();
    fill();
    std::printf("filled %d records in %.0f ms\n", records, t.nsecsElapsed() / 1e6);
}

// Milliseconds for one scan reading `columns` of every record in range,
// timed after a first scan has read the file into the cache; prints them.
// The rows are read straight from the table, the cheapest way to read them
// all (through the time index every row costs a look-up of its own).
inline double ScanRecords(const std::shared_ptr<platform::Database>& db, const QString& series,
                          const QStringList& columns)
{
    double ms = 0;
    for (int pass = 0; pass < 2; ++pass) {
        QElapsedTimer t;
        t.start();
        platform::Statement st = db->prepare(
            QStringLiteral("SELECT %1 FROM gtmain NOT INDEXED WHERE sblb = ? AND xjsj >= ? AND xjsj <= ?")
                .arg(columns.join(QStringLiteral(", "))));
        st.bindAll({series, QStringLiteral("2024-04-30 23:30:00"), QStringLiteral("2024-06-01 23:59:59")});
        int rows = 0;
        while (st.step()) {
            for (int c = 0; c < columns.size(); ++c)
                st.text(c);
            ++rows;
        }
        ms = t.nsecsElapsed() / 1e6;
        if (pass == 1)
            std::printf("scan of the records in range: %d rows in %.0f ms\n", rows, ms);
    }
    return ms;
}

} // namespace bench
