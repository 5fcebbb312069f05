#include "records/RecordChartsWindow.h"

#include "platform/Clock.h"
#include "platform/DateTimeBox.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "platform/WindowToolbar.h"
#include "program/ProgramState.h"
#include "records/ChartAxes.h"
#include "records/ChartTexts.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace records {

namespace {

using platform::Px;

// Room kept free between the labels of two bars, in pixels (the axis draws
// each label with a margin of its own).
constexpr int LabelGap = 10;

// A line's markers, large enough that a line of one point shows plainly.
constexpr qreal MarkerSize = 5;

// The category axis keeps one category per text: repeated labels (the blank
// bars) are told apart by invisible marks.
QStringList DistinctLabels(const QStringList& texts)
{
    QStringList labels;
    for (QString label : texts) {
        while (labels.contains(label))
            label += QChar(0x200B);
        labels << label;
    }
    return labels;
}

} // namespace

RecordChartsWindow::RecordChartsWindow(QWidget* parent)
    : platform::GrowingDialog(parent)
{
    setObjectName(QStringLiteral("FrmTxFx"));
    setWindowTitle(ChartText::Caption);
    resize(Px(10905), Px(7965));
    program::OpenDatabase();
    BuildControls();
    const QDate today = platform::Now().date();
    m_first->setDate(today.addDays(-6));
    m_last->setDate(today);
    // Choosing the first item sets the bar type.
    m_type->addItems({ChartText::BarType, ChartText::LineType});
}

void RecordChartsWindow::BuildControls()
{
    const std::vector<platform::ToolbarButton> keys = {
        {QStringLiteral("a"), ChartText::PersonKey, QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("b"), ChartText::PlaceKey, QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("c"), ChartText::ReaderKey, QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("d"), ChartText::DayKey, QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("e"), ChartText::BackKey, QStyle::SP_DialogCloseButton}};
    m_toolbar = platform::MakeToolbar(this, Px(360), keys, [this, keys](int position) { RunKey(keys[position - 1].key); });
    // The buttons show their captions as they stand, blanks included.
    for (QAction* action : m_toolbar->actions())
        action->setIconText(action->text());

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Px(105, 420, 10725, 645));
    frame->setFrameShape(QFrame::StyledPanel);
    const auto label = [&](const char* name, const QString& text, const QRect& place) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(place);
    };
    label("Label1", ChartText::ChooseType, Px(105, 270, 1275, 225));
    m_type = new QComboBox(frame);
    m_type->setObjectName(QStringLiteral("Combo1"));
    m_type->setGeometry(Px(1365, 225, 1065, 300));
    connect(m_type, &QComboBox::currentTextChanged, this, &RecordChartsWindow::SetChartType);
    label("Label2", ChartText::DayStart, Px(2625, 270, 1800, 225));
    const auto picker = [&](const char* name, const QRect& place) {
        QDateEdit* edit = platform::NewDateBox(QString::fromLatin1(name), QStringLiteral("yyyy-M-d"), frame);
        edit->setGeometry(place);
        return edit;
    };
    m_first = picker("DTPicker1", Px(4620, 210, 1275, 330));
    label("Label3", ChartText::To, Px(6090, 270, 225, 225));
    m_last = picker("DTPicker2", Px(6510, 210, 1275, 330));
    auto* previous = new QPushButton(ChartText::PreviousPage, frame);
    previous->setObjectName(QStringLiteral("Command7"));
    previous->setGeometry(Px(8295, 210, 1065, 330));
    connect(previous, &QPushButton::clicked, this, &RecordChartsWindow::PreviousPage);
    auto* next = new QPushButton(ChartText::NextPage, frame);
    next->setObjectName(QStringLiteral("Command6"));
    next->setGeometry(Px(9450, 210, 1065, 330));
    connect(next, &QPushButton::clicked, this, &RecordChartsWindow::NextPage);

    m_chart = new QChart();
    m_chart->legend()->hide();
    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("MSChart1"));
    m_view->setGeometry(Px(105, 1155, 10755, 6735));
    m_view->setRenderHint(QPainter::Antialiasing);
    // A line's item tells the view the room of its stroke only, not of its
    // point markers (a line of one point tells none): repainting just what
    // changed items tell left old markers on the screen and cut new ones.
    m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_view->hide();
    // The labels are wrapped to the room of a bar, known once the chart is laid out.
    connect(m_chart, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
        if (std::abs(plot.width() - m_labelsWidth) >= 1)
            ShowLabels();
        if (std::abs(plot.height() - m_valuesHeight) >= 1)
            FitValueAxis();
    });
    Grows(m_toolbar, Wider);
    Grows(m_view, TakesRoom);
}

void RecordChartsWindow::RunKey(const QString& key)
{
    if (key == QLatin1String("a"))
        ChartByGroup(ChartGroup::Person, ChartText::PersonTitle);
    else if (key == QLatin1String("b"))
        ChartByGroup(ChartGroup::Place, ChartText::PlaceTitle);
    else if (key == QLatin1String("c"))
        ChartByGroup(ChartGroup::Reader, ChartText::ReaderTitle);
    else if (key == QLatin1String("d"))
        ChartByDay();
    else if (key == QLatin1String("e"))
        accept();
}

void RecordChartsWindow::ChartByGroup(ChartGroup group, const QString& title)
{
    m_view->show();
    std::vector<ChartBar> groups;
    try {
        groups = GroupCounts(program::Program().DbConnection, program::Program().HandOverQuery, group);
    } catch (const platform::DbError&) {
        // A query that cannot be run charts nothing: eight blank bars.
    }
    m_dayChartShown = false;
    m_chart->setTitle(title);
    Draw(m_pages.Start(std::move(groups)));
}

void RecordChartsWindow::NextPage()
{
    if (m_dayChartShown)
        return;
    if (const auto page = m_pages.Next())
        Draw(*page);
}

void RecordChartsWindow::PreviousPage()
{
    if (m_dayChartShown)
        return;
    if (const auto page = m_pages.Previous())
        Draw(*page);
}

void RecordChartsWindow::ChartByDay()
{
    const DayChart chart =
        DayCounts(program::Program().DbConnection, program::Program().CurrentSeries, m_first->date(), m_last->date());
    if (chart.refusal != DayChart::Refusal::None) {
        const QString& text =
            chart.refusal == DayChart::Refusal::Reversed ? ChartText::RangeNotCorrect : ChartText::AtMostSevenDays;
        platform::ShowMessage(this, text, std::nullopt, platform::MsgIcon::None);
        return;
    }
    m_view->show();
    m_dayChartShown = true;
    m_chart->setTitle(ChartText::DayTitle);
    Draw(chart.bars);
}

void RecordChartsWindow::SetChartType(const QString& type)
{
    if (type == ChartText::BarType)
        m_line = false;
    else if (type == ChartText::LineType)
        m_line = true;
    else
        return;
    if (chartShown())
        Draw(m_bars);
}

void RecordChartsWindow::Draw(const ChartPage& bars)
{
    m_bars = bars;
    m_chart->removeAllSeries();
    m_categories = nullptr;
    m_values = nullptr;
    for (QAbstractAxis* axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }

    m_categories = new QBarCategoryAxis();
    auto* categories = m_categories;
    // The labels come wrapped to fit; the axis cuts none of them.
    categories->setTruncateLabels(false);
    m_values = new QValueAxis();
    auto* values = m_values;
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickAnchor(0);
    values->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(categories, Qt::AlignBottom);
    m_chart->addAxis(values, Qt::AlignLeft);

    QAbstractSeries* series = nullptr;
    if (m_line) {
        auto* line = new QLineSeries();
        for (size_t i = 0; i < bars.size(); ++i)
            line->append(static_cast<qreal>(i), static_cast<qreal>(bars[i].value));
        // A marker on every point: a line of one day is a single point.
        line->setPointsVisible(true);
        line->setMarkerSize(MarkerSize);
        series = line;
    } else {
        auto* set = new QBarSet(QString());
        for (const ChartBar& bar : bars)
            *set << static_cast<qreal>(bar.value);
        auto* barSeries = new QBarSeries();
        barSeries->append(set);
        series = barSeries;
    }
    m_chart->addSeries(series);
    series->attachAxis(categories);
    series->attachAxis(values);
    ShowLabels();
    FitValueAxis();
}

void RecordChartsWindow::FitValueAxis()
{
    if (!m_values)
        return;
    // Before the chart is first laid out, the view's height stands for the plot's.
    const QRectF plot = m_chart->plotArea();
    m_valuesHeight = plot.isEmpty() ? m_view->height() : plot.height();
    // A line's markers at its highest point and at 0 need room inside the
    // plot; the marker size is taken as the radius, with the pen round it.
    qint64 highest = 0;
    for (const ChartBar& bar : m_bars)
        highest = std::max(highest, bar.value);
    const auto* line = m_line ? qobject_cast<QLineSeries*>(m_chart->series().value(0)) : nullptr;
    const ValueScale scale = line ? LineAxisScale(highest, m_valuesHeight, line->markerSize() + line->pen().widthF())
                                  : ValueAxisScale(highest);
    // The top tick's gridline is the plot's upper border. The chart places it
    // by arithmetic that can land a rounding error above the plot, and then
    // hides it as outside: the axis ends a hair above it.
    m_values->setRange(scale.bottom, static_cast<qreal>(scale.top) + static_cast<qreal>(scale.step) * 1e-9);
    m_values->setTickInterval(static_cast<qreal>(scale.step));
}

void RecordChartsWindow::ShowLabels()
{
    if (!m_categories)
        return;
    // Before the chart is first laid out, the view's width stands for the plot's.
    const QRectF plot = m_chart->plotArea();
    m_labelsWidth = plot.isEmpty() ? m_view->width() : plot.width();
    const int perBar = static_cast<int>(m_labelsWidth) / std::max<int>(1, static_cast<int>(m_bars.size())) - LabelGap;
    const QFontMetrics metrics(m_categories->labelsFont());
    const auto measure = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    // The axis shows its labels as rich text.
    QStringList labels;
    for (const ChartBar& bar : m_bars) {
        QStringList lines = WrapLabel(bar.label, perBar, measure);
        for (QString& line : lines)
            line = line.toHtmlEscaped();
        labels << lines.join(QStringLiteral("<br>"));
    }
    m_categories->setCategories(DistinctLabels(labels));
}

bool RecordChartsWindow::chartShown() const
{
    return m_view->isVisibleTo(this);
}

QString RecordChartsWindow::chartTitle() const
{
    return m_chart->title();
}

} // namespace records
