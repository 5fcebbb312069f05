#pragma once

#include "display/device/ArchiveBuilder.h"
#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// What the archive window lists for the user to choose from.
namespace displaydevice {

// Every display-reader plan in stored order (plans carry no series).
QList<ArchiveItem> ArchivePlanItems(const std::shared_ptr<platform::Database>& db);
// The persons of the series in the order they were added.
QList<ArchiveItem> ArchivePersonItems(const std::shared_ptr<platform::Database>& db, const QString& series);
// The events of the series as the archive carries them: number and content.
platform::SqlQuery ArchiveEventQuery(const QString& series);
// The distinct places of the route stops of the series on which the plans'
// lines run, by name.
QStringList PlacesOfPlans(const std::shared_ptr<platform::Database>& db, const QString& series,
                          const QStringList& planNumbers);

} // namespace displaydevice
