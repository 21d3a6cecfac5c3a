// The main windows' own buttons: "Open Maps folder" and "Tutorials", as
// steps against the fake platform (pressed in the windows: WiringTest.cpp).
#include "actions/ce/CeActions.h"
#include "actions/frame/FrameActions.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace ozo::testing {
namespace {

using Kind = Event::Kind;

// One row of the parameterized test. It holds the folder the fake platform reports as the
// application folder, the path style it splits that folder by, and the exact command line
// expected. The lambda at the instantiation turns name into the test's suffix, so each name must
// be a valid, unique test name.
struct MapsFolderCase {
    const char* name; // the test's name: what the folder is about
    const char* applicationFolder;
    PathStyle style;
    const char* commandLine;
};

// The case's value as GoogleTest prints it (and CTest's list of tests shows
// it), instead of its bytes.
void PrintTo(const MapsFolderCase& c, std::ostream* os) { *os << "from \"" << c.applicationFolder << '"'; }

// Holds no state of its own: every row of the instantiation below becomes a separate test with a
// fresh FakePlatform.
class OpenMapsFolderInstalled : public ::testing::TestWithParam<MapsFolderCase> {};

TEST_P(OpenMapsFolderInstalled, StartsTheFileManagerOnTheMapsFolderHidden)
{
    const MapsFolderCase& c = GetParam();
    // The style decides the separator the expected maps path is built with: backslashes for
    // Windows, slashes for Posix.
    FakePlatform platform(c.applicationFolder, c.style);
    openMapsFolder(platform);
    // ASSERT rather than EXPECT, so that events[0] is never read when nothing was recorded.
    ASSERT_EQ(platform.events.size(), 1u);
    EXPECT_EQ(platform.events[0].kind, Kind::Command);
    EXPECT_EQ(platform.events[0].text, c.commandLine);
    EXPECT_EQ(platform.events[0].style, WindowStyle::Hidden);
    // Unlike the not-installed case below, success leaves the program running.
    EXPECT_FALSE(platform.ended);
}

// The maps folder replaces the last folder of the application folder and keeps a trailing
// separator. For example, "D:\HALO\OZO" gives "D:\HALO\maps\": the last folder is matched whatever
// its case. Quotes appear only when the path holds a blank, "&" or a parenthesis.
INSTANTIATE_TEST_SUITE_P(
    Folders, OpenMapsFolderInstalled,
    ::testing::Values(
        MapsFolderCase{"Windows_Plain", ozo::testing::installedFolder, PathStyle::Windows,
                       "cmd /c explorer.exe C:\\Games\\Halo\\maps\\"},
        MapsFolderCase{"Windows_CapitalOzo", "D:\\HALO\\OZO", PathStyle::Windows,
                       "cmd /c explorer.exe D:\\HALO\\maps\\"},
        // Quoted with a blank or a character the interpreter reads as a command;
        // explorer.exe takes its path less one pair of surrounding quotes.
        MapsFolderCase{"Windows_BlankIsQuoted", "C:\\Program Files\\Halo\\ozo", PathStyle::Windows,
                       "cmd /c explorer.exe \"C:\\Program Files\\Halo\\maps\\\""},
        MapsFolderCase{"Windows_AmpersandAndParenthesesAreQuoted", "C:\\Tom&Jerry\\Halo(1)\\ozo", PathStyle::Windows,
                       "cmd /c explorer.exe \"C:\\Tom&Jerry\\Halo(1)\\maps\\\""},
        MapsFolderCase{"Posix_Plain", "/home/player/Halo/ozo", PathStyle::Posix,
                       "cmd /c explorer.exe /home/player/Halo/maps/"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(OpenMapsFolder, OutsideAnOzoFolderShowsWhyAndEndsTheProgramWithoutStartingAnything)
{
    // Each folder fails in a different way. "tools" is another name. "ozo old" only begins with
    // the name. "ozone" sits on an earlier level, and the last folder is "bin".
    for (const char* folder : {"C:\\Games\\Halo\\tools", "C:\\Games\\Halo\\ozo old", "C:\\ozone\\Halo\\bin"}) {
        // SCOPED_TRACE labels any failure inside the loop with the folder being tried.
        SCOPED_TRACE(folder);
        FakePlatform platform(folder);
        openMapsFolder(platform);
        // Exactly two events, message then End: nothing starts between them.
        ASSERT_EQ(platform.events.size(), 2u);
        EXPECT_EQ(platform.events[0].kind, Kind::Message);
        EXPECT_EQ(platform.events[0].text, "Make sure you have installed OZO in [drive]:\\[Halo directory]\\ozo");
        EXPECT_EQ(platform.events[1].kind, Kind::End);
        EXPECT_TRUE(platform.commands().empty());
    }
}

TEST(OpenMapsFolder, AFolderThatNoQuotesMakeSafeIsRefusedNamingItBeforeAnythingRuns)
{
    // The percent sign is expanded by the command interpreter even inside quotes, so quoting
    // cannot protect this path. The action refuses instead of starting a command.
    FakePlatform platform("C:\\Games\\100%\\Halo\\ozo");
    openMapsFolder(platform);
    EXPECT_TRUE(platform.commands().empty());
    ASSERT_EQ(platform.messages().size(), 1u);
    // The message names the maps path in its quoted form, exactly as it would have been passed to
    // the command.
    EXPECT_NE(platform.messages()[0].find("\"C:\\Games\\100%\\Halo\\maps\\\""), std::string::npos)
        << platform.messages()[0];
    EXPECT_FALSE(platform.ended);
}

TEST(OpenMapsFolder, ACommandThatCannotStartShowsError)
{
    FakePlatform platform(installedFolder);
    // Every command the fake is asked to run reports that it could not start.
    platform.commandScript = always(notStarted());
    openMapsFolder(platform);
    // The generic "Error" title comes first, then a line with the reason the fake gave.
    EXPECT_EQ(platform.messages(),
              std::vector<std::string>{"Error\nCould not start \"cmd\": the program cannot be found."});
    EXPECT_FALSE(platform.ended);
}

TEST(Tutorials, StartFromTheApplicationFolderMinimized)
{
    FakePlatform platform(installedFolder);
    // A current folder other than the application folder, so the test can see that openTutorials
    // changes it before starting.
    platform.setCurrent("D:\\Downloads");
    openTutorials(platform);
    ASSERT_EQ(platform.events.size(), 1u);
    const Event& start = platform.events[0];
    // "start" is given the relative name Tutorials, which is why the current folder must be the
    // application folder.
    EXPECT_EQ(start.text, "cmd /c start Tutorials");
    EXPECT_EQ(start.style, WindowStyle::MinimizedFocus);
    // The drive and then the folder were made current before the start.
    EXPECT_EQ(start.folder, installedFolder);
    // The application folder stays current after the action returns.
    EXPECT_EQ(platform.currentFolder(), installedFolder);
}

TEST(Tutorials, SayWhenTheCommandCannotStart)
{
    FakePlatform platform(installedFolder);
    platform.commandScript = always(notStarted());
    openTutorials(platform);
    EXPECT_EQ(platform.messages(),
              std::vector<std::string>{"Can't open the Tutorials folder \"C:\\Games\\Halo\\ozo\\Tutorials\".\n"
                                       "Could not start \"cmd\": the program cannot be found."});
    EXPECT_FALSE(platform.ended);
}

// Without a desktop opener (Linux without xdg-open) the command would start
// and open nothing: both buttons say why instead, and start nothing.
TEST(DesktopOpener, MissingItOpenMapsFolderAndTutorialsSayWhyAndStartNothing)
{
    // A table of the three buttons. what labels failures, press is the action (the CE lambda
    // captures nothing, so it converts to a plain function pointer), and message is the one
    // message expected.
    struct Case {
        const char* what;
        void (*press)(Platform&);
        const char* message;
    } cases[] = {
        {"Open Maps folder", openMapsFolder,
         "Can't open the maps folder \"/home/player/Halo/maps/\": no desktop opener (xdg-open) is installed. Install "
         "one (the package xdg-utils on most systems) and try again."},
        {"Tutorials", openTutorials,
         "Can't open the Tutorials folder \"/home/player/Halo/ozo/Tutorials\": no desktop opener (xdg-open) is "
         "installed. Install one (the package xdg-utils on most systems) and try again."},
        {"CE Mode's Open maps folder", [](Platform& p) { ce::openMapsFolder(p, "/home/player/Halo CE"); },
         "Can't open the Halo CE maps folder \"/home/player/Halo CE/maps\": no desktop opener (xdg-open) is "
         "installed. Install one (the package xdg-utils on most systems) and try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform("/home/player/Halo/ozo", PathStyle::Posix);
        // The CE maps folder exists, so the missing opener is the only reason left for the CE
        // button to refuse.
        platform.addFolder("/home/player/Halo CE/maps");
        // The reason text set here appears word for word inside each expected message.
        platform.openerMissing = "no desktop opener (xdg-open) is installed";
        c.press(platform);
        EXPECT_TRUE(platform.commands().empty());
        EXPECT_EQ(platform.messages(), std::vector<std::string>{c.message});
        EXPECT_FALSE(platform.ended);
    }
}

// With no drive to enter, the test expects silence: no command and no message.
TEST(Tutorials, AreNotStartedFromAnotherFolderWhenTheApplicationFolderCannotBeEntered)
{
    // A network path has no drive to make current.
    FakePlatform platform("\\\\server\\games\\Halo\\ozo");
    // If the start ran from this folder, the command's folder would show it.
    platform.setCurrent("D:\\Downloads");
    openTutorials(platform);
    EXPECT_TRUE(platform.commands().empty());
    EXPECT_TRUE(platform.messages().empty());
}

} // namespace
} // namespace ozo::testing
