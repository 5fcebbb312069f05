#pragma once

#include "Fixture.h"
#include "SimulatedReader.h"

#include <QByteArray>
#include <QList>

class QCommandLineParser;
class QTimer;

// The Gorse reader: a one-way byte stream, asked for once.
//   0x30               wakes the reader (the PC sends it twice); no answer
//   0x55               the reader sends its whole memory:
//     header, 8 bytes  0-1 the reader number, 2-4 the bytes its records fill
//                      (eight per record, most significant first), 5-7 zero
//     records          8 bytes each: 0 minute, 1 hour, 2 day (BCD), 3 month
//                      (a plain number, 12 is 0x0C), 4-7 the card, most
//                      significant byte first; twelve to a 96-byte page, the
//                      last page filled up with groups of 0xFF
//     end marker       ten 0xFF
// After the end marker the PC writes the clock, one byte at a time: minute,
// hour, day, month, year (BCD).
class StreamReader : public SimulatedReader {
public:
    struct Options {
        bool emptyHeader = false;  // the header announces nothing, and nothing follows
        bool zeroLowByte = false;  // the reader number's low byte is 0x00
        int shortAfter = -1;       // only this many records are sent (all are announced)
        int pageGap = 0;           // ms between header, pages and marker; 0: one piece
        int shortHeader = -1;      // only this many header bytes are sent, and nothing after them
    };

    static void addOptions(QCommandLineParser& parser);
    // false with a reason when a switch does not read.
    static bool readOptions(const QCommandLineParser& parser, Options& options, QString& error);

    StreamReader(Line& line, const Fixture& fixture, const Options& options);

    void received(const QByteArray& bytes) override;

private:
    void sendMemory();
    void sendNextPiece();
    QByteArray header() const;
    QByteArray recordBytes(const FixtureRecord& record) const;
    void takeClockBytes(const QByteArray& bytes);

    Fixture m_fixture;
    Options m_options;
    quint16 m_number = 0;
    bool m_awaitingClock = false;
    QByteArray m_clock;
    QList<QByteArray> m_pieces; // what is still to be sent, with a gap before each
    QTimer* m_timer;
};
