#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The device-series chooser's options and what confirming one stores.
namespace SeriesChoice {

struct Option {
    QString button;      // "Option1" ...
    QString caption;     // "T-Sedge시리즈" ...
    QString panelMark;   // the text that marks it in the main window's device-model panel
    bool shown;
    QString series;      // stored and put into CurrentSeries
    QString picture;     // shown above the option
    QString mainPicture; // the main window's picture afterwards; "" leaves it
};

// In the order in which the panel text is matched (the last match wins).
const std::vector<Option>& Options();

// The index of the option selected when the chooser opens: the first, or the
// last whose mark stands in the panel text after its first character.
int OptionForPanel(const QString& panelText);

// Stores the series and the show-again answer ("" when ticked, "아니요" when
// not) in every settings row; without a row nothing is stored. Throws DbError.
void StoreChoice(const std::shared_ptr<platform::Database>& db, const QString& series, bool showAgain);

// The values the database tool stores as the series: the four device series,
// "Thorn시리즈" included, which the chooser never offers, and "0".
const QStringList& StorableSeries();

// Stores series in every settings row and leaves the rest of the row; returns
// the rows changed, 0 when there is no settings row. Throws DbError.
int StoreSeries(const std::shared_ptr<platform::Database>& db, const QString& series);

} // namespace SeriesChoice
