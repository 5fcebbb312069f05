#pragma once

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/ReportPrinter.h"
#include "program/ProgramState.h"
#include "support/ResultWindowOutput.h"
#include "support/TableRows.h"
#include "support/TestEnvironment.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

// A database with routes, plans and tour records for the checks.
struct CheckFixture {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();

    explicit CheckFixture(const QString& series = QStringLiteral("0"))
    {
        program::Program().CurrentSeries = series;
        program::OpenDatabase();
    }

    // A route's stops in the order given, numbered 1, 2, ... unless `sx` says otherwise.
    void Stops(const QString& route, const std::vector<std::pair<QString, QVariant>>& placeAndMinutes,
               const QString& series = QStringLiteral("0"), const std::vector<int>& sx = {})
    {
        db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, ?)", {route, series});
        int n = 0;
        for (const auto& [place, minutes] : placeAndMinutes) {
            db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, ?, ?, ?)",
                     {route, place, minutes, sx.empty() ? n + 1 : sx[n], series});
            ++n;
        }
    }
    void Record(const QString& place, const QVariant& time, const QString& person,
                const QString& series = QStringLiteral("0"))
    {
        db->exec("INSERT INTO gtmain (nh, ry, dd, xjsj, sblb) VALUES ('000000000001', ?, ?, ?, ?)",
                 {person, place, time, series});
    }
    // The rows of a table as texts joined by "|", in id order.
    QStringList Rows(const QString& table, const QString& columns) const
    {
        return TableRows(*db, QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns, table));
    }
};

// A result window's fixture: the clock on 2024-05-03 10:00, and what print
// and export hand on caught instead of shown.
struct ResultWindowFixture : CheckFixture, ResultWindowOutput {
    ResultWindowFixture() { platform::SetClock([] { return QDateTime(QDate(2024, 5, 3), QTime(10, 0)); }); }
    ~ResultWindowFixture() { platform::SetClock({}); }
    // The printed values of a column, by its caption.
    QStringList Printed(const QString& column) const { return PrintedColumn(printed.columns.indexOf(column)); }
};
