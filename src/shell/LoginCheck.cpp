/*
 * Checks a typed role name and password against gtlogin and returns one Result per outcome,
 * showing its own messages. The name must be one of the three roles before the table is read. A
 * stored hash of an unaccepted cost is refused before any verification runs. Only a verified
 * password writes the role into the program state.
 */
#include "shell/LoginCheck.h"

#include "platform/MessageBox.h"
#include "platform/PasswordHash.h"
#include "program/ProgramState.h"
#include "program/Roles.h"

#include <optional>

namespace {

void Notice(QWidget* parent, const QString& text)
{
    platform::ShowMessage(parent, text, platform::InfoTitle, platform::MsgIcon::Question);
}

} // namespace

LoginCheck::LoginCheck(std::shared_ptr<platform::Database> db) : m_db(std::move(db)) {}

LoginCheck::Result LoginCheck::Run(const QString& nameText, const QString& passwordText,
                                   QWidget* messageParent)
{
    // Surrounding spaces are dropped from the name. The password is trimmed the same way before
    // verification.
    const QString name = nameText.trimmed();
    if (name.isEmpty()) {
        Notice(messageParent, QStringLiteral("사용자를 반드시 선택하여주세요"));
        return Result::NoName;
    }

    // Only the three roles may log in: a row under any other name would be a
    // login that no role rule restricts.
    std::optional<QString> storedHash;
    if (program::Roles::All().contains(name)) {
        // Without a connection the check ends as Failed and shows no message.
        if (!m_db)
            return Result::Failed;
        try {
            platform::Statement query = m_db->prepare(QStringLiteral("SELECT psw FROM gtlogin WHERE name = ?"));
            query.bind(1, name);
            // A role with no row leaves storedHash empty, which is reported the same way as a name
            // that is not a role.
            if (query.step())
                storedHash = query.text(0);
        } catch (const platform::DbError&) {
            return Result::Failed;
        }
    }
    if (!storedHash) {
        Notice(messageParent, QStringLiteral("이런 사용자명이 존해하지 않습니다"));
        return Result::UnknownName;
    }

    // Such a hash is never computed: a costly one would stall the login for
    // minutes.
    if (platform::CheckStoredPassword(*storedHash) == platform::StoredPassword::UnacceptedCost) {
        platform::ShowMessage(messageParent,
                              QStringLiteral("이 사용자의 비밀번호가 이 프로그램이 받지 않는 비용으로 저장되어 있어 "
                                             "확인하지 않았습니다(받는 범위: %1). 최고관리자가 시스템설정에서 이 "
                                             "사용자의 비밀번호를 다시 정해야 합니다.")
                                  .arg(platform::AcceptedHashCostText()),
                              platform::InfoTitle, platform::MsgIcon::Warning);
        return Result::UnacceptedHash;
    }
    bool matches = false;
    try {
        matches = platform::VerifyPassword(*storedHash, passwordText.trimmed());
    } catch (const std::exception&) {
        return Result::Failed;
    }
    if (!matches) {
        Notice(messageParent, QStringLiteral("틀린 비밀번호이오니 다시 입력하여주세요"));
        return Result::WrongPassword;
    }
    // The only place the role is recorded; every other result leaves UserRole as it was.
    program::Program().UserRole = name;
    return Result::LoggedIn;
}
