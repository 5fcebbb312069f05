// The records window's download from the display reader (Thorn시리즈),
// through the reader simulator.

#include "link/FrameRecordTransfer.h"
#include "platform/SerialPort.h"
#include "records/FrmLiuLan.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using records::FrmLiuLan;

namespace {

constexpr int Port = 7;

QString Fixture(int records)
{
    QString text = QStringLiteral("kind display\nreader-bytes 31 32 00 33 34 00 00 00\n");
    for (int i = 1; i <= records; ++i)
        text += QStringLiteral("record 2024-05-17 10:00 0000%1 person 12\n").arg(i, 2, 16, QLatin1Char('0'));
    return text;
}

// The 32 hex digits of record i of the fixture.
QString RecordText(int i)
{
    return (QStringLiteral("0000120000") + QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0'))
            + QStringLiteral("240517100000FF000000")).toUpper();
}

struct Window {
    TestEnvironment env;
    ReaderSimulator sim;
    FrmLiuLan window;

    Window(const QString& fixture, const QStringList& switches = {})
        : sim(fixture, switches)
    {
        Program().CurrentSeries = QStringLiteral("Thorn시리즈");
        Program().ComPort = QString::number(Port);
        EXPECT_TRUE(sim.started());
        sim.useAsPort(Port);
        window.show();
    }
    QToolButton* Key(const char* key) { return window.findChild<QToolButton*>(QString::fromLatin1(key)); }
    bool BusyShown() { return window.findChild<QGroupBox*>(QStringLiteral("Frame2"))->isVisible(); }
    QStringList Listed()
    {
        auto* list = window.findChild<QListWidget*>(QStringLiteral("DownloadedRecords"));
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    void Download() { QTest::mouseClick(Key("a"), Qt::LeftButton); }
};

} // namespace

TEST(RecordsWindowFrames, DownloadHandsOverTheReaderNumberAndEveryRecord)
{
    Window w(Fixture(17));
    w.Download();
    // The panel is hidden when the start returns; the first reply shows it again.
    EXPECT_FALSE(w.BusyShown());
    QTRY_COMPARE_WITH_TIMEOUT(w.window.downloads().size(), 1, 5000);

    const records::DownloadedRecords& got = w.window.downloads()[0];
    EXPECT_EQ(got.readerNumber, QStringLiteral("12 34"));
    ASSERT_EQ(got.lines.size(), 17);
    for (int i = 1; i <= 17; ++i)
        EXPECT_EQ(got.lines[i - 1], RecordText(i)) << i;
    EXPECT_EQ(w.Listed().first(), QStringLiteral("12 34"));
    EXPECT_FALSE(w.BusyShown());
    EXPECT_TRUE(w.Key("a")->isEnabled());
    EXPECT_EQ(w.window.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
              QStringLiteral(" 다운로드중이오니 잠시만 기다려주세요"));
    EXPECT_FALSE(w.window.port().isOpen());
    EXPECT_TRUE(w.env.messages().shown().empty());
    QTRY_VERIFY_WITH_TIMEOUT(w.sim.notes().contains(QStringLiteral("communication ended")), 5000);
}

TEST(RecordsWindowFrames, ReaderWithoutRecordsGetsItsAckAndTheChineseNotice)
{
    Window w(Fixture(0));
    w.Download();
    QTRY_VERIFY_WITH_TIMEOUT(!w.env.messages().shown().empty(), 5000);
    const platform::MessageRequest& box = w.env.messages().shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("청唐鑒앴！"));
    EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("瓊刻")));
    EXPECT_EQ(box.icon, platform::MsgIcon::Information);
    EXPECT_TRUE(w.window.downloads().isEmpty());
    EXPECT_FALSE(w.BusyShown());
    EXPECT_TRUE(w.Key("a")->isEnabled());
    EXPECT_FALSE(w.window.port().isOpen());
    // No upload and no end frame: the count, its HostAck, nothing more.
    EXPECT_EQ(w.sim.receivedBytes(10), QStringLiteral("AB 54 00 00 00 01 00 00 AC 00"));
}

TEST(RecordsWindowFrames, RecordsThatNeverCameAreNotHandedOverAndTheUserIsTold)
{
    // The second block (records 17 to 20) comes with a wrong header.
    Window w(Fixture(20), {QStringLiteral("--wrong-header"), QStringLiteral("2")});
    w.Download();
    QTRY_COMPARE_WITH_TIMEOUT(w.window.downloads().size(), 1, 5000);
    EXPECT_EQ(w.window.downloads()[0].lines.size(), 16);
    EXPECT_FALSE(w.window.downloads()[0].lines.contains(QString()));
    ASSERT_EQ(w.env.messages().shown().size(), 1u);
    const platform::MessageRequest& box = w.env.messages().shown()[0];
    EXPECT_EQ(box.text, readerlink::MissingRecordsText(16, 20));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("일부 기록을 받지 못했습니다")));
    EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("瓊刻")));
    EXPECT_TRUE(w.Key("a")->isEnabled());
}
