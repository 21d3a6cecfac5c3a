/*
 * Tests the Halo CE handlers against FakePlatform, which records the command lines started, the
 * messages and questions shown, the current folder and an in-memory file system. loadCEdir reads
 * CE.ini; installMap, openMapsFolder, startEditingProgram and playHaloCe then take the folder it
 * yields. Each test checks both what was started and what the player was told. Table-driven tests
 * build a fresh FakePlatform per case so that the files, messages and commands of one case never
 * reach the next.
 */
#include "actions/ce/CeActions.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace ozo;
using namespace ozo::ce;
using ozo::testing::always;
using ozo::testing::exitedWith;
using ozo::testing::FakePlatform;
using ozo::testing::notStarted;
using ozo::testing::ScriptedInterpreter;

namespace {

const std::string app = ozo::testing::installedFolder;
const std::string ceDir = "C:\\Games\\Halo CE";
const std::string ceMaps = ceDir + "\\maps";
// The one message given by every handler called with an empty CE folder, and by loadCEdir when it
// finds no usable location.
const char* const setLocation = "Please set ce location";

struct CeFixture : ::testing::Test {
    FakePlatform p{app};

    void SetUp() override
    {
        p.addFolder(ceMaps);
        p.addFile("D:\\Downloads\\my map.map", "my map");
        // C:\Windows is made current so tests can tell whether a handler changed folder; a command
        // recorded with this folder shows it was left alone.
        p.setCurrent("C:\\Windows");
    }
};

} // namespace

// --- Load ------------------------------------------------------------------

TEST(CeLoad, CEdirIsTheFolderOfTheRecordedHaloceExe)
{
    // Each case pairs the CE.ini content, or no file at all, with the folder loadCEdir must
    // return: the exe name is matched whatever its case, the line break is optional, only
    // haloce.exe with a folder counts, and one surrounding pair of quotes is dropped.
    struct Case {
        std::optional<std::string> ceIni; // nothing: no CE.ini
        std::string CEdir;
    } cases[] = {
        {"D:\\Halo CE\\haloce.exe\r\n", "D:\\Halo CE"},
        {"D:\\Halo CE\\HALOCE.EXE\r\n", "D:\\Halo CE"},
        {"D:\\Halo CE\\haloce.exe", "D:\\Halo CE"},
        {std::nullopt, ""},
        {"", ""},
        {"\r\n", ""},
        {"D:\\Halo CE\\sapien.exe\r\n", ""},
        {"haloce.exe\r\n", ""},
        {"1234567890123", ""}, // thirteen characters
        {"\"D:\\Halo CE\\haloce.exe\"\r\n", "D:\\Halo CE"}, // recorded in quotes: one pair goes
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        if (c.ceIni)
            q.addFile(app + "\\CE.ini", *c.ceIni);
        EXPECT_EQ(loadCEdir(q), c.CEdir) << c.ceIni.value_or("(none)");
        // An empty result must come with exactly one setLocation message, and a found folder with
        // none.
        EXPECT_EQ(q.messages(), c.CEdir.empty() ? std::vector<std::string>{setLocation} : std::vector<std::string>{})
            << c.ceIni.value_or("(none)");
        // Loading only reads the file; no command line is ever started.
        EXPECT_TRUE(q.commands().empty());
    }
}

TEST(CeLoad, TheFileIsFoundWhateverTheCaseOfItsName)
{
    FakePlatform q(app);
    // The file is named ce.INI here, yet it is still found and read.
    q.addFile(app + "\\ce.INI", "E:\\HCE\\haloce.exe\r\n");
    EXPECT_EQ(loadCEdir(q), "E:\\HCE");
}

// --- Handlers without a location -------------------------------------------

TEST_F(CeFixture, WithoutALocationEveryHandlerSaysSoAndStartsNothing)
{
    // unticks counts calls of the callback playHaloCe receives; it must run once even when
    // playHaloCe fails at once.
    int unticks = 0;
    EXPECT_FALSE(installMap(p, "", "D:\\Downloads\\my map.map"));
    EXPECT_FALSE(openMapsFolder(p, ""));
    EXPECT_FALSE(startEditingProgram(p, "", EditingProgram::Sapien));
    EXPECT_FALSE(startEditingProgram(p, "", EditingProgram::Guerilla));
    EXPECT_FALSE(startEditingProgram(p, "", EditingProgram::Toolrunner));
    EXPECT_FALSE(playHaloCe(p, "", [&] { ++unticks; }));
    EXPECT_TRUE(p.commands().empty());
    // Six handler calls give six messages, one from each.
    EXPECT_EQ(p.messages(), std::vector<std::string>(6, setLocation));
    EXPECT_EQ(unticks, 1) << "the Play frame is locked again all the same";
    // SetUp made C:\Windows current, yet the application folder is current at the end.
    EXPECT_EQ(p.currentFolder(), app);
}

// --- Picking a map ---------------------------------------------------------


// --- Installing a map ------------------------------------------------------

TEST_F(CeFixture, SetCopiesTheMapWaitsAndReportsSuccessOnlyWhenItIsThere)
{
    // The scripted interpreter makes the copy command really copy the file in the fake file
    // system, so the check that the map is there afterwards can pass.
    p.interpreter.on("cmd /c copy").copies("D:\\Downloads\\my map.map", ceMaps + "\\my map.map");
    EXPECT_TRUE(installMap(p, ceDir, "D:\\Downloads\\my map.map"));
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 1u);
    // Both paths are quoted, the maps folder has no trailing backslash, and /Y lets copy overwrite
    // without asking.
    EXPECT_EQ(commands[0].text, "cmd /c copy \"D:\\Downloads\\my map.map\" \"C:\\Games\\Halo CE\\maps\" /Y");
    EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
    EXPECT_TRUE(commands[0].waited);
    EXPECT_EQ(commands[0].folder, "C:\\Windows") << "the current folder is not changed";
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Map successfully installed"});
    EXPECT_EQ(p.fileBytes(ceMaps + "\\my map.map"), "my map");
}

TEST_F(CeFixture, AFailedCopyIsReportedAsSuch)
{
    const std::string failed = "The copy of \"D:\\Downloads\\my map.map\" into \"C:\\Games\\Halo CE\\maps\" failed.";
    struct Case {
        // Each case configures the scripted copy rule differently: not starting, failing, or
        // claiming success with nothing copied.
        std::function<void(ScriptedInterpreter::Rule&)> copy; // what the copy does
        std::string messageStart;
    } cases[] = {
        {[](ScriptedInterpreter::Rule& copy) { copy.doesNotStart("cmd is missing"); },
         "Error, could not start the copy of \"D:\\Downloads\\my map.map\" (cmd is missing)."},
        {[](ScriptedInterpreter::Rule& copy) { copy.exitsWith(1); }, failed},
        {[](ScriptedInterpreter::Rule& copy) { copy.exitsWith(0); }, failed}, // but the map is not there
        {[](ScriptedInterpreter::Rule& copy) { copy.writes(ceMaps + "\\my map.map", "partial").exitsWith(1); }, failed},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        q.addFolder(ceMaps);
        q.addFile("D:\\Downloads\\my map.map", "my map");
        c.copy(q.interpreter.on("cmd /c copy"));
        EXPECT_FALSE(installMap(q, ceDir, "D:\\Downloads\\my map.map"));
        ASSERT_EQ(q.messages().size(), 1u);
        // rfind at position 0 is a starts-with check, so only the start of the message is
        // compared.
        EXPECT_EQ(q.messages()[0].rfind(c.messageStart, 0), 0u) << q.messages()[0];
    }
}

TEST_F(CeFixture, SetRefusesWhatCannotBeInstalledBeforeAnythingRuns)
{
    struct Case {
        std::string CEdir;
        std::string mapFile;
        std::string message;
    } cases[] = {
        {ceDir, "[Choose a map]", "Please choose the map to install with \"...\"."},
        {ceDir, "", "Please choose the map to install with \"...\"."},
        {ceDir, "D:\\Downloads\\gone.map", "Can't find the map file \"D:\\Downloads\\gone.map\"."},
        {ceDir, "D:\\Downloads\\50%.map", ""},
        {ceDir, "D:\\Downloads\\a\" & del x.map", ""},
        {"E:\\No CE", "D:\\Downloads\\my map.map",
         "Can't find the Halo CE maps folder \"E:\\No CE\\maps\". Please check the Halo CE location in "
         "\"Define Shorcuts\"."},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        q.addFolder(ceMaps);
        q.addFile("D:\\Downloads\\my map.map", "my map");
        q.addFile("D:\\Downloads\\50%.map", "x");
        EXPECT_FALSE(installMap(q, c.CEdir, c.mapFile));
        EXPECT_TRUE(q.commands().empty()) << c.mapFile;
        ASSERT_EQ(q.messages().size(), 1u) << c.mapFile;
        // An empty expected message means only the phrase about a double quote or percent sign is
        // checked.
        if (!c.message.empty())
            EXPECT_EQ(q.messages()[0], c.message);
        else
            EXPECT_NE(q.messages()[0].find("double quote or a percent sign"), std::string::npos);
        EXPECT_FALSE(q.hasFile(c.CEdir + "\\maps\\my map.map"));
    }
}

TEST_F(CeFixture, AMapAlreadyInTheMapsFolderIsNotCopiedOntoItself)
{
    p.addFile(ceMaps + "\\there.map", "there");
    // The name is compared without regard to case: THERE.map matches there.map, so nothing is
    // copied and success is reported.
    EXPECT_TRUE(installMap(p, ceDir, ceMaps + "\\THERE.map"));
    EXPECT_TRUE(p.commands().empty());
    EXPECT_EQ(p.messages(), std::vector<std::string>{"The map is already in the Halo CE maps folder."});
    EXPECT_EQ(p.fileBytes(ceMaps + "\\there.map"), "there");
}

TEST_F(CeFixture, AMapOfTheSameNameInTheMapsFolderIsReplacedOnlyWhenThePlayerSaysYes)
{
    const std::string installed = ceMaps + "\\my map.map";
    const std::string question = "my map.map already exists in the Halo CE maps folder \"C:\\Games\\Halo CE\\maps\". "
                                 "Replace it?";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        FakePlatform q(app);
        q.addFolder(ceMaps);
        q.addFile("D:\\Downloads\\my map.map", "my map");
        // The existing file differs in case from the new one, MY MAP.map against my map.map, yet
        // counts as the same name.
        q.addFile(ceMaps + "\\MY MAP.map", "the player's own");
        q.interpreter.on("cmd /c copy").copies("D:\\Downloads\\my map.map", installed);
        // The queued answer decides the result: No returns false and leaves the player's file and
        // the messages untouched.
        q.answers.push_back(yes);
        EXPECT_EQ(installMap(q, ceDir, "D:\\Downloads\\my map.map"), yes);
        ASSERT_FALSE(q.events.empty());
        // The question must be the first event, before any command runs.
        EXPECT_EQ(q.events[0].kind, ozo::testing::Event::Kind::Question) << "asked before anything runs";
        EXPECT_EQ(q.events[0].text, question);
        EXPECT_EQ(q.commands().size(), yes ? 1u : 0u);
        EXPECT_EQ(q.fileBytes(installed), yes ? "my map" : "the player's own");
        EXPECT_EQ(q.messages(), yes ? std::vector<std::string>{"Map successfully installed"} : std::vector<std::string>{});
    }
}

TEST_F(CeFixture, NoQuestionWhenTheMapsFolderHasNoMapOfThatName)
{
    p.interpreter.on("cmd /c copy").copies("D:\\Downloads\\my map.map", ceMaps + "\\my map.map");
    p.addFile(ceMaps + "\\other.map", "other");
    EXPECT_TRUE(installMap(p, ceDir, "D:\\Downloads\\my map.map"));
    // With no same-named map, no event may be a question.
    for (const auto& event : p.events)
        EXPECT_NE(event.kind, ozo::testing::Event::Kind::Question) << event.text;
}

TEST_F(CeFixture, AMapPathPastedInQuotesIsInstalled)
{
    p.interpreter.on("cmd /c copy").copies("D:\\Downloads\\my map.map", ceMaps + "\\my map.map");
    // The pasted pair of quotes is stripped, and the command line then adds its own.
    EXPECT_TRUE(installMap(p, ceDir, "\"D:\\Downloads\\my map.map\""));
    EXPECT_EQ(p.commandLines(),
              std::vector<std::string>{"cmd /c copy \"D:\\Downloads\\my map.map\" \"C:\\Games\\Halo CE\\maps\" /Y"});
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Map successfully installed"});
}

// --- Open Maps folder ------------------------------------------------------

TEST_F(CeFixture, OpenMapsFolderGivesTheQuotedPathToExplorer)
{
    EXPECT_TRUE(openMapsFolder(p, ceDir));
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, "cmd /c explorer.exe \"C:\\Games\\Halo CE\\maps\"");
    // Explorer is started with a hidden window style.
    EXPECT_EQ(commands[0].style, WindowStyle::Hidden);
    EXPECT_EQ(commands[0].folder, "C:\\Windows");
    EXPECT_TRUE(p.messages().empty());
}

TEST_F(CeFixture, OpenMapsFolderFailures)
{
    // A missing maps folder is refused without starting anything; only the second call reaches the
    // start.
    EXPECT_FALSE(openMapsFolder(p, "E:\\Nowhere"));
    // always(notStarted()) makes every start fail, and the message then gains the platform's
    // reason after a line break.
    p.commandScript = always(notStarted());
    EXPECT_FALSE(openMapsFolder(p, ceDir));
    EXPECT_EQ(p.messages(), (std::vector<std::string>{"Error, Make sure you have set Halo CE location",
                                                      "Error, Make sure you have set Halo CE location\n"
                                                      "Could not start \"cmd\": the program cannot be found."}));
    EXPECT_EQ(p.commands().size(), 1u) << "a missing maps folder is not handed to the file manager";
}

// --- Editing programs ------------------------------------------------------

TEST_F(CeFixture, EditingProgramsStartFromTheCeFolderQuotedWhenItHoldsABlank)
{
    // Each program maps to its quoted command line and to the hint shown when it cannot start.
    struct Case {
        EditingProgram program;
        const char* line;
        const char* message;
    } cases[] = {
        {EditingProgram::Sapien, "\"C:\\Games\\Halo CE\\sapien.exe\"",
         "Make sure you downloaded and installed HEK in Halo CE directory."},
        {EditingProgram::Guerilla, "\"C:\\Games\\Halo CE\\guerilla.exe\"",
         "Make sure you downloaded and installed HEK in Halo CE directory."},
        {EditingProgram::Toolrunner, "\"C:\\Games\\Halo CE\\toolrunner.exe\"",
         "Make sure you downloaded and installed toolrunner in Halo CE directory."},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        q.setCurrent("C:\\Windows");
        EXPECT_TRUE(startEditingProgram(q, ceDir, c.program));
        auto commands = q.commands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].text, c.line);
        EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
        EXPECT_EQ(commands[0].folder, "C:\\Windows");
        EXPECT_EQ(q.currentFolder(), "C:\\Windows");
        EXPECT_TRUE(q.messages().empty());

        // The same platform is reused, now with every start failing.
        q.commandScript = always(notStarted());
        EXPECT_FALSE(startEditingProgram(q, ceDir, c.program));
        // Drops the first and last characters: "\"C:\\Games\\Halo CE\\sapien.exe\"" becomes
        // C:\Games\Halo CE\sapien.exe, the path the message names.
        const std::string program(c.line + 1, std::string_view(c.line).size() - 2); // without its quotes
        EXPECT_EQ(q.messages(), std::vector<std::string>{std::string(c.message) + "\nCould not start \"" + program
                                                         + "\": the program cannot be found."});
    }
    FakePlatform q(app);
    // A CE folder without a blank gives an unquoted command line.
    startEditingProgram(q, "C:\\HaloCE", EditingProgram::Sapien);
    EXPECT_EQ(q.commandLines(), std::vector<std::string>{"C:\\HaloCE\\sapien.exe"});
}

TEST_F(CeFixture, ACeFolderWithADoubleQuoteStartsNoProgram)
{
    // A POSIX CE folder whose name holds a double quote, which cannot be put inside a quoted
    // command line.
    const std::string quoted = "/games/Halo \"CE\"";
    FakePlatform q("/games/Halo/ozo", PathStyle::Posix);
    q.addFolder(quoted);
    for (const auto program : {EditingProgram::Sapien, EditingProgram::Guerilla, EditingProgram::Toolrunner})
        EXPECT_FALSE(startEditingProgram(q, quoted, program));
    bool unticked = false;
    EXPECT_FALSE(playHaloCe(q, quoted, [&] { unticked = true; }));
    // The untick callback still runs when playHaloCe refuses the folder.
    EXPECT_TRUE(unticked);
    EXPECT_TRUE(q.commands().empty());
    ASSERT_EQ(q.messages().size(), 4u);
    // Each of the four refusals, three programs and Halo CE, must start with the same sentence
    // naming the folder.
    for (const std::string& message : q.messages())
        EXPECT_EQ(message.rfind("The folder \"" + quoted + "\" holds a double quote", 0), 0u) << message;
}

// --- Halo CE ---------------------------------------------------------------

TEST_F(CeFixture, HaloCeStartsMinimizedFromTheCeFolderOnItsDriveThenComesBack)
{
    const std::string otherDrive = "D:\\Halo CE";
    p.addFolder(otherDrive);
    p.setCurrent("C:\\Windows");
    // 99 is a sentinel; the callback records how many events exist when it runs, and 1 is
    // expected.
    std::size_t eventsAtUntick = 99;
    EXPECT_TRUE(playHaloCe(p, otherDrive, [&] { eventsAtUntick = p.events.size(); }));
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, "\"D:\\Halo CE\\haloce.exe\"");
    EXPECT_EQ(commands[0].style, WindowStyle::MinimizedFocus);
    // Halo CE starts with its own folder, on drive D, current, and the application folder is
    // current again afterwards.
    EXPECT_EQ(commands[0].folder, otherDrive) << "the CE folder and its drive are current";
    EXPECT_EQ(p.currentFolder(), app) << "the application folder's drive and folder are current again";
    EXPECT_EQ(eventsAtUntick, 1u);
    EXPECT_TRUE(p.messages().empty());
}

TEST_F(CeFixture, HaloCeFailuresSaySoReturnAndUntick)
{
    const std::string sentence = "Can't find file. Make sure you have set Halo CE location.";
    // One case has a folder that cannot be made current; the other has haloce.exe failing to
    // start.
    struct Case {
        std::string CEdir;
        bool starts;
        std::string message;
    } cases[] = {
        {"E:\\Missing Folder", true, sentence}, // cannot be made current
        {ceDir, false,                           // haloce.exe cannot be started
         sentence + "\nCould not start \"C:\\Games\\Halo CE\\haloce.exe\": the program cannot be found."},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        q.addFolder(ceDir);
        q.setCurrent("C:\\Windows");
        q.commandScript = always(c.starts ? exitedWith(0) : notStarted());
        std::vector<std::string> messagesAtUntick;
        // The messages captured inside the callback show the message is already shown before the
        // untick.
        EXPECT_FALSE(playHaloCe(q, c.CEdir, [&] { messagesAtUntick = q.messages(); }));
        EXPECT_EQ(messagesAtUntick, std::vector<std::string>{c.message});
        // In both failures the application folder is current again.
        EXPECT_EQ(q.currentFolder(), app) << c.CEdir;
    }
}
