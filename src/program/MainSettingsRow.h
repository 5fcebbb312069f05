#pragma once

#include "platform/Database.h"

#include <QString>

#include <memory>
#include <optional>

namespace program {

// A stored feature switch ("0", "1", ...) as a whole number; nothing when the
// text is not a number. The main window and the settings window read the
// switches alike.
std::optional<int> FeatureSwitchValue(const QString& text);

// What the main window takes from the settings row of gtsys when it loads.
struct MainSettingsRow {
    QString company;  // gsmc, trimmed
    QString portText; // ckh, trimmed
    QString series;   // sblb, trimmed
    // The feature switches as whole numbers; empty when the stored text is
    // not a number.
    std::optional<int> mapSwitch;       // dzdt
    std::optional<int> orderedSwitch;   // yxjhgn
    std::optional<int> unorderedSwitch; // wxjhgn
    std::optional<int> multiDaySwitch;  // dtjhgn

    // The first settings row, or nothing when there is none. Throws DbError
    // when the table cannot be read.
    static std::optional<MainSettingsRow> Read(const std::shared_ptr<platform::Database>& db);
};

} // namespace program
