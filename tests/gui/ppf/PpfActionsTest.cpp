/*
 * Tests the PPF actions (apply, undo, add undo data, make a patch, and the list and browse
 * helpers) against a FakePlatform whose interpreter is scripted to answer command lines. A
 * scripted command can copy a file, write one, or exit with a chosen status. Each test calls one
 * ppf:: function, then checks the command lines it ran with their window style, folder and
 * waiting, the messages shown, and which files remain. The fixture lays out a maps folder beside
 * the application folder, with bloodgulch.map, its backup in mapsbackup, and mod.ppf in the ppf
 * folder. The current folder is set elsewhere, so relative arguments work only because commands
 * run in the application folder.
 */
#include "gui/ppf/PpfActions.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::Event;
using ozo::testing::FakePlatform;

namespace {

// app has no trailing backslash, while mapsDir has one, so paths below add "\\" after app but not
// after mapsDir.
const std::string app = "C:\\Games\\Halo\\ozo";
const std::string mapsDir = "C:\\Games\\Halo\\maps\\";

// The copy of a file into a folder, as the handlers write it.
std::string copyLine(const std::string& file) { return "cmd /c copy \"" + file + "\""; }

struct PpfFixture : ::testing::Test {
    FakePlatform p{app};

    void SetUp() override
    {
        p.addFolder(mapsDir);
        p.addFolder(app + "\\ppf");
        p.addFolder(app + "\\mapsbackup");
        p.addFile(mapsDir + "bloodgulch.map", "map");
        p.addFile(app + "\\mapsbackup\\bloodgulch.map", "backup");
        p.addFile(app + "\\ppf\\mod.ppf", "patch");
        // C:\Windows is unrelated to app, so a tool argument such as ..\maps works only if the
        // command runs in the application folder.
        p.setCurrent("C:\\Windows");
        // The patch copied into the maps folder for the tool, the map's
        // backup copy put back, and the new patch that MakePPF3 makes.
        p.interpreter.on(copyLine(app + "\\ppf\\mod.ppf")).copies(app + "\\ppf\\mod.ppf", mapsDir + "mod.ppf");
        // The key spells "Mapsbackup" the way the add-undo-data restore command does, while the
        // file copied is the one added under "mapsbackup".
        p.interpreter.on(copyLine(app + "\\Mapsbackup\\bloodgulch.map"))
            .copies(app + "\\mapsbackup\\bloodgulch.map", mapsDir + "bloodgulch.map");
        // This is add undo data's last step: it makes the new patch from the backup and the
        // patched map, writing it under "PPF\\newmod.ppf".
        p.interpreter.on("cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ..\\maps\\bloodgulch.map PPF\\newmod.ppf")
            .writes(app + "\\PPF\\newmod.ppf", "new patch");
    }

    // Make PPF of a modified map: its copy into the ppf folder (unless it
    // is there), and the patch that MakePPF3 makes there.
    void scriptMakePatch(const std::string& modified, const std::string& output)
    {
        // The copy target is the ppf folder plus the name after the last backslash. For example,
        // C:\Games\Halo\maps\mymod.map becomes C:\Games\Halo\ozo\ppf\mymod.map, and a map already
        // there gets no copy script.
        const std::string copy = app + "\\ppf\\" + modified.substr(modified.rfind('\\') + 1);
        if (modified != copy)
            p.interpreter.on(copyLine(modified)).copies(modified, copy);
        // This short key answers whatever arguments MakePPF3 gets, writing the named output patch.
        p.interpreter.on("cmd /c MakePPF3").writes(app + "\\ppf\\" + output + ".ppf", "new patch");
    }

    std::vector<std::string> lines() const { return p.commandLines(); }
};

} // namespace

TEST_F(PpfFixture, ApplyCopiesWaitsAppliesReportsAndCleansUp)
{
    ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    auto commands = p.commands();
    // There are exactly two commands, the copy into the maps folder and then the tool. The tool
    // names both files relative to the application folder as ..\maps.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].text, "cmd /c copy \"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y");
    EXPECT_EQ(commands[1].text, "cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf");
    // Every command runs in the application folder and is waited for, so the tool ends before the
    // temporary copy is removed.
    for (const auto& c : commands) {
        EXPECT_EQ(c.style, WindowStyle::NormalFocus);
        EXPECT_EQ(c.folder, app);
        EXPECT_TRUE(c.waited);
    }
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Patch successfully applied"});
    EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf")) << "the temporary copy is removed";
    EXPECT_TRUE(p.hasFile(app + "\\ppf\\mod.ppf"));
}

TEST_F(PpfFixture, UndoRunsTheToolInUndoMode)
{
    ppf::undoPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    ASSERT_EQ(lines().size(), 2u);
    // The second command runs the same tool with u instead of a.
    EXPECT_EQ(lines()[1], "cmd /c ApplyPPF3 u ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Patch successfully Undone"});
}

TEST_F(PpfFixture, AToolFailureIsReportedNotSuccess)
{
    // ApplyPPF3 exits with 1. The message must say it failed, and the temporary copy must still be
    // removed.
    p.interpreter.on("cmd /c ApplyPPF3").exitsWith(1);
    ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("failed"), std::string::npos);
    EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf"));
}

TEST_F(PpfFixture, ACopyFailureStopsBeforeTheTool)
{
    // The copy exits with 1, so only one command line ever runs and the message names the copying
    // step.
    p.interpreter.on("cmd /c copy").exitsWith(1);
    ppf::undoPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    EXPECT_EQ(lines().size(), 1u);
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("Copying the patch"), std::string::npos);
}

TEST_F(PpfFixture, ATypedPathWorksAndNamesTheToolsPatch)
{
    p.addFile("D:\\Downloads\\Big Mod.ppf", "patch");
    p.interpreter.on(copyLine("D:\\Downloads\\Big Mod.ppf"))
        .copies("D:\\Downloads\\Big Mod.ppf", mapsDir + "Big Mod.ppf");
    ppf::applyPatch(p, "D:\\Downloads\\Big Mod.ppf", "bloodgulch");
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0], "cmd /c copy \"D:\\Downloads\\Big Mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y");
    // A name with a space is quoted in the tool's argument, while names such as mod.ppf stay bare.
    EXPECT_EQ(lines()[1], "cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map \"..\\maps\\Big Mod.ppf\"");
}

TEST_F(PpfFixture, APatchInTheMapsFolderIsUsedInPlaceAndKept)
{
    // A patch already in the maps folder is neither copied nor removed: only the tool runs.
    p.addFile(mapsDir + "here.ppf", "patch");
    ppf::applyPatch(p, mapsDir + "here.ppf", "bloodgulch");
    EXPECT_EQ(lines(), std::vector<std::string>{"cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map ..\\maps\\here.ppf"});
    EXPECT_TRUE(p.hasFile(mapsDir + "here.ppf"));
}

TEST_F(PpfFixture, ADifferentFileOfThePatchsNameInTheMapsFolderIsNotOverwritten)
{
    // A different file of the same name in the maps folder makes the action stop before any
    // command, with one message and the file's bytes unchanged.
    p.addFile(mapsDir + "mod.ppf", "someone else's");
    ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.fileBytes(mapsDir + "mod.ppf"), "someone else's");
}

TEST_F(PpfFixture, BadChoicesStartNothing)
{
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
    // Three actions times five bad choices give 15 runs, each on a fresh FakePlatform. Every run
    // must start no command and show exactly one message.
    for (Action action : {Action(ppf::applyPatch), Action(ppf::undoPatch), Action(ppf::addUndoData)}) {
        for (const auto& c : cases) {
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
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    // The order is: copy the patch, test it against the backup (t), copy the backup over the map,
    // apply, then make the new patch. mod.ppf gives newmod.ppf in the PPF folder.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "cmd /c copy \"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y",
                           "cmd /c ApplyPPF3 t mapsbackup\\bloodgulch.map ..\\maps\\mod.ppf",
                           "cmd /c copy \"C:\\Games\\Halo\\ozo\\Mapsbackup\\bloodgulch.map\" \"C:\\Games\\Halo\\maps\\\" /Y",
                           "cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf",
                           "cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ..\\maps\\bloodgulch.map PPF\\newmod.ppf",
                       }));
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Successfully created to PPF folder in OZO folder"});
    EXPECT_TRUE(p.hasFile(app + "\\PPF\\newmod.ppf"));
    EXPECT_FALSE(p.hasFile(mapsDir + "mod.ppf"));
    auto commands = p.commands();
    EXPECT_EQ(commands.back().folder, app);
}

TEST_F(PpfFixture, AddUndoDataWithoutABackupStopsFirst)
{
    // wizard.map has no backup in mapsbackup, so nothing runs and the map keeps its bytes.
    p.addFile(mapsDir + "wizard.map", "map");
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "wizard");
    EXPECT_TRUE(lines().empty());
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("no backup copy of wizard.map"), std::string::npos);
    EXPECT_EQ(p.fileBytes(mapsDir + "wizard.map"), "map");
}

TEST_F(PpfFixture, AddUndoDataAsksBeforeReplacingAnEarlierNewPatch)
{
    p.addFile(app + "\\ppf\\newmod.ppf", "earlier");
    // The one question is answered no, so nothing runs and the earlier newmod.ppf keeps its bytes.
    p.answers = {false};
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(p.fileBytes(app + "\\ppf\\newmod.ppf"), "earlier");
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0].kind, Event::Kind::Question);
}

TEST_F(PpfFixture, AddUndoDataReportsAFailedCreation)
{
    // The message must name newmod.ppf and say it failed.
    p.interpreter.on("cmd /c MakePPF3").exitsWith(1);
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("newmod.ppf"), std::string::npos);
    EXPECT_NE(p.messages()[0].find("failed"), std::string::npos);
}

TEST_F(PpfFixture, MakePpfCopiesMakesHiddenAndRemovesTheCopy)
{
    p.addFile(mapsDir + "mymod.map", "modified");
    scriptMakePatch(mapsDir + "mymod.map", "mymod");
    ppf::makePatch(p, mapsDir + "mymod.map", "bloodgulch", "mymod");
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 2u);
    // The copy into the ppf folder names that folder without a trailing backslash, unlike the copy
    // into the maps folder.
    EXPECT_EQ(commands[0].text, "cmd /c copy \"C:\\Games\\Halo\\maps\\mymod.map\" \"C:\\Games\\Halo\\ozo\\ppf\" /Y");
    EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
    EXPECT_EQ(commands[1].text, "cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ppf\\mymod.map ppf\\mymod.ppf");
    // MakePPF3 runs hidden, while the copy before it runs NormalFocus.
    EXPECT_EQ(commands[1].style, WindowStyle::Hidden);
    EXPECT_EQ(commands[1].folder, app);
    EXPECT_TRUE(p.messages().empty()) << "silent on success";
    EXPECT_TRUE(p.hasFile(app + "\\ppf\\mymod.ppf"));
    // The copy in the ppf folder is removed, and the modified map in the maps folder stays.
    EXPECT_FALSE(p.hasFile(app + "\\ppf\\mymod.map"));
    EXPECT_TRUE(p.hasFile(mapsDir + "mymod.map"));
}

TEST_F(PpfFixture, MakePpfUsesAModifiedMapInThePpfFolderInPlace)
{
    p.addFile(app + "\\ppf\\mine.map", "modified");
    scriptMakePatch(app + "\\ppf\\mine.map", "mine");
    ppf::makePatch(p, app + "\\ppf\\mine.map", "bloodgulch", "mine");
    // A map already in the ppf folder is used where it is, so the only command is MakePPF3 and the
    // map is kept.
    EXPECT_EQ(lines(), std::vector<std::string>{"cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ppf\\mine.map ppf\\mine.ppf"});
    EXPECT_TRUE(p.hasFile(app + "\\ppf\\mine.map"));
}

TEST_F(PpfFixture, MakePpfRefusesBadInput)
{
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
    // Each bad input gets a fresh FakePlatform: an empty map name, an empty path, a missing file,
    // an empty output name, an output with "..\\", an output with a quote and &, and a map with no
    // backup. None may start a command, and each must show one message.
    for (const auto& c : cases) {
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
    FakePlatform q(app);
    q.addFile(mapsDir + "mymod.map", "modified");
    q.addFile(app + "\\mapsbackup\\bloodgulch.map", "backup");
    // No ppf folder was added to q, so the report comes before any copy.
    ppf::makePatch(q, mapsDir + "mymod.map", "bloodgulch", "mymod");
    EXPECT_TRUE(q.commands().empty());
    EXPECT_EQ(q.messages(), std::vector<std::string>{"Can't find PPF folder"});
}

TEST_F(PpfFixture, MakePpfAsksAndReportsFailure)
{
    p.addFile(mapsDir + "mymod.map", "modified");
    p.addFile(app + "\\ppf\\mymod.ppf", "earlier");
    scriptMakePatch(mapsDir + "mymod.map", "mymod");
    p.answers = {false};
    // The overwrite question is answered no, so nothing runs. It adds no message, so the one
    // message after the second call is its failure.
    ppf::makePatch(p, mapsDir + "mymod.map", "bloodgulch", "mymod");
    EXPECT_TRUE(lines().empty());

    p.answers = {true};
    p.interpreter.on("cmd /c MakePPF3").exitsWith(1);
    ppf::makePatch(p, mapsDir + "mymod.map", "bloodgulch", "mymod");
    // After the question is answered yes, two commands run, the copy and MakePPF3, and the copy is
    // removed even though MakePPF3 fails.
    EXPECT_EQ(lines().size(), 2u);
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("failed"), std::string::npos);
    EXPECT_FALSE(p.hasFile(app + "\\ppf\\mymod.map")) << "the copy is removed after a failure too";
}

TEST_F(PpfFixture, ListsAndBrowse)
{
    // The list folders come back without a trailing backslash, and listChoice joins a folder and a
    // listed name with one.
    EXPECT_EQ(ppf::ppfListFolder(p).value_or(""), app + "\\ppf");
    EXPECT_EQ(ppf::mapsListFolder(p).value_or(""), "C:\\Games\\Halo\\maps");
    EXPECT_EQ(ppf::listChoice(p, app + "\\ppf", "mod.ppf"), app + "\\ppf\\mod.ppf");
    // Each dialog shows its filter once.
    EXPECT_EQ(dialogFilterText(ppf::patchFileDialog), "PPF (*.ppf)");
    EXPECT_EQ(dialogFilterText(ppf::modifiedMapFileDialog), "Halo Map file (*.map)");

    // q has no folders, so both lookups come back empty and each shows its own message, in the
    // order called.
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
    // This text is appended to each cut-short message, so each of those cases spells it out only
    // once.
    const std::string partly = " bloodgulch.map is partly patched: apply the patch again to finish, undo it to go "
                               "back, or use Restore to put the map's backup copy back.";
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
    // Events are cleared each round, so messages holds only that round's message. The tool's mode
    // is scripted with the round's status before each call.
    for (const auto& c : cases) {
        p.events.clear();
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
    // The test run (t) against the backup exits with 4, so only the first two commands run and the
    // map keeps "map".
    p.interpreter.on("cmd /c ApplyPPF3 t").exitsWith(4);
    ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "cmd /c copy \"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y",
                           "cmd /c ApplyPPF3 t mapsbackup\\bloodgulch.map ..\\maps\\mod.ppf",
                       }));
    EXPECT_EQ(p.messages(), std::vector<std::string>{"mod.ppf does not fit the backup copy of bloodgulch.map (the "
                                                     "patch was not made for this map). Nothing was changed."});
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
        {7, "Applying mod.ppf to bloodgulch.map stopped part-way. bloodgulch.map now holds its backup copy, partly "
            "patched: apply the patch again to finish, or use Restore to put the backup copy back whole."},
    };
    for (const auto& c : cases) {
        p.events.clear();
        // The map is reset to "map" each round, so the "backup" it must hold afterwards comes from
        // this round's restore copy.
        p.addFile(mapsDir + "bloodgulch.map", "map");
        p.interpreter.on("cmd /c ApplyPPF3 a").exitsWith(c.status);
        ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        EXPECT_EQ(p.messages(), std::vector<std::string>{c.message}) << c.status;
        EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "backup") << c.status;
        // When apply fails, MakePPF3 never runs, so no newmod.ppf appears.
        EXPECT_FALSE(p.hasFile(app + "\\PPF\\newmod.ppf")) << c.status;
    }
}

// A relative path typed into a box names a file from the application folder,
// whatever folder is current: the file checked is the file copied.
TEST_F(PpfFixture, ATypedRelativePathIsTheApplicationFoldersFile)
{
    // These decoys sit under the current folder. A relative path must ignore them and name the
    // application folder's files.
    p.addFile("C:\\Windows\\ppf\\mod.ppf", "another patch");
    p.addFile("C:\\Windows\\ppf\\elsewhere.ppf", "only here");
    for (auto action : {ppf::applyPatch, ppf::addUndoData}) {
        p.events.clear();
        action(p, "ppf\\mod.ppf", "bloodgulch");
        ASSERT_FALSE(lines().empty());
        EXPECT_EQ(lines()[0], "cmd /c copy \"C:\\Games\\Halo\\ozo\\ppf\\mod.ppf\" \"C:\\Games\\Halo\\maps\\\" /Y");
    }
    p.events.clear();
    p.setCurrent("C:\\Windows");
    // elsewhere.ppf exists only under C:\Windows, so the call runs nothing and reports the
    // application folder's path as missing.
    ppf::applyPatch(p, "ppf\\elsewhere.ppf", "bloodgulch");
    EXPECT_TRUE(p.commands().empty());
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Can't find the file \"C:\\Games\\Halo\\ozo\\ppf\\elsewhere.ppf\"."});
}
