// The archive's seven packet series, built from the database, and the data
// the packets cannot carry.

#include "ArchiveFixture.h"

#include "link/HexBytes.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace displaydevice;

namespace {

QStringList Hex(const QList<QByteArray>& packets)
{
    QStringList texts;
    for (const QByteArray& packet : packets)
        texts << readerlink::BytesToHex(packet);
    return texts;
}

std::optional<ArchivePackets> Build(ArchiveFixture& f, QString* problem = nullptr)
{
    return ArchiveBuilder(f.db, program::Series::Thorn, platform::CodePage("CP949")).Build(f.plans, f.persons, problem);
}

} // namespace

// Every entry byte for byte: BCD plan and person numbers, binary event
// numbers, names padded with zero bytes, a checkpoint name cut before a
// Hangul character that would not fit, a plan's routes in the order its
// lines first name them, two lines with one route and start one after the
// other, due and notice times across midnight, and every card of a place in
// the checkpoint list.
TEST(ArchiveBuilder, SevenSeriesOfASmallDatabaseByteForByte)
{
    ArchiveFixture f;
    QString problem;
    const std::optional<ArchivePackets> archive = Build(f, &problem);
    ASSERT_TRUE(archive) << problem.toStdString();

    EXPECT_EQ(Hex(archive->PlanPackets),
              QStringList {"08F700400001000007BABBB0FC00000000000000060100000000000000000000"
                           "0000000000000000124142434445464748000600050100000000000000000000"
                           "0000000000000000BA"});
    EXPECT_EQ(Hex(archive->CheckpointTimePackets),
              QStringList {"09F6005800010000A1B2C30730072500A1B2C407400735000000FF0755075000"
                           "A1B2C30730072500A1B2C407400735000000FF07550750001234562350232000"
                           "A1B2C30000233000A1B2C30600053000A1B2C406100540000000FF0625055500"
                           "EE"});
    EXPECT_EQ(Hex(archive->PersonPackets),
              QStringList {"05FA0020000100000012B1E8C3B6BCF600000000000000000007414200000000"
                           "000000000000000086"});
    EXPECT_EQ(Hex(archive->CardPackets),
              QStringList {"07F8003C00010000A1B2C300A1B2C900A1B2C4000000FF00A1B2C300A1B2C900"
                           "A1B2C4000000FF00A1B2C300A1B2C900A1B2C4000000FF0012345600A1B2C300"
                           "A1B2C900EA"});
    EXPECT_EQ(Hex(archive->CheckpointNamePackets),
              QStringList {"0CF3007800010000503100000000000050310000000000005032000000000000"
                           "5033000000000000503100000000000050310000000000005032000000000000"
                           "5033000000000000503100000000000050310000000000005032000000000000"
                           "5033000000000000414243C1A4B9AE0050310000000000005031000000000000"
                           "2E"});
    EXPECT_EQ(Hex(archive->EventPackets),
              QStringList {"06F900300001000001C8ADC0E700000000000000000000000F41424344454647"
                           "48494A4B4C4D4E4FFF78000000000000000000000000000012"});
    EXPECT_EQ(readerlink::BytesToHex(archive->SummaryPacket), "03FC0006000100000203000F023C5C");

    EXPECT_EQ(archive->InSendingOrder().size(), 7);
    EXPECT_EQ(archive->SeriesOf(0), ArchiveSeries::Plans);
    EXPECT_EQ(archive->SeriesOf(5), ArchiveSeries::Events);
    EXPECT_EQ(archive->SeriesOf(6), ArchiveSeries::Summary);
}

// Ticked plans are taken in list order, each once, however far apart they
// are: nine plans fill one packet of eight and one of one, and their visits
// run on from one plan to the next, 33 of them in packets of 32 and 1.
TEST(ArchiveBuilder, PacketsSplitAt256BytesAndFirstCheckpointsRunOn)
{
    ArchiveFixture f;
    f.plans.clear();
    for (int n = 21; n <= 31; ++n) {
        const QString number = QString::number(n);
        f.Plan(number, "P" + number);
        f.Line(number, "R1", "08:00:00");
        // Plans 21 and 23 run R1 twice; 22 and 24 are not ticked.
        if (n == 21 || n == 23)
            f.Line(number, "R1", "09:00:00");
        if (n != 22 && n != 24)
            f.plans << ArchiveItem {number, "P" + number};
    }
    const std::optional<ArchivePackets> archive = Build(f);
    ASSERT_TRUE(archive);

    const QStringList plans = Hex(archive->PlanPackets);
    ASSERT_EQ(plans.size(), 2);
    EXPECT_TRUE(plans[0].startsWith("08F7010000020000")) << plans[0].toStdString();
    EXPECT_TRUE(plans[1].startsWith("08F7002000020001")) << plans[1].toStdString();
    // Number and first checkpoint and count of each entry, in list order.
    QStringList entries;
    const QByteArray payload = archive->PlanPackets[0].mid(8, 256) + archive->PlanPackets[1].mid(8, 32);
    for (int i = 0; i < 9; ++i) {
        const QByteArray entry = payload.mid(i * PlanEntryBytes, PlanEntryBytes);
        entries << readerlink::BytesToHex(entry.left(1) + entry.mid(9, 4));
    }
    EXPECT_EQ(entries, (QStringList {"2100000006", "2300060006", "25000C0003", "26000F0003", "2700120003",
                                     "2800150003", "2900180003", "30001B0003", "31001E0003"}));

    const QStringList times = Hex(archive->CheckpointTimePackets);
    ASSERT_EQ(times.size(), 2);
    EXPECT_TRUE(times[0].startsWith("09F6010000020000"));
    EXPECT_TRUE(times[1].startsWith("09F6000800020001"));
    EXPECT_TRUE(readerlink::BytesToHex(archive->SummaryPacket).startsWith("03FC0006000100000203002C09"));
}

// What the packets cannot carry is refused before anything is sent, with a
// message that names it; so is an archive without a plan with stops, a
// person or an event. At the limit itself the archive is built.
TEST(ArchiveBuilder, DataBeyondThePacketLimitsIsRefusedByName)
{
    struct Case {
        const char* what;
        std::function<void(ArchiveFixture&)> change;
        const char* named; // "" when the archive is built
    };
    const Case cases[] = {
        {"plan name of 9 bytes", [](ArchiveFixture& f) { f.plans[0].name = "본관본관A"; }, "본관본관A"},
        {"plan name of 8 bytes", [](ArchiveFixture& f) { f.plans[0].name = " 본관본관 "; }, ""},
        {"person name of 9 bytes", [](ArchiveFixture& f) { f.persons[1].name = "김철수ABC"; }, "김철수ABC"},
        {"event name of 16 bytes",
         [](ArchiveFixture& f) { f.db->exec("UPDATE gtsjsz SET sj = 'ABCDEFGHIJKLMNOP' WHERE bh = '015'"); },
         "ABCDEFGHIJKLMNOP"},
        {"person number of 5 digits", [](ArchiveFixture& f) { f.persons[0].number = "12345"; }, "12345"},
        {"person number with a letter", [](ArchiveFixture& f) { f.persons[0].number = "12a"; }, "12a"},
        {"plan number of 3 digits", [](ArchiveFixture& f) { f.plans[1].number = "120"; }, "120"},
        // Numbers that are no event numbers keep their own refusal, even
        // beside numbers above 255, which are only left out.
        {"event number 000", [](ArchiveFixture& f) { f.Event("000", "Zero"); f.Event("300", "Over"); }, "\"000\""},
        {"event number with a letter", [](ArchiveFixture& f) { f.Event("01a", "Odd"); }, "\"01a\""},
        {"event number of 4 digits", [](ArchiveFixture& f) { f.Event("0012", "Long"); }, "\"0012\""},
        {"only events the reader cannot take",
         [](ArchiveFixture& f) {
             f.db->exec("DELETE FROM gtsjsz");
             f.Event("256", "Over");
         },
         "1에서 255"},
        {"card code of 5 digits", [](ArchiveFixture& f) { f.db->exec("UPDATE gtnhdd SET nh = 'A1B2C' WHERE nh = 'a1b2c4'"); },
         "A1B2C"},
        {"card code not hex", [](ArchiveFixture& f) { f.db->exec("UPDATE gtnhdd SET nh = 'A1B2CG' WHERE nh = 'A1B2C9'"); },
         "A1B2CG"},
        {"place without a card in the series",
         [](ArchiveFixture& f) { f.Stop("R2", "P9", 5, 3); f.Card("ABCDEF", "P9", program::Series::Gorse); },
         "P9"},
        {"line start that is no time", [](ArchiveFixture& f) { f.Line("12", "R2", "7:3"); }, "7:3"},
        {"no plan ticked", [](ArchiveFixture& f) { f.plans.clear(); }, "계획"},
        {"only a plan without stops", [](ArchiveFixture& f) { f.plans = {{"03", "Empty"}}; }, "순찰지점"},
        {"no person ticked", [](ArchiveFixture& f) { f.persons.clear(); }, "인원"},
        {"no event in the series",
         [](ArchiveFixture& f) { f.db->exec("DELETE FROM gtsjsz WHERE sblb = ?", {program::Series::Thorn}); },
         "사건"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveFixture f;
        c.change(f);
        QString problem;
        const std::optional<ArchivePackets> archive = Build(f, &problem);
        const QString named = QString::fromUtf8(c.named);
        if (named.isEmpty()) {
            EXPECT_TRUE(archive) << problem.toStdString();
            continue;
        }
        EXPECT_FALSE(archive);
        EXPECT_TRUE(problem.contains(named)) << problem.toStdString();
    }
}

// Of 300 events the reader takes those numbered 1 to 255; the others are
// left out and named for the question before the start.
TEST(ArchiveBuilder, EventsBeyond255AreLeftOutAndNamed)
{
    ArchiveFixture f;
    f.db->exec("DELETE FROM gtsjsz");
    {
        platform::Transaction tx(f.db);
        for (int n = 1; n <= 300; ++n)
            f.Event(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("E%1").arg(n));
        tx.commit();
    }
    QString problem;
    const std::optional<ArchivePackets> archive = Build(f, &problem);
    ASSERT_TRUE(archive) << problem.toStdString();
    EXPECT_EQ(archive->EventsSent, 255);
    QStringList leftOut;
    for (int n = 256; n <= 300; ++n)
        leftOut << QString::number(n);
    EXPECT_EQ(archive->EventsLeftOut, leftOut);

    // 255 entries of 16 bytes: fifteen full packets and one of 15 entries.
    const QStringList events = Hex(archive->EventPackets);
    ASSERT_EQ(events.size(), 16);
    EXPECT_TRUE(events[0].startsWith("06F9010000100000" "01"));
    EXPECT_TRUE(events[15].startsWith("06F900F00010000F" "F1"));
    EXPECT_TRUE(events[15].mid(16 + 14 * 32, 2) == "FF");
    EXPECT_EQ(readerlink::BytesToHex(archive->SummaryPacket).mid(16, 4), "02FF");

    const QString question = EventsLeftOutQuestion(*archive);
    EXPECT_TRUE(question.startsWith(QStringLiteral("사건 45개는 리더기에 보내지 않습니다: 256, 257,"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("265 외 35개"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("1에서 255")));
    EXPECT_TRUE(question.endsWith(QStringLiteral("나머지 사건 255개만 보내시겠습니까?")));
}
