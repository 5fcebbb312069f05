#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One stored tour record of the simulated reader. Each reader kind turns it
// into its own bytes; raw, when given, is sent exactly as it stands instead.
struct FixtureRecord {
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    quint32 card = 0;  // written most significant digit first in the fixture
    int key = 0;       // RFID event key, 0 to 9
    QByteArray raw;
};

// What the simulated reader holds, read from a small text file:
//
//   # comment
//   kind contact                  the reader: contact, rfid or stream
//   reader 1A2B                   its number
//   clock 2024-05-17 09:08        its clock (the PC writes it back at the end)
//   record 12-25 14:30 12345678   month-day hour:minute card (8 hex digits)
//   record 01-02 08:05 0000BEEF 3 the same with an RFID event key
//   bytes 00 30 14 25 7A 78 56 34 12   one record exactly as the reader sends it
//
// Records are sent in the order of the file.
struct Fixture {
    QString kind;
    QString reader;
    QDateTime clock;
    QList<FixtureRecord> records;

    // Reads a fixture file; false with a reason (and the line) in error.
    bool load(const QString& path, QString& error);
};
