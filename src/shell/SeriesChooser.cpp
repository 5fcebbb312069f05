/*
 * Builds the "설비선택" dialog from SeriesChoice::Options(): one picture and radio button per option
 * in a 2×2 grid. Hidden options still take their cell. The constructor preselects an option from
 * the parent main window's panel text. On confirm, the chosen series goes into the program state
 * and then to the database; a database failure is only logged, and the dialog still closes. The
 * main window's picture then changes when the option names one.
 */
#include "shell/SeriesChooser.h"

#include "platform/Installation.h"
#include "program/ProgramState.h"
#include "shell/MainWindowFace.h"
#include "shell/SeriesChoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {
// Side in pixels of each option's picture box; pictures are scaled to fill it.
constexpr int PictureSide = 150;
// Grid cells of the options: Option1 top left, Option2 top right, Option4
// bottom left, the hidden Option3 bottom right.
constexpr int Cells[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
} // namespace

// The parent is tried as a MainWindowFace; any other parent just gets the first option
// preselected.
SeriesChooser::SeriesChooser(QWidget* parent) : platform::FixedDialog(parent)
{
    setObjectName(QStringLiteral("FrmSbXz"));
    setWindowTitle(QStringLiteral("설비선택"));
    // Opened before any widget is built, so Confirm finds a connection in the program state.
    program::OpenDatabase();

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    auto* group = new QButtonGroup(this);
    const auto& options = SeriesChoice::Options();
    for (size_t i = 0; i < options.size(); ++i) {
        const auto& option = options[i];
        auto* picture = new QLabel(frame);
        // mid(6) keeps what follows "Option", so "Option3" gives "Picture3".
        picture->setObjectName(QStringLiteral("Picture%1").arg(option.button.mid(6)));
        picture->setFixedSize(PictureSide, PictureSide);
        picture->setScaledContents(true);
        picture->setFrameShape(QFrame::Box);
        QPixmap pixmap; // a missing picture leaves its box empty
        // The relative picture name is resolved against the program's folder.
        if (pixmap.load(platform::ProgramFile(option.picture)))
            picture->setPixmap(pixmap);
        auto* button = new QRadioButton(option.caption, frame);
        button->setObjectName(option.button);
        group->addButton(button);
        // Kept in option order, so an index from OptionForPanel or Confirm maps straight to a
        // button.
        m_options.push_back(button);

        auto* cell = new QVBoxLayout;
        cell->addWidget(picture, 0, Qt::AlignHCenter);
        cell->addWidget(button, 0, Qt::AlignHCenter);
        // Example: index 3, Option4, goes to row 1, column 0.
        grid->addLayout(cell, Cells[i][0], Cells[i][1]);
        // Hidden widgets keep their place in the grid, so the shown ones do not shift.
        picture->setVisible(option.shown);
        button->setVisible(option.shown);
    }

    QString panel;
    if (const auto* main = dynamic_cast<const MainWindowFace*>(parentWidget()))
        panel = main->deviceModelText();
    // OptionForPanel returns an index below Options().size(), which equals m_options.size().
    m_options[static_cast<size_t>(SeriesChoice::OptionForPanel(panel))]->setChecked(true);

    m_showAgain = new QCheckBox(QStringLiteral("다음번 시작시 계속 표시"), this);
    m_showAgain->setObjectName(QStringLiteral("Check1"));
    // Ticked by default, which stores the empty show-again answer on confirm.
    m_showAgain->setChecked(true);
    auto* confirm = new QPushButton(QStringLiteral("확인"), this);
    confirm->setObjectName(QStringLiteral("Command2"));
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    connect(confirm, &QPushButton::clicked, this, &SeriesChooser::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_showAgain);
    bottom->addStretch();
    bottom->addWidget(confirm);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(bottom);
}

void SeriesChooser::Confirm()
{
    const auto& options = SeriesChoice::Options();
    // Falls back to the first option when no button is checked.
    size_t chosen = 0;
    for (size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked())
            chosen = i;
    const auto& option = options[chosen];
    // Set before the database write, so a failed store still leaves the new series in force for
    // this run.
    program::Program().CurrentSeries = option.series;
    try {
        SeriesChoice::StoreChoice(program::Program().DbConnection, program::Program().CurrentSeries,
                                  m_showAgain->isChecked());
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: series choice: %s\n", error.what());
    }
    // The RFID option has an empty mainPicture, so choosing it leaves the main window's picture as
    // it was.
    if (auto* main = dynamic_cast<MainWindowFace*>(parentWidget()); main && !option.mainPicture.isEmpty())
        main->setDevicePicture(option.mainPicture);
    // Reached even after a failed store, so the dialog always closes on confirm.
    accept();
}
