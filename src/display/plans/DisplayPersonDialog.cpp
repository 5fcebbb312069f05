/*
 * A fixed-size dialog with four labelled boxes that adds persons to the current series one at a
 * time. The number box takes at most four digits, and PadNumber pads it with zeros when editing
 * finishes. Add pads it once more, passes the four texts and the current code page to AddPerson,
 * and reacts to the outcome. A successful add or a taken number clears the boxes for the next
 * entry, a name that is too long sends focus back to the name box, and a refusal by the database
 * leaves the boxes as they are.
 */
#include "display/plans/DisplayPersonDialog.h"

#include "display/plans/DisplayPersonnel.h"
#include "display/plans/PersonnelEventTexts.h"
#include "display/plans/PlanDialogFace.h"
#include "platform/MessageBox.h"
#include "program/ProgramState.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace displayplans {

namespace {

const QString NameTooLongText = QStringLiteral("훙逃츰냔꼇콘낚법4몸볶俚샀8몸俚륜！");
const QString NumberTakenText = QStringLiteral("\uF93D쒔닸瞳맡훙逃긍뵀！");
const QString AddRefusedText = QStringLiteral("인원을 추가하지 못했습니다. 입력한 내용은 그대로 있습니다.");
const QString FriendlyNoticeTitle = QStringLiteral("堂헙瓊刻");

// Every box gets an object name and a minimum width of 200, and the dialog as its parent.
QLineEdit* Box(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMinimumWidth(200);
    return box;
}

} // namespace

DisplayPersonDialog::DisplayPersonDialog(QWidget* parent) : platform::FixedDialog(parent)
{
    setObjectName(QStringLiteral("FrmZwjRenyuanAdd"));
    setWindowTitle(QStringLiteral("藤속훙逃"));
    program::OpenDatabase();

    m_number = Box("Text1", this);
    // The length limit and the validator below both cap the number at four characters.
    m_number->setMaxLength(4);
    // Digits only; anything else typed or pasted is dropped.
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_number));
    m_name = Box("Text2", this);
    m_contact = Box("Text3", this);
    m_address = Box("Text4", this);
    // editingFinished fires on Enter or when focus leaves the box, and PadNumber then rewrites the
    // text in place.
    connect(m_number, &QLineEdit::editingFinished, this, &DisplayPersonDialog::PadNumber);

    auto* boxes = new QGridLayout;
    const std::pair<QString, QLineEdit*> rows[] = {{QStringLiteral("긍뵀："), m_number},
                                                   {QStringLiteral("훙逃："), m_name},
                                                   {QStringLiteral("젬溝렘駕："), m_contact},
                                                   {QStringLiteral("繫祇뒈囹："), m_address}};
    int row = 0;
    for (const auto& [label, box] : rows) {
        auto* text = new QLabel(label, this);
        text->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        // The buddy lets the label's mnemonic move focus to its box.
        text->setBuddy(box);
        boxes->addWidget(text, row, 0, Qt::AlignRight);
        boxes->addWidget(box, row, 1);
        ++row;
    }

    // Enter only finishes the number; the buttons act on a click.
    const EntryDialogButtons buttons = MakeEntryDialogButtons(this, QStringLiteral("藤 속"), QStringLiteral("혤 \uF906"));
    connect(buttons.ok, &QPushButton::clicked, this, &DisplayPersonDialog::Add);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons.row);

    // The chain runs number, name, contact, address, then the add and cancel buttons.
    setTabOrder(m_number, m_name);
    setTabOrder(m_name, m_contact);
    setTabOrder(m_contact, m_address);
    setTabOrder(m_address, buttons.ok);
    setTabOrder(buttons.ok, buttons.cancel);
    m_number->setFocus();
}

void DisplayPersonDialog::PadNumber()
{
    // For example, "12" becomes "0012"; see PadPersonNumber for empty and longer text.
    m_number->setText(PadPersonNumber(m_number->text()));
}

void DisplayPersonDialog::ClearBoxes()
{
    for (QLineEdit* box : {m_number, m_name, m_contact, m_address})
        box->clear();
    m_number->setFocus();
}

void DisplayPersonDialog::Add()
{
    // Padded here too: Enter in the number box does not leave it.
    PadNumber();
    // The entry is built after padding, so the number passed on is already padded.
    const PersonEntry entry{m_number->text(), m_name->text(), m_contact->text(), m_address->text()};
    const program::ProgramState& state = program::Program();
    // The switch handles all four PersonAddOutcome values.
    switch (AddPerson(state.DbConnection, state.CurrentSeries, entry, platform::CodePage::Current())) {
    case PersonAddOutcome::Added:
        ClearBoxes();
        break;
    case PersonAddOutcome::NameTooLong:
        platform::ShowMessage(this, NameTooLongText, texts::NoticeInfoTitle, platform::MsgIcon::Information);
        m_name->setFocus();
        break;
    case PersonAddOutcome::NumberTaken:
        platform::ShowMessage(this, NumberTakenText, FriendlyNoticeTitle, platform::MsgIcon::Information);
        // A taken number also clears the name, contact and address that were typed.
        ClearBoxes();
        break;
    case PersonAddOutcome::Refused:
        // The boxes keep their text so the same entry can be added again.
        platform::ShowMessage(this, AddRefusedText, texts::NoticeInfoTitle, platform::MsgIcon::Warning);
        break;
    }
}

} // namespace displayplans
