/*
 * Wraps the SQLite C API in owners that throw DbError with SQLite's result code. Database holds
 * one connection, made only through openWith, which keys the file and proves the key with a first
 * read. Statement holds a prepared statement and a shared_ptr to its Database, so the connection
 * outlives every statement made from it; exec, scalar, tables and ReadAll all go prepare, bind,
 * step. Transaction and AttachedDatabase undo their work in their destructors unless commit() or
 * detach() ran first.
 */
#include "platform/Database.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <sqlite3.h>

namespace platform {

DbError::DbError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), m_code(code)
{
}

QString StoredText(QByteArrayView utf8)
{
    // Qt's UTF-8 decoding drops a leading byte-order mark; only a text that
    // begins with one is given to a decoder told to keep it.
    if (!utf8.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8);
    // Stateless keeps no state between calls; ConvertInitialBom turns the leading mark into U+FEFF
    // instead of skipping it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

// ---------------------------------------------------------------- Database

Database::Database(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}

Database::~Database()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

std::shared_ptr<Database> Database::openWith(const QString& path, const QByteArray& key, int flags)
{
    sqlite3* raw = nullptr;
    const QByteArray nativePath = path.toUtf8();
    // On failure SQLite usually still hands back a handle to carry the message; it is closed
    // before the throw, and raw is null only when SQLite could not allocate one.
    int rc = sqlite3_open_v2(nativePath.constData(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("cannot open");
        sqlite3_close_v2(raw);
        throw DbError(QStringLiteral("%1: %2").arg(path, message), rc);
    }
    std::shared_ptr<Database> db(new Database(raw, path));
    if (!key.isEmpty()) {
        // The key must be set before anything reads the file. An empty key skips this; open and
        // create reject one through RequireKey, so only createUnencrypted gets here without a key.
        rc = sqlite3_key(raw, key.constData(), static_cast<int>(key.size()));
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("cannot key %1").arg(path), rc);
    }
    // A locked file is retried for up to 2000 ms before a statement fails with SQLITE_BUSY.
    sqlite3_busy_timeout(raw, 2000);
    // A wrong key only shows at the first read of the file.
    db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    db->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    return db;
}

namespace {

void RequireKey(const QString& path, const QByteArray& key)
{
    if (key.isEmpty())
        throw DbError(QStringLiteral("%1: no database key, not opened unencrypted").arg(path), SQLITE_AUTH);
}

} // namespace

std::shared_ptr<Database> Database::open(const QString& path, const QByteArray& key)
{
    RequireKey(path, key);
    // Without SQLITE_OPEN_CREATE SQLite would fail too; checking first gives the message a plain
    // cause and the code SQLITE_CANTOPEN.
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("%1: no such database file").arg(path), SQLITE_CANTOPEN);
    return openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
}

std::shared_ptr<Database> Database::create(const QString& path, const QByteArray& key)
{
    RequireKey(path, key);
    return openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
}

std::shared_ptr<Database> Database::createUnencrypted(const QString& path)
{
    return openWith(path, QByteArray(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
}

Statement Database::prepare(const QString& sql)
{
    // shared_from_this needs the object owned by a shared_ptr, which holds because the constructor
    // is private and openWith creates each one in a shared_ptr.
    return Statement(shared_from_this(), sql);
}

int Database::exec(const QString& sql, const QVariantList& params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    st.exec();
    // sqlite3_changes counts only rows of the latest INSERT, UPDATE or DELETE on the connection;
    // after other statements it still reports that earlier count.
    return sqlite3_changes(m_db);
}

void Database::execScript(const QString& script)
{
    char* error = nullptr;
    const QByteArray utf8 = script.toUtf8();
    // Runs the statements in turn and stops at the first error; SQLite allocates the message, so
    // it is released with sqlite3_free.
    const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : lastErrorText();
        sqlite3_free(error);
        throw DbError(message, rc);
    }
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    // A NULL in the first column also comes back as an invalid QVariant from value(), so it looks
    // the same as no row.
    if (!st.step())
        return {};
    return st.value(0);
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool Database::hasTable(const QString& table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                  {table}).toInt() > 0;
}

QStringList Database::tables()
{
    QStringList names;
    Statement st = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (st.step())
        names << st.text(0);
    return names;
}

QString Database::lastErrorText() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

// ---------------------------------------------------------------- Statement

Statement::Statement(std::shared_ptr<Database> db, const QString& sql) : m_db(std::move(db))
{
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement in sql is compiled; several statements go through execScript.
    const int rc = sqlite3_prepare_v2(m_db->handle(), utf8.constData(), utf8.size(), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = m_db->lastErrorText();
        // The destructor does not run after a throw from a constructor, so the statement is
        // released here.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(QStringLiteral("%1 [%2]").arg(message, sql), rc);
    }
    // One buffer per parameter: position n uses m_texts[n-1], and the count is the largest
    // position in the SQL.
    m_texts.resize(std::size_t(sqlite3_bind_parameter_count(m_stmt)));
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(std::move(other.m_db)), m_stmt(other.m_stmt), m_texts(std::move(other.m_texts))
{
    // The moved-from statement holds no handle, so its destructor finalizes nothing.
    other.m_stmt = nullptr;
}

Statement& Statement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    // An invalid QVariant and a null one of any type both bind NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QString:
            // A QString goes through the position's own buffer; every other type below is copied
            // by SQLite (SQLITE_TRANSIENT).
            rc = bindText(index, *static_cast<const QString*>(value.constData()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(m_db->lastErrorText(), rc);
    return *this;
}

int Statement::bindText(int index, QStringView text)
{
    // SQLite itself refuses the position with SQLITE_RANGE, which bind turns into a DbError.
    if (index < 1 || index > int(m_texts.size()))
        return sqlite3_bind_text(m_stmt, index, "", 0, SQLITE_TRANSIENT); // refused as out of range
    std::string& utf8 = m_texts[std::size_t(index - 1)];
    // clear keeps the capacity, so a text no longer than the last one at this position allocates
    // nothing.
    utf8.clear();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Characters of the Basic Multilingual Plane are encoded here: é (U+00E9) becomes C3 A9, €
        // (U+20AC) becomes E2 82 AC.
        if (u < 0x80) {
            utf8.push_back(char(u));
        } else if (u < 0x800) {
            utf8.push_back(char(0xC0 | (u >> 6)));
            utf8.push_back(char(0x80 | (u & 0x3F)));
        } else if (QChar::isSurrogate(u)) {
            // Pairs, and halves without their other, as Qt writes them.
            const QByteArray own = text.toUtf8();
            // Everything written so far is replaced by Qt's encoding of the whole text, and the
            // loop ends.
            utf8.assign(own.constData(), std::size_t(own.size()));
            break;
        } else {
            utf8.push_back(char(0xE0 | (u >> 12)));
            utf8.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            utf8.push_back(char(0x80 | (u & 0x3F)));
        }
    }
    // SQLITE_STATIC holds because the buffer stays untouched until this position is bound again or
    // the statement goes.
    return sqlite3_bind_text(m_stmt, index, utf8.data(), int(utf8.size()), SQLITE_STATIC);
}

Statement& Statement::bindAll(const QVariantList& values)
{
    // Values past the statement's parameters throw through SQLITE_RANGE; positions without a value
    // keep their earlier binding, NULL at first.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

bool Statement::step()
{
    // Any other result, such as SQLITE_BUSY after the timeout or a constraint failure, throws.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError(m_db->lastErrorText(), rc);
}

void Statement::exec()
{
    while (step()) {
    }
}

void Statement::reset()
{
    // The statement stays compiled for another run; every parameter becomes NULL again, while
    // m_texts keeps its buffers for reuse.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QStringList Statement::columnNames() const
{
    QStringList names;
    for (int i = 0; i < columnCount(); ++i)
        names << columnName(i);
    return names;
}

QVariant Statement::value(int column) const
{
    // Converts by the storage class of the value in the current row, not by the column's declared
    // type.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        return QVariant(QByteArray(static_cast<const char*>(data), size));
    }
    default: {
        // The default case covers SQLITE_TEXT; StoredText keeps a leading U+FEFF.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        const int size = sqlite3_column_bytes(m_stmt, column);
        return QVariant(StoredText(QByteArrayView(text, size)));
    }
    }
}

int Statement::indexOf(const QString& columnName) const
{
    // The first name that matches without regard to case wins; a missing name throws DbError with
    // code 0.
    for (int i = 0; i < columnCount(); ++i)
        if (this->columnName(i).compare(columnName, Qt::CaseInsensitive) == 0)
            return i;
    throw DbError(QStringLiteral("no column %1").arg(columnName));
}

QVariant Statement::value(const QString& columnName) const
{
    return value(indexOf(columnName));
}

QString Statement::text(int column) const
{
    return value(column).toString();
}

QString Statement::text(const QString& columnName) const
{
    return value(columnName).toString();
}

QByteArrayView Statement::utf8(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // SQLite turns a number into its text here and returns null for NULL; text is fetched before
    // its byte count, as SQLite requires.
    return QByteArrayView(text, text ? sqlite3_column_bytes(m_stmt, column) : 0);
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QVariantList Statement::values() const
{
    const int columns = columnCount();
    QVariantList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c)
        row << value(c);
    return row;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(std::shared_ptr<Database> db) : m_db(std::move(db))
{
    // IMMEDIATE takes the write lock at once, so a busy file fails here after the timeout rather
    // than at the first write.
    m_db->exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            // Reached when commit() was not called or threw; a destructor must not throw, so the
            // error is dropped.
            m_db->exec(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
            // Nothing more can be done about a failed rollback here.
        }
    }
}

void Transaction::commit()
{
    m_db->exec(QStringLiteral("COMMIT"));
    // Set only after COMMIT succeeds, so a failed commit is still rolled back by the destructor.
    m_done = true;
}

AttachedDatabase::AttachedDatabase(std::shared_ptr<Database> db, QString name)
    : m_db(std::move(db)), m_name(std::move(name))
{
}

AttachedDatabase::~AttachedDatabase()
{
    if (m_detached)
        return;
    try {
        // A database cannot be detached inside a transaction.
        if (!sqlite3_get_autocommit(m_db->handle()))
            m_db->exec(QStringLiteral("ROLLBACK"));
        // DETACH takes an expression, so the name can be bound rather than quoted.
        m_db->exec(QStringLiteral("DETACH DATABASE ?"), {m_name});
    } catch (const DbError&) {
        // Nothing more can be done about it here.
    }
}

void AttachedDatabase::detach()
{
    m_db->exec(QStringLiteral("DETACH DATABASE ?"), {m_name});
    m_detached = true;
}

QString QuotedName(const QString& name)
{
    QString escaped = name;
    // For example, a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QueryRows ReadAll(const std::shared_ptr<Database>& db, const SqlQuery& query)
{
    QueryRows result;
    Statement st = db->prepare(query.sql);
    st.bindAll(query.params);
    // Column names are known once the statement is prepared, before any row is read.
    result.columns = st.columnNames();
    while (st.step())
        result.rows.push_back(st.values());
    return result;
}

} // namespace platform
