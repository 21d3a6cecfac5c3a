// Real processes: the steps run through the system platform in a temporary
// game folder, with stand-ins on the search path for the programs that the
// command lines start.
#include "windows/rapidswitch/RapidSwitchActions.h"
#include "RecordingPlatform.h"
#include "TempFolder.h"
#include "os/CurrentFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace ozo;
using ozo::testing::RecordingPlatform;
using ozo::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Waits until a stand-in has written its report (all its lines).
std::string awaitReport(const TempFolder& temp, const std::string& name, int lines)
{
    for (int i = 0; i < 200; ++i) {
        std::string text = temp.read(name);
        if (std::count(text.begin(), text.end(), '\n') >= lines)
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return temp.read(name);
}

// A stand-in program that writes its argument count, its first argument and
// its working folder into a report file, with shell built-ins only (the
// search path holds nothing else).
void reportingStandIn(const TempFolder& temp, const std::string& program, const std::string& report)
{
    temp.script("bin/" + program, "printf '%s\\n' \"$#\" \"$1\" \"$(pwd -P)\" > '" + (temp / report) + "'\n");
}


struct RapidSwitchEndToEnd : ::testing::Test {
    TempFolder temp;
    std::string app;
    std::string savedPath;
    std::string savedFolder;

    void SetUp() override
    {
        app = temp / "My Games/Halo/ozo";
        fs::create_directories(app + "/RapidSwitch");
        fs::create_directories(temp / "My Games/Halo/maps");
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        savedFolder = os::currentFolder();
        ::setenv("PATH", (temp / "bin").c_str(), 1);
    }

    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        os::setCurrentFolder(savedFolder);
    }
};

} // namespace

TEST_F(RapidSwitchEndToEnd, DoubleClickReallyRunsTheScriptWithTheScriptHost)
{
    const std::string script = temp.write("My Games/Halo/ozo/RapidSwitch/Go To Blood Gulch.vbs", "' switch\r\n");
    temp.write("My Games/Halo/ozo/RapidSwitch/readme.txt", "");
    reportingStandIn(temp, "wscript", "wscript.report");
    RecordingPlatform platform(app);

    auto list = rapidswitch::listScripts(platform);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->names, std::vector<std::string>{"Go To Blood Gulch.vbs"});
    rapidswitch::runScript(platform, list->folder, list->names[0], false);

    EXPECT_EQ(awaitReport(temp, "wscript.report", 3), "1\n" + script + "\n" + app + "/RapidSwitch\n")
        << "one argument, the whole path; started in the RapidSwitch folder";
    EXPECT_EQ(os::currentFolder(), app);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(RapidSwitchEndToEnd, EditModeOpensTheScriptInTheTextEditor)
{
    const std::string script = temp.write("My Games/Halo/ozo/RapidSwitch/all maps.VBS", "' switch\r\n");
    reportingStandIn(temp, "wscript", "wscript.report");
    reportingStandIn(temp, "xdg-open", "editor.report"); // the desktop's text editor
    RecordingPlatform platform(app);

    auto list = rapidswitch::listScripts(platform);
    ASSERT_TRUE(list);
    rapidswitch::runScript(platform, list->folder, "all maps.VBS", true);

    EXPECT_EQ(awaitReport(temp, "editor.report", 3), "1\n" + script + "\n" + app + "/RapidSwitch\n");
    EXPECT_FALSE(fs::exists(temp / "wscript.report")) << "the script is not run";
    EXPECT_EQ(os::currentFolder(), app);
    EXPECT_TRUE(platform.messages.empty());
}

// "Edit mapnames" through the interpreter stand-in, copied into the
// application folder as an installation has it; its start opens the list
// with the desktop's opener, a stand-in here.
struct MapNamesEndToEnd : RapidSwitchEndToEnd {
    void installInterpreter(const std::string& applicationFolder)
    {
#ifdef OZO_CMD_PROGRAM
        fs::create_directories(applicationFolder);
        fs::copy_file(OZO_CMD_PROGRAM, applicationFolder + "/cmd", fs::copy_options::overwrite_existing);
#else
        (void)applicationFolder;
        GTEST_SKIP() << "the interpreter stand-in cmd is not built";
#endif
    }
};

TEST_F(MapNamesEndToEnd, EditMapnamesCreatesTheListThenOpensIt)
{
    installInterpreter(app); // "My Games": the list's path holds a blank
    if (IsSkipped())
        return;
    reportingStandIn(temp, "xdg-open", "opener.report");
    RecordingPlatform platform(app);
    os::setCurrentFolder(temp.str());

    rapidswitch::editMapnames(platform);

    const std::string list = temp / "My Games/Halo/maps/mapnames.ini";
    EXPECT_EQ(temp.read("My Games/Halo/maps/mapnames.ini"), "Maps\r\n");
    EXPECT_FALSE(fs::exists(temp / "My")) << "the redirection target is not split at the blank";
    EXPECT_EQ(awaitReport(temp, "opener.report", 3), "1\n" + list + "\n" + temp.str() + "\n");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(os::currentFolder(), temp.str()) << "the current folder is not changed";
}

TEST_F(MapNamesEndToEnd, EditMapnamesKeepsAnExistingList)
{
    const std::string plainApp = temp / "Halo/ozo"; // no blank: the unquoted lines
    installInterpreter(plainApp);
    if (IsSkipped())
        return;
    const std::string list = temp.write("Halo/maps/MAPNAMES.INI", "Maps\r\nbloodgulch\r\n");
    reportingStandIn(temp, "xdg-open", "opener.report");
    RecordingPlatform platform(plainApp);
    os::setCurrentFolder(temp.str());

    rapidswitch::editMapnames(platform);

    EXPECT_EQ(awaitReport(temp, "opener.report", 3), "1\n" + list + "\n" + temp.str() + "\n");
    EXPECT_EQ(temp.read("Halo/maps/MAPNAMES.INI"), "Maps\r\nbloodgulch\r\n");
    EXPECT_FALSE(fs::exists(temp / "Halo/maps/mapnames.ini"));
    EXPECT_TRUE(platform.messages.empty());
}
