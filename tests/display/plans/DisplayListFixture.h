#pragma once

#include "program/ProgramState.h"
#include "support/ModelText.h"
#include "support/TestEnvironment.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// A program folder with its database open under the display-reader series.
struct DisplayListFixture {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();
    DisplayListFixture()
    {
        program::Program().CurrentSeries = program::Series::Thorn;
        program::OpenDatabase();
    }

    // Runs `act` on the modal dialog that the next call opens, once it shows.
    static void WhenModal(std::function<void(QDialog&)> act)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                act(*dialog);
            }
        });
        poll->start(10);
    }

    // A table that refuses every write of the given kind ("INSERT", "UPDATE", "DELETE").
    void Refuse(const QString& table, const QString& write)
    {
        db->exec(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(table, write));
    }

    static QStringList Column(const QAbstractItemModel& model, int column) { return ModelColumn(model, column); }
    static QStringList Headers(const QAbstractItemModel& model) { return ModelHeaders(model); }
};
