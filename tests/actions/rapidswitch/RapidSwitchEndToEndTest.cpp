// Real processes: the steps run through the system platform in a temporary
// game folder, with stand-ins for the programs that the command lines start
// (the script host, the text editor, the desktop's opener).
#include "actions/rapidswitch/RapidSwitchActions.h"
#include "platform/os/CurrentFolder.h"
#include "support/GameFolder.h"
#include "support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace ozo;
using namespace ozo::testing;

namespace {

struct RapidSwitchEndToEnd : ::testing::Test {
    E2eFolder temp;
    std::string app;
#ifndef _WIN32
    std::string savedPath;
#endif

    void SetUp() override
    {
        app = temp / ("My Games/" + halo + "/ozo");
        makeFolders(pathIn(app, "RapidSwitch"));
        makeFolders(temp / ("My Games/" + halo + "/maps"));
#ifndef _WIN32
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", (temp / "bin").c_str(), 1);
#endif
    }

#ifndef _WIN32
    void TearDown() override { ::setenv("PATH", savedPath.c_str(), 1); }
#endif

    // The stand-ins for the programs that "wscript" and "notepad" start. On
    // POSIX they lie on the search path, which holds nothing else (the text
    // editor is the desktop's opener there); on Windows in the application
    // folder, where a bare program name is looked up first.
    std::string scriptHost() const
    {
#ifdef _WIN32
        return installStandIn(pathIn(app, "wscript"));
#else
        return installStandIn(temp / "bin/wscript");
#endif
    }
    std::string textEditor() const
    {
#ifdef _WIN32
        return installStandIn(pathIn(app, "notepad"));
#else
        return installStandIn(temp / "bin/xdg-open");
#endif
    }
};

} // namespace

#ifndef _WIN32
TEST_F(RapidSwitchEndToEnd, TheScriptHostGetsTheScriptAsItIsSpelledOnDisk)
{
    std::filesystem::rename(pathIn(app, "RapidSwitch"), pathIn(app, "rapidswitch"));
    const std::string script = temp.write("My Games/" + halo + "/ozo/rapidswitch/Go.vbs", "' switch\r\n");
    const std::string host = scriptHost();
    RecordingPlatform platform(app);
    auto list = rapidswitch::listScripts(platform);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->names, std::vector<std::string>{"Go.vbs"});
    rapidswitch::runScript(platform, list->folder, list->names[0], false);
    auto start = awaitStart(host);
    ASSERT_TRUE(start) << "the script host did not start";
    EXPECT_EQ(start->arguments, std::vector<std::string>{script});
    EXPECT_TRUE(platform.messages.empty());
}
#endif

TEST_F(RapidSwitchEndToEnd, DoubleClickReallyRunsTheScriptWithTheScriptHost)
{
    const std::string script = temp.write("My Games/" + halo + "/ozo/RapidSwitch/Go To Blood Gulch.vbs", "' switch\r\n");
    temp.write("My Games/" + halo + "/ozo/RapidSwitch/readme.txt", "");
    const std::string host = scriptHost();
    RecordingPlatform platform(app);

    auto list = rapidswitch::listScripts(platform);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->names, std::vector<std::string>{"Go To Blood Gulch.vbs"});
    rapidswitch::runScript(platform, list->folder, list->names[0], false);

    auto start = awaitStart(host);
    ASSERT_TRUE(start) << "the script host did not start";
    EXPECT_EQ(start->arguments, std::vector<std::string>{script}) << "one argument, the whole path";
    EXPECT_EQ(start->folder, pathIn(app, "RapidSwitch")) << "started in the RapidSwitch folder";
    EXPECT_EQ(os::currentFolder(), app);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(RapidSwitchEndToEnd, EditModeOpensTheScriptInTheTextEditor)
{
    const std::string script = temp.write("My Games/" + halo + "/ozo/RapidSwitch/all maps.VBS", "' switch\r\n");
    const std::string host = scriptHost();
    const std::string editor = textEditor();
    RecordingPlatform platform(app);

    auto list = rapidswitch::listScripts(platform);
    ASSERT_TRUE(list);
    rapidswitch::runScript(platform, list->folder, "all maps.VBS", true);

    auto start = awaitStart(editor);
    ASSERT_TRUE(start) << "the text editor did not start";
    EXPECT_EQ(start->arguments, std::vector<std::string>{script});
    EXPECT_EQ(start->folder, pathIn(app, "RapidSwitch"));
    EXPECT_FALSE(hasStarted(host)) << "the script is not run";
    EXPECT_EQ(os::currentFolder(), app);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(RapidSwitchEndToEnd, AScriptNamedWithAPercentSignRuns)
{
    const std::string script = temp.write("My Games/" + halo + "/ozo/RapidSwitch/100%PATH%.vbs", "' switch\r\n");
    const std::string host = scriptHost();
    RecordingPlatform platform(app);

    auto list = rapidswitch::listScripts(platform);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->names, std::vector<std::string>{"100%PATH%.vbs"});
    rapidswitch::runScript(platform, list->folder, list->names[0], false);

    auto start = awaitStart(host);
    ASSERT_TRUE(start) << "the script host did not start";
    EXPECT_EQ(start->arguments, std::vector<std::string>{script}) << "the name as it is, nothing expanded";
    EXPECT_TRUE(platform.messages.empty());
}

// "Edit mapnames" through the command interpreter (the stand-in copied into
// the application folder as an installation has it on POSIX, cmd.exe on
// Windows); its start opens the list with the desktop's opener, a stand-in
// on POSIX. Windows opens it with the program associated with ".ini" files
// (Notepad), which no stand-in can replace without changing the user's
// associations, so there the cases check the list but not its opening.
struct MapNamesEndToEnd : RapidSwitchEndToEnd {
    std::string opener;

    void installInterpreterAndOpener(const std::string& applicationFolder)
    {
        makeFolders(applicationFolder);
#ifndef _WIN32
        installCompanion("cmd", applicationFolder);
        opener = installStandIn(temp / "bin/xdg-open");
#endif
    }

    void expectOpened(const std::string& list)
    {
#ifndef _WIN32
        // POSIX only: Windows opens the list with the user's ".ini" association, which a test cannot redirect.
        auto start = awaitStart(opener);
        ASSERT_TRUE(start) << "the opener did not start";
        EXPECT_EQ(start->arguments, std::vector<std::string>{list});
        EXPECT_EQ(start->folder, temp.path());
#else
        (void)list;
#endif
    }
};

TEST_F(MapNamesEndToEnd, EditMapnamesCreatesTheListThenOpensIt)
{
    installInterpreterAndOpener(app); // "My Games": the list's path holds a blank
    RecordingPlatform platform(app);
    ASSERT_TRUE(enterFolder(temp.path()));

    rapidswitch::editMapnames(platform);

    const std::string list = temp / ("My Games/" + halo + "/maps/mapnames.ini");
    EXPECT_EQ(readFile(list).value_or(""), "Maps\r\n");
    EXPECT_FALSE(pathExists(temp / "My")) << "the redirection target is not split at the blank";
    expectOpened(list);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(os::currentFolder(), temp.path()) << "the current folder is not changed";
}

TEST_F(MapNamesEndToEnd, EditMapnamesKeepsAFolderWithCommandCharactersWhole)
{
    // No blank, but & and ( ), which the interpreter reads as commands outside double quotes.
    const std::string specialApp = temp / "Tom&Jerry(1)/ozo";
    installInterpreterAndOpener(specialApp);
    makeFolders(temp / "Tom&Jerry(1)/maps");
    RecordingPlatform platform(specialApp);
    ASSERT_TRUE(enterFolder(temp.path()));
    const auto namesBefore = namesIn(temp.path());

    rapidswitch::editMapnames(platform);

    const std::string list = temp / "Tom&Jerry(1)/maps/mapnames.ini";
    EXPECT_EQ(readFile(list).value_or(""), "Maps\r\n");
    expectOpened(list);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(namesIn(temp.path()), namesBefore) << "the redirection wrote nowhere else";
}

TEST_F(MapNamesEndToEnd, EditMapnamesKeepsAnExistingList)
{
    // No blank below the temporary folder: on POSIX, the unquoted lines.
    const std::string plainApp = temp / "Halo/ozo";
    installInterpreterAndOpener(plainApp);
    const std::string list = temp.write("Halo/maps/MAPNAMES.INI", "Maps\r\nbloodgulch\r\n");
    RecordingPlatform platform(plainApp);
    ASSERT_TRUE(enterFolder(temp.path()));

    rapidswitch::editMapnames(platform);

    expectOpened(list);
    EXPECT_EQ(readFile(list).value_or(""), "Maps\r\nbloodgulch\r\n");
    EXPECT_EQ(namesIn(temp / "Halo/maps"), std::vector<std::string>{"MAPNAMES.INI"}) << "no second list";
    EXPECT_TRUE(platform.messages.empty());
}
