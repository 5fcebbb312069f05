/*
 * Shows the handed-over records one at a time. It holds a MapReplay for position, timer state and
 * interval, a MapBox, five read-only fields and a 0–10 speed slider. Toolbar keys go through
 * RunKey to handlers that call the replay, apply any returned frame with Show, then make the
 * QTimer match the replay with SyncTimer. The window only mirrors the replay's decisions and never
 * moves the position itself. The replay is built in the initialiser list, before any widget, and
 * the constructor ends by loading the first record with the timer off.
 */
#include "map/MapReplayWindow.h"

#include "map/MapBox.h"
#include "map/MapPositions.h"
#include "map/MapToolbar.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QToolBar>

namespace maps {

namespace {

using platform::Px;

// The window's first step opens the database the records are read from.
MapReplay HandedOverRecords()
{
    // The connection passed to MapReplay is read right after this, so the database is opened
    // first.
    program::OpenDatabase();
    return {program::Program().DbConnection, program::Program().HandOverQuery, program::Program().CurrentSeries};
}

QLabel* Label(const QString& text, const char* name, const QRect& place, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    return label;
}

QFrame* Frame(const char* name, const QRect& place, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(place);
    return frame;
}

} // namespace

MapReplayWindow::MapReplayWindow(QWidget* parent)
    : platform::GrowingDialog(parent)
    , m_replay(HandedOverRecords())
{
    setObjectName(QStringLiteral("FrmDtys"));
    setWindowTitle(QStringLiteral("전자지도 시범"));
    resize(Px(12045), Px(7935));

    QToolBar* toolbar = MapToolbar(this,
               {{"a", "시범시작", QStyle::SP_MediaPlay},
                {"b", "시범중지", QStyle::SP_MediaStop},
                {"c", "시범 계속", QStyle::SP_MediaSeekForward},
                {"d", "앞으로", QStyle::SP_MediaSkipBackward},
                {"e", "뒤로     ", QStyle::SP_MediaSkipForward},
                {"f", "돌아가기", QStyle::SP_DialogCloseButton}},
               [this](const QString& key) { RunKey(key); });

    QFrame* heading = Frame("Frame1", Px(0, 360, 9345, 540), this);
    Label(QStringLiteral("구역시범 미리보기"), "Label1", Px(240, 210, 3000, 225), heading);

    m_map = new MapBox(ReplayMarker, this);
    m_map->setObjectName(QStringLiteral("Picture1"));
    // Marker centres from the checkpoints are measured on a box of this designed size.
    m_map->SetDesignedGeometry(Px(0, 960, 9345, 6960));

    QFrame* fields = Frame("Frame2", Px(9360, 360, 2625, 4020), this);
    const char* const captions[] = {"인원", "장소", "시간", "번호", "리더기번호"};
    for (int i = 0; i < 5; ++i) {
        // Labels are named Label2 to Label6 and fields Text1 to Text5. Row i sits at 300 + i*720
        // twips, so for i = 2 the caption is at 1740 and the field at 1980.
        Label(QString::fromUtf8(captions[i]), QStringLiteral("Label%1").arg(2 + i).toLatin1().constData(),
              Px(120, 300 + i * 720, 2385, 225), fields);
        m_fields[i] = new QLineEdit(fields);
        m_fields[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        m_fields[i]->setGeometry(Px(120, 540 + i * 720, 2385, 330));
        // The fields only display, in the normal text colour (a disabled field's grey is hard to read).
        m_fields[i]->setReadOnly(true);
    }

    QFrame* speed = Frame("Frame3", Px(9360, 4440, 2640, 3495), this);
    Label(QStringLiteral("속도조절"), "Label7", Px(120, 300, 2400, 225), speed);
    m_speed = new QSlider(Qt::Horizontal, speed);
    m_speed->setObjectName(QStringLiteral("Slider1"));
    m_speed->setGeometry(Px(120, 720, 2400, 450));
    // Seconds per record. 0 gives a 0 ms interval, which timerFires reports as not firing.
    m_speed->setRange(0, 10);
    m_speed->setSingleStep(1);
    m_speed->setPageStep(1);
    m_speed->setTickPosition(QSlider::TicksBelow);
    Label(QStringLiteral("0초"), "Label8", Px(120, 1230, 600, 225), speed);
    auto* tenSeconds = Label(QStringLiteral("10초"), "Label9", Px(1920, 1230, 600, 225), speed);
    tenSeconds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // This matches the replay's FirstInterval until Start sets the interval from the slider.
    m_timer->setInterval(MapReplay::FirstInterval);
    connect(m_timer, &QTimer::timeout, this, &MapReplayWindow::Timer1_Timer);

    // The map takes the room; the fields and the speed keep to the right edge.
    Grows(toolbar, Wider);
    Grows(heading, Wider);
    Grows(m_map, TakesRoom);
    Grows(fields, KeepsRight);
    Grows(speed, KeepsRight);

    // Nothing is connected to the slider: its value is read only when StartReplay runs, so moving
    // it mid-run changes nothing until the next start.
    m_speed->setValue(1);
    // Load leaves the replay's timer off and m_timer is never started here.
    if (const std::optional<ReplayFrame> first = m_replay.Load())
        Show(*first);
}

void MapReplayWindow::RunKey(const QString& key)
{
    if (key == QLatin1String("a"))
        StartReplay();
    else if (key == QLatin1String("b"))
        StopReplay();
    else if (key == QLatin1String("c"))
        ContinueReplay();
    else if (key == QLatin1String("d"))
        ShowPreviousRecord();
    else if (key == QLatin1String("e"))
        ShowNextRecord();
    else if (key == QLatin1String("f"))
        CloseForm();
}

void MapReplayWindow::StartReplay()
{
    // The slider value becomes the interval: 3 gives 3000 ms. Restarting forces a full interval
    // even if the timer was already running at that rate.
    if (const std::optional<ReplayFrame> first = m_replay.Start(m_speed->value()))
        Show(*first);
    SyncTimer(true);
}

void MapReplayWindow::StopReplay()
{
    m_replay.Stop();
    SyncTimer(false);
}

void MapReplayWindow::ContinueReplay()
{
    m_replay.Continue();
    // Continue keeps the last Start's interval, and a running timer is left alone unless its
    // interval differs.
    SyncTimer(false);
}

void MapReplayWindow::Timer1_Timer()
{
    // After the last row Tick switches the replay's timer off and returns nothing, so SyncTimer
    // below stops m_timer.
    if (const std::optional<ReplayFrame> frame = m_replay.Tick())
        Show(*frame);
    SyncTimer(false);
}

void MapReplayWindow::ShowPreviousRecord()
{
    Step(m_replay.Previous());
}

void MapReplayWindow::ShowNextRecord()
{
    Step(m_replay.Next());
}

void MapReplayWindow::Step(const ReplayStep& step)
{
    // At an end the replay moves back onto the end row and returns no frame, so the fields keep
    // the record already shown.
    if (step.frame)
        Show(*step.frame);
    if (!step.notice.isEmpty())
        platform::ShowMessage(this, step.notice, platform::InfoTitle, platform::MsgIcon::Information);
}

void MapReplayWindow::CloseForm()
{
    // Stopped first so no tick runs against a closing window.
    m_timer->stop();
    accept();
}

void MapReplayWindow::Show(const ReplayFrame& frame)
{
    const QString* const values[] = {&frame.record.person, &frame.record.place, &frame.record.time,
                                     &frame.record.cardCode, &frame.record.readerAttribute};
    for (int i = 0; i < 5; ++i)
        m_fields[i]->setText(*values[i]);
    switch (frame.map) {
    case ReplayFrame::Map::Show:
        // An unreadable map leaves the box's own picture drawn again.
        m_map->ShowMap(frame.mapPath);
        break;
    case ReplayFrame::Map::Clear:
        m_map->ClearMap();
        break;
    case ReplayFrame::Map::Keep:
        break;
    }
    m_map->SetMarkerShown(frame.marker.has_value());
    // A hidden marker keeps its old corner; only a frame with a centre moves it.
    if (frame.marker)
        m_map->PlaceMarker(*frame.marker);
}

void MapReplayWindow::SyncTimer(bool restart)
{
    if (!m_replay.timerFires()) {
        // A timer switched on with an interval of 0 does not fire.
        m_timer->stop();
        return;
    }
    // Without restart, a running timer at the right interval keeps its phase, so a tick does not
    // push the next one back.
    if (restart || !m_timer->isActive() || m_timer->interval() != m_replay.interval())
        m_timer->start(m_replay.interval());
}

} // namespace maps
