/*
 * Builds the "시스템설정" dialog. It has a basic frame (company, editable port combo, three role
 * passwords, save and close keys), the display reader's set-up frame shown only under the Thorn
 * series, a feature-switch group and a font-transfer progress bar. Settings are loaded through
 * SettingsStore at construction and saved through it by Command1. A failed save changes neither
 * the stored settings nor the program's port. Each reader key sends a frame through a
 * ReaderSetupSession on the window's own port, and the session's signals fill the text boxes, show
 * notices and drive the progress bar. During a font transfer the reader keys stay disabled until
 * the session reports the end.
 */
#include "shell/SettingsWindow.h"

#include "display/device/FontLibrary.h"
#include "display/device/ReaderSetupSession.h"
#include "link/FrameRecordTransfer.h"
#include "platform/Clock.h"
#include "platform/Installation.h"
#include "platform/MessageBox.h"
#include "platform/SerialDevice.h"
#include "platform/SerialPort.h"
#include "program/ProgramState.h"
#include "program/Roles.h"
#include "shell/PortText.h"
#include "shell/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// Creates a line edit parented to parent, which owns it through the Qt object tree, and gives it
// the object name from name.
QLineEdit* LineEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// The least width of each column of the display reader's set-up, in pixels.
constexpr int ReaderColumnWidth = 110;

// Same as LineEdit for a push button, with its caption.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

SettingsWindow::SettingsWindow(QWidget* parent, std::unique_ptr<platform::SerialPort> port)
    : platform::FixedDialog(parent), m_port(std::move(port))
{
    // A caller may hand in its own SerialPort; with none, the window makes a SerialDevice.
    if (!m_port)
        m_port = std::make_unique<platform::SerialDevice>();
    setObjectName(QStringLiteral("FrmZwjXitong"));
    setWindowTitle(QStringLiteral("시스템설정"));

    // The basic frame: company, port, passwords, buttons and, under the
    // display-reader series, that reader's set-up.
    auto* basic = new QGroupBox(QStringLiteral("기본설정"), this);
    basic->setObjectName(QStringLiteral("Frame1"));
    auto* fields = new QFormLayout;
    m_company = LineEdit(basic, "Text1");
    fields->addRow(QStringLiteral("회사이름"), m_company);
    m_portText = new QComboBox(basic);
    m_portText->setObjectName(QStringLiteral("Combo1"));
    // Editable, so a port outside COM1 to COM12 can be typed; Save turns the text into the
    // program's ComPort.
    m_portText->setEditable(true);
    fields->addRow(QStringLiteral("사용포트"), m_portText);

    auto* passwordFrame = new QGroupBox(QStringLiteral("사용자비밀번호설정"), basic);
    passwordFrame->setObjectName(QStringLiteral("Frame2"));
    auto* passwordFields = new QFormLayout(passwordFrame);
    const char* const passwordNames[3] = {"Text3", "Text4", "Text5"};
    // The loop is bounded by m_passwords, and passwordNames holds one name for each of its three
    // fields.
    for (size_t i = 0; i < m_passwords.size(); ++i) {
        m_passwords[i] = LineEdit(passwordFrame, passwordNames[i]);
        m_passwords[i]->setEchoMode(QLineEdit::Password);
        // Stored passwords are never shown; an empty field keeps the password.
        m_passwords[i]->setPlaceholderText(QStringLiteral("변경하지 않으려면 비워 두세요"));
        // The labels follow Roles::All() order, the order in which SettingsStore::Save pairs
        // passwords with roles.
        passwordFields->addRow(program::Roles::All().at(static_cast<qsizetype>(i)), m_passwords[i]);
    }

    auto* save = Button(basic, "Command1", QStringLiteral("저장"));
    auto* close = Button(basic, "Command3", QStringLiteral("종료"));
    // Save and close are outside the reader frame and outside m_readerKeys, so they stay usable
    // during a font transfer.
    connect(save, &QPushButton::clicked, this, &SettingsWindow::Save);
    connect(close, &QPushButton::clicked, this, &SettingsWindow::CloseWindow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);

    // The display reader's set-up: four rows of a key beside its text box,
    // in two columns. Its caption reads "reader settings".
    m_readerFrame = new QGroupBox(QStringLiteral("畿쇱포\uE047零"), basic);
    m_readerFrame->setObjectName(QStringLiteral("Frame4"));
    auto* reader = new QGridLayout(m_readerFrame);
    // Four columns at least ReaderColumnWidth wide and four rows at least 26 pixels tall.
    for (int column = 0; column < 4; ++column)
        reader->setColumnMinimumWidth(column, ReaderColumnWidth);
    for (int row = 0; row < 4; ++row)
        reader->setRowMinimumHeight(row, 26);
    auto* fontKey = Button(m_readerFrame, "Command11", QStringLiteral("苟눈俚욋"));
    // The font choice is fixed on the simplified characters.
    m_simplified = new QRadioButton(QStringLiteral("숌 竟"), m_readerFrame);
    m_simplified->setObjectName(QStringLiteral("Option1"));
    // With both options hidden, DownloadFontLibrary always asks FontLibraryFile for the simplified
    // library.
    m_simplified->setChecked(true);
    m_simplified->hide();
    auto* traditional = new QRadioButton(QStringLiteral("런 竟"), m_readerFrame);
    traditional->setObjectName(QStringLiteral("Option2"));
    traditional->hide();
    auto* clockRead = Button(m_readerFrame, "Command5", QStringLiteral("뗍혤珂쇌"));
    m_clock = LineEdit(m_readerFrame, "Text6");
    auto* numberWrite = Button(m_readerFrame, "Command6", QStringLiteral("\uE047零뵀쯤"));
    m_numberToSet = LineEdit(m_readerFrame, "Text7");
    auto* numberRead = Button(m_readerFrame, "Command7", QStringLiteral("뗍혤뵀쯤"));
    m_numberRead = LineEdit(m_readerFrame, "Text8");
    auto* countRead = Button(m_readerFrame, "Command8", QStringLiteral("션쩌悧鑒"));
    m_recordCount = LineEdit(m_readerFrame, "Text9");
    auto* machineWrite = Button(m_readerFrame, "Command10", QStringLiteral("苟눈샙포斤口"));
    m_machineLine1 = LineEdit(m_readerFrame, "Text10");
    m_machineLine2 = LineEdit(m_readerFrame, "Text11");
    auto* note = new QLabel(QStringLiteral("瓊刻：샙포斤口롸2\uF909，첼\uF909離뜩7몸볶俚"), m_readerFrame);
    note->setObjectName(QStringLiteral("Label7"));
    note->setStyleSheet(QStringLiteral("color: #FF0000"));
    note->setWordWrap(true);
    // Tall enough for every line of the note in the narrowest column.
    note->setMinimumHeight(std::max(44, note->heightForWidth(ReaderColumnWidth)));
    // Ignored horizontally, so the note's own width hint cannot widen column 2; it wraps to
    // whatever width the grid gives it.
    note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* clockWrite = Button(m_readerFrame, "Command4", QStringLiteral("叫珂"));
    auto* endSession = Button(m_readerFrame, "Command9", QStringLiteral("써監繫祇"));
    auto* options = new QHBoxLayout;
    options->addWidget(m_simplified);
    options->addWidget(traditional);
    // Row by row: each row puts a key beside its box in columns 0 and 1, then another key and box
    // in columns 2 and 3. The note and the session-end key fill the last cells.
    reader->addWidget(fontKey, 0, 0);
    reader->addLayout(options, 0, 1);
    reader->addWidget(countRead, 0, 2);
    reader->addWidget(m_recordCount, 0, 3);
    reader->addWidget(clockRead, 1, 0);
    reader->addWidget(m_clock, 1, 1);
    reader->addWidget(machineWrite, 1, 2);
    reader->addWidget(m_machineLine1, 1, 3);
    reader->addWidget(numberWrite, 2, 0);
    reader->addWidget(m_numberToSet, 2, 1);
    reader->addWidget(note, 2, 2);
    reader->addWidget(m_machineLine2, 2, 3);
    reader->addWidget(numberRead, 3, 0);
    reader->addWidget(m_numberRead, 3, 1);
    reader->addWidget(clockWrite, 3, 2);
    reader->addWidget(endSession, 3, 3);
    // The eight reader keys that SetReaderKeysEnabled switches together.
    m_readerKeys = {clockWrite, clockRead, numberWrite, numberRead, countRead, endSession, machineWrite, fontKey};

    basic->setMinimumWidth(380);
    auto* basicLayout = new QVBoxLayout(basic);
    basicLayout->addLayout(fields);
    basicLayout->addWidget(passwordFrame);
    basicLayout->addLayout(buttons);
    basicLayout->addWidget(m_readerFrame);

    // The feature switches are always loaded and saved, but shown only where
    // the installation shows every menu; each is named after the menu items
    // it governs.
    auto* switches = new QGroupBox(QStringLiteral("기능설정"), this);
    switches->setObjectName(QStringLiteral("Frame3"));
    auto* switchLayout = new QVBoxLayout(switches);
    const char* const switchNames[4] = {"Check1", "Check2", "Check3", "Check4"};
    const QString switchCaptions[4] = {QStringLiteral("전자지도 설정"), QStringLiteral("순서별설정"),
                                       QStringLiteral("무순서설정"), QStringLiteral("멀티데이계획설정")};
    // Captions and object names are indexed alongside m_switches, in the same order as
    // SettingsForm::switches.
    for (size_t i = 0; i < m_switches.size(); ++i) {
        m_switches[i] = new QCheckBox(switchCaptions[i], switches);
        m_switches[i]->setObjectName(QString::fromLatin1(switchNames[i]));
        switchLayout->addWidget(m_switches[i]);
    }

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(switches);
    layout->addWidget(m_progress);

    // Each key sends its frame; the reply is shown when it comes.
    m_session = std::make_unique<displaydevice::ReaderSetupSession>(*m_port);
    // The port number is read at each click, so a port saved through Save is used by the next key
    // press.
    const auto comPort = [] { return program::Program().ComPort; };
    connect(clockWrite, &QPushButton::clicked, this,
            [this, comPort] { m_session->ClockWrite(comPort(), platform::Now()); });
    connect(clockRead, &QPushButton::clicked, this, [this, comPort] { m_session->ClockRead(comPort()); });
    connect(numberWrite, &QPushButton::clicked, this,
            [this, comPort] { m_session->ReaderNumberWrite(comPort(), m_numberToSet->text()); });
    connect(numberRead, &QPushButton::clicked, this, [this, comPort] {
        // Cleared first, so an old number does not stand while the reply is awaited.
        m_numberRead->clear();
        m_session->ReaderNumberRead(comPort());
    });
    connect(countRead, &QPushButton::clicked, this, [this, comPort] { m_session->RecordCountRead(comPort()); });
    connect(machineWrite, &QPushButton::clicked, this, [this, comPort] {
        // Sends both typed lines together with the program's database connection.
        m_session->MachineInfoWrite(comPort(), m_machineLine1->text(), m_machineLine2->text(),
                                    program::Program().DbConnection);
    });
    connect(endSession, &QPushButton::clicked, this, &SettingsWindow::EndSession);
    connect(fontKey, &QPushButton::clicked, this, &SettingsWindow::DownloadFontLibrary);
    // Replies arrive as session signals and are written straight into their text boxes.
    connect(m_session.get(), &displaydevice::ReaderSetupSession::clockRead, m_clock, &QLineEdit::setText);
    connect(m_session.get(), &displaydevice::ReaderSetupSession::readerNumberRead, m_numberRead,
            &QLineEdit::setText);
    connect(m_session.get(), &displaydevice::ReaderSetupSession::recordCountRead, m_recordCount,
            &QLineEdit::setText);
    connect(m_session.get(), &displaydevice::ReaderSetupSession::notice, this, [this](const QString& text) {
        platform::ShowMessage(this, text, readerlink::DisplayNoticeTitle, platform::MsgIcon::Information);
    });
    // Values fall inside the range that DownloadFontLibrary sets just before the transfer.
    connect(m_session.get(), &displaydevice::ReaderSetupSession::fontProgress, m_progress,
            &QProgressBar::setValue);
    connect(m_session.get(), &displaydevice::ReaderSetupSession::fontTransferEnded, this,
            &SettingsWindow::FontTransferEnded);

    // Load
    program::OpenDatabase();
    // The switches are still loaded and saved while the group is hidden.
    switches->setVisible(program::EveryMenuShown());
    m_progress->setValue(0);
    m_progress->hide();
    // Listed before LoadSettings, so a stored "COM1" to "COM12" selects its item; any other stored
    // text goes into the editable field.
    for (int n = 1; n <= 12; ++n)
        m_portText->addItem(QStringLiteral("COM%1").arg(n));
    LoadSettings();
    // Outside the Thorn series the reader keys, and with them the font transfer, cannot be
    // reached.
    if (program::Program().CurrentSeries.trimmed() != program::Series::Thorn) {
        m_readerFrame->hide(); // the window then ends below the buttons
    } else {
        // The window keeps the font transfer's bar room while it is hidden:
        // showing the bar must not squeeze the frame above (its red note
        // lost its last line).
        QSizePolicy keepRoom = m_progress->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        m_progress->setSizePolicy(keepRoom);
    }
    // The line settings are applied before the port number and before the port is opened.
    m_port->setSettings(QStringLiteral("57600,n,8,1"));
    // A ComPort that is not a number gives 0 through toInt.
    m_port->setPortNumber(program::Program().ComPort.toInt());
    if (!m_port->isOpen())
        m_port->open(); // the window works without its port
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::LoadSettings()
{
    // A new store on the current connection for each load; the password fields are never filled.
    const SettingsForm form = SettingsStore(program::Program().DbConnection).Load(program::Program().CurrentSeries);
    m_company->setText(form.companyName);
    // On the editable combo this also takes text that matches no listed item.
    m_portText->setCurrentText(form.portText);
    for (size_t i = 0; i < m_switches.size(); ++i)
        m_switches[i]->setChecked(form.switches[i]);
    m_machineLine1->setText(form.machineLine1);
    m_machineLine2->setText(form.machineLine2);
}

void SettingsWindow::Save()
{
    // Every field is taken from the widgets as they stand; empty password fields keep those roles'
    // passwords.
    SettingsForm form;
    form.companyName = m_company->text();
    form.portText = m_portText->currentText();
    for (size_t i = 0; i < m_switches.size(); ++i)
        form.switches[i] = m_switches[i]->isChecked();
    for (size_t i = 0; i < m_passwords.size(); ++i)
        form.passwords[i] = m_passwords[i]->text();
    form.machineLine1 = m_machineLine1->text();
    form.machineLine2 = m_machineLine2->text();
    try {
        SettingsStore(program::Program().DbConnection).Save(form, program::Program().CurrentSeries);
    } catch (const std::exception& error) { // the database's refusal, or a password that could not be hashed
        std::fprintf(stderr, "guardtour: settings: %s\n", error.what());
        platform::ShowMessage(this, QStringLiteral("설정을 저장하지 못했습니다. 저장된 설정은 바뀌지 않았습니다."),
                              platform::InfoTitle, platform::MsgIcon::Warning);
        // Returns before ComPort changes and before the password fields are cleared, so the typed
        // values stay for another try.
        return;
    }
    // ComPort changes only after a successful save and is passed in as the fallback. m_port keeps
    // the number it was given at construction.
    program::Program().ComPort = ComPortFromPortText(form.portText, program::Program().ComPort);
    // Cleared so that a second save does not store the same passwords again.
    for (QLineEdit* password : m_passwords)
        password->clear();
    platform::ShowMessage(this, QStringLiteral("설정이 저장되였음"), platform::InfoTitle, platform::MsgIcon::Information);
}

void SettingsWindow::EndSession()
{
    // Sends the session-end frame on the program's current ComPort.
    m_session->SessionEnd(program::Program().ComPort);
}

void SettingsWindow::DownloadFontLibrary()
{
    // Nothing else may talk to the reader while the packets go out.
    SetReaderKeysEnabled(false);
    // The range matches the number of font packets, so the bar fills as fontProgress counts them.
    m_progress->setRange(0, displaydevice::FontPacketCount);
    // Under the Thorn series the bar's room is already kept, so showing it does not resize the
    // frame above.
    m_progress->show();
    // The library file name is resolved against the program's folder.
    m_session->FontLibraryWrite(program::Program().ComPort,
                                platform::ProgramFile(displaydevice::FontLibraryFile(m_simplified->isChecked())));
}

void SettingsWindow::FontTransferEnded()
{
    // Called on the session's fontTransferEnded, which hides the bar and gives the keys back.
    m_progress->hide();
    SetReaderKeysEnabled(true);
}

void SettingsWindow::SetReaderKeysEnabled(bool enabled)
{
    // Applies to every key in m_readerKeys alike; the reader's text boxes stay editable.
    for (QPushButton* key : m_readerKeys)
        key->setEnabled(enabled);
}

void SettingsWindow::CloseWindow()
{
    // The session-end frame goes out while the port is still open; then the port is closed and the
    // dialog accepted.
    EndSession();
    m_port->close();
    accept();
}
