/*
 * Builds the dialog that adds one display-reader plan or changes one, and saves it. The
 * constructor reads the mode that the plan window left in HandOverText. In add mode it fills the
 * disabled number box with the lowest free number. In modify mode it fills the number box with the
 * handed number, and the name and minutes boxes with the stored values. Confirm checks the typed
 * name and minutes through CheckPlanEntry, then inserts or updates the row, and closes with accept
 * only after the write succeeds. Database errors are printed to stderr; a failed save also shows a
 * warning and keeps the dialog open.
 */
#include "display/plans/DisplayPlanDialog.h"

#include "display/plans/DisplayPlanEntry.h"
#include "display/plans/DisplayPlanStore.h"
#include "display/plans/DisplayPlanTexts.h"
#include "display/plans/PlanDialogFace.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "program/ProgramState.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cstdio>

namespace displayplans {

namespace {
// "Note: plan numbers from 1 to <highest> only", in red under the buttons.
QString PlanNumberNote()
{
    return QStringLiteral("瓊刻：셕뺍긍뵀怜豚冀1돕%1").arg(HighestPlanNumber);
}

// Every notice of this dialog carries the shared plan title; information is the default icon, and
// warnings are passed in by the caller.
void Notice(QWidget* parent, const QString& text, platform::MsgIcon icon = platform::MsgIcon::Information)
{
    platform::ShowMessage(parent, text, PlanNoticeTitle, icon);
}
} // namespace

DisplayPlanDialog::DisplayPlanDialog(QWidget* parent) : platform::FixedDialog(parent)
{
    setObjectName(QStringLiteral("FrmZwjJhszZj"));
    setWindowTitle(QStringLiteral("藤속劤셕뺍"));
    // Runs before the reads further down that use DbConnection.
    program::OpenDatabase();

    auto* frame = new QGroupBox(QStringLiteral("셕 뺍"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_number = new QLineEdit(frame);
    m_number->setObjectName(QStringLiteral("Text1"));
    // The number is never typed: it comes from FreePlanNumber in add mode and from the hand-over
    // text in modify mode.
    m_number->setEnabled(false);
    m_name = new QLineEdit(frame);
    m_name->setObjectName(QStringLiteral("Text2"));
    m_minutes = new QLineEdit(frame);
    m_minutes->setObjectName(QStringLiteral("Text3"));
    // Together with the digits-only validator below, a typed value runs from 0 to 99, or stays
    // empty.
    m_minutes->setMaxLength(2);
    // Digits alone get into the minutes box.
    m_minutes->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_minutes));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("긍    뵀："), frame), 0, 0);
    grid->addWidget(m_number, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("셕뺍츰냔："), frame), 1, 0);
    grid->addWidget(m_name, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("瓊품瓊刻："), frame), 2, 0);
    grid->addWidget(m_minutes, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("롸爐"), frame), 2, 2);

    auto* confirm = LayOutPlanDialog(this, frame, QStringLiteral("횅 땍"), QStringLiteral("혤 \uF906"),
                                     PlanNumberNote());
    connect(confirm, &QPushButton::clicked, this, &DisplayPlanDialog::Confirm);

    // An unknown hand-over text leaves m_mode empty and the confirm button disabled, so nothing
    // can be written.
    m_mode = ReadPlanDialogText(program::Program().HandOverText);
    confirm->setEnabled(m_mode.has_value());
    try {
        if (m_mode && m_mode->add) {
            // FreePlanNumber gives an empty string when every number from 01 to HighestPlanNumber
            // is taken; Confirm then refuses with a warning.
            m_number->setText(FreePlanNumber(program::Program().DbConnection));
        } else if (m_mode) {
            m_number->setText(m_mode->planNumber);
            // When no plan carries that number, the name and minutes boxes stay empty.
            if (const auto plan = ReadPlan(program::Program().DbConnection, m_mode->planNumber)) {
                m_name->setText(plan->name);
                m_minutes->setText(plan->warningMinutes);
            }
        }
    } catch (const platform::DbError& error) {
        // A failed read is only logged; the dialog still opens with whatever was filled so far.
        std::fprintf(stderr, "guardtour: plan dialog: %s\n", error.what());
    }
}

void DisplayPlanDialog::Confirm()
{
    if (!m_mode)
        return;
    // A plan is never stored without a number.
    if (m_number->text().trimmed().isEmpty()) {
        Notice(this,
               QStringLiteral("계획번호 01부터 %1까지 모두 쓰고 있어 계획을 더 추가할 수 없습니다.").arg(HighestPlanNumber),
               platform::MsgIcon::Warning);
        return;
    }
    // The name's length is counted in bytes of the current code page, so the limit depends on the
    // characters typed: in a code page with two-byte characters, four of them reach the limit of
    // 8.
    const PlanEntry entry = CheckPlanEntry(m_name->text(), m_minutes->text(), platform::CodePage::Current());
    if (entry.fault != PlanEntryFault::None) {
        Notice(this, PlanEntryMessage(entry.fault));
        // Only the too-long case moves focus, to the name box.
        if (entry.fault == PlanEntryFault::NameTooLong)
            m_name->setFocus();
        return;
    }
    // The stored name is the one CheckPlanEntry returned, trimmed and without apostrophes, not the
    // raw box text.
    const DisplayReaderPlan plan{m_number->text().trimmed(), entry.name, entry.warningMinutes};
    try {
        if (m_mode->add) {
            // AddPlan returns false when a plan already carries this number; that case is raised
            // as a DbError so it takes the same log-and-warn path as a database failure.
            if (!AddPlan(program::Program().DbConnection, plan))
                throw platform::DbError(QStringLiteral("plan number %1 is taken").arg(plan.number));
        } else {
            ModifyPlan(program::Program().DbConnection, plan);
        }
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: plan dialog: %s\n", error.what());
        Notice(this, QStringLiteral("계획을 저장하지 못했습니다."), platform::MsgIcon::Warning);
        return;
    }
    // Reached only after a successful write.
    accept();
}

} // namespace displayplans
