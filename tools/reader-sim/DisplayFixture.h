#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What the simulated display reader holds, read from a small text file:
//
//   # comment
//   kind display
//   reader 1234                     its number as text (8 bytes in the code page, zero-padded)
//   reader-bytes 31 32 00 33 34 00 00 00   or its 8 number bytes exactly
//   clock 2024-05-17 09:08:30       its clock
//   record 2024-05-17 09:08 A1B2C3 plan 1 person 12 event 3 value 1234.56
//                                   date, time and the 6-digit card; plan,
//                                   person, event and value may be left out
//   bytes 01 00 12 A1 B2 C3 24 05 17 09 08 02 00 12 34 56   one record exactly (16 bytes)
//
// Records are sent in the order of the file.
struct DisplayFixture {
    QString readerText;
    QByteArray readerBytes;   // set by reader-bytes; otherwise made from readerText
    QDateTime clock;
    QList<QByteArray> records;  // 16 bytes each

    // Whether the file declares "kind display".
    static bool Declared(const QString& path);
    // Reads a fixture file; false with a reason (and the line) in error.
    bool load(const QString& path, QString& error);
};
