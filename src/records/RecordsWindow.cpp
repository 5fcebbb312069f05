/*
 * Runs the tour records window: a filter frame, a grid of gtmain rows, a busy panel and a toolbar
 * whose keys download, search, delete, print, export, hand over to the map windows and close.
 * Three download paths share one serial port: the polled download runs to completion inside
 * DownloadAndSave, while the stream and frame transfers run on their own and report back through
 * signals to the Save slots. Each path ends in a store, after which StoredCount and
 * QueryRecords(1) list the newest rows; QueryRecords also sets the hand-over query and the id list
 * that print and export read back. SetKeys and ShowBusy bracket every long step, and CloseForm
 * closes only once no transfer is in the middle of a step.
 */
#include "records/RecordsWindow.h"

#include "link/DownloadProgress.h"
#include "link/FrameRecordTransfer.h"
#include "link/PollDownload.h"
#include "link/StreamDownload.h"
#include "platform/BusyPanel.h"
#include "platform/Clock.h"
#include "platform/DateTimeBox.h"
#include "platform/GridView.h"
#include "platform/Installation.h"
#include "platform/MessageBox.h"
#include "platform/ReportPrinter.h"
#include "platform/SerialDevice.h"
#include "platform/StoredTime.h"
#include "platform/Twips.h"
#include "platform/WindowToolbar.h"
#include "program/ExportToExcel.h"
#include "program/MainWindowPort.h"
#include "program/ProgramState.h"
#include "program/Roles.h"
#include "program/WindowOpener.h"
#include "records/KeptDownloadNotices.h"
#include "records/KeptDownloads.h"
#include "records/RecordFilterLists.h"
#include "records/RecordGridModel.h"
#include "records/RecordsReport.h"
#include "records/TourRecordDeletion.h"
#include "registration/CardRegistration.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace records {

namespace {

using platform::Px;

const QString FirstBusyText = QStringLiteral("데이터 다운로드중이오니 잠시만 기다려주세요");
const QString SavingText = QStringLiteral("데이터 저장중이오니 잠시만 기다려주세요");
const QString PolledClosingText = QStringLiteral("다운로드중이오니 잠시만 기다려주세요");
const QString StreamClosingText = QStringLiteral(" 다운로드중이오니 잠시만 기다려주세요");
const QString NoDataText = QStringLiteral("데이터없슴");
const QString FramesStoreFailedText =
    QStringLiteral("기록을 저장하지 못했습니다.\n저장된 기록은 없으며, 리더기에 기록을 지우라고 알리지 않았으니 다시 다운로드하세요.");

const QString DeleteOneQuestion = QStringLiteral("이 기록을 삭제하시겠습니까?");
const QString DeleteAllQuestion = QStringLiteral("전부 기록을 삭제하시겠습니까?");
const QString DeleteFailedText = QStringLiteral("기록을 삭제하지 못했습니다. 아무것도 지우지 않았습니다.");
const QString SearchFirstText = QStringLiteral("먼저 검색하세요");
const QString SearchDataFirstText = QStringLiteral("먼제 데이터를 검색하세요");

QString NotStoredText(int count)
{
    return QStringLiteral("카드번호가 없거나 온전하지 않은 기록 %1건은 저장하지 않았습니다.").arg(count);
}

// The grid's design width in twips; the column widths are worked out from this, not from the
// grid's current width.
constexpr int GridWidthTwips = 11670;
constexpr int PumpMilliseconds = 50;

// In toolbar order; "i" (the charts) is hidden as delivered, and shown
// where the installation shows every menu.
const std::vector<platform::ToolbarButton>& ToolKeys()
{
    // Each entry's first field is both its action's object name and the text RunKey dispatches on,
    // so SetKeys and OfferKeptDownloads find keys by these same names.
    static const std::vector<platform::ToolbarButton> keys = {
        {QStringLiteral("a"), QStringLiteral("다운로드"), QStyle::SP_ArrowDown},
        {QStringLiteral("b"), QStringLiteral("검색하기"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("c"), QStringLiteral("기록 삭제"), QStyle::SP_DialogDiscardButton},
        {QStringLiteral("d"), QStringLiteral("전부 삭제"), QStyle::SP_TrashIcon},
        {QStringLiteral("h"), QStringLiteral("전자지도"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("i"), QStringLiteral("지도분석"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("e"), QStringLiteral("출력하기 "), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("f"), QStringLiteral("엑설전환"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("g"), QStringLiteral("돌아가기"), QStyle::SP_DialogCloseButton},
    };
    return keys;
}

} // namespace

// The counter label Label3, which the polled download writes its running
// record count into.
class CounterLabel : public readerlink::DownloadProgress {
public:
    explicit CounterLabel(QLabel* label)
        : m_label(label)
    {
    }
    // The polled download calls this with its running count; adjustSize lets the label widen as
    // the number gains digits.
    void setRecordCount(int count) override
    {
        m_label->setText(QString::number(count));
        m_label->adjustSize();
    }

private:
    QLabel* m_label;
};

RecordsWindow::RecordsWindow(QWidget* parent, std::unique_ptr<platform::SerialPort> port)
    : platform::GrowingDialog(parent)
    , m_port(port ? std::move(port) : std::make_unique<platform::SerialDevice>())
{
    setObjectName(QStringLiteral("FrmLiuLan"));
    setWindowTitle(QStringLiteral("순찰기록"));
    resize(Px(11730), Px(7725));
    // Opened before the filter lists and the first query read the database.
    program::OpenDatabase();
    BuildControls();

    const QDate today = platform::Now().date();
    // The time filter starts at today from midnight to the next midnight.
    m_from->setDateTime(QDateTime(today, QTime(0, 0)));
    m_to->setDateTime(QDateTime(today.addDays(1), QTime(0, 0)));
    LoadFilterLists();
    // A General role locks both delete keys for the window's life; SetKeys reads this flag each
    // time it enables keys.
    m_deleteLocked = program::Program().UserRole.trimmed() == program::Roles::General;
    SetKeys(Keys::All);
    // Mode 0 lists a search with the starting filters, where only the time box is ticked, so
    // today's records show on opening.
    QueryRecords(0);

    m_stream = new readerlink::StreamDownload(*m_port, program::Program().RecLines, DownloadCount, this);
    connect(m_stream, &readerlink::StreamDownload::dataReceived, this, [this] {
        ShowBusy(true);
        // Once the reader answers, every key but close is off until the transfer ends.
        SetKeys(Keys::CloseOnly);
    });
    connect(m_stream, &readerlink::StreamDownload::finished, this, &RecordsWindow::SaveFromStream);
    // A close asked for in the middle of a step is only carried out once the stream reports that
    // it stopped.
    connect(m_stream, &readerlink::StreamDownload::stopped, this, [this] {
        if (m_closeRequested)
            CloseForm();
    });

    m_frames = new readerlink::FrameRecordTransfer(*m_port, readerlink::FrameRecordDownload::Keeper::RecordsWindow, this);
    connect(m_frames, &readerlink::FrameRecordTransfer::replyReceived, this, [this] {
        ShowBusy(true);
        SetKeys(Keys::CloseOnly);
    });
    connect(m_frames, &readerlink::FrameRecordTransfer::noRecords, this, &RecordsWindow::FramesWithoutRecords);
    // The key's panel does not stand behind the notice of a port that did not open.
    connect(m_frames, &readerlink::FrameRecordTransfer::gaveUp, this, [this] { ShowBusy(false); });
    connect(m_frames, &readerlink::FrameRecordTransfer::finished, this, &RecordsWindow::SaveFromFrames);
}

RecordsWindow::~RecordsWindow()
{
    m_port->close();
}

void RecordsWindow::BuildControls()
{
    // The toolbar reports 1-based positions, hence position - 1 into ToolKeys.
    m_toolbar = platform::MakeToolbar(this, Px(360), ToolKeys(),
                                      [this](int position) { RunKey(ToolKeys()[position - 1].key); });
    for (QAction* action : m_toolbar->actions()) {
        // The button shows the caption as it stands, blanks included.
        action->setIconText(action->text());
        // Only the charts key depends on the installation; every other key is always visible.
        action->setVisible(action->objectName() != QLatin1String("i") || program::EveryMenuShown());
    }
    // With the charts key shown the keys may need a little more than the
    // window's width; the window grows rather than putting "돌아가기" out
    // of sight behind the toolbar's overflow.
    if (const int needed = m_toolbar->sizeHint().width(); needed > width()) {
        resize(needed, height());
        m_toolbar->resize(needed, m_toolbar->height());
    }

    auto* filters = new QFrame(this);
    filters->setObjectName(QStringLiteral("Frame1"));
    filters->setGeometry(Px(0, 420, 11670, 945));
    filters->setFrameShape(QFrame::StyledPanel);
    const auto check = [&](const char* name, const QString& caption, const QRect& place) {
        auto* box = new QCheckBox(caption, filters);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(place);
        return box;
    };
    const auto combo = [&](const char* name, const QRect& place) {
        auto* list = new QComboBox(filters);
        list->setObjectName(QString::fromLatin1(name));
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setGeometry(place);
        // Each list starts disabled and follows its check box through the toggled connections
        // below; toggled fires only on a change, so the unticked start must match by hand.
        list->setEnabled(false);
        return list;
    };
    const auto picker = [&](const char* name, const QRect& place) {
        QDateTimeEdit* edit =
            platform::NewDateTimeBox(QString::fromLatin1(name), platform::StoredTimeFormat, filters);
        edit->setGeometry(place);
        return edit;
    };
    m_placeCheck = check("Check1", QStringLiteral("장소"), Px(120, 120, 700, 315));
    m_places = combo("Combo1", Px(840, 120, 2640, 315));
    m_personCheck = check("Check2", QStringLiteral("인원"), Px(3720, 120, 700, 315));
    m_persons = combo("Combo2", Px(4440, 120, 2640, 315));
    m_attributeCheck = check("Check3", QStringLiteral("리더기 속성"), Px(7320, 120, 1320, 315));
    m_attributes = combo("Combo3", Px(8660, 120, 2880, 315));
    m_timeCheck = check("Check4", QStringLiteral("시간"), Px(120, 540, 700, 315));
    // Only the time filter starts ticked, and its pickers stay enabled whatever its box shows,
    // unlike the four lists.
    m_timeCheck->setChecked(true);
    m_from = picker("DTPicker1", Px(840, 540, 2640, 315));
    auto* until = new QLabel(QStringLiteral("까지"), filters);
    until->setObjectName(QStringLiteral("Label1"));
    until->setGeometry(Px(3540, 560, 500, 280));
    m_to = picker("DTPicker2", Px(4080, 540, 2640, 315));
    m_eventCheck = check("Check5", QStringLiteral("순찰내역"), Px(7320, 540, 1320, 315));
    m_events = combo("Combo4", Px(8660, 540, 2880, 315));
    const std::pair<QCheckBox*, QComboBox*> pairs[] = {
        {m_placeCheck, m_places}, {m_personCheck, m_persons}, {m_attributeCheck, m_attributes}, {m_eventCheck, m_events}};
    for (const auto& [box, list] : pairs)
        connect(box, &QCheckBox::toggled, list, &QComboBox::setEnabled);

    m_model = new RecordGridModel(this);
    m_grid = new platform::GridView(this);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    m_grid->setGeometry(Px(0, 1365, 11670, 6315));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One whole row at a time: the current row is the one the delete key removes.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(Px(255));
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setModel(m_model);
    // The signal gives a model column; SortByColumn shifts it by one to a grid column.
    connect(m_grid, &platform::GridView::columnDoubleClicked, this, &RecordsWindow::SortByColumn);

    m_busy = new platform::BusyPanel(QStringLiteral("데이터 처리"), Px(240, 360, 1125, 990), this);
    m_busy->setObjectName(QStringLiteral("Frame2"));
    m_busy->setGeometry(Px(2835, 2940, 6525, 1905));
    m_busy->setStyleSheet(QStringLiteral("QGroupBox { color: #FF8080; }"));
    m_busyText = new QLabel(FirstBusyText, m_busy);
    m_busyText->setObjectName(QStringLiteral("Label2"));
    m_busyText->move(Px(1560), Px(600));
    m_busyText->adjustSize();
    m_counter = new QLabel(m_busy);
    m_counter->setObjectName(QStringLiteral("Label3"));
    m_counter->move(Px(1560), Px(1080));
    // The counter label is wrapped as the polled download's progress sink, owned by the window for
    // as long as the label lives.
    m_progress = std::make_unique<CounterLabel>(m_counter);

    Grows(m_toolbar, Wider);
    Grows(m_grid, TakesRoom);
    Grows(m_busy, StaysCentred);
}

void RecordsWindow::RunKey(const QString& key)
{
    // Focus goes back to the grid before any key runs; a key not listed below does nothing.
    m_grid->setFocus();
    if (key == QLatin1String("a"))
        Download();
    else if (key == QLatin1String("b"))
        ApplyFilter();
    else if (key == QLatin1String("c"))
        DeleteCurrentRow();
    else if (key == QLatin1String("d"))
        DeleteAllRows();
    else if (key == QLatin1String("h"))
        ShowMapReplay();
    else if (key == QLatin1String("i"))
        ShowCharts();
    else if (key == QLatin1String("e"))
        PrintReport();
    else if (key == QLatin1String("f"))
        ExportListToExcel();
    else if (key == QLatin1String("g"))
        CloseForm();
}

void RecordsWindow::showEvent(QShowEvent* event)
{
    platform::GrowingDialog::showEvent(event);
    // Only the first show reloads the lists and offers kept downloads; later shows after a hide do
    // neither.
    if (!m_shownOnce) {
        m_shownOnce = true;
        Activated();
        // Asked once the window stands on the screen.
        QMetaObject::invokeMethod(this, &RecordsWindow::OfferKeptDownloads, Qt::QueuedConnection);
    }
}

void RecordsWindow::Activated()
{
    LoadFilterLists();
    // With StoredCount at 0, a later mode-1 query lists nothing until a store sets it again.
    StoredCount = 0;
}

void RecordsWindow::LoadFilterLists()
{
    const RecordFilterLists lists = ReadFilterLists(program::Program().DbConnection, program::Program().CurrentSeries);
    const std::pair<QComboBox*, const QStringList*> combos[] = {
        {m_places, &lists.places}, {m_persons, &lists.persons}, {m_attributes, &lists.attributes}, {m_events, &lists.events}};
    for (const auto& [combo, values] : combos) {
        // Clearing the items, the index and the edit text leaves nothing chosen, so a box ticked
        // without a choice filters on empty text.
        combo->clear();
        combo->addItems(*values);
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
    // The keyed events are reloaded with the lists; every store is given them.
    LoadKeyedEvents(program::Program().DbConnection, m_keyed);
}

void RecordsWindow::DeleteCurrentRow()
{
    if (platform::ShowMessage(this, DeleteOneQuestion, platform::InfoTitle, platform::MsgIcon::Information,
                              platform::MsgButtons::OkCancel)
        != platform::MsgAnswer::Ok)
        return;
    // With no current row, row is -1 and rowId is invalid, so the question is asked but nothing is
    // deleted.
    const int row = m_grid->currentIndex().row();
    const QVariant id = m_model->rowId(row);
    if (!id.isValid())
        return;
    // A refused delete keeps the row listed.
    if (!DeleteTourRecords(program::Program().DbConnection, {id})) {
        platform::ShowMessage(this, DeleteFailedText, platform::InfoTitle, platform::MsgIcon::Warning);
        return;
    }
    // Deleting the last data row requeries in mode 2, which only empties the grid and clears the
    // hand-over query.
    if (m_model->dataRows() <= 1) {
        QueryRecords(2);
        return;
    }
    // The other rows keep their numbers until the next sort or query.
    m_model->RemoveDataRow(row);
    // The selection stays at the same index, or moves up one when the last row went: deleting
    // index 4 of five rows selects index 3.
    SetCurrentRow(std::min(row, m_model->dataRows() - 1));
}

void RecordsWindow::DeleteAllRows()
{
    if (platform::ShowMessage(this, DeleteAllQuestion, platform::InfoTitle, platform::MsgIcon::Information,
                              platform::MsgButtons::OkCancel)
        != platform::MsgAnswer::Ok)
        return;
    // Exactly the rows listed, all or none.
    QVariantList ids;
    // In the empty layout dataRows is 0, so no ids are gathered.
    for (int row = 0; row < m_model->dataRows(); ++row)
        ids << m_model->rowId(row);
    if (!DeleteTourRecords(program::Program().DbConnection, ids)) {
        platform::ShowMessage(this, DeleteFailedText, platform::InfoTitle, platform::MsgIcon::Warning);
        return;
    }
    // Mode 2 empties the grid rather than listing again.
    QueryRecords(2);
}

void RecordsWindow::SortByColumn(int modelColumn)
{
    // Only the columns that show a tour record's field sort.
    if (SortFieldOfGridColumn(modelColumn + 1).isEmpty())
        return;
    // The rows listed, never read anew: a row deleted or beyond the cap
    // cannot come in. Print and export follow the grid's new order.
    m_model->SortBy(modelColumn);
    m_printIds = m_model->rowIds();
    SetCurrentRow(0);
}

platform::QueryRows RecordsWindow::printRows() const
{
    // Without a connection the result is empty, headers included.
    if (!program::Program().DbConnection)
        return {};
    return ListedRecords(program::Program().DbConnection, m_printIds, program::Program().CurrentSeries);
}

void RecordsWindow::PrintReport()
{
    platform::QueryRows rows;
    try {
        rows = printRows();
    } catch (const platform::DbError&) {
        // A read error prints an empty report rather than ending the print.
        rows = {};
    }
    platform::ShowReport(this, RecordsReport(), rows);
    // Printing ends by reloading the filter lists and zeroing StoredCount.
    Activated();
}

void RecordsWindow::ExportListToExcel()
{
    try {
        program::ExportToExcel(printRows(), 0, this);
    } catch (const platform::DbError&) {
        // A list that cannot be read ends the export without a word, as any export step.
    }
}

void RecordsWindow::ShowMapReplay()
{
    // HandOverQuery is set only by a query that listed rows, so an empty grid asks for a search
    // first.
    if (program::Program().HandOverQuery.sql.trimmed().isEmpty()) {
        platform::ShowMessage(this, SearchFirstText, std::nullopt, platform::MsgIcon::None);
        return;
    }
    HandOverTo(QStringLiteral("FrmDtys"));
}

void RecordsWindow::ShowCharts()
{
    if (program::Program().HandOverQuery.sql.trimmed().isEmpty()) {
        platform::ShowMessage(this, SearchDataFirstText, std::nullopt, platform::MsgIcon::None);
        return;
    }
    HandOverTo(QStringLiteral("FrmTxFx"));
}

void RecordsWindow::HandOverTo(const QString& windowName)
{
    // The owner is taken before accept, and both transfers are stopped and the port closed, so
    // none of them holds the port once the next window opens.
    QWidget* owner = parentWidget();
    m_stream->Stop();
    m_frames->Stop();
    m_port->close();
    accept();
    program::OpenWindow(windowName, owner);
}

void RecordsWindow::Download()
{
    const QString series = program::Program().CurrentSeries.trimmed();
    // Thorn readers use frames, any series containing Gorse uses the stream, and every other
    // series is polled.
    if (series == program::Series::Thorn) {
        // The panel comes back with the reader's first reply.
        ShowBusy(true);
        StartFrameDownload();
        // The frame transfer goes on after Start returns; its replyReceived shows the panel again.
        ShowBusy(false);
        return;
    }
    if (series.contains(program::Series::Gorse)) {
        StartStreamDownload();
        ShowBusy(false);
        return;
    }
    DownloadAndSave();
}

void RecordsWindow::StartStreamDownload()
{
    m_stream->Start(program::Program().ComPort);
}

void RecordsWindow::StartFrameDownload()
{
    // Pending events run first so the panel just shown gets painted before the port is opened.
    QCoreApplication::processEvents();
    m_frames->Start(program::Program().ComPort);
}

void RecordsWindow::FramesWithoutRecords()
{
    SetKeys(Keys::All);
    ShowBusy(false);
    readerlink::NotifyNoRecords(this);
}

void RecordsWindow::DownloadAndSave()
{
    // A second polled download is refused while one runs; PollRecords runs the whole exchange
    // before it returns.
    if (m_polled.running)
        return;
    ShowBusy(true);
    SetKeys(Keys::CloseOnly);
    m_counter->clear();

    readerlink::PollResult result;
    readerlink::PollOptions options;
    options.comPort = program::Program().ComPort;
    options.progress = m_progress.get();
    options.control = &m_polled;
    options.messageParent = this;
    // Resetting the control clears any stop request left from an earlier run before this one
    // starts.
    m_polled = {};
    m_polled.running = true;
    readerlink::PollRecords(program::MainWindowPort(), result, options);
    m_polled.running = false;

    // A stopped download, or one whose window is closing, stores nothing.
    if (!result.stopped && !m_closeRequested)
        StoreLines(LinePath::Polled, result.readerNumber,
                   registration::PolledRecordLines(result.records, result.lastIndex));
    SetKeys(Keys::All);
    ShowBusy(false);
    // A close asked for during the download is carried out only now.
    if (m_closeRequested)
        CloseForm();
}

void RecordsWindow::SaveFromStream()
{
    const QStringList& recLines = program::Program().RecLines;
    QStringList lines;
    for (int i = 1; i <= DownloadCount; ++i)
        lines << recLines.value(i);
    StoreLines(LinePath::Stream, recLines.value(0), lines);
    SetKeys(Keys::All);
    ShowBusy(false);
}

void RecordsWindow::SaveFromFrames()
{
    const readerlink::FrameRecordDownload& download = m_frames->download();
    DownloadCount = download.CommCount();
    // Only the positions that received a record are handed on.
    QStringList records;
    for (const auto& position : download.ReceivedPositions())
        records << position.text;
    // stored > 0 tells the missing-records notice whether anything was kept.
    const int stored = StoreFrames(download.ReaderNumber(), records);
    SetKeys(Keys::All);
    ShowBusy(false);
    readerlink::NotifyMissingRecords(this, download, stored > 0);
}

void RecordsWindow::StoreLines(LinePath path, const QString& readerNumber, const QStringList& lines)
{
    // An empty download stores nothing, and the no-data notice comes only when a reader number
    // shows the reader did answer.
    if (lines.isEmpty()) {
        SetKeys(Keys::All);
        // No reader number: the download failed and has said so.
        if (!readerNumber.trimmed().isEmpty())
            platform::ShowMessage(this, NoDataText, platform::InfoTitle, platform::MsgIcon::Information);
        return;
    }
    m_busyText->setText(SavingText);
    m_busyText->adjustSize();
    // None disables every key, close included, while rows are written.
    SetKeys(Keys::None);
    // The reader's clock has been written and whether it still holds these
    // records is not known: they wait in a file until their rows are committed.
    const KeptDownloads kept(platform::ProgramFolder());
    const KeptStore result =
        kept.StoreDownload(program::Program().DbConnection,
                           {path, readerNumber, program::Program().CurrentSeries.trimmed(), platform::Now(), lines, {}},
                           m_keyed, PumpEventsEvery(PumpMilliseconds));
    // The busy text goes back to the path's own download wording for the next run.
    m_busyText->setText(path == LinePath::Polled ? PolledClosingText : StreamClosingText);
    m_busyText->adjustSize();
    if (result.outcome.kind != StoreOutcome::Kind::Stored) {
        ShowBusy(false);
        SetKeys(Keys::All);
        // Any outcome but Stored ends with a notice giving the count of lines and the file that
        // holds them.
        NotifyDownloadNotStored(this, static_cast<int>(lines.size()), result.file);
        return;
    }
    Stored(result.outcome, platform::InfoTitle);
    if (result.fileLeft)
        NotifyKeptFileLeft(this, {result.file});
}

void RecordsWindow::OfferKeptDownloads()
{
    // Not while a download runs (its key is disabled then); the next opening asks.
    const auto* downloadKey = m_toolbar->findChild<QAction*>(QStringLiteral("a"));
    if (downloadKey && !downloadKey->isEnabled())
        return;
    const KeptDownloads kept(platform::ProgramFolder());
    KeptScan scan = kept.Scan();
    NotifyUnreadableKept(this, scan.unreadable);
    // Files whose rows were committed before the program stopped are not offered.
    const QStringList storedLeft = kept.SettleStored(program::Program().DbConnection, scan);
    if (!storedLeft.isEmpty())
        NotifyKeptFileLeft(this, storedLeft, StoredWhen::Earlier);
    // Nothing is stored unless kept downloads exist and the user agrees to store them.
    if (scan.downloads.empty() || !AskToStoreKept(this, scan.downloads))
        return;

    // The busy text of the downloads is theirs again afterwards.
    const QString busyText = m_busyText->text();
    m_busyText->setText(SavingText);
    m_busyText->adjustSize();
    ShowBusy(true);
    SetKeys(Keys::None);
    const KeptStoreRun run = kept.StoreAll(program::Program().DbConnection, scan.downloads,
                                           program::Program().CurrentSeries, m_keyed,
                                           PumpEventsEvery(PumpMilliseconds));
    m_busyText->setText(busyText);
    m_busyText->adjustSize();
    ShowBusy(false);
    SetKeys(Keys::All);
    // The rows of the series in force are listed as after a download.
    if (run.rowsOfSeries > 0) {
        StoredCount = run.rowsOfSeries;
        QueryRecords(1);
    }
    NotifyKeptStored(this, run.results);
    if (run.notStored > 0)
        platform::ShowMessage(this, NotStoredText(run.notStored), platform::InfoTitle, platform::MsgIcon::Information);
}

int RecordsWindow::StoreFrames(const QString& readerNumber, const QStringList& records)
{
    m_busyText->setText(SavingText);
    m_busyText->adjustSize();
    SetKeys(Keys::None);
    TourRecordStore store(program::Program().DbConnection, program::Program().CurrentSeries);
    const StoreOutcome outcome = store.StoreFrameRecords(readerNumber, records, PumpEventsEvery(PumpMilliseconds));
    // Only now, and only with every record committed, may the reader forget them.
    m_frames->RecordsStored(outcome.kind == StoreOutcome::Kind::Stored && outcome.notStored == 0);
    // Failed ends here without a relist and returns 0 stored; every other kind goes on to Stored.
    if (outcome.kind == StoreOutcome::Kind::Failed) {
        ShowBusy(false);
        SetKeys(Keys::All);
        platform::ShowMessage(this, FramesStoreFailedText, readerlink::DisplayNoticeTitle, platform::MsgIcon::Warning);
        return 0;
    }
    Stored(outcome, readerlink::DisplayNoticeTitle);
    return outcome.storedCount;
}

void RecordsWindow::Stored(const StoreOutcome& outcome, const std::optional<QString>& title)
{
    ShowBusy(false);
    SetKeys(Keys::All);
    // Any kind but Stored re-enables the keys and leaves the grid as it was.
    if (outcome.kind != StoreOutcome::Kind::Stored)
        return;
    // StoredCount sets how many newest rows mode 1 lists: a store of 37 rows lists the 37 highest
    // ids of the series.
    StoredCount = outcome.storedCount;
    QueryRecords(1);
    if (outcome.notStored > 0)
        platform::ShowMessage(this, NotStoredText(outcome.notStored), title, platform::MsgIcon::Information);
}

void RecordsWindow::ApplyFilter()
{
    QueryRecords(0);
}

RecordFilters RecordsWindow::Filters() const
{
    RecordFilters filters;
    // Each ticked box sets its filter from the current text, even an empty one.
    if (m_timeCheck->isChecked())
        filters.time = RecordFilters::Range {m_from->dateTime(), m_to->dateTime()};
    if (m_placeCheck->isChecked())
        filters.place = m_places->currentText();
    if (m_personCheck->isChecked())
        filters.person = m_persons->currentText();
    if (m_eventCheck->isChecked())
        filters.event = m_events->currentText();
    if (m_attributeCheck->isChecked())
        filters.attribute = m_attributes->currentText();
    return filters;
}

void RecordsWindow::QueryRecords(int Mode)
{
    program::ProgramState& state = program::Program();
    // The hand-over query and the grid are cleared first, so a mode that lists nothing (mode 2, or
    // an empty result) leaves the map and chart keys asking for a search.
    state.HandOverQuery = {};
    m_model->ShowEmpty(false);
    // Widths are set for the empty layout now, and again at the end for whichever layout Fill
    // left.
    SetGridWidths();
    // Any mode other than 0 and 1 stops at the empty grid.
    if (Mode != 0 && Mode != 1)
        return;

    const QString series = state.CurrentSeries.trimmed();
    const RecordSelection selection =
        Mode == 0 ? SearchSelection(Filters(), series) : StoredSelection(StoredCount, series);
    const platform::SqlQuery gridQuery = GridQuery(selection);
    // Fill orders the grid by tour time; the id order only chose which rows fell within the cap.
    if (m_model->Fill(state.DbConnection, gridQuery, true) > 0) {
        state.HandOverQuery = gridQuery;
        SetCurrentRow(0);
    }
    // Print and export deliver the rows listed in the query's order by id.
    m_printIds = m_model->rowIds();
    // Sorting ascending and then reversing for newest-first gives the query's own id order: ids 5,
    // 9, 7 in the grid become 9, 7, 5 for a stored listing.
    std::sort(m_printIds.begin(), m_printIds.end());
    if (selection.newestFirst)
        std::reverse(m_printIds.begin(), m_printIds.end());
    SetGridWidths();
}

void RecordsWindow::SetCurrentRow(int row)
{
    // Rows out of range, including row 0 of an empty grid, are ignored.
    if (row >= 0 && row < m_model->dataRows())
        m_grid->setCurrentIndex(m_model->index(row, 0));
}

void RecordsWindow::SetGridWidths()
{
    const QList<int> widths = GridColumnWidths(m_model->layout(), program::Program().CurrentSeries, GridWidthTwips);
    // Column 0, the row numbers, is the grid's vertical header, as wide as its
    // numbers; the other columns share the room beside it.
    platform::ColumnStarts starts;
    // Model column c takes width c + 1, since entry 0 is the row-number column; an entry past the
    // list gives 0 and hides its column.
    for (int column = 0; column < m_model->columnCount(); ++column)
        starts.twips.push_back(widths.value(column + 1));
    starts.designRoomTwips = GridWidthTwips;
    m_grid->SetColumnStarts(starts);
}

void RecordsWindow::CloseForm()
{
    // A transfer is never cut off under its own feet: it is asked to stop and
    // the window closes once it has returned. What it brought is not kept.
    m_closeRequested = true;
    // A running polled download only gets a stop request; DownloadAndSave closes the window once
    // PollRecords returns.
    if (m_polled.running) {
        m_polled.stopRequested = true;
        return;
    }
    // A stream in the middle of a step is asked to stop, and its stopped signal calls CloseForm
    // again to finish the close.
    if (m_stream->inStep()) {
        m_stream->Stop();
        return;
    }
    // With nothing mid-step, both transfers are stopped and the port closed before the window is
    // accepted.
    m_stream->Stop();
    m_frames->Stop();
    m_port->close();
    accept();
}

void RecordsWindow::ShowBusy(bool shown)
{
    m_busy->setBusy(shown);
}

void RecordsWindow::SetKeys(Keys keys)
{
    for (QAction* action : m_toolbar->actions()) {
        const QString name = action->objectName();
        const bool close = name == QLatin1String("g");
        const bool deletes = name == QLatin1String("c") || name == QLatin1String("d");
        // All enables every key except the deletes while they are locked; CloseOnly enables just
        // "g"; None enables nothing.
        action->setEnabled((keys == Keys::All && !(deletes && m_deleteLocked)) || (keys == Keys::CloseOnly && close));
    }
}

} // namespace records
