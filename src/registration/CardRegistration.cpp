#include "registration/CardRegistration.h"

#include "registration/RegistrationRules.h"

#include <optional>

namespace registration {

namespace {

// A run's writes go in one transaction; without one each insert stands alone
// and the run still goes on.
std::optional<platform::Transaction> OpenRunTransaction(RegistrationStore& store)
{
    try {
        return std::optional<platform::Transaction>(std::in_place, store.database());
    } catch (const platform::DbError&) {
        return std::nullopt;
    }
}

void CommitRun(std::optional<platform::Transaction>& transaction)
{
    if (!transaction)
        return;
    try {
        transaction->commit();
    } catch (const platform::DbError&) {
        // Rolled back; the reloaded list shows what the table holds.
    }
}

} // namespace

CardRunResult RegisterDownloadedCards(RegistrationStore& store, CardWindow window, DownloadPath path,
                                      const QString& readerNumber, const QStringList& lines,
                                      RegistrationLog& log, const EventPump& pump)
{
    const CardTexts& texts = CardTextsFor(window, path);
    log.clear();
    if (lines.isEmpty())
        return {readerNumber.trimmed().isEmpty() ? CardRunOutcome::NoAnswer : CardRunOutcome::NoData, 0};

    log.add(ReaderLineLog(texts, readerNumber.trimmed()));

    std::optional<platform::Transaction> transaction = OpenRunTransaction(store);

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
    CommitRun(transaction);
    return {CardRunOutcome::Registered, n - 1};
}

CardRunResult RegisterFrameCards(RegistrationStore& store, const QList<readerlink::FrameRecordDownload::Position>& cards,
                                 RegistrationLog& log, const EventPump& pump)
{
    const FrameCardTexts& texts = FrameTexts();
    std::optional<platform::Transaction> transaction = OpenRunTransaction(store);
    int newCards = 0;
    for (const auto& card : cards) {
        if (pump && !pump())
            return {CardRunOutcome::Stopped, 0};
        const QString code = QString(card.text).remove(QLatin1Char(' '));
        const bool known = store.findCard(CardTable::Checkpoint, QStringLiteral("dd"), code).has_value();
        log.add({texts.positionLabel + QString::number(card.position), texts.codeLabel + code,
                 known ? texts.known : texts.newCard});
        if (!known) {
            store.insertCard(CardTable::Checkpoint, code, DefaultName(texts.defaultName, card.position),
                             RegistrationStore::OtherTexts::NotWritten);
            ++newCards;
        }
        log.add({QString()});
    }
    CommitRun(transaction);
    return {CardRunOutcome::Registered, newCards};
}

QStringList PolledRecordLines(const QStringList& records, int lastIndex)
{
    if (lastIndex < 4)
        return {};
    return records.mid(0, lastIndex - 3);
}

} // namespace registration
