/*
 * Builds and upgrades the database from the schema text compiled into the program as a resource.
 * SchemaText reads that text. ApplySchema runs it in one transaction, and SchemaTables pulls the
 * table names out of the same text with a pattern. CreateOrUpgrade decides between new and
 * existing by whether the file exists. It applies the schema in either case and seeds the
 * delivered rows only into a new file.
 */
#include "shell/DatabaseSetup.h"

#include "platform/PasswordHash.h"
#include "shell/Roles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace DatabaseSetup {

QString SchemaText()
{
    QFile file(QStringLiteral(":/schema/schema.sql"));
    // A missing resource is reported as DbError, so callers handle it like any other database
    // failure.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::DbError(QStringLiteral("the schema is missing from the program"));
    return QString::fromUtf8(file.readAll());
}

void ApplySchema(const std::shared_ptr<platform::Database>& db)
{
    platform::Transaction transaction(db);
    db->execScript(SchemaText());
    transaction.commit();
}

QStringList SchemaTables()
{
    // Only statements written exactly in this form are counted. A table created with other
    // spacing, or without IF NOT EXISTS, would not appear in the list.
    static const QRegularExpression table(QStringLiteral("CREATE TABLE IF NOT EXISTS (\\w+)"));
    QStringList names;
    auto it = table.globalMatch(SchemaText());
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

namespace {

// The RFID reader's ten keys name their events through these rows, in order.
const char* const KeyedEvents[10] = {
    "이상없음", "화재", "누수", "도난", "파손", "출입문 개방", "전기 이상", "가스 누출", "침입", "기타",
};

void InsertDeliveredRows(const std::shared_ptr<platform::Database>& db)
{
    platform::Transaction transaction(db);
    // Hashed once; this same stored string goes into every role row.
    const QString emptyPassword = platform::HashPassword(QString());
    for (const QString& role : Roles::All())
        db->exec(QStringLiteral("INSERT INTO gtlogin (name, psw) VALUES (?, ?)"), {role, emptyPassword});
    db->exec(QStringLiteral("INSERT INTO gtsys (gsmc, ckh, dzdt, yxjhgn, wxjhgn, dtjhgn, sblb, sfcf, zwjm) "
                            "VALUES ('', 'COM1', '1', '1', '1', '1', 'Moss시리즈', '', '')"));
    // Key k gets the reader number 00000000000k. For example, key 3 becomes 000000000003 and is
    // paired with the fourth event name.
    for (int key = 0; key < 10; ++key)
        db->exec(QStringLiteral("INSERT INTO gtsjsz (nh, sj, sblb) VALUES (?, ?, 'Fern시리즈')"),
                 {QStringLiteral("00000000000%1").arg(key), QString::fromUtf8(KeyedEvents[key])});
    transaction.commit();
}

} // namespace

bool CreateOrUpgrade(const QString& path, const QByteArray& key)
{
    // Decided before opening, because create is what makes the file. An existing file, whatever it
    // holds, goes through open and is never seeded.
    const bool isNew = !QFileInfo::exists(path);
    auto db = isNew ? platform::Database::create(path, key) : platform::Database::open(path, key);
    ApplySchema(db);
    if (isNew)
        InsertDeliveredRows(db);
    return isNew;
}

} // namespace DatabaseSetup
