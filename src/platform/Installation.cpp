/*
 * Finds the program folder, configuration folder and key file from environment variables, read
 * anew at each call. It also vets the program folder and the key file by owner and permission
 * bits, wording each refusal with a chown or chmod command that ShellQuoted makes safe to paste.
 * EnsureDatabaseKey creates a missing key from libsodium random bytes through WriteNewPrivateFile;
 * an existing key goes through ReadDatabaseKey's checks. Installation settings use a fresh
 * QSettings on InstallationFilePath for each read or write.
 */
#include "platform/Installation.h"

#include "platform/DiskSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString EnvPath(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString EnsureDir(const QString& path)
{
    // Creates missing parent folders too. The path is returned whether or not that succeeded.
    QDir().mkpath(path);
    return path;
}

// As ssh asks of its keys: the user's own, or root's.
bool OwnedByRunningUser(const struct stat& info)
{
    return info.st_uid == ::geteuid() || info.st_uid == 0;
}

QString RunningUserName()
{
    const struct passwd* user = ::getpwuid(::geteuid());
    // Without a password-database entry, the numeric uid is used, which chown also takes.
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid());
}

// what: "프로그램 폴더" or "데이터베이스 키 파일".
QString NotOwnedProblem(const QString& what, const QString& path)
{
    const QString user = RunningUserName();
    // The user name fills both %3 places, so the pasted chown names the running user.
    return QStringLiteral("%1 %2 이(가) 프로그램을 실행하는 사용자 %3 의 것이 아닙니다. "
                          "chown %3 %4 로 소유자를 바꾼 뒤 다시 시작하세요.")
        .arg(what, path, user, ShellQuoted(path));
}

} // namespace

QString ProgramFolder()
{
    // An empty variable counts as unset. A relative value is resolved against the working
    // directory.
    const QString home = EnvPath("GUARDTOUR_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("guardtour"));
}

QString ProgramFile(const QString& name)
{
    QString relative = name;
    // Any run of leading separators is dropped, so "\MAIN.MDB" becomes "MAIN.MDB".
    while (relative.startsWith(QLatin1Char('\\')) || relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    const QDir folder(ProgramFolder());
    const QString exact = folder.filePath(relative);
    // An exact name wins. Otherwise only the folder's own files, hidden ones included, are
    // compared without case, so "\001.gif" finds "001.GIF". With no match, the exact path comes
    // back for the caller to create or report.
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

QString ProgramFolderProblem(const QString& folder)
{
    struct stat info {};
    // A folder that cannot be stat'ed, for instance because it is missing, reports no problem.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return {};
    return ProgramFolderProblem(folder, info);
}

QString ProgramFolderProblem(const QString& folder, const struct stat& info)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (!OwnedByRunningUser(info))
        return NotOwnedProblem(QStringLiteral("프로그램 폴더"), shown);
    // Only group and other write bits count; reading by others is allowed.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return {};
    return QStringLiteral("프로그램 폴더 %1 에 소유자 말고도 쓸 수 있습니다. "
                          "chmod go-w %2 로 소유자만 쓰게 한 뒤 다시 시작하세요.")
        .arg(shown, ShellQuoted(shown));
}

QString ShellQuoted(const QString& path)
{
    QString inner = path;
    // Each quote becomes close, escaped quote, reopen: it's gives 'it'\''s'.
    inner.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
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

std::optional<QByteArray> ReadDatabaseKey(QString* problem)
{
    const QString path = KeyFilePath();
    const auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
        if (problem)
            *problem = reason;
        return std::nullopt;
    };
    QFile file(path);
    // The file is opened first and fstat reads that same descriptor, so the checks judge the file
    // whose bytes are read.
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("데이터베이스 키 파일 %1 이(가) 없거나 읽을 수 없습니다.").arg(path));
    // Anyone who can read the key can read every backup as well, and its
    // owner can make it so.
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0)
        return fail(QStringLiteral("데이터베이스 키 파일 %1 이(가) 없거나 읽을 수 없습니다.").arg(path));
    if (!OwnedByRunningUser(info))
        return fail(NotOwnedProblem(QStringLiteral("데이터베이스 키 파일"), path));
    // Any group or other bit refuses, execute included; modes 600 and 400 pass.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return fail(QStringLiteral("데이터베이스 키 파일 %1 을(를) 소유자 말고도 읽거나 쓸 수 있습니다. "
                                   "chmod 600 %2 로 소유자만 읽고 쓰게 한 뒤 다시 시작하세요.")
                        .arg(path, ShellQuoted(path)));
    // Trimming drops the newline EnsureDatabaseKey writes, and the length is counted after it. A
    // generated key is 64 hex characters, well above the minimum.
    const QByteArray key = file.readAll().trimmed();
    if (key.size() < MinimumKeyLength)
        return fail(QStringLiteral("데이터베이스 키 파일 %1 의 키가 %2바이트보다 짧습니다.").arg(path).arg(MinimumKeyLength));
    return key;
}

QByteArray EnsureDatabaseKey(QString* problem)
{
    const QString path = KeyFilePath();
    // An existing file, even an unusable one, is never replaced: its refusal comes back as an
    // empty key with the reason.
    if (QFileInfo::exists(path))
        return ReadDatabaseKey(problem).value_or(QByteArray());
    const auto fail = [&](const QString& reason) {
        if (problem)
            *problem = reason;
        return QByteArray();
    };
    const QString folder = QFileInfo(path).absolutePath();
    // The folder of a path taken from GUARDTOUR_DB_KEY_FILE may not exist yet.
    QDir().mkpath(folder);

    unsigned char random[32];
    // sodium_init gives 1 when already initialised, so only a negative value fails.
    if (sodium_init() < 0)
        return fail(QStringLiteral("난수를 만들 수 없습니다."));
    randombytes_buf(random, sizeof random);
    const QByteArray text = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex() + '\n';

    // Owner-only from the first byte: the mode is given when the file is made.
    switch (WriteNewPrivateFile(path, text)) {
    case NewFile::Written:
        break;
    case NewFile::Exists: // made meanwhile by another copy: that one holds
        return ReadDatabaseKey(problem).value_or(QByteArray());
    case NewFile::CannotCreate:
        return fail(QStringLiteral("데이터베이스 키 파일 %1 을(를) 만들 수 없습니다.").arg(path));
    case NewFile::CutShort:
        return fail(QStringLiteral("데이터베이스 키 파일 %1 을(를) 끝까지 쓰지 못했습니다.").arg(path));
    }
    // The same bytes a later ReadDatabaseKey returns: the hex text without its newline.
    return text.trimmed();
}

QString InstallationFilePath()
{
    return QDir(ConfigFolder()).filePath(QStringLiteral("installation.conf"));
}

QVariant InstallationValue(const QString& key, const QVariant& defaultValue)
{
    // Each call opens the file anew, so a value written by SetInstallationValue is seen at once.
    QSettings settings(InstallationFilePath(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

void SetInstallationValue(const QString& key, const QVariant& value)
{
    QSettings settings(InstallationFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

bool InstallationFileUnreadable()
{
    const QSettings settings(InstallationFilePath(), QSettings::IniFormat);
    // A missing file reports no error here, only one that exists and cannot be read.
    return settings.status() == QSettings::AccessError;
}

ShownMenus ReadShownMenus(QString* unknown)
{
    // A value with a comma reads as a list; it is named whole.
    const QVariant raw = InstallationValue(QStringLiteral("menus/shown"));
    const QString value = (raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(QStringLiteral(", "))
                                                                   : raw.toString())
                              .trimmed();
    // A missing or empty setting is the default and leaves unknown untouched.
    if (value.isEmpty() || value.compare(QLatin1String("delivered"), Qt::CaseInsensitive) == 0)
        return ShownMenus::Delivered;
    if (value.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return ShownMenus::All;
    // For example, "some" yields Delivered with unknown set to "some".
    if (unknown)
        *unknown = value;
    return ShownMenus::Delivered;
}

} // namespace platform
