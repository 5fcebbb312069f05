/*
 * Maps the window names used by menus, toolbar and other windows to a caption and a factory, and
 * opens those windows modally. Each factory takes the parent widget and builds the dialog, binding
 * a window kind where one class serves several entries. OpenModal looks the name up, builds the
 * dialog, runs it modally and destroys it on return, while Caption only reads the same table.
 */
#include "shell/WindowCatalog.h"

#include "checks/MultiDayCheckWindow.h"
#include "checks/OrderedCheckWindow.h"
#include "checks/UnorderedCheckWindow.h"
#include "display/assessment/AssessmentWindow.h"
#include "display/device/ArchiveWindow.h"
#include "display/plans/DisplayEventsWindow.h"
#include "display/plans/DisplayPersonnelWindow.h"
#include "display/plans/DisplayPlanDetailsWindow.h"
#include "display/plans/DisplayPlanDialog.h"
#include "display/plans/DisplayPlanLineDialog.h"
#include "display/plans/DisplayPlansWindow.h"
#include "map/MapReplayWindow.h"
#include "map/MapSetupWindow.h"
#include "plans/MultiDayPlansWindow.h"
#include "plans/PlanWindow.h"
#include "plans/RoutesWindow.h"
#include "records/RecordChartsWindow.h"
#include "records/RecordsWindow.h"
#include "registration/RegistrationWindow.h"
#include "shell/AboutWindow.h"
#include "shell/InitialiseWindow.h"
#include "shell/SeriesChooser.h"
#include "shell/SettingsWindow.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

namespace WindowCatalog {

namespace {

using Factory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;

// The kind is captured by value, so each entry keeps its own: the reader, checkpoint, personnel
// and event entries all build a RegistrationWindow that differs only by it.
Factory Registration(registration::WindowKind kind)
{
    return [kind](QWidget* parent) { return std::make_unique<registration::RegistrationWindow>(kind, parent); };
}

// Same as Registration for plan windows: the ordered and unordered entries share PlanWindow and
// differ only by the captured kind.
Factory Plans(plans::PlanKind kind)
{
    return [kind](QWidget* parent) { return std::make_unique<plans::PlanWindow>(kind, parent); };
}

// For windows built from the parent alone; Window must have a constructor taking a QWidget* and
// derive from QDialog, so the result converts to the factory's return type.
template <typename Window>
Factory Make()
{
    return [](QWidget* parent) { return std::make_unique<Window>(parent); };
}

struct Entry {
    QString caption;
    Factory create;
};

// Window name → caption and how to make it.
// The names are those menus, toolbar and hand-overs open windows by: data, not class names.
const std::map<QString, Entry>& Catalog()
{
    // Built once, on the first call, and shared by OpenModal and Caption. Keys must be unique but
    // captions need not be, as the two 멀티데이 계획실시 entries show. Lookup is by exact QString
    // comparison, so the case and spacing of a name matter.
    static const std::map<QString, Entry> catalog = {
        // Application shell
        {QStringLiteral("FrmSbXz"), {QStringLiteral("설비선택"), Make<SeriesChooser>()}},
        {QStringLiteral("FrmZwjXitong"), {QStringLiteral("시스템설정"), Make<SettingsWindow>()}},
        {QStringLiteral("FrmInit"), {QStringLiteral("최기화"), Make<InitialiseWindow>()}},
        {QStringLiteral("FrmGy"), {QStringLiteral("관하여"), Make<AboutWindow>()}},
        // Registration
        {QStringLiteral("FrmBanghao"), {QStringLiteral("리더기설정"), Registration(registration::WindowKind::Reader)}},
        {QStringLiteral("Frmdidian"), {QStringLiteral("순찰지점 설정"), Registration(registration::WindowKind::Checkpoint)}},
        {QStringLiteral("FrmRenyuan"), {QStringLiteral("인원카드 설정"), Registration(registration::WindowKind::Personnel)}},
        {QStringLiteral("FrmShiJian"), {QStringLiteral("이상상황 설치"), Registration(registration::WindowKind::Event)}},
        // Tour records
        {QStringLiteral("FrmLiuLan"), {QStringLiteral("순찰기록"), Make<records::RecordsWindow>()}},
        {QStringLiteral("FrmTxFx"), {QStringLiteral("暠近롸驕"), Make<records::RecordChartsWindow>()}},
        // Routes and plans
        {QStringLiteral("FrmXianlsz"), {QStringLiteral("노선선택"), Make<plans::RoutesWindow>()}},
        {QStringLiteral("FrmDtjhsz"), {QStringLiteral("멀티데이 계획실시"), Make<plans::MultiDayPlansWindow>()}},
        {QStringLiteral("FrmYxXlsz"), {QStringLiteral("순서별계획설정"), Plans(plans::PlanKind::Ordered)}},
        {QStringLiteral("FrmWxXlsz"), {QStringLiteral("무 순서별 설정"), Plans(plans::PlanKind::Unordered)}},
        // Plan checks
        {QStringLiteral("FrmYxXlss"), {QStringLiteral("순서별 계획설정"), Make<checks::OrderedCheckWindow>()}},
        {QStringLiteral("FrmWxXlss"), {QStringLiteral("무계획 설치"), Make<checks::UnorderedCheckWindow>()}},
        {QStringLiteral("Frmdtjhss"), {QStringLiteral("멀티데이 계획실시"), Make<checks::MultiDayCheckWindow>()}},
        // Display reader
        {QStringLiteral("FrmZwjJhsz"), {QStringLiteral("셕뺍\uE047零"), Make<displayplans::DisplayPlansWindow>()}},
        {QStringLiteral("FrmZwjJhszZj"), {QStringLiteral("藤속劤셕뺍"), Make<displayplans::DisplayPlanDialog>()}},
        {QStringLiteral("FrmZwjJhszXl"), {QStringLiteral("藤속窟쨌"), Make<displayplans::DisplayPlanLineDialog>()}},
        {QStringLiteral("FrmZwjJhszXx"), {QStringLiteral("셕뺍圈玖斤口"), Make<displayplans::DisplayPlanDetailsWindow>()}},
        {QStringLiteral("FrmZwjXzda"), {QStringLiteral("苟潼도갭"), Make<displaydevice::ArchiveWindow>()}},
        {QStringLiteral("FrmZwjRenyuan"), {QStringLiteral("훙逃객큐\uE047零"), Make<displayplans::DisplayPersonnelWindow>()}},
        {QStringLiteral("FrmZwjSjsz"), {QStringLiteral("慤숭\uE047零"), Make<displayplans::DisplayEventsWindow>()}},
        {QStringLiteral("FrmZwjJhkh"), {QStringLiteral("셕뺍옘뵙"), Make<displayassessment::AssessmentWindow>()}},
        // Electronic map
        {QStringLiteral("FrmDtsz"), {QStringLiteral("지도설정"), Make<maps::MapSetupWindow>()}},
        {QStringLiteral("FrmDtys"), {QStringLiteral("전자지도 시범"), Make<maps::MapReplayWindow>()}},
    };
    return catalog;
}

} // namespace

void OpenModal(const QString& windowName, QWidget* parent)
{
    const auto it = Catalog().find(windowName);
    // An unknown name opens nothing and reports nothing.
    if (it == Catalog().end())
        return;
    // The dialog is owned here, so it is destroyed as soon as exec returns; a window cannot
    // outlive its modal run.
    std::unique_ptr<QDialog> dialog = it->second.create(parent);
    if (dialog)
        dialog->exec();
}

QString Caption(const QString& windowName)
{
    const auto it = Catalog().find(windowName);
    // An unknown name yields a null QString, which compares equal to an empty one.
    return it == Catalog().end() ? QString() : it->second.caption;
}

} // namespace WindowCatalog
