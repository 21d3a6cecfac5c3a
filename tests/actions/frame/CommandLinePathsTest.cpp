// Paths that the handlers put on command lines they build themselves: a path
// typed, pasted or recorded in double quotes loses that one pair and then
// takes the line's own quotes; a folder holding a double quote is refused; a
// path handed to another program is the one spelled on disk.
#include "actions/ce/CeActions.h"
#include "actions/maps/MapActions.h"
#include "actions/ppf/PpfActions.h"
#include "actions/shortcuts/ShortcutActions.h"
#include "gui/shortcuts/ToolButtons.h"
#include "support/FakePlatform.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace ozo::testing {
namespace {

constexpr const char* app = installedFolder;
// The maps folder carries a trailing backslash, which the Set and Apply lines keep inside their
// quotes.
constexpr const char* maps = "C:\\Games\\Halo\\maps\\";

// Lays out the fake files the quoted cases need: the stock map in maps and in mapsbackup, the ppf
// folder, a CE maps folder, and the downloaded map and patch.
void gameFolder(FakePlatform& p)
{
    p.addFolder(maps);
    p.addFile(std::string(maps) + "bloodgulch.map", "stock");
    p.addFile(std::string(app) + "\\mapsbackup\\bloodgulch.map", "stock");
    p.addFolder(std::string(app) + "\\ppf");
    p.addFolder("D:\\Halo CE\\maps");
    p.addFile("D:\\Downloads\\my map.map", "mine");
    p.addFile("D:\\Downloads\\my mod.ppf", "PPF30");
}

void record(FakePlatform& p, const char* settingFile, const std::string& value)
{
    // A setting file in the application folder holds its value followed by CRLF.
    p.addFile(std::string(app) + "\\" + settingFile, value + "\r\n");
}

struct QuotedCase {
    const char* name;
    std::function<void(FakePlatform&)> press; // with the path in quotes
    std::string firstLine;                     // the first command line it starts
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const QuotedCase& c, std::ostream* os) { *os << c.name; }

// Each case passes a path in one pair of quotes; firstLine is the first command line expected,
// with the quotes supplied by the handler.
const QuotedCase quotedCases[] = {
    {"Set's box", [](FakePlatform& p) { maps::setMap(p, "\"D:\\Downloads\\my map.map\"", "bloodgulch"); },
     "cmd /c copy \"D:\\Downloads\\my map.map\" \"C:\\Games\\Halo\\maps\\\" /Y"},
    {"CE's install", [](FakePlatform& p) { ce::installMap(p, "D:\\Halo CE", "\"D:\\Downloads\\my map.map\""); },
     "cmd /c copy \"D:\\Downloads\\my map.map\" \"D:\\Halo CE\\maps\" /Y"},
    {"Make PPF's modified map",
     [](FakePlatform& p) { ppf::makePatch(p, "\"D:\\Downloads\\my map.map\"", "bloodgulch", "mine"); },
     "cmd /c copy \"D:\\Downloads\\my map.map\" \"C:\\Games\\Halo\\ozo\\ppf\" /Y"},
    {"Apply's patch", [](FakePlatform& p) { ppf::applyPatch(p, "\"D:\\Downloads\\my mod.ppf\"", "bloodgulch"); },
     "cmd /c copy \"D:\\Downloads\\my mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y"},
    {"the hex editor recorded in quotes",
     [](FakePlatform& p) {
         // The recorded exe path is in quotes, yet the line quotes it only once.
         record(p, "Hex.ini", "\"C:\\Tools\\Hex Ed\\hexed.exe\"");
         maps::openMapInHexEditor(p, "bloodgulch");
     },
     "\"C:\\Tools\\Hex Ed\\hexed.exe\" \"C:\\Games\\Halo\\maps\\bloodgulch.map\""},
    {"the CE programs under a location recorded in quotes",
     [](FakePlatform& p) {
         record(p, "CE.ini", "\"D:\\Halo CE\\haloce.exe\"");
         // loadCEdir drops the quotes from CE.ini, and sapien.exe is then quoted because the
         // folder holds a blank.
         ce::startEditingProgram(p, ce::loadCEdir(p), ce::EditingProgram::Sapien);
     },
     "\"D:\\Halo CE\\sapien.exe\""},
};

class QuotedPath : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedPath, LosesOnePairOfQuotesAndTakesTheLinesOwn)
{
    const QuotedCase& c = GetParam();
    FakePlatform p{app};
    gameFolder(p);
    // Every command exits with 0, so each handler gets past its first command.
    p.commandScript = always(exitedWith(0));
    c.press(p);
    ASSERT_FALSE(p.commandLines().empty()) << (p.messages().empty() ? "" : p.messages().front());
    EXPECT_EQ(p.commandLines().front(), c.firstLine);
    // No message may complain of a double quote; the stripped outer pair must not be seen as a
    // quote inside the path.
    for (const std::string& message : p.messages())
        EXPECT_EQ(message.find("double quote"), std::string::npos) << message;
}

std::string quotedCaseName(const ::testing::TestParamInfo<QuotedCase>& info)
{
    // The case name is turned into a valid test name with testNameFromWords.
    return ozo::testing::testNameFromWords(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(EveryBuiltLine, QuotedPath, ::testing::ValuesIn(quotedCases), quotedCaseName);

TEST(QuotedPath, TheToolButtonsRunTheirRecordedTextAsRecorded)
{
    // Tool buttons run their recorded text verbatim, quotes and arguments included, unlike the
    // paths above.
    for (const std::string recorded : {"\"C:\\My Tools\\tool.exe\"", "\"C:\\My Tools\\tool.exe\" -edit \"a b\""}) {
        FakePlatform p{app};
        record(p, "Prog1.ini", recorded);
        EXPECT_TRUE(shortcuts::pressToolButton(p, *shortcuts::findToolButton(shortcuts::MainWindow::Normal, "ButtonPlus3")));
        EXPECT_EQ(p.commandLines(), std::vector<std::string>{recorded});
    }
}

TEST(HexEditorLine, AnEditorThatCannotStartIsNamedWithTheSystemsWholeReason)
{
    FakePlatform p{app};
    gameFolder(p);
    record(p, "Hex.ini", "\"C:\\Tools\\Hex Ed\\hexed.exe\"");
    // The start fails with a given reason; the message ends with that reason and a period.
    p.commandScript = always(notStarted("Invalid parameter"));
    maps::openMapInHexEditor(p, "bloodgulch");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Error, Can't find hex editor\nCould not start "
                                                     "\"C:\\Tools\\Hex Ed\\hexed.exe\": Invalid parameter."});
}

TEST(HexEditorLine, ADoubleQuoteLeftInTheRecordedPathIsRefused)
{
    FakePlatform p{app};
    gameFolder(p);
    // A quote left inside the path after the opening pair is refused: nothing starts and the
    // current folder stays the application folder.
    record(p, "Hex.ini", "\"C:\\Tools\\Hex\" Ed\\hexed.exe");
    maps::openMapInHexEditor(p, "bloodgulch");
    EXPECT_TRUE(p.commands().empty());
    EXPECT_EQ(p.messages(), std::vector<std::string>{
                                "The hex editor's shortcut \"\"C:\\Tools\\Hex\" Ed\\hexed.exe\" holds a double quote inside "
                                "the path, which cannot be passed to a command. Please set the shortcut again with "
                                "\"...\"."});
    EXPECT_EQ(p.currentFolder(), app);
}

// The maps folder is carried by the hex editor's line as by backup's: a
// double quote in the game folder's name would end the quotes around it.
TEST(HexEditorLine, AGameFolderWithADoubleQuoteIsRefusedByName)
{
    // A POSIX application folder whose game folder name holds a double quote.
    const std::string application = "/games/Halo \"1\"/ozo";
    FakePlatform p{application, PathStyle::Posix};
    p.addFolder("/games/Halo \"1\"/maps");
    p.addFile(application + "/Hex.ini", "/opt/hexed\r\n");
    maps::openMapInHexEditor(p, "bloodgulch");
    EXPECT_TRUE(p.commands().empty());
    ASSERT_EQ(p.messages().size(), 1u);
    // The refusal names the maps folder with its trailing slash.
    EXPECT_EQ(p.messages()[0].rfind("The folder \"/games/Halo \"1\"/maps/\" holds a double quote", 0), 0u)
        << p.messages()[0];
}

TEST(HexEditorLine, TheMapIsHandedOverAsItIsSpelledOnDisk)
{
    FakePlatform p{app};
    p.addFolder(maps);
    // The map is spelled BloodGulch.MAP on disk but asked for as bloodgulch; the command line uses
    // the spelling on disk.
    p.addFile(std::string(maps) + "BloodGulch.MAP", "stock");
    record(p, "Hex.ini", "C:\\HxD\\HxD.exe");
    maps::openMapInHexEditor(p, "bloodgulch");
    EXPECT_EQ(p.commandLines(),
              std::vector<std::string>{"\"C:\\HxD\\HxD.exe\" \"C:\\Games\\Halo\\maps\\BloodGulch.MAP\""});
}

} // namespace
} // namespace ozo::testing
