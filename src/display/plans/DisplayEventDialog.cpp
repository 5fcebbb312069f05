/*
 * Builds the event entry dialog and saves what it holds. The mode parsed from the program's
 * HandOverText at construction decides the title, the number shown and whether Save calls AddEvent
 * or RenameEvent. Save then answers the EventSaveOutcome with a message or, on success, closes the
 * dialog (modify) or moves on to the next number (add). The number box stays disabled, so its text
 * comes only from NextEventNumber or the mode.
 */
#include "display/plans/DisplayEventDialog.h"

#include "display/plans/DisplayEvents.h"
#include "display/plans/PersonnelEventTexts.h"
#include "display/plans/PlanDialogFace.h"
#include "platform/MessageBox.h"
#include "program/ProgramState.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace displayplans {

namespace {

// Chinese texts as a Korean system shows them.
const QString NameTooLongText = QStringLiteral("慤숭츰냔꼇콘낚법4몸볶俚샀8몸俚륜！");
const QString SaveRefusedText = QStringLiteral("사건을 저장하지 못했습니다. 입력한 내용은 그대로 있습니다.");

} // namespace

DisplayEventDialog::DisplayEventDialog(QWidget* parent)
    : platform::FixedDialog(parent), m_mode(ParseEventDialogMode(program::Program().HandOverText))
{
    setObjectName(QStringLiteral("FrmZwjSjszF"));
    setWindowTitle(QStringLiteral("慤숭"));
    // Save takes program::Program().DbConnection as it stands, so the database is opened before
    // any save can run.
    program::OpenDatabase();

    auto* frame = new QGroupBox(QStringLiteral("慤 숭"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_number = new QLineEdit(frame);
    m_number->setObjectName(QStringLiteral("Text1"));
    m_number->setEnabled(false);
    m_name = new QLineEdit(frame);
    m_name->setObjectName(QStringLiteral("Text2"));
    m_name->setMinimumWidth(200);
    auto* boxes = new QGridLayout(frame);
    auto* numberLabel = new QLabel(QStringLiteral("긍 뵀："), frame);
    numberLabel->setObjectName(QStringLiteral("Label1"));
    auto* nameLabel = new QLabel(QStringLiteral("慤 숭："), frame);
    nameLabel->setObjectName(QStringLiteral("Label2"));
    boxes->addWidget(numberLabel, 0, 0, Qt::AlignRight);
    boxes->addWidget(m_number, 0, 1);
    boxes->addWidget(nameLabel, 1, 0, Qt::AlignRight);
    boxes->addWidget(m_name, 1, 1);

    const EntryDialogButtons buttons = MakeEntryDialogButtons(this, QStringLiteral("횅  땍"), QStringLiteral("혤  \uF906"));
    connect(buttons.ok, &QPushButton::clicked, this, &DisplayEventDialog::Save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons.row);

    switch (m_mode.kind) {
    case EventDialogMode::Kind::Add:
        setWindowTitle(QStringLiteral("藤속畿쇱慤숭"));
        // In add mode the number follows the count of listed events: with 12 listed the box shows
        // "013".
        m_number->setText(NextEventNumber(m_mode.listed));
        break;
    case EventDialogMode::Kind::Modify:
        setWindowTitle(QStringLiteral("錦맣畿쇱慤숭"));
        m_number->setText(m_mode.number);
        m_name->setText(m_mode.name);
        break;
    // With no usable mode the dialog opens with empty boxes and Save does nothing.
    case EventDialogMode::Kind::None:
        break;
    }
    m_name->setFocus();
}

void DisplayEventDialog::Save()
{
    const auto db = program::Program().DbConnection;
    const QString series = program::Program().CurrentSeries;
    const platform::CodePage codePage = platform::CodePage::Current();
    EventSaveOutcome outcome;
    switch (m_mode.kind) {
    case EventDialogMode::Kind::Add:
        outcome = AddEvent(db, series, m_number->text(), m_name->text(), codePage);
        break;
    case EventDialogMode::Kind::Modify:
        outcome = RenameEvent(db, series, m_number->text(), m_name->text(), codePage);
        break;
    case EventDialogMode::Kind::None:
        // Without a mode nothing is saved and the focus is left where it was.
        return;
    }

    switch (outcome) {
    case EventSaveOutcome::Saved:
        // Only a rename closes the dialog; an added event leaves it open for the next one.
        if (m_mode.kind == EventDialogMode::Kind::Modify) {
            accept();
            return;
        }
        // Ready for the next event; past 999 the box stays empty and the next save is refused.
        m_number->setText(NextEventNumber(m_number->text().toInt()));
        m_name->clear();
        break;
    // Every failure keeps both boxes as typed, so the user can correct the name and save again.
    case EventSaveOutcome::NameTooLong:
        platform::ShowMessage(this, NameTooLongText, texts::NoticeInfoTitle, platform::MsgIcon::Information);
        break;
    case EventSaveOutcome::NoNumber:
        // The box is empty only when NextEventNumber gave nothing, so this is the series with no
        // number left.
        platform::ShowMessage(this, texts::EventsFull, texts::NoticeInfoTitle, platform::MsgIcon::Information);
        break;
    case EventSaveOutcome::Refused:
        platform::ShowMessage(this, SaveRefusedText, texts::NoticeInfoTitle, platform::MsgIcon::Warning);
        break;
    }
    m_name->setFocus();
}

} // namespace displayplans
