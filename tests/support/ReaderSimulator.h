#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The reader simulator (tools/reader-sim) on a pseudo-terminal of its own,
// for tests that talk to a reader through the real serial port layer.
class ReaderSimulator {
public:
    // Starts reader-sim on the fixture text with the extra switches and waits
    // for the terminal's path.
    explicit ReaderSimulator(const QString& fixture, const QStringList& switches = {});
    ~ReaderSimulator();
    ReaderSimulator(const ReaderSimulator&) = delete;
    ReaderSimulator& operator=(const ReaderSimulator&) = delete;

    bool started() const { return !m_path.isEmpty(); }
    // The terminal to open as the serial port.
    QString path() const { return m_path; }
    // Makes port number n open the simulator (GUARDTOUR_COM<n>).
    void useAsPort(int number) const;

    // The log without its time stamps: "rx 30", "tx 00 30 14 ...", "-- clock set to ...".
    QStringList log() const;
    // The bytes of every read of the simulator, as hex: "30", "55", "08 09 17 05 24".
    QStringList received() const;
    // The same, once the simulator has logged at least `reads` reads (or after
    // five seconds): what the program wrote last may still be on its way.
    QStringList received(int reads) const;
    // Every byte the simulator read, as one hex text ("30 30 55"), once at
    // least `bytes` bytes have come (or after five seconds): for exchanges
    // whose bytes may reach the simulator in one read or in several.
    QString receivedBytes(int bytes) const;
    // The reader's notes ("clock set to 2024-05-17 09:08").
    QStringList notes() const;
    // The same, once a note beginning with `awaited` is there (or after five
    // seconds): the reader notes what a read did after it has logged the read.
    QStringList notes(const QString& awaited) const;

    // The frames the display reader took, from its dump: one line each,
    // "code count index payload" in hex ("0A 0400 0000 00FF..."; no payload
    // field for a frame without one).
    QStringList dumped() const;

    // Gives the simulator more time to answer than the fixed waits of the
    // polled download allow (150 ms instead of 25): beside other tests the
    // simulator may be scheduled late. The benchmark keeps the real waits.
    static void LengthenWaits();

private:
    // The log lines that start with the prefix, without it.
    QStringList logged(const QString& prefix) const;

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_path;
};
