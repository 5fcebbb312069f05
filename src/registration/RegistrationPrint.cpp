/*
 * Opens the print preview of a window's registration list, but only for a window kind that has a
 * report layout; other kinds print nothing.
 */
#include "registration/RegistrationPrint.h"

#include "platform/ReportPrinter.h"

namespace registration {

void PrintRegistrationList(QWidget* parent, WindowKind kind, const std::shared_ptr<platform::Database>& db,
                           const platform::SqlQuery& printQuery)
{
    if (const platform::ReportLayout* layout = ReportFor(kind))
        platform::ShowReport(parent, *layout, db, printQuery);
}

} // namespace registration
