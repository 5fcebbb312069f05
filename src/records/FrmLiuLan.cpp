/*
 * Runs the records window's downloads from a reader and lists what each one hands over. The
 * download key picks a transfer by the current series. The frame and stream transfers run on the
 * window's own port and report back through signals. The polled download runs to its end inside
 * the call, on the main window's port. Each transfer ends in KeptRecords' caller KeepRecords, and
 * closing goes through CloseForm, which waits while a transfer is still running.
 */
#include "records/FrmLiuLan.h"

#include "link/DownloadProgress.h"
#include "link/FrameRecordTransfer.h"
#include "link/PollDownload.h"
#include "link/StreamDownload.h"
#include "platform/BusyPanel.h"
#include "platform/MessageBox.h"
#include "platform/SerialDevice.h"
#include "shell/MainWindowPort.h"
#include "shell/ProgramState.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace records {

namespace {

const QString DownloadingText = QStringLiteral(" 다운로드중이오니 잠시만 기다려주세요");
const QString SavingText = QStringLiteral("데이터 저장중이오니 잠시만 기다려주세요");

} // namespace

// The counter label Label3, which the polled download writes its running
// record count into.
class CounterLabel : public readerlink::DownloadProgress {
public:
    explicit CounterLabel(QLabel* label)
        : m_label(label)
    {
    }
    // Called by the polled download with each new count; adjustSize lets the label grow as the
    // number gets longer.
    void setRecordCount(int count) override
    {
        m_label->setText(QString::number(count));
        m_label->adjustSize();
    }

private:
    QLabel* m_label;
};

FrmLiuLan::FrmLiuLan(QWidget* parent, std::unique_ptr<platform::SerialPort> port)
    : platform::FixedDialog(parent)
    , m_port(port ? std::move(port) : std::make_unique<platform::SerialDevice>())
{
    setObjectName(QStringLiteral("FrmLiuLan"));
    setWindowTitle(QStringLiteral("순찰기록"));
    // Its result is not checked: by OpenDatabase's contract, a failed open ends the program here
    // unless a test has replaced the ending.
    OpenDatabase();
    Program().HandOverText.clear();

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const std::pair<QString, QString> keys[] = {{QStringLiteral("a"), QStringLiteral("다운로드")},
                                                {QStringLiteral("g"), QStringLiteral("돌아가기")}};
    for (const auto& [key, caption] : keys) {
        const auto icon = key == QLatin1String("a") ? QStyle::SP_ArrowDown : QStyle::SP_DialogCloseButton;
        QAction* action = m_toolbar->addAction(style()->standardIcon(icon), caption);
        action->setObjectName(key);
        // The button also gets the key as its object name, and SetDownloadEnabled finds the
        // download button by that name.
        m_toolbar->widgetForAction(action)->setObjectName(key);
        // key = key copies the text into the lambda, because the keys array no longer exists once
        // the constructor returns.
        connect(action, &QAction::triggered, this, [this, key = key] { RunKey(key); });
    }

    m_records = new QListWidget(this);
    m_records->setObjectName(QStringLiteral("DownloadedRecords"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_records);
    resize(760, 520);

    m_busy = new platform::BusyPanel(QStringLiteral("데이터 처리"), QRect(16, 28, 75, 66), this);
    m_busy->setObjectName(QStringLiteral("Frame2"));
    m_busy->setGeometry(200, 180, 360, 120);
    m_busyText = new QLabel(DownloadingText, m_busy);
    m_busyText->setObjectName(QStringLiteral("Label2"));
    m_busyText->move(100, 40);
    m_busyText->adjustSize();
    m_counter = new QLabel(m_busy);
    m_counter->setObjectName(QStringLiteral("Label3"));
    m_counter->move(100, 70);
    m_progress = std::make_unique<CounterLabel>(m_counter);

    // The stream download is handed Program().RecLines and m_commCount, and SaveFromStream reads
    // both when finished fires.
    m_stream = new readerlink::StreamDownload(*m_port, Program().RecLines, m_commCount, this);
    connect(m_stream, &readerlink::StreamDownload::dataReceived, this, [this] { ShowBusy(true); });
    connect(m_stream, &readerlink::StreamDownload::headerAccepted, this, [this] { SetDownloadEnabled(false); });
    connect(m_stream, &readerlink::StreamDownload::finished, this, &FrmLiuLan::SaveFromStream);
    // Completes a close that CloseForm put off while a stream step was running.
    connect(m_stream, &readerlink::StreamDownload::stopped, this, [this] {
        if (m_closeRequested)
            CloseForm();
    });

    m_frames = new readerlink::FrameRecordTransfer(*m_port, readerlink::FrameRecordDownload::Keeper::RecordsWindow, this);
    connect(m_frames, &readerlink::FrameRecordTransfer::replyReceived, this, [this] {
        ShowBusy(true);
        SetDownloadEnabled(false);
    });
    connect(m_frames, &readerlink::FrameRecordTransfer::noRecords, this, &FrmLiuLan::FramesWithoutRecords);
    connect(m_frames, &readerlink::FrameRecordTransfer::finished, this, [this] {
        SaveFromFrames();
        SetDownloadEnabled(true);
        readerlink::NotifyMissingRecords(this, m_frames->download());
    });
}

FrmLiuLan::~FrmLiuLan()
{
    m_port->close();
}

void FrmLiuLan::RunKey(const QString& key)
{
    if (key == QLatin1String("a"))
        Download();
    else if (key == QLatin1String("g"))
        CloseForm();
}

void FrmLiuLan::Download()
{
    const QString series = Program().CurrentSeries.trimmed();
    // Thorn must match the trimmed series exactly, while Gorse may appear anywhere in it; every
    // other series, including Polled's "0", takes the polled download.
    if (series == Series::Thorn) {
        // The panel comes back with the reader's first reply.
        ShowBusy(true);
        StartFrameDownload();
        // Start returns while the frame transfer keeps running, so the panel is hidden here and
        // replyReceived shows it again.
        ShowBusy(false);
        return;
    }
    if (series.contains(Series::Gorse)) {
        StartStreamDownload();
        ShowBusy(false);
        return;
    }
    PollDownload();
}

void FrmLiuLan::StartStreamDownload()
{
    m_stream->Start(Program().ComPort);
}

void FrmLiuLan::StartFrameDownload()
{
    QCoreApplication::processEvents();
    m_frames->Start(Program().ComPort);
}

void FrmLiuLan::FramesWithoutRecords()
{
    SetDownloadEnabled(true);
    ShowBusy(false);
    readerlink::NotifyNoRecords(this);
}

void FrmLiuLan::PollDownload()
{
    if (m_polled.running)
        return;
    m_counter->clear();
    ShowBusy(true);
    SetDownloadEnabled(false);

    readerlink::PollResult result;
    readerlink::PollOptions options;
    options.comPort = Program().ComPort;
    options.progress = m_progress.get();
    options.control = &m_polled;
    options.messageParent = this;
    // PollRecords returns only when the download has ended. It runs on MainWindowPort() rather
    // than m_port, and it writes its counts to Label3 through m_progress.
    readerlink::PollRecords(MainWindowPort(), result, options);

    // A last index of 0: no records, or a download that gave up.
    if (!result.stopped && !m_closeRequested && result.lastIndex >= 4)
        KeepRecords(result.readerNumber, result.records.mid(0, result.lastIndex - 3));
    SetDownloadEnabled(true);
    ShowBusy(false);
    // Completes a close that CloseForm put off while the poll was running.
    if (m_closeRequested)
        CloseForm();
}

void FrmLiuLan::SaveFromStream()
{
    const QStringList& recLines = Program().RecLines;
    // value() gives an empty text for a missing slot, so a RecLines shorter than the count yields
    // empty lines instead of a fault.
    const QString readerNumber = recLines.value(0);
    SetDownloadEnabled(false);
    m_counter->clear();
    // Example: an m_commCount of 3 hands over slots 1, 2 and 3, with slot 0 as the reader number.
    if (m_commCount > 0) {
        m_busyText->setText(SavingText);
        QStringList lines;
        for (int i = 1; i <= m_commCount; ++i)
            lines << recLines.value(i);
        KeepRecords(readerNumber, lines);
        SetDownloadEnabled(true);
        m_busyText->setText(DownloadingText);
        ShowBusy(false);
        return;
    }
    SetDownloadEnabled(true);
    // A reader without records leaves nothing running: the panel goes too.
    ShowBusy(false);
    // With no records, the no-data message appears only when slot 0 holds a reader number.
    if (!readerNumber.trimmed().isEmpty())
        platform::ShowMessage(this, QStringLiteral("데이터없슴"), InfoTitle, platform::MsgIcon::Information);
}

void FrmLiuLan::SaveFromFrames()
{
    const readerlink::FrameRecordDownload& download = m_frames->download();
    m_commCount = download.CommCount();
    m_busyText->setText(SavingText);
    // Positions for which no record came are not handed on: they would make
    // rows of placeholder texts.
    QStringList lines;
    for (const auto& position : download.ReceivedPositions())
        lines << position.text;
    KeepRecords(download.ReaderNumber(), lines);
    m_busyText->setText(DownloadingText);
    ShowBusy(false);
}

void FrmLiuLan::KeepRecords(const QString& readerNumber, const QStringList& lines)
{
    // downloads() keeps every handover, but the list widget is cleared and shows only this one:
    // the reader number first, then its lines.
    m_downloads.append({readerNumber, lines});
    m_records->clear();
    m_records->addItem(readerNumber);
    m_records->addItems(lines);
}

void FrmLiuLan::CloseForm()
{
    // A transfer is never cut off under its own feet: it is asked to stop and
    // the window closes once it has returned. What it brought is not kept.
    m_closeRequested = true;
    // The poll is asked to stop here, and PollDownload calls CloseForm again once PollRecords has
    // returned.
    if (m_polled.running) {
        m_polled.stopRequested = true;
        return;
    }
    // Mid-step, the stream is only asked to stop; its stopped signal calls CloseForm again.
    if (m_stream->inStep()) {
        m_stream->Stop();
        return;
    }
    m_stream->Stop();
    m_frames->Stop();
    m_port->close();
    accept();
}

void FrmLiuLan::ShowBusy(bool shown)
{
    m_busy->setBusy(shown);
}

void FrmLiuLan::SetDownloadEnabled(bool enabled)
{
    // Finds the download button by the object name "a" set in the constructor; if no such button
    // is found, nothing changes.
    if (auto* button = m_toolbar->findChild<QToolButton*>(QStringLiteral("a")))
        button->setEnabled(enabled);
}

} // namespace records
