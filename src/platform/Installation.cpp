#include "platform/Installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sodium.h>

namespace platform {

namespace {

QString EnvPath(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString EnsureDir(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

QString InstallationFile()
{
    return QDir(ConfigFolder()).filePath(QStringLiteral("installation.conf"));
}

} // namespace

QString ProgramFolder()
{
    const QString home = EnvPath("GUARDTOUR_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("guardtour"));
}

QString ProgramFile(const QString& name)
{
    QString relative = name;
    while (relative.startsWith(QLatin1Char('\\')) || relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    const QDir folder(ProgramFolder());
    const QString exact = folder.filePath(relative);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(relative, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return exact;
}

QString DatabaseFile()
{
    return ProgramFile(QStringLiteral("MAIN.MDB"));
}

QString ConfigFolder()
{
    return EnsureDir(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                         .filePath(QStringLiteral("guardtour")));
}

QString KeyFilePath()
{
    const QString path = EnvPath("GUARDTOUR_DB_KEY_FILE");
    if (!path.isEmpty())
        return path;
    return QDir(ConfigFolder()).filePath(QStringLiteral("db.key"));
}

std::optional<QByteArray> ReadDatabaseKey()
{
    QFile file(KeyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.readAll().trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

QByteArray EnsureDatabaseKey()
{
    if (auto key = ReadDatabaseKey())
        return *key;
    const QString path = KeyFilePath();
    if (QFileInfo::exists(path))
        return {}; // an empty key file is left for the administrator to mend
    QDir().mkpath(QFileInfo(path).absolutePath());

    unsigned char random[32];
    if (sodium_init() < 0)
        return {};
    randombytes_buf(random, sizeof random);
    const QByteArray key = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return ReadDatabaseKey().value_or(QByteArray());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(key + '\n');
    file.close();
    return key;
}

QVariant InstallationValue(const QString& key, const QVariant& defaultValue)
{
    QSettings settings(InstallationFile(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

void SetInstallationValue(const QString& key, const QVariant& value)
{
    QSettings settings(InstallationFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("guardtour-runtime"));
    return EnsureDir(folder);
}

} // namespace platform
