#pragma once

#include "platform/CodePage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class Database;
}

// The archive that programs the display reader to run its plans on its own:
// the ticked plans, the due and notice time of every checkpoint visit of
// those plans, the ticked persons, the card codes and names of the plans'
// checkpoints, the events of the series and a summary of the counts.
namespace displaydevice {

// The series of an archive, in the order the reader takes them.
enum class ArchiveSeries { Plans, CheckpointTimes, Personnel, CheckpointCards, CheckpointNames, Events, Summary };

// The entries of each series, packed into packets of 256 payload bytes.
constexpr int PlanEntryBytes = 32;
constexpr int CheckpointTimeEntryBytes = 8;
constexpr int PersonEntryBytes = 16;
constexpr int CardEntryBytes = 4;
constexpr int CheckpointNameEntryBytes = 8;
constexpr int EventEntryBytes = 16;
constexpr int ArchiveSummaryBytes = 6;

// The fields of the entries that carry names, in code-page bytes.
// (A person's name takes displayplans::PersonNameBytes.)
constexpr int PlanNameBytes = 8;
constexpr int CheckpointNameBytes = 8;
constexpr int EventNameFieldBytes = 15;

// One summary byte counts each of these, two bytes the checkpoint rows and
// each series' entries.
constexpr int MostItemsPerArchive = 255;
constexpr int MostEntriesPerSeries = 65535;

// The packets of one archive, framed with their checksums.
struct ArchivePackets {
    QList<QByteArray> PlanPackets;
    QList<QByteArray> CheckpointTimePackets;
    QList<QByteArray> PersonPackets;
    QList<QByteArray> CardPackets;
    QList<QByteArray> CheckpointNamePackets;
    QList<QByteArray> EventPackets;
    QByteArray SummaryPacket;
    // The numbers of the series' events left out: the reader takes event
    // numbers 1 to 255 only (one byte), the event list numbers up to 999.
    QStringList EventsLeftOut;
    int EventsSent = 0;

    // Every packet in the order the reader takes them, the summary last.
    QList<QByteArray> InSendingOrder() const;
    // The series of the packet at this position of InSendingOrder().
    ArchiveSeries SeriesOf(int packet) const;
};

// An item of the window's plan or person list: "number<TAB>name".
struct ArchiveItem {
    QString number;
    QString name;

    // The number is the text before the first tab, the name the trimmed text
    // after it.
    static ArchiveItem FromListText(const QString& text);
    QString ListText() const;
};

// What the user is asked before an archive with events left out goes: which
// were left out and why, and whether to send the others.
QString EventsLeftOutQuestion(const ArchivePackets& archive);

// BuildArchives: reads the lines and route stops of the ticked plans, the
// cards of their places and the events of the series, and packs them with
// the ticked persons.
//
// Everything is checked before a packet leaves, as the reader cannot say
// which entry it could not take: names must fit their fields in code-page
// bytes (checkpoint names alone are cut, at a character boundary), numbers
// their digits, counts their fields, every card code must be six hex digits
// and every stop's place must have a card; an event number must be 1 to 999.
// Events numbered above 255, which the reader cannot take, are left out and
// named (EventsLeftOut). An archive without a plan with stops, without a
// person or without an event to send is not built either.
class ArchiveBuilder {
public:
    ArchiveBuilder(std::shared_ptr<platform::Database> db, QString series, platform::CodePage codePage);

    // The ticked plans and persons in list order. Nothing, and `problem` says
    // why for the user, when the archive cannot be built.
    std::optional<ArchivePackets> Build(const QList<ArchiveItem>& plans, const QList<ArchiveItem>& persons,
                                        QString* problem) const;

private:
    QByteArray PlanEntries(const QList<ArchiveItem>& plans, QByteArray& checkpointTimes) const;
    QByteArray CheckpointTimeEntries(const ArchiveItem& plan) const;
    QByteArray PersonEntries(const QList<ArchiveItem>& persons) const;
    // The checkpoint list: the card entries and the name entries, row for row.
    int CheckpointList(const QList<ArchiveItem>& plans, QByteArray& cards, QByteArray& names) const;
    int EventEntries(QByteArray& events, QStringList& leftOut) const;
    QByteArray NameField(const QString& name, int width, const QString& owner) const;

    std::shared_ptr<platform::Database> m_db;
    QString m_series;
    platform::CodePage m_codePage;
};

} // namespace displaydevice
