/*
 * Drives the ppf actions (apply, undo, add undo data, make a patch, and the list and dialog
 * helpers) against a FakePlatform that records each command, message and question as an event. Its
 * interpreter is scripted by the start of a command line to copy, write, run a side effect, not
 * start, or end with a status. layOutGame lays out a map, its backup copy, a patch and the tools'
 * results. Each press is checked by its command lines, its one message and the files left. Rules
 * and answers are set before a press, and events are cleared between presses that share a
 * platform.
 */
#include "actions/ppf/PpfActions.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

using namespace ozo;
using ozo::testing::Event;
using ozo::testing::FakePlatform;

namespace {

// The application folder, spelled C:\Games\Halo\ozo in the expected lines; the tools run from it,
// so their paths (..\maps, mapsbackup, PPF) are relative to it.
const std::string app = ozo::testing::installedFolder;
// Ends in a backslash, so a file name is appended directly; the copy commands quote the folder
// with that backslash.
const std::string mapsDir = "C:\\Games\\Halo\\maps\\";

// The copy of a file into a folder, as the handlers write it.
std::string copyLine(const std::string& file) { return "cmd /c copy \"" + file + "\""; }

// A game folder with a patch, a map and its backup copy; the patch copied
// into the maps folder for the tool, the map's backup copy put back, and the
// new patch that MakePPF3 makes.
void layOutGame(FakePlatform& p)
{
    // The maps folder sits beside the application folder, so ..\maps from the application folder
    // reaches it.
    p.addFolder(mapsDir);
    p.addFolder(app + "\\ppf");
    p.addFolder(app + "\\mapsbackup");
    p.addFile(mapsDir + "bloodgulch.map", "map");
    p.addFile(app + "\\mapsbackup\\bloodgulch.map", "backup");
    p.addFile(app + "\\ppf\\mod.ppf", "patch");
    // A current folder other than the application folder, so the tests show that relative paths
    // are taken from the application folder and not from here.
    p.setCurrent("C:\\Windows");
    // Matched by the start of the line, since the handler adds the destination and /Y; running it
    // puts the patch beside the map.
    p.interpreter.on(copyLine(app + "\\ppf\\mod.ppf")).copies(app + "\\ppf\\mod.ppf", mapsDir + "mod.ppf");
    // The restore of the backup copy: the command names the folder Mapsbackup, as the handler
    // writes it, while the file lies under mapsbackup.
    p.interpreter.on(copyLine(app + "\\Mapsbackup\\bloodgulch.map"))
        .copies(app + "\\mapsbackup\\bloodgulch.map", mapsDir + "bloodgulch.map");
    // Add Undo Data's whole MakePPF3 line: undo data (-u) from the backup copy to the patched map,
    // written as newmod.ppf, the patch's name with "new" before it.
    p.interpreter.on("cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ..\\maps\\bloodgulch.map PPF\\newmod.ppf")
        .writes(app + "\\PPF\\newmod.ppf", "new patch");
}

// Each test gets a platform laid out by layOutGame; tests that need another layout build their own
// FakePlatform q.
struct PpfFixture : ::testing::Test {
    FakePlatform p{app};

    void SetUp() override { layOutGame(p); }

    // Make PPF of a modified map: its copy into the ppf folder (unless it
    // is there), and the patch that MakePPF3 makes there.
    void scriptMakePatch(const std::string& modified, const std::string& output)
    {
        // Traced: for C:\Games\Halo\maps\mymod.map, rfind finds the last backslash and the copy is
        // app\ppf\mymod.map. A name with no backslash gives npos + 1, which wraps to 0, so the
        // whole string is kept.
        const std::string copy = app + "\\ppf\\" + modified.substr(modified.rfind('\\') + 1);
        // A map already in the ppf folder is its own copy, so no copy rule is scripted for it.
        if (modified != copy)
            p.interpreter.on(copyLine(modified)).copies(modified, copy);
        // Any MakePPF3 line matches, and its output is output + ".ppf" in the ppf folder.
        p.interpreter.on("cmd /c MakePPF3").writes(app + "\\ppf\\" + output + ".ppf", "new patch");
    }

    std::vector<std::string> lines() const { return p.commandLines(); }
};

} // namespace

TEST_F(PpfFixture, ApplyCopiesWaitsAppliesReportsAndCleansUp)
{
    ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    auto commands = p.commands();
    // Two commands: the patch is copied beside the map, then ApplyPPF3 a runs with paths relative
    // to the application folder.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].text, "cmd /c copy \"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y");
    EXPECT_EQ(commands[1].text, "cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf");
    // Both steps run in a normal focused window, from the application folder, and are waited for,
    // so the copy is in place before the tool starts.
    for (const auto& c : commands) {
        EXPECT_EQ(c.style, WindowStyle::NormalFocus);
        EXPECT_EQ(c.folder, app);
        EXPECT_TRUE(c.waited);
    }
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Patch successfully applied"});
    // The copy beside the map is removed after the run; the chosen patch in the ppf folder stays.
    EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf")) << "the temporary copy is removed";
    EXPECT_TRUE(p.hasFile(app + "\\ppf\\mod.ppf"));
}

TEST_F(PpfFixture, UndoRunsTheToolInUndoMode)
{
    ppf::undoPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    ASSERT_EQ(lines().size(), 2u);
    // Undo differs from apply only in the mode letter u and in its message.
    EXPECT_EQ(lines()[1], "cmd /c ApplyPPF3 u ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Patch successfully Undone"});
}

TEST_F(PpfFixture, AToolFailureIsReportedNotSuccess)
{
    // Every ApplyPPF3 line ends with status 1, which the message reports as a failure; the copy
    // beside the map is still removed.
    p.interpreter.on("cmd /c ApplyPPF3").exitsWith(1);
    ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("failed"), std::string::npos);
    EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf"));
}

TEST_F(PpfFixture, ACopyFailureStopsBeforeTheTool)
{
    // Every copy line ends with status 1: the action stops after that one command, and its message
    // names the copying of the patch.
    p.interpreter.on("cmd /c copy").exitsWith(1);
    ppf::undoPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    EXPECT_EQ(lines().size(), 1u);
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("Copying the patch"), std::string::npos);
}

TEST_F(PpfFixture, ATypedPathWorksAndNamesTheToolsPatch)
{
    // A patch outside the ppf folder, with a space in its name.
    p.addFile("D:\\Downloads\\Big Mod.ppf", "patch");
    p.interpreter.on(copyLine("D:\\Downloads\\Big Mod.ppf"))
        .copies("D:\\Downloads\\Big Mod.ppf", mapsDir + "Big Mod.ppf");
    ppf::applyPatch(p, "D:\\Downloads\\Big Mod.ppf", "bloodgulch");
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0], "cmd /c copy \"D:\\Downloads\\Big Mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y");
    // The argument with a space is quoted, unlike ..\maps\mod.ppf elsewhere; the tool is given the
    // copy beside the map, not the typed path.
    EXPECT_EQ(lines()[1], "cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map \"..\\maps\\Big Mod.ppf\"");
}

TEST_F(PpfFixture, APatchInTheMapsFolderIsUsedInPlaceAndKept)
{
    // A patch already beside the map needs no copy, and it is not removed afterwards, since it is
    // the chosen file and not a copy.
    p.addFile(mapsDir + "here.ppf", "patch");
    ppf::applyPatch(p, mapsDir + "here.ppf", "bloodgulch");
    EXPECT_EQ(lines(), std::vector<std::string>{"cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map ..\\maps\\here.ppf"});
    EXPECT_TRUE(p.hasFile(mapsDir + "here.ppf"));
}

TEST_F(PpfFixture, ADifferentFileOfThePatchsNameInTheMapsFolderIsNotOverwritten)
{
    // A file of the patch's name already beside the map, with other bytes: the action stops before
    // any command and leaves that file as it was.
    p.addFile(mapsDir + "mod.ppf", "someone else's");
    ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.fileBytes(mapsDir + "mod.ppf"), "someone else's");
}

TEST_F(PpfFixture, BadChoicesStartNothing)
{
    // Placeholder list text, an empty path, a missing patch, an empty map name, and a map that is
    // not in the maps folder; each must end in exactly one message.
    struct Case {
        const char* ppfPath;
        const char* name;
    } cases[] = {
        {"[Choose a PPF]", "bloodgulch"},
        {"", "bloodgulch"},
        {"C:\\Games\\Halo\\ozo\\ppf\\missing.ppf", "bloodgulch"},
        {"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf", ""},
        {"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf", "wizard"}, // not in the maps folder
    };
    using Action = void (*)(Platform&, const std::string&, const std::string&);
    // The casts give the three handlers one pointer type so the braced list can be iterated.
    for (Action action : {Action(ppf::applyPatch), Action(ppf::undoPatch), Action(ppf::addUndoData)}) {
        for (const auto& c : cases) {
            // A fresh platform for each action and case, so each message count starts from zero.
            FakePlatform q(app);
            q.addFolder(mapsDir);
            q.addFile(mapsDir + "bloodgulch.map", "map");
            q.addFile(app + "\\ppf\\mod.ppf", "patch");
            action(q, c.ppfPath, c.name);
            EXPECT_TRUE(q.commands().empty()) << c.ppfPath << " / " << c.name;
            EXPECT_EQ(q.messages().size(), 1u) << c.ppfPath << " / " << c.name;
        }
    }
}

TEST_F(PpfFixture, AddUndoDataTriesThePatchThenRestoresAppliesAndMakesTheNewPatch)
{
    // One Yes for the question, since the map ("map", 3 bytes) and its backup copy ("backup", 6
    // bytes) differ in length.
    p.answers = {true}; // the map differs from its backup copy
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    // Order: copy the patch beside the map, test it (t) on the backup copy, put the backup copy
    // over the map, apply, then make newmod.ppf with undo data from the backup copy to the patched
    // map.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "cmd /c copy \"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y",
                           "cmd /c ApplyPPF3 t mapsbackup\\bloodgulch.map ..\\maps\\mod.ppf",
                           "cmd /c copy \"C:\\Games\\Halo\\ozo\\Mapsbackup\\bloodgulch.map\" \"C:\\Games\\Halo\\maps\\\" /Y",
                           "cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf",
                           "cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ..\\maps\\bloodgulch.map PPF\\newmod.ppf",
                       }));
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Successfully created to PPF folder in OZO folder"});
    EXPECT_TRUE(p.hasFile(app + "\\PPF\\newmod.ppf"));
    // The patch's copy beside the map is removed even though the run went on to MakePPF3.
    EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf"));
    auto commands = p.commands();
    // MakePPF3's relative paths only resolve from the application folder.
    EXPECT_EQ(commands.back().folder, app);
}

TEST_F(PpfFixture, AddUndoDataWithoutABackupStopsFirst)
{
    // wizard.map exists, but mapsbackup holds no wizard.map.
    p.addFile(mapsDir + "wizard.map", "map");
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "wizard");
    EXPECT_TRUE(lines().empty());
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("no backup copy of wizard.map"), std::string::npos);
    // The map is untouched, as the check comes before any command.
    EXPECT_EQ(p.fileBytes(mapsDir + "wizard.map"), "map");
}

TEST_F(PpfFixture, AddUndoDataAsksBeforeReplacingAnEarlierNewPatch)
{
    // newmod.ppf already exists, and the player answers No to replacing it.
    p.addFile(app + "\\ppf\\newmod.ppf", "earlier");
    p.answers = {false};
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(p.fileBytes(app + "\\ppf\\newmod.ppf"), "earlier");
    // The question is the only event: no message follows the No, and no command ran before it, so
    // it comes before the copy and the trial.
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0].kind, Event::Kind::Question);
}

TEST_F(PpfFixture, AddUndoDataReportsAFailedCreation)
{
    p.answers = {true};
    // The run succeeds up to MakePPF3, whose status 1 gives one message naming the patch it could
    // not make.
    p.interpreter.on("cmd /c MakePPF3").exitsWith(1);
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("newmod.ppf"), std::string::npos);
    EXPECT_NE(p.messages()[0].find("failed"), std::string::npos);
}

TEST_F(PpfFixture, MakePpfCopiesMakesHiddenAndRemovesTheCopy)
{
    // A modified map in the maps folder, outside the ppf folder, so it is copied in first.
    p.addFile(mapsDir + "mymod.map", "modified");
    scriptMakePatch(mapsDir + "mymod.map", "mymod");
    ppf::makePatch(p, mapsDir + "mymod.map", "bloodgulch", "mymod");
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 2u);
    // The destination here is the ppf folder without a trailing backslash, unlike the maps folder
    // in the patch copies.
    EXPECT_EQ(commands[0].text, "cmd /c copy \"C:\\Games\\Halo\\maps\\mymod.map\" \"C:\\Games\\Halo\\ozo\\ppf\" /Y");
    EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
    // All three paths are relative to the application folder: the backup copy, the copied map and
    // the output patch.
    EXPECT_EQ(commands[1].text, "cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ppf\\mymod.map ppf\\mymod.ppf");
    // MakePPF3 runs hidden here, while the copy runs in a normal focused window.
    EXPECT_EQ(commands[1].style, WindowStyle::Hidden);
    EXPECT_EQ(commands[1].folder, app);
    EXPECT_TRUE(p.messages().empty()) << "silent on success";
    EXPECT_TRUE(p.hasFile(app + "\\ppf\\mymod.ppf"));
    // The copy in the ppf folder is removed; the map in the maps folder is kept.
    EXPECT_FALSE(p.hasFile(app + "\\ppf\\mymod.map"));
    EXPECT_TRUE(p.hasFile(mapsDir + "mymod.map"));
}

TEST_F(PpfFixture, MakePpfUsesAModifiedMapInThePpfFolderInPlace)
{
    // The modified map already lies in the ppf folder: no copy runs, and the map is kept
    // afterwards because it is not a copy.
    p.addFile(app + "\\ppf\\mine.map", "modified");
    scriptMakePatch(app + "\\ppf\\mine.map", "mine");
    ppf::makePatch(p, app + "\\ppf\\mine.map", "bloodgulch", "mine");
    EXPECT_EQ(lines(), std::vector<std::string>{"cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ppf\\mine.map ppf\\mine.ppf"});
    EXPECT_TRUE(p.hasFile(app + "\\ppf\\mine.map"));
}

TEST_F(PpfFixture, MakePpfRefusesBadInput)
{
    // A missing name, an empty path, a missing map, an empty output, an output that climbs out of
    // the ppf folder, one that carries a quote and &, and a map without a backup copy; each is
    // refused with one message before any command.
    struct Case {
        const char* modified;
        const char* name;
        const char* output;
    } cases[] = {
        {"C:\\Games\\Halo\\maps\\mymod.map", "", "mymod"},
        {"", "bloodgulch", "mymod"},
        {"C:\\nowhere\\x.map", "bloodgulch", "mymod"},
        {"C:\\Games\\Halo\\maps\\mymod.map", "bloodgulch", ""},
        {"C:\\Games\\Halo\\maps\\mymod.map", "bloodgulch", "..\\evil"},
        {"C:\\Games\\Halo\\maps\\mymod.map", "bloodgulch", "mod.ppf\" & x"},
        {"C:\\Games\\Halo\\maps\\mymod.map", "wizard", "mymod"}, // no backup of wizard
    };
    for (const auto& c : cases) {
        // Each case has the ppf folder, the modified map and bloodgulch's backup copy, so only the
        // case's input differs.
        FakePlatform q(app);
        q.addFolder(app + "\\ppf");
        q.addFile(mapsDir + "mymod.map", "modified");
        q.addFile(app + "\\mapsbackup\\bloodgulch.map", "backup");
        ppf::makePatch(q, c.modified, c.name, c.output);
        EXPECT_TRUE(q.commands().empty()) << c.modified << " / " << c.name << " / " << c.output;
        EXPECT_EQ(q.messages().size(), 1u) << c.modified << " / " << c.name << " / " << c.output;
    }
}

TEST_F(PpfFixture, MakePpfReportsAMissingPpfFolderBeforeCopying)
{
    // No ppf folder: the check comes before the copy of the map.
    FakePlatform q(app);
    q.addFile(mapsDir + "mymod.map", "modified");
    q.addFile(app + "\\mapsbackup\\bloodgulch.map", "backup");
    ppf::makePatch(q, mapsDir + "mymod.map", "bloodgulch", "mymod");
    EXPECT_TRUE(q.commands().empty());
    EXPECT_EQ(q.messages(), std::vector<std::string>{"Can't find PPF folder"});
}

TEST_F(PpfFixture, MakePpfAsksAndReportsFailure)
{
    p.addFile(mapsDir + "mymod.map", "modified");
    p.addFile(app + "\\ppf\\mymod.ppf", "earlier");
    scriptMakePatch(mapsDir + "mymod.map", "mymod");
    // An earlier mymod.ppf exists, and the first press is answered No.
    p.answers = {false};
    ppf::makePatch(p, mapsDir + "mymod.map", "bloodgulch", "mymod");
    EXPECT_TRUE(lines().empty());

    // Events are not cleared here, so the one message and the two lines all come from the second
    // press: the No press added neither.
    p.answers = {true};
    p.interpreter.on("cmd /c MakePPF3").exitsWith(1);
    ppf::makePatch(p, mapsDir + "mymod.map", "bloodgulch", "mymod");
    EXPECT_EQ(lines().size(), 2u);
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("failed"), std::string::npos);
    EXPECT_FALSE(p.hasFile(app + "\\ppf\\mymod.map")) << "the copy is removed after a failure too";
}

TEST_F(PpfFixture, ListsAndBrowse)
{
    // Each list folder comes back without a trailing backslash; value_or turns a missing one into
    // an empty string for the comparison.
    EXPECT_EQ(ppf::ppfListFolder(p).value_or(""), app + "\\ppf");
    EXPECT_EQ(ppf::mapsListFolder(p).value_or(""), "C:\\Games\\Halo\\maps");
    // A list item is joined to its folder with a backslash.
    EXPECT_EQ(ppf::listChoice(p, app + "\\ppf", "mod.ppf"), app + "\\ppf\\mod.ppf");
    // Each dialog shows its filter once.
    EXPECT_EQ(dialogFilterText(ppf::patchFileDialog), "PPF (*.ppf)");
    EXPECT_EQ(dialogFilterText(ppf::modifiedMapFileDialog), "Halo Map file (*.map)");

    // A platform with no folders: each list call fails with its own message, in call order.
    FakePlatform q(app);
    EXPECT_FALSE(ppf::ppfListFolder(q));
    EXPECT_FALSE(ppf::mapsListFolder(q));
    EXPECT_EQ(q.messages(), (std::vector<std::string>{
                                "Can't find PPF folder",
                                "Can't find Maps folder. Make sure you have installed OZO in [Halo directory]\\ozo"}));
}

// What ApplyPPF3's exit status means for the map, in the message.
TEST_F(PpfFixture, ApplyAndUndoSayWhatTheMapHoldsAfterEachEnd)
{
    // The shared tail of the messages for a run that left the map partly patched.
    const std::string partly = " bloodgulch.map is partly patched: apply the patch again to finish, undo it to go "
                               "back, or use Restore to put the map's backup copy back.";
    // After a run that did not say how far it came, the test of the map finds part of the patch.
    p.interpreter.on("cmd /c ApplyPPF3 t ..\\maps\\bloodgulch.map").exitsWith(9);
    // Traced by the messages: a with 4 means the patch was not made for this map, u with 5 that
    // the map lacks its data, 2 a file error, 8 already done. These need no test, and the map
    // stays as it was.
    const struct {
        char mode;
        int status;
        std::string message;
    } cases[] = {
        {'a', 4, "Applying mod.ppf to bloodgulch.map failed (the patch was not made for this map). The map was left "
                 "as it was."},
        {'u', 5, "Undoing mod.ppf on bloodgulch.map failed (the map does not hold this patch's data). The map was "
                 "left as it was."},
        {'a', 2, "Applying mod.ppf to bloodgulch.map failed (a file could not be opened, read or written). The map "
                 "was left as it was."},
        {'a', 8, "mod.ppf is already applied to bloodgulch.map. Nothing was changed."},
        {'u', 8, "mod.ppf is already undone on bloodgulch.map. Nothing was changed."},
        {'a', 7, "Applying mod.ppf to bloodgulch.map stopped part-way (a write failed)." + partly},
        {'u', 137, "Undoing mod.ppf on bloodgulch.map was cut short (exit status 137)." + partly},
    };
    for (const auto& c : cases) {
        // Cleared so that messages() holds only this press's message.
        p.events.clear();
        // The a or u rule changes each case; the t rule on the map stays, being a different line
        // start.
        p.interpreter.on(std::string("cmd /c ApplyPPF3 ") + c.mode).exitsWith(c.status);
        if (c.mode == 'a')
            ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        else
            ppf::undoPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        EXPECT_EQ(p.messages(), std::vector<std::string>{c.message}) << c.mode << " " << c.status;
        EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf")) << "the temporary copy is removed";
    }
}

TEST_F(PpfFixture, AddUndoDataLeavesTheMapAloneWhenThePatchDoesNotFitTheBackup)
{
    // The trial on the backup copy ends with 4, so the map is never replaced.
    p.interpreter.on("cmd /c ApplyPPF3 t").exitsWith(4);
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "cmd /c copy \"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y",
                           "cmd /c ApplyPPF3 t mapsbackup\\bloodgulch.map ..\\maps\\mod.ppf",
                       }));
    EXPECT_EQ(p.messages(), std::vector<std::string>{"mod.ppf does not fit the backup copy of bloodgulch.map (the "
                                                     "patch was not made for this map). Nothing was changed."});
    // The map keeps its own bytes: nothing ran after the trial.
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "map");
    EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf"));
}

TEST_F(PpfFixture, AddUndoDataSaysTheMapHoldsItsBackupCopyWhenApplyingFails)
{
    const struct {
        int status;
        std::string message;
    } cases[] = {
        {3, "Applying mod.ppf to bloodgulch.map failed (the file is not a PPF patch that can do this). "
            "bloodgulch.map now holds its backup copy."},
        {7, "Applying mod.ppf to bloodgulch.map stopped part-way (a write failed). bloodgulch.map now holds its "
            "backup copy, partly patched: apply the patch again to finish, or use Restore to put the backup copy "
            "back whole."},
    };
    // Only status 7 leads to this test; with 3 the tool's own status says what happened.
    p.interpreter.on("cmd /c ApplyPPF3 t ..\\maps\\bloodgulch.map").exitsWith(9); // part of the patch
    for (const auto& c : cases) {
        p.events.clear();
        // The previous case left the backup copy's bytes in the map, so the map is made to differ
        // again and the Yes is needed anew.
        p.addFile(mapsDir + "bloodgulch.map", "map");
        p.answers = {true};
        p.interpreter.on("cmd /c ApplyPPF3 a").exitsWith(c.status);
        ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        EXPECT_EQ(p.messages(), std::vector<std::string>{c.message}) << c.status;
        // The restore ran before the failed apply, so the map holds the backup copy's bytes.
        EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "backup") << c.status;
        EXPECT_FALSE(p.hasFile(app + "\\PPF\\newmod.ppf")) << c.status;
    }
}

// A relative path typed into a box names a file from the application folder,
// whatever folder is current: the file checked is the file copied.
TEST_F(PpfFixture, ATypedRelativePathIsTheApplicationFoldersFile)
{
    // Files under the current folder with a matching relative name; these must not be the ones
    // used.
    p.addFile("C:\\Windows\\ppf\\mod.ppf", "another patch");
    p.addFile("C:\\Windows\\ppf\\elsewhere.ppf", "only here");
    // Both actions copy app\ppf\mod.ppf, the application folder's file, not
    // C:\Windows\ppf\mod.ppf.
    for (auto action : {ppf::applyPatch, ppf::addUndoData}) {
        p.events.clear();
        action(p, "ppf\\mod.ppf", "bloodgulch");
        ASSERT_FALSE(lines().empty());
        EXPECT_EQ(lines()[0], "cmd /c copy \"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y");
    }
    p.events.clear();
    // The current folder is set again before the case whose file exists only under it.
    p.setCurrent("C:\\Windows");
    ppf::applyPatch(p, "ppf\\elsewhere.ppf", "bloodgulch");
    EXPECT_TRUE(p.commands().empty());
    // The file is missing from the application folder, and the message names that full path.
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Can't find the file \"C:\\Games\\Halo\\ozo\\ppf\\elsewhere.ppf\"."});
}

// Add Undo Data puts the backup copy over the map: a map that differs from it
// (by time or length) is replaced only after a Yes, and the question comes
// once the patch has been found to fit the backup copy.
TEST_F(PpfFixture, AddUndoDataAsksBeforeReplacingAMapThatDiffersFromItsBackup)
{
    // The trial of the patch on the backup copy, and the start of the restore line, which goes on
    // with the destination and /Y.
    const std::string trial = "cmd /c ApplyPPF3 t mapsbackup\\bloodgulch.map ..\\maps\\mod.ppf";
    const std::string restore = "cmd /c copy \"C:\\Games\\Halo\\ozo\\Mapsbackup\\bloodgulch.map\"";
    // Each map's time and bytes are set against the backup copy's time 1000 and bytes "backup":
    // when either differs, the player is asked.
    const struct {
        const char* what;
        std::string mapBytes;
        std::int64_t mapTime;
        std::deque<bool> answers;
        bool asked;
        bool replaced;
    } cases[] = {
        {"same time and length", "backup", 1000, {}, false, true},
        {"another length, No", "my own edits", 1000, {false}, true, false},
        {"another time, No", "backup", 1500, {false}, true, false},
        {"another length, Yes", "my own edits", 1000, {true}, true, true},
    };
    for (const auto& c : cases) {
        // A fresh platform per case, so the event indices start at zero.
        FakePlatform q(app);
        q.addFolder(app + "\\ppf");
        q.addFile(mapsDir + "bloodgulch.map", c.mapBytes, c.mapTime);
        q.addFile(app + "\\mapsbackup\\bloodgulch.map", "backup", 1000);
        q.addFile(app + "\\ppf\\mod.ppf", "patch");
        q.interpreter.on(copyLine(app + "\\ppf\\mod.ppf")).copies(app + "\\ppf\\mod.ppf", mapsDir + "mod.ppf");
        q.interpreter.on(restore).copies(app + "\\mapsbackup\\bloodgulch.map", mapsDir + "bloodgulch.map");
        q.interpreter.on("cmd /c MakePPF3").writes(app + "\\PPF\\newmod.ppf", "new patch");
        q.answers = c.answers;
        ppf::addUndoData(q, app + "\\ppf\\mod.ppf", "bloodgulch");

        std::vector<std::string> questions;
        // 0 doubles as "not seen"; the checks below rely only on the order of the events.
        std::size_t questionAt = 0, trialAt = 0, restoreAt = 0;
        for (std::size_t i = 0; i < q.events.size(); ++i) {
            const Event& e = q.events[i];
            if (e.kind == Event::Kind::Question) {
                questions.push_back(e.text);
                questionAt = i;
            } else if (e.kind == Event::Kind::Command && e.text == trial) {
                trialAt = i;
            } else if (e.kind == Event::Kind::Command && e.text.rfind(restore, 0) == 0) {
                restoreAt = i;
            }
        }
        ASSERT_EQ(questions.size(), c.asked ? 1u : 0u) << c.what;
        if (c.asked) {
            EXPECT_EQ(questions[0], "bloodgulch.map differs from its backup copy "
                                    "(C:\\Games\\Halo\\ozo\\mapsbackup\\bloodgulch.map). Add Undo Data replaces "
                                    "bloodgulch.map by its backup copy before it applies mod.ppf, so the changes in "
                                    "bloodgulch.map will be lost. Replace bloodgulch.map by its backup copy?")
                << c.what;
            EXPECT_GT(questionAt, trialAt) << c.what << ": asked after the patch was found to fit";
        }
        if (c.replaced) {
            // The restore comes only after the Yes.
            EXPECT_GT(restoreAt, questionAt) << c.what;
            EXPECT_EQ(q.messages(), std::vector<std::string>{"Successfully created to PPF folder in OZO folder"})
                << c.what;
        } else {
            // No restore ran, the map keeps its bytes, no message follows the No, and no new patch
            // is made.
            EXPECT_EQ(restoreAt, 0u) << c.what << ": nothing replaced the map";
            EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), c.mapBytes) << c.what;
            EXPECT_TRUE(q.messages().empty()) << c.what;
            EXPECT_FALSE(q.hasFile(app + "\\PPF\\newmod.ppf")) << c.what;
        }
        EXPECT_FALSE(q.hasFile(mapsDir + "mod.ppf")) << c.what << ": the patch's copy is removed";
    }
}

// A backup copy made after the patch was applied holds the patch already:
// undo data made from it would undo nothing.
TEST_F(PpfFixture, AddUndoDataRefusesABackupCopyThatHoldsThePatch)
{
    // The trial on the backup copy ends with 8 or 9, meaning it already holds all or part of the
    // patch.
    const struct {
        int status;
        std::string message;
    } cases[] = {
        {8, "The backup copy of bloodgulch.map already holds mod.ppf, so no undo data can be made from it. Nothing "
            "was changed."},
        {9, "The backup copy of bloodgulch.map already holds part of mod.ppf, so no undo data can be made from it. "
            "Nothing was changed."},
    };
    for (const auto& c : cases) {
        p.events.clear();
        // The answer is set, yet the refusal comes from the trial, before any question.
        p.answers = {true};
        // This matches only the trial on the backup copy, not a test on the map.
        p.interpreter.on("cmd /c ApplyPPF3 t mapsbackup").exitsWith(c.status);
        ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        EXPECT_EQ(lines(), (std::vector<std::string>{
                               "cmd /c copy \"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y",
                               "cmd /c ApplyPPF3 t mapsbackup\\bloodgulch.map ..\\maps\\mod.ppf",
                           }))
            << c.status;
        EXPECT_EQ(p.messages(), std::vector<std::string>{c.message}) << c.status;
        // The map keeps its own bytes: the refusal comes before the restore.
        EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "map") << c.status;
        EXPECT_FALSE(p.hasFile(app + "\\PPF\\newmod.ppf")) << c.status;
        EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf")) << c.status;
    }
}

// A run that was killed, ended with a status the tools never give, or whose
// write failed part-way does not say what the map holds: the map is tested
// with the patch (ApplyPPF3 t, which writes nothing) and the message says
// what the test found.
TEST_F(PpfFixture, ApplyAndUndoCutShortSayWhatTheTestFindsInTheMap)
{
    // The test of the map with the patch's copy still beside it.
    const std::string probe = "cmd /c ApplyPPF3 t ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf";
    const std::string restoreAdvice = "Apply the patch again to finish, undo it to go back, or use Restore to put "
                                      "the map's backup copy back.";
    // Traced: a test result of 0 means none of the patch, 8 the whole, 9 a part. Any other result,
    // or a test that cannot start, leaves the content unknown and adds the restore advice. For
    // undo the same results read the other way: 0 means undone, 8 means nothing undone.
    const struct {
        char mode;
        int status;
        std::optional<int> tested; // nothing: the test cannot start
        std::string message;
    } cases[] = {
        {'a', 137, 0, "Applying mod.ppf to bloodgulch.map was cut short (exit status 137). bloodgulch.map holds none "
                      "of mod.ppf: it is as it was."},
        {'a', 137, 8, "Applying mod.ppf to bloodgulch.map was cut short (exit status 137). bloodgulch.map holds the "
                      "whole of mod.ppf: the patch is applied."},
        {'a', 42, 9, "Applying mod.ppf to bloodgulch.map was cut short (exit status 42). bloodgulch.map is partly "
                     "patched: apply the patch again to finish, undo it to go back, or use Restore to put the map's "
                     "backup copy back."},
        {'a', 7, 8, "Applying mod.ppf to bloodgulch.map stopped part-way (a write failed). bloodgulch.map holds the "
                    "whole of mod.ppf: the patch is applied."},
        {'u', 137, 0, "Undoing mod.ppf on bloodgulch.map was cut short (exit status 137). bloodgulch.map holds none "
                      "of mod.ppf now: the patch is undone."},
        {'u', 137, 8, "Undoing mod.ppf on bloodgulch.map was cut short (exit status 137). bloodgulch.map still holds "
                      "the whole of mod.ppf: nothing was undone."},
        {'a', 137, 4, "Applying mod.ppf to bloodgulch.map was cut short (exit status 137). What bloodgulch.map holds "
                      "of mod.ppf now could not be learned (the test found that the patch was not made for this "
                      "map): it may be partly patched. " + restoreAdvice},
        {'u', 143, 255, "Undoing mod.ppf on bloodgulch.map was cut short (exit status 143). What bloodgulch.map "
                        "holds of mod.ppf now could not be learned (the test ended with exit status 255): it may be "
                        "partly patched. " + restoreAdvice},
        {'a', 137, std::nullopt, "Applying mod.ppf to bloodgulch.map was cut short (exit status 137). What "
                                 "bloodgulch.map holds of mod.ppf now could not be learned (the test could not "
                                 "start): it may be partly patched. " + restoreAdvice
                                 + "\nCould not start \"cmd\": the program cannot be found."},
    };
    for (const auto& c : cases) {
        p.events.clear();
        p.interpreter.on(std::string("cmd /c ApplyPPF3 ") + c.mode).exitsWith(c.status);
        // The probe rule is set anew each case and replaces the previous case's.
        if (c.tested)
            p.interpreter.on(probe).exitsWith(*c.tested);
        else
            p.interpreter.on(probe).doesNotStart();
        if (c.mode == 'a')
            ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        else
            ppf::undoPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        // Copy, tool, probe: the probe is the third command.
        ASSERT_EQ(lines().size(), 3u) << c.mode << " " << c.status;
        // Only the start is compared, so anything after the probe's two paths is not checked.
        EXPECT_EQ(lines()[2].substr(0, probe.size()), probe) << "the map is tested with the patch beside it";
        EXPECT_EQ(p.messages(), std::vector<std::string>{c.message}) << c.mode << " " << c.status;
        // The probe needs the patch's copy beside the map, so the copy is removed only after it.
        EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf")) << "the temporary copy is removed after the test";
    }
}

// The tools' own statuses say what the map holds: no test is run after them.
TEST_F(PpfFixture, ApplyAndUndoTestTheMapOnlyWhenTheToolCannotSay)
{
    // These statuses say what the map holds, so only the copy and the tool run.
    for (int status : {0, 1, 2, 3, 4, 5, 8}) {
        p.events.clear();
        p.interpreter.on("cmd /c ApplyPPF3 a").exitsWith(status);
        ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        EXPECT_EQ(lines().size(), 2u) << status;
    }
}

TEST_F(PpfFixture, AddUndoDataCutShortSaysWhatTheTestFindsInTheMap)
{
    const std::string probe = "cmd /c ApplyPPF3 t ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf";
    const struct {
        int status;
        int tested;
        std::string message;
    } cases[] = {
        {137, 0, "Applying mod.ppf to bloodgulch.map was cut short (exit status 137). bloodgulch.map now holds its "
                 "backup copy, without mod.ppf."},
        {137, 8, "Applying mod.ppf to bloodgulch.map was cut short (exit status 137). bloodgulch.map now holds its "
                 "backup copy with mod.ppf applied, but newmod.ppf was not made: press Add Undo Data again to make "
                 "it."},
        {137, 5, "Applying mod.ppf to bloodgulch.map was cut short (exit status 137). bloodgulch.map now holds its "
                 "backup copy; what it holds of mod.ppf could not be learned (the test found that the map does not "
                 "hold this patch's data): it may be partly patched. Apply the patch again to finish, or use Restore "
                 "to put the backup copy back whole."},
    };
    for (const auto& c : cases) {
        p.events.clear();
        // Each case answers Yes to replacing the differing map.
        p.answers = {true};
        p.interpreter.on("cmd /c ApplyPPF3 a").exitsWith(c.status);
        p.interpreter.on(probe).exitsWith(c.tested);
        ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        ASSERT_FALSE(lines().empty());
        // MakePPF3 never runs after a cut-short apply, whatever the probe finds; with 8, the
        // message asks for another press instead.
        EXPECT_EQ(lines().back(), probe) << "no new patch is made after the test";
        EXPECT_EQ(p.messages(), std::vector<std::string>{c.message}) << c.tested;
        EXPECT_FALSE(p.hasFile(app + "\\PPF\\newmod.ppf")) << c.tested;
    }
}

namespace {

// The first bytes of a patch: magic, encoding method, a blank description,
// and for 3.0 the image type, validation and undo-data bytes.
std::string patchHeader(const char* magic, char method, char undoData = 0)
{
    // Traced: patchHeader("PPF30", 2, 1) is 5 magic bytes, the method, 50 spaces, the four 3.0
    // bytes with undoData third, then ten 0x01 bytes, 70 in all; PPF10 with method 0 is 66 bytes.
    std::string bytes = std::string(magic) + method + std::string(50, ' ');
    // The cases pair method 0, 1 and 2 with the 1.0, 2.0 and 3.0 magics; only 2 gets the extra
    // bytes.
    if (method == 2)
        bytes += std::string{0, 0, undoData, 0};
    return bytes + std::string(10, '\x01');
}

} // namespace

// ApplyPPF3 refuses to undo a patch that holds no undo data with the status
// it gives a damaged patch: the patch's first bytes tell the player which.
TEST_F(PpfFixture, UndoOfAPatchWithoutUndoDataSaysWhy)
{
    const std::string restore = ", so it cannot be undone. The map was left as it was; use Restore to put its backup "
                                "copy back.";
    const struct {
        std::string patch;
        std::string message;
    } cases[] = {
        {patchHeader("PPF10", 0), "Undoing mod.ppf on bloodgulch.map failed: mod.ppf is a PPF 1.0 patch, and this "
                                  "format holds no undo data" + restore},
        {patchHeader("PPF20", 1), "Undoing mod.ppf on bloodgulch.map failed: mod.ppf is a PPF 2.0 patch, and this "
                                  "format holds no undo data" + restore},
        {patchHeader("PPF30", 2, 0), "Undoing mod.ppf on bloodgulch.map failed: mod.ppf was made without undo data"
                                         + restore},
        {patchHeader("PPF30", 2, 1), "Undoing mod.ppf on bloodgulch.map failed (the file is not a PPF patch that can "
                                     "do this). The map was left as it was."},
        {"not a patch at all", "Undoing mod.ppf on bloodgulch.map failed (the file is not a PPF patch that can do "
                               "this). The map was left as it was."},
    };
    // Every undo ends with status 3, so the messages can only differ by what the patch's first
    // bytes hold.
    p.interpreter.on("cmd /c ApplyPPF3 u").exitsWith(3);
    for (const auto& c : cases) {
        p.events.clear();
        // The patch's bytes are replaced each case; its path and name stay.
        p.addFile(app + "\\ppf\\mod.ppf", c.patch);
        ppf::undoPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        EXPECT_EQ(p.messages(), std::vector<std::string>{c.message}) << c.patch;
    }
    // Applying such a patch is refused for other reasons: the words stay.
    p.events.clear();
    // A 1.0 patch that ApplyPPF3 a refuses with 3 gets the plain message, without the undo data
    // words.
    p.addFile(app + "\\ppf\\mod.ppf", patchHeader("PPF10", 0));
    p.interpreter.on("cmd /c ApplyPPF3 a").exitsWith(3);
    ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Applying mod.ppf to bloodgulch.map failed (the file is not a "
                                                     "PPF patch that can do this). The map was left as it was."});
}

// A named pipe or a device chosen as the patch, the modified map or found as
// the stock map is not a regular file: it is called that, not missing, and
// nothing runs.
TEST_F(PpfFixture, AChosenFileThatIsNotARegularFileIsCalledSo)
{
    // An entry that exists but is not a regular file.
    p.addOtherEntry("D:\\Downloads\\pipe.ppf");
    // Each patch action refuses it by its full path, with no command run.
    for (auto action : {ppf::applyPatch, ppf::undoPatch, ppf::addUndoData}) {
        p.events.clear();
        action(p, "D:\\Downloads\\pipe.ppf", "bloodgulch");
        EXPECT_TRUE(p.commands().empty());
        EXPECT_EQ(p.messages(),
                  std::vector<std::string>{"Can't use \"D:\\Downloads\\pipe.ppf\": it is not a regular file."});
    }
    p.events.clear();
    p.addOtherEntry("D:\\Downloads\\pipe.map");
    ppf::makePatch(p, "D:\\Downloads\\pipe.map", "bloodgulch", "mymod");
    EXPECT_TRUE(p.commands().empty());
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Can't use \"D:\\Downloads\\pipe.map\": it is not a regular file."});

    p.events.clear();
    // Here the stock map in the maps folder is such an entry.
    p.addOtherEntry(mapsDir + "wizard.map");
    ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "wizard");
    EXPECT_TRUE(p.commands().empty());
    EXPECT_EQ(p.messages(),
              std::vector<std::string>{"Can't use \"C:\\Games\\Halo\\maps\\wizard.map\": it is not a regular file."});
}

// A modified map that holds the backup copy's bytes would give a patch that
// changes nothing: refused before anything runs, whatever its time. Equal
// lengths are compared byte by byte; other lengths are MakePPF3's to refuse.
TEST_F(PpfFixture, MakePpfRefusesAModifiedMapThatHoldsTheBackupsBytes)
{
    // "backup" and "BACKUP" are both 6 bytes, so they are compared byte by byte, and only the
    // first two cases match. "backup and more" is longer, so no comparison is made and MakePPF3
    // runs. The time plays no part.
    const struct {
        const char* what;
        std::string bytes;
        std::int64_t time;
        bool compared;
        std::string message; // empty: the patch is made
    } cases[] = {
        {"same bytes, another time", "backup", 1700, true,
         "mymod.map holds the same bytes as the backup copy of bloodgulch.map, so a patch from one to the other "
         "would change nothing. No patch was made."},
        {"same bytes, same time", "backup", 1000, true,
         "mymod.map holds the same bytes as the backup copy of bloodgulch.map, so a patch from one to the other "
         "would change nothing. No patch was made."},
        {"same length, other bytes", "BACKUP", 1000, true, ""},
        {"another length", "backup and more", 1000, false, ""},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        q.addFolder(app + "\\ppf");
        q.addFile(mapsDir + "mymod.map", c.bytes, c.time);
        q.addFile(app + "\\mapsbackup\\bloodgulch.map", "backup", 1000);
        // Scripted for the cases that go on to make the patch.
        q.interpreter.on(copyLine(mapsDir + "mymod.map")).copies(mapsDir + "mymod.map", app + "\\ppf\\mymod.map");
        q.interpreter.on("cmd /c MakePPF3").writes(app + "\\ppf\\mymod.ppf", "new patch");
        ppf::makePatch(q, mapsDir + "mymod.map", "bloodgulch", "mymod");
        // byteComparisons records each byte-by-byte comparison made.
        EXPECT_EQ(q.byteComparisons.size(), c.compared ? 1u : 0u) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(q.messages().empty()) << c.what;
            EXPECT_TRUE(q.hasFile(app + "\\ppf\\mymod.ppf")) << c.what;
        } else {
            EXPECT_EQ(q.messages(), std::vector<std::string>{c.message}) << c.what;
            EXPECT_TRUE(q.commands().empty()) << c.what;
            EXPECT_FALSE(q.hasFile(app + "\\ppf\\mymod.ppf")) << c.what;
        }
    }

    // A map that cannot be read is not taken for a different one.
    p.addFile(mapsDir + "mymod.map", "backup");
    // The map holds the backup copy's bytes but cannot be read: the press must end with a message
    // naming the map and the reason, and run nothing.
    p.unreadableFiles.insert(mapsDir + "mymod.map");
    ppf::makePatch(p, mapsDir + "mymod.map", "bloodgulch", "mymod");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Comparing mymod.map with the backup copy of bloodgulch.map "
                                                     "failed (\"C:\\Games\\Halo\\maps\\mymod.map\": Access is "
                                                     "denied). No patch was made."});
}

// The copy of the patch (or of the modified map) that a step put beside the
// map for the tool is removed afterwards; when that fails, the message the
// player sees afterwards names the copy left behind and why.
TEST(PpfLeftovers, ACopyForTheToolThatCannotBeRemovedIsNamedWithTheReason)
{
    // The copy of the patch beside the map.
    const std::string patchCopy = mapsDir + "mod.ppf";
    const std::string patchLeft =
        "The copy of the patch \"" + patchCopy + "\" could not be removed from the maps folder (Access is denied).";
    // The copy of the modified map in the ppf folder.
    const std::string mapCopy = app + "\\ppf\\mine.map";
    const std::string mapLeft =
        "The copy of the modified map \"" + mapCopy + "\" could not be removed from the PPF folder (Access is denied).";
    // The folder where the copy lies turns read-only while a tool runs.
    const auto locks = [](FakePlatform& p, const std::string& folder) {
        // The inner lambda keeps p by reference and folder by value; when the tool's line runs,
        // the folder turns read-only, so removing the copy afterwards fails.
        return [&p, folder] { p.readOnlyFolders.insert(folder); };
    };
    struct Case {
        const char* what;
        std::function<void(FakePlatform&)> script;
        std::function<void(Platform&)> press;
        std::string before; // what the message says before the leftover
        std::string left;   // the leftover sentence
        std::string copy;
    };
    // The lock goes on the last step that runs while the copy is present: ApplyPPF3 a for Apply,
    // Undo and Add Undo Data, the trial for the No press, and MakePPF3 for Make PPF.
    const Case cases[] = {
        {"Apply", [&](FakePlatform& p) { p.interpreter.on("cmd /c ApplyPPF3 a").does(locks(p, mapsDir)); },
         [](Platform& p) { ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch"); }, "Patch successfully applied. ",
         patchLeft, patchCopy},
        {"Undo that the tool refuses",
         [&](FakePlatform& p) { p.interpreter.on("cmd /c ApplyPPF3 u").does(locks(p, mapsDir)).exitsWith(4); },
         [](Platform& p) { ppf::undoPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch"); },
         "Undoing mod.ppf on bloodgulch.map failed (", patchLeft, patchCopy},
        {"Add Undo Data",
         [&](FakePlatform& p) {
             p.answers = {true}; // the map differs from its backup copy
             p.interpreter.on("cmd /c ApplyPPF3 a").does(locks(p, mapsDir));
         },
         [](Platform& p) { ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch"); },
         "Successfully created to PPF folder in OZO folder. ", patchLeft, patchCopy},
        // The player keeps the map as it is: nothing else is said.
        {"Add Undo Data that the player stops",
         [&](FakePlatform& p) {
             // The No ends the press after the trial, so the only message is the leftover
             // sentence.
             p.answers = {false};
             p.interpreter.on("cmd /c ApplyPPF3 t").does(locks(p, mapsDir));
         },
         [](Platform& p) { ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch"); }, "", patchLeft, patchCopy},
        // A patch made is not otherwise announced.
        {"Make PPF",
         [&](FakePlatform& p) {
             // A modified map outside the ppf folder, so a copy of it is made there and must be
             // removed.
             p.addFile("D:\\Downloads\\mine.map", "mine");
             p.interpreter.on(copyLine("D:\\Downloads\\mine.map")).copies("D:\\Downloads\\mine.map", mapCopy);
             p.interpreter.on("cmd /c MakePPF3")
                 .writes(app + "\\ppf\\mymod.ppf", "new patch")
                 .does(locks(p, app + "\\ppf"));
         },
         [](Platform& p) { ppf::makePatch(p, "D:\\Downloads\\mine.map", "bloodgulch", "mymod"); }, "", mapLeft,
         mapCopy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A plain TEST, so each case builds its own platform with layOutGame.
        FakePlatform p{app};
        layOutGame(p);
        c.script(p);
        c.press(p);
        // The leftover sentence is added to the press's one message, not shown on its own.
        ASSERT_EQ(p.messages().size(), 1u);
        const std::string message = p.messages().front();
        // rfind at position 0 checks that the message starts with before; an empty before always
        // passes.
        EXPECT_EQ(message.rfind(c.before, 0), 0u) << message;
        // The message must end with the leftover sentence. std::min keeps substr's start at 0 when
        // the message is shorter, so that case fails the comparison instead of throwing
        // std::out_of_range.
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), c.left.size())), c.left) << message;
        // When before is empty or ends with a space, nothing lies between it and the leftover; the
        // Undo case's before ends in "(", and the tool's reason after it is not checked.
        if (c.before.empty() || c.before.back() == ' ') { // the whole message is known
            EXPECT_EQ(message, c.before + c.left);
        }
        // The copy named in the message is still on disk.
        EXPECT_TRUE(p.hasFile(c.copy)) << "the copy is still there, as the message says";
    }
}
