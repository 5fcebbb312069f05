#pragma once

#include "checks/ResultQuery.h"
#include "platform/Database.h"

#include <QGroupBox>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTimeEdit;

namespace platform {
class ListFit;
}

namespace checks {

// Where the filters of a result window sit (twips) and what they say.
struct ResultFilterSpec {
    // A filter by a list: its tick box (caption, top left) and its list (name, place).
    struct ListFilter {
        QString caption;
        QPoint box;
        QString list;
        QRect listTwips;
    };
    QString caption; // the frame's
    QRect frameTwips;
    int boxHeightTwips = 315;
    ListFilter route;
    ListFilter place;
    ListFilter person;
    ListFilter state;
    // The planned-time filter: its tick box, two days and two times of day, and the word between them.
    QString timeCaption;
    QPoint timeBox;
    QRect fromDay;
    QRect fromTime;
    QRect toDay;
    QRect toTime;
    QString toText;
    QRect toLabel;
};

// The filter frame "Frame2" of a result window: route (xl), place (dd),
// person (ry), planned time (sj) and state (zt), each a tick box that makes
// its list or pickers usable. The route, place and person lists are as wide
// as their names need, sharing the frame's width: a name still wider shows
// whole in a tooltip.
class ResultFilters : public QGroupBox {
    Q_OBJECT
public:
    ResultFilters(const ResultFilterSpec& spec, QWidget* parent);

    // How the route, place and person lists start.
    enum class NameLists { AsStoredNoneChosen, TrimmedFirstChosen };
    // Fills the route, place and person lists with the names of `series`
    // (gtxlmc, gtnhdd, gtnhry) and the state list with `states`, its first
    // chosen. A list that cannot be read stays empty.
    void LoadLists(const std::shared_ptr<platform::Database>& db, const QString& series, const QStringList& states,
                   NameLists names);
    void SetTimeRange(const QDate& fromDay, const QDate& toDay, const QTime& timeOfDay);

    // The ticked filters: `timeColumn` (a fixed column or expression) between
    // the two bounds "yyyy-MM-dd HH:mm:ss", then route, place, person and
    // state equal to their list's text where it is not blank.
    std::vector<ResultCondition> Conditions(const QString& timeColumn) const;
    // Shows conditions such as Conditions gives: ticks and fills their
    // filters and unticks the others. A value its list does not hold (a name
    // gone since) cannot be shown and leaves its filter unticked.
    void Show(const std::vector<ResultCondition>& conditions, const QString& timeColumn);

    // How much wider the frame would have to be to show every name whole.
    int WidthShort() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lists beside one another in the frame's first row, and how they stand.
    struct RowList {
        QCheckBox* box;
        QComboBox* list;
        platform::ListFit* fit;
        int designedBox; // the box's designed left edge
        int boxToList;   // from the box's left edge to the list's
        int gapAfter;    // from the list's right edge to the next box
        int designed;    // the list's designed width
    };
    // Against the lists' widths that show their names whole, and the frame's
    // room beside their boxes and gaps.
    bool FitsAsDesigned(const std::vector<int>& whole) const;
    int RoomForLists() const;
    // Places the row's boxes and lists: designed while the names fit,
    // otherwise each list as wide as its names need, the widest giving way
    // where the frame is too narrow for all.
    void FitLists();
    // The lists' widths that show their names whole, at least the designed
    // ones, as LoadLists measured them.
    std::vector<int> m_whole;

    struct ListFilter {
        QCheckBox* box;
        QComboBox* list;
        const char* column;
    };
    // Route, place, person and state, in the order of their conditions.
    std::vector<ListFilter> ListFilters() const;

    QCheckBox* m_byRoute = nullptr;
    QComboBox* m_routes = nullptr;
    QCheckBox* m_byPlace = nullptr;
    QComboBox* m_places = nullptr;
    QCheckBox* m_byPerson = nullptr;
    QComboBox* m_persons = nullptr;
    QCheckBox* m_byState = nullptr;
    QComboBox* m_states = nullptr;
    QCheckBox* m_byTime = nullptr;
    QDateEdit* m_fromDay = nullptr;
    QTimeEdit* m_fromTime = nullptr;
    QDateEdit* m_toDay = nullptr;
    QTimeEdit* m_toTime = nullptr;
    std::vector<RowList> m_row;
    int m_rowLeft = 0; // the first box's left edge, also the room kept at the right
};

} // namespace checks
