/*
 * Writes and parses the hand-over texts passed between the plan window and its three dialogs. Each
 * writer builds a text from a mode struct. The matching reader trims the text and checks the
 * keyword. It accepts a plan number only when IsPlanNumber does, and a line id only as a positive
 * integer written without padding or sign; anything else reads as no mode.
 */
#include "display/plans/DisplayPlanHandOver.h"

namespace displayplans {

namespace {
const QString Add = QStringLiteral("add");
const QString Modify = QStringLiteral("modi");
const QChar Bar = QLatin1Char('|');
} // namespace

bool IsPlanNumber(const QString& text)
{
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // Exactly two ASCII digits are required: "7" fails, and "00" is refused because numbering
    // starts at 01.
    return text.size() == 2 && digit(text[0]) && digit(text[1]) && text != QStringLiteral("00");
}

QString PlanDialogText(const PlanDialogMode& mode)
{
    // In modify mode the trimmed number follows the keyword directly, so "modi" and "07" give
    // "modi07".
    return mode.add ? Add : Modify + mode.planNumber.trimmed();
}

std::optional<PlanDialogMode> ReadPlanDialogText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // "add" must be the whole text, so "add07" is not a plan-dialog text.
    if (trimmed == Add)
        return PlanDialogMode{};
    if (!trimmed.startsWith(Modify))
        return std::nullopt;
    // Spaces between the keyword and the number are allowed: "modi 07" reads as 07.
    const QString number = trimmed.mid(Modify.size()).trimmed();
    if (!IsPlanNumber(number))
        return std::nullopt;
    return PlanDialogMode{false, number};
}

QString PlanLineDialogText(const PlanLineDialogMode& mode)
{
    return mode.add ? Add + mode.planNumber.trimmed() : Modify + QString::number(mode.lineId);
}

std::optional<PlanLineDialogMode> ReadPlanLineDialogText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(Add)) {
        const QString number = trimmed.mid(Add.size()).trimmed();
        if (!IsPlanNumber(number))
            return std::nullopt;
        return PlanLineDialogMode{true, number, 0};
    }
    if (!trimmed.startsWith(Modify))
        return std::nullopt;
    const QString idText = trimmed.mid(Modify.size()).trimmed();
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    // The round trip through QString::number refuses leading zeros, signs and spaces: "012" parses
    // as 12 but does not equal "12".
    if (!ok || id <= 0 || idText != QString::number(id))
        return std::nullopt;
    return PlanLineDialogMode{false, QString(), id};
}

QString PlanDetailsText(const PlanDetailsRequest& request)
{
    return request.planNumber.trimmed() + Bar + request.route.trimmed();
}

std::optional<PlanDetailsRequest> ReadPlanDetailsText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The text is split at the first bar. The route after it is kept as it is: it may be empty and
    // may itself contain bars.
    const qsizetype bar = trimmed.indexOf(Bar);
    if (bar < 0)
        return std::nullopt;
    const QString number = trimmed.left(bar);
    if (!IsPlanNumber(number))
        return std::nullopt;
    return PlanDetailsRequest{number, trimmed.mid(bar + 1)};
}

} // namespace displayplans
