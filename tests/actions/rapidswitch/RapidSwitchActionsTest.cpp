/*
 * Checks the RapidSwitch actions against a FakePlatform whose folders, files, current folder and
 * command outcomes are set up for each test. The actions under test list the .vbs scripts, run or
 * edit one on double click, create and open the map-name list, and start the recorded BSP remover.
 * Each test calls one action and then reads back what the platform recorded: the command lines
 * with their window style, start folder and whether they were waited for, the messages shown, the
 * current folder, file bytes and whether the program ended. Most tests share the fixture's folder
 * tree, and the others build their own platform.
 */
#include "actions/rapidswitch/RapidSwitchActions.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::always;
using ozo::testing::exitedWith;
using ozo::testing::FakePlatform;
using ozo::testing::notStarted;
using ozo::testing::ScriptedInterpreter;

namespace {

// The spelled-out paths assume installedFolder is C:\\Games\\Halo\\ozo: the scripts lie in its
// RapidSwitch subfolder, and the maps folder is its sibling under the game folder, with a trailing
// backslash.
const std::string app = ozo::testing::installedFolder;
const std::string rsFolder = "C:\\Games\\Halo\\ozo\\RapidSwitch";
const std::string mapsDir = "C:\\Games\\Halo\\maps\\";
const std::string mapNames = "C:\\Games\\Halo\\maps\\mapnames.ini";
// These texts are compared with the shown messages either whole or by substring, so they must
// match the action's strings byte for byte.
const char* const notInstalled = "Make sure you have installed OZO in [drive]:\\[Halo directory]\\ozo";
const char* const unknownError = "Unknown Error";
const char* const editMapnamesError =
    "Error, Make sure you have set the BSP Remover shorcut and created a mapnames.ini file.";
const char* const setShortcut = "Make sure you have set the shorcut.";

using Strings = std::vector<std::string>;

// SetUp builds the maps folder and a RapidSwitch folder holding three .vbs scripts in mixed case,
// along with three entries the listing must skip.
struct RapidSwitchFixture : ::testing::Test {
    FakePlatform p{app};

    void SetUp() override
    {
        p.addFolder(mapsDir);
        p.addFile(rsFolder + "\\To Blood Gulch.vbs", "' script");
        p.addFile(rsFolder + "\\ALL.VBS", "' script");
        p.addFile(rsFolder + "\\beta.vbs", "' script");
        // Listing must leave these three out: a different extension, an extension that only starts
        // with .vbs, and a script one folder down.
        p.addFile(rsFolder + "\\notes.txt");
        p.addFile(rsFolder + "\\old.vbs.bak");
        p.addFile(rsFolder + "\\sub\\inner.vbs");
        // C:\\Windows differs from app, so a test can tell whether an action made the application
        // folder current.
        p.setCurrent("C:\\Windows");
    }

    // "cmd /c Echo Maps>..." writes the line into the list, as the interpreter does.
    void scriptEcho() { p.interpreter.on("cmd /c Echo Maps>").writes(mapNames, "Maps\r\n"); }
};

} // namespace

// --- The script list ---

TEST_F(RapidSwitchFixture, ListHoldsTheScriptsOfTheRapidSwitchFolderInAnyCase)
{
    // The list carries the folder it was read from, which runScript takes back later. The expected
    // order is case-blind (ALL, beta, To); in byte order "To" would come before "beta". Listing
    // only reads, so no event is recorded.
    auto list = rapidswitch::listScripts(p);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->folder, rsFolder);
    EXPECT_EQ(list->names, (Strings{"ALL.VBS", "beta.vbs", "To Blood Gulch.vbs"}));
    EXPECT_TRUE(p.events.empty());
}

// No addFolder call is made, so the platform has no RapidSwitch folder. listScripts must return an
// empty result after exactly one message, run no command and not end the program.
TEST(RapidSwitchList, MissingFolderSaysSoAndGivesNoList)
{
    FakePlatform p(app);
    EXPECT_FALSE(rapidswitch::listScripts(p));
    EXPECT_EQ(p.messages(), Strings{"Error, can't find rapidswitch folder"});
    EXPECT_TRUE(p.commands().empty());
    EXPECT_FALSE(p.ended);
}

// --- Double click ---

TEST_F(RapidSwitchFixture, DoubleClickRunsOrEditsTheScriptFromTheRapidSwitchFolder)
{
    // The cases cross edit mode with a plain name and a name holding blanks. In each case the
    // whole path is double-quoted after wscript or notepad.
    struct Case {
        bool editMode;
        const char* name;
        const char* line;
    } cases[] = {
        {false, "beta.vbs", "wscript \"C:\\Games\\Halo\\ozo\\RapidSwitch\\beta.vbs\""},
        {true, "beta.vbs", "notepad \"C:\\Games\\Halo\\ozo\\RapidSwitch\\beta.vbs\""},
        {false, "To Blood Gulch.vbs", "wscript \"C:\\Games\\Halo\\ozo\\RapidSwitch\\To Blood Gulch.vbs\""},
        {true, "To Blood Gulch.vbs", "notepad \"C:\\Games\\Halo\\ozo\\RapidSwitch\\To Blood Gulch.vbs\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The events and the current folder are reset for each case, so commands() and
        // currentFolder() describe this call alone.
        p.events.clear();
        p.setCurrent("C:\\Windows");
        rapidswitch::runScript(p, rsFolder, c.name, c.editMode);
        auto commands = p.commands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].text, c.line);
        // The program starts with the RapidSwitch folder current and is not waited for. Afterwards
        // the application folder is current, not C:\\Windows.
        EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
        EXPECT_EQ(commands[0].folder, rsFolder);
        EXPECT_FALSE(commands[0].waited);
        EXPECT_TRUE(p.messages().empty());
        EXPECT_EQ(p.currentFolder(), app);
    }
}

// With the application on drive D, the start folder is D's RapidSwitch folder, and the folder left
// current is the application folder, so D becomes the current drive.
TEST(RapidSwitchDrive, DoubleClickMakesTheApplicationDriveCurrentAndLeavesIt)
{
    const std::string dApp = "D:\\Halo\\ozo";
    FakePlatform p(dApp);
    p.addFile(dApp + "\\RapidSwitch\\go.vbs");
    p.setCurrent("C:\\Users\\me");
    rapidswitch::runScript(p, dApp + "\\RapidSwitch", "go.vbs", false);
    ASSERT_EQ(p.commands().size(), 1u);
    EXPECT_EQ(p.commands()[0].folder, dApp + "\\RapidSwitch");
    EXPECT_EQ(p.currentFolder(), dApp) << "drive D stays current, with the application folder";
}

TEST_F(RapidSwitchFixture, DoubleClickFailuresSayUnknownErrorAndReturnToTheApplicationFolder)
{
    // always(notStarted()) makes every command fail to start. The message is then the fixed text,
    // a newline and the platform's reason.
    p.commandScript = always(notStarted());
    rapidswitch::runScript(p, rsFolder, "beta.vbs", false);
    EXPECT_EQ(p.messages(),
              Strings{std::string(unknownError) + "\nCould not start \"wscript\": the program cannot be found."});
    EXPECT_EQ(p.currentFolder(), app);

    // On a platform with no files the whole folder is missing. The result is the bare Unknown
    // Error with no command, unlike a missing file in an existing folder, which gets its own
    // message below. The application folder is still made current.
    FakePlatform gone(app); // the RapidSwitch folder has gone since the list was filled
    gone.setCurrent("C:\\Windows");
    rapidswitch::runScript(gone, rsFolder, "beta.vbs", true);
    EXPECT_TRUE(gone.commands().empty());
    EXPECT_EQ(gone.messages(), Strings{unknownError});
    EXPECT_EQ(gone.currentFolder(), app);
}

TEST_F(RapidSwitchFixture, DoubleClickRefusesNamesThatCannotBePassedAndScriptsThatAreGone)
{
    // Each case runs in both modes, so two messages are expected, and only the first is searched
    // for its part. A name holding a double quote can't sit inside the quoted argument, so it is
    // refused even though the file exists.
    struct Case {
        const char* name;
        bool present; // the file lies in the folder
        const char* messagePart;
    } cases[] = {
        {"say \"hi\".vbs", true, "double quote"},
        {"deleted.vbs", false, "Can't find the script \"C:\\Games\\Halo\\ozo\\RapidSwitch\\deleted.vbs\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.events.clear();
        // deleted.vbs is never added, which matches a script that vanished after the list was
        // filled.
        if (c.present)
            p.addFile(rsFolder + "\\" + c.name);
        for (bool editMode : {false, true}) {
            p.setCurrent("C:\\Windows");
            rapidswitch::runScript(p, rsFolder, c.name, editMode);
            EXPECT_EQ(p.currentFolder(), app);
        }
        EXPECT_TRUE(p.commands().empty());
        ASSERT_EQ(p.messages().size(), 2u);
        EXPECT_NE(p.messages()[0].find(c.messagePart), std::string::npos) << p.messages()[0];
    }
}

// wscript and notepad are started directly, without the interpreter: a
// percent sign is an ordinary character on their lines.
TEST_F(RapidSwitchFixture, APercentSignInAScriptNameIsHandedOverAsItIs)
{
    p.addFile(rsFolder + "\\50% faster.vbs");
    // Neither command goes through the interpreter, so the % reaches both recorded lines unchanged
    // and no message is shown.
    rapidswitch::runScript(p, rsFolder, "50% faster.vbs", false);
    rapidswitch::runScript(p, rsFolder, "50% faster.vbs", true);
    EXPECT_EQ(p.commandLines(), (Strings{"wscript \"C:\\Games\\Halo\\ozo\\RapidSwitch\\50% faster.vbs\"",
                                         "notepad \"C:\\Games\\Halo\\ozo\\RapidSwitch\\50% faster.vbs\""}));
    EXPECT_TRUE(p.messages().empty());
}

TEST_F(RapidSwitchFixture, DoubleClickBesideTheEntriesDoesNothing)
{
    // An empty name, as from a click beside the entries, returns before anything happens. No event
    // is recorded and C:\\Windows stays current, whereas every other runScript path ends in the
    // application folder.
    rapidswitch::runScript(p, rsFolder, "", false);
    EXPECT_TRUE(p.events.empty());
    EXPECT_EQ(p.currentFolder(), "C:\\Windows");
}

// --- Edit mapnames ---

TEST_F(RapidSwitchFixture, EditMapnamesCreatesANewListWaitsForItThenOpensIt)
{
    // Without mapnames.ini the echo runs first and is waited for, so the file exists before the
    // Start command opens it. Both commands run minimized from the unchanged current folder, and
    // the rule makes the echo really write the file.
    scriptEcho();
    rapidswitch::editMapnames(p);
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].text, "cmd /c Echo Maps>C:\\Games\\Halo\\maps\\mapnames.ini");
    EXPECT_EQ(commands[0].style, WindowStyle::MinimizedFocus);
    EXPECT_TRUE(commands[0].waited);
    EXPECT_EQ(commands[1].text, "cmd /c Start C:\\Games\\Halo\\maps\\mapnames.ini");
    EXPECT_EQ(commands[1].style, WindowStyle::MinimizedFocus);
    EXPECT_FALSE(commands[1].waited);
    for (const auto& c : commands)
        EXPECT_EQ(c.folder, "C:\\Windows") << "the current folder is not changed";
    EXPECT_EQ(p.currentFolder(), "C:\\Windows");
    EXPECT_TRUE(p.messages().empty());
    EXPECT_EQ(p.fileBytes(mapNames), "Maps\r\n");
}

TEST_F(RapidSwitchFixture, EditMapnamesKeepsAnExistingList)
{
    scriptEcho();
    // An existing list skips the echo, so only the Start command is recorded and the file's bytes
    // stay as they were.
    p.addFile(mapNames, "Maps\r\nbloodgulch\r\nwizard\r\n");
    rapidswitch::editMapnames(p);
    EXPECT_EQ(p.commandLines(), Strings{"cmd /c Start C:\\Games\\Halo\\maps\\mapnames.ini"});
    EXPECT_EQ(p.fileBytes(mapNames), "Maps\r\nbloodgulch\r\nwizard\r\n");
    EXPECT_TRUE(p.messages().empty());
}

TEST(RapidSwitchBlanks, EditMapnamesQuotesAListPathThatHoldsABlank)
{
    FakePlatform p("C:\\Program Files\\Microsoft Games\\Halo\\ozo");
    p.addFolder("C:\\Program Files\\Microsoft Games\\Halo\\maps");
    p.interpreter.on("cmd /c Echo Maps>")
        .writes("C:\\Program Files\\Microsoft Games\\Halo\\maps\\mapnames.ini", "Maps\r\n");
    rapidswitch::editMapnames(p);
    // A blank in the list path brings quotes on both commands. Start also gets an empty quoted
    // title first, because cmd's start would otherwise take the first quoted argument as the
    // window title.
    EXPECT_EQ(p.commandLines(),
              (Strings{"cmd /c Echo Maps>\"C:\\Program Files\\Microsoft Games\\Halo\\maps\\mapnames.ini\"",
                       "cmd /c Start \"\" \"C:\\Program Files\\Microsoft Games\\Halo\\maps\\mapnames.ini\""}));
    EXPECT_TRUE(p.messages().empty());
}

TEST_F(RapidSwitchFixture, EditMapnamesStopsWhenTheListIsNotWritten)
{
    // There are three ways the echo can leave no list: it does not start (the shortcut text), it
    // exits 1 (the message names the path), or it exits 0 but writes nothing, which only a later
    // check of the file can catch. In every case only the waited echo is recorded.
    struct Case {
        const char* why;
        std::function<void(ScriptedInterpreter::Rule&)> echo; // what the echo does
        const char* messagePart;
    } cases[] = {
        {"echo does not start", [](ScriptedInterpreter::Rule& echo) { echo.doesNotStart(); }, editMapnamesError},
        {"echo fails", [](ScriptedInterpreter::Rule& echo) { echo.exitsWith(1); },
         "can't create the map-name list \"C:\\Games\\Halo\\maps\\mapnames.ini\""},
        {"echo writes nothing", [](ScriptedInterpreter::Rule& echo) { echo.exitsWith(0); },
         "can't create the map-name list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh platform per case keeps one case's interpreter rule from reaching the next.
        FakePlatform q(app);
        q.addFolder(mapsDir);
        c.echo(q.interpreter.on("cmd /c Echo Maps>"));
        rapidswitch::editMapnames(q);
        ASSERT_EQ(q.commands().size(), 1u) << "nothing is opened";
        EXPECT_TRUE(q.commands()[0].waited);
        ASSERT_EQ(q.messages().size(), 1u);
        EXPECT_NE(q.messages()[0].find(c.messagePart), std::string::npos) << q.messages()[0];
    }
}

TEST_F(RapidSwitchFixture, EditMapnamesWhoseOpeningCannotStartSaysSo)
{
    // With the list already present, the only command is the Start. Its start failure appends the
    // platform's reason to editMapnamesError.
    p.addFile(mapNames, "Maps\r\n");
    p.commandScript = always(notStarted());
    rapidswitch::editMapnames(p);
    EXPECT_EQ(p.messages(),
              Strings{std::string(editMapnamesError) + "\nCould not start \"cmd\": the program cannot be found."});
}

// --- Remove BSP ---

TEST_F(RapidSwitchFixture, RemoveBspStartsTheRecordedLineFromTheMapsFolder)
{
    // The first line of BSPRem.ini becomes the whole command line. A CRLF or LF ending is cut, a
    // file with no break is taken whole, and blanks, quotes and options are kept as written, with
    // no extra quoting.
    struct Case {
        const char* fileText;
        const char* line;
    } cases[] = {
        {"C:\\Tools\\bsprem.exe\r\n", "C:\\Tools\\bsprem.exe"},
        {"C:\\Tools\\bsprem.exe", "C:\\Tools\\bsprem.exe"}, // no line break: taken whole
        {"C:\\Program Files\\BSP Remover\\bsprem.exe\r\n", "C:\\Program Files\\BSP Remover\\bsprem.exe"},
        {"\"C:\\Tools\\bsp rem.exe\" /quiet\n", "\"C:\\Tools\\bsp rem.exe\" /quiet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileText);
        p.events.clear();
        p.setCurrent("C:\\Windows");
        p.addFile(app + "\\BSPRem.ini", c.fileText);
        rapidswitch::removeBsp(p);
        auto commands = p.commands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].text, c.line);
        EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
        // The remover starts with mapsDir, trailing backslash included, as its folder. The
        // application folder is current afterwards.
        EXPECT_EQ(commands[0].folder, mapsDir);
        EXPECT_FALSE(commands[0].waited);
        EXPECT_TRUE(p.messages().empty());
        EXPECT_EQ(p.currentFolder(), app);
    }
}

TEST_F(RapidSwitchFixture, RemoveBspWithoutAUsableShortcutOrMapsFolderSaysWhichAndReturnsToTheApplicationFolder)
{
    // The last case shows the order of the checks: with neither a shortcut nor a maps folder, the
    // shortcut message wins, so the shortcut is read before the maps folder is looked for. An
    // empty file and a file holding only a line break both count as no shortcut.
    struct Case {
        const char* why;
        const char* fileText; // nullptr: no BSPRem.ini
        bool starts;
        bool mapsFolder;
        std::string message;
    } cases[] = {
        {"no file", nullptr, true, true, setShortcut},
        {"empty file", "", true, true, setShortcut},
        {"only the line break", "\r\n", true, true, setShortcut},
        {"does not start", "C:\\Tools\\missing.exe\r\n", false, true,
         std::string(setShortcut) + "\nCould not start \"C:\\Tools\\missing.exe\": the program cannot be found."},
        {"no maps folder", "C:\\Tools\\bsprem.exe\r\n", true, false,
         "Can't find the maps folder \"C:\\Games\\Halo\\maps\\\", where the BSP remover works. Make sure Ozodeck "
         "is installed in the game folder, next to its maps folder. Nothing was started."},
        {"no maps folder and no shortcut", nullptr, true, false, setShortcut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FakePlatform q(app);
        if (c.mapsFolder)
            q.addFolder(mapsDir);
        if (c.fileText)
            q.addFile(app + "\\BSPRem.ini", c.fileText);
        // starts chooses whether every command exits 0 or fails to start. Only the "does not
        // start" case reaches a start at all.
        q.commandScript = always(c.starts ? exitedWith(0) : notStarted());
        q.setCurrent("C:\\Windows");
        rapidswitch::removeBsp(q);
        EXPECT_EQ(q.messages(), Strings{c.message});
        EXPECT_EQ(q.currentFolder(), app);
    }
}

// With the application in a tools folder rather than ozo, both handlers show only the install
// message, set ended and run nothing, even with a valid BSPRem.ini beside them.
TEST(RapidSwitchNotInstalled, MapNameListAndBspRemovalEndTheProgram)
{
    for (auto handler : {&rapidswitch::editMapnames, &rapidswitch::removeBsp}) {
        FakePlatform q("C:\\Games\\Halo\\tools");
        q.addFile("C:\\Games\\Halo\\tools\\BSPRem.ini", "C:\\Tools\\bsprem.exe\r\n");
        handler(q);
        EXPECT_EQ(q.messages(), Strings{notInstalled});
        EXPECT_TRUE(q.ended);
        EXPECT_TRUE(q.commands().empty());
    }
}
