/*
 * Registers the cards found in downloaded records. Each run opens one RunTransaction on the
 * store's database, checks the caller's pump before each record, inserts only the cards that no
 * lookup finds, and commits at the end; any refusal leaves through Refused. PolledRecordLines cuts
 * a polled download's slots down to its record lines before they are handed in.
 */
#include "registration/CardRegistration.h"

#include "registration/RegistrationRules.h"

namespace registration {

namespace {

// Shared exit for a refused begin, write or commit: logs the failure and reports no new cards.
CardRunResult Refused(RegistrationLog& log, RunFailure failure)
{
    LogRunFailure(log, failure);
    return {CardRunOutcome::Failed, 0, failure};
}

} // namespace

CardRunResult RegisterDownloadedCards(RegistrationStore& store, CardWindow window, DownloadPath path,
                                      const QString& readerNumber, const QStringList& lines,
                                      RegistrationLog& log, const EventPump& pump)
{
    const CardTexts& texts = CardTextsFor(window, path);
    log.clear();
    // With no lines, a blank reader number means the reader never answered (NoAnswer), while a
    // number with no records is NoData.
    if (lines.isEmpty())
        return {readerNumber.trimmed().isEmpty() ? CardRunOutcome::NoAnswer : CardRunOutcome::NoData, 0};

    RunTransaction transaction(store.database());
    if (!transaction.began())
        return Refused(log, RunFailure::NotBegun);
    log.add(ReaderLineLog(texts, readerNumber.trimmed()));

    const CardTable own = OwnTable(window);
    // n numbers the generated names of new cards only. With three full codes where the second is
    // already known, the first and third are named with 1 and 2, and the run reports n - 1 = 2.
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
        // Lookups run in the window's order and the first table holding the code wins; later
        // tables are not searched.
        for (const FoundTexts& lookup : texts.lookups) {
            if (const auto value = store.findCard(lookup.table, lookup.column, code)) {
                log.add(FoundCardLog(lookup, *value, code));
                found = true;
                break;
            }
        }
        if (found)
            continue;
        if (!store.insertCard(own, code, DefaultName(texts.defaultName, n)))
            return Refused(log, RunFailure::WriteRefused);
        log.add(NewCardLog(texts, code));
        ++n;
    }
    if (!transaction.commit())
        return Refused(log, RunFailure::NotCommitted);
    return {CardRunOutcome::Registered, n - 1};
}

CardRunResult RegisterFrameCards(RegistrationStore& store, const QList<readerlink::FrameRecordDownload::Position>& cards,
                                 RegistrationLog& log, const EventPump& pump)
{
    const FrameCardTexts& texts = FrameTexts();
    RunTransaction transaction(store.database());
    if (!transaction.began())
        return Refused(log, RunFailure::NotBegun);
    int newCards = 0;
    for (const auto& card : cards) {
        if (pump && !pump())
            return {CardRunOutcome::Stopped, 0};
        // Codes are looked up and stored with their spaces removed. The new card's name takes its
        // record position, not a running count.
        const QString code = QString(card.text).remove(QLatin1Char(' '));
        const bool known = store.findCard(CardTable::Checkpoint, QStringLiteral("dd"), code).has_value();
        if (!known) {
            if (!store.insertCard(CardTable::Checkpoint, code, DefaultName(texts.defaultName, card.position),
                                  RegistrationStore::OtherTexts::NotWritten))
                return Refused(log, RunFailure::WriteRefused);
            ++newCards;
        }
        log.add({texts.positionLabel + QString::number(card.position), texts.codeLabel + code,
                 known ? texts.known : texts.newCard});
        log.add({QString()});
    }
    if (!transaction.commit())
        return Refused(log, RunFailure::NotCommitted);
    return {CardRunOutcome::Registered, newCards};
}

QStringList PolledRecordLines(const QStringList& records, int lastIndex)
{
    // Returns the first lastIndex - 3 slots: lastIndex 4 gives one slot and 6 gives three, and
    // below 4 the list is empty.
    if (lastIndex < 4)
        return {};
    return records.mid(0, lastIndex - 3);
}

} // namespace registration
