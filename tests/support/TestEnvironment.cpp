/*
 * Gives each test a fresh temporary root with home, config, data and runtime folders, and points
 * the program's variable and the XDG variables at them. The program's global state, end handler,
 * clock, ticks and delay override are reset both on construction and on destruction. When a
 * database is asked for, the key is made and the database created in the program folder, and
 * open() then opens it with that key. BuiltProgram finds a helper executable in the build tree.
 */
#include "support/TestEnvironment.h"

#include "link/Delay.h"
#include "platform/Clock.h"
#include "platform/Installation.h"
#include "program/DatabaseSetup.h"
#include "program/ProgramState.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TestEnvironment::TestEnvironment(WithDatabase withDatabase)
    : m_messages(std::make_unique<platform::MessageRecorder>())
{
    // If the temporary root could not be made, the test is marked failed but construction goes on.
    EXPECT_TRUE(m_root.isValid());
    const QDir root(m_root.path());
    for (const char* sub : {"home", "config", "data", "runtime"})
        root.mkpath(QString::fromLatin1(sub));
    qputenv("GUARDTOUR_HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toLocal8Bit());
    // Owner-only whatever the umask: the program refuses a program folder
    // others may write, and a runtime folder is private.
    for (const char* sub : {"home", "runtime"})
        QFile::setPermissions(root.filePath(QString::fromLatin1(sub)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Unset so that no key file named by the surrounding environment reaches the program.
    qunsetenv("GUARDTOUR_DB_KEY_FILE");

    // Resetting here and again in the destructor keeps one test's state and hooks out of the next.
    program::Program() = program::ProgramState();
    // Ending the program throws ProgramEnded with its exit code, so a test can catch it where the
    // process would otherwise exit.
    program::SetEndProgramHandler([](int code) { throw ProgramEnded{code}; });
    platform::SetClock({});
    platform::SetTicks({});
    readerlink::SetDelayOverride({});

    if (withDatabase == WithDatabase::Yes) {
        // The key must exist before the database is created with it, and open() later reuses the
        // same key.
        m_key = platform::EnsureDatabaseKey();
        DatabaseSetup::CreateOrUpgrade(databasePath(), m_key);
    }
}

TestEnvironment::~TestEnvironment()
{
    program::Program() = program::ProgramState();
    program::SetEndProgramHandler({});
    platform::SetClock({});
    platform::SetTicks({});
    readerlink::SetDelayOverride({});
}

QString TestEnvironment::programFolder() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("home"));
}

QString TestEnvironment::configFolder() const
{
    return platform::ConfigFolder();
}

QString TestEnvironment::databasePath() const
{
    return QDir(programFolder()).filePath(QStringLiteral("MAIN.MDB"));
}

std::shared_ptr<platform::Database> TestEnvironment::open() const
{
    return platform::Database::open(databasePath(), m_key);
}

QString BuiltProgram(const QString& name)
{
    const QDir build(QStringLiteral(GUARDTOUR_BINARY_DIR));
    // The candidates are tried in order: tools/name/name, then tools/name, then src/name. The
    // first executable one wins; if none is found, the empty result leaves ReaderSimulator not
    // started.
    for (const QString& candidate : {build.filePath(QStringLiteral("tools/%1/%1").arg(name)),
                                     build.filePath(QStringLiteral("tools/%1").arg(name)),
                                     build.filePath(QStringLiteral("src/%1").arg(name))}) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return {};
}
