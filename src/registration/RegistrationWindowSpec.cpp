/*
 * Holds the one table of how the four registration windows differ, and builds their SQL from it.
 * WindowSpecTable builds the table once and SpecFor looks a kind up in it. The list, print and
 * export queries all go through SeriesQuery, which turns a spec's shown columns into a select
 * filtered on the trimmed series. ReportFor and CardWindowOf map a kind to its report layout and
 * card window, and RouteFor picks the download path from the kind and the series.
 */
#include "registration/RegistrationWindowSpec.h"

#include "program/ProgramState.h"
#include "registration/RegistrationReports.h"

#include <QStringList>

namespace registration {

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Each column is selected under its alias in double quotes, so names with spaces come through as
// headers. withId appends the bare id after them, and the series is bound as a parameter rather
// than spliced in. For example, the columns nh and dd with withId and ordered give SELECT nh AS
// "…", dd AS "…", id FROM gtnhdd WHERE sblb = ? ORDER BY id.
platform::SqlQuery SeriesQuery(const std::vector<ShownColumn>& columns, const QString& table, bool withId,
                               const QString& series, bool ordered)
{
    QStringList shown;
    for (const ShownColumn& c : columns)
        shown << QStringLiteral("%1 AS \"%2\"").arg(c.column, c.alias);
    if (withId)
        shown << QStringLiteral("id");
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE sblb = ?").arg(shown.join(QStringLiteral(", ")), table);
    if (ordered)
        sql += QStringLiteral(" ORDER BY id");
    return {sql, {series.trimmed()}};
}

} // namespace

const std::vector<WindowSpec>& WindowSpecTable()
{
    // The checkpoint and personnel-card rows share these keys. The vector is rebuilt on every
    // call, but it is read only the first time, when the static table below is initialised.
    const std::vector<ToolKey> cardKeys = {{"a", S("다운로드")}, {"b", S("기록삭제")}, {"d", S("전부삭제")},
                                           {"e", S("출력하기")}, {"f", S("엑셀전환")}, {"g", S("돌아가기")}};
    // A function-local static: it is initialised once, on the first call, and lives for the
    // program's run. That keeps valid the WindowSpec references that SpecFor hands out and that
    // the window stores.
    static const std::vector<WindowSpec> table = {
        {WindowKind::Reader, "FrmBanghao", S("리더기설정"), "gtbhsz",
         {{"a", S("다운로드")}, {"b", S("기록 삭제")}, {"d", S("전체 삭제")}, {"e", S("출력하기")},
          {"f", S("엑셀전환")}, {"g", S("돌아가기")}},
         "Frame3", S("데이터처리"), S("데이터 다운로드중 잠시만 기다려 주세요......"),
         {{"bh", S("리더기 번호")}, {"bhsx", S("리더기 속성")}, {"bhlb", S("유형")}},
         {{"bh", S("리더기번호")}, {"bhsx", S("리더기 속성")}, {"bhlb", S("자동번호편집")}},
         {{"bh", S("리더기번호")}, {"bhsx", S("리더기속성")}, {"bhlb", S("유형")}},
         3, 150, S("제시"),
         QSize(10620, 7410), QRect(0, 360, 2715, 7050), QRect(2760, 360, 7815, 7035), QRect(3255, 2835, 6525, 1905)},
        {WindowKind::Checkpoint, "Frmdidian", S("순찰지점 설정"), "gtnhdd", cardKeys,
         "Frame3", S("데이터처리"), S("데이터 다운로드중이오니  잠시만 기다려주세요"),
         {{"nh", S("센서번호")}, {"dd", S("지점")}, {"azwz", S("설치위치")}},
         {{"nh", S("센서번호")}, {"dd", S("장소")}, {"azwz", S("설치위치")}},
         {{"nh", S("센서번호")}, {"dd", S("지점")}, {"azwz", S("설치위치")}},
         3, 150, platform::InfoTitle,
         QSize(11115, 7500), QRect(0, 420, 2625, 7050), QRect(2640, 420, 8445, 7005), QRect(3045, 2625, 6525, 1905)},
        {WindowKind::Personnel, "FrmRenyuan", S("인원카드 설정"), "gtnhry", cardKeys,
         "Frame2", S("데이터처리"), S("데이터 다운로드중이오니 잠시만 기다려주세요"),
         {{"nh", S("카드번호")}, {"ry", S("인원")}, {"lxdh", S("연락처")}, {"txdz", S("등록일시")}},
         {{"nh", S("카드번호")}, {"ry", S("인원")}, {"lxdh", S("연락처")}, {"txdz", S("등록일시")}},
         {{"nh", S("카드번호")}, {"ry", S("인원")}, {"lxdh", S("연락방식")}, {"txdz", S("통신주소")}},
         4, 100, platform::InfoTitle,
         QSize(11475, 7515), QRect(0, 420, 2850, 7050), QRect(2880, 420, 8565, 7005), QRect(3045, 2625, 6525, 1905)},
        {WindowKind::Event, "FrmShiJian", S("이상상황 설치"), "gtsjsz",
         {{"a", S("다운로드")}, {"b", S("기록삭제")}, {"d", S("전부 삭제")}, {"g", S("돌아가기")}},
         "Frame2", S("데이터 처리"), S("다운로드중이오니 잠시만 기다려주세요"),
         {{"nh", S("번호")}, {"sj", S("이상상황")}},
         {},
         {},
         2, 200, platform::InfoTitle,
         QSize(7320, 5865), QRect(0, 360, 2235, 5430), QRect(2280, 360, 4980, 5430), QRect(1365, 1995, 5565, 1905)},
    };
    return table;
}

const WindowSpec& SpecFor(WindowKind kind)
{
    for (const WindowSpec& spec : WindowSpecTable())
        if (spec.kind == kind)
            return spec;
    // An unmatched kind falls back to the first row, the reader window, so a reference is always
    // returned.
    return WindowSpecTable().front();
}

std::optional<CardWindow> CardWindowOf(WindowKind kind)
{
    switch (kind) {
    // The reader window is no card window.
    case WindowKind::Reader: return std::nullopt;
    case WindowKind::Checkpoint: return CardWindow::Checkpoint;
    case WindowKind::Personnel: return CardWindow::Personnel;
    case WindowKind::Event: return CardWindow::Event;
    }
    // Reached only with a value outside the four enumerators.
    return std::nullopt;
}

platform::SqlQuery ListQuery(const WindowSpec& spec, const QString& series)
{
    // Only the grid's list carries the hidden id and is ordered by it; the print and export
    // selects below have neither.
    return SeriesQuery(spec.listColumns, spec.table, true, series, true);
}

platform::SqlQuery PrintQuery(const WindowSpec& spec, const QString& series)
{
    return SeriesQuery(spec.printColumns, spec.table, false, series, false);
}

platform::SqlQuery ExportQuery(const WindowSpec& spec, const QString& series)
{
    return SeriesQuery(spec.exportColumns, spec.table, false, series, false);
}

// Unlike ListQuery, this pins the event table and the Fern series instead of taking the series in
// force.
platform::SqlQuery FixedEventListQuery()
{
    // The id stays hidden; edits are written to their rows by it.
    return SeriesQuery(SpecFor(WindowKind::Event).listColumns, QStringLiteral("gtsjsz"), true, program::Series::Fern,
                       true);
}

const platform::ReportLayout* ReportFor(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Reader: return &RegistrationReports::ReadersReport();
    case WindowKind::Checkpoint: return &RegistrationReports::CheckpointsReport();
    case WindowKind::Personnel: return &RegistrationReports::PersonnelCardsReport();
    // The event window prints nothing, matching its empty print columns.
    case WindowKind::Event: return nullptr;
    }
    return nullptr;
}

DownloadRoute RouteFor(WindowKind kind, const QString& series)
{
    // Trimmed once here, for both of the tests below.
    const QString trimmed = series.trimmed();
    // The personnel-card and event-card windows have no display-reader path.
    if (trimmed == program::Series::Thorn && (kind == WindowKind::Reader || kind == WindowKind::Checkpoint))
        return DownloadRoute::Frames;
    // This is a contains test, not equality: a series text merely including Gorse streams. The
    // Thorn test runs first, so a reader or checkpoint window on Thorn takes Frames even if its
    // text also held Gorse.
    if (trimmed.contains(program::Series::Gorse))
        return DownloadRoute::Stream;
    // Every other case, including Thorn in the personnel or event window, is polled.
    return DownloadRoute::Polled;
}

} // namespace registration
