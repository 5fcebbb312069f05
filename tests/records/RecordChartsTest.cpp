// The record charts: the page cursor through the worked sequences, the
// grouping over the handed query, the day chart's limits, and the window.

#include "platform/Clock.h"
#include "program/ProgramState.h"
#include "records/ChartAxes.h"
#include "records/ChartTexts.h"
#include "records/RecordCharts.h"
#include "records/RecordChartsWindow.h"
#include "records/RecordQuery.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

#include <gtest/gtest.h>

using namespace records;

namespace records {
void PrintTo(const ValueScale& scale, std::ostream* out)
{
    *out << "step " << scale.step << ", " << scale.bottom << " to " << scale.top;
}
} // namespace records

namespace {

std::vector<ChartBar> Groups(int count)
{
    std::vector<ChartBar> groups;
    for (int i = 1; i <= count; ++i)
        groups.push_back({QStringLiteral(" g%1 ").arg(i), i});
    return groups;
}

// A page as the numbers of its groups; blank bars as 0.
std::vector<int> Shown(const ChartPage& page)
{
    std::vector<int> numbers;
    for (const ChartBar& bar : page)
        numbers.push_back(bar.label == QLatin1String(" ") ? 0 : bar.label.mid(1).toInt());
    return numbers;
}

std::vector<int> PageOf(int first, int last)
{
    std::vector<int> numbers;
    for (int i = first; i <= last; ++i)
        numbers.push_back(i);
    numbers.resize(BarsPerPage, 0);
    return numbers;
}

} // namespace

TEST(ChartPages, WorkedSequences)
{
    enum Key { Next, Previous };
    struct Step {
        Key key;
        std::optional<std::vector<int>> page; // nothing: the chart stays
    };
    struct Case {
        int groups;
        std::vector<int> first;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {3, PageOf(1, 3), {{Next, {}}, {Previous, {}}}},
        {8, PageOf(1, 8), {{Next, {}}, {Previous, {}}}},
        {9, PageOf(1, 8), {{Next, PageOf(9, 9)}, {Previous, PageOf(1, 8)}, {Previous, {}}, {Next, PageOf(9, 9)}}},
        {20, PageOf(1, 8),
         {{Next, PageOf(9, 16)}, {Next, PageOf(17, 20)}, {Previous, PageOf(9, 16)}, {Previous, PageOf(1, 8)},
          {Next, PageOf(9, 16)}, {Next, PageOf(17, 20)}, {Next, {}}, {Previous, PageOf(9, 16)}}},
        {0, PageOf(1, 0), {{Next, {}}, {Previous, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        ChartPages pages;
        const ChartPage first = pages.Start(Groups(c.groups));
        EXPECT_EQ(Shown(first), c.first);
        EXPECT_EQ(first.front().label, c.groups ? QStringLiteral("g1") : QStringLiteral(" "));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            const auto page = step.key == Next ? pages.Next() : pages.Previous();
            ASSERT_EQ(page.has_value(), step.page.has_value()) << "step " << i;
            if (page)
                EXPECT_EQ(Shown(*page), *step.page) << "step " << i;
        }
    }

    // Before any grouping chart neither key moves; over all pages the bars
    // add up to every row counted.
    ChartPages none;
    EXPECT_FALSE(none.Next());
    EXPECT_FALSE(none.Previous());
    ChartPages pages;
    qint64 sum = 0;
    for (auto page = std::optional(pages.Start(Groups(20))); page; page = pages.Next())
        for (const ChartBar& bar : *page)
            sum += bar.value;
    EXPECT_EQ(sum, 210);
}

namespace {

struct Records {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();

    void Add(const char* person, const char* place, const QVariant& time, const char* series = "0")
    {
        db->exec(QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sblb) VALUES ('0', ?, ?, ?, '본관', ?)"),
                 {QString::fromUtf8(person), QString::fromUtf8(place), time, QString::fromUtf8(series)});
    }
};

} // namespace

TEST(ChartGroups, CountTheRowsOfTheHandedQuery)
{
    Records r;
    r.Add("김", "정문", "2024-05-17 08:00:00");
    r.Add("이", "정문", "2024-05-17 09:00:00");
    r.Add("김", "후문", "2024-05-17 10:00:00");
    r.Add("김", "정문", "2024-05-18 10:00:00"); // outside the query
    RecordFilters day;
    day.time = RecordFilters::Range {QDateTime(QDate(2024, 5, 17), QTime(0, 0)), QDateTime(QDate(2024, 5, 18), QTime(0, 0))};
    const platform::SqlQuery handOver = GridQuery(SearchSelection(day, QStringLiteral("0")));
    EXPECT_EQ(GroupCounts(r.db, handOver, ChartGroup::Person), (std::vector<ChartBar> {{"김", 2}, {"이", 1}}));
    EXPECT_EQ(GroupCounts(r.db, handOver, ChartGroup::Place), (std::vector<ChartBar> {{"정문", 2}, {"후문", 1}}));
    EXPECT_EQ(GroupCounts(r.db, handOver, ChartGroup::Reader), (std::vector<ChartBar> {{"본관", 3}}));
    EXPECT_THROW(GroupCounts(r.db, {}, ChartGroup::Person), platform::DbError);
}

TEST(DayChart, Limits)
{
    Records r;
    r.Add("김", "정문", "2024-05-17 00:00:00");
    r.Add("김", "정문", "2024-05-17 23:59:59");
    r.Add("김", "정문", "2024-05-18 00:00:00");
    r.Add("김", "정문", "2024-05-18 12:00:00", "Gorse시리즈");
    r.Add("김", "정문", QVariant());
    const QDate day(2024, 5, 17);
    struct Case {
        QDate first, last;
        DayChart::Refusal refusal;
        std::vector<qint64> counts;
    };
    const Case cases[] = {
        {day, day, DayChart::Refusal::None, {2}},
        {day.addDays(-5), day.addDays(1), DayChart::Refusal::None, {0, 0, 0, 0, 0, 2, 1}},
        {day.addDays(-6), day.addDays(1), DayChart::Refusal::TooLong, {}},
        {day.addDays(1), day, DayChart::Refusal::Reversed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.first.toString() + QLatin1Char(' ') + c.last.toString()).toStdString());
        const DayChart chart = DayCounts(r.db, QStringLiteral(" 0 "), c.first, c.last);
        EXPECT_EQ(chart.refusal, c.refusal);
        std::vector<qint64> counts;
        for (const ChartBar& bar : chart.bars)
            counts.push_back(bar.value);
        EXPECT_EQ(counts, c.counts);
    }
    EXPECT_EQ(DayCounts(r.db, QStringLiteral("0"), day, day).bars.front().label,
              QLocale().toString(day, QLocale::ShortFormat));
}

namespace {

struct ChartsWindow : Records {
    std::unique_ptr<RecordChartsWindow> window;

    ChartsWindow()
    {
        program::Program().CurrentSeries = QStringLiteral("0");
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 0)); });
        for (int i = 1; i <= 9; ++i)
            Add(QStringLiteral("p%1").arg(i).toUtf8().constData(), "정문", "2024-05-17 08:00:00");
        program::Program().HandOverQuery = GridQuery(SearchSelection({}, QStringLiteral("0")));
        window = std::make_unique<RecordChartsWindow>();
        window->show();
    }
    QToolButton* Key(const char* key) { return window->findChild<QToolButton*>(QString::fromLatin1(key)); }
    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QStringList Labels()
    {
        QStringList labels;
        for (const ChartBar& bar : window->bars())
            labels << bar.label;
        return labels;
    }
};

} // namespace

TEST(ChartsWindow, TextsAsDeliveredAndTheChartHiddenUntilTheFirstChart)
{
    ChartsWindow w;
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("暠近롸驕"));
    const QStringList captions = {"훙逃롸驕", "뒈듐롸驕", "곯뵀롸驕", "珂쇌롸驕", "럿  쀼  "};
    const char* keys[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.Key(keys[i])->text(), captions[i]);
    EXPECT_EQ(w.Button("Command7")->text(), QString(QChar(0xE02E)) + QStringLiteral("寧女"));
    EXPECT_EQ(w.Button("Command6")->text(), QStringLiteral("苟寧女"));
    auto* type = w.window->findChild<QComboBox*>(QStringLiteral("Combo1"));
    EXPECT_EQ(type->count(), 2);
    EXPECT_EQ(type->currentText(), QStringLiteral("係近暠"));
    EXPECT_EQ(w.window->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("朞嶝暠近잚謹："));
    EXPECT_EQ(w.window->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("휑퍅롸驕裂역迦珂쇌："));
    EXPECT_EQ(w.window->findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->date(), QDate(2024, 5, 11));
    EXPECT_EQ(w.window->findChild<QDateEdit*>(QStringLiteral("DTPicker2"))->date(), QDate(2024, 5, 17));

    QTest::mouseClick(w.Button("Command6"), Qt::LeftButton);
    QTest::mouseClick(w.Button("Command7"), Qt::LeftButton);
    EXPECT_FALSE(w.window->chartShown());
    EXPECT_TRUE(w.window->bars().empty());
}

TEST(ChartsWindow, PagesTypesAndTheDayChart)
{
    ChartsWindow w;
    QTest::mouseClick(w.Key("a"), Qt::LeftButton);
    EXPECT_TRUE(w.window->chartShown());
    EXPECT_EQ(w.window->chartTitle(), QStringLiteral("훙逃롸驕暠깊"));
    EXPECT_EQ(w.Labels(), (QStringList {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"}));
    QTest::mouseClick(w.Button("Command6"), Qt::LeftButton);
    EXPECT_EQ(w.Labels(), (QStringList {"p9", " ", " ", " ", " ", " ", " ", " "}));

    // The line type draws the same bars.
    w.window->findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    EXPECT_TRUE(w.window->lineChart());
    EXPECT_EQ(w.Labels().front(), QStringLiteral("p9"));

    // The day chart; the page keys then rest.
    QTest::mouseClick(w.Key("d"), Qt::LeftButton);
    EXPECT_EQ(w.window->chartTitle(), QStringLiteral("珂쇌롸驕暠깊"));
    ASSERT_EQ(w.window->bars().size(), 7u);
    EXPECT_EQ(w.window->bars().back().value, 9);
    QTest::mouseClick(w.Button("Command7"), Qt::LeftButton);
    EXPECT_EQ(w.window->bars().size(), 7u);

    // A refused range leaves the chart as it was.
    w.window->findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->setDate(QDate(2024, 5, 18));
    QTest::mouseClick(w.Key("d"), Qt::LeftButton);
    w.window->findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->setDate(QDate(2024, 5, 9));
    QTest::mouseClick(w.Key("d"), Qt::LeftButton);
    ASSERT_EQ(w.env.messages().shown().size(), 2u);
    EXPECT_EQ(w.env.messages().texts(), (QStringList {"珂쇌朞嶝렀鍋꼇攣횅！！", "珂쇌롸驕꼇콘낚법7莖！"}));
    EXPECT_EQ(w.env.messages().shown()[0].title, std::nullopt);
    EXPECT_EQ(w.window->bars().size(), 7u);
    EXPECT_EQ(w.window->chartTitle(), QStringLiteral("珂쇌롸驕暠깊"));

    // A query that cannot be run charts nothing and leaves the window usable.
    program::Program().HandOverQuery = {QStringLiteral("SELECT * FROM nowhere"), {}};
    QTest::mouseClick(w.Key("b"), Qt::LeftButton);
    EXPECT_EQ(w.window->chartTitle(), QStringLiteral("뒈듐롸驕暠깊"));
    EXPECT_EQ(w.Labels(), QStringList(8, QStringLiteral(" ")));
    QTest::mouseClick(w.Key("e"), Qt::LeftButton);
    EXPECT_FALSE(w.window->isVisible());
}

TEST(ChartAxes, RoundStepsEndingAboveTheHighestValue)
{
    const std::pair<qint64, ValueScale> cases[] = {
        {0, {1, 1}},         {1, {1, 2}},         {7, {1, 8}},         {9, {1, 10}},        {10, {2, 12}},
        {11, {2, 12}},       {69, {10, 70}},      {70, {10, 80}},      {99, {10, 100}},     {100, {20, 120}},
        {230, {50, 250}},    {690, {100, 700}},   {1001, {200, 1200}}, {4999, {500, 5000}}, {10000, {2000, 12000}},
    };
    for (const auto& [highest, scale] : cases) {
        SCOPED_TRACE(highest);
        EXPECT_EQ(ValueAxisScale(highest), scale);
    }
}

// A line's markers reach `reach` pixels round its points: the one at the
// highest value and one at 0 lie whole inside the plot, on round steps.
TEST(ChartAxes, ALineLeavesRoomForItsMarkersAtTheTopAndAtZero)
{
    const qreal reach = 7;
    for (const qreal height : {60.0, 300.0, 700.0}) {
        for (const qint64 highest : {qint64 {0}, qint64 {1}, qint64 {9}, qint64 {10}, qint64 {699}, qint64 {700}, qint64 {99999}}) {
            SCOPED_TRACE(testing::Message() << highest << " on " << height << " pixels");
            const ValueScale scale = LineAxisScale(highest, height, reach);
            EXPECT_EQ(scale.step, ValueAxisScale(highest).step);
            EXPECT_EQ(scale.top % scale.step, 0);
            const qreal perValue = height / (static_cast<qreal>(scale.top) - scale.bottom);
            EXPECT_NEAR(-scale.bottom * perValue, reach, 1e-9);
            EXPECT_GE(static_cast<qreal>(scale.top - highest) * perValue, reach);
        }
    }
    // 699 would stand half a pixel under 700: the axis goes on to 800.
    EXPECT_EQ(LineAxisScale(699, 300, reach).top, 800);
    EXPECT_EQ(LineAxisScale(650, 300, reach).top, 700);
    // Until the plot's height is known, or on a plot lower than two markers, the bars' scale.
    EXPECT_EQ(LineAxisScale(699, 0, reach), ValueAxisScale(699));
    EXPECT_EQ(LineAxisScale(699, 10, reach), ValueAxisScale(699));
}

TEST(ChartAxes, LabelsWrapAtBlanksAndLongNamesBetweenCharacters)
{
    // Ten pixels a character.
    const auto measure = [](const QString& text) { return static_cast<int>(text.size()) * 10; };
    const std::tuple<const char*, int, QStringList> cases[] = {
        {"11 Dec 2026", 110, {"11 Dec 2026"}},
        {"11 Dec 2026", 80, {"11 Dec", "2026"}},
        {"설정 지점 본관 리더기", 60, {"설정 지점", "본관 리더기"}},
        {"설정지점본관리더기", 40, {"설정지점", "본관리더", "기"}},
        {"A 설정지점본관리더기 B", 40, {"A", "설정지점", "본관리더", "기 B"}},
        {" ", 40, {" "}},
        {"정문", 0, {"정문"}},
    };
    for (const auto& [label, width, lines] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(WrapLabel(QString::fromUtf8(label), width, measure), lines);
    }
}

TEST(ChartsWindow, WholeLabelsRoundStepsAndAMarkerOnEveryPoint)
{
    ChartsWindow w;
    // 690 records of a person and a place whose names are longer than a bar is wide.
    w.db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 690) "
                              "INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sblb) SELECT '0', '설정 지점 본관 인원 홍길동', "
                              "'설정지점본관주차장입구에서가까운곳', '2024-05-17 08:00:00', '본관', '0' FROM n"));
    QTest::mouseClick(w.Key("b"), Qt::LeftButton);
    auto* chart = w.window->findChild<QChartView*>(QStringLiteral("MSChart1"))->chart();
    const auto* categories = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(categories);
    const auto* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(values);
    EXPECT_EQ(values->tickInterval(), 100);
    EXPECT_NEAR(values->max(), 700, 1e-3);

    // Once the chart is laid out, every line of every label fits the room of a bar.
    const QFontMetrics metrics(categories->labelsFont());
    const auto lines = [&](int bar) { return categories->at(bar).split(QStringLiteral("<br>")); };
    const auto fits = [&] {
        const qreal room = chart->plotArea().width() / BarsPerPage;
        for (int bar = 0; bar < categories->count(); ++bar)
            for (const QString& line : lines(bar))
                if (metrics.horizontalAdvance(line) > room)
                    return false;
        return !chart->plotArea().isEmpty();
    };
    ASSERT_TRUE(QTest::qWaitFor(fits, 10000));
    EXPECT_FALSE(categories->truncateLabels());
    QStringList shown;
    for (int bar = 0; bar < categories->count(); ++bar) {
        shown << lines(bar).join(QString());
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("설정지점본관주차장입구에서가까운곳"))) << shown.join(QLatin1Char('|')).toStdString();

    // A line of one day is one point, drawn with its whole marker inside the
    // plot: 699 records, just below a round step, and a day without any.
    w.window->findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    auto* first = w.window->findChild<QDateEdit*>(QStringLiteral("DTPicker1"));
    auto* last = w.window->findChild<QDateEdit*>(QStringLiteral("DTPicker2"));
    for (const QDate& day : {QDate(2024, 5, 17), QDate(2024, 5, 16)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        first->setDate(day);
        last->setDate(day);
        QTest::mouseClick(w.Key("d"), Qt::LeftButton);
        auto* line = qobject_cast<QLineSeries*>(chart->series().value(0));
        ASSERT_TRUE(line);
        ASSERT_EQ(line->count(), 1);
        EXPECT_TRUE(line->pointsVisible());
        const auto markerInside = [&] {
            const QPointF point = chart->mapToPosition(line->at(0), line);
            const qreal reach = line->markerSize();
            return chart->plotArea().contains(QRectF(point - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
        };
        const auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        ASSERT_TRUE(axis);
        EXPECT_TRUE(QTest::qWaitFor(markerInside, 10000)) << line->at(0).y() << " in " << axis->min() << " to " << axis->max();
    }
}

namespace {

// A chart as the user asks for it: the type, the chart key, the day range
// and how many pages forward.
struct ChartChoice {
    bool line = false;
    const char* key = "a";
    QDate first {2024, 5, 11};
    QDate last {2024, 5, 17};
    int pagesForward = 0;
};

// Brings a window from what it shows to `to` as the user would: the type
// box when only the type differs, else the dates, the key and the pages.
void Choose(RecordChartsWindow& window, const std::optional<ChartChoice>& from, const ChartChoice& to)
{
    if (!from || from->line != to.line)
        window.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(to.line ? 1 : 0);
    if (from && qstrcmp(from->key, to.key) == 0 && from->first == to.first && from->last == to.last &&
        from->pagesForward == to.pagesForward)
        return;
    window.findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->setDate(to.first);
    window.findChild<QDateEdit*>(QStringLiteral("DTPicker2"))->setDate(to.last);
    QTest::mouseClick(window.findChild<QToolButton*>(QString::fromLatin1(to.key)), Qt::LeftButton);
    for (int i = 0; i < to.pagesForward; ++i)
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command6")), Qt::LeftButton);
}

// What the screen shows of the chart. Under the offscreen platform the
// screen's copy of a window is its backing store, which keeps whatever was
// painted last; QWidget::grab paints everything afresh and would hide a part
// left stale.
QImage ShownChart(RecordChartsWindow& window)
{
    const auto* view = window.findChild<QChartView*>(QStringLiteral("MSChart1"));
    const QPoint at = view->mapTo(&window, QPoint(0, 0));
    return window.screen()->grabWindow(window.winId(), at.x(), at.y(), view->width(), view->height()).toImage();
}

// The chart once it no longer changes: laying out the chart and fitting its
// axes take a few turns of the event loop.
QImage SettledChart(RecordChartsWindow& window)
{
    QImage shown = ShownChart(window);
    for (int still = 0, turns = 0; still < 3 && turns < 100; ++turns) {
        QTest::qWait(30);
        QImage now = ShownChart(window);
        still = now == shown ? still + 1 : 0;
        shown = std::move(now);
    }
    return shown;
}

// The pixels two pictures differ in, and the smallest rectangle round them.
std::pair<int, QRect> Differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return {-1, {}};
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    QRect around;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            if (x.pixel(column, row) != y.pixel(column, row)) {
                ++count;
                around |= QRect(column, row, 1, 1);
            }
    return {count, around};
}

} // namespace

// Each change of chart shows the new chart and nothing of the old one, as a
// window that has drawn nothing else shows it: pixel for pixel, since both
// draw the same scene at the same size with the same fonts.
TEST(ChartsWindow, EachChangeShowsTheNewChartAsAFreshWindowDrawsIt)
{
    ChartsWindow w;
    // Counts per day from 2024-5-11: a week whose line runs from edge to
    // edge, none on the 16th and, with the fixture's nine, 65 on the 17th.
    const std::pair<int, int> days[] = {{11, 3}, {12, 12}, {13, 0}, {14, 30}, {15, 7}, {16, 0}, {17, 56}};
    for (const auto& [day, count] : days)
        w.db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sblb) SELECT '0', 'p' || (i % 5 + 1), "
                                  "'정문', ?, '본관', '0' FROM n WHERE ? > 0"),
                   {count, QStringLiteral("2024-05-%1 10:00:00").arg(day), count});
    const QDate day17(2024, 5, 17), day16(2024, 5, 16);
    const ChartChoice weekLine {.line = true, .key = "d"};
    const ChartChoice oneDayLine65 {.line = true, .key = "d", .first = day17, .last = day17};
    const ChartChoice oneDayLine0 {.line = true, .key = "d", .first = day16, .last = day16};
    const ChartChoice personBars {.line = false, .key = "a"};
    const ChartChoice personLine {.line = true, .key = "a"};
    const ChartChoice weekBars {.line = false, .key = "d"};
    const struct {
        const char* change;
        ChartChoice from, to;
    } cases[] = {
        {"line to one-day line", weekLine, oneDayLine65},
        {"one-day line at 65 to one at 0", oneDayLine65, oneDayLine0},
        {"one-day line at 0 to one at 65", oneDayLine0, oneDayLine65},
        {"bars to line", personBars, personLine},
        {"line to bars", weekLine, weekBars},
        {"person to day", personLine, oneDayLine65},
        {"day to person", oneDayLine0, personLine},
        {"line's next page", personLine, ChartChoice {.line = true, .key = "a", .pagesForward = 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Choose(*w.window, std::nullopt, c.from);
        SettledChart(*w.window);
        Choose(*w.window, c.from, c.to);
        const QImage changed = SettledChart(*w.window);

        RecordChartsWindow fresh;
        fresh.show();
        Choose(fresh, std::nullopt, c.to);
        const QImage expected = SettledChart(fresh);
        ASSERT_FALSE(expected.isNull());
        const auto [count, around] = Differences(changed, expected);
        EXPECT_EQ(count, 0) << "pixels differ within " << around.x() << "," << around.y() << " "
                            << around.width() << "x" << around.height();
    }
}
