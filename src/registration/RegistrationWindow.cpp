/*
 * Drives one registration dialog, configured by its window spec: a toolbar whose keys RunKey
 * dispatches, a log list, the grid of registered rows and a busy panel. The download key starts
 * one of three routes, chosen by window kind and series. The polled route blocks inside
 * DownloadAndRegister. The stream route calls RegisterFromStream on its finished signal. The third
 * is the frame or reader-number transfer of the checkpoint and reader windows. Every registration
 * run is wrapped in BeginRun and EndRun, which count nesting in m_transferDepth and lock the
 * controls, because runs pump the event loop while they write. A close asked for during a run only
 * sets m_closeRequested; the run stops at its next pump and EndRun closes the dialog.
 */
#include "registration/RegistrationWindow.h"

#include "link/FrameRecordTransfer.h"
#include "link/PollDownload.h"
#include "link/ReaderNumberTransfer.h"
#include "link/StreamDownload.h"
#include "platform/BusyPanel.h"
#include "platform/EditableTableModel.h"
#include "platform/Installation.h"
#include "platform/ListGrid.h"
#include "platform/MessageBox.h"
#include "platform/SerialDevice.h"
#include "platform/Twips.h"
#include "platform/WindowToolbar.h"
#include "program/ExportToExcel.h"
#include "program/MainWindowPort.h"
#include "program/ProgramState.h"
#include "registration/CardRegistration.h"
#include "registration/LogLineDelegate.h"
#include "registration/LogListModel.h"
#include "registration/ReaderRegistration.h"
#include "registration/RegistrationPrint.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace registration {

namespace {

using platform::Px;

// Keys a, b, d, e and f get their own standard icons; g and any other key get the close icon.
QStyle::StandardPixmap IconOfKey(const QString& key)
{
    if (key == QLatin1String("a")) return QStyle::SP_ArrowDown;
    if (key == QLatin1String("b")) return QStyle::SP_DialogDiscardButton;
    if (key == QLatin1String("d")) return QStyle::SP_TrashIcon;
    if (key == QLatin1String("e")) return QStyle::SP_FileDialogDetailedView;
    if (key == QLatin1String("f")) return QStyle::SP_DialogSaveButton;
    return QStyle::SP_DialogCloseButton;
}

// The series stored in gtsys decides the event window's mode; a read error counts as not Fern, so
// the normal grid loads.
bool StoredSeriesIsFern()
{
    try {
        const QVariant stored =
            program::Program().DbConnection->scalar(QStringLiteral("SELECT sblb FROM gtsys LIMIT 1"));
        return stored.toString().trimmed() == program::Series::Fern;
    } catch (const platform::DbError&) {
        return false;
    }
}

} // namespace

// A port handed in is used as is; without one the window makes its own serial device.
RegistrationWindow::RegistrationWindow(WindowKind kind, QWidget* parent, std::unique_ptr<platform::SerialPort> port)
    : platform::GrowingDialog(parent)
    , m_spec(SpecFor(kind))
    , m_port(port ? std::move(port) : std::make_unique<platform::SerialDevice>())
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    resize(Px(m_spec.window.width()), Px(m_spec.window.height()));

    // The database must be open before StoredSeriesIsFern and LoadGrid query it.
    program::OpenDatabase();
    BuildControls();
    // The event window of the Fern series shows the fixed event list instead of the registered
    // rows.
    if (kind == WindowKind::Event && StoredSeriesIsFern())
        EnterFixedListMode();
    else
        LoadGrid();

    // The stream gets the program's RecLines and the int StreamCount refers to; RegisterFromStream
    // reads both back after finished.
    m_stream = new readerlink::StreamDownload(*m_port, program::Program().RecLines, StreamCount(), this);
    // The busy panel and locked controls come once the reader's header is accepted, before the
    // records arrive.
    connect(m_stream, &readerlink::StreamDownload::headerAccepted, this, [this] {
        ShowBusy(true);
        SetBusyControls(true);
    });
    connect(m_stream, &readerlink::StreamDownload::finished, this, &RegistrationWindow::RegisterFromStream);
    // A close refused while the stream was in a step is tried again once it has stopped.
    connect(m_stream, &readerlink::StreamDownload::stopped, this, [this] {
        if (m_closeRequested)
            CloseForm();
    });

    // Only the checkpoint window has a frame transfer and only the reader window a number
    // transfer; the other pointer stays null.
    if (kind == WindowKind::Checkpoint) {
        m_frames = new readerlink::FrameRecordTransfer(
            *m_port, readerlink::FrameRecordDownload::Keeper::CheckpointWindow, this);
        // The download key stays off from the first reply until FramesWithoutRecords or
        // FramesFinished turns it back on.
        connect(m_frames, &readerlink::FrameRecordTransfer::replyReceived, this, [this] {
            ShowBusy(true);
            SetDownloadEnabled(false);
        });
        connect(m_frames, &readerlink::FrameRecordTransfer::noRecords, this, &RegistrationWindow::FramesWithoutRecords);
        connect(m_frames, &readerlink::FrameRecordTransfer::finished, this, &RegistrationWindow::FramesFinished);
    } else if (kind == WindowKind::Reader) {
        m_numberRead = new readerlink::ReaderNumberTransfer(*m_port, this);
        connect(m_numberRead, &readerlink::ReaderNumberTransfer::replyReceived, this, [this] { ShowBusy(true); });
        connect(m_numberRead, &readerlink::ReaderNumberTransfer::numberRead, this,
                &RegistrationWindow::RegisterDisplayReader);
        connect(m_numberRead, &readerlink::ReaderNumberTransfer::finished, this, [this] {
            QCoreApplication::processEvents();
            ShowBusy(false);
        });
    }
}

RegistrationWindow::~RegistrationWindow() = default;

void RegistrationWindow::BuildControls()
{
    std::vector<platform::ToolbarButton> buttons;
    for (const ToolKey& key : m_spec.keys)
        buttons.push_back({key.key, key.caption, IconOfKey(key.key)});
    // Toolbar positions count from 1, so position 1 runs keys[0].
    m_toolbar = platform::MakeToolbar(this, Px(360), buttons,
                                      [this](int position) { RunKey(m_spec.keys[position - 1].key); });

    m_log = new LogListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(Px(m_spec.list));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(m_log);
    new LogLineDelegate(m_list, m_log);

    m_grid = new platform::ListGrid(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setGeometry(Px(m_spec.grid));
    m_grid->verticalHeader()->setDefaultSectionSize(Px(300));

    m_busy = new platform::BusyPanel(m_spec.busyCaption, Px(QRect(255, 390, 1125, 990)), this);
    m_busy->setObjectName(m_spec.busyFrame);
    m_busy->setGeometry(Px(m_spec.busy));
    m_busy->setStyleSheet(QStringLiteral("QGroupBox { color: #FF8080; }"));
    auto* text = new QLabel(m_spec.busyText, m_busy);
    text->setObjectName(QStringLiteral("Label4"));
    text->move(Px(1680), Px(795));
    text->adjustSize();

    // How each control follows a resize of the window.
    Grows(m_toolbar, Wider);
    Grows(m_list, Taller);
    Grows(m_grid, TakesRoom);
    Grows(m_busy, StaysCentred);
}

void RegistrationWindow::LoadGrid()
{
    platform::GridSource source;
    // The id column is appended after the shown columns.
    source.query = ListQuery(m_spec, program::Program().CurrentSeries);
    source.table = m_spec.table;
    for (const ShownColumn& column : m_spec.listColumns)
        source.sourceColumns << column.column;
    source.sourceColumns << QStringLiteral("id");
    source.lockedColumns = {0};

    // The first value given to EveryColumn is the grid width over widthDivisor less widthLess: a
    // width of 9000 with divisor 3 and less 120 gives 2880.
    m_grid->ShowList(program::Program().DbConnection, source,
                     platform::EveryColumn(m_spec.grid.width() / m_spec.widthDivisor - m_spec.widthLess,
                                           m_spec.grid.width()));
}

QVariant RegistrationWindow::currentId() const
{
    return m_grid->currentId();
}

void RegistrationWindow::EnterFixedListMode()
{
    // Keys a, b and d are hidden here, and RunKey also ignores them while m_fixedList is set, so
    // this mode can neither download nor delete.
    m_fixedList = true;
    for (const QString& key : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")})
        if (auto* action = m_toolbar->findChild<QAction*>(key))
            action->setVisible(false);

    platform::GridSource source;
    source.query = FixedEventListQuery();
    source.table = QStringLiteral("gtsjsz");
    source.sourceColumns = {QStringLiteral("nh"), QStringLiteral("sj"), QStringLiteral("id")};
    source.lockedColumns = {0};
    // The fixed list uses its own EditableTableModel on gtsjsz instead of ShowList, with nh and sj
    // shown and id hidden.
    auto* model = new platform::EditableTableModel(program::Program().DbConnection, source, this);
    m_grid->setModel(model);
    m_grid->setColumnHidden(model->idColumn(), true);
    m_grid->SetColumnStarts(platform::EveryColumn(m_spec.grid.width() / 2, m_spec.grid.width()));

    // The list alone, in a window sized to it.
    m_list->hide();
    // The grid gets half the spec's grid height. The window becomes the grid width plus 300 wide
    // and half its height plus 500 tall, so a window 6000 high becomes 3500.
    const int gridHeight = m_spec.grid.height() / 2;
    m_grid->setGeometry(0, Px(m_spec.grid.y()), Px(m_spec.grid.width()), Px(gridHeight));
    resize(Px(m_spec.grid.width() + 300), Px(m_spec.window.height() / 2 + 500));
    m_toolbar->setGeometry(0, 0, width(), Px(360));
}

QToolButton* RegistrationWindow::KeyButton(const QString& key) const
{
    return m_toolbar->findChild<QToolButton*>(key);
}

void RegistrationWindow::RunKey(const QString& key)
{
    // Each key runs only where it applies: a, b and d not in the fixed list, e only with a report
    // layout and f only with export columns. g always closes, and unknown keys do nothing.
    if (key == QLatin1String("a") && !m_fixedList) {
        // The route depends on both the window kind and the current series.
        switch (RouteFor(m_spec.kind, program::Program().CurrentSeries)) {
        case DownloadRoute::Polled:
            DownloadAndRegister();
            break;
        case DownloadRoute::Stream:
            StartStreamDownload();
            break;
        case DownloadRoute::Frames:
            StartFrameDownload();
            break;
        }
    } else if (key == QLatin1String("b") && !m_fixedList) {
        DeleteCurrentRow();
    } else if (key == QLatin1String("d") && !m_fixedList) {
        DeleteAllRows();
    } else if (key == QLatin1String("e") && ReportFor(m_spec.kind)) {
        PrintReport();
    } else if (key == QLatin1String("f") && !m_spec.exportColumns.empty()) {
        ExportListToExcel();
    } else if (key == QLatin1String("g")) {
        CloseForm();
    }
}

void RegistrationWindow::ShowBusy(bool shown)
{
    m_busy->setBusy(shown);
}

void RegistrationWindow::SetDownloadEnabled(bool enabled)
{
    if (QToolButton* button = KeyButton(QStringLiteral("a")))
        button->setEnabled(enabled);
}

void RegistrationWindow::SetBusyControls(bool busy)
{
    // While a run writes, nothing else may change the tables: only the close key stays.
    for (const ToolKey& key : m_spec.keys)
        if (key.key != QLatin1String("g"))
            if (QToolButton* button = KeyButton(key.key))
                button->setEnabled(!busy);
    m_grid->setEnabled(!busy);
}

// Returns false once a close is asked for, which tells the running registration to stop at this
// step.
bool RegistrationWindow::PumpEvents()
{
    QCoreApplication::processEvents();
    return !m_closeRequested;
}

bool RegistrationWindow::BeginRun()
{
    // A second run while one is on the stack is refused; this can happen because runs pump events.
    if (m_transferDepth > 0)
        return false;
    ++m_transferDepth;
    // A pending grid edit is committed before the run writes and reloads the grid.
    CommitGridRow();
    ShowBusy(true);
    // Pumping events here lets the busy panel show before the controls lock.
    QCoreApplication::processEvents();
    SetBusyControls(true);
    return true;
}

void RegistrationWindow::EndRun()
{
    ShowBusy(false);
    SetBusyControls(false);
    // The depth falls before the close check, and a close asked for during the run is completed
    // here with accept.
    --m_transferDepth;
    if (m_closeRequested)
        QDialog::accept();
}

void RegistrationWindow::DownloadAndRegister()
{
    if (!BeginRun())
        return;

    // The polled download runs on the main window's port, whichever window starts it.
    readerlink::PollResult result;
    readerlink::PollOptions options;
    options.comPort = program::Program().ComPort;
    options.control = &m_control;
    options.messageParent = this;
    // The control block is cleared for each run; StopForClose sets its stopRequested to end the
    // poll early.
    m_control = {};
    m_control.running = true;
    readerlink::PollRecords(program::MainWindowPort(), result, options);
    m_control.running = false;

    // A stopped poll or a close request registers nothing, but EndRun still runs.
    if (!result.stopped && !m_closeRequested)
        RegisterRecords(DownloadPath::Polled, result.readerNumber,
                        PolledRecordLines(result.records, result.lastIndex));

    EndRun();
}

void RegistrationWindow::StartStreamDownload()
{
    CommitGridRow();
    // No run starts here: the stream shows the busy panel on its header, and RegisterFromStream
    // opens the run on finished.
    m_stream->Start(program::Program().ComPort);
}

int& RegistrationWindow::StreamCount()
{
    // The checkpoint window keeps the count in its own CommCount, which its
    // display-reader download shares; the others in the program's RecCount.
    return m_spec.kind == WindowKind::Checkpoint ? m_commCount : program::Program().RecCount;
}

void RegistrationWindow::RegisterFromStream()
{
    if (!BeginRun())
        return;

    // RecLines: the reader number, then the count of record lines that came.
    const QStringList recLines = program::Program().RecLines;
    // mid(1, count) takes the lines after the reader number: with RecLines R7, l1, l2, l3 and a
    // count of 2, it passes l1 and l2.
    if (!m_closeRequested)
        RegisterRecords(DownloadPath::Stream, recLines.value(0), recLines.mid(1, StreamCount()));

    EndRun();
}

void RegistrationWindow::StartFrameDownload()
{
    CommitGridRow();
    QCoreApplication::processEvents();
    m_log->clear();
    // Neither key shows the busy panel: the reader's first reply does.
    if (m_frames)
        m_frames->Start(program::Program().ComPort);
    else if (m_numberRead)
        m_numberRead->Start(program::Program().ComPort);
}

void RegistrationWindow::FramesWithoutRecords()
{
    // With no records, no run was begun: the download key comes back, the busy panel goes and the
    // user is told.
    SetDownloadEnabled(true);
    ShowBusy(false);
    readerlink::NotifyNoRecords(this);
}

void RegistrationWindow::FramesFinished()
{
    // Registration comes before the missing-records notice, which is skipped when the window is
    // closing.
    RegisterFromFrames();
    SetDownloadEnabled(true);
    if (!m_closeRequested)
        readerlink::NotifyMissingRecords(this, m_frames->download(), false);
}

void RegistrationWindow::RegisterFromFrames()
{
    if (!BeginRun())
        return;
    RegistrationStore store(program::Program().DbConnection, program::Program().CurrentSeries);
    const CardRunResult run =
        RegisterFrameCards(store, m_frames->download().ReceivedPositions(), *m_log, [this] { return PumpEvents(); });
    // Only with the registration committed may the reader forget its records.
    m_frames->RecordsStored(run.outcome == CardRunOutcome::Registered);
    m_log->flush();
    // The grid is reloaded only after a registration, and EndRun unlocks the window before any
    // refusal message.
    if (run.outcome == CardRunOutcome::Registered)
        LoadGrid();
    EndRun();
    if (run.outcome == CardRunOutcome::Failed)
        TellRefusal(run.failure);
}

void RegistrationWindow::RegisterDisplayReader(const QString& number)
{
    if (!BeginRun())
        return;
    // A close asked for before this point registers nothing.
    if (!m_closeRequested) {
        RegistrationStore store(program::Program().DbConnection, program::Program().CurrentSeries);
        // The display path takes the number alone, with no record lines.
        const ReaderRunOutcome run = RegisterReaderNumber(store, ReaderPath::Display, number, *m_log);
        if (run == ReaderRunOutcome::Registered)
            LoadGrid();
        m_log->flush();
        if (run == ReaderRunOutcome::Failed)
            TellRefusal(RunFailure::WriteRefused);
    }
    EndRun();
}

void RegistrationWindow::StopPortTransfers()
{
    // The stream always exists; the frame and number transfers exist only in their windows.
    m_stream->Stop();
    if (m_frames)
        m_frames->Stop();
    if (m_numberRead)
        m_numberRead->Stop();
}

void RegistrationWindow::RegisterRecords(DownloadPath path, const QString& readerNumber, const QStringList& lines)
{
    RegistrationStore store(program::Program().DbConnection, program::Program().CurrentSeries);
    const EventPump pump = [this] { return PumpEvents(); };
    // A kind without a card window registers a reader number from the lines instead.
    if (const auto cardWindow = CardWindowOf(m_spec.kind)) {
        const CardRunResult run = RegisterDownloadedCards(store, *cardWindow, path, readerNumber, lines, *m_log, pump);
        m_log->flush();
        if (run.outcome == CardRunOutcome::Registered)
            LoadGrid();
        if (run.outcome == CardRunOutcome::Failed)
            TellRefusal(run.failure);
        // No data unlocks the window before the modal notice so the notice does not sit over the
        // busy panel; EndRun does the same again afterwards.
        if (run.outcome == CardRunOutcome::NoData) {
            ShowBusy(false);
            SetBusyControls(false);
            platform::ShowMessage(this, CardTextsFor(*cardWindow, path).noData, platform::InfoTitle,
                                  platform::MsgIcon::Information);
        }
    } else {
        // The polled path maps to the polled reader texts and the stream path to the stream texts.
        const ReaderPath readerPath = path == DownloadPath::Polled ? ReaderPath::Polled : ReaderPath::Stream;
        const ReaderRunOutcome run = RegisterReaderFromLines(store, readerPath, readerNumber, lines, *m_log, pump);
        m_log->flush();
        if (run == ReaderRunOutcome::Registered)
            LoadGrid();
        if (run == ReaderRunOutcome::Failed)
            TellRefusal(RunFailure::WriteRefused);
    }
}

void RegistrationWindow::TellRefusal(RunFailure failure)
{
    // The busy panel is hidden first so the warning is not shown over it.
    ShowBusy(false);
    platform::ShowMessage(this, RunFailureText(failure), platform::InfoTitle, platform::MsgIcon::Warning);
}

void RegistrationWindow::CommitGridRow()
{
    m_grid->commitPendingEdit();
}

void RegistrationWindow::DeleteCurrentRow()
{
    // Deletes by the grid's current id.
    AskAndDelete(QStringLiteral("이 기록을 삭제하시겠습니까?"), QStringLiteral("DELETE FROM %1 WHERE id = ?"),
                 currentId());
}

void RegistrationWindow::DeleteAllRows()
{
    // Deletes every row of the current series, trimmed the same way the store trims the series it
    // writes.
    AskAndDelete(QStringLiteral("전부 기록을 삭제하시겠습니까?"), QStringLiteral("DELETE FROM %1 WHERE sblb = ?"),
                 program::Program().CurrentSeries.trimmed());
}

void RegistrationWindow::AskAndDelete(const QString& question, const QString& sql, const QVariant& value)
{
    CommitGridRow();
    const auto answer = platform::ShowMessage(this, question, m_spec.deleteTitle, platform::MsgIcon::Question,
                                              platform::MsgButtons::YesNo, platform::MsgAnswer::No);
    // With no current row there is nothing to delete; the list is reloaded after either answer.
    if (answer == platform::MsgAnswer::Yes && value.isValid()) {
        try {
            // The spec's table fills %1 and the value binds the one parameter; a database error is
            // swallowed, and the reload below shows what remains.
            program::Program().DbConnection->exec(sql.arg(m_spec.table), {value});
        } catch (const platform::DbError&) {
        }
    }
    LoadGrid();
}

void RegistrationWindow::PrintReport()
{
    // The pending edit is committed first so the printed query reads it.
    CommitGridRow();
    PrintRegistrationList(this, m_spec.kind, program::Program().DbConnection,
                          PrintQuery(m_spec, program::Program().CurrentSeries));
}

void RegistrationWindow::ExportListToExcel()
{
    CommitGridRow();
    program::ExportToExcel(ExportQuery(m_spec, program::Program().CurrentSeries), 0, this);
}

bool RegistrationWindow::StopForClose()
{
    // A transfer or registration on the stack stops at its next step and
    // registers nothing; the window closes once it has returned.
    const bool running = m_transferDepth > 0 || m_stream->inStep();
    if (running) {
        m_closeRequested = true;
        // stopRequested reaches a polled download through the options' control pointer;
        // m_closeRequested reaches the other runs through PumpEvents.
        m_control.stopRequested = true;
    }
    // A download waiting for the reader ends here, with nothing registered.
    StopPortTransfers();
    if (running)
        return false;
    // Only a window with nothing running commits the grid edit and may close.
    CommitGridRow();
    return true;
}

void RegistrationWindow::CloseForm()
{
    // The close key's path: while a run is on, the close waits for EndRun or the stream's stopped
    // signal.
    if (StopForClose())
        QDialog::accept();
}

// Escape calls reject on a QDialog, so this empty body keeps Escape from closing the window; it
// closes only through the close key or closeEvent.
void RegistrationWindow::reject()
{
}

void RegistrationWindow::closeEvent(QCloseEvent* event)
{
    if (!StopForClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The base reject is called directly, past the empty override, so a title-bar close ends the
    // dialog with the Rejected result.
    QDialog::reject();
}

} // namespace registration
