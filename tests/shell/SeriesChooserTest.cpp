/*
 * Drives the SeriesChooser dialog against a fake main window that supplies the device-model panel
 * text and records every picture set on it. The tests check which option starts checked for a
 * given panel text, and that confirming with Command2 puts the chosen series into Program() state,
 * the gtsys columns sblb and sfcf, and the main picture. They also check that Command1 leaves all
 * of these unchanged. Each test builds its TestEnvironment before the chooser, and Stored reads
 * values back from that environment's database.
 */
#include "shell/SeriesChooser.h"
#include "program/ProgramState.h"
#include "shell/MainWindowFace.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The two things of the main window the chooser may touch.
class FakeMainWindow : public QWidget, public MainWindowFace {
public:
    QString deviceModelText() const override { return panel; }
    void setDevicePicture(const QString& file) override { pictures << file; }
    QString panel;
    QStringList pictures;
};

// Looks up the radio button named Option plus the number; findChild gives null when no such button
// exists, so a wrong number fails at the dereference.
QRadioButton* Option(SeriesChooser& window, int n)
{
    return window.findChild<QRadioButton*>(QStringLiteral("Option%1").arg(n));
}

// The column name is spliced into the SQL text, so only the tests' own literals are passed; the
// value comes from whatever row the query returns first.
QString Stored(TestEnvironment& env, const char* column)
{
    return env.open()->scalar(QStringLiteral("SELECT %1 FROM gtsys").arg(QString::fromLatin1(column))).toString();
}

} // namespace

TEST(SeriesChooser, OpensWithTheOptionOfTheDeviceModelPanel)
{
    TestEnvironment env;
    // Each case pairs a panel text with the option expected to start checked; an empty panel falls
    // back to option 1.
    const std::pair<QString, int> cases[] = {
        {"설비 모델: T-Reed시리즈", 2}, {"설비모델Thorn시리즈", 1}, {"", 1},
        {"T-Reed시리즈", 1}, // a mark at the very start does not count
        {"x T-Rush T-Sedge", 4}, // the last option in matching order wins
    };
    for (const auto& [panel, expected] : cases) {
        SCOPED_TRACE(panel.toStdString());
        FakeMainWindow main;
        main.panel = panel;
        // A new main window and chooser are built for each case, so the panel text is read while
        // the chooser is constructed.
        SeriesChooser window(&main);
        EXPECT_EQ(window.windowTitle(), "설비선택");
        EXPECT_TRUE(Option(window, expected)->isChecked());
        // Option 3 and its picture are hidden whatever the panel says, and the show-again box
        // always starts checked.
        EXPECT_TRUE(Option(window, 3)->isHidden());
        EXPECT_TRUE(window.findChild<QLabel*>("Picture3")->isHidden());
        EXPECT_TRUE(window.findChild<QCheckBox*>("Check1")->isChecked());
    }
}

TEST(SeriesChooser, ConfirmStoresTheSeriesAndSetsTheMainPicture)
{
    struct Case {
        int option;
        bool showAgain;
        QString series;
        QStringList pictures;
    };
    // Option 3 stores RfidEvents but sets no picture, and options 2 and 4 share one picture;
    // showAgain off stores "아니요" in sfcf, on stores an empty string.
    const Case cases[] = {
        {1, true, program::Series::Moss, {"\\Sedge.jpg"}},
        {2, false, program::Series::Fern, {"\\Reed.jpg"}},
        {4, true, program::Series::Gorse, {"\\Reed.jpg"}},
        {3, true, program::Series::RfidEvents, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TestEnvironment env;
        // Thorn differs from every expected series, so each check on the series shows that the
        // confirm changed it.
        program::Program().CurrentSeries = program::Series::Thorn;
        FakeMainWindow main;
        SeriesChooser window(&main);
        Option(window, c.option)->setChecked(true);
        window.findChild<QCheckBox*>("Check1")->setChecked(c.showAgain);
        // Command2 is the confirm key; the dialog must end Accepted.
        QTest::mouseClick(window.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(program::Program().CurrentSeries, c.series);
        EXPECT_EQ(Stored(env, "sblb"), c.series);
        EXPECT_EQ(Stored(env, "sfcf"), c.showAgain ? "" : "아니요");
        EXPECT_EQ(main.pictures, c.pictures);
    }
}

TEST(SeriesChooser, CancelChangesNothingAndNoRowStoresNothing)
{
    TestEnvironment env;
    program::Program().CurrentSeries = program::Series::Gorse;
    FakeMainWindow main;
    {
        SeriesChooser window(&main);
        Option(window, 1)->setChecked(true);
        QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
    EXPECT_EQ(program::Program().CurrentSeries, program::Series::Gorse);
    // Moss is the value the fresh environment already holds, not the option that was clicked, so
    // cancelling stored nothing.
    EXPECT_EQ(Stored(env, "sblb"), program::Series::Moss);
    EXPECT_TRUE(main.pictures.isEmpty());

    // With the only gtsys row gone, a confirm still changes the series in memory but inserts no
    // row and shows no message.
    env.open()->exec("DELETE FROM gtsys");
    SeriesChooser window(&main);
    Option(window, 2)->setChecked(true);
    QTest::mouseClick(window.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    EXPECT_EQ(program::Program().CurrentSeries, program::Series::Fern);
    EXPECT_EQ(env.open()->scalar("SELECT count(*) FROM gtsys").toInt(), 0);
    EXPECT_TRUE(env.messages().texts().isEmpty());
}
