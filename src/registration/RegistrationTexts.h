#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The texts the registration runs write, one row per window and download
// path. The windows differ only by these texts (blanks and words included),
// so one piece of code serves them all.
namespace registration {

// The three card windows and the tables their cards live in.
enum class CardWindow { Checkpoint, Personnel, Event };
enum class CardTable { Person, Checkpoint, Event }; // gtnhry, gtnhdd, gtsjsz
// Where a run's records came from.
enum class DownloadPath { Polled, Stream };
enum class ReaderPath { Polled, Stream, Display };

// What a found card is reported with: the outcome line, the column whose
// value is the second line, and the label the card code follows.
struct FoundTexts {
    CardTable table;
    QString column;
    QString outcome;
    QString label;
};

struct CardTexts {
    CardWindow window;
    DownloadPath path;
    QString readerLine;                 // followed directly by the reader number
    std::array<FoundTexts, 3> lookups;  // in the window's lookup order
    QString newCard;
    QString defaultName;                // "%1" stands for the count n
    QString noData;                     // the no-data notice
};

struct ReaderTexts {
    ReaderPath path;
    bool emptyNumberStops;              // an empty number ends the run unlisted
    QString knownPrefix;                // + number + knownSuffix
    QString knownSuffix;
    QString newFound;                   // + number
    QString newAdvice;
    std::optional<QString> attribute;   // bhsx of a new row; nothing: not written
    std::optional<QString> type;        // bhlb of a new row
};

// The checkpoint window's lines for the cards of the display reader's
// download; a new card's name carries its record position.
struct FrameCardTexts {
    QString positionLabel;  // followed directly by the position
    QString codeLabel;      // followed directly by the card code
    QString known;
    QString newCard;
    QString defaultName;    // "%1" stands for the position
};
const FrameCardTexts& FrameTexts();

// The tables themselves.
const std::vector<CardTexts>& CardTextTable();
const std::vector<ReaderTexts>& ReaderTextTable();

const CardTexts& CardTextsFor(CardWindow window, DownloadPath path);
const ReaderTexts& ReaderTextsFor(ReaderPath path);

// The table a window registers its new cards in.
CardTable OwnTable(CardWindow window);
// The table's name in the database.
QString TableName(CardTable table);

} // namespace registration
