// The shortcut steps on the real system: settings files in a temporary
// application folder, recorded programs that really start.
#include "windows/shortcuts/ShortcutActions.h"

#include "RecordingPlatform.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace ozo;
using namespace ozo::shortcuts;
using ozo::testing::RecordingPlatform;
using ozo::testing::TempFolder;

namespace fs = std::filesystem;

namespace {


// Looks up a layout row by its box name. If no row has that name, it throws invalid_argument
// carrying the name, so a mistyped box fails the test and says which one.
const SettingsRow& row(const SettingsWindowLayout& window, std::string_view box)
{
    for (const auto& r : window.rows)
        if (r.box == box)
            return r;
    throw std::invalid_argument(std::string(box));
}

// Started programs run on their own, so this polls for the file they create: up to 100 checks 50
// ms apart, about five seconds. It returns false if the file never appears.
bool waitForFile(const std::string& path)
{
    for (int i = 0; i < 100; ++i) {
        if (fs::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Lists the entry names in the "ozo" folder under the given root, sorted, so a test can see
// whether a second spelling of a settings file was created.
std::vector<std::string> namesIn(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path() / "ozo"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Members are built in the order they are declared: root, then app, then the platform for app.
// SetUp then creates the folder and makes it current. TearDown moves the process's current folder
// out of the temporary tree.
struct EndToEnd : ::testing::Test {
    TempFolder root;
    std::string app = root / "ozo";
    RecordingPlatform platform{app};

    void SetUp() override
    {
        fs::create_directories(app);
        platform.enterApplicationFolder();
    }
    void TearDown() override { fs::current_path(fs::temp_directory_path()); }
};

} // namespace

TEST_F(EndToEnd, ARecordedProgramStartsFromItsButton)
{
    const std::string marker = root / "started";
    // The tool writes its working folder into the marker file, which proves that it really ran.
    const std::string tool = root.script("tools/tool.sh", "echo \"$PWD\" > '" + marker + "'\n");
    // Box Text9 of shorcutsLayout is the setting behind the Prog1 button.
    storeRow(platform, row(shorcutsLayout(), "Text9"), tool);
    fs::current_path(root.path());
    ASSERT_TRUE(pressToolButton(platform, ToolButton::Prog1));
    ASSERT_TRUE(waitForFile(marker));
    EXPECT_TRUE(platform.messages.empty());
    // The test made root current before the press. Afterwards the application folder is current
    // again.
    EXPECT_EQ(fs::current_path().string(), app) << "Prog1 makes the application folder current afterwards";
}

TEST_F(EndToEnd, ARecordedProgramInAFolderWithBlanksStartsAsRecorded)
{
    const std::string marker = root / "started with blanks";
    const std::string tool = root.script("My Tools/run me.sh", "echo ran > '" + marker + "'\n");
    // Text2 of the CE layout is stored in 3DMax.ini without quotes. The blanks in the path
    // survive, and readSettingFile returns the path exactly as stored.
    storeRow(platform, row(ceShorcutsLayout(), "Text2"), tool); // 3DMax.ini, unquoted
    EXPECT_EQ(platform.readSettingFile("3DMax.ini"), tool);
    ASSERT_TRUE(pressToolButton(platform, ToolButton::Max3D));
    ASSERT_TRUE(waitForFile(marker));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(EndToEnd, AMissingProgramIsReported)
{
    // The stored path points into a folder that does not exist, so the press fails. It shows one
    // message that names the button's tool.
    storeRow(platform, row(shorcutsLayout(), "Text7"), root / "nothing here/hex.exe");
    EXPECT_FALSE(pressToolButton(platform, ToolButton::HexEditor));
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Can't find Hex Editor"});
}

TEST_F(EndToEnd, WriterAndReaderSpellingsReachOneFile)
{
    // The installed files carry the readers' spelling; each writer's spelling
    // replaces that file instead of making a second one beside it.
    struct Case {
        // The window and box to store through, the spelling of the settings file already
        // installed, and the button that reads it back.
        const SettingsWindowLayout* window;
        const char* box;
        const char* installed;
        ToolButton button;
    } cases[] = {
        {&shorcutsLayout(), "Text4", "HHT.ini", ToolButton::HHT},
        {&ceShorcutsLayout(), "Text7", "CESpy.ini", ToolButton::CESpy},
        {&ceShorcutsLayout(), "Text3", "Terraedit.ini", ToolButton::TerraEdit},
    };
    for (const auto& c : cases) {
        // Each case gets its own tree and platform, so each installed file starts alone in its
        // folder.
        TempFolder other;
        const std::string otherApp = other / "ozo";
        fs::create_directories(otherApp);
        RecordingPlatform q(otherApp);
        // The installed file holds only a line end, as an empty setting.
        other.write(std::string("ozo/") + c.installed, "\r\n");
        const std::string marker = other / "started";
        const std::string tool = other.script("tool.sh", "touch '" + marker + "'\n");

        storeRow(q, row(*c.window, c.box), tool);
        // Storing through the writer's spelling leaves one file under the installed name, holding
        // the tool path followed by CRLF.
        EXPECT_EQ(namesIn(other), std::vector<std::string>{c.installed}) << c.installed;
        EXPECT_EQ(other.read(std::string("ozo/") + c.installed), tool + "\r\n");
        EXPECT_EQ(loadSettingsRows(q, *c.window)[c.box], tool) << c.installed;
        ASSERT_TRUE(pressToolButton(q, c.button)) << c.installed;
        EXPECT_TRUE(waitForFile(marker)) << c.installed;
        fs::current_path(root.path()); // out of the folder that goes at the end of the case
        // Both the load and the press succeed, and the only message is the load's complaint about
        // the window's other settings files, which are absent here.
        EXPECT_EQ(q.messages, std::vector<std::string>{"Can't find ini files, make sure you have extracted every "
                                                       "file in ozo folder"})
            << "only the loading's complaint about the other files of the window";
    }
}

TEST_F(EndToEnd, TheWritersSpellingIsFoundByTheReaders)
{
    fs::create_directories(app);
    // The files are written in the writers' spellings. Both loadSettingsRows and readSettingFile
    // with the readers' spelling find them, and the values come back without the trailing CRLF.
    root.write("ozo/hht.ini", "/opt/hht/hht.sh\r\n");
    root.write("ozo/CEspy.ini", "/opt/spy/spy.sh\r\n");
    root.write("ozo/TerraEdit.ini", "/opt/terra/terra.sh\r\n");
    EXPECT_EQ(loadSettingsRows(platform, shorcutsLayout())["Text4"], "/opt/hht/hht.sh");
    auto ce = loadSettingsRows(platform, ceShorcutsLayout());
    EXPECT_EQ(ce["Text7"], "/opt/spy/spy.sh");
    EXPECT_EQ(ce["Text3"], "/opt/terra/terra.sh");
    EXPECT_EQ(platform.readSettingFile("HHT.ini"), "/opt/hht/hht.sh");
    EXPECT_EQ(platform.readSettingFile("Terraedit.ini"), "/opt/terra/terra.sh");
}

TEST_F(EndToEnd, ASetIntoAFolderThatCannotBeWrittenIsReported)
{
    // The platform's application folder does not exist, so storeRow cannot write. It reports
    // exactly one message, and rfind at position 0 checks that the message starts with the
    // expected text.
    RecordingPlatform nowhere(root / "no such folder");
    storeRow(nowhere, row(shorcutsLayout(), "Text1"), "/opt/hmt");
    ASSERT_EQ(nowhere.messages.size(), 1u);
    EXPECT_EQ(nowhere.messages[0].rfind("Can't write the file", 0), 0u);
}

#ifdef OZO_CMD_PROGRAM
// Runs only when the cmd interpreter program is built. It is copied into an application folder
// whose path holds a blank, next to a halo.bat.
TEST(HaloEndToEnd, HaloBatRunsFromAnApplicationFolderWithABlank)
{
    TempFolder root;
    const std::string app = root / "Halo Game/ozo";
    fs::create_directories(app);
    fs::copy_file(OZO_CMD_PROGRAM, app + "/cmd");
    // The batch file writes played.txt into its current folder, so the file appearing in app
    // proves the batch ran with the application folder current.
    root.write("Halo Game/ozo/halo.bat", "@echo off\r\necho played> played.txt\r\n");
    RecordingPlatform platform(app);
    fs::current_path(root.path());
    int unticks = 0;
    // The callback passed to pressHalo must run exactly once, which unticks counts.
    ASSERT_TRUE(pressHalo(platform, [&] { ++unticks; }));
    EXPECT_TRUE(waitForFile(app + "/played.txt")) << "run with the application folder current";
    EXPECT_EQ(unticks, 1);
    EXPECT_TRUE(platform.messages.empty());
    fs::current_path(fs::temp_directory_path());
}
#endif
