#pragma once

#include <QString>
#include <QStringList>

namespace program {

// The three role names, which are also the login names.
namespace Roles {
inline const QString Top = QStringLiteral("최고관리자");
inline const QString Middle = QStringLiteral("중간관리자");
inline const QString General = QStringLiteral("일반관리자");

// In the order the login window offers them.
inline QStringList All()
{
    return {Top, Middle, General};
}
} // namespace Roles

} // namespace program
