#pragma once

#include "platform/Database.h"

#include <QVariantList>

#include <memory>

namespace records {

// Deletes the tour records with these ids, all of them or none: one
// transaction. False when the database refused (nothing is deleted then).
bool DeleteTourRecords(const std::shared_ptr<platform::Database>& db, const QVariantList& ids);

} // namespace records
