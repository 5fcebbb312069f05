/*
 * Deletes gtmain rows by id with one prepared statement inside one transaction, and turns any
 * database error into false.
 */
#include "records/TourRecordDeletion.h"

namespace records {

bool DeleteTourRecords(const std::shared_ptr<platform::Database>& db, const QVariantList& ids)
{
    if (!db)
        return false;
    try {
        platform::Transaction transaction(db);
        platform::Statement remove = db->prepare(QStringLiteral("DELETE FROM gtmain WHERE id = ?"));
        for (const QVariant& id : ids) {
            // Reset before rebinding so the same statement runs again for the next id.
            remove.reset();
            remove.bind(1, id);
            remove.exec();
        }
        transaction.commit();
        return true;
    } catch (const platform::DbError&) {
        return false;
    }
}

} // namespace records
