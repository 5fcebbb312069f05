#include "registration/RegistrationPrint.h"

#include "platform/ReportPrinter.h"

namespace registration {

void PrintRegistrationList(QWidget* parent, WindowKind kind, const std::shared_ptr<platform::Database>& db,
                           const platform::SqlQuery& printQuery)
{
    const platform::ReportLayout* layout = ReportFor(kind);
    if (!layout || !db)
        return;
    platform::QueryRows rows;
    try {
        rows = platform::ReadAll(db, printQuery);
    } catch (const platform::DbError&) {
        return;
    }
    platform::ShowReport(parent, *layout, rows);
}

} // namespace registration
