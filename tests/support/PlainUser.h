#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

// A user without the superuser's power over files, for the cases that only
// such a user meets (a folder it may not write, a file it may not read):
// this process's own user, or, when the tests run as root, "nobody", whom a
// forked child becomes.
class PlainUser {
public:
    // Nothing when the tests run as root and there is no "nobody" to become.
    static std::optional<PlainUser> Find();

    uid_t uid() const { return m_uid; }
    // Whether the user is another than this process's (the tests run as root).
    bool isAnother() const { return !m_inProcess; }
    // Makes the user the owner of path (the superuser alone can).
    bool own(const QString& path) const;
    // Lets the user pass through the test's temporary folders above path.
    bool reach(const QString& path) const;
    // Runs body as the user and gives what it returned: in this process when
    // it is the user's own, otherwise in a child that became the user.
    // Nothing when the child could not become the user or did not finish.
    std::optional<QByteArray> run(const std::function<QByteArray()>& body) const;

private:
    PlainUser(uid_t uid, gid_t gid, bool inProcess)
        : m_uid(uid), m_gid(gid), m_inProcess(inProcess)
    {
    }

    uid_t m_uid;
    gid_t m_gid;
    bool m_inProcess;
};
