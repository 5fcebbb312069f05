#pragma once

#include "platform/Database.h"

#include <QString>

#include <memory>

class QWidget;

// The login check of the login window: the typed role name and password
// against the role rows of gtlogin. Shows its own messages; on success it
// records the role in UserRole.
class LoginCheck {
public:
    enum class Result {
        LoggedIn,
        NoName,        // nothing typed or chosen
        UnknownName,   // not a role, or no row for it
        WrongPassword, // the password box is to be emptied
        UnacceptedHash, // the role's stored hash has a cost the program does not accept
        Failed,        // the check could not run; it ends silently
    };

    explicit LoginCheck(std::shared_ptr<platform::Database> db);

    Result Run(const QString& nameText, const QString& passwordText, QWidget* messageParent = nullptr);

private:
    std::shared_ptr<platform::Database> m_db;
};
