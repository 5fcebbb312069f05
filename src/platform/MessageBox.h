#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

// The title of the Korean windows' notices.
inline const QString InfoTitle = QStringLiteral("인포메이션");
// The title of the display reader's notices.
inline const QString DisplayNoticeTitle = QStringLiteral("瓊刻");

enum class MsgIcon { None, Information, Question, Warning, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Closed };

// Everything a message box shows. A box "without a title" has no title of its
// own (std::nullopt), which is not the same as an empty title in the texts.
struct MessageRequest {
    QString text;
    std::optional<QString> title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultButton = MsgAnswer::Ok;
};

// Every message box of the program goes through here, so tests can read the
// text and answer it.
MsgAnswer ShowMessage(QWidget* parent, const MessageRequest& request);

// Shorthands for the common kinds.
MsgAnswer ShowMessage(QWidget* parent, const QString& text, const std::optional<QString>& title,
                      MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                      MsgAnswer defaultButton = MsgAnswer::Ok);

using MessageHandler = std::function<MsgAnswer(QWidget* parent, const MessageRequest&)>;
// Replaces the real dialog (tests); an empty handler restores it.
void SetMessageHandler(MessageHandler handler);

// A test double: records every box and answers from a queue, then with the
// default answer (OK for an OK box, the default button otherwise).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void setNextAnswer(MsgAnswer answer) { m_answers.push_back(answer); }
    const std::vector<MessageRequest>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    std::vector<MessageRequest> m_shown;
    std::vector<MsgAnswer> m_answers;
};

} // namespace platform
