/*
 * Dialog that lets the user tick groups of tables and empty them. It makes one check box per group
 * from DatabaseInitialiser::Groups, in the same order, so m_boxes[i] belongs to group i. Only
 * seven boxes are placed in the grid and shown; the others stay hidden but are still read.
 * Select-all flips every box, hidden ones included. Confirm asks once, collects the ticks and
 * empties those groups in one transaction.
 */
#include "shell/InitialiseWindow.h"

#include "platform/MessageBox.h"
#include "program/ProgramState.h"
#include "shell/DatabaseInitialiser.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {
// Where the shown boxes sit in the frame: {box, row, column}.
struct Place {
    const char* box;
    int row;
    int column;
};
// Every name here must be the box of a group in Groups(), because the loop below places whichever
// box it finds under that name.
constexpr Place ShownPlaces[] = {
    {"Check1", 0, 0}, {"Check6", 1, 0}, {"Check8", 2, 0}, {"Check10", 3, 0},
    {"Check5", 0, 1}, {"Check4", 1, 1}, {"Check9", 2, 1},
};
} // namespace

InitialiseWindow::InitialiseWindow(QWidget* parent) : platform::FixedDialog(parent)
{
    setObjectName(QStringLiteral("FrmInit"));
    setWindowTitle(QStringLiteral("최기화"));
    // Opened while the dialog is built so that confirming finds a connection. Initialise still
    // treats a missing connection as a failure.
    program::OpenDatabase();

    auto* frame = new QGroupBox(QStringLiteral("항목"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    // All twelve boxes are made in group order, so their indices line up with the ticked vector
    // that EmptyGroups reads.
    for (const auto& group : DatabaseInitialiser::Groups()) {
        auto* box = new QCheckBox(group.caption, frame);
        box->setObjectName(group.box);
        // The plan and display-reader groups cannot be ticked one by one;
        // only select-all reaches them.
        box->setVisible(false);
        m_boxes.push_back(box);
    }
    // The frame already owns every box. This loop only puts seven of them in the grid and makes
    // those seven visible.
    for (const Place& place : ShownPlaces) {
        auto* box = frame->findChild<QCheckBox*>(QString::fromLatin1(place.box));
        grid->addWidget(box, place.row, place.column);
        box->setVisible(true);
    }

    m_selectAll = new QPushButton(QStringLiteral("전부선택"), this);
    m_selectAll->setObjectName(QStringLiteral("Command3"));
    auto* confirm = new QPushButton(QStringLiteral("확인"), this);
    confirm->setObjectName(QStringLiteral("Command1"));
    auto* close = new QPushButton(QStringLiteral("취소"), this);
    close->setObjectName(QStringLiteral("Command2"));
    connect(m_selectAll, &QPushButton::clicked, this, &InitialiseWindow::SelectAll);
    connect(confirm, &QPushButton::clicked, this, &InitialiseWindow::Initialise);
    // Cancel only closes the dialog; nothing is emptied without the confirm button.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addWidget(confirm);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

void InitialiseWindow::SelectAll()
{
    // One flag drives a single button that alternates between ticking and clearing every box.
    // Ticking boxes by hand does not change the flag.
    m_allSelected = !m_allSelected;
    m_selectAll->setText(m_allSelected ? QStringLiteral("전부 취소") : QStringLiteral("전부 선택"));
    for (QCheckBox* box : m_boxes)
        box->setChecked(m_allSelected);
}

void InitialiseWindow::Initialise()
{
    if (platform::ShowMessage(this, QStringLiteral("선택한 항목에 대하여 초기화 진행을 하시겠습니까?"),
                              QStringLiteral("경고"), platform::MsgIcon::Question, platform::MsgButtons::OkCancel)
        != platform::MsgAnswer::Ok)
        return;
    // Built in box order, which is group order, so ticked[i] belongs to Groups()[i]. Hidden boxes
    // are included and can be ticked only through select-all.
    std::vector<bool> ticked;
    for (const QCheckBox* box : m_boxes)
        ticked.push_back(box->isChecked());
    try {
        // A missing connection is raised as DbError so it reaches the same message: nothing was
        // emptied.
        if (!program::Program().DbConnection)
            throw platform::DbError(QStringLiteral("no open database"));
        DatabaseInitialiser::EmptyGroups(program::Program().DbConnection, ticked);
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: initialisation: %s\n", error.what());
        platform::ShowMessage(this, QStringLiteral("초기화하지 못했습니다. 아무것도 지우지 않았습니다."), platform::InfoTitle,
                              platform::MsgIcon::Warning);
        return;
    }
    platform::ShowMessage(this, QStringLiteral("초기화 완성"), platform::InfoTitle, platform::MsgIcon::Information);
}
