// Map maintenance through real processes: the batch files and copies run in
// the command interpreter (the stand-in on POSIX, cmd.exe on Windows) on a
// temporary game folder.
#include "actions/maps/MapActions.h"
#include "support/FileSizeLimit.h"
#include "support/GameFolder.h"
#include "support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace ozo;
using namespace ozo::testing;

namespace {

struct MapsEndToEnd : ::testing::Test {
    explicit MapsEndToEnd(const std::string& gameFolderName = "My Games/" + halo) : g(gameFolderName) {}

    GameFolder g;
    RecordingPlatform p{g.app};

    void SetUp() override
    {
        for (const char* name : {"bloodgulch", "dangercanyon", "wizard"})
            g.writeMap(name);
    }

    std::string backupOf(const std::string& name) const { return pathIn(g.app, "mapsbackup/" + name + ".map"); }

    void backUp()
    {
        maps::backupAllMaps(p);
        ASSERT_TRUE(eventually([&] {
            for (const char* name : {"bloodgulch", "dangercanyon", "wizard"})
                if (g.read(backupOf(name)) != g.read(g.maps + name + ".map"))
                    return false;
            return true;
        })) << "backup.bat did not copy the maps";
    }
};

// A game folder whose name holds characters that the interpreter reads as
// commands outside double quotes: & chains another command, ( ) group.
struct MapsInACommandCharacterFolder : MapsEndToEnd {
    MapsInACommandCharacterFolder() : MapsEndToEnd("Tom&Jerry(1)/" + halo) {}
};

#ifdef _WIN32
// Holds a file open without sharing it, so that no other program can read it.
class HeldOpen {
public:
    explicit HeldOpen(const std::string& path)
        : m_file(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldOpen()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    bool held() const { return m_file != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_file;
};
#endif

} // namespace

#ifdef _WIN32
TEST(AnsiCodePage, Is1252SoThatTheTestsGameFolderNameCanHoldItsLetterOutsideAscii)
{
    // Every 8-bit path of the program is in the ANSI code page; the game
    // folder of these tests is named "Halo Zo\xEB" in code page 1252.
    EXPECT_EQ(GetACP(), 1252u);
    GameFolder g;
    EXPECT_NE(g.game.find("Halo Zo\xEB"), std::string::npos);
    EXPECT_TRUE(g.exists(g.maps));
}
#endif

TEST_F(MapsEndToEnd, BackupKeepsTimesSoCheckSaysOriginalUntilTheMapChanges)
{
    backUp();
    EXPECT_EQ(g.modifiedTime(backupOf("bloodgulch")), g.modifiedTime(g.maps + "bloodgulch.map"));
    maps::checkMap(p, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"bloodgulch is original"});

    // Only the time changed: the bytes are the backup's (as after Undo).
    p.messages.clear();
    g.setModifiedTime(g.maps + "bloodgulch.map", 1200000000);
    maps::checkMap(p, "bloodgulch");
    // A byte changed, same length, another time.
    std::string wizard = g.read(g.maps + "wizard.map");
    wizard.back() ^= 1;
    g.write("maps/wizard.map", wizard);
    g.setModifiedTime(g.maps + "wizard.map", 1200000000);
    maps::checkMap(p, "wizard");
    // Another length, the same time.
    std::string bytes = g.read(g.maps + "dangercanyon.map") + "x";
    g.write("maps/dangercanyon.map", bytes);
    g.setModifiedTime(g.maps + "dangercanyon.map", g.modifiedTime(backupOf("dangercanyon")));
    maps::checkMap(p, "dangercanyon");
    EXPECT_EQ(p.messages, (std::vector<std::string>{"bloodgulch is original", "wizard is modded",
                                                    "dangercanyon is modded"}));
}

TEST_F(MapsEndToEnd, CheckNamesAMissingBackupCopy)
{
    maps::checkMap(p, "wizard");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Error: there is no backup copy of wizard.map (" + backupOf("wizard")
                                                   + "). Use \"Backup All Maps\" first."});
}

TEST_F(MapsEndToEnd, RestoreBringsAMapBackFromItsBackup)
{
    backUp();
    const std::string stock = g.read(g.maps + "wizard.map");
    g.write("maps/wizard.map", "modded wizard");
    maps::restoreMap(p, "wizard");
    EXPECT_TRUE(eventually([&] { return g.read(g.maps + "wizard.map") == stock; }));
    EXPECT_TRUE(p.messages.empty());

    g.write("maps/bloodgulch.map", "modded");
    g.write("maps/dangercanyon.map", "modded");
    maps::restoreAllMaps(p);
    EXPECT_TRUE(eventually([&] {
        return g.read(g.maps + "bloodgulch.map") == g.read(backupOf("bloodgulch"))
            && g.read(g.maps + "dangercanyon.map") == g.read(backupOf("dangercanyon"));
    }));
}

TEST_F(MapsEndToEnd, SavePutsTheMapIntoDownloadedMaps)
{
    maps::saveMap(p, "bloodgulch", "my gulch");
    const std::string saved = pathIn(g.app, "Downloaded Maps/my gulch.map");
    EXPECT_TRUE(eventually([&] { return g.read(saved) == g.read(g.maps + "bloodgulch.map"); }));
    EXPECT_TRUE(p.messages.empty());
}

TEST_F(MapsEndToEnd, SetReplacesTheStockMapByTheChosenFile)
{
    const std::string chosen = g.write("Downloads/my map.map", "my own map");
    maps::setMap(p, chosen, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), "my own map");
    EXPECT_FALSE(g.exists(g.maps + "my map.map"));
    EXPECT_EQ(g.read(chosen), "my own map") << "the chosen file stays where it was";
}

TEST_F(MapsEndToEnd, SetThatIsRefusedOrFailsLeavesTheStockMapAsItWas)
{
    const std::string stock = g.read(g.maps + "bloodgulch.map");
    const std::string other = g.write("Other/dangercanyon.map", "another dangercanyon");
    for (const std::string& chosen : {std::string("[Choose a map]"), g.at("nothing.map"), g.maps + "bloodgulch.map",
                                      g.maps + "dangercanyon.map", other}) {
        p.messages.clear();
        maps::setMap(p, chosen, "bloodgulch");
        EXPECT_EQ(p.messages.size(), 1u) << chosen;
        EXPECT_NE(p.messages.front(), "Map successfully replaced") << chosen;
        EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), stock) << chosen;
        EXPECT_NE(g.read(g.maps + "dangercanyon.map"), "another dangercanyon") << chosen;
    }

    const std::string mine = g.write("Downloads/mine.map", "mine");
#ifndef _WIN32
    // The copy itself fails: the interpreter is missing (POSIX only: cmd.exe is part of Windows, no test removes it).
    removePath(pathIn(g.app, "cmd"));
#else
    // The copy itself fails: another program holds the chosen file open without sharing it.
    HeldOpen hold(mine);
    ASSERT_TRUE(hold.held());
#endif
    p.messages.clear();
    maps::setMap(p, mine, "bloodgulch");
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_NE(p.messages.front().find("failed"), std::string::npos) << p.messages.front();
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), stock);
    EXPECT_FALSE(g.exists(g.maps + "mine.map"));
}

TEST_F(MapsEndToEnd, SetKeepsTheStockMapAsideUnderANameNoFileHas)
{
    g.write("maps/bloodgulch.map.ozo-aside", "a file of the player's");
    const std::string chosen = g.write("Downloads/my map.map", "my own map");
    maps::setMap(p, chosen, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), "my own map");
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map.ozo-aside"), "a file of the player's");
    EXPECT_EQ(namesIn(g.maps), (std::vector<std::string>{"bloodgulch.map", "bloodgulch.map.ozo-aside",
                                                         "dangercanyon.map", "wizard.map"}));
}

// The copy onto the stock map's own name fails: the stock map, renamed aside
// before the copy, is renamed back, so it keeps its bytes and its time and
// "Check" still finds it original.
TEST_F(MapsEndToEnd, SetWhoseCopyOntoTheStockNameFailsPutsTheStockMapBack)
{
    backUp();
    const std::string stock = g.read(g.maps + "bloodgulch.map");
    const std::int64_t stockTime = g.modifiedTime(g.maps + "bloodgulch.map");
    const std::string chosen = g.write("Downloads/bloodgulch.map", mapBytes("mine", 64 * 1024, 2));
    {
#ifndef _WIN32
        // The interpreter's copy cannot write more than a few bytes.
        SmallFileSizeLimit limit;
        ASSERT_TRUE(limit.set());
#else
        // Another program holds the chosen file open without sharing it.
        HeldOpen hold(chosen);
        ASSERT_TRUE(hold.held());
#endif
        maps::setMap(p, chosen, "bloodgulch");
    }
    EXPECT_EQ(p.messages, std::vector<std::string>{"The copy of \"" + chosen
                                                   + "\" into the maps folder failed (the copy ended with exit status "
                                                     "1: the file could not be read, or the disk is full). "
                                                     "bloodgulch.map was put back as it was."});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), stock);
    EXPECT_EQ(g.modifiedTime(g.maps + "bloodgulch.map"), stockTime);
    EXPECT_EQ(namesIn(g.maps), (std::vector<std::string>{"bloodgulch.map", "dangercanyon.map", "wizard.map"}));
    p.messages.clear();
    maps::checkMap(p, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"bloodgulch is original"});

    // Once the copy can be made, the same choice replaces the map.
    p.messages.clear();
    maps::setMap(p, chosen, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), g.read(chosen));
    EXPECT_EQ(namesIn(g.maps), (std::vector<std::string>{"bloodgulch.map", "dangercanyon.map", "wizard.map"}));
}

#ifndef _WIN32
// The rename aside fails for real: the stock map's name is as long as a name
// may be, so that no longer name exists for it. The copy is taken away again.
TEST_F(MapsEndToEnd, SetWhoseStockMapCannotGoAsideChangesNothing)
{
    const std::string name(246, 'x'); // "<name>.map" has 250 characters, the name aside more than 255
    g.writeMap(name);
    const std::string stock = g.read(g.maps + name + ".map");
    const std::string chosen = g.write("Downloads/mine.map", "mine");
    maps::setMap(p, chosen, name);
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].rfind("Can't move " + name + ".map aside in the maps folder (", 0), 0u) << p.messages[0];
    EXPECT_NE(p.messages[0].find("). " + name + ".map was not changed."), std::string::npos) << p.messages[0];
    EXPECT_EQ(g.read(g.maps + name + ".map"), stock);
    EXPECT_FALSE(g.exists(g.maps + "mine.map"));

    if (geteuid() == 0)
        return; // permissions do not stop the superuser
    // A maps folder that cannot be written: the copy fails before anything moves.
    p.messages.clear();
    ASSERT_EQ(chmod(g.maps.c_str(), 0555), 0);
    maps::setMap(p, chosen, "bloodgulch");
    chmod(g.maps.c_str(), 0755);
    EXPECT_EQ(p.messages, std::vector<std::string>{"The copy of \"" + chosen
                                                   + "\" into the maps folder failed (Ozodeck cannot write in the "
                                                     "folder \"" + g.maps.substr(0, g.maps.size() - 1)
                                                   + "\"). bloodgulch.map was not changed."});
    EXPECT_EQ(namesIn(g.maps), (std::vector<std::string>{"bloodgulch.map", "dangercanyon.map", "wizard.map",
                                                         name + ".map"}));
}
#endif

namespace {

// Marks a file read-only as a player does: the read-only attribute on
// Windows, no write bit in its mode on POSIX.
void makeReadOnly(const std::string& path)
{
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
#else
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
#endif
}

} // namespace

// A read-only map is the player's protection: Set, Restore and Restore All
// Maps refuse it, naming it, and nothing moves, also when the program runs
// as root (whom the system would let write it).
TEST_F(MapsEndToEnd, AReadOnlyMapIsRefusedAndLeftAsItIs)
{
    backUp();
    const std::string map = g.maps + "bloodgulch.map";
    g.write("maps/bloodgulch.map", "the player's own protected bloodgulch");
    makeReadOnly(map);
    const std::string chosen = g.write("Downloads/mine.map", "mine");
    const std::string sameName = g.write("Other/bloodgulch.map", "another bloodgulch");
    const std::function<void()> presses[] = {
        [&] { maps::setMap(p, chosen, "bloodgulch"); },
        [&] { maps::setMap(p, sameName, "bloodgulch"); },
        [&] { maps::restoreMap(p, "bloodgulch"); },
        [&] { maps::restoreAllMaps(p); },
    };
    for (const auto& press : presses) {
        p.messages.clear();
        press();
        ASSERT_EQ(p.messages.size(), 1u);
        EXPECT_EQ(p.messages[0].rfind("bloodgulch.map is read-only in the folder \"", 0), 0u) << p.messages[0];
        EXPECT_EQ(g.read(map), "the player's own protected bloodgulch");
        EXPECT_EQ(namesIn(g.maps), (std::vector<std::string>{"bloodgulch.map", "dangercanyon.map", "wizard.map"}));
    }
#ifdef _WIN32
    SetFileAttributesA(map.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
}

// Backup All Maps asks before it replaces a backup copy that differs from
// its map (the original of a map patched since); No runs nothing.
TEST_F(MapsEndToEnd, BackupAllAsksBeforeReplacingABackupCopyThatDiffers)
{
    backUp();
    EXPECT_TRUE(p.questions.empty()) << "no question for the first backup";
    const std::string original = g.read(backupOf("wizard"));
    g.write("maps/wizard.map", "a patched wizard");
    maps::backupAllMaps(p);
    ASSERT_EQ(p.questions.size(), 1u);
    EXPECT_EQ(p.questions[0].rfind("The backup copy of wizard.map differs from its map", 0), 0u) << p.questions[0];
    EXPECT_EQ(g.read(backupOf("wizard")), original) << "No keeps the original";

    p.answers = {true};
    maps::backupAllMaps(p);
    EXPECT_EQ(p.questions.size(), 2u);
    EXPECT_EQ(g.read(backupOf("wizard")), "a patched wizard");
    EXPECT_TRUE(p.messages.empty());
}

// Without a maps folder, Backup All Maps and Restore say so instead of
// failing out of sight.
TEST_F(MapsEndToEnd, WithoutAMapsFolderBackupAndRestoreSaySo)
{
    backUp();
    removeTree(g.maps);
    maps::backupAllMaps(p);
    maps::restoreMap(p, "wizard");
    maps::restoreAllMaps(p);
    ASSERT_EQ(p.messages.size(), 3u);
    for (const std::string& message : p.messages)
        EXPECT_EQ(message.rfind("Can't find the maps folder \"" + g.maps + "\"", 0), 0u) << message;
    EXPECT_FALSE(g.exists(g.maps));
}

// A file named like the stock map in another case takes the stock map's
// place under the stock map's own name.
TEST_F(MapsEndToEnd, SetOfAFileNamedLikeTheStockMapInAnotherCaseKeepsTheStockName)
{
    const std::string chosen = g.write("Downloads/BloodGulch.MAP", "my own bloodgulch");
    maps::setMap(p, chosen, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(namesIn(g.maps), (std::vector<std::string>{"bloodgulch.map", "dangercanyon.map", "wizard.map"}));
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), "my own bloodgulch");
}

// What a "Set" cut short leaves (its stock map aside) is put back at the
// next start where the stock map's place is free, and named where it is not.
TEST_F(MapsEndToEnd, StartUpPutsBackAStockMapKeptAside)
{
    const std::string stock = g.read(g.maps + "wizard.map");
    const std::int64_t stockTime = g.modifiedTime(g.maps + "wizard.map");
    ASSERT_TRUE(p.renameFile(g.maps + "wizard.map", g.maps + "wizard.map.ozo-aside"));
    g.write("maps/bloodgulch.map.ozo-aside", "the original bloodgulch");
    maps::putBackMapsKeptAside(p);
    EXPECT_EQ(g.read(g.maps + "wizard.map"), stock);
    EXPECT_EQ(g.modifiedTime(g.maps + "wizard.map"), stockTime);
    EXPECT_EQ(namesIn(g.maps), (std::vector<std::string>{"bloodgulch.map", "bloodgulch.map.ozo-aside",
                                                         "dangercanyon.map", "wizard.map"}));
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_NE(p.messages[0].find("wizard.map was missing: it has been put back from wizard.map.ozo-aside."),
              std::string::npos)
        << p.messages[0];
    EXPECT_NE(p.messages[0].find("bloodgulch.map.ozo-aside is the bloodgulch.map that was in place"), std::string::npos)
        << p.messages[0];
}

TEST_F(MapsEndToEnd, OpenStartsTheRecordedHexEditorWithTheMap)
{
    const std::string editor = installStandIn(g.at("Hex Tools/hex editor"));
    g.write("ozo/Hex.ini", editor + "\r\n");
    maps::openMapInHexEditor(p, "bloodgulch");
    EXPECT_TRUE(p.messages.empty());
    auto start = awaitStart(editor);
    ASSERT_TRUE(start) << "the hex editor did not start";
    EXPECT_EQ(start->arguments, std::vector<std::string>{g.maps + "bloodgulch.map"});
    EXPECT_EQ(start->folder, g.app);
}

TEST_F(MapsInACommandCharacterFolder, EveryLineKeepsTheFolderWhole)
{
    const std::string outside = g.temp.path();
    const auto outsideNames = namesIn(outside);
    backUp();

    const std::string stock = g.read(g.maps + "wizard.map");
    g.write("maps/wizard.map", "modded wizard");
    maps::restoreMap(p, "wizard");
    EXPECT_TRUE(eventually([&] { return g.read(g.maps + "wizard.map") == stock; }));

    g.write("maps/bloodgulch.map", "modded");
    maps::restoreAllMaps(p);
    EXPECT_TRUE(eventually([&] { return g.read(g.maps + "bloodgulch.map") == g.read(backupOf("bloodgulch")); }));

    maps::saveMap(p, "dangercanyon", "my canyon");
    EXPECT_TRUE(eventually([&] {
        return g.read(pathIn(g.app, "Downloaded Maps/my canyon.map")) == g.read(g.maps + "dangercanyon.map");
    }));

    const std::string chosen = g.write("Downloads/mine.map", "my own map");
    maps::setMap(p, chosen, "wizard");
    EXPECT_EQ(g.read(g.maps + "wizard.map"), "my own map");

    EXPECT_EQ(p.messages, std::vector<std::string>{"Map successfully replaced"});
    EXPECT_EQ(namesIn(outside), outsideNames) << "nothing ran or was written beside the game folder";
    EXPECT_EQ(namesIn(g.maps), (std::vector<std::string>{"bloodgulch.map", "dangercanyon.map", "wizard.map"}));
}

#ifndef _WIN32
// POSIX only: Windows allows no ? or * in a file name. copy reads them as
// wildcards even inside double quotes, so such a file is refused before
// anything runs, and no other file is copied over the player's.
TEST_F(MapsEndToEnd, AChosenFileNamedWithAWildcardIsRefusedAndNothingIsCopied)
{
    const std::string stock = g.read(g.maps + "bloodgulch.map");
    g.write("Downloads/wizard.map", "another wizard");
    g.write("Downloads/mine1.map", "mine 1");
    for (const char* name : {"Downloads/mine?.map", "Downloads/*.map"}) {
        const std::string chosen = g.write(name, "a wildcard map");
        p.messages.clear();
        maps::setMap(p, chosen, "bloodgulch");
        ASSERT_EQ(p.messages.size(), 1u) << name;
        EXPECT_NE(p.messages[0].find("\"" + chosen + "\""), std::string::npos) << p.messages[0];
        EXPECT_NE(p.messages[0].find("wildcard"), std::string::npos) << p.messages[0];
        EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), stock) << name;
        EXPECT_EQ(namesIn(g.maps), (std::vector<std::string>{"bloodgulch.map", "dangercanyon.map", "wizard.map"}))
            << name;
        removePath(chosen);
    }
}
#endif
