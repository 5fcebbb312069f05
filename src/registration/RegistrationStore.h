#pragma once

#include "platform/Database.h"
#include "registration/RegistrationTexts.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace registration {

// The look-ups and inserts of the registration runs on the four registration
// tables, within one series. Codes and numbers compare without regard to
// letter case, as the readers' hexadecimal digits may come either way.
// Statements are prepared once per store, as a run asks them tens of
// thousands of times.
class RegistrationStore {
public:
    // series: the running series; it is trimmed here.
    RegistrationStore(std::shared_ptr<platform::Database> db, const QString& series);

    const std::shared_ptr<platform::Database>& database() const { return m_db; }
    const QString& series() const { return m_series; }

    // The value of column in the first row of table holding code, or nothing
    // when no row does. A look-up that cannot run counts as found (empty value):
    // such a card is reported, never inserted.
    std::optional<QString> findCard(CardTable table, const QString& column, const QString& code);

    // Inserts a card row with its generated name; the polled and stream paths
    // also write the row's other texts empty. False when the insert failed.
    enum class OtherTexts { Empty, NotWritten };
    bool insertCard(CardTable table, const QString& code, const QString& name,
                    OtherTexts otherTexts = OtherTexts::Empty);

    // Whether the reader number is registered; a look-up that cannot run counts as known.
    bool isReaderKnown(const QString& number);
    bool insertReader(const QString& number, const std::optional<QString>& attribute,
                      const std::optional<QString>& type);

private:
    platform::Statement& statement(const QString& sql);

    std::shared_ptr<platform::Database> m_db;
    QString m_series;
    std::map<QString, std::unique_ptr<platform::Statement>> m_statements;
};

} // namespace registration
