// The mode switch between the Normal Mode and CE Mode windows, and the end
// of the program by "Exit" or a close box.
#include "app/CE.h"
#include "app/Form1.h"
#include "gui/about/frmAbout.h"
#include "gui/common/ButtonPlus.h"
#include "support/WindowTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace ozo::testing {
namespace {

using ModeSwitchTest = WindowsTest;

TEST_F(ModeSwitchTest, SwitchingThereAndBackTwiceLoadsCEOnceAndKeepsEveryChoice)
{
    // The spy is made before the first click so that it sees the CE Mode window's first load, and
    // it is read only after two round trips.
    QSignalSpy ceLoads(windows.get(), &MainWindows::ceModeLoaded);
    Form1& normal = form1();
    // The map is chosen before leaving so that the last check can tell whether the Normal Mode
    // window kept its state through both switches.
    control<QComboBox>(normal, "Combo4")->setCurrentText(QStringLiteral("bloodgulch"));
    ASSERT_EQ(control<QComboBox>(normal, "Combo4")->currentText(), "bloodgulch");

    // Command21 is the switch in both windows: pressed in Form1 it shows CE Mode, and pressed in
    // CE it goes back.
    click(control<ButtonPlus>(normal, "Command21"));
    ASSERT_NE(windows->ceModeWindow(), nullptr);
    CE* ceMode = windows->ceModeWindow();
    EXPECT_FALSE(normal.isVisible());
    EXPECT_TRUE(ceMode->isVisible());
    // The path typed here is read back after the second switch to CE, and it can only still be
    // there if the same CE window is shown again.
    control<QLineEdit>(*ceMode, "Text1")->setText(QStringLiteral("C:\\Downloads\\new.map"));

    click(control<ButtonPlus>(*ceMode, "Command21"));
    EXPECT_TRUE(normal.isVisible());
    EXPECT_FALSE(ceMode->isVisible());

    click(control<ButtonPlus>(normal, "Command21"));
    // The same pointer shows that the second switch reuses the first CE window rather than making
    // another.
    EXPECT_EQ(windows->ceModeWindow(), ceMode);
    EXPECT_EQ(control<QLineEdit>(*ceMode, "Text1")->text(), "C:\\Downloads\\new.map");
    click(control<ButtonPlus>(*ceMode, "Command21"));

    // One load over two switches to CE means the load runs only when the CE window is first made.
    EXPECT_EQ(ceLoads.count(), 1);
    EXPECT_EQ(windows->normalModeWindow(), &normal);
    EXPECT_TRUE(normal.isVisible());
    EXPECT_EQ(control<QComboBox>(normal, "Combo4")->currentText(), "bloodgulch");
    // An empty event list shows that hiding a main window during a switch is never taken as the
    // end of the program.
    EXPECT_TRUE(platform.events.empty());
}

TEST_F(ModeSwitchTest, CELoadsAfterNormalModeHasGoneAndBeforeItShows)
{
    Form1& normal = form1();
    bool normalVisible = true;
    bool ceVisible = true;
    // The flags start true, so if the handler never runs, the expectations below fail instead of
    // passing by default.
    QObject::connect(windows.get(), &MainWindows::ceModeLoaded, [&] {
        normalVisible = normal.isVisible();
        ceVisible = windows->ceModeWindow()->isVisible();
    });
    click(control<ButtonPlus>(normal, "Command21"));
    // Both are false: the Normal Mode window is already hidden and the CE window is not yet shown
    // when ceModeLoaded fires.
    EXPECT_FALSE(normalVisible);
    EXPECT_FALSE(ceVisible);
}

TEST_F(ModeSwitchTest, TheSwitchWorksFromTheKeyboard)
{
    Form1& normal = form1();
    // The button is given focus before Space is sent, as a keyboard user would reach it.
    control<ButtonPlus>(normal, "Command21")->setFocus();
    QTest::keyClick(control<ButtonPlus>(normal, "Command21"), Qt::Key_Space);
    ASSERT_NE(windows->ceModeWindow(), nullptr);
    EXPECT_TRUE(windows->ceModeWindow()->isVisible());
    EXPECT_FALSE(normal.isVisible());
}

TEST_F(ModeSwitchTest, SecondaryWindowsStayOpenThroughASwitch)
{
    // The About box is opened from the Normal Mode window, which the switch then hides; the box
    // must stay up in both directions.
    frmAbout* about = windows->openAbout(&form1());
    ASSERT_NE(about, nullptr);
    click(control<ButtonPlus>(form1(), "Command21"));
    EXPECT_TRUE(about->isVisible());
    click(control<ButtonPlus>(ce(), "Command21"));
    EXPECT_TRUE(about->isVisible());
    // about().window() still returns the same box, so the switches neither closed nor replaced it.
    EXPECT_EQ(windows->about().window(), about);
}

// --- The end of the program ---

enum class Window { Normal, CEMode };
enum class Way { ExitButton, CloseBox };

// One case of the end-of-program table: the window, the way it is closed, and whether an About box
// is open at that moment.
struct EndCase {
    Window window;
    Way way;
    bool aboutOpen;
};

// gtest prints a failing parameter with this, for example "Form1 Exit" or "CE close box with About
// open".
std::ostream& operator<<(std::ostream& out, const EndCase& c)
{
    return out << (c.window == Window::Normal ? "Form1" : "CE") << (c.way == Way::ExitButton ? " Exit" : " close box")
               << (c.aboutOpen ? " with About open" : "");
}

// The test's name, from the same three choices: "CE_CloseBox_AboutOpen".
std::string endCaseName(const ::testing::TestParamInfo<EndCase>& info)
{
    const EndCase& c = info.param;
    return std::string(c.window == Window::Normal ? "Form1" : "CE") +
           (c.way == Way::ExitButton ? "_Exit" : "_CloseBox") + (c.aboutOpen ? "_AboutOpen" : "");
}

// Joins the windows fixture with the EndCase parameter, so that one test body runs for each case
// below.
class ProgramEnd : public WindowsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ProgramEnd, ExitOrTheCloseBoxEndsTheProgram)
{
    const EndCase& c = GetParam();
    // The casts give both branches of the conditional a single type, since Form1 and CE are
    // different classes.
    QWidget* window = c.window == Window::Normal ? static_cast<QWidget*>(&form1()) : static_cast<QWidget*>(&ce());
    if (c.aboutOpen)
        windows->openAbout(window);
    // In both windows Command14 is the Exit button, found by its object name.
    if (c.way == Way::ExitButton)
        click(window->findChild<ButtonPlus*>(QStringLiteral("Command14")));
    else
        window->close();
    // Exactly one event is allowed, so ending the program reports End once, even when the About
    // box also goes away.
    ASSERT_EQ(platform.events.size(), 1u);
    EXPECT_EQ(platform.events[0].kind, Event::Kind::End);
    EXPECT_TRUE(platform.ended);
    // Only the Form1 cases check that no CE window exists; the CE cases had to make one to close
    // it.
    if (c.window == Window::Normal) {
        EXPECT_EQ(windows->ceModeWindow(), nullptr);
    }
}

// Six of the eight combinations are run; the About-open cases are Form1 with Exit and CE with the
// close box.
INSTANTIATE_TEST_SUITE_P(Ways, ProgramEnd,
                         ::testing::Values(EndCase{Window::Normal, Way::ExitButton, false},
                                           EndCase{Window::Normal, Way::CloseBox, false},
                                           EndCase{Window::CEMode, Way::ExitButton, false},
                                           EndCase{Window::CEMode, Way::CloseBox, false},
                                           EndCase{Window::Normal, Way::ExitButton, true},
                                           EndCase{Window::CEMode, Way::CloseBox, true}),
                         endCaseName);

TEST_F(ModeSwitchTest, ClosingTheAboutBoxDoesNotEndTheProgram)
{
    // Closing a secondary window must not end the program, unlike closing either main window
    // above.
    windows->openAbout(&form1())->close();
    EXPECT_FALSE(platform.ended);
    EXPECT_TRUE(form1().isVisible());
}

} // namespace
} // namespace ozo::testing
