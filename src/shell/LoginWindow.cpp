/*
 * The first window: an editable role list and a password box, checked through LoginCheck. A
 * successful check marks the window as logged in, closes it and opens the maximised main window.
 * Closing it any other way ends the program. The database is opened while the window loads and
 * closed in closeEvent, which runs on both paths.
 */
#include "shell/LoginWindow.h"

#include "program/ProgramState.h"
#include "program/Roles.h"
#include "shell/LoginCheck.h"
#include "shell/MainWindow.h"
#include "shell/ProgramEmblem.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

LoginWindow::LoginWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    // Deleted once closed, so the window does not outlive a login or a cancel.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("사용자등록"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* emblem = new QLabel(this);
    emblem->setObjectName(QStringLiteral("Image1"));
    emblem->setPixmap(ProgramEmblem(72));

    auto* roleLabel = new QLabel(QStringLiteral("사용자권한"), this);
    roleLabel->setObjectName(QStringLiteral("Label1"));
    m_role = new QComboBox(this);
    m_role->setObjectName(QStringLiteral("Combo1"));
    // Editable so a name can be typed as well as chosen. LoginCheck trims the text and refuses
    // anything that is not a role.
    m_role->setEditable(true);
    // Enter in the role box neither adds the text to the list nor logs in.
    m_role->setInsertPolicy(QComboBox::NoInsert);

    auto* passwordLabel = new QLabel(QStringLiteral("비밀번호"), this);
    passwordLabel->setObjectName(QStringLiteral("Label2"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Text2"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"

    auto* ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setObjectName(QStringLiteral("Command2"));

    auto* fields = new QGridLayout;
    fields->addWidget(roleLabel, 0, 0);
    fields->addWidget(m_role, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);
    fields->setColumnMinimumWidth(1, 180);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    fields->addLayout(buttons, 2, 0, 1, 2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(18);
    layout->addWidget(emblem, 0, Qt::AlignTop);
    layout->addLayout(fields);
    // With a fixed size constraint the window takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &LoginWindow::CheckLogin);
    // Enter in the password box checks the login just like the OK button.
    connect(m_password, &QLineEdit::returnPressed, this, &LoginWindow::CheckLogin);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    Load();

    adjustSize();
    // Centred on the primary screen's available area once adjustSize has fixed the size. With no
    // primary screen it stays where it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void LoginWindow::Load()
{
    program::OpenDatabase();
    m_role->addItems(program::Roles::All());
    // The first role is preselected, so normally only the password needs typing.
    m_role->setCurrentIndex(0);
}

bool LoginWindow::event(QEvent* event)
{
    // Whenever the window becomes active the password box takes the focus.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        m_password->setFocus();
    return QWidget::event(event);
}

void LoginWindow::CheckLogin()
{
    LoginCheck check(program::Program().DbConnection);
    switch (check.Run(m_role->currentText(), m_password->text(), this)) {
    case LoginCheck::Result::WrongPassword:
        // Only a wrong password clears the box; every other result keeps what was typed.
        m_password->clear();
        return;
    case LoginCheck::Result::LoggedIn: {
        // Set before close() because closeEvent reads it to decide whether to end the program.
        m_loggedIn = true;
        close();
        // Created without a parent, so it lives on after this window deletes itself on close.
        auto* mainWindow = new MainWindow;
        mainWindow->showMaximized();
        return;
    }
    default:
        return;
    }
}

void LoginWindow::closeEvent(QCloseEvent* event)
{
    // Runs on every close, including the one after a successful login.
    program::CloseDatabase();
    event->accept();
    // Closing without a login ends the program: no other window is open.
    if (!m_loggedIn)
        program::EndProgram(0);
}
