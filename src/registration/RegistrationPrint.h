#pragma once

#include "platform/Database.h"
#include "registration/RegistrationWindowSpec.h"

class QWidget;

namespace registration {

// Shows the window's printed list of the rows of its print query in the
// modal preview; a query that cannot be read shows nothing.
void PrintRegistrationList(QWidget* parent, WindowKind kind, const std::shared_ptr<platform::Database>& db,
                           const platform::SqlQuery& printQuery);

} // namespace registration
