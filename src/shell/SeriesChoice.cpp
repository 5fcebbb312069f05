/*
 * Defines the device-series chooser's four options and stores a confirmed choice in the gtsys
 * settings. OptionForPanel picks the option to preselect from the main window's panel text.
 * StoreChoice and StoreSeries both write with an UPDATE that has no WHERE, so they change every
 * settings row and never insert one.
 */
#include "shell/SeriesChoice.h"

#include "program/ProgramState.h"

namespace SeriesChoice {

const std::vector<Option>& Options()
{
    // Built once on first use; the index of each entry is also the index of its radio button and
    // of its grid cell in the chooser.
    static const std::vector<Option> options = {
        {QStringLiteral("Option1"), QStringLiteral("T-Sedge시리즈"), QStringLiteral("T-Sedge"), true, program::Series::Moss,
         QStringLiteral("\\Moss.jpg"), QStringLiteral("\\Sedge.jpg")},
        {QStringLiteral("Option2"), QStringLiteral("T-Reed시리즈"), QStringLiteral("T-Reed"), true, program::Series::Fern,
         QStringLiteral("\\Fern.jpg"), QStringLiteral("\\Reed.jpg")},
        {QStringLiteral("Option3"), QStringLiteral("RFID 이벤트집"), QStringLiteral("RFID"), false,
         program::Series::RfidEvents, QStringLiteral("\\Thorn.jpg"), QString()},
        {QStringLiteral("Option4"), QStringLiteral("T-Rush시리즈"), QStringLiteral("T-Rush"), true, program::Series::Gorse,
         QStringLiteral("\\Gorse.jpg"), QStringLiteral("\\Reed.jpg")},
    };
    return options;
}

int OptionForPanel(const QString& panelText)
{
    int selected = 0;
    // Position 0 is not a match, so a mark at the very start is ignored. Example: "모델 T-Rush"
    // matches only T-Rush and gives 3, while "T-Reed" alone gives 0.
    for (size_t i = 0; i < Options().size(); ++i)
        if (panelText.indexOf(Options()[i].panelMark) > 0)
            selected = static_cast<int>(i);
    return selected;
}

void StoreChoice(const std::shared_ptr<platform::Database>& db, const QString& series, bool showAgain)
{
    // Checked here before the statement, so a missing connection surfaces as the same DbError as a
    // failed write.
    if (!db)
        throw platform::DbError(QStringLiteral("no open database"));
    // The series is trimmed before it is stored; the show-again answer goes into sfcf.
    db->exec(QStringLiteral("UPDATE gtsys SET sfcf = ?, sblb = ?"),
             {showAgain ? QString() : QStringLiteral("아니요"), series.trimmed()});
}

const QStringList& StorableSeries()
{
    static const QStringList series = {program::Series::Moss, program::Series::Fern, program::Series::Gorse,
                                       program::Series::Thorn, program::Series::Polled};
    return series;
}

int StoreSeries(const std::shared_ptr<platform::Database>& db, const QString& series)
{
    // Returns the count that exec reports for the UPDATE.
    return db->exec(QStringLiteral("UPDATE gtsys SET sblb = ?"), {series});
}

} // namespace SeriesChoice
