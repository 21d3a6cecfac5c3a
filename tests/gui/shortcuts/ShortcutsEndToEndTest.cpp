// The shortcut steps on the real system: settings files in a temporary
// application folder, recorded programs (stand-ins) that really start.
#include "actions/maps/MapActions.h"
#include "actions/shortcuts/ShortcutActions.h"
#include "gui/shortcuts/ToolButtons.h"

#include "platform/os/CurrentFolder.h"
#include "support/FileSizeLimit.h"
#include "support/GameFolder.h"
#include "support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace ozo;
using namespace ozo::shortcuts;
using namespace ozo::testing;

namespace {

const SettingsRow& row(const SettingsWindowLayout& window, std::string_view box)
{
    for (const auto& r : window.rows)
        if (r.box == box)
            return r;
    throw std::invalid_argument(std::string(box));
}

// "Can't write the file "<path>" (<the system's reason>). The shortcut was not set."
void expectCannotWriteMessage(const std::string& message, const std::string& path)
{
    const std::string named = "Can't write the file \"" + path + "\" (";
    const std::string end = "). The shortcut was not set.";
    ASSERT_GT(message.size(), named.size() + end.size()) << "no reason: " << message;
    EXPECT_EQ(message.substr(0, named.size()), named) << message;
    EXPECT_EQ(message.substr(message.size() - end.size()), end) << message;
}

struct EndToEnd : ::testing::Test {
    E2eFolder root;
    std::string app = root / (halo + "/ozo");
    RecordingPlatform platform{app};

    void SetUp() override
    {
        makeFolders(app);
        platform.enterApplicationFolder();
    }
};

} // namespace

TEST_F(EndToEnd, ARecordedProgramStartsFromItsButton)
{
    const std::string tool = installStandIn(root / "tools/tool");
    storeRow(platform, row(shorcutsLayout(), "Text9"), tool);
    ASSERT_TRUE(enterFolder(root.path()));
    ASSERT_TRUE(pressToolButton(platform, *findToolButton(MainWindow::Normal, "ButtonPlus3")));
    auto start = awaitStart(tool);
    ASSERT_TRUE(start) << "the recorded program did not start";
    EXPECT_EQ(start->folder, root.path()) << "started in the current folder";
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(os::currentFolder(), app) << "Prog1 makes the application folder current afterwards";
}

TEST_F(EndToEnd, ARecordedProgramInAFolderWithBlanksStartsAsRecorded)
{
    const std::string tool = installStandIn(root / (halo + "/My Tools/run me"));
    storeRow(platform, row(ceShorcutsLayout(), "Text2"), tool); // 3DMax.ini, unquoted
    EXPECT_EQ(platform.readSettingFile("3DMax.ini").value_or(""), tool);
    ASSERT_TRUE(pressToolButton(platform, *findToolButton(MainWindow::CE, "Command13")));
    EXPECT_TRUE(awaitStart(tool)) << "the recorded program did not start";
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(EndToEnd, AMissingProgramIsReported)
{
    const std::string missing = root / "nothing here/hex.exe";
    storeRow(platform, row(shorcutsLayout(), "Text7"), missing);
    EXPECT_FALSE(pressToolButton(platform, *findToolButton(MainWindow::Normal, "Command11")));
    // The button's sentence, then the program and the system's reason.
    ASSERT_EQ(platform.messages.size(), 1u);
    const std::string named = "Can't find Hex Editor\nCould not start \"" + missing + "\": ";
    EXPECT_EQ(platform.messages[0].substr(0, named.size()), named) << platform.messages[0];
    EXPECT_GT(platform.messages[0].size(), named.size() + 1) << "no reason: " << platform.messages[0];
}

TEST_F(EndToEnd, WriterAndReaderSpellingsReachOneFile)
{
    // The installed files carry the readers' spelling; each writer's spelling
    // replaces that file instead of making a second one beside it.
    struct Case {
        const SettingsWindowLayout* window;
        const char* box;
        const char* installed;
        const ToolButton* button;
    } cases[] = {
        {&shorcutsLayout(), "Text4", "HHT.ini", findToolButton(MainWindow::Normal, "Command13")},
        {&ceShorcutsLayout(), "Text7", "CESpy.ini", findToolButton(MainWindow::CE, "ButtonPlus4")},
        {&ceShorcutsLayout(), "Text3", "Terraedit.ini", findToolButton(MainWindow::CE, "ButtonPlus5")},
    };
    for (const auto& c : cases) {
        E2eFolder other; // puts the current folder back before it goes
        const std::string otherApp = other / (halo + "/ozo");
        makeFolders(otherApp);
        RecordingPlatform q(otherApp);
        writeFile(pathIn(otherApp, c.installed), "\r\n");
        const std::string tool = installStandIn(other / "tool");

        storeRow(q, row(*c.window, c.box), tool);
        EXPECT_EQ(namesIn(otherApp), std::vector<std::string>{c.installed}) << c.installed;
        EXPECT_EQ(readFile(pathIn(otherApp, c.installed)).value_or(""), tool + "\r\n");
        EXPECT_EQ(loadSettingsRows(q, *c.window)[c.box], tool) << c.installed;
        ASSERT_TRUE(pressToolButton(q, *c.button)) << c.installed;
        EXPECT_TRUE(awaitStart(tool)) << c.installed;
        EXPECT_EQ(q.messages, std::vector<std::string>{"Can't find ini files, make sure you have extracted every "
                                                       "file in ozo folder"})
            << "only the loading's complaint about the other files of the window";
    }
}

TEST_F(EndToEnd, TheWritersSpellingIsFoundByTheReaders)
{
    root.write(halo + "/ozo/hht.ini", "/opt/hht/hht.sh\r\n");
    root.write(halo + "/ozo/CEspy.ini", "/opt/spy/spy.sh\r\n");
    root.write(halo + "/ozo/TerraEdit.ini", "/opt/terra/terra.sh\r\n");
    EXPECT_EQ(loadSettingsRows(platform, shorcutsLayout())["Text4"], "/opt/hht/hht.sh");
    auto ce = loadSettingsRows(platform, ceShorcutsLayout());
    EXPECT_EQ(ce["Text7"], "/opt/spy/spy.sh");
    EXPECT_EQ(ce["Text3"], "/opt/terra/terra.sh");
    EXPECT_EQ(platform.readSettingFile("HHT.ini").value_or(""), "/opt/hht/hht.sh");
    EXPECT_EQ(platform.readSettingFile("Terraedit.ini").value_or(""), "/opt/terra/terra.sh");
}

TEST_F(EndToEnd, ASetIntoAFolderThatCannotBeWrittenIsReported)
{
    RecordingPlatform nowhere(root / "no such folder");
    storeRow(nowhere, row(shorcutsLayout(), "Text1"), "/opt/hmt");
    ASSERT_EQ(nowhere.messages.size(), 1u);
    EXPECT_EQ(nowhere.messages[0].rfind("Can't write the file", 0), 0u);
}

// A "Set" whose settings file cannot be written keeps the recorded path: the
// old file stays whole, no temporary file is left beside it, the handler
// says so and the box keeps what the user typed.
TEST_F(EndToEnd, ASetThatFailsToWriteKeepsTheOldSettingsFileWhole)
{
    const SettingsRow& hmt = row(shorcutsLayout(), "Text1");
    const std::string settings = root.write(halo + "/ozo/" + std::string(hmt.settingFile), "/opt/old/halomaptools.exe\r\n");
    const std::string typed = root / "new tools/halomaptools.exe";
    auto expectOldFileKept = [&](const std::string& result) {
        EXPECT_EQ(result, typed) << "the box keeps its text";
        ASSERT_EQ(platform.messages.size(), 1u);
        expectCannotWriteMessage(platform.messages[0], settings);
        EXPECT_EQ(readFile(settings).value_or(""), "/opt/old/halomaptools.exe\r\n");
        EXPECT_EQ(namesIn(app), std::vector<std::string>{std::string(hmt.settingFile)}) << "no temporary file is left";
        EXPECT_EQ(platform.readSettingFile(hmt.settingFile).value_or(""), "/opt/old/halomaptools.exe");
    };
#ifdef _WIN32
    // Another program holds the recorded file open (it may read and write it,
    // but not delete it): it cannot be replaced.
    HANDLE held = CreateFileA(settings.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string result = storeRow(platform, hmt, typed);
    CloseHandle(held);
    expectOldFileKept(result);
#else
    {
        SCOPED_TRACE("the new text does not fit under a file-size limit");
        std::string result;
        {
            SmallFileSizeLimit limit;
            ASSERT_TRUE(limit.set());
            result = storeRow(platform, hmt, typed);
        }
        expectOldFileKept(result);
    }
    if (geteuid() != 0) { // permissions do not stop the superuser
        SCOPED_TRACE("the application folder is read-only");
        platform.messages.clear();
        ASSERT_EQ(chmod(app.c_str(), 0555), 0);
        const std::string result = storeRow(platform, hmt, typed);
        chmod(app.c_str(), 0755);
        expectOldFileKept(result);
    }
#endif
    // Once the file can be written, the same "Set" records the new path.
    platform.messages.clear();
    EXPECT_EQ(storeRow(platform, hmt, typed), typed);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.readSettingFile(hmt.settingFile).value_or(""), typed);
}

#ifndef _WIN32
// The hex editor recorded in double quotes (a folder with a blank), a maps
// folder spelled "MAPS" on disk: the editor really starts, with the map
// under the spelling that exists.
TEST(HexEditorEndToEnd, ARecordedPathInQuotesStartsTheEditorWithTheMapAsSpelledOnDisk)
{
    GameFolder g;
    g.writeMap("bloodgulch");
    std::filesystem::rename(g.at("maps"), g.at("MAPS"));
    const std::string editor = installStandIn(g.temp / "Hex Ed/hexed");
    g.write("ozo/Hex.ini", "\"" + editor + "\"\r\n");
    RecordingPlatform platform(g.app);
    maps::openMapInHexEditor(platform, "bloodgulch");
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();
    auto start = awaitStart(editor);
    ASSERT_TRUE(start) << "the hex editor did not start";
    EXPECT_EQ(start->arguments, std::vector<std::string>{g.at("MAPS/bloodgulch.map")});
}

// The program started under "ulimit -f 0" from a shell, which leaves the
// file-size signal at its default (the end of the process): a "Set" whose
// settings file cannot grow says which file and why, leaves no temporary
// file, and the program goes on.
TEST(SetUnderAFileSizeLimit, SaysWhichFileAndWhyInsteadOfEndingTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    E2eFolder root;
    const std::string app = root / (halo + "/ozo");
    makeFolders(app);
    const std::string settings = root.write(halo + "/ozo/HMT.ini", "/opt/old/halomaptools.exe\r\n");
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit none = old;
            none.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &none);
            RecordingPlatform platform(app);
            storeRow(platform, row(shorcutsLayout(), "Text1"), "/opt/new/halomaptools.exe");
            setrlimit(RLIMIT_FSIZE, &old); // what the child says goes to a file of the test's
            for (const std::string& message : platform.messages)
                std::fprintf(stderr, "message: %s\n", message.c_str());
            for (const std::string& name : namesIn(app))
                std::fprintf(stderr, "file: %s\n", name.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^message: Can't write the file \"[^\n]*/HMT\\.ini\" \\(File too large\\)\\. The shortcut was not set\\.\n"
        "file: HMT\\.ini\n$");
    EXPECT_EQ(readFile(settings).value_or(""), "/opt/old/halomaptools.exe\r\n");
}
#endif

TEST(HaloEndToEnd, HaloBatRunsFromAnApplicationFolderWithABlank)
{
    E2eFolder root;
    const std::string app = root / (halo + " Game/ozo");
    makeFolders(app);
#ifndef _WIN32
    installCompanion("cmd", app); // Windows has its own cmd.exe
#endif
    root.write(halo + " Game/ozo/halo.bat", "@echo off\r\necho played> played.txt\r\n");
    RecordingPlatform platform(app);
    ASSERT_TRUE(enterFolder(root.path()));
    int unticks = 0;
    ASSERT_TRUE(pressHalo(platform, [&] { ++unticks; }));
    EXPECT_TRUE(eventually([&] { return pathExists(pathIn(app, "played.txt")); }))
        << "run with the application folder current";
    EXPECT_EQ(unticks, 1);
    EXPECT_TRUE(platform.messages.empty());
}
