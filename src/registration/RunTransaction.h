#pragma once

#include "platform/Database.h"
#include "registration/RegistrationLog.h"

#include <QString>

#include <memory>
#include <optional>

namespace registration {

// Why the database refused a registration run; nothing of the run is stored.
enum class RunFailure {
    None,
    NotBegun,     // its transaction could not begin (another program writes, or the file is read-only)
    WriteRefused, // a write was refused (a full disk, say): the run was rolled back
    NotCommitted, // the commit was refused: the run was rolled back
};

// What the window shows and logs for a refused run.
QString RunFailureText(RunFailure failure);
// Empties the log of the run's lines (they told of cards that are not
// stored) and writes the failure in their place.
void LogRunFailure(RegistrationLog& log, RunFailure failure);

// The writes of one registration run, all or nothing: it begins at once, and
// is rolled back unless commit() succeeds.
class RunTransaction {
public:
    explicit RunTransaction(const std::shared_ptr<platform::Database>& db);
    bool began() const { return m_transaction.has_value(); }
    // False when the commit was refused; the run is rolled back then.
    bool commit();

private:
    std::optional<platform::Transaction> m_transaction;
};

} // namespace registration
