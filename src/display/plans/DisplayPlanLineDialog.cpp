/*
 * Builds the dialog that adds a line to a display-reader plan or changes one, and saves it. The
 * constructor parses the hand-over text into m_mode and fills the plan number in add mode. It then
 * calls LoadRoutesAndLine, which lists the routes of the current series and, in modify mode,
 * selects the stored line's route and times. Confirm requires a chosen route, builds the line from
 * the boxes, and inserts or updates it by mode, closing with accept only when the write succeeds.
 * An unknown mode disables the confirm button, so nothing is written.
 */
#include "display/plans/DisplayPlanLineDialog.h"

#include "display/plans/DisplayPlanStore.h"
#include "display/plans/DisplayPlanTexts.h"
#include "display/plans/PlanDialogFace.h"
#include "platform/DateTimeBox.h"
#include "platform/MessageBox.h"
#include "program/ProgramState.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include <cstdio>

namespace displayplans {

namespace {
QTimeEdit* TimePicker(const char* name, QTime time, QWidget* parent)
{
    // Each picker shows and edits times in the same HH:mm:ss format in which the lines are stored.
    QTimeEdit* picker = platform::NewTimeBox(QString::fromLatin1(name), TimeOfDayFormat, parent);
    picker->setTime(time);
    return picker;
}
} // namespace

DisplayPlanLineDialog::DisplayPlanLineDialog(QWidget* parent) : platform::FixedDialog(parent)
{
    setObjectName(QStringLiteral("FrmZwjJhszXl"));
    setWindowTitle(QStringLiteral("藤속窟쨌"));
    program::OpenDatabase();

    auto* frame = new QGroupBox(QStringLiteral("窟\u3000쨌"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_number = new QLineEdit(frame);
    m_number->setObjectName(QStringLiteral("Text1"));
    m_number->setEnabled(false);
    m_route = new QComboBox(frame);
    m_route->setObjectName(QStringLiteral("Combo1"));
    // Not editable, so only a listed route can be chosen.
    m_route->setEditable(false);
    // A new line starts with the whole day, from 00:00:00 to 23:59:00.
    m_start = TimePicker("DTPicker1", QTime(0, 0, 0), frame);
    m_end = TimePicker("DTPicker2", QTime(23, 59, 0), frame);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("셕뺍긍뵀："), frame), 0, 0);
    grid->addWidget(m_number, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("窟쨌朞嶝："), frame), 1, 0);
    grid->addWidget(m_route, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("역迦珂쇌："), frame), 2, 0);
    grid->addWidget(m_start, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("써監珂쇌："), frame), 3, 0);
    grid->addWidget(m_end, 3, 1);

    auto* confirm = LayOutPlanDialog(this, frame, QStringLiteral("횅\u3000땍"), QStringLiteral("혤\u3000\uF906"),
                                     QStringLiteral("瓊刻：써監珂쇌뚤唐埼셕뺍轟痰，뚤轟埼셕뺍헝쏴\uE056\uE047零"));
    connect(confirm, &QPushButton::clicked, this, &DisplayPlanLineDialog::Confirm);

    m_mode = ReadPlanLineDialogText(program::Program().HandOverText);
    confirm->setEnabled(m_mode.has_value());
    // In modify mode the number comes from the stored line instead, inside LoadRoutesAndLine.
    if (m_mode && m_mode->add)
        m_number->setText(m_mode->planNumber);
    LoadRoutesAndLine();
}

void DisplayPlanLineDialog::LoadRoutesAndLine()
{
    // Cleared first, so the list holds only the routes read now.
    m_route->clear();
    try {
        // The routes are filtered by the program's current series.
        m_route->addItems(RoutesOfSeries(program::Program().DbConnection, program::Program().CurrentSeries));
        if (!m_mode || m_mode->add)
            return;
        const auto line = ReadPlanLine(program::Program().DbConnection, m_mode->lineId);
        // An id with no stored row leaves the boxes as they were set so far.
        if (!line)
            return;
        m_number->setText(line->planNumber);
        // A route the list does not hold (another series, a renamed route) stays unchosen.
        m_route->setCurrentIndex(m_route->findText(line->route, Qt::MatchExactly));
        // The times are parsed with the format that Confirm writes, so a saved line reads back
        // unchanged.
        m_start->setTime(QTime::fromString(line->start, TimeOfDayFormat));
        m_end->setTime(QTime::fromString(line->end, TimeOfDayFormat));
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: plan-line dialog: %s\n", error.what());
    }
}

void DisplayPlanLineDialog::Confirm()
{
    if (!m_mode)
        return;
    // Index -1 means no route is chosen, as when the series has no routes or the stored route was
    // not found in the list.
    if (m_route->currentIndex() < 0) {
        platform::ShowMessage(this, QStringLiteral("노선을 선택하세요."), PlanNoticeTitle, platform::MsgIcon::Information);
        return;
    }
    DisplayReaderPlanLine line;
    // In add mode lineId is 0 and goes unused, because AddPlanLine writes no id.
    line.id = m_mode->lineId;
    // The plan number is used only by an insert; ModifyPlanLine leaves the line's plan as it is.
    line.planNumber = m_number->text().trimmed();
    line.route = m_route->currentText().trimmed();
    line.start = m_start->time().toString(TimeOfDayFormat);
    line.end = m_end->time().toString(TimeOfDayFormat);
    try {
        if (m_mode->add)
            AddPlanLine(program::Program().DbConnection, line);
        else
            ModifyPlanLine(program::Program().DbConnection, line);
    } catch (const platform::DbError& error) {
        // On failure the dialog stays open, with the boxes as they were typed.
        std::fprintf(stderr, "guardtour: plan-line dialog: %s\n", error.what());
        platform::ShowMessage(this, QStringLiteral("노선을 저장하지 못했습니다."), PlanNoticeTitle,
                              platform::MsgIcon::Warning);
        return;
    }
    accept();
}

} // namespace displayplans
