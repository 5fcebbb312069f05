#pragma once

#include "DisplayFixture.h"
#include "SimulatedReader.h"

#include <QByteArray>
#include <QFile>
#include <QSet>

class QCommandLineParser;

// The display reader: framed commands from the PC, each answered as the
// reader's command table says.
//
// A command frame: code, 0xFF minus the code, payload length L, packet count,
// packet index (16-bit, high byte first), L payload bytes, and a checksum, the
// sum of every byte before it but the second, modulo 256. Between frames the
// PC's single byte 0x00 (HostAck) acknowledges a data reply; after an upload
// block it asks for the next block.
//
// Answers:
//   write commands and packets (01 02 05-0A 0C 0E)   ReaderAck, the byte 00
//   03 archive summary, 04 finish upload              one byte 00
//   AB read record count   00 AB 54 + 6 header bytes + count (2) + final byte: 12
//   A3 read reader number  00 A3 5C + 6 header bytes + number (8) + 6 zeros + final: 24
//   A1 read clock          00 A1 5E + 6 header bytes + yy MM dd hh mm ss (BCD) + final: 16
//   AA upload records      the first block 00 AA 55 + 6 header bytes + up to 16
//                          records of 16 bytes + final; each HostAck brings the
//                          next block, without the leading 00, until the
//                          blocks of the count it reported are sent (a block
//                          past the records it holds comes short or empty)
//   AE begin bulk          265 bytes
//   AD end communication   nothing
// A frame whose complement or checksum is wrong is noted and not answered.
//
// --dump FILE writes every frame taken (refused ones too) as one line of hex:
// code, packet count, packet index and the whole payload, e.g.
// "0A 0400 0000 00FF...": tests compare what the reader got byte for byte.
class DisplayReader : public SimulatedReader {
public:
    struct Options {
        QSet<int> refuse;       // frames (from 1) answered with the refusal byte 0x15 instead
        QSet<int> extraByte;    // frames whose answer gets one more byte 0x00
        QSet<int> unanswered;   // frames (from 1) it takes and leaves unanswered
        QSet<int> wrongHeader;  // upload blocks (from 1) that begin 55 AA instead of AA 55
        QSet<int> cutFinal;     // upload blocks (from 1) sent without their final byte
        int stopAtBlock = 0;    // the upload block (from 1) at which the reader falls silent; 0: never
        int announce = -1;      // the record count it reports; -1: the records it holds
        int fewer = 0;          // records it reports but leaves out of its blocks (the last ones)
        int shortAnswer = 0;    // the frame (from 1) whose answer is cut to shortLength bytes
        int shortLength = 0;
        bool clearOnFinish = false;
        bool silent = false;    // fallen silent (--stop-at-block)
        QString codePage = QStringLiteral("CP949");
        QString dumpPath;
    };

    static void addOptions(QCommandLineParser& parser);
    static bool readOptions(const QCommandLineParser& parser, Options& options, QString& error);

    DisplayReader(Line& line, const DisplayFixture& fixture, const Options& options);

    void received(const QByteArray& bytes) override;

private:
    void handleFrame(const QByteArray& frame);
    void hostAck();
    void answer(QByteArray reply);
    QByteArray dataReply(quint8 code, const QByteArray& data, int index = 0) const;
    // The record count it reports, and the blocks that count takes.
    int reported() const;
    int blockTotal() const;
    QByteArray block(int index) const;
    void sendBlock(bool answersFrame);
    void applyPayload(quint8 code, const QByteArray& frame);
    void dump(const QByteArray& frame);

    DisplayFixture m_fixture;
    Options m_options;
    QFile m_dump;
    QByteArray m_number;
    QByteArray m_input;
    int m_frames = 0;
    int m_blocksSent = 0;    // over the whole run, for --wrong-header
    int m_nextBlock = -1;    // the block the next HostAck brings; -1: no upload running
};
