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
    // The reader's notes ("clock set to 2024-05-17 09:08").
    QStringList notes() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_path;
};
