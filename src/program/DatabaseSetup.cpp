#include "program/DatabaseSetup.h"

#include "platform/PasswordHash.h"
#include "program/Roles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace DatabaseSetup {

QString SchemaText()
{
    QFile file(QStringLiteral(":/schema/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw platform::DbError(QStringLiteral("the schema is missing from the program"));
    return QString::fromUtf8(file.readAll());
}

namespace {

// The names that pattern's first group takes in the schema, in its order.
QStringList SchemaNames(const QRegularExpression& pattern)
{
    QStringList names;
    auto it = pattern.globalMatch(SchemaText());
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

QStringList SchemaIndexes()
{
    static const QRegularExpression index(QStringLiteral("CREATE (?:UNIQUE )?INDEX IF NOT EXISTS (\\w+)"));
    return SchemaNames(index);
}

} // namespace

QStringList SchemaTables()
{
    static const QRegularExpression table(QStringLiteral("CREATE TABLE IF NOT EXISTS (\\w+)"));
    return SchemaNames(table);
}

namespace {

// The columns of a table as the database (or its attached database schema)
// has them; none when it has no such table. The names are the program's own
// (a pragma takes no bound values).
std::vector<Column> ColumnsOf(platform::Database& db, const QString& table, const QString& schema = QStringLiteral("main"))
{
    std::vector<Column> columns;
    platform::Statement st = db.prepare(
        QStringLiteral("PRAGMA %1.table_info(%2)").arg(platform::QuotedName(schema), platform::QuotedName(table)));
    // cid, name, type, notnull, dflt_value, pk
    while (st.step())
        columns.push_back({st.text(1), st.text(2), st.text(4), st.value(5).toInt() != 0});
    return columns;
}

bool Keyed(const std::vector<Column>& columns)
{
    return std::any_of(columns.begin(), columns.end(), [](const Column& column) { return column.primaryKey; });
}

const Column* Find(const std::vector<Column>& columns, const QString& name)
{
    for (const Column& column : columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// The columns of the schema's table `wanted` that the table `present` lacks.
std::vector<const Column*> MissingColumns(const std::vector<Column>& present, const std::vector<Column>& wanted)
{
    std::vector<const Column*> missing;
    for (const Column& column : wanted)
        if (!Find(present, column.name))
            missing.push_back(&column);
    return missing;
}

// Adds the columns of the schema that the database's own tables lack. Names,
// types and defaults come from the schema, never from the database.
void AddMissingColumns(platform::Database& db)
{
    for (const auto& [table, wanted] : SchemaShape()) {
        const std::vector<Column> present = ColumnsOf(db, table);
        if (present.empty())
            continue; // the schema script creates the whole table
        for (const Column* missing : MissingColumns(present, wanted)) {
            const Column& column = *missing;
            if (column.primaryKey)
                throw platform::DbError(QStringLiteral("%1 has no %2, which cannot be added").arg(table, column.name));
            QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                              .arg(platform::QuotedName(table), platform::QuotedName(column.name), column.type);
            if (!column.defaultValue.isEmpty())
                sql += QStringLiteral(" DEFAULT ") + column.defaultValue;
            db.exec(sql);
        }
    }
}

void RefuseOtherShape(const std::shared_ptr<platform::Database>& db)
{
    const QStringList problems = ShapeProblems(db);
    if (!problems.isEmpty())
        throw platform::DbError(QStringLiteral("%1 is not a database of this program: %2")
                                    .arg(db->path(), problems.join(QStringLiteral("; "))));
}

// The one upgrade, inside the caller's transaction, of the tool and of the
// program's opening alike.
void UpgradeSchema(platform::Database& db)
{
    // Columns first: the script's indexes may name columns an older table lacks.
    AddMissingColumns(db);
    db.execScript(SchemaText());
}

// The RFID reader's ten keys name their events through these rows, in order.
const char* const KeyedEvents[10] = {
    "이상없음", "화재", "누수", "도난", "파손", "출입문 개방", "전기 이상", "가스 누출", "침입", "기타",
};

void InsertMissingRoles(platform::Database& db)
{
    for (const QString& role : program::Roles::All()) {
        if (db.scalar(QStringLiteral("SELECT count(*) FROM gtlogin WHERE name = ?"), {role}).toInt() > 0)
            continue;
        // Each role's hash of the empty password gets a salt of its own.
        db.exec(QStringLiteral("INSERT INTO gtlogin (name, psw) VALUES (?, ?)"),
                {role, platform::HashPassword(QString())});
    }
}

void InsertDeliveredRows(platform::Database& db)
{
    db.exec(QStringLiteral("INSERT INTO gtsys (gsmc, ckh, dzdt, yxjhgn, wxjhgn, dtjhgn, sblb, sfcf, zwjm) "
                           "VALUES ('', 'COM1', '1', '1', '1', '1', 'Moss시리즈', '', '')"));
    for (int key = 0; key < 10; ++key) {
        const QString code = QStringLiteral("00000000000%1").arg(key);
        if (db.scalar(QStringLiteral("SELECT count(*) FROM gtsjsz WHERE nh = ? AND sblb = 'Fern시리즈'"), {code}).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO gtsjsz (nh, sj, sblb) VALUES (?, ?, 'Fern시리즈')"),
                    {code, QString::fromUtf8(KeyedEvents[key])});
    }
}

} // namespace

const std::map<QString, std::vector<Column>>& SchemaShape()
{
    static const std::map<QString, std::vector<Column>> shape = [] {
        std::map<QString, std::vector<Column>> tables;
        auto scratch = platform::Database::createUnencrypted(QStringLiteral(":memory:"));
        scratch->execScript(SchemaText());
        for (const QString& table : SchemaTables())
            tables[table.toLower()] = ColumnsOf(*scratch, table);
        return tables;
    }();
    return shape;
}

QStringList ShapeProblems(const std::shared_ptr<platform::Database>& db)
{
    QStringList problems;
    for (const auto& [table, wanted] : SchemaShape()) {
        const std::vector<Column> present = ColumnsOf(*db, table);
        for (const Column& column : present) {
            const Column* known = Find(wanted, column.name);
            if (!known)
                problems << QStringLiteral("%1.%2: not a column of the program").arg(table, column.name);
            else if (known->type.compare(column.type, Qt::CaseInsensitive) != 0)
                problems << QStringLiteral("%1.%2: declared %3, not %4").arg(table, column.name, column.type, known->type);
        }
        for (const Column& column : wanted)
            if (column.primaryKey && !present.empty() && !Find(present, column.name))
                problems << QStringLiteral("%1: no %2").arg(table, column.name);
    }
    // Triggers and views run or show SQL of the file's own on the program's tables.
    platform::Statement st = db->prepare(
        QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY name"));
    while (st.step())
        problems << QStringLiteral("%1 %2").arg(st.text(0), st.text(1));
    return problems;
}

QStringList MissingFromSchema(const std::shared_ptr<platform::Database>& db)
{
    QStringList missing;
    for (const QString& table : SchemaTables()) {
        const std::vector<Column> present = ColumnsOf(*db, table);
        if (present.empty()) {
            missing << table;
            continue;
        }
        for (const Column* column : MissingColumns(present, SchemaShape().at(table.toLower())))
            missing << QStringLiteral("%1.%2").arg(table, column->name);
    }
    for (const QString& index : SchemaIndexes())
        if (db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                       {index})
                .toInt()
            == 0)
            missing << index;
    return missing;
}

void AddMissingSchema(const std::shared_ptr<platform::Database>& db)
{
    platform::Transaction transaction(db);
    UpgradeSchema(*db);
    transaction.commit();
}

void RebuildFrom(const std::shared_ptr<platform::Database>& db, const QString& sourcePath, const QByteArray& key)
{
    db->execScript(SchemaText());
    db->exec(QStringLiteral("ATTACH DATABASE ? AS source KEY ?"), {sourcePath, key});
    platform::AttachedDatabase source(db, QStringLiteral("source"));
    platform::Transaction transaction(db);
    for (const auto& [table, wanted] : SchemaShape()) {
        const std::vector<Column> present = ColumnsOf(*db, table, QStringLiteral("source"));
        if (present.empty())
            continue;
        QStringList names;
        for (const Column& column : wanted)
            if (Find(present, column.name))
                names << platform::QuotedName(column.name);
        // Tables without a key of their own keep their row order and ids too.
        if (!Keyed(wanted))
            names.prepend(QStringLiteral("rowid"));
        const QString list = names.join(QStringLiteral(", "));
        db->exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM source.%1 ORDER BY rowid")
                     .arg(platform::QuotedName(table), list));
    }
    // The counters of the keyed tables, so ids of deleted rows stay unused.
    if (db->scalar(QStringLiteral("SELECT count(*) FROM source.sqlite_master WHERE name = 'sqlite_sequence'")).toInt() > 0) {
        platform::Statement counters = db->prepare(QStringLiteral("SELECT name, seq FROM source.sqlite_sequence"));
        while (counters.step()) {
            const QString table = counters.text(0).toLower();
            const auto shape = SchemaShape().find(table);
            if (shape == SchemaShape().end() || !Keyed(shape->second))
                continue;
            const QVariant seq = counters.value(1).toLongLong();
            if (db->exec(QStringLiteral("UPDATE main.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                         {seq, table}) == 0)
                db->exec(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)"), {table, seq});
        }
    }
    transaction.commit();
    source.detach();
}

RoleLogins CheckRoleLogins(const std::shared_ptr<platform::Database>& db)
{
    if (!db->hasTable(QStringLiteral("gtlogin")))
        return RoleLogins::Missing;
    RoleLogins found = RoleLogins::Usable;
    for (const QString& role : program::Roles::All()) {
        // The row the login reads.
        const QVariant stored = db->scalar(QStringLiteral("SELECT psw FROM gtlogin WHERE name = ?"), {role});
        const auto kind = stored.isValid() ? platform::CheckStoredPassword(stored.toString())
                                           : platform::StoredPassword::NotAHash;
        if (kind == platform::StoredPassword::NotAHash)
            return RoleLogins::Missing;
        if (kind == platform::StoredPassword::UnacceptedCost)
            found = RoleLogins::UnacceptedCost;
    }
    return found;
}

bool CreateOrUpgrade(const QString& path, const QByteArray& key)
{
    auto db = QFileInfo::exists(path) ? platform::Database::open(path, key) : platform::Database::create(path, key);
    RefuseOtherShape(db);
    platform::Transaction transaction(db);
    UpgradeSchema(*db);
    // The program never deletes the settings row: a database without it never
    // got its delivered rows (a new or empty file, or a run killed before them).
    const bool isNew = db->scalar(QStringLiteral("SELECT count(*) FROM gtsys")).toInt() == 0;
    if (isNew)
        InsertDeliveredRows(*db);
    InsertMissingRoles(*db);
    transaction.commit();
    return isNew;
}

} // namespace DatabaseSetup
