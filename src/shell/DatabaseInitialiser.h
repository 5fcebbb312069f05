#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Emptying chosen groups of tables ("초기화").
namespace DatabaseInitialiser {

struct TableGroup {
    QString box;       // the check box: "Check1" ... "Check12"
    QString caption;   // its caption ("" for a box that is never shown)
    QStringList tables; // emptied in this order
};

// The twelve groups in the order they are processed.
const std::vector<TableGroup>& Groups();

// Empties the tables of the ticked groups (ticked[i] for Groups()[i]) in one
// transaction: the event table keeps its rows of the series "Fern시리즈",
// which the RFID readers' keys name. Throws DbError, and then nothing is
// deleted.
void EmptyGroups(const std::shared_ptr<platform::Database>& db, const std::vector<bool>& ticked);

} // namespace DatabaseInitialiser
