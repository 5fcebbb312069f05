/*
 * Registers a reader number in the series, either directly or after listing a download's record
 * lines in the log; the insert is the only write.
 */
#include "registration/ReaderRegistration.h"

#include "registration/RegistrationRules.h"

namespace registration {

ReaderRunOutcome RegisterReaderNumber(RegistrationStore& store, ReaderPath path, const QString& number,
                                      RegistrationLog& log)
{
    const ReaderTexts& texts = ReaderTextsFor(path);
    // A known number is only logged; nothing is written.
    if (store.isReaderKnown(number)) {
        log.add(KnownReaderLog(texts, number));
        return ReaderRunOutcome::Known;
    }
    // One insert, which stands alone: refused, it leaves nothing to undo.
    if (!store.insertReader(number, texts.attribute, texts.type)) {
        log.add({RunFailureText(RunFailure::WriteRefused)});
        return ReaderRunOutcome::Failed;
    }
    log.add(NewReaderLog(texts, number));
    return ReaderRunOutcome::Registered;
}

ReaderRunOutcome RegisterReaderFromLines(RegistrationStore& store, ReaderPath path, const QString& number,
                                         const QStringList& lines, RegistrationLog& log, const EventPump& pump)
{
    const QString trimmed = number.trimmed();
    log.clear();
    // A blank number stops the run only on paths whose texts ask for it; elsewhere the blank
    // number is looked up and may be inserted.
    if (trimmed.isEmpty() && ReaderTextsFor(path).emptyNumberStops)
        return ReaderRunOutcome::NoNumber;
    for (const QString& line : lines) {
        // Stopping here leaves the lines listed so far in the log but registers nothing, since the
        // insert comes last.
        if (pump && !pump())
            return ReaderRunOutcome::Stopped;
        log.add(RecordLineLog(line));
    }
    log.add({ReaderNumberLine(trimmed)});
    return RegisterReaderNumber(store, path, trimmed, log);
}

} // namespace registration
