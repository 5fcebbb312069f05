// The ordered and the unordered check, each of 100 plans x 20 stops x 31
// days against 1,000,000 tour records, next to one scan of the records in
// the checks' range in the same run. Prints the times and their ratios.
#include "RecordScan.h"
#include "checks/OrderedCheck.h"
#include "checks/UnorderedCheck.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// There is one route per plan, which makes 100 routes and 2,000 stops.
constexpr int Plans = 100;
constexpr int StopsPerRoute = 20;
constexpr int Days = 31;
constexpr int Places = 500;
constexpr int Records = 1000000;

QString Place(int n)
{
    return QStringLiteral("지점%1").arg(n);
}

// Routes share places; records fall on every place, also those of no route.
void Fill(const std::shared_ptr<platform::Database>& db)
{
    platform::Transaction tx(db);
    {
        platform::Statement stop = db->prepare(
            QStringLiteral("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, ?, ?, '0')"));
        platform::Statement plan = db->prepare(QStringLiteral("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES (?, ?)"));
        platform::Statement window =
            db->prepare(QStringLiteral("INSERT INTO gtwxjhsz (kssj, jssj, xlmc) VALUES (?, ?, ?)"));
        for (int r = 0; r < Plans; ++r) {
            const QString route = QStringLiteral("노선%1").arg(r);
            for (int s = 0; s < StopsPerRoute; ++s) {
                stop.reset();
                // This is the same place formula as in the plan assessment fill. Route places lie
                // in 0 to 399, while records use 0 to 499.
                stop.bindAll({route, Place((r * 7 + s * 13) % 400), 5 + s % 4, s + 1});
                stop.exec();
            }
            plan.reset();
            // Route r starts at hour r % 24, minute r * 7 % 60. For r = 30 that is "06:30:00".
            plan.bindAll({QStringLiteral("%1:%2:00").arg(r % 24, 2, 10, QLatin1Char('0')).arg(r * 7 % 60, 2, 10, QLatin1Char('0')),
                          route});
            plan.exec();
            // Two-hour windows, some of them over midnight.
            window.reset();
            // Each window runs from hour r % 24 to hour (r + 2) % 24. r = 22 gives "22:00:00" to
            // "00:00:00", and r = 23 gives "23:00:00" to "01:00:00".
            window.bindAll({QStringLiteral("%1:00:00").arg(r % 24, 2, 10, QLatin1Char('0')),
                            QStringLiteral("%1:00:00").arg((r + 2) % 24, 2, 10, QLatin1Char('0')), route});
            window.exec();
        }
        // Every record has series '0', the series the scan and both checks are given.
        platform::Statement record = db->prepare(
            QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, sblb) VALUES ('0000DEADBEEF', ?, ?, ?, '0')"));
        quint32 seed = 12345;
        for (int i = 0; i < Records; ++i) {
            // A fixed seed gives the same records on each run, and quint32 wraps modulo 2^32.
            seed = seed * 1664525u + 1013904223u;
            record.reset();
            record.bindAll(
                {QStringLiteral("경비%1").arg(i % 50), Place((seed >> 8) % Places), bench::RecordTime(seed, Days)});
            record.exec();
        }
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("guardtour"));
    TestEnvironment env;
    const auto db = env.open();
    bench::TimedFill([&db] { Fill(db); }, Records);

    // The scan runs before the checks. Its first pass reads the file into the cache, which the
    // checks then share.
    const double scanMs =
        bench::ScanRecords(db, QStringLiteral("0"), {QStringLiteral("id"), QStringLiteral("dd"), QStringLiteral("xjsj")});

    QElapsedTimer t;
    t.start();
    const checks::CheckRun ordered =
        checks::RunOrderedCheck(db, QStringLiteral("0"), QDate(2024, 5, 1), QDate(2024, 5, Days), 30);
    const double orderedMs = t.nsecsElapsed() / 1e6;
    // Rows are counted after the time is taken, so the count stays out of orderedMs.
    const qlonglong orderedRows = db->scalar(QStringLiteral("SELECT count(*) FROM gtyxjhss")).toLongLong();
    t.restart();
    const checks::CheckRun unordered =
        checks::RunUnorderedCheck(db, QStringLiteral("0"), QDate(2024, 5, 1), QDate(2024, 5, Days));
    const double unorderedMs = t.nsecsElapsed() / 1e6;
    const qlonglong unorderedRows = db->scalar(QStringLiteral("SELECT count(*) FROM gtwxjhss")).toLongLong();

    // Each check is timed once and divided by the single scan time. No median is taken here.
    std::printf("ordered check: %lld result rows in %.0f ms (end %d); check / scan %.2f (goals: 2000 ms, 5.00)\n",
                orderedRows, orderedMs, int(ordered.end), orderedMs / scanMs);
    std::printf("unordered check: %lld result rows in %.0f ms (end %d); check / scan %.2f (goal: 5.00)\n",
                unorderedRows, unorderedMs, int(unordered.end), unorderedMs / scanMs);
    return 0;
}
