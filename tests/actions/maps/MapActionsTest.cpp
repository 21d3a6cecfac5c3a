/*
 * Exercises the map actions against FakePlatform: backing up and restoring all maps, restoring,
 * checking, saving, setting a chosen file in place of a stock map, putting back maps left aside at
 * start-up, and opening a map in the hex editor. A fixture lays out a maps folder, a backup folder
 * with one matching copy, a Downloaded Maps folder and an unrelated current folder. Tests script
 * the fake command interpreter per command (copies, renames, writes, does, exitsWith), so the
 * files change as a real run would change them. Each test presses one action, then checks the
 * recorded events (commands with window style, folder and whether they were waited on; messages;
 * questions) and the files, bytes and times left behind. Most case tables build a fresh
 * FakePlatform per case, so no state carries between cases.
 */
#include "actions/maps/MapActions.h"
#include "actions/steps/ChosenFile.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ozo;
using ozo::testing::always;
using ozo::testing::Event;
using ozo::testing::exitedWith;
using ozo::testing::FakePlatform;
using ozo::testing::notStarted;

namespace {

// The application folder every test installs in. The maps folder beside it is mapsDir.
const std::string app = ozo::testing::installedFolder;
// The trailing backslash lets mapsDir + title form a file path directly.
const std::string mapsDir = "C:\\Games\\Halo\\maps\\";
// The exact message expected from every handler run outside the application's own folder.
const char* const notInstalled = "Make sure you have installed OZO in [drive]:\\[Halo directory]\\ozo";

// The scripts below key on these, and they begin the copy and rename command lines the tests
// expect.
const std::string copyLine = "cmd /c copy";
const std::string renameLine = "cmd /c ren";

// The file's name in its folder.
std::string titleOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// "Set" of the chosen file for a stock map: the interpreter copies it into
// the maps folder and renames the copy after the stock map.
void scriptSet(FakePlatform& p, const std::string& chosen, const std::string& stock = "bloodgulch")
{
    // For "D:\Downloads\mymap.map" the copy lands as maps\mymap.map.
    p.interpreter.on(copyLine).copies(chosen, mapsDir + titleOf(chosen));
    // The rename then turns maps\mymap.map into maps\bloodgulch.map.
    p.interpreter.on(renameLine).renames(mapsDir + titleOf(chosen), mapsDir + stock + ".map");
}

// Shared layout for the TEST_F tests. Only bloodgulch.map has a backup copy, with the same bytes
// and time (1000) as the map, so Check and Backup All see it as matching. dangercanyon.map has
// none.
struct MapsFixture : ::testing::Test {
    FakePlatform p{app};

    void SetUp() override
    {
        p.addFolder(mapsDir);
        p.addFolder(app + "\\mapsbackup");
        p.addFolder(app + "\\Downloaded Maps");
        p.addFile(mapsDir + "bloodgulch.map", "stock bloodgulch", 1000);
        p.addFile(mapsDir + "dangercanyon.map", "stock dangercanyon", 1000);
        p.addFile(app + "\\mapsbackup\\bloodgulch.map", "stock bloodgulch", 1000);
        // An unrelated current folder, so tests can tell whether an action changed it or ran from
        // it.
        p.setCurrent("C:\\Windows");
    }
};

} // namespace

// What backup.bat and restore.bat do: every map of one folder copied into
// the other with its time.
void copyAllMaps(FakePlatform& p, const std::string& from, const std::string& to)
{
    // A missing source folder lists as nullopt and copies nothing. fileFacts is dereferenced
    // without a check, relying on the file just listed still being there.
    for (const std::string& title : p.listFiles(from, "*.map").value_or(std::vector<std::string>{}))
        if (!p.isReadOnly(to + "\\" + title))
            p.addFile(to + "\\" + title, p.fileBytes(from + "\\" + title), p.fileFacts(from + "\\" + title)->modifiedSeconds);
}

void scriptBatchFiles(FakePlatform& p)
{
    // The lambdas capture p by reference and are stored in p's own interpreter, so they can run
    // only while p lives.
    p.interpreter.on(app + "\\backup.bat").does([&p] { copyAllMaps(p, "C:\\Games\\Halo\\maps", app + "\\mapsbackup"); });
    p.interpreter.on(app + "\\restore.bat").does([&p] { copyAllMaps(p, app + "\\mapsbackup", "C:\\Games\\Halo\\maps"); });
}

TEST_F(MapsFixture, BackupAndRestoreAllRunTheBatchFilesFromTheApplicationFolderAndWait)
{
    scriptBatchFiles(p);
    maps::backupAllMaps(p);
    // The dangercanyon.map backup copy exists only if backup.bat ran through the script.
    EXPECT_EQ(p.fileBytes(app + "\\mapsbackup\\dangercanyon.map"), "stock dangercanyon");
    maps::restoreAllMaps(p);
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].text, "C:\\Games\\Halo\\ozo\\backup.bat");
    EXPECT_EQ(commands[1].text, "C:\\Games\\Halo\\ozo\\restore.bat");
    for (const auto& c : commands) {
        EXPECT_EQ(c.style, WindowStyle::MinimizedFocus);
        // Both batch files run from the application folder, even though SetUp made C:\Windows
        // current.
        EXPECT_EQ(c.folder, app);
        // Waiting is what lets the action inspect the files afterwards and report an outcome.
        EXPECT_TRUE(c.waited) << "the outcome is checked";
    }
    EXPECT_TRUE(p.messages().empty()) << "no message on success";
}

TEST_F(MapsFixture, BackupAllWithABlankInThePathQuotesTheBatchFile)
{
    // A separate platform: the fixture's platform has no blank in its path.
    FakePlatform q("C:\\Program Files\\Halo\\ozo");
    q.addFile("C:\\Program Files\\Halo\\maps\\bloodgulch.map", "stock");
    maps::backupAllMaps(q);
    ASSERT_EQ(q.commandLines().size(), 1u);
    // With a blank, the whole command line is the batch file's path in quotes.
    EXPECT_EQ(q.commandLines()[0], "\"C:\\Program Files\\Halo\\ozo\\backup.bat\"");
}

// A backup copy that differs from its map is the original of a map changed
// since: Backup All Maps asks once, naming those maps, before anything runs.
TEST_F(MapsFixture, BackupAllAsksBeforeReplacingBackupCopiesThatDifferFromTheirMaps)
{
    // Differences are judged by length and time only. Equal length and time with other bytes is
    // not a difference, so no question is asked. Each case runs with both a No and a Yes answer.
    struct Case {
        const char* what;
        std::string mapBytes;
        std::int64_t mapTime;
        bool asks;
    } cases[] = {
        {"the same length and time", "stock bloodgulch", 1000, false},
        {"other bytes of the same length and time (Check's rule)", "STOCK BLOODGULCH", 1000, false},
        {"another time", "stock bloodgulch", 1500, true},
        {"another length", "patched bloodgulch", 1000, true},
    };
    for (const Case& c : cases) {
        for (bool answer : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (answer ? ", Yes" : ", No"));
            FakePlatform q(app);
            q.addFile(mapsDir + "bloodgulch.map", c.mapBytes, c.mapTime);
            // A map with no backup copy yet has nothing to replace, so it never adds to the
            // question.
            q.addFile(mapsDir + "wizard.map", "stock wizard", 1000); // no backup copy yet: no question
            q.addFile(app + "\\mapsbackup\\bloodgulch.map", "stock bloodgulch", 1000);
            // The fake takes its reply to the next question from this list.
            q.answers = {answer};
            scriptBatchFiles(q);
            maps::backupAllMaps(q);
            std::vector<std::string> questions;
            for (const Event& e : q.events)
                if (e.kind == Event::Kind::Question)
                    questions.push_back(e.text);
            if (!c.asks) {
                EXPECT_TRUE(questions.empty());
                EXPECT_EQ(q.commands().size(), 1u);
                continue;
            }
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0], "The backup copy of bloodgulch.map differs from its map (by length or "
                                    "last-modified time). Backing up replaces that copy, which Restore, Check and "
                                    "the PPF module rely on as the originals, with the maps as they are now. Back up "
                                    "all maps anyway?");
            // The question being the very first event proves it came before any command.
            EXPECT_EQ(q.events[0].kind, Event::Kind::Question) << "asked before anything runs";
            EXPECT_EQ(q.commands().size(), answer ? 1u : 0u);
            // On No the batch never runs and the old copy survives. On Yes the copy now holds the
            // map's bytes.
            EXPECT_EQ(q.fileBytes(app + "\\mapsbackup\\bloodgulch.map"), answer ? c.mapBytes : "stock bloodgulch");
            EXPECT_TRUE(q.messages().empty());
        }
    }
}

// Two maps differ: bloodgulch.map by time (2000 against 1000), and dangercanyon.map by its copy's
// bytes and time (900). One question names both, joined by ", " in the plural form.
TEST_F(MapsFixture, BackupAllNamesEveryMapThatDiffersInOneQuestion)
{
    p.addFile(mapsDir + "bloodgulch.map", "patched", 2000);
    p.addFile(app + "\\mapsbackup\\dangercanyon.map", "older dangercanyon", 900);
    maps::backupAllMaps(p);
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0].kind, Event::Kind::Question);
    // rfind with position 0 matches only at the start, so this is a prefix check.
    EXPECT_EQ(p.events[0].text.rfind("The backup copies of bloodgulch.map, dangercanyon.map differ from their maps", 0), 0u)
        << p.events[0].text;
}

// Backup All Maps, Restore All Maps and Restore say when they could not do
// their work, and why, instead of leaving it to a window that closes.
TEST_F(MapsFixture, BackupAndRestoreSayWhatFailed)
{
    // arrange builds the failure, press runs the action, and runs says whether exactly one command
    // is expected.
    struct Case {
        const char* what;
        std::function<void(FakePlatform&)> arrange;
        std::function<void(FakePlatform&)> press;
        std::string message;
        bool runs;
    };
    // The shared start of the missing-maps-folder messages. Each action adds its own closing
    // sentence.
    const std::string noMapsFolder = "Can't find the maps folder \"C:\\Games\\Halo\\maps\\\". Make sure you have "
                                     "installed OZO in [Halo directory]\\ozo. ";
    // The first three cases arrange nothing: the loop creates only the backup folder, so the maps
    // folder is absent.
    const Case cases[] = {
        {"Backup All Maps without a maps folder", [](FakePlatform&) {}, maps::backupAllMaps,
         noMapsFolder + "Nothing was backed up.", false},
        {"Restore All Maps without a maps folder", [](FakePlatform&) {}, maps::restoreAllMaps,
         noMapsFolder + "Nothing was restored.", false},
        {"Restore without a maps folder", [](FakePlatform&) {},
         [](FakePlatform& q) { maps::restoreMap(q, "bloodgulch"); }, noMapsFolder + "bloodgulch.map was not restored.",
         false},
        {"Backup All Maps with no map", [](FakePlatform& q) { q.addFolder(mapsDir); }, maps::backupAllMaps,
         "The maps folder \"C:\\Games\\Halo\\maps\\\" holds no map to back up. Nothing was backed up.", false},
        {"Backup All Maps whose batch file copies one map only",
         [](FakePlatform& q) {
             q.addFile(mapsDir + "bloodgulch.map", "stock bloodgulch", 1000);
             q.addFile(mapsDir + "wizard.map", "stock wizard", 1000);
             // backup.bat copies bloodgulch.map only, then exits 1. The message names wizard.map
             // alone, so the outcome is judged by comparing the files after the batch, not from
             // the exit status.
             q.interpreter.on(app + "\\backup.bat")
                 .copies(mapsDir + "bloodgulch.map", app + "\\mapsbackup\\bloodgulch.map")
                 .exitsWith(1);
         },
         maps::backupAllMaps,
         "Backing up the maps failed (backup.bat ended with exit status 1). Not backed up: wizard.map (their copies "
         "in \"C:\\Games\\Halo\\ozo\\mapsbackup\" are missing or differ from the maps).",
         true},
        {"Restore All Maps without a backup", [](FakePlatform& q) { q.addFolder(mapsDir); }, maps::restoreAllMaps,
         "There is no backup to restore in \"C:\\Games\\Halo\\ozo\\mapsbackup\": use \"Backup All Maps\" first. "
         "Nothing was restored.",
         false},
        {"Restore All Maps whose batch file fails",
         [](FakePlatform& q) {
             q.addFile(mapsDir + "bloodgulch.map", "patched", 2000);
             q.addFile(app + "\\mapsbackup\\bloodgulch.map", "stock bloodgulch", 1000);
             // restore.bat changes nothing, so bloodgulch.map still differs from its copy and is
             // named.
             q.interpreter.on(app + "\\restore.bat").exitsWith(1);
         },
         maps::restoreAllMaps,
         "Restoring the maps failed (restore.bat ended with exit status 1). Not restored: bloodgulch.map (these maps "
         "are missing or differ from their backup copies).",
         true},
        {"Restore whose copy fails",
         [](FakePlatform& q) {
             q.addFile(mapsDir + "bloodgulch.map", "patched", 2000);
             q.addFile(app + "\\mapsbackup\\bloodgulch.map", "stock bloodgulch", 1000);
             // The copy's exit status 1 with a writable folder gives the generic reason:
             // unreadable file or full disk.
             q.interpreter.on(copyLine).exitsWith(1);
         },
         [](FakePlatform& q) { maps::restoreMap(q, "bloodgulch"); },
         "Restoring bloodgulch.map from its backup copy failed (the copy ended with exit status 1: the file could not "
         "be read, or the disk is full). bloodgulch.map is not its backup copy now.",
         true},
        {"Restore into a maps folder that cannot be written",
         [](FakePlatform& q) {
             q.addFile(mapsDir + "bloodgulch.map", "patched", 2000);
             q.addFile(app + "\\mapsbackup\\bloodgulch.map", "stock bloodgulch", 1000);
             // With the maps folder read-only, the same exit status 1 is explained by the folder
             // instead.
             q.readOnlyFolders.insert(mapsDir);
             q.interpreter.on(copyLine).exitsWith(1);
         },
         [](FakePlatform& q) { maps::restoreMap(q, "bloodgulch"); },
         "Restoring bloodgulch.map from its backup copy failed (Ozodeck cannot write in the folder "
         "\"C:\\Games\\Halo\\maps\"). bloodgulch.map is not its backup copy now.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform q(app);
        q.addFolder(app + "\\mapsbackup");
        c.arrange(q);
        c.press(q);
        EXPECT_EQ(q.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(q.commands().size(), c.runs ? 1u : 0u);
        // None of these failures ends the program.
        EXPECT_FALSE(q.ended);
    }
}

// A read-only map is the player's protection: refused, naming it, before
// anything runs.
TEST_F(MapsFixture, AReadOnlyMapIsRefusedBeforeAnythingRuns)
{
    // The same refusal is expected from all four actions.
    const std::string refusal = "bloodgulch.map is read-only in the folder \"C:\\Games\\Halo\\maps\", which "
                                "protects it: Ozodeck does not replace a read-only map. Nothing was changed. To change "
                                "it, make it writable first (on Windows, untick \"Read-only\" in the file's "
                                "Properties).";
    struct Case {
        const char* what;
        std::function<void(FakePlatform&)> press;
    } cases[] = {
        {"Set", [](FakePlatform& q) { maps::setMap(q, "D:\\Downloads\\mymap.map", "bloodgulch"); }},
        {"Set of a file with the stock map's name",
         [](FakePlatform& q) { maps::setMap(q, "D:\\Downloads\\BloodGulch.map", "bloodgulch"); }},
        {"Restore", [](FakePlatform& q) { maps::restoreMap(q, "bloodgulch"); }},
        {"Restore All Maps", maps::restoreAllMaps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform q(app);
        // Time 3000 differs from the backup's 1000, so Restore would act if the read-only flag did
        // not stop it.
        q.addFile(mapsDir + "bloodgulch.map", "my protected map", 3000);
        q.setReadOnly(mapsDir + "bloodgulch.map");
        q.addFile(app + "\\mapsbackup\\bloodgulch.map", "stock bloodgulch", 1000);
        q.addFile("D:\\Downloads\\mymap.map", "my map");
        q.addFile("D:\\Downloads\\BloodGulch.map", "my gulch");
        // The Set script is in place, so if Set ran anyway, its copy and rename would show in the
        // files checked below.
        scriptSet(q, "D:\\Downloads\\mymap.map");
        c.press(q);
        EXPECT_EQ(q.messages(), std::vector<std::string>{refusal});
        EXPECT_TRUE(q.commands().empty());
        EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), "my protected map");
        // Listing every entry proves no copy arrived and nothing was renamed aside.
        EXPECT_EQ(q.listFiles(mapsDir, "*").value_or(std::vector<std::string>{}),
                  std::vector<std::string>{"bloodgulch.map"})
            << "nothing moved aside";
    }
}

TEST_F(MapsFixture, RestoreAllNamesEveryReadOnlyMap)
{
    // Two read-only maps with backup copies: one message names both, in the plural.
    p.addFile(app + "\\mapsbackup\\wizard.map", "stock wizard");
    p.addFile(mapsDir + "wizard.map", "stock wizard");
    p.setReadOnly(mapsDir + "bloodgulch.map");
    p.setReadOnly(mapsDir + "wizard.map");
    maps::restoreAllMaps(p);
    EXPECT_TRUE(p.commands().empty());
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.messages()[0].rfind("bloodgulch.map, wizard.map are read-only in the folder", 0), 0u)
        << p.messages()[0];
}

TEST_F(MapsFixture, BackupAllThatCannotStartSaysUnknownErrorAndLeavesTheApplicationFolderCurrent)
{
    // The batch file is started directly, so the start failure names it rather than cmd.
    p.commandScript = always(notStarted());
    maps::backupAllMaps(p);
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Unknown Error\nCould not start "
                                                     "\"C:\\Games\\Halo\\ozo\\backup.bat\": the program cannot be found."});
    // The application folder was made current to run the batch file, and it stays current after
    // the failure.
    EXPECT_EQ(p.currentFolder(), app);
}

TEST_F(MapsFixture, RestoreCopiesTheBackupInANormalWindowAndWaits)
{
    p.addFile(mapsDir + "bloodgulch.map", "patched", 2000);
    // The map's time 2000 differs from the copy's, and the script puts the backup's bytes in
    // place.
    p.interpreter.on(copyLine).copies(app + "\\mapsbackup\\bloodgulch.map", mapsDir + "bloodgulch.map");
    maps::restoreMap(p, "bloodgulch");
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text,
              "cmd /c copy \"C:\\Games\\Halo\\ozo\\Mapsbackup\\bloodgulch.map\" \"C:\\Games\\Halo\\maps\\\" /Y");
    EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
    EXPECT_TRUE(commands[0].waited);
    // Unlike the batch files, Restore passes full paths and leaves the current folder from SetUp
    // as it was.
    EXPECT_EQ(commands[0].folder, "C:\\Windows") << "the current folder is not changed";
    EXPECT_TRUE(p.messages().empty());
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "stock bloodgulch");
}

TEST_F(MapsFixture, RestoreRefusesWithoutChoiceOrBackup)
{
    // An empty choice is refused with a request to choose. dangercanyon.map has no backup copy in
    // the fixture, so it is refused naming that.
    maps::restoreMap(p, "");
    maps::restoreMap(p, "dangercanyon");
    EXPECT_TRUE(p.commands().empty());
    ASSERT_EQ(p.messages().size(), 2u);
    EXPECT_EQ(p.messages()[0], "Please choose the map to restore.");
    EXPECT_NE(p.messages()[1].find("no backup copy of dangercanyon.map"), std::string::npos);
}

// Check's rule: another length is modded; the same time and length is
// original; the same length with another time (a map that Undo wrote back,
// for one) is decided by the bytes, read only then.
TEST_F(MapsFixture, CheckComparesTimeThenLengthThenTheBytes)
{
    // "stock bloodgulch" is 16 characters long and "stock bloodgulch!" is 17. The same length and
    // time (1000) is original without reading. The same length at time 1001 reads the bytes: equal
    // is original, otherwise modded. Another length is modded without reading, whatever the time.
    // byteComparisons counts the reads.
    struct Case {
        std::string mapBytes;
        std::int64_t mapTime;
        const char* message;
        bool bytesRead;
    } cases[] = {
        {"stock bloodgulch", 1000, "bloodgulch is original", false},
        {"STOCK BLOODGULCH", 1000, "bloodgulch is original", false}, // same time and length: not read
        {"stock bloodgulch", 1001, "bloodgulch is original", true},
        {"STOCK BLOODGULCH", 1001, "bloodgulch is modded", true},
        {"stock bloodgulch!", 1000, "bloodgulch is modded", false},
        {"stock bloodgulch!", 1001, "bloodgulch is modded", false},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        q.addFile(mapsDir + "bloodgulch.map", c.mapBytes, c.mapTime);
        q.addFile(app + "\\mapsbackup\\bloodgulch.map", "stock bloodgulch", 1000);
        maps::checkMap(q, "bloodgulch");
        EXPECT_EQ(q.messages(), std::vector<std::string>{c.message}) << c.mapBytes << " " << c.mapTime;
        EXPECT_EQ(q.byteComparisons.size(), c.bytesRead ? 1u : 0u) << c.mapBytes << " " << c.mapTime;
        EXPECT_TRUE(q.commands().empty());
    }
}

// A missing map or backup copy: one message that begins with "Error" and
// names what is missing (or is no regular file), and no verdict after it.
TEST_F(MapsFixture, CheckNamesWhatIsMissing)
{
    // The cases are: map only, backup copy only, neither (both named in one message), and a map
    // whose backup path is a non-file entry. No case reaches a byte comparison.
    const std::string mapPath = mapsDir + "dangercanyon.map";
    const std::string backupPath = app + "\\mapsbackup\\dangercanyon.map";
    struct Case {
        bool map;
        bool backup;
        bool backupIsAPipe;
        std::string message;
    } cases[] = {
        {true, false, false, "Error: there is no backup copy of dangercanyon.map (" + backupPath
                                 + "). Use \"Backup All Maps\" first."},
        {false, true, false, "Error: there is no dangercanyon.map in the maps folder (" + mapPath + ")."},
        {false, false, false, "Error: there is no dangercanyon.map in the maps folder (" + mapPath
                                  + "), and there is no backup copy of dangercanyon.map (" + backupPath + ")."},
        {true, false, true, "Error: \"" + backupPath + "\" is not a regular file."},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        q.addFolder(mapsDir);
        q.addFolder(app + "\\mapsbackup");
        if (c.map)
            q.addFile(mapPath, "stock dangercanyon");
        if (c.backup)
            q.addFile(backupPath, "stock dangercanyon");
        if (c.backupIsAPipe)
            q.addOtherEntry(backupPath);
        maps::checkMap(q, "dangercanyon");
        EXPECT_EQ(q.messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(q.byteComparisons.empty());
    }
}

TEST_F(MapsFixture, CheckThatCannotReadTheBytesSaysErrorAndWhy)
{
    // Time 1500 against 1000 with the same length forces a read. The unreadable backup copy turns
    // that read into an error naming the copy's path.
    p.addFile(mapsDir + "bloodgulch.map", "stock bloodgulch", 1500);
    p.unreadableFiles.insert(app + "\\mapsbackup\\bloodgulch.map");
    maps::checkMap(p, "bloodgulch");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Error: bloodgulch.map could not be compared with its backup "
                                                     "copy (\"C:\\Games\\Halo\\ozo\\mapsbackup\\bloodgulch.map\": "
                                                     "Access is denied)."});
}

TEST_F(MapsFixture, CheckWithNothingChosenSaysSo)
{
    maps::checkMap(p, "");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Please choose the map to check."});
}

TEST(MapsNotInstalled, HandlersThatNeedTheMapsFolderEndTheProgram)
{
    using Handler = void (*)(Platform&);
    // Captureless lambdas convert to Handler. Each handler is run outside the application's folder
    // and must show notInstalled and end the program.
    Handler handlers[] = {
        [](Platform& q) { maps::restoreMap(q, "bloodgulch"); },
        [](Platform& q) { maps::checkMap(q, "bloodgulch"); },
        [](Platform& q) { maps::saveMap(q, "bloodgulch", "mygulch"); },
        [](Platform& q) { maps::setMap(q, "D:\\Downloads\\mymap.map", "bloodgulch"); },
    };
    for (auto handler : handlers) {
        FakePlatform q("C:\\Games\\Halo\\tools");
        handler(q);
        EXPECT_EQ(q.messages(), std::vector<std::string>{notInstalled});
        EXPECT_TRUE(q.ended);
        EXPECT_TRUE(q.commands().empty());
    }
}

TEST_F(MapsFixture, SaveCopiesIntoDownloadedMaps)
{
    // The copy keeps the map under its new name, with .map added, inside Downloaded Maps.
    maps::saveMap(p, "bloodgulch", "mygulch");
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, "cmd /c copy \"C:\\Games\\Halo\\maps\\bloodgulch.map\" "
                                "\"C:\\Games\\Halo\\ozo\\Downloaded Maps\\mygulch.map\" /Y");
    EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
    EXPECT_TRUE(p.messages().empty());
}

TEST_F(MapsFixture, SaveRefusesBadInput)
{
    struct Case {
        const char* name;
        const char* newName;
    } cases[] = {{"", "mygulch"}, {"bloodgulch", ""}, {"bloodgulch", "..\\..\\evil"}, {"bloodgulch", "a\" & del x"},
                 {"bloodgulch", "CON"}, {"bloodgulch", "50%"}, {"wizard", "mywizard"}};
    for (const auto& c : cases) {
        FakePlatform q(app);
        q.addFile(mapsDir + "bloodgulch.map", "x");
        q.addFolder(app + "\\Downloaded Maps");
        maps::saveMap(q, c.name, c.newName);
        EXPECT_TRUE(q.commands().empty()) << c.name << " / " << c.newName;
        // Each refusal is one message, and no command runs.
        EXPECT_EQ(q.messages().size(), 1u) << c.name << " / " << c.newName;
    }
}

TEST_F(MapsFixture, SaveAsksBeforeReplacingAnEarlierSave)
{
    p.addFile(app + "\\Downloaded Maps\\mygulch.map", "earlier");
    p.answers = {false};
    // "MyGulch" finds the earlier "mygulch.map", so names are compared without case.
    maps::saveMap(p, "bloodgulch", "MyGulch");
    EXPECT_TRUE(p.commands().empty());
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0].kind, Event::Kind::Question);

    p.answers = {true};
    // Events accumulate across both presses, so only the command count is checked here.
    maps::saveMap(p, "bloodgulch", "MyGulch");
    EXPECT_EQ(p.commands().size(), 1u);
}

TEST_F(MapsFixture, SetReplacesTheStockMapInOrder)
{
    scriptSet(p, "D:\\Downloads\\mymap.map");
    p.addFile("D:\\Downloads\\mymap.map", "my map");
    maps::setMap(p, "D:\\Downloads\\mymap.map", "bloodgulch");
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].text, "cmd /c copy \"D:\\Downloads\\mymap.map\" \"C:\\Games\\Halo\\maps\\\" /Y");
    // The copy runs in a normal window and the rename hidden, and the action waits on both.
    EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
    EXPECT_TRUE(commands[0].waited);
    EXPECT_EQ(commands[1].text, "cmd /c ren \"C:\\Games\\Halo\\maps\\mymap.map\" \"bloodgulch.map\"");
    EXPECT_EQ(commands[1].style, WindowStyle::Hidden);
    EXPECT_TRUE(commands[1].waited);
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "my map");
    EXPECT_FALSE(p.hasFile(mapsDir + "mymap.map"));
    // The stock map was renamed aside during Set and is removed once the rename succeeds.
    EXPECT_FALSE(p.hasFile(mapsDir + "bloodgulch.map.ozo-aside")) << "the stock map kept aside goes at the end";
}

TEST_F(MapsFixture, SetWithTheStockNameIsOnlyACopy)
{
    scriptSet(p, "D:\\Downloads\\BloodGulch.map");
    p.addFile("D:\\Downloads\\BloodGulch.map", "my gulch");
    maps::setMap(p, "D:\\Downloads\\BloodGulch.map", "bloodgulch");
    // With the stock name, a copy alone puts the file in place, and no rename is needed.
    EXPECT_EQ(p.commands().size(), 1u);
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "my gulch");
}

TEST_F(MapsFixture, SetForAMissingStockMapStillInstallsTheFile)
{
    // The fixture has no wizard.map, so there is nothing to set aside, yet the file is still
    // installed.
    scriptSet(p, "D:\\Downloads\\mymap.map", "wizard");
    p.addFile("D:\\Downloads\\mymap.map", "my map");
    maps::setMap(p, "D:\\Downloads\\mymap.map", "wizard");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(p.fileBytes(mapsDir + "wizard.map"), "my map");
}

TEST_F(MapsFixture, SetRefusesAndKeepsTheStockMap)
{
    struct Case {
        const char* chosen;
        const char* why;
    } cases[] = {
        {"[Choose a map]", "placeholder"},
        {"", "empty"},
        {"D:\\Downloads\\missing.map", "missing file"},
        {"C:\\Games\\Halo\\maps\\bloodgulch.map", "the stock map itself"},
        {"C:\\Games\\Halo\\MAPS\\dangercanyon.map", "another map in the maps folder"},
        {"D:\\Other\\dangercanyon.map", "a file of another stock map's name"},
        {"D:\\Downloads\\100%.map", "unquotable"},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        q.addFile(mapsDir + "bloodgulch.map", "stock bloodgulch");
        q.addFile(mapsDir + "dangercanyon.map", "stock dangercanyon");
        q.addFile("D:\\Other\\dangercanyon.map", "other");
        q.addFile("D:\\Downloads\\100%.map", "pct");
        maps::setMap(q, c.chosen, "bloodgulch");
        EXPECT_TRUE(q.commands().empty()) << c.why;
        EXPECT_EQ(q.messages().size(), 1u) << c.why;
        EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), "stock bloodgulch") << c.why;
        EXPECT_EQ(q.fileBytes(mapsDir + "dangercanyon.map"), "stock dangercanyon") << c.why;
    }
    // An empty stock name is refused with its own message.
    maps::setMap(p, "D:\\Downloads\\mymap.map", "");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Please choose the map to replace."});
}

TEST_F(MapsFixture, SetWhoseCopyFailsLeavesTheStockMap)
{
    p.addFile("D:\\Downloads\\mymap.map", "my map");
    // Every command exits 1. Only the copy runs, and the rename is never tried.
    p.commandScript = always(exitedWith(1));
    maps::setMap(p, "D:\\Downloads\\mymap.map", "bloodgulch");
    EXPECT_EQ(p.commands().size(), 1u);
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("failed"), std::string::npos);
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "stock bloodgulch");
}

TEST_F(MapsFixture, SetWhoseRenameFailsPutsTheStockMapBack)
{
    p.addFile("D:\\Downloads\\mymap.map", "my map");
    p.interpreter.on(copyLine).copies("D:\\Downloads\\mymap.map", mapsDir + "mymap.map");
    p.interpreter.on(renameLine).exitsWith(1);
    maps::setMap(p, "D:\\Downloads\\mymap.map", "bloodgulch");
    EXPECT_EQ(p.commands().size(), 2u);
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("failed"), std::string::npos);
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "stock bloodgulch");
    EXPECT_FALSE(p.hasFile(mapsDir + "mymap.map"));
    // Renamed back, not written again: its time is its own, so Check still
    // finds it original.
    EXPECT_EQ(p.fileFacts(mapsDir + "bloodgulch.map")->modifiedSeconds, 1000);
    EXPECT_FALSE(p.hasFile(mapsDir + "bloodgulch.map.ozo-aside"));
}

TEST_F(MapsFixture, SetKeepsAnEarlierAsideFileAndPicksAFreeName)
{
    p.addFile("D:\\Downloads\\mymap.map", "my map");
    p.addFile(mapsDir + "bloodgulch.map.ozo-aside", "left from an earlier run");
    std::string asideDuringRename;
    p.interpreter.on(copyLine).copies("D:\\Downloads\\mymap.map", mapsDir + "mymap.map");
    // The does step reads the "-2" name while the rename runs, proving the stock map waited under
    // the first free name.
    p.interpreter.on(renameLine)
        .does([&] { asideDuringRename = p.fileBytes(mapsDir + "bloodgulch.map.ozo-aside-2"); })
        .renames(mapsDir + "mymap.map", mapsDir + "bloodgulch.map");
    maps::setMap(p, "D:\\Downloads\\mymap.map", "bloodgulch");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "my map");
    EXPECT_EQ(asideDuringRename, "stock bloodgulch") << "the stock map waits under a name no file had";
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map.ozo-aside"), "left from an earlier run");
    EXPECT_FALSE(p.hasFile(mapsDir + "bloodgulch.map.ozo-aside-2"));
}

// Each step of "Set" failing in turn: the message says what the maps folder
// holds afterwards, and the stock map is either back under its own name with
// its own time, or kept aside and named.
TEST_F(MapsFixture, SetThatFailsAtAStepSaysWhatIsOnDisk)
{
    const std::string aside = mapsDir + "bloodgulch.map.ozo-aside";
    // Back means the stock map is under its own name with its own time. Aside means it survives
    // only as the .ozo-aside file. Replaced means the new map is in place while the stock map
    // could not be removed from aside.
    enum class Stock { Back, Aside, Replaced };
    struct Case {
        const char* what;
        const char* chosen;
        // What the interpreter does instead of the plain copy and rename.
        std::function<void(FakePlatform&)> script;
        std::string message;
        Stock stock;
        bool leftover; // the copy (or part of it) is still in the maps folder
    };
    // Returns a step that makes the maps folder read-only at the moment the interpreter runs it,
    // so failures strike part-way through Set. It holds q by reference.
    const auto readOnlyMaps = [](FakePlatform& q) { return [&q] { q.readOnlyFolders.insert(mapsDir); }; };
    const Case cases[] = {
        {"the copy fails half-way", "D:\\Downloads\\mymap.map",
         [](FakePlatform& q) { q.interpreter.on(copyLine).writes(mapsDir + "mymap.map", "my m").exitsWith(1); },
         "The copy of \"D:\\Downloads\\mymap.map\" into the maps folder failed (the copy ended with exit status 1: the "
         "file could not be read, or the disk is full). bloodgulch.map was not changed.",
         Stock::Back, false},
        {"the stock map cannot be moved aside", "D:\\Downloads\\mymap.map",
         [&](FakePlatform& q) {
             // The copy succeeds, then the folder locks. The stock map cannot be moved aside, and
             // the copy cannot be removed either.
             q.interpreter.on(copyLine).copies("D:\\Downloads\\mymap.map", mapsDir + "mymap.map").does(readOnlyMaps(q));
         },
         "Can't move bloodgulch.map aside in the maps folder (Access is denied). The copy mymap.map could not be "
         "removed from the maps folder (Access is denied). bloodgulch.map was not changed.",
         Stock::Back, true},
        {"the rename fails", "D:\\Downloads\\mymap.map",
         [](FakePlatform& q) { q.interpreter.on(renameLine).exitsWith(1); },
         "Renaming mymap.map to bloodgulch.map failed (the rename ended with exit status 1). bloodgulch.map was put "
         "back as it was.",
         Stock::Back, false},
        {"the rename fails and the stock map cannot be renamed back", "D:\\Downloads\\mymap.map",
         [&](FakePlatform& q) { q.interpreter.on(renameLine).does(readOnlyMaps(q)).exitsWith(1); },
         "Renaming mymap.map to bloodgulch.map failed (the rename ended with exit status 1). The copy mymap.map could "
         "not be removed from the maps folder "
         "(Access is denied). The original bloodgulch.map could not be put back (Access is denied); it is kept in the maps "
         "folder as bloodgulch.map.ozo-aside.",
         Stock::Aside, true},
        {"the rename works but the stock map kept aside cannot be removed", "D:\\Downloads\\mymap.map",
         [&](FakePlatform& q) {
             // The rename succeeds, then the folder locks. This is reported as a success, with a
             // note on the aside file left behind.
             q.interpreter.on(renameLine)
                 .renames(mapsDir + "mymap.map", mapsDir + "bloodgulch.map")
                 .does(readOnlyMaps(q));
         },
         "Map successfully replaced. The original bloodgulch.map could not be removed (Access is denied); it is "
         "still in the maps folder as bloodgulch.map.ozo-aside.",
         Stock::Replaced, false},
        {"a copy onto the stock map's own name fails half-way", "D:\\Downloads\\BloodGulch.map",
         [](FakePlatform& q) { q.interpreter.on(copyLine).writes(mapsDir + "BloodGulch.map", "my gu").exitsWith(1); },
         "The copy of \"D:\\Downloads\\BloodGulch.map\" into the maps folder failed (the copy ended with exit status "
         "1: the file could not be read, or the disk is full). bloodgulch.map was put back as it was.",
         Stock::Back, false},
        {"a copy onto the stock map's own name fails and leaves a part that cannot be removed",
         "D:\\Downloads\\BloodGulch.map",
         [&](FakePlatform& q) {
             // Now the partial copy cannot be removed, so it holds the stock name and the stock
             // map must stay aside.
             q.interpreter.on(copyLine).writes(mapsDir + "BloodGulch.map", "my gu").does(readOnlyMaps(q)).exitsWith(1);
         },
         "The copy of \"D:\\Downloads\\BloodGulch.map\" into the maps folder failed (Ozodeck cannot write in the "
         "folder \"C:\\Games\\Halo\\maps\"). The copy bloodgulch.map could not be removed from the maps folder (Access is denied). The original bloodgulch.map could not be put back (another "
         "file has its name); it is kept in the maps folder as bloodgulch.map.ozo-aside.",
         Stock::Aside, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform q(app);
        q.addFolder(mapsDir);
        q.addFile(mapsDir + "bloodgulch.map", "stock bloodgulch", 1000);
        q.addFile("D:\\Downloads\\mymap.map", "my map");
        q.addFile("D:\\Downloads\\BloodGulch.map", "my gulch");
        scriptSet(q, c.chosen);
        c.script(q);
        maps::setMap(q, c.chosen, "bloodgulch");
        EXPECT_EQ(q.messages(), std::vector<std::string>{c.message});
        // The chosen file's title, derived as in titleOf.
        const std::string chosenTitle = std::string(c.chosen).substr(std::string(c.chosen).rfind('\\') + 1);
        switch (c.stock) {
        case Stock::Back:
            EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), "stock bloodgulch");
            EXPECT_EQ(q.fileFacts(mapsDir + "bloodgulch.map")->modifiedSeconds, 1000) << "renamed, not rewritten";
            EXPECT_FALSE(q.hasFile(aside));
            break;
        case Stock::Aside:
            EXPECT_EQ(q.fileBytes(aside), "stock bloodgulch");
            EXPECT_EQ(q.fileFacts(aside)->modifiedSeconds, 1000);
            break;
        case Stock::Replaced:
            EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), "my map");
            EXPECT_EQ(q.fileBytes(aside), "stock bloodgulch");
            break;
        }
        // When the chosen title is the stock name in any case, a leftover lies under the stock
        // name itself, so it is checked by its bytes instead.
        if (!equalsIgnoreCase(chosenTitle, "bloodgulch.map")) {
            EXPECT_EQ(q.hasFile(mapsDir + chosenTitle), c.leftover);
        } else if (c.leftover) {
            EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), "my gu") << "the part of the copy stays, as said";
        }
    }
}

// A chosen file named like the stock map in another case: the map that
// takes its place has the stock map's own name, exactly.
TEST_F(MapsFixture, SetOfAFileNamedLikeTheStockMapInAnotherCaseKeepsTheStockName)
{
    for (const char* chosen : {"D:\\Downloads\\BloodGulch.map", "D:\\Downloads\\BLOODGULCH.MAP"}) {
        SCOPED_TRACE(chosen);
        FakePlatform q(app);
        q.addFile(mapsDir + "bloodgulch.map", "stock bloodgulch");
        q.addFile(chosen, "my gulch");
        scriptSet(q, chosen);
        maps::setMap(q, chosen, "bloodgulch");
        EXPECT_EQ(q.messages(), std::vector<std::string>{"Map successfully replaced"});
        // Only "bloodgulch.map" is listed: the stock map's exact lowercase name, not the chosen
        // file's spelling.
        EXPECT_EQ(q.listFiles(mapsDir, "*").value_or(std::vector<std::string>{}),
                  std::vector<std::string>{"bloodgulch.map"});
        EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), "my gulch");
    }
}

// The files, not only the status, tell whether the rename took place.
TEST_F(MapsFixture, SetWhoseRenameWorkedButEndedWithAFailureStatusIsASuccess)
{
    p.addFile("D:\\Downloads\\mymap.map", "my map");
    scriptSet(p, "D:\\Downloads\\mymap.map");
    // The rename takes place but reports exit status 1. The files decide, so this counts as a
    // success.
    p.interpreter.on(renameLine).renames(mapsDir + "mymap.map", mapsDir + "bloodgulch.map").exitsWith(1);
    maps::setMap(p, "D:\\Downloads\\mymap.map", "bloodgulch");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "my map");
    EXPECT_FALSE(p.hasFile(mapsDir + "bloodgulch.map.ozo-aside")) << "the stock map kept aside goes as on success";
}

TEST_F(MapsFixture, SetWhoseCopyFailsSaysWhy)
{
    struct Case {
        const char* what;
        std::function<void(FakePlatform&)> arrange;
        std::string why;
    } cases[] = {
        {"the chosen file went away",
         [](FakePlatform& q) { q.interpreter.on(copyLine).does([&q] { (void)q.deleteFile("D:\\Downloads\\mymap.map"); }).exitsWith(1);
         },
         "the file \"D:\\Downloads\\mymap.map\" is not there any more"},
        {"the maps folder cannot be written", [](FakePlatform& q) { q.readOnlyFolders.insert(mapsDir); },
         "Ozodeck cannot write in the folder \"C:\\Games\\Halo\\maps\""},
        {"the copy ended well without a file", [](FakePlatform& q) { q.interpreter.on(copyLine).exitsWith(0); },
         "the copy ended without an error, yet left no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform q(app);
        q.addFile(mapsDir + "bloodgulch.map", "stock bloodgulch");
        q.addFile("D:\\Downloads\\mymap.map", "my map");
        // Each case starts from a copy that exits 1. The third case's exitsWith(0), added later,
        // is the status its message reports.
        q.interpreter.on(copyLine).exitsWith(1);
        c.arrange(q);
        maps::setMap(q, "D:\\Downloads\\mymap.map", "bloodgulch");
        // Every case shares the same frame, and only the reason in parentheses differs.
        EXPECT_EQ(q.messages(), std::vector<std::string>{"The copy of \"D:\\Downloads\\mymap.map\" into the maps folder "
                                                         "failed (" + c.why + "). bloodgulch.map was not changed."});
        EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), "stock bloodgulch");
    }
}

// At start-up, the stock maps that an interrupted "Set" left aside: put
// back where their place is free, named where it is taken.
TEST_F(MapsFixture, StartUpPutsBackStockMapsKeptAsideAndNamesTheOthers)
{
    FakePlatform q(app);
    // bloodgulch.map's place is taken by a set map. wizard.map's place is free.
    q.addFile(mapsDir + "bloodgulch.map", "my map", 2000);
    q.addFile(mapsDir + "bloodgulch.map.ozo-aside", "stock bloodgulch", 1000); // its place is taken
    q.addFile(mapsDir + "wizard.map.ozo-aside", "stock wizard", 1000);         // its place is free
    // Once wizard.map.ozo-aside goes back, this earlier aside copy finds its place taken, so it is
    // only named.
    q.addFile(mapsDir + "wizard.map.ozo-aside-2", "an earlier set wizard", 1500);
    // Neither name has the form map + ".map.ozo-aside" with an optional numbered suffix, so both
    // are left out of the message.
    q.addFile(mapsDir + "notes.ozo-aside", "not ours");
    q.addFile(mapsDir + "sidewinder.map.ozo-aside-x", "not ours either");
    maps::putBackMapsKeptAside(q);
    EXPECT_EQ(q.fileBytes(mapsDir + "wizard.map"), "stock wizard") << "the first kept aside goes back";
    EXPECT_EQ(q.fileFacts(mapsDir + "wizard.map")->modifiedSeconds, 1000) << "renamed, not rewritten";
    EXPECT_FALSE(q.hasFile(mapsDir + "wizard.map.ozo-aside"));
    EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), "my map");
    EXPECT_TRUE(q.hasFile(mapsDir + "bloodgulch.map.ozo-aside"));
    EXPECT_TRUE(q.hasFile(mapsDir + "wizard.map.ozo-aside-2"));
    EXPECT_TRUE(q.commands().empty());
    EXPECT_EQ(q.messages(),
              std::vector<std::string>{
                  "An interrupted \"Set\" left maps aside in the maps folder (C:\\Games\\Halo\\maps\\):\n"
                  "- bloodgulch.map.ozo-aside is the bloodgulch.map that was in place before that \"Set\"; "
                  "bloodgulch.map is there too, so both were left as they are. Rename bloodgulch.map.ozo-aside to "
                  "bloodgulch.map (in place of the map there) to undo the \"Set\", or delete it.\n"
                  "- wizard.map was missing: it has been put back from wizard.map.ozo-aside.\n"
                  "- wizard.map.ozo-aside-2 is the wizard.map that was in place before that \"Set\"; wizard.map is "
                  "there too, so both were left as they are. Rename wizard.map.ozo-aside-2 to wizard.map (in place of "
                  "the map there) to undo the \"Set\", or delete it."});
}

TEST_F(MapsFixture, StartUpSaysNothingWithoutStockMapsKeptAside)
{
    // Three silent cases: no aside files, no maps folder, and a folder outside the application
    // folder, which here is not treated as an end.
    maps::putBackMapsKeptAside(p);
    FakePlatform noMaps(app);
    maps::putBackMapsKeptAside(noMaps);
    FakePlatform notInstalled("C:\\Games\\Halo\\tools");
    maps::putBackMapsKeptAside(notInstalled);
    EXPECT_TRUE(p.events.empty());
    EXPECT_TRUE(noMaps.events.empty());
    EXPECT_TRUE(notInstalled.events.empty());
    EXPECT_FALSE(notInstalled.ended) << "start-up goes on";
}

TEST_F(MapsFixture, SetWithTheStockNameMovesTheStockMapAsideBeforeTheCopy)
{
    p.addFile("D:\\Downloads\\BloodGulch.map", "my gulch");
    bool stockUnderItsNameDuringCopy = true;
    // The does step records, while the copy runs, whether the stock map is still under its own
    // name.
    p.interpreter.on(copyLine)
        .does([&] { stockUnderItsNameDuringCopy = p.hasFile(mapsDir + "bloodgulch.map"); })
        .copies("D:\\Downloads\\BloodGulch.map", mapsDir + "BloodGulch.map");
    maps::setMap(p, "D:\\Downloads\\BloodGulch.map", "bloodgulch");
    EXPECT_FALSE(stockUnderItsNameDuringCopy);
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(p.fileBytes(mapsDir + "bloodgulch.map"), "my gulch");
    EXPECT_FALSE(p.hasFile(mapsDir + "bloodgulch.map.ozo-aside"));

    // A read-only maps folder: the stock map cannot go aside, and nothing is copied.
    FakePlatform q(app);
    q.addFolder(mapsDir);
    q.addFile(mapsDir + "bloodgulch.map", "stock bloodgulch");
    q.addFile("D:\\Downloads\\BloodGulch.map", "my gulch");
    // Without write access the stock map cannot be moved aside, so Set stops before any copy.
    q.readOnlyFolders.insert(mapsDir);
    maps::setMap(q, "D:\\Downloads\\BloodGulch.map", "bloodgulch");
    EXPECT_EQ(q.messages(), std::vector<std::string>{"Can't move bloodgulch.map aside in the maps folder (Access is "
                                                     "denied). Nothing was changed."});
    EXPECT_TRUE(q.commands().empty());
    EXPECT_EQ(q.fileBytes(mapsDir + "bloodgulch.map"), "stock bloodgulch");
}

TEST(MapFileDialog, ShowsItsFilterOnceAndListsMapFiles)
{
    // The filter text shows its pattern once, and the pattern itself is upper-case.
    EXPECT_EQ(dialogFilterText(steps::mapFileDialog), "Maps (*.map)");
    EXPECT_EQ(steps::mapFileDialog.patterns, std::vector<std::string>{"*.MAP"});
}

TEST_F(MapsFixture, OpenStartsTheHexEditorFromTheApplicationFolder)
{
    // Hex.ini holds the editor's path with a trailing CRLF, which is not part of the path in the
    // command line.
    p.addFile(app + "\\Hex.ini", "C:\\Program Files\\HexEd\\hexed.exe\r\n");
    maps::openMapInHexEditor(p, "bloodgulch");
    auto commands = p.commands();
    ASSERT_EQ(commands.size(), 1u);
    // The editor and the map are each quoted, and the map path is built from the maps folder and
    // the chosen name.
    EXPECT_EQ(commands[0].text, "\"C:\\Program Files\\HexEd\\hexed.exe\" \"C:\\Games\\Halo\\maps\\bloodgulch.map\"");
    EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus);
    EXPECT_EQ(commands[0].folder, app);
    EXPECT_EQ(p.currentFolder(), app);
    EXPECT_TRUE(p.messages().empty());
}

TEST_F(MapsFixture, OpenWithoutARecordedEditorSaysSoOnce)
{
    // A null entry means no Hex.ini at all. An empty file and a bare CRLF both count as no
    // recorded editor.
    for (const char* content : {static_cast<const char*>(nullptr), "", "\r\n"}) {
        FakePlatform q(app);
        q.addFolder(mapsDir);
        if (content)
            q.addFile(app + "\\Hex.ini", content);
        q.setCurrent("C:\\Windows");
        maps::openMapInHexEditor(q, "bloodgulch");
        EXPECT_EQ(q.messages(), std::vector<std::string>{"Make sure you have set the shorcut."});
        EXPECT_TRUE(q.commands().empty());
        // Even when refusing, the action leaves the application folder current.
        EXPECT_EQ(q.currentFolder(), app) << "the application folder is current afterwards";
    }
}

TEST_F(MapsFixture, ACopyThatCannotStartIsReportedWithTheReason)
{
    // notStarted takes a reason here, and it appears in parentheses in both messages.
    p.commandScript = always(notStarted("cmd is missing"));
    maps::restoreMap(p, "bloodgulch");
    // The same source map gives identical messages for Restore and Save.
    maps::saveMap(p, "bloodgulch", "my gulch");
    EXPECT_EQ(p.messages(), (std::vector<std::string>{
                                "Error, could not start the copy of bloodgulch.map (cmd is missing).",
                                "Error, could not start the copy of bloodgulch.map (cmd is missing).",
                            }));
}

TEST_F(MapsFixture, OpenWithAnEditorThatCannotStart)
{
    p.addFile(app + "\\Hex.ini", "C:\\nothing.exe\r\n");
    p.commandScript = always(notStarted());
    maps::openMapInHexEditor(p, "bloodgulch");
    // The fixed title comes first, then the start failure naming the editor from Hex.ini.
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Error, Can't find hex editor\n"
                                                     "Could not start \"C:\\nothing.exe\": the program cannot be found."});
    EXPECT_EQ(p.currentFolder(), app);
}

TEST_F(MapsFixture, OpenWithNothingChosen)
{
    p.addFile(app + "\\Hex.ini", "C:\\hex.exe\r\n");
    p.setCurrent("C:\\Windows");
    maps::openMapInHexEditor(p, "");
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Please choose the map to open."});
    EXPECT_TRUE(p.commands().empty());
    // The empty choice is checked after the application folder has been made current.
    EXPECT_EQ(p.currentFolder(), app) << "the application folder is current afterwards";
}
