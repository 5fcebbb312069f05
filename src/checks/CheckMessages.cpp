/*
 * Shows the information notices that close a check run. At most one notice comes from how the run
 * ended, and a completed run gives none. One more notice follows when plans were skipped.
 */
#include "checks/CheckMessages.h"

#include "platform/MessageBox.h"
#include "program/ProgramState.h"

namespace checks {

void ShowCheckMessages(QWidget* parent, const CheckRun& run, const QString& noPlans, const QString& noStops)
{
    auto notice = [parent](const QString& text) {
        platform::ShowMessage(parent, text, platform::InfoTitle, platform::MsgIcon::Information);
    };
    switch (run.end) {
    case CheckEnd::NoPlans:
        notice(noPlans);
        break;
    case CheckEnd::RouteWithoutStops:
        notice(noStops);
        break;
    case CheckEnd::Failed:
        notice(RunNotStoredText);
        break;
    case CheckEnd::Completed:
        break;
    }
    // A failed run from RunAndStoreCheck reports zero skipped plans, so it shows only its own
    // notice.
    if (run.skippedPlans > 0)
        notice(QStringLiteral("시간을 읽을 수 없는 계획 %1개는 검사하지 않았습니다").arg(run.skippedPlans));
}

} // namespace checks
