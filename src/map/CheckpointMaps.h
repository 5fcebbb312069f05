#pragma once

#include "platform/Database.h"
#include "platform/EditableTableModel.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

namespace maps {

// Where a checkpoint lies on its map: the marker centre in twips and the
// picture path ("0": no map chosen yet; empty: none stored).
struct CheckpointSpot {
    QPoint centre;
    QString mapPath;
};

// The map columns of the checkpoints of one series (x, y and dwz of gtnhdd).
class CheckpointMaps {
public:
    // The "0" that marks a checkpoint still waiting for a map.
    static inline const QString NoMap = QStringLiteral("0");

    CheckpointMaps(std::shared_ptr<platform::Database> db, const QString& series);

    // The set-up grid: the checkpoints by id, their place read-only and their
    // coordinates whole numbers; id and path are hidden.
    platform::GridSource GridSource() const;

    // Stores a checkpoint's placement, and ties it to the map on show when
    // `mapPath` (trimmed) is not empty. False when the database refused it.
    bool Place(const QVariant& id, const QPoint& centre, const QString& mapPath) const;

    // Gives a newly chosen map to the current checkpoint (none: no checkpoint)
    // and to every checkpoint of the series still without one, all or
    // nothing. False when the database refused it; nothing is stored then.
    bool ChangeMap(const QVariant& currentId, const QString& mapPath) const;

    // The first checkpoint of the series with this place name (trimmed).
    std::optional<CheckpointSpot> Find(const QString& place) const;

private:
    std::shared_ptr<platform::Database> m_db;
    QString m_series;
};

} // namespace maps
