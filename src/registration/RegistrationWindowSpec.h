#pragma once

#include "platform/Database.h"
#include "registration/RegistrationTexts.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
struct ReportLayout;
}

// The four registration windows are one pattern; this table holds every way
// they differ (captions, keys, queries and their display names, sizes).
namespace registration {

enum class WindowKind { Reader, Checkpoint, Personnel, Event };

struct ToolKey {
    QString key;
    QString caption;
};

// A column of a query and the name it is shown under.
struct ShownColumn {
    QString column;
    QString alias;
};

struct WindowSpec {
    WindowKind kind;
    QString name;     // the window's name in the catalog
    QString caption;
    QString table;
    std::vector<ToolKey> keys;
    QString busyFrame;   // the busy panel's control name
    QString busyCaption;
    QString busyText;
    std::vector<ShownColumn> listColumns;   // the first is locked; the hidden id follows
    std::vector<ShownColumn> printColumns;  // none: the window does not print
    std::vector<ShownColumn> exportColumns; // none: the window does not export
    int widthDivisor;    // the grid's default column width: grid width ÷ divisor − less
    int widthLess;       // twips
    QString deleteTitle;
    // Geometry in twips (the units the sizes were designed in).
    QSize window;
    QRect list;
    QRect grid;
    QRect busy;
};

const std::vector<WindowSpec>& WindowSpecTable();
const WindowSpec& SpecFor(WindowKind kind);

// Which card window a kind is (nothing for the reader window).
std::optional<CardWindow> CardWindowOf(WindowKind kind);

// The list shown in the grid, the rows printed and the rows exported, for
// the series in force (trimmed here).
platform::SqlQuery ListQuery(const WindowSpec& spec, const QString& series);
platform::SqlQuery PrintQuery(const WindowSpec& spec, const QString& series);
platform::SqlQuery ExportQuery(const WindowSpec& spec, const QString& series);
// The event-card window's fixed list of the preinstalled keyed events.
platform::SqlQuery FixedEventListQuery();

// The report layout a window prints with, or nullptr.
const platform::ReportLayout* ReportFor(WindowKind kind);

// How the download key reads a reader, by window and series in force.
enum class DownloadRoute { Frames, Stream, Polled };
DownloadRoute RouteFor(WindowKind kind, const QString& series);

} // namespace registration
