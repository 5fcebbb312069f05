/*
 * Shows the dialog where the user ticks display-reader plans and persons, sees the places those
 * plans reach and the series' events, and starts or ends the transfer. The constructor lays out
 * four list columns with their counts, the buttons and a busy panel, then fills the lists from the
 * program's current database and series. Ticking a plan reruns the places query. Starting builds
 * the archive with ArchiveBuilder, asks about events left out, and hands the packets to an
 * ArchiveSession on the window's own port. That session's ended signal clears the busy panel and
 * shows the notice.
 */
#include "display/device/ArchiveWindow.h"

#include "display/device/ArchiveLists.h"
#include "display/device/ArchiveSession.h"
#include "link/DownloadNotices.h"
#include "platform/BusyPanel.h"
#include "platform/CodePage.h"
#include "platform/ColumnFit.h"
#include "platform/MessageBox.h"
#include "platform/SerialDevice.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace displaydevice {

namespace {

// Chinese texts as a Korean system shows them.
const QString CountText = QStringLiteral("鑒좆：");
const QString AllText = QStringLiteral("홍朞");
// "Downloading the data, please wait..."
const QString BusyText = QStringLiteral("攣瞳苟潼鑒앴，헝\uE033빅...");

// Sizes are in twips, as the window was designed.
using platform::Px;
// Both are twips; Px converts them for resize.
constexpr int WindowWidth = 10995;
constexpr int WindowHeight = 7020;

// A control with the name the window's code and tests know it by.
template <typename Widget, typename... Args>
Widget* Named(const char* name, Args&&... args)
{
    // A parent among the forwarded arguments becomes the widget's Qt owner.
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* Label(const char* name, const QString& text, QWidget* parent)
{
    return Named<QLabel>(name, text, parent);
}

// A grid whose cells are all locked; its columns start at `startTwips`, and
// the last reaches the grid's right edge.
QTableWidget* LockedGrid(const char* name, QWidget* parent, std::vector<int> startTwips)
{
    auto* grid = Named<QTableWidget>(name, parent);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setDefaultSectionSize(Px(300));
    // The ColumnFit is made a direct child of the grid and no pointer is kept; FillGrid finds it
    // again with findChild to refit the columns after new rows.
    platform::ColumnStarts starts;
    starts.twips = std::move(startTwips);
    starts.lastFills = true;
    (new platform::ColumnFit(grid))->SetStarts(starts);
    return grid;
}

void FillGrid(QTableWidget* grid, const QStringList& headers, const std::vector<QVariantList>& rows)
{
    // clear() also drops the header labels, so they are set again on every fill.
    grid->clear();
    grid->setColumnCount(static_cast<int>(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r].value(c).toString()));
    // Only a ColumnFit attached directly to this grid is refit; a grid without one keeps its
    // columns as they are.
    if (auto* columns = grid->findChild<platform::ColumnFit*>(QString(), Qt::FindDirectChildrenOnly))
        columns->Refit();
}

// The items keep their number, a tab and the name as the upload reads them
// back; a tab would push the name out of the narrow list, so they show with
// a short gap, and whole in the tooltip.
class ArchiveItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Only the painted text changes; the item keeps its tab, which Ticked and FromListText
        // need to split number from name.
        return Shown(QStyledItemDelegate::displayText(value, locale));
    }
    // For example "12\tGate" shows as "12  Gate".
    static QString Shown(QString text) { return text.replace(QLatin1Char('\t'), QStringLiteral("  ")); }
};

void FillList(QListWidget* list, const QList<ArchiveItem>& items)
{
    // Filling is no click: the places stay as they are.
    const QSignalBlocker quiet(list);
    // Old items and their ticks are dropped; every new row starts unchecked.
    list->clear();
    for (const ArchiveItem& item : items) {
        auto* row = new QListWidgetItem(item.ListText(), list);
        row->setToolTip(ArchiveItemDelegate::Shown(item.ListText()));
        // The check box is added to the item's default flags so the user can tick the row.
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
}

QList<ArchiveItem> Ticked(const QListWidget* list)
{
    QList<ArchiveItem> items;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            items << ArchiveItem::FromListText(list->item(i)->text());
    return items;
}

QString Count(qsizetype n)
{
    // For n = 3 this gives CountText followed by "3".
    return CountText + QString::number(n);
}

} // namespace

ArchiveWindow::ArchiveWindow(QWidget* parent, std::unique_ptr<platform::SerialPort> port)
    : platform::GrowingDialog(parent)
    , m_port(std::move(port))
{
    // With no port given, the window uses a SerialDevice of its own.
    if (!m_port)
        m_port = std::make_unique<platform::SerialDevice>();
    setObjectName(QStringLiteral("FrmZwjXzda"));
    setWindowTitle(QStringLiteral("苟潼도갭"));
    resize(Px(WindowWidth), Px(WindowHeight));

    // Four columns: a heading above each list, its count below it.
    auto* frame = Named<QGroupBox>("Frame1", QStringLiteral("도갭斤口"), this);
    m_plans = Named<QListWidget>("List1", frame);
    // The places grid has no column starts and is filled only from the ticked plans, never loaded
    // directly.
    m_places = LockedGrid("DataGrid1", frame, {});
    m_persons = Named<QListWidget>("List3", frame);
    for (QListWidget* list : {m_plans, m_persons})
        list->setItemDelegate(new ArchiveItemDelegate(list));
    m_events = LockedGrid("DataGrid2", frame, {600});
    m_planCount = Label("Label5", CountText, frame);
    m_placeCount = Label("Label6", CountText, frame);
    m_personCount = Label("Label7", CountText, frame);
    m_eventCount = Label("Label8", CountText, frame);
    auto* allPlans = Named<QCheckBox>("Check1", AllText, frame);
    auto* allPersons = Named<QCheckBox>("Check2", AllText, frame);

    auto* columns = new QGridLayout(frame);
    columns->addWidget(Label("Label1", QStringLiteral("朞嶝畿쇱셕뺍："), frame), 0, 0);
    columns->addWidget(Label("Label2", QStringLiteral("畿쇱뒈듐："), frame), 0, 1);
    columns->addWidget(Label("Label3", QStringLiteral("畿쇱훙逃："), frame), 0, 2);
    columns->addWidget(Label("Label4", QStringLiteral("畿쇱慤숭："), frame), 0, 3);
    columns->addWidget(m_plans, 1, 0);
    columns->addWidget(m_places, 1, 1);
    columns->addWidget(m_persons, 1, 2);
    columns->addWidget(m_events, 1, 3);
    // The places and events columns pass no select-all box, so their count stands alone.
    const auto countRow = [](QLabel* count, QCheckBox* all) {
        auto* row = new QHBoxLayout;
        row->addWidget(count);
        row->addStretch();
        if (all)
            row->addWidget(all);
        return row;
    };
    columns->addLayout(countRow(m_planCount, allPlans), 2, 0);
    columns->addLayout(countRow(m_placeCount, nullptr), 2, 1);
    columns->addLayout(countRow(m_personCount, allPersons), 2, 2);
    columns->addLayout(countRow(m_eventCount, nullptr), 2, 3);
    // Equal stretch keeps the four lists the same width as the dialog grows.
    for (int column = 0; column < 4; ++column)
        columns->setColumnStretch(column, 1);

    m_start = Named<QPushButton>("Command1", QStringLiteral("苟潼도갭"), this);
    auto* endSession = Named<QPushButton>("Command2", QStringLiteral("써監繫祇"), this);
    auto* back = Named<QPushButton>("Command3", QStringLiteral("럿    쀼"), this);
    auto* keys = new QVBoxLayout;
    for (QPushButton* key : {m_start, endSession, back}) {
        // With no auto-default, Enter in the dialog does not press the focused button.
        key->setAutoDefault(false);
        keys->addWidget(key);
    }
    keys->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(keys);

    // Over the middle of the lists while a transfer runs.
    m_busy = new platform::BusyPanel(QStringLiteral("鑒앴뇹잿："), QRect(Px(240), Px(360), Px(1125), Px(990)), this);
    m_busy->setObjectName(QStringLiteral("Frame3"));
    m_busy->setStyleSheet(QStringLiteral("QGroupBox { color: #FF8080; }"));
    m_busy->setGeometry(Px(2400), Px(2200), Px(4800), Px(1600));
    auto* busyText = Label("Label9", BusyText, m_busy);
    busyText->setGeometry(Px(1560), Px(600), Px(3000), Px(600));
    busyText->setWordWrap(true);

    // The session holds the port by reference, so m_port must outlive it.
    m_session = std::make_unique<ArchiveSession>(*m_port);
    connect(m_session.get(), &ArchiveSession::ended, this, &ArchiveWindow::UploadEnded);
    // itemChanged fires for each tick the user makes. FillList and TickAll block it, so the
    // select-all handler calls RefreshPlaces itself, once.
    connect(m_plans, &QListWidget::itemChanged, this, &ArchiveWindow::RefreshPlaces);
    connect(allPlans, &QCheckBox::toggled, this, [this](bool ticked) {
        TickAll(m_plans, ticked);
        RefreshPlaces();
    });
    // Persons feed no other list, so nothing is refreshed.
    connect(allPersons, &QCheckBox::toggled, this, [this](bool ticked) { TickAll(m_persons, ticked); });
    connect(m_start, &QPushButton::clicked, this, &ArchiveWindow::StartUpload);
    connect(endSession, &QPushButton::clicked, this, &ArchiveWindow::EndSession);
    // Back only accepts the dialog; it does not call Stop on the session.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);

    // Load
    program::OpenDatabase();
    LoadArchiveLists();
    m_busy->setBusy(false);
}

ArchiveWindow::~ArchiveWindow() = default;

void ArchiveWindow::LoadArchiveLists()
{
    const auto& db = program::Program().DbConnection;
    const QString series = program::Program().CurrentSeries;
    // A list that cannot be read shows as empty.
    try {
        FillList(m_plans, ArchivePlanItems(db));
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: archive plans: %s\n", error.what());
    }
    try {
        FillList(m_persons, ArchivePersonItems(db, series));
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: archive persons: %s\n", error.what());
    }
    // events starts empty, so after a read error the grid still gets its headers and the count
    // shows 0.
    platform::QueryRows events;
    try {
        events = platform::ReadAll(db, ArchiveEventQuery(series));
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: archive events: %s\n", error.what());
    }
    FillGrid(m_events, {QStringLiteral("긍뵀"), QStringLiteral("慤숭코휭")}, events.rows);
    // No plan is ticked after a load, so the places grid starts with only its header.
    FillGrid(m_places, {QStringLiteral("뒈듐츰냔")}, {});
    m_planCount->setText(Count(m_plans->count()));
    m_personCount->setText(Count(m_persons->count()));
    m_eventCount->setText(Count(static_cast<qsizetype>(events.rows.size())));
}

void ArchiveWindow::RefreshPlaces()
{
    QStringList numbers;
    // The tick state is read fresh each time and the whole places query reruns. With no plan
    // ticked, PlacesOfPlans returns at once and the grid empties.
    for (const ArchiveItem& plan : Ticked(m_plans))
        numbers << plan.number;
    QStringList places;
    try {
        places = PlacesOfPlans(program::Program().DbConnection, program::Program().CurrentSeries, numbers);
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: archive places: %s\n", error.what());
    }
    std::vector<QVariantList> rows;
    for (const QString& place : places)
        rows.push_back({place});
    FillGrid(m_places, {QStringLiteral("뒈듐츰냔")}, rows);
    m_placeCount->setText(Count(places.size()));
}

void ArchiveWindow::TickAll(QListWidget* list, bool ticked)
{
    // Blocking itemChanged spares one RefreshPlaces per row; the caller refreshes once afterwards.
    const QSignalBlocker quiet(list);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // Repaints the list so that all the new check states show at once.
    list->viewport()->update();
}

void ArchiveWindow::StartUpload()
{
    // The button is off only while the archive is built and the question answered. ArchiveWrite
    // returns once the upload has started, so the button is back on during the transfer.
    m_start->setEnabled(false);
    BuildAndSendArchives(Ticked(m_plans), Ticked(m_persons));
    // Pressing it again starts over, also in mid-transfer.
    m_start->setEnabled(true);
}

void ArchiveWindow::BuildAndSendArchives(const QList<ArchiveItem>& plans, const QList<ArchiveItem>& persons)
{
    // Stopping before the build and the question keeps a late reply of the old upload from ending
    // with a notice meanwhile.
    m_session->Stop();
    // If the code-page check fails, nothing is built and the busy panel was never shown.
    if (!readerlink::CheckCodePage(this))
        return;
    m_busy->setBusy(true);
    QString problem;
    // The builder is made anew on each press, so it reads the current series, connection and code
    // page.
    const ArchiveBuilder builder(program::Program().DbConnection, program::Program().CurrentSeries,
                                 platform::CodePage::Current());
    const std::optional<ArchivePackets> packets = builder.Build(plans, persons, &problem);
    if (!packets) {
        m_busy->setBusy(false);
        // Build fills problem whenever it returns nothing.
        platform::ShowMessage(this, problem, readerlink::DisplayNoticeTitle, platform::MsgIcon::Warning);
        return;
    }
    // Events the reader cannot take are named before anything goes out; the
    // user sends the rest or stops.
    if (!packets->EventsLeftOut.isEmpty()
        && platform::ShowMessage(this, EventsLeftOutQuestion(*packets), readerlink::DisplayNoticeTitle,
                                 platform::MsgIcon::Question, platform::MsgButtons::YesNo)
               != platform::MsgAnswer::Yes) {
        m_busy->setBusy(false);
        return;
    }
    // The busy panel stays up until ended reaches UploadEnded. This includes the case where the
    // port cannot be opened, which ArchiveWrite also reports through ended.
    m_session->ArchiveWrite(program::Program().ComPort, *packets);
}

void ArchiveWindow::EndSession()
{
    // The busy panel is cleared here directly, whether or not an upload was running.
    m_session->SessionEnd(program::Program().ComPort);
    m_busy->setBusy(false);
}

void ArchiveWindow::UploadEnded(const QString& notice)
{
    // Every upload outcome arrives here, as does a port that could not be opened: written, refused
    // or reader silent.
    m_busy->setBusy(false);
    platform::ShowMessage(this, notice, readerlink::DisplayNoticeTitle, platform::MsgIcon::Information);
}

} // namespace displaydevice
