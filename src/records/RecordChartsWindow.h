#pragma once

#include "platform/GrowingDialog.h"
#include "records/RecordCharts.h"

class QComboBox;
class QDateEdit;
class QToolBar;

class QBarCategoryAxis;
class QChart;
class QChartView;
class QValueAxis;

namespace records {

// The charts window: the rows of the records window's last query counted per
// person, place and reader attribute (eight bars a page, with keys for the
// next and the previous page), and the tour records of the series per day.
class RecordChartsWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit RecordChartsWindow(QWidget* parent = nullptr);

    // The toolbar's command for a key ("a" to "e"); any other does nothing.
    void RunKey(const QString& key);
    void NextPage();     // Command6
    void PreviousPage(); // Command7

    // What the chart shows.
    bool chartShown() const;
    QString chartTitle() const;
    bool lineChart() const { return m_line; }
    const ChartPage& bars() const { return m_bars; }

private:
    void BuildControls();
    void ChartByGroup(ChartGroup group, const QString& title);
    void ChartByDay();
    void SetChartType(const QString& type);
    void Draw(const ChartPage& bars);
    // The bars' labels, wrapped to the room of one bar.
    void ShowLabels();
    // The value axis's range and step; a line's leaves its markers whole.
    void FitValueAxis();

    ChartPages m_pages;
    ChartPage m_bars;
    bool m_line = false;
    // The day chart's bars are not pages of the groups: the page keys rest.
    bool m_dayChartShown = false;

    QToolBar* m_toolbar = nullptr;  // Toolbar1
    QComboBox* m_type = nullptr;    // Combo1
    QDateEdit* m_first = nullptr;   // DTPicker1
    QDateEdit* m_last = nullptr;    // DTPicker2
    QChartView* m_view = nullptr;   // MSChart1
    QChart* m_chart = nullptr;
    QBarCategoryAxis* m_categories = nullptr;
    qreal m_labelsWidth = 0; // the plot width the labels were wrapped for
    QValueAxis* m_values = nullptr;
    qreal m_valuesHeight = 0; // the plot height the value axis was fitted to
};

} // namespace records
