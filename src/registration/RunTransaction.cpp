/*
 * Turns a refused registration run into the text the user sees and the entry the log keeps. It
 * also wraps one database transaction so that a refused begin or commit comes back as false
 * instead of a thrown DbError.
 */
#include "registration/RunTransaction.h"

#include <cstdio>

namespace registration {

QString RunFailureText(RunFailure failure)
{
    switch (failure) {
    case RunFailure::None:
        // None has no text and falls through to the empty string.
        break;
    case RunFailure::NotBegun:
        return QStringLiteral("데이터베이스에 쓸 수 없어 등록을 시작하지 못했습니다. 아무것도 등록하지 않았습니다. "
                              "잠시 뒤 다시 다운로드하세요.");
    case RunFailure::WriteRefused:
        return QStringLiteral("데이터베이스가 기록을 거부하여 이번 등록을 모두 취소했습니다. 아무것도 등록하지 "
                              "않았습니다. 디스크 공간을 확인한 뒤 다시 다운로드하세요.");
    case RunFailure::NotCommitted:
        return QStringLiteral("등록을 데이터베이스에 저장하지 못하여 모두 취소했습니다. 아무것도 등록하지 "
                              "않았습니다. 잠시 뒤 다시 다운로드하세요.");
    }
    return {};
}

void LogRunFailure(RegistrationLog& log, RunFailure failure)
{
    log.clear();
    log.add({RunFailureText(failure)});
}

RunTransaction::RunTransaction(const std::shared_ptr<platform::Database>& db)
{
    // A begin that throws leaves m_transaction empty, so began() is false and commit() returns
    // false without touching the database.
    try {
        m_transaction.emplace(db);
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: registration: %s\n", error.what());
    }
}

bool RunTransaction::commit()
{
    if (!m_transaction)
        return false;
    try {
        m_transaction->commit();
        return true;
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: registration: %s\n", error.what());
        m_transaction.reset(); // rolls back what the refused commit left
        return false;
    }
}

} // namespace registration
