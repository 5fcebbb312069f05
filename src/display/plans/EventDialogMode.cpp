/*
 * Builds and reads the mode text the event list hands its edit dialog. The two builders write
 * "add" with a count, or "modi" with a number, "/" and a name. ParseEventDialogMode turns such a
 * text back into an EventDialogMode, leaving Kind::None for any other shape.
 */
#include "display/plans/EventDialogMode.h"

#include <QRegularExpression>

namespace displayplans {

namespace {
const QString AddPrefix = QStringLiteral("add");
const QString ModifyPrefix = QStringLiteral("modi");
} // namespace

QString EventAddModeText(int listed)
{
    return AddPrefix + QString::number(listed);
}

QString EventModifyModeText(const QString& number, const QString& name)
{
    // Both parts are trimmed, so a padded number still matches the three digits the parser
    // demands.
    return ModifyPrefix + number.trimmed() + QLatin1Char('/') + name.trimmed();
}

EventDialogMode ParseEventDialogMode(const QString& text)
{
    // One to nine digits always fits an int; "add" alone or "add-1" fails and stays Kind::None.
    static const QRegularExpression count(QStringLiteral("^[0-9]{1,9}$"));
    static const QRegularExpression number(QStringLiteral("^[0-9]{3}$"));
    const QString trimmed = text.trimmed();
    EventDialogMode mode;
    if (trimmed.startsWith(AddPrefix)) {
        const QString listed = trimmed.mid(AddPrefix.size());
        if (count.match(listed).hasMatch()) {
            mode.kind = EventDialogMode::Kind::Add;
            mode.listed = listed.toInt();
        }
    } else if (trimmed.startsWith(ModifyPrefix)) {
        // indexOf finds the first slash, so a name holding "/" stays whole: "modi012/North/Gate"
        // gives slash 7, number "012" and name "North/Gate".
        const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
        const QString eventNumber = trimmed.mid(ModifyPrefix.size(), slash - ModifyPrefix.size());
        // Without a slash, slash is -1 and mid takes the rest of the text, so the slash test is
        // what rejects it.
        if (slash >= 0 && number.match(eventNumber).hasMatch()) {
            mode.kind = EventDialogMode::Kind::Modify;
            mode.number = eventNumber;
            mode.name = trimmed.mid(slash + 1);
        }
    }
    return mode;
}

} // namespace displayplans
