// The companion files: backup.bat, restore.bat and halo.bat run through the
// real interpreter stand-in in a temporary game folder, started the way the
// program starts them (the batch file's path as the command line); the
// default settings files; the Tutorials folder.
#include "support/GameFolder.h"
#include "support/ProcessRuns.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include "core/CeCommands.h"
#include "core/CommandLines.h"
#include "core/RapidSwitchCommands.h"
#include "core/SettingText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;
using namespace ozo;
using namespace ozo::testing;

namespace {

// OZO_COMPANION_SOURCE is the folder holding the companion files as shipped; the file checks at
// the end read it directly.
const fs::path companion = OZO_COMPANION_SOURCE;

// <tmp>/<game>/maps with maps, <tmp>/<game>/ozo with the interpreter and the
// three batch files, as an installation leaves them.
struct Installation {
    // t is declared first, so the temporary folder exists before game, maps and ozo are built from
    // it in that order.
    TempFolder t;
    std::string game;
    std::string maps;
    std::string ozo;

    // A name with slashes, such as "My Games/Halo PC", makes nested folders, so the game folder
    // can sit deeper and hold blanks.
    explicit Installation(const std::string& gameFolderName = "Halo")
        : game(t / gameFolderName), maps(game + "/maps"), ozo(game + "/ozo")
    {
        fs::create_directories(maps);
        for (const char* program : {"cmd", "backup.bat", "restore.bat", "halo.bat"})
            installCompanion(program, ozo);
    }

    // The modified time is set with nanoseconds, so expectSameFile can tell whether a copy kept
    // the time down to a fraction of a second.
    std::string map(const std::string& name, const std::string& bytes, std::time_t seconds, long nanoseconds = 0) const
    {
        const std::string path = maps + "/" + name;
        writeFile(path, bytes);
        setModifiedTime(path, FileTime{seconds, nanoseconds});
        return path;
    }

    // Starts a batch file's command line as the program does, from a folder.
    CommandLineRun run(const std::string& commandLine, const std::string& folder = {}) const
    {
        // Without a folder the command starts from ozo, the way the program starts its batch
        // files.
        return runCommandLineCapturingOutput(commandLine, folder.empty() ? ozo : folder, ozo);
    }
};

// A copy passes only if it is a regular file with the same bytes and the same modified time as the
// original.
void expectSameFile(const std::string& expected, const std::string& actual)
{
    ASSERT_TRUE(fs::is_regular_file(actual)) << actual;
    EXPECT_EQ(readFile(actual), readFile(expected)) << actual;
    auto te = modifiedTime(expected), ta = modifiedTime(actual);
    ASSERT_TRUE(te && ta);
    EXPECT_EQ(*ta, *te) << actual;
}

} // namespace

// ---------------------------------------------------------------- backup.bat

TEST(BackupBat, CopiesEveryMapIntoMapsbackupKeepingTimes)
{
    struct Case {
        const char* name;
        const char* gameFolder;
        bool fromElsewhere;
        bool backupFolderExists;
    } cases[] = {
        {"from the application folder, creating mapsbackup", "Halo", false, false},
        {"from another folder, in a game folder with blanks", "My Games/Halo PC", true, false},
        {"into an existing mapsbackup, replacing older copies", "Halo", false, true},
    };
    for (const auto& c : cases) {
        Installation h(c.gameFolder);
        // At 70,000 bytes with a 0.25 s fraction in its time, a10 checks that larger files and
        // sub-second times come through the copy intact.
        const std::string a10 = h.map("a10.map", std::string(70'000, 'a'), 1'100'000'000, 250'000'000);
        const std::string gulch = h.map("BloodGulch.MAP", "bloodgulch", 1'100'000'100);
        h.map("mapnames.ini", "Maps\r\n", 1'100'000'200);
        if (c.backupFolderExists) {
            fs::create_directories(h.ozo + "/mapsbackup");
            // This older copy must be overwritten, since expectSameFile then demands a10's new
            // bytes and time.
            std::ofstream(h.ozo + "/mapsbackup/a10.map") << "an older backup";
        }
        // Starting from h.t, the game folder's parent, checks that the batch file does not rely on
        // the folder it is started from.
        CommandLineRun r = h.run(backupAllCommand(PathStyle::Posix, h.ozo), c.fromElsewhere ? h.t.str() : h.ozo);
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.errors;
        expectSameFile(a10, h.ozo + "/mapsbackup/a10.map");
        expectSameFile(gulch, h.ozo + "/mapsbackup/BloodGulch.MAP");
        EXPECT_FALSE(fs::exists(h.ozo + "/mapsbackup/mapnames.ini")) << c.name;
    }
}

TEST(BackupBat, FailsWhenThereIsNoMapToBackUp)
{
    Installation h;
    CommandLineRun r = h.run(backupAllCommand(PathStyle::Posix, h.ozo));
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(r.errors.empty());
    // Even with no map to copy, the run still leaves an empty mapsbackup folder behind.
    EXPECT_TRUE(fs::is_directory(h.ozo + "/mapsbackup"));
}

// ---------------------------------------------------------------- restore.bat

TEST(RestoreBat, PutsEveryBackupBackOverTheMaps)
{
    Installation h("Halo CE Test");
    const std::string a10 = h.map("a10.map", "stock a10", 1'100'000'000, 1);
    const std::string wizard = h.map("wizard.map", "stock wizard", 1'100'000'050, 2);
    // The backup is taken first, and both restored maps are then compared with it, not with the
    // maps changed below.
    ASSERT_EQ(h.run(backupAllCommand(PathStyle::Posix, h.ozo)).status, 0);

    // The maps change after the backup; one map has no backup at all.
    h.map("a10.map", "patched a10, longer than before", 1'200'000'000);
    h.map("wizard.map", "patched wizard", 1'200'000'000);
    const std::string extra = h.map("extra.map", "a map without backup", 1'200'000'000);

    // Restore starts from the game folder, not from ozo.
    CommandLineRun r = h.run(restoreAllCommand(PathStyle::Posix, h.ozo), h.game);
    EXPECT_EQ(r.status, 0) << r.errors;
    expectSameFile(h.ozo + "/mapsbackup/a10.map", a10);
    expectSameFile(h.ozo + "/mapsbackup/wizard.map", wizard);
    EXPECT_EQ(readFile(a10), "stock a10");
    // A map with no backup must survive the restore unchanged.
    EXPECT_EQ(readFile(extra), "a map without backup");
}

TEST(RestoreBat, WithoutBackupsItSaysSoAndLeavesTheMapsAlone)
{
    Installation h;
    const std::string a10 = h.map("a10.map", "patched a10", 1'200'000'000);
    CommandLineRun r = h.run(restoreAllCommand(PathStyle::Posix, h.ozo));
    EXPECT_NE(r.status, 0);
    // The output must say "no backup", and the map must keep its patched bytes.
    EXPECT_NE(r.output.find("no backup"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(a10), "patched a10");
}

// ---------------------------------------------------------------- halo.bat

TEST(HaloBat, StartsTheGameFromTheGameFolderWithoutWaiting)
{
    Installation h("My Games/Halo");
    // The fake game records its working folder in game-started, then waits for game-release before
    // writing game-ended.
    fs::copy_file(OZO_FAKE_GAME, h.game + "/halo.exe");
    CommandLineRun r = h.run(haloCommand(PathStyle::Posix, h.ozo));
    EXPECT_EQ(r.status, 0) << r.errors;
    ASSERT_TRUE(waitForFile(h.game + "/game-started")) << r.errors;
    EXPECT_EQ(readFile(h.game + "/game-started"), h.game + "\n");
    // game-ended is still absent when the batch file returns, so halo.bat did not wait; writing
    // game-release then lets the game finish.
    EXPECT_FALSE(fs::exists(h.game + "/game-ended")) << "halo.bat waited for the game";
    std::ofstream(h.game + "/game-release") << "go";
    EXPECT_TRUE(waitForFile(h.game + "/game-ended"));
}

TEST(HaloBat, SaysSoWhenTheGameIsNotInTheGameFolder)
{
    Installation h;
    // With no halo.exe copied in, the batch file must fail and say so.
    CommandLineRun r = h.run(haloCommand(PathStyle::Posix, h.ozo));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("halo.exe is not in the game folder"), std::string::npos) << r.output;
}

// ---------------------------------------------------------------- folders the interpreter could misread

// Game folders without a blank whose names hold characters that the
// interpreter reads as commands outside double quotes (& chains, ( ) group,
// , ; = separate, ^ escapes). Every line that names them runs whole: the
// batch files, the map-name list written with "Echo Maps>" and opened with
// "Start", and "explorer.exe" on the maps folder of both windows. Nothing is
// run or written anywhere else.
namespace {

// Each name puts command characters of the interpreter into every path the batch files and
// commands handle.
const char* const commandCharacterFolders[] = {"Tom&Jerry", "Halo(old)", "a,b;c=d!^e", "Tom&Jerry (2)"};

// Nothing was written beside the game folder, nor beside its own folders.
void expectNothingElseWritten(const Installation& h, const std::string& gameFolder)
{
    // The listed names include the game-* files, so this check holds only after the game has run
    // and ended.
    EXPECT_EQ(namesIn(h.t.str()), std::vector<std::string>{gameFolder});
    EXPECT_EQ(namesIn(h.game), (std::vector<std::string>{"game-ended", "game-release", "game-started", "halo.exe",
                                                         "maps", "ozo"}));
}

} // namespace

TEST(CommandCharacterFolders, BatchFilesRunWhole)
{
    for (const char* gameFolder : commandCharacterFolders) {
        SCOPED_TRACE(gameFolder);
        Installation h(gameFolder);
        const std::string a10 = h.map("a10.map", "stock a10", 1'100'000'000);
        // Each step starts from h.t, so every path the batch file uses passes through the game
        // folder's name.
        CommandLineRun r = h.run(backupAllCommand(PathStyle::Posix, h.ozo), h.t.str());
        EXPECT_EQ(r.status, 0) << r.errors;
        expectSameFile(a10, h.ozo + "/mapsbackup/a10.map");

        h.map("a10.map", "patched a10", 1'200'000'000);
        r = h.run(restoreAllCommand(PathStyle::Posix, h.ozo), h.t.str());
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(readFile(a10), "stock a10");

        fs::copy_file(OZO_FAKE_GAME, h.game + "/halo.exe");
        r = h.run(haloCommand(PathStyle::Posix, h.ozo), h.t.str());
        EXPECT_EQ(r.status, 0) << r.errors;
        ASSERT_TRUE(waitForFile(h.game + "/game-started")) << r.errors;
        EXPECT_EQ(readFile(h.game + "/game-started"), h.game + "\n");
        std::ofstream(h.game + "/game-release") << "go";
        EXPECT_TRUE(waitForFile(h.game + "/game-ended"));
        // Beyond their results, the three runs may create only the expected files, and nothing
        // beside the game folder.
        expectNothingElseWritten(h, gameFolder);
    }
}

TEST(CommandCharacterFolders, MapNameListAndMapsFoldersOpenWhole)
{
    for (const char* gameFolder : commandCharacterFolders) {
        SCOPED_TRACE(gameFolder);
        Installation h(gameFolder);
        // The desktop's opener, which explorer.exe and start stand for: it
        // records its arguments, one a line.
        TempFolder bin;
        const std::string opened = bin / "opened";
        // The arguments are written to a .part file and then renamed, so waitForFile never reads a
        // half-written list.
        bin.script("xdg-open", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + opened
                                   + ".part'\nmv '" + opened + ".part' '" + opened + "'\n");
        // bin comes first on PATH, so this xdg-open is the one the commands find.
        ScopedVariable path("PATH", bin.str() + ":/usr/bin:/bin");
        auto openedWith = [&](const std::string& commandLine) {
            // The old record is removed first, so a result left by the previous command cannot
            // pass for this one.
            fs::remove(opened);
            CommandLineRun r = h.run(commandLine, h.t.str());
            EXPECT_EQ(r.status, 0) << commandLine << "\n" << r.errors;
            return waitForFile(opened) ? readFile(opened).value_or("") : "(not opened)";
        };

        // maps ends with a slash, the form these commands are given, and the opener must receive
        // it with that slash kept.
        const std::string maps = h.maps + "/";
        CommandLineRun r = h.run(writeMapNamesCommand(maps), h.t.str());
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(readFile(maps + "mapnames.ini"), "Maps\r\n");
        EXPECT_EQ(openedWith(openMapNamesCommand(maps)), maps + "mapnames.ini\n");
        EXPECT_EQ(openedWith(openFolderCommand(maps)), maps + "\n");
        EXPECT_EQ(openedWith(openCeMapsFolderCommand(PathStyle::Posix, h.game)), h.maps + "\n");
        // Only the game folder may exist beside it, and only mapnames.ini inside maps, so no
        // misread character created a stray file.
        EXPECT_EQ(namesIn(h.t.str()), std::vector<std::string>{std::string(gameFolder)});
        EXPECT_EQ(namesIn(h.maps), std::vector<std::string>{"mapnames.ini"});
    }
}

// ---------------------------------------------------------------- the files themselves

TEST(CompanionFiles, BatchFilesEndEveryLineWithCarriageReturnLineFeed)
{
    for (const char* batch : {"backup.bat", "restore.bat", "halo.bat"}) {
        const std::string text = readFile(companion / batch).value_or("");
        ASSERT_FALSE(text.empty()) << batch;
        // The text must end with CRLF, and the loop below then rejects any line feed or carriage
        // return that stands alone.
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << batch;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << batch << ": a bare line feed at " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << batch << ": a bare carriage return at " << i;
            }
        }
    }
}

TEST(CompanionFiles, EachSettingsFileHoldsOnlyCarriageReturnLineFeed)
{
    // The settings folder must hold exactly the names in settingFileNames, no more and no fewer,
    // and each file must hold just one CRLF.
    std::set<std::string> expected(settingFileNames.begin(), settingFileNames.end());
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(companion / "settings"))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);
    for (const auto& name : settingFileNames)
        EXPECT_EQ(readFile(companion / "settings" / std::string(name)), "\r\n") << name;
}

TEST(CompanionFiles, TutorialsAreLinkedFromTheIndexAndNeedNoNetwork)
{
    const fs::path tutorials = companion / "Tutorials";
    std::set<std::string> pages;
    for (const auto& entry : fs::recursive_directory_iterator(tutorials))
        pages.insert(entry.path().lexically_relative(tutorials).generic_string());
    ASSERT_TRUE(pages.count("index.html"));

    // Group 2 captures the quoted value of every href or src attribute, with the attribute name
    // matched in any case.
    const std::regex reference(R"re((href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    std::set<std::string> linkedFromIndex;
    for (const auto& page : pages) {
        if (fs::path(page).extension() != ".html")
            continue;
        const std::string html = readFile(tutorials / page).value_or("");
        EXPECT_NE(html.find("<title>"), std::string::npos) << page;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), reference); it != std::sregex_iterator(); ++it) {
            std::string target = (*it)[2];
            // A "//" or a ':' marks a scheme, a drive or a host, so any such target refers outside
            // the folder.
            EXPECT_EQ(target.find("//"), std::string::npos) << page << " refers outside the folder: " << target;
            EXPECT_EQ(target.find(':'), std::string::npos) << page << " refers outside the folder: " << target;
            // The part after '#' is dropped, and a link to a place within the same page, leaving
            // nothing, is skipped.
            target = target.substr(0, target.find('#'));
            if (target.empty())
                continue;
            EXPECT_TRUE(pages.count(target)) << page << " links to a missing page: " << target;
            if (page == "index.html")
                linkedFromIndex.insert(target);
        }
    }
    // Every page other than index.html must be linked from index.html itself; links from other
    // pages do not count.
    for (const auto& page : pages) {
        if (page != "index.html" && fs::path(page).extension() == ".html") {
            EXPECT_TRUE(linkedFromIndex.count(page)) << page << " is not linked from index.html";
        }
    }
}
