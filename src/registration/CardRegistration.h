#pragma once

#include "link/FrameRecordDownload.h"
#include "registration/RegistrationLog.h"
#include "registration/RegistrationStore.h"
#include "registration/RegistrationTexts.h"
#include "registration/RunTransaction.h"

namespace registration {

enum class CardRunOutcome {
    NoAnswer,    // no reader number and nothing to register: the transfer has said why
    NoData,      // the reader answered but brought no records: the window's no-data notice
    Registered,  // the records were classified and the new cards inserted
    Stopped,     // the window stopped the run: nothing of it is registered
    Failed,      // the database refused the run: nothing of it is registered
};

struct CardRunResult {
    CardRunOutcome outcome = CardRunOutcome::NoAnswer;
    int newCards = 0;           // cards stored
    RunFailure failure = RunFailure::None;
};

// Classifies the record lines of one finished download against the person,
// checkpoint and event cards of the series, in the window's lookup order, and
// inserts each new card into the window's own table under its generated name.
// Clears the log first. The whole run is one transaction: a stopped run
// registers nothing, and the next download of the same reader recovers it. A
// run the database refuses (its transaction cannot begin, a write or the
// commit is refused) registers nothing either: the log is emptied of the
// run's lines and says why, in the words of RunFailureText.
CardRunResult RegisterDownloadedCards(RegistrationStore& store, CardWindow window, DownloadPath path,
                                      const QString& readerNumber, const QStringList& lines,
                                      RegistrationLog& log, const EventPump& pump);

// RegisterFromFrames: the checkpoint cards of the display reader's download,
// each at its record position, looked up among the checkpoints of the series
// alone; a new one is inserted as "뒤<position>蠟엥" (its installation place
// not written). Positions for which no record came are not handed in, so no
// checkpoint is registered under an empty code. Logs four lines per card and
// does not clear the log (the download cleared it when it started), unless
// the database refuses the run. One transaction, as the other runs.
CardRunResult RegisterFrameCards(RegistrationStore& store, const QList<readerlink::FrameRecordDownload::Position>& cards,
                                 RegistrationLog& log, const EventPump& pump);

// The records a polled download brought: its slots 4 to the last index (none
// when the last index is 0: no records, or a download that gave up).
QStringList PolledRecordLines(const QStringList& records, int lastIndex);

} // namespace registration
