#include "registration/CardRegistration.h"

#include "registration/RegistrationRules.h"

#include <optional>

namespace registration {

CardRunResult RegisterDownloadedCards(RegistrationStore& store, CardWindow window, DownloadPath path,
                                      const QString& readerNumber, const QStringList& lines,
                                      RegistrationLog& log, const EventPump& pump)
{
    const CardTexts& texts = CardTextsFor(window, path);
    log.clear();
    if (lines.isEmpty())
        return {readerNumber.trimmed().isEmpty() ? CardRunOutcome::NoAnswer : CardRunOutcome::NoData, 0};

    log.add(ReaderLineLog(texts, readerNumber.trimmed()));

    std::optional<platform::Transaction> transaction;
    try {
        transaction.emplace(store.database());
    } catch (const platform::DbError&) {
        // Without a transaction each insert stands alone; the run still goes on.
    }

    const CardTable own = OwnTable(window);
    int n = 1;
    for (const QString& line : lines) {
        if (pump && !pump())
            return {CardRunOutcome::Stopped, 0};
        const QString code = CardCodeOfLine(line, window);
        if (!IsFullCardCode(code)) {
            log.add(BadCardLog(line));
            continue;
        }
        bool found = false;
        for (const FoundTexts& lookup : texts.lookups) {
            if (const auto value = store.findCard(lookup.table, lookup.column, code)) {
                log.add(FoundCardLog(lookup, *value, code));
                found = true;
                break;
            }
        }
        if (found)
            continue;
        log.add(NewCardLog(texts, code));
        // A failed insert is not reported: the card is new again next time.
        store.insertCard(own, code, DefaultName(texts.defaultName, n));
        ++n;
    }
    if (transaction) {
        try {
            transaction->commit();
        } catch (const platform::DbError&) {
            // Rolled back; the reloaded list shows what the table holds.
        }
    }
    return {CardRunOutcome::Registered, n - 1};
}

QStringList PolledRecordLines(const QStringList& records, int lastIndex)
{
    if (lastIndex < 4)
        return {};
    return records.mid(0, lastIndex - 3);
}

} // namespace registration
