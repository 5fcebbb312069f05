#pragma once

#include <QString>

#include <optional>

// The texts the plan window leaves in HandOverText for the dialog it opens
// next, written and read here alone. A dialog acts only on what these readers
// accept, so the key it binds into SQL is a checked plan number or line id.
namespace displayplans {

// Two decimal digits from "01" to "99": the only form the reader and the
// record store match.
bool IsPlanNumber(const QString& text);

// The plan dialog: "add", or "modi" followed by the plan number.
struct PlanDialogMode {
    bool add = true;
    QString planNumber; // modify mode
};
QString PlanDialogText(const PlanDialogMode& mode);
std::optional<PlanDialogMode> ReadPlanDialogText(const QString& text);

// The plan-line dialog: "add" followed by the plan number, or "modi"
// followed by the line's id.
struct PlanLineDialogMode {
    bool add = true;
    QString planNumber; // add mode
    qint64 lineId = 0;  // modify mode
};
QString PlanLineDialogText(const PlanLineDialogMode& mode);
std::optional<PlanLineDialogMode> ReadPlanLineDialogText(const QString& text);

// The plan details: the plan number, "|", and the route to mark (empty when
// the plan window's grid listed no line).
struct PlanDetailsRequest {
    QString planNumber;
    QString route;
};
QString PlanDetailsText(const PlanDetailsRequest& request);
std::optional<PlanDetailsRequest> ReadPlanDetailsText(const QString& text);

} // namespace displayplans
