#pragma once

#include "platform/Database.h"

#include <QStringList>

#include <memory>

namespace records {

// What the records window's four filter lists offer: the places, persons and
// reader attributes registered in the series, and the events (the
// preinstalled keyed events while the stored series is "Fern시리즈",
// otherwise the events of the series "0", whatever the series in force).
// Each value trimmed, in the tables' stored order, duplicates kept. A list
// that cannot be read is empty.
struct RecordFilterLists {
    QStringList places;
    QStringList persons;
    QStringList attributes;
    QStringList events;
};

RecordFilterLists ReadFilterLists(const std::shared_ptr<platform::Database>& db, const QString& series);

} // namespace records
