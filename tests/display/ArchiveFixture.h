#pragma once

#include "display/plans/DisplayPlanFixture.h"

#include "display/device/ArchiveBuilder.h"

// A small display-reader installation to build archives from:
//   plan 07 "본관" (5 minutes' warning), two lines on R1 both at 07:30;
//   plan 12 "ABCDEFGH" (30 minutes), a line on R2 at 23:50 and one on R1 at 06:00;
//   plan 03 without lines, and plan 05 "Other" on R1, not ticked;
//   R1: P1 (10 min), P2 (15), P3 (8); R2: "ABC정문경비" (10), P1 (20);
//   cards: P1 A1B2C3 and A1B2C9, P2 a1b2c4, P3 " 0000FF ", ABC정문경비 123456;
//   events 001 화재, 015 ABCDEFGHIJKLMNO, 255 x;
//   persons 0012 김철수 and 0007 AB.
// Rows of another series that must not be read sit beside them.
struct ArchiveFixture : DisplayPlanFixture {
    ArchiveFixture()
    {
        Plan("07", "본관", "5");
        Plan("03", "Empty");
        Plan("12", "ABCDEFGH", "30");
        Plan("05", "Other");
        Line("07", "R1", "07:30:00");
        Line("07", "R1", "07:30:00");
        Line("12", "R2", "23:50:00");
        Line("12", "R1", "06:00:00");
        Line("05", "R1", "12:00:00");
        Stop("R1", "P1", 10, 1);
        Stop("R1", "P2", 15, 2);
        Stop("R1", "P3", 8, 3);
        Stop("R1", "Elsewhere", 5, 4, program::Series::Gorse);
        Stop("R2", "ABC정문경비", 10, 1);
        Stop("R2", "P1", 20, 2);
        Card("A1B2C3", "P1");
        Card("a1b2c4", "P2");
        Card(" 0000FF ", "P3");
        Card("FFFFFF", "P1", program::Series::Gorse);
        Card("123456", "ABC정문경비");
        Card("A1B2C9", "P1");
        Event("001", "화재");
        Event("015", "ABCDEFGHIJKLMNO");
        Event("099", "Gorse", program::Series::Gorse);
        Event("255", "x");
        Person("0012", "김철수");
        Person("0007", "AB");
    }

    void Card(const QString& code, const QString& place, const QString& series = program::Series::Thorn)
    {
        db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES (?, ?, ?)", {code, place, series});
    }
    void Event(const QString& number, const QString& name, const QString& series = program::Series::Thorn)
    {
        db->exec("INSERT INTO gtsjsz (bh, sj, sblb) VALUES (?, ?, ?)", {number, name, series});
    }
    void Person(const QString& number, const QString& name)
    {
        db->exec("INSERT INTO gtnhry (bh, ry, sblb) VALUES (?, ?, ?)", {number, name, program::Series::Thorn});
    }

    // The ticked items of the window's lists.
    QList<displaydevice::ArchiveItem> plans {{"07", "본관"}, {"12", "ABCDEFGH"}};
    QList<displaydevice::ArchiveItem> persons {{"0012", "김철수"}, {"7", "AB"}};
};
