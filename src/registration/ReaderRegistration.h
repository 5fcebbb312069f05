#pragma once

#include "registration/RegistrationLog.h"
#include "registration/RegistrationStore.h"
#include "registration/RegistrationTexts.h"
#include "registration/RunTransaction.h"

namespace registration {

enum class ReaderRunOutcome {
    NoNumber,    // the transfer brought no reader number: nothing listed or registered
    Known,       // the number is registered in the series already
    Registered,  // a new row was inserted (the list must be reloaded)
    Stopped,     // the window stopped the run: nothing registered
    Failed,      // the database refused the insert: the log says so
};

// Looks the number up in the series and inserts it when new, with the path's
// texts; writes the known or new lines, or the refusal when the database
// refused the insert.
ReaderRunOutcome RegisterReaderNumber(RegistrationStore& store, ReaderPath path, const QString& number,
                                      RegistrationLog& log);

// The polled and stream paths: clears the log, lists every record line, the
// reader number line, then registers the number.
ReaderRunOutcome RegisterReaderFromLines(RegistrationStore& store, ReaderPath path, const QString& number,
                                         const QStringList& lines, RegistrationLog& log, const EventPump& pump);

} // namespace registration
