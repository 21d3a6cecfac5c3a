// Every handler that starts a command, when the command cannot start: its
// own sentence stays the first line, and a second line names the program and
// the reason the platform gave.
#include "actions/ce/CeActions.h"
#include "actions/frame/FrameActions.h"
#include "actions/maps/MapActions.h"
#include "actions/ppf/PpfActions.h"
#include "actions/rapidswitch/RapidSwitchActions.h"
#include "actions/shortcuts/ShortcutActions.h"
#include "actions/steps/CouldNotStart.h"
#include "gui/shortcuts/ToolButtons.h"
#include "support/FakePlatform.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace ozo::testing {
namespace {

// The installed folder doubles as the application folder where the settings files are recorded.
constexpr const char* app = installedFolder;
constexpr const char* maps = "C:\\Games\\Halo\\maps\\";
constexpr const char* ceFolder = "D:\\Halo CE";
// The single reason the fake platform gives for every start that fails; it appears word for word
// in the expected message.
constexpr const char* reason = "the system cannot find the file specified";

// One handler under test. Its failingWord decides which of the handler's commands fails, so one
// handler can appear in several cases, each failing at a different step.
struct StartCase {
    const char* name;
    // May be null, when the game folder alone is enough.
    std::function<void(FakePlatform&)> setUp; // besides the game folder
    std::function<void(FakePlatform&)> press;
    const char* failingWord;                   // commands whose line holds it do not start; every other one does
    std::string sentence;                      // the handler's own first line
    std::string program;                       // named by the second line
};

// Gives each handler what it reads: bloodgulch.map in the maps folder and in the backup folder,
// the ppf folder and the CE maps folder.
void gameFolder(FakePlatform& p)
{
    p.addFolder(maps);
    p.addFile(std::string(maps) + "bloodgulch.map", "stock");
    p.addFile(std::string(app) + "\\mapsbackup\\bloodgulch.map", "stock");
    p.addFolder(std::string(app) + "\\ppf");
    p.addFolder(std::string(ceFolder) + "\\maps");
}

// Writes a settings file as a single line ending in CRLF.
void record(FakePlatform& p, const char* settingFile, const std::string& value)
{
    // For example, record(p, "Hex.ini", "C:\\HxD\\HxD.exe") makes the file app\Hex.ini holding
    // that path followed by CRLF.
    p.addFile(std::string(app) + "\\" + settingFile, value + "\r\n");
}

// These two sentences are shared by several rows; the spelling "shorcut" matches the handlers'
// text.
const std::string setShortcut = "Make sure you have set the shorcut.";
const std::string unknownError = "Unknown Error";

// For "a tool button", the line that holds "hmt" fails, so the one expected message is "Make sure
// you have set the shorcut." then a new line, then Could not start "C:\Program Files\HMT\hmt.exe":
// the system cannot find the file specified. The two map-name rows differ only by "Echo" and
// "Start", and the two Add Undo Data rows only by "copy" and "ApplyPPF3".
const StartCase startCases[] = {
    {"a tool button", [](FakePlatform& p) { record(p, "HMT.ini", "C:\\Program Files\\HMT\\hmt.exe"); },
     [](FakePlatform& p) { shortcuts::pressToolButton(p, *shortcuts::findToolButton(shortcuts::MainWindow::Normal, "Command12")); }, "hmt", setShortcut,
     "C:\\Program Files\\HMT\\hmt.exe"},
    {"a tool recorded in quotes with an argument",
     [](FakePlatform& p) { record(p, "Prog1.ini", "\"C:\\My Tools\\tool.exe\" -edit"); },
     [](FakePlatform& p) { shortcuts::pressToolButton(p, *shortcuts::findToolButton(shortcuts::MainWindow::Normal, "ButtonPlus3")); }, "tool", setShortcut,
     "C:\\My Tools\\tool.exe"},
    {"the hex editor button", [](FakePlatform& p) { record(p, "Hex.ini", "C:\\HxD\\HxD.exe"); },
     [](FakePlatform& p) { shortcuts::pressToolButton(p, *shortcuts::findToolButton(shortcuts::MainWindow::Normal, "Command11")); }, "HxD",
     "Can't find Hex Editor", "C:\\HxD\\HxD.exe"},
    {"Play Halo", nullptr, [](FakePlatform& p) { shortcuts::pressHalo(p, nullptr); }, "halo.bat",
     "Can't find file. Make sure you have installed OZO in [halo directory]\\OZO\\",
     "C:\\Games\\Halo\\ozo\\halo.bat"},
    {"Sapien", nullptr, [](FakePlatform& p) { ce::startEditingProgram(p, ceFolder, ce::EditingProgram::Sapien); },
     "sapien", "Make sure you downloaded and installed HEK in Halo CE directory.", "D:\\Halo CE\\sapien.exe"},
    {"Guerilla", nullptr,
     [](FakePlatform& p) { ce::startEditingProgram(p, ceFolder, ce::EditingProgram::Guerilla); }, "guerilla",
     "Make sure you downloaded and installed HEK in Halo CE directory.", "D:\\Halo CE\\guerilla.exe"},
    {"Toolrunner", nullptr,
     [](FakePlatform& p) { ce::startEditingProgram(p, ceFolder, ce::EditingProgram::Toolrunner); }, "toolrunner",
     "Make sure you downloaded and installed toolrunner in Halo CE directory.", "D:\\Halo CE\\toolrunner.exe"},
    {"Play Halo CE", nullptr, [](FakePlatform& p) { ce::playHaloCe(p, ceFolder, nullptr); }, "haloce",
     "Can't find file. Make sure you have set Halo CE location.", "D:\\Halo CE\\haloce.exe"},
    {"the CE maps folder", nullptr, [](FakePlatform& p) { ce::openMapsFolder(p, ceFolder); }, "explorer",
     "Error, Make sure you have set Halo CE location", "cmd"},
    {"a Rapid Switch script", [](FakePlatform& p) { p.addFile(std::string(app) + "\\RapidSwitch\\bsp.vbs"); },
     [](FakePlatform& p) { rapidswitch::runScript(p, std::string(app) + "\\RapidSwitch", "bsp.vbs", false); },
     "wscript", unknownError, "wscript"},
    {"a Rapid Switch script to edit", [](FakePlatform& p) { p.addFile(std::string(app) + "\\RapidSwitch\\bsp.vbs"); },
     [](FakePlatform& p) { rapidswitch::runScript(p, std::string(app) + "\\RapidSwitch", "bsp.vbs", true); },
     "notepad", unknownError, "notepad"},
    {"writing the map-name list", nullptr, [](FakePlatform& p) { rapidswitch::editMapnames(p); }, "Echo",
     "Error, Make sure you have set the BSP Remover shorcut and created a mapnames.ini file.", "cmd"},
    {"opening the map-name list", [](FakePlatform& p) { p.addFile(std::string(maps) + "mapnames.ini", "Maps"); },
     [](FakePlatform& p) { rapidswitch::editMapnames(p); }, "Start",
     "Error, Make sure you have set the BSP Remover shorcut and created a mapnames.ini file.", "cmd"},
    {"the BSP remover", [](FakePlatform& p) { record(p, "BSPRem.ini", "C:\\BSP Remover\\bsprem.exe"); },
     [](FakePlatform& p) { rapidswitch::removeBsp(p); }, "bsprem", setShortcut, "C:\\BSP Remover\\bsprem.exe"},
    {"Backup All Maps", nullptr, [](FakePlatform& p) { maps::backupAllMaps(p); }, "backup", unknownError,
     "C:\\Games\\Halo\\ozo\\backup.bat"},
    {"Restore All Maps", nullptr, [](FakePlatform& p) { maps::restoreAllMaps(p); }, "restore", unknownError,
     "C:\\Games\\Halo\\ozo\\restore.bat"},
    {"a map in the hex editor", [](FakePlatform& p) { record(p, "Hex.ini", "C:\\Hex Tools\\HxD.exe"); },
     [](FakePlatform& p) { maps::openMapInHexEditor(p, "bloodgulch"); }, "HxD", "Error, Can't find hex editor",
     "C:\\Hex Tools\\HxD.exe"},
    {"Set's copy", [](FakePlatform& p) { p.addFile("C:\\Downloads\\new.map", "new"); },
     [](FakePlatform& p) { maps::setMap(p, "C:\\Downloads\\new.map", "bloodgulch"); }, "copy",
     "The copy of \"C:\\Downloads\\new.map\" into the maps folder failed. bloodgulch.map was not changed.", "cmd"},
    {"copying a patch beside the map", [](FakePlatform& p) { p.addFile("C:\\Downloads\\mod.ppf", "PPF30"); },
     [](FakePlatform& p) { ppf::applyPatch(p, "C:\\Downloads\\mod.ppf", "bloodgulch"); }, "copy",
     "Copying the patch \"C:\\Downloads\\mod.ppf\" into the maps folder failed.", "cmd"},
    {"applying a patch", [](FakePlatform& p) { p.addFile(std::string(maps) + "mod.ppf", "PPF30"); },
     [](FakePlatform& p) { ppf::applyPatch(p, std::string(maps) + "mod.ppf", "bloodgulch"); }, "ApplyPPF3",
     "Applying mod.ppf to bloodgulch.map failed. The map was left as it was.", "cmd"},
    {"undoing a patch", [](FakePlatform& p) { p.addFile(std::string(maps) + "mod.ppf", "PPF30"); },
     [](FakePlatform& p) { ppf::undoPatch(p, std::string(maps) + "mod.ppf", "bloodgulch"); }, "ApplyPPF3",
     "Undoing mod.ppf on bloodgulch.map failed. The map was left as it was.", "cmd"},
    {"Add Undo Data's restore", [](FakePlatform& p) { p.addFile(std::string(maps) + "mod.ppf", "PPF30"); },
     [](FakePlatform& p) { ppf::addUndoData(p, std::string(maps) + "mod.ppf", "bloodgulch"); }, "copy",
     "Copying the backup of bloodgulch.map into the maps folder failed. bloodgulch.map was not changed.", "cmd"},
    {"Add Undo Data's trial of the patch", [](FakePlatform& p) { p.addFile(std::string(maps) + "mod.ppf", "PPF30"); },
     [](FakePlatform& p) { ppf::addUndoData(p, std::string(maps) + "mod.ppf", "bloodgulch"); }, "ApplyPPF3",
     "Trying mod.ppf on the backup copy of bloodgulch.map failed. Nothing was changed.", "cmd"},
    {"making a patch", [](FakePlatform& p) { p.addFile(std::string(app) + "\\ppf\\my.map", "modified"); },
     [](FakePlatform& p) { ppf::makePatch(p, std::string(app) + "\\ppf\\my.map", "bloodgulch", "out"); },
     "MakePPF3", "Making out.ppf from my.map and the backup of bloodgulch.map failed. No new patch was made.", "cmd"},
    {"Open Maps folder", nullptr, [](FakePlatform& p) { openMapsFolder(p); }, "explorer", "Error", "cmd"},
};

// Without this, gtest would print the struct's raw bytes, std::function members included, when it
// names a case.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class CouldNotStart : public ::testing::TestWithParam<StartCase> {};

// Every command line without the failing word exits with 0 and the one with it does not start.
// That start must be the last command, and its handler must report exactly one message.
TEST_P(CouldNotStart, TheHandlersSentenceThenTheProgramAndTheReason)
{
    const StartCase& c = GetParam();
    FakePlatform p{app};
    gameFolder(p);
    if (c.setUp)
        c.setUp(p);
    // The search is case-sensitive. The lambda holds c by reference, which stays valid because
    // GetParam's case lives for the whole test.
    p.commandScript = [&](const std::string& line) {
        return line.find(c.failingWord) == std::string::npos ? exitedWith(0) : notStarted(reason);
    };

    c.press(p);

    // For "Sapien" this gives the HEK sentence, a line break, then Could not start "D:\Halo
    // CE\sapien.exe": the system cannot find the file specified.
    const std::string expected = c.sentence + "\nCould not start \"" + c.program + "\": " + reason + ".";
    // Fails at once if the handler gave up before starting anything, since back() would then have
    // nothing to read.
    ASSERT_FALSE(p.commands().empty()) << "nothing was started";
    EXPECT_NE(p.commands().back().text.find("[failed to start]"), std::string::npos)
        << "the last command is the one that did not start";
    // Exactly one message: a second one, or a reason split into its own message, fails this.
    EXPECT_EQ(p.messages(), std::vector<std::string>{expected});
}

// The test's name, from the case's: "the map-name list" -> "TheMapNameList".
std::string startCaseName(const ::testing::TestParamInfo<StartCase>& info)
{
    // Turns the words of the case name into a gtest-safe name, so each row shows up under its own
    // name.
    return ozo::testing::testNameFromWords(info.param.name);
}

// One test per row of startCases, each named after its case.
INSTANTIATE_TEST_SUITE_P(EveryHandler, CouldNotStart, ::testing::ValuesIn(startCases), startCaseName);

// Cases: a reason with no full stop gets one; a trailing full stop and CRLF are cut down to one
// full stop; an empty reason becomes "no reason was given.".
TEST(CouldNotStartLine, NamesTheProgramAndEndsTheReasonWithOneFullStop)
{
    struct Case {
        const char* reason;
        const char* line;
    };
    const Case cases[] = {
        {"cannot find the program \"x\"", "Could not start \"x.exe\": cannot find the program \"x\"."},
        {"The system cannot find the file specified.\r\n",
         "Could not start \"x.exe\": The system cannot find the file specified."},
        {"", "Could not start \"x.exe\": no reason was given."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(steps::couldNotStartLine("x.exe", failure(c.reason)), c.line);
}

// A quoted first part is taken without its quotes, and leading blanks are skipped first. Otherwise
// the program is the first word, and an empty line gives an empty program.
TEST(ProgramOf, TheQuotedFirstPartOrTheFirstWord)
{
    const std::pair<const char*, const char*> builtLines[] = {
        {"cmd /c copy \"a b.map\" c", "cmd"},
        {"\"C:\\Program Files\\Halo\\ozo\\halo.bat\"", "C:\\Program Files\\Halo\\ozo\\halo.bat"},
        {"  \"C:\\HxD\\HxD.exe\" \"C:\\maps\\a.map\"", "C:\\HxD\\HxD.exe"},
        {"C:\\Games\\Halo\\ozo\\backup.bat", "C:\\Games\\Halo\\ozo\\backup.bat"},
        {"", ""},
    };
    // Each failure prints the line it came from.
    for (const auto& [line, program] : builtLines)
        EXPECT_EQ(steps::programOf(line), program) << line;

    // A recorded line is a path that may hold blanks, unless it is quoted.
    const std::pair<const char*, const char*> recordedLines[] = {
        {"C:\\Program Files\\HMT\\hmt.exe ", "C:\\Program Files\\HMT\\hmt.exe"},
        {"\"C:\\My Tools\\tool.exe\" -edit", "C:\\My Tools\\tool.exe"},
    };
    // An unquoted recorded line is taken whole with its trailing blank dropped, so blanks inside
    // the path are kept; a quoted one stops at its closing quote.
    for (const auto& [line, program] : recordedLines)
        EXPECT_EQ(steps::recordedProgramOf(line), program) << line;
}

} // namespace
} // namespace ozo::testing
