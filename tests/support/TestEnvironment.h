#pragma once

#include "platform/Database.h"
#include "platform/MessageBox.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private program folder, configuration folder and runtime folder for one
// test, with the environment pointed at them. With a database, it is a new
// delivered database with its own key, and the program-wide state is reset.
class TestEnvironment {
public:
    enum class WithDatabase { Yes, No };
    explicit TestEnvironment(WithDatabase withDatabase = WithDatabase::Yes);
    ~TestEnvironment();

    QString programFolder() const;
    QString configFolder() const;
    QString databasePath() const;
    QByteArray key() const { return m_key; }

    // A second connection of the test's own (the program keeps its own in
    // Program().DbConnection after OpenDatabase).
    std::shared_ptr<platform::Database> open() const;

    // Records and answers every message box for the lifetime of the test.
    platform::MessageRecorder& messages() { return *m_messages; }

private:
    QTemporaryDir m_root;
    QByteArray m_key;
    std::unique_ptr<platform::MessageRecorder> m_messages;
};

// The end of the program (after "DB접속 실패" and the exit paths) becomes this
// exception inside tests.
struct ProgramEnded {
    int code;
};

// Path of a program built beside the tests (reader-sim, guardtour-db, ...).
QString BuiltProgram(const QString& name);
