// Every download key, in every window and for every reader kind, that cannot
// open its port, whose reader never answers, or whose reader answers with a
// refusal or too few bytes, says so once; nothing is stored and the window
// stays usable.

#include "link/DownloadNotices.h"
#include "link/TransferSilence.h"
#include "program/ProgramState.h"
#include "records/RecordsWindow.h"
#include "registration/RegistrationWindow.h"
#include "support/Eventually.h"
#include "support/InstantWaits.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QGroupBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int Port = 5;

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* busyFrame;
};

std::unique_ptr<QDialog> Registration(registration::WindowKind kind)
{
    return std::make_unique<registration::RegistrationWindow>(kind);
}

const WindowCase Windows[] = {
    {"리더기설정", [] { return Registration(registration::WindowKind::Reader); }, "Frame3"},
    {"순찰지점 설정", [] { return Registration(registration::WindowKind::Checkpoint); }, "Frame3"},
    {"인원카드 설정", [] { return Registration(registration::WindowKind::Personnel); }, "Frame2"},
    {"이상상황 설치", [] { return Registration(registration::WindowKind::Event); }, "Frame2"},
    {"순찰기록", [] { return std::make_unique<records::RecordsWindow>(); }, "Frame2"},
};

enum class Fault { MissingDevice, SilentReader, RefusingReader, ShortAnswer };

const char* NameOf(Fault fault)
{
    switch (fault) {
    case Fault::MissingDevice:
        return "missing device";
    case Fault::SilentReader:
        return "silent reader";
    case Fault::RefusingReader:
        return "refusing reader";
    case Fault::ShortAnswer:
        return "short answer";
    }
    return "";
}

// The simulator's switches for a reader that answers its first request with
// too few bytes: five of the info reply, of the stream header, or of the
// display reader's count or number reply.
QStringList ShortAnswerSwitches(const QString& series)
{
    if (series == QStringLiteral("Thorn시리즈"))
        return {QStringLiteral("--short-answer"), QStringLiteral("1:5")};
    if (series == QStringLiteral("Gorse시리즈"))
        return {QStringLiteral("--short-header"), QStringLiteral("5")};
    return {QStringLiteral("--info-length"), QStringLiteral("5")};
}

int RowsOfEveryDownload(platform::Database& db)
{
    int rows = 0;
    for (const char* table : {"gtbhsz", "gtnhdd", "gtnhry", "gtsjsz", "gtmain"})
        rows += db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    return rows;
}

// Presses 다운로드 in the window with the device missing, or with a reader
// behind the port that is silent, refuses the first request or answers it
// short.
void PressDownload(const WindowCase& window, const QString& series, const QString& readerFixture, Fault fault)
{
    const bool polled = series == QStringLiteral("Moss시리즈");
    const bool display = series == QStringLiteral("Thorn시리즈");
    TestEnvironment env;
    const auto db = env.open();
    program::Program().CurrentSeries = series;
    program::Program().ComPort = QString::number(Port);
    // The polled download's fixed waits need not pass in real time, but a
    // reader that answers must have the time to: its answer to the probe
    // would otherwise come after the info request.
    if (polled && fault == Fault::ShortAnswer)
        ReaderSimulator::LengthenWaits();
    else
        InstantWaits();
    readerlink::SetTransferSilenceLimit(300);
    std::unique_ptr<ReaderSimulator> sim;
    const QString missing = QDir(env.programFolder()).filePath(QStringLiteral("ttyNONE"));
    if (fault == Fault::MissingDevice) {
        qputenv("GUARDTOUR_COM5", missing.toLocal8Bit());
    } else {
        const QStringList switches = fault == Fault::SilentReader ? QStringList {QStringLiteral("--silent")}
            : fault == Fault::RefusingReader ? QStringList {QStringLiteral("--refuse"), QStringLiteral("1")}
                                             : ShortAnswerSwitches(series);
        sim = std::make_unique<ReaderSimulator>(readerFixture, switches);
        ASSERT_TRUE(sim->started());
        sim->useAsPort(Port);
    }
    const int rowsBefore = RowsOfEveryDownload(*db);
    struct Restore {
        ~Restore()
        {
            if (program::Program().MainPort)
                program::Program().MainPort->close();
            program::Program().MainPort.reset();
            readerlink::SetTransferSilenceLimit(0);
        }
    } restore;

    std::unique_ptr<QDialog> w = window.make();
    w->show();
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("a")), Qt::LeftButton);
    ASSERT_EVENTUALLY(!env.messages().shown().empty(), 5000);
    // Longer than the silence: no second notice follows.
    QTest::qWait(400);

    ASSERT_EQ(env.messages().shown().size(), 1u) << env.messages().texts().join(" | ").toStdString();
    const platform::MessageRequest& box = env.messages().shown()[0];
    if (polled) {
        // The polled download's own notice stands for both.
        EXPECT_EQ(box.text, QStringLiteral("통신실패"));
        EXPECT_EQ(box.title, std::nullopt);
    } else {
        EXPECT_EQ(box.title, display ? QStringLiteral("瓊刻") : QStringLiteral("인포메이션"));
        // The display reader's windows but the reader window ask for the
        // record count first (12 bytes); it asks for the number (24).
        const int awaited = !display ? 8 : QString::fromUtf8(window.name) == QStringLiteral("리더기설정") ? 24 : 12;
        switch (fault) {
        case Fault::MissingDevice:
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("COM5 포트를 열 수 없습니다.\n이 포트의 장치: ") + missing))
                << box.text.toStdString();
            break;
        case Fault::SilentReader:
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("리더기가 응답하지 않습니다.\n리더기 케이블")))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QStringLiteral("사용포트(COM5)"))) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QStringLiteral("전원"))) << box.text.toStdString();
            break;
        case Fault::RefusingReader:
            EXPECT_EQ(box.text, readerlink::ReaderRefusedText());
            break;
        case Fault::ShortAnswer:
            EXPECT_EQ(box.text, readerlink::ReaderAnswerShortText(5, awaited));
            break;
        }
        // A reader that answered is not sent to its cable.
        if (fault == Fault::RefusingReader || fault == Fault::ShortAnswer)
            EXPECT_FALSE(box.text.contains(QStringLiteral("케이블"))) << box.text.toStdString();
    }
    EXPECT_EQ(RowsOfEveryDownload(*db), rowsBefore);
    EXPECT_TRUE(w->findChild<QToolButton*>(QStringLiteral("a"))->isEnabled());
    EXPECT_FALSE(w->findChild<QGroupBox*>(QString::fromLatin1(window.busyFrame))->isVisible());
    EXPECT_TRUE(w->isVisible());
}

// Every window of the series (the personnel-card and event-card windows have
// no display-reader path), with each fault; only the display reader refuses.
void PressDownloadInEveryWindow(const QString& series, const QString& readerFixture)
{
    const bool display = series == QStringLiteral("Thorn시리즈");
    for (const WindowCase& window : Windows) {
        const QString name = QString::fromUtf8(window.name);
        if (display && (name == QStringLiteral("인원카드 설정") || name == QStringLiteral("이상상황 설치")))
            continue;
        for (const Fault fault : {Fault::MissingDevice, Fault::SilentReader, Fault::RefusingReader, Fault::ShortAnswer}) {
            if (fault == Fault::RefusingReader && !display)
                continue;
            SCOPED_TRACE(name.toStdString() + ", " + NameOf(fault));
            PressDownload(window, series, readerFixture, fault);
        }
    }
}

} // namespace

TEST(DownloadNotices, ContactReaderDownloadsSayCommunicationFailed)
{
    PressDownloadInEveryWindow(QStringLiteral("Moss시리즈"),
                               QStringLiteral("kind contact\nreader 1A2B\nrecord 05-17 10:00 0000000A\n"));
}

TEST(DownloadNotices, StreamReaderDownloadsNameThePortTheSilentReaderOrItsUnusableAnswer)
{
    PressDownloadInEveryWindow(QStringLiteral("Gorse시리즈"),
                               QStringLiteral("kind stream\nreader 1A2B\nrecord 05-17 10:00 0000000A\n"));
}

TEST(DownloadNotices, DisplayReaderDownloadsNameThePortTheSilentReaderOrItsUnusableAnswer)
{
    PressDownloadInEveryWindow(QStringLiteral("Thorn시리즈"),
                               QStringLiteral("kind display\nreader 1234\nrecord 2024-05-17 10:00 00000A\n"));
}
