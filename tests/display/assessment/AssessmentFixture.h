#pragma once

#include "../plans/DisplayPlanFixture.h"
#include "support/TableRows.h"

#include <QStringList>

// Display-reader plans, routes and records for the assessment.
struct AssessmentFixture : DisplayPlanFixture {
    // A route of the series with its stops in the order given, numbered 1, 2, ...
    void Route(const QString& name, const std::vector<std::pair<QString, QVariant>>& placeAndMinutes,
               const QString& series = program::Series::Thorn)
    {
        DisplayPlanFixture::Route(name, series);
        int order = 0;
        for (const auto& [place, minutes] : placeAndMinutes)
            Stop(name, place, minutes, ++order, series);
    }
    // A display-reader record: place, time, plan name, then person, reader number and event.
    void Record(const QString& place, const QString& time, const QString& plan, const QString& person = "김철수",
                const QString& reader = "0001", const QString& event = "정상",
                const QString& series = program::Series::Thorn)
    {
        db->exec("INSERT INTO gtmain (nh, ry, dd, xjsj, bh, bhsx, sj, jhmc, sblb) "
                 "VALUES ('0000000A', ?, ?, ?, ?, '', ?, ?, ?)",
                 {person, place, time, reader, event, plan, series});
    }
    // The result rows, their columns joined by "|" ("-" for none), in id order.
    QStringList Results(const QString& columns = "bh, jhmc, xlmc, dd, ry, jhsj, xjsj, khzt, sj") const
    {
        return TableRows(*db, QStringLiteral("SELECT %1 FROM gtjhkh ORDER BY id").arg(columns));
    }
};
