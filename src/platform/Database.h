#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Raised by every database operation that fails. Handlers that follow the
// program's "skip a failing step" rule catch it around that step.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0);
    int code() const { return m_code; }

private:
    int m_code;
};

// A query handed from one place to another (a list to the export, a window to
// a report): the SQL text with its values, which are always bound, never spliced.
struct SqlQuery {
    QString sql;
    QVariantList params;
};

// A condition on a column that the program names (never the user): equal to
// one value, or between two (both included); the values are bound.
struct ColumnCondition {
    QString column;
    QVariantList values;
};

class Database;

// The text of a stored value's UTF-8 bytes. A leading U+FEFF is part of the
// text as stored (a name pasted from a file may begin with one), not a
// byte-order mark to drop, so the text compares as its bytes do in SQL.
QString StoredText(QByteArrayView utf8);

// One prepared statement. Values are bound by position (1-based, as SQLite
// counts); QVariant null binds NULL, numbers bind as integers or reals, all
// else as text. A text is handed over from a buffer the statement keeps for
// each position, so that binding row after row allocates nothing.
class Statement {
public:
    Statement(std::shared_ptr<Database> db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    Statement& bind(int index, const QVariant& value);
    Statement& bindAll(const QVariantList& values);

    // Advances to the next row; false when there is none.
    bool step();
    // Runs a statement that returns no rows.
    void exec();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QStringList columnNames() const;
    QVariant value(int column) const;
    QVariant value(const QString& columnName) const;
    // Every value of the current row, in column order.
    QVariantList values() const;
    QString text(int column) const;
    QString text(const QString& columnName) const;
    // The value as the UTF-8 bytes SQLite holds for it (a number as its
    // text), empty for NULL, without a copy: valid until the next step.
    // For scans that look at most rows only to pass them by.
    QByteArrayView utf8(int column) const;
    qint64 int64(int column) const;
    bool isNull(int column) const;

private:
    int indexOf(const QString& columnName) const;
    int bindText(int index, QStringView text);

    std::shared_ptr<Database> m_db;
    sqlite3_stmt* m_stmt = nullptr;
    // The UTF-8 of the text bound at each position, until it is bound anew.
    std::vector<std::string> m_texts;
};

// The encrypted database file. Held by shared_ptr: a connection that has been
// replaced stays open as long as a statement or model still uses it.
class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file with the given key and proves the key by reading
    // the schema. Throws DbError when the file is missing or the key is wrong,
    // and refuses an empty key: the program's data is never kept in the clear.
    static std::shared_ptr<Database> open(const QString& path, const QByteArray& key);
    // Creates the file when it does not exist (the database tool and tests).
    static std::shared_ptr<Database> create(const QString& path, const QByteArray& key);
    // A database without encryption, asked for by name: an in-memory scratch
    // database (":memory:"), or a plain file a test needs.
    static std::shared_ptr<Database> createUnencrypted(const QString& path);

    QString path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    Statement prepare(const QString& sql);
    // Runs one statement with bound values; returns the rows it changed.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs several statements without values (schema scripts).
    void execScript(const QString& script);
    // The first column of the first row, or an invalid QVariant without a row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertId() const;
    bool hasTable(const QString& table);
    QStringList tables();

    QString lastErrorText() const;

private:
    Database(sqlite3* db, QString path);
    static std::shared_ptr<Database> openWith(const QString& path, const QByteArray& key, int flags);

    sqlite3* m_db = nullptr;
    QString m_path;
};

// Groups writes that belong together; rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(std::shared_ptr<Database> db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    std::shared_ptr<Database> m_db;
    bool m_done = false;
};

// Detaches a database attached to db under name when it goes, after rolling
// back a transaction still open on the connection; errors are ignored there.
// detach() detaches at once and throws DbError when it cannot.
class AttachedDatabase {
public:
    AttachedDatabase(std::shared_ptr<Database> db, QString name);
    ~AttachedDatabase();
    AttachedDatabase(const AttachedDatabase&) = delete;
    AttachedDatabase& operator=(const AttachedDatabase&) = delete;
    void detach();

private:
    std::shared_ptr<Database> m_db;
    QString m_name;
    bool m_detached = false;
};

// A table or column name for SQL that cannot bind names: in double quotes,
// a quote inside it doubled.
QString QuotedName(const QString& name);

// Reads every row of a query into memory: the column names (aliases) and the
// values, row by row. For exports and reports, whose rows are needed whole.
struct QueryRows {
    QStringList columns;
    std::vector<QVariantList> rows;
};
QueryRows ReadAll(const std::shared_ptr<Database>& db, const SqlQuery& query);

} // namespace platform
