#pragma once

#include "Fixture.h"
#include "SimulatedReader.h"

class QCommandLineParser;

// The contact and RFID readers: the PC sends one request byte at a time and
// the reader answers each at once.
//   0x30 probe          some bytes; a contact reader sends more than 30
//   0x55 info           bytes 3-4: eight times the record count, most
//                       significant first; bytes m-8 and m-7 of its m bytes:
//                       the reader number
//   0x04 first record   9 bytes: byte 1 minute, 2 hour, 3 day (BCD), 4 month
//                       (BCD; RFID: the month as a number in the low digit,
//                       the event key in the high digit), 5-8 the card, least
//                       significant byte first
//   0x00 next record    the same; after the last record the end record, whose
//                       byte 1 is 0xFF
// Five bytes that come in one piece are the PC setting the clock: minute,
// hour, day, month, year (BCD).
class PolledReader : public SimulatedReader {
public:
    enum class Kind { Contact, Rfid };

    struct Options {
        int probeSize = -1;   // -1: 32 for a contact reader, 16 for an RFID reader
        int infoLength = 16;
        int shortAt = 0;      // record reply k (from 1) cut to shortLength bytes
        int shortLength = 5;
        int missingAt = 0;    // record reply k (from 1) not sent
    };

    static void addOptions(QCommandLineParser& parser);
    // false with a reason when a switch does not read.
    static bool readOptions(const QCommandLineParser& parser, Options& options, QString& error);

    PolledReader(Line& line, const Fixture& fixture, Kind kind, const Options& options);

    void received(const QByteArray& bytes) override;

private:
    void answerRecord();
    QByteArray recordBytes(const FixtureRecord& record) const;
    QByteArray infoReply() const;
    void setClock(const QByteArray& bytes);

    Fixture m_fixture;
    Kind m_kind;
    Options m_options;
    quint16 m_number = 0;
    int m_next = 0;          // the record the next 0x00 sends
    int m_recordReplies = 0; // record replies so far, for the faults at record k
};
