/*
 * A test fixture owning a TestEnvironment and the database it opens, with the program's current
 * series set to Thorn for the whole test. Helpers insert plans into gtjhsz, lines into gtjhxl,
 * routes into gtxlmc and stops into gtxlsz, and read the first column of any query as text.
 */
#pragma once

#include "platform/Database.h"
#include "program/ProgramState.h"
#include "support/TestEnvironment.h"

#include <QString>
#include <QVariant>

#include <ostream>
#include <vector>

// A database with the display reader in force and helpers to lay out plans,
// lines and routes.
struct DisplayPlanFixture {
    TestEnvironment env;
    // Initialised from env, which is declared first and so is built first; swapping the two
    // members would call open on an unbuilt environment.
    std::shared_ptr<platform::Database> db = env.open();

    DisplayPlanFixture() { program::Program().CurrentSeries = program::Series::Thorn; }

    void Plan(const QString& number, const QString& name, const QString& minutes = QStringLiteral("10"))
    {
        db->exec("INSERT INTO gtjhsz (bh, jhmc, tssj) VALUES (?, ?, ?)", {number, name, minutes});
    }
    // Returns the new line's id, which tests hand to the line dialog as "modi<id>".
    qint64 Line(const QString& plan, const QString& route, const QString& start, const QString& end = "23:59:00")
    {
        db->exec("INSERT INTO gtjhxl (bh, xlmc, kssj, jssj) VALUES (?, ?, ?, ?)", {plan, route, start, end});
        return db->lastInsertId();
    }
    void Route(const QString& name, const QString& series = program::Series::Thorn)
    {
        db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, ?)", {name, series});
    }
    // Minutes are a QVariant so a stop can store a number, a real, a non-numeric text or NULL.
    void Stop(const QString& route, const QString& place, const QVariant& minutes, int order,
              const QString& series = program::Series::Thorn)
    {
        db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, ?, ?, ?)",
                 {route, place, minutes, order, series});
    }
    // Binds params in order and collects the first column of every row as text.
    QStringList Column(const QString& sql, const QVariantList& params = {})
    {
        QStringList values;
        auto st = db->prepare(sql);
        st.bindAll(params);
        while (st.step())
            values << st.text(0);
        return values;
    }
};

// Readable failures; static, as other fixtures of this test program may have their own.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
static void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << "{\"" << texts.join("\", \"").toStdString() << "\"}";
}
