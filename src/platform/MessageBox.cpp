/*
 * Sends every message box through one process-wide handler. When a handler is set, it answers the
 * request; otherwise ShowDialog builds a modal QMessageBox from the request and maps the clicked
 * button back to an MsgAnswer. MessageRecorder installs itself as that handler for its lifetime,
 * records each request and answers from a first-in, first-out queue. Destroying any recorder
 * restores the real dialog.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace platform {

namespace {

MessageHandler& Handler()
{
    // A function-local static, built on first use, so it exists before any call.
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon ToQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQt(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    case MsgAnswer::Closed: break;
    }
    // Closed maps to NoButton, which matches no button of the box, so no default is set for it.
    return QMessageBox::NoButton;
}

MsgAnswer ShowDialog(QWidget* parent, const MessageRequest& request)
{
    QMessageBox box(parent);
    box.setIcon(ToQt(request.icon));
    box.setText(request.text);
    // A request without a title gets an empty window title.
    box.setWindowTitle(request.title.value_or(QString()));
    switch (request.buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The default is applied only when the box has that button: default Ok on a YesNo box is
    // ignored.
    if (const auto def = ToQt(request.defaultButton); box.button(def))
        box.setDefaultButton(def);
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    // Any other result, such as closing the box without a button, reads as Closed.
    default: return MsgAnswer::Closed;
    }
}

} // namespace

MsgAnswer ShowMessage(QWidget* parent, const MessageRequest& request)
{
    if (Handler())
        return Handler()(parent, request);
    return ShowDialog(parent, request);
}

MsgAnswer ShowMessage(QWidget* parent, const QString& text, const std::optional<QString>& title,
                      MsgIcon icon, MsgButtons buttons, MsgAnswer defaultButton)
{
    return ShowMessage(parent, MessageRequest{text, title, icon, buttons, defaultButton});
}

void SetMessageHandler(MessageHandler handler)
{
    Handler() = std::move(handler);
}

MessageRecorder::MessageRecorder()
{
    // The handler captures this, which is why the recorder cannot be copied.
    SetMessageHandler([this](QWidget*, const MessageRequest& request) {
        m_shown.push_back(request);
        if (!m_answers.empty()) {
            const MsgAnswer answer = m_answers.front();
            // Queued answers are used oldest first.
            m_answers.erase(m_answers.begin());
            return answer;
        }
        // An OK box answers Ok whatever its default; other boxes answer their default, which may
        // be Closed.
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : request.defaultButton;
    });
}

MessageRecorder::~MessageRecorder()
{
    // The empty handler sends later messages to the real dialog again.
    SetMessageHandler({});
}

QStringList MessageRecorder::texts() const
{
    QStringList result;
    for (const auto& request : m_shown)
        result << request.text;
    return result;
}

} // namespace platform
