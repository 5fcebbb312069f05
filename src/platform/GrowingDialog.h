#pragma once

#include "platform/FixedDialog.h"

#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

namespace platform {

// A window that shows a grid, list, chart or map: it opens at its designed
// size, which is also its smallest, and can be enlarged and maximised. Its
// controls keep their designed places; those given a share of the extra
// room move or grow by it, so the grid, list, chart or map takes the room
// the user gives the window. Controls in layouts follow their layouts.
class GrowingDialog : public FixedDialog {
    Q_OBJECT
public:
    // Fractions of the room the window gains beyond its designed size.
    struct Share {
        double x = 0;      // moves right by this much of the extra width
        double y = 0;      // moves down by this much of the extra height
        double width = 0;  // grows by this much of the extra width
        double height = 0; // grows by this much of the extra height
    };
    static constexpr Share Wider {0, 0, 1, 0};
    static constexpr Share Taller {0, 0, 0, 1};
    static constexpr Share TakesRoom {0, 0, 1, 1};
    static constexpr Share KeepsRight {1, 0, 0, 0};
    static constexpr Share StaysCentred {0.5, 0.5, 0, 0};

    explicit GrowingDialog(QWidget* parent);

    // `widget` (a child, or a child of a control that grows alike) moves and
    // grows by `share` of the window's extra room.
    void Grows(QWidget* widget, Share share);

    // Before the window first shows: it opens up to `pixels` wider than
    // designed, no wider than its screen leaves room for, its controls placed
    // as in a window enlarged so; that width is then its design. Returns the
    // pixels it grew by.
    int OpenWider(int pixels);

protected:
    void LimitSize() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Grower {
        QPointer<QWidget> widget;
        Share share;
        QRect designed;
    };
    void Place();

    QSize m_designed; // known once the window has shown
    std::vector<Grower> m_growers;
};

} // namespace platform
