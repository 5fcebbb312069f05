#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The display reader's plans (gtjhsz) and their lines (gtjhxl). Every
// function runs on the given connection and raises platform::DbError when
// the database refuses a step.
namespace displayplans {

using DbPtr = std::shared_ptr<platform::Database>;

// The archive sends a plan number as one BCD byte: two decimal digits.
constexpr int HighestPlanNumber = 99;

struct DisplayReaderPlan {
    QString number;         // bh, "01" to "99"
    QString name;           // jhmc
    QString warningMinutes; // tssj, as typed
};

struct DisplayReaderPlanLine {
    qint64 id = 0;
    QString planNumber; // bh
    QString route;      // xlmc
    QString start;      // kssj, "HH:mm:ss"
    QString end;        // jssj, "HH:mm:ss"
};

// Every plan, in stored order, each value trimmed.
std::vector<DisplayReaderPlan> ReadPlans(const DbPtr& db);
std::optional<DisplayReaderPlan> ReadPlan(const DbPtr& db, const QString& number);

// The lowest number from "01" to HighestPlanNumber that no plan carries; ""
// when all are taken. (Counting the plans would hand out a number a delete left in use.)
QString FreePlanNumber(const DbPtr& db);
// False, and nothing written, when a plan already carries the number.
bool AddPlan(const DbPtr& db, const DisplayReaderPlan& plan);
// Name and minutes of the plan with that number; the number never changes.
void ModifyPlan(const DbPtr& db, const DisplayReaderPlan& plan);
// The plan and every line with its number, together or not at all.
void DeletePlan(const DbPtr& db, const QString& number);

// The lines of a plan in stored order.
std::vector<DisplayReaderPlanLine> ReadPlanLines(const DbPtr& db, const QString& planNumber);
// The lines of every plan named `name` (exactly), in stored order.
std::vector<DisplayReaderPlanLine> ReadPlanLinesNamed(const DbPtr& db, const QString& name);
std::optional<DisplayReaderPlanLine> ReadPlanLine(const DbPtr& db, qint64 id);
void AddPlanLine(const DbPtr& db, const DisplayReaderPlanLine& line);
// Route and times of the line with that id; its plan stays.
void ModifyPlanLine(const DbPtr& db, const DisplayReaderPlanLine& line);
void DeletePlanLine(const DbPtr& db, qint64 id);

// The route names of a series in stored order, repeats kept: what a line may run.
QStringList RoutesOfSeries(const DbPtr& db, const QString& series);

} // namespace displayplans
