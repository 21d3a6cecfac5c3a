// The interpreter stand-in run as a real process, as the program runs it:
// "cmd /c <command>" started through the program's own process start, in a
// temporary game folder.
#include "support/GameFolder.h"
#include "support/ProcessRuns.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include "platform/os/Process.h"
#include "tools/cmd/Shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace ozo::testing;

namespace {

constexpr std::time_t anOldTime = 1'000'000'000; // 2001
// A sub-second part that is not zero, so comparing modified times checks that a copy keeps the
// nanoseconds as well as the seconds.
constexpr long someNanoseconds = 123'456'789;

// <tmp>/<game>/maps with a few maps, <tmp>/<game>/ozo with the interpreter.
struct Game {
    // Declared first so that it is built before game, maps and ozo, whose initializers use it:
    // members are built in declaration order, whatever the order of the initializer list.
    TempFolder t;
    std::string game;
    std::string maps;
    std::string ozo;

    // The folder name may hold a blank, which forces the tests to quote paths into it; the
    // interpreter, under the name cmd, is installed into ozo once maps exists.
    explicit Game(const std::string& gameFolderName = "Halo")
        : game(t / gameFolderName), maps(game + "/maps"), ozo(game + "/ozo")
    {
        fs::create_directories(maps);
        installCompanion("cmd", ozo);
    }

    // Writes a file (creating its folders) with an old last-modified time.
    std::string file(const std::string& path, const std::string& bytes, std::time_t seconds = anOldTime,
                     long nanoseconds = someNanoseconds) const
    {
        // The time is set after the bytes are written; the other way round the write would replace
        // it with the current time.
        writeFile(path, bytes);
        setModifiedTime(path, FileTime{seconds, nanoseconds});
        return path;
    }

    std::string script(const std::string& path, const std::string& body) const
    {
        file(path, "#!/bin/sh\n" + body);
        // replace leaves rwx for the owner and nothing for group or others; the execute bit is
        // what lets the process start run the "#!/bin/sh" script.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
        return path;
    }

    // "cmd /c <command>" from a folder (the application folder unless named).
    CommandLineRun cmd(const std::string& command, const std::string& folder = {}) const
    {
        // The working folder is the one named, or ozo when none is, so relative names in the cases
        // resolve against the application folder by default.
        return runCommandLineCapturingOutput("cmd /c " + command, folder.empty() ? ozo : folder, ozo);
    }

    // The file's bytes; empty when it cannot be read.
    std::string read(const std::string& path) const { return readFile(path).value_or(""); }
};

void expectCopiedWithItsTime(const std::string& source, const std::string& copy, const std::string& context)
{
    // ASSERT returns from this helper only, ending the checks of this pair; the caller's loop goes
    // on with its next case.
    ASSERT_TRUE(fs::is_regular_file(copy)) << context;
    EXPECT_EQ(readFile(copy), readFile(source)) << context;
    auto ts = modifiedTime(source), tc = modifiedTime(copy);
    ASSERT_TRUE(ts && tc);
    // The copy must carry the source's modified time, not the time at which it was made.
    EXPECT_EQ(*tc, *ts) << context;
}

} // namespace

// ---------------------------------------------------------------- copy

TEST(InterpreterCopy, CopiesKeepTheLastModifiedTime)
{
    // Commands and expected paths are functions of the Game because each case builds its own Game,
    // and so its own temporary paths, inside the loop; captureless lambdas convert to these plain
    // function pointers.
    struct Case {
        const char* name;
        std::string (*command)(const Game&);
        std::string (*copy)(const Game&);
    } cases[] = {
        {"into a folder named with a trailing separator",
         [](const Game& g) { return "copy \"" + g.maps + "/bloodgulch.map\" \"" + g.ozo + "/mapsbackup/\" /Y"; },
         [](const Game& g) { return g.ozo + "/mapsbackup/bloodgulch.map"; }},
        {"into a folder named without one",
         [](const Game& g) { return "copy \"" + g.maps + "/bloodgulch.map\" \"" + g.ozo + "/mapsbackup\" /Y"; },
         [](const Game& g) { return g.ozo + "/mapsbackup/bloodgulch.map"; }},
        {"onto a new file name in a folder with a blank",
         [](const Game& g) {
             return "copy \"" + g.maps + "/bloodgulch.map\" \"" + g.ozo + "/Downloaded Maps/mygulch.map\" /Y";
         },
         [](const Game& g) { return g.ozo + "/Downloaded Maps/mygulch.map"; }},
        {"through a folder name in another case",
         [](const Game& g) { return "copy \"" + g.maps + "/BloodGulch.MAP\" \"" + g.ozo + "/Mapsbackup/\" /Y"; },
         [](const Game& g) { return g.ozo + "/mapsbackup/bloodgulch.map"; }},
        {"with Windows separators relative to the current folder",
         [](const Game&) { return std::string("copy ..\\maps\\bloodgulch.map mapsbackup\\ /Y"); },
         [](const Game& g) { return g.ozo + "/mapsbackup/bloodgulch.map"; }},
        {"into the current folder when no destination is named",
         [](const Game&) { return std::string("copy ..\\maps\\bloodgulch.map"); },
         [](const Game& g) { return g.ozo + "/bloodgulch.map"; }},
    };
    // A fresh Game per case keeps one case's copy from satisfying the next. The source is 100,000
    // "m"s plus "end", so a copy that stops short or loses its tail shows. The cases cover a
    // folder named with and without a trailing separator, a new name in a folder with a blank, a
    // source and folder spelt in another case (the copy lands under the existing spellings),
    // backslashes relative to ozo, and no destination at all.
    for (const auto& c : cases) {
        Game g;
        const std::string source = g.file(g.maps + "/bloodgulch.map", std::string(100'000, 'm') + "end");
        fs::create_directories(g.ozo + "/mapsbackup");
        fs::create_directories(g.ozo + "/Downloaded Maps");
        CommandLineRun r = g.cmd(c.command(g));
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.errors;
        // Success is reported on standard output with a Windows line end, "\r\n".
        EXPECT_NE(r.output.find("1 file(s) copied.\r\n"), std::string::npos) << c.name << "\n" << r.output;
        expectCopiedWithItsTime(source, c.copy(g), c.name);
    }
}

TEST(InterpreterCopy, AWildcardCopiesEachMatchIntoTheFolderAndReplacesOlderCopies)
{
    Game g;
    // Distinct nanoseconds and a minute between the two sources give each map its own time, so
    // each copy is checked against its own source, not a shared time.
    const std::string a = g.file(g.maps + "/a10.map", "first map", anOldTime, 1);
    const std::string b = g.file(g.maps + "/B40.MAP", "second map", anOldTime + 60, 2);
    g.file(g.maps + "/mapnames.ini", "Maps\r\n");
    // An older backup of a10 already sits in the folder; with /Y the newer source replaces it.
    g.file(g.ozo + "/mapsbackup/a10.map", "an older backup of a10", anOldTime - 3600, 0);

    // "*.map" matches "B40.MAP" as well as "a10.map" but not mapnames.ini, and each copy keeps the
    // spelling of its source's name.
    CommandLineRun r = g.cmd("copy \"" + g.maps + "\\*.map\" \"" + g.ozo + "\\mapsbackup\\\" /Y");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.output.find("2 file(s) copied."), std::string::npos) << r.output;
    expectCopiedWithItsTime(a, g.ozo + "/mapsbackup/a10.map", "a10");
    expectCopiedWithItsTime(b, g.ozo + "/mapsbackup/B40.MAP", "b40");
    EXPECT_FALSE(fs::exists(g.ozo + "/mapsbackup/mapnames.ini"));
    // Nothing but the copies is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(g.ozo + "/mapsbackup"), fs::directory_iterator()), 2);
}

// Each case starts from two maps and checks the same four things: a nonzero status, the reason on
// standard error, the source unchanged, and no all.map or ".ozo-" file in maps or ozo. A wildcard
// onto one file name is refused when it matches two maps; a copy onto itself is caught when the
// destination differs only in case.
TEST(InterpreterCopy, FailuresSayWhyEndNonZeroAndLeaveFilesAlone)
{
    struct Case {
        const char* name;
        std::string (*command)(const Game&);
        const char* message;
    } cases[] = {
        {"missing source",
         [](const Game& g) { return "copy \"" + g.ozo + "/Mapsbackup/nothere.map\" \"" + g.maps + "/\" /Y"; },
         "cannot find the file"},
        {"missing destination folder with a trailing separator",
         [](const Game& g) { return "copy \"" + g.maps + "/bloodgulch.map\" \"" + g.ozo + "/nofolder/\" /Y"; },
         "cannot find the path"},
        {"file name in a missing folder",
         [](const Game& g) {
             return "copy \"" + g.maps + "/bloodgulch.map\" \"" + g.ozo + "/Downloaded Maps/x.map\" /Y";
         },
         "cannot find the path"},
        {"a file onto itself",
         [](const Game& g) { return "copy \"" + g.maps + "/bloodgulch.map\" \"" + g.maps + "/\" /Y"; },
         "onto itself"},
        {"a file onto itself under another case",
         [](const Game& g) {
             return "copy \"" + g.maps + "/bloodgulch.map\" \"" + g.maps + "/BLOODGULCH.map\" /Y";
         },
         "onto itself"},
        {"a wildcard that matches nothing",
         [](const Game& g) { return "copy \"" + g.maps + "/*.ppf\" \"" + g.ozo + "\" /Y"; },
         "cannot find the file"},
        {"several files onto one file",
         [](const Game& g) { return "copy \"" + g.maps + "/*.map\" \"" + g.ozo + "/all.map\" /Y"; },
         "several files"},
        {"no operand", [](const Game&) { return std::string("copy /Y"); }, "syntax"},
    };
    for (const auto& c : cases) {
        Game g;
        g.file(g.maps + "/bloodgulch.map", "the map");
        g.file(g.maps + "/wizard.map", "another map");
        CommandLineRun r = g.cmd(c.command(g));
        EXPECT_NE(r.status, 0) << c.name;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.name << ": " << r.errors;
        EXPECT_EQ(g.read(g.maps + "/bloodgulch.map"), "the map") << c.name;
        EXPECT_FALSE(fs::exists(g.ozo + "/all.map")) << c.name;
        // A failed copy leaves no half-written or temporary file behind.
        for (const auto& folder : {g.maps, g.ozo})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find(".ozo-"), std::string::npos) << c.name;
    }
}

// A read-only target (no write bit in its mode) is refused as Windows' copy
// refuses a file with the read-only attribute, whoever runs the copy: root,
// whom the system lets write any file, too.
TEST(InterpreterCopy, AReadOnlyTargetIsRefusedAndLeftAsItIs)
{
    // The read-only target is refused both when named alone and when reached through a wildcard;
    // SCOPED_TRACE tags each failure with the run it belongs to.
    for (bool wildcard : {false, true}) {
        SCOPED_TRACE(wildcard ? "a wildcard copy" : "a copy of one file");
        Game g;
        g.file(g.ozo + "/mapsbackup/bloodgulch.map", "the backup copy");
        g.file(g.ozo + "/mapsbackup/wizard.map", "wizard's backup copy");
        const std::string target = g.file(g.maps + "/bloodgulch.map", "the protected map");
        g.file(g.maps + "/wizard.map", "a modded wizard");
        // Mode r--r--r--: no write bit for anyone, the case the copy must refuse.
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                        fs::perm_options::replace);
        CommandLineRun r = g.cmd(wildcard ? "copy \"" + g.ozo + "/mapsbackup/*.map\" \"" + g.maps + "/\" /Y"
                                          : "copy \"" + g.ozo + "/mapsbackup/bloodgulch.map\" \"" + g.maps + "/\" /Y");
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.errors.find("Access is denied."), std::string::npos) << r.errors;
        EXPECT_EQ(g.read(target), "the protected map");
        // Masking with perms::all compares only the permission bits, so the refused copy must
        // leave the mode exactly as it was set.
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // In the wildcard run the refusal of one file does not stop the others: wizard.map is
        // still replaced by its backup.
        if (wildcard) {
            EXPECT_EQ(g.read(g.maps + "/wizard.map"), "wizard's backup copy") << "the other files are copied";
        }
    }
}

TEST(InterpreterCopy, WithoutSlashYAFileIsNotReplacedUnlessSomeoneSaysSo)
{
    Game g;
    g.file(g.maps + "/bloodgulch.map", "new content");
    g.file(g.ozo + "/mapsbackup/bloodgulch.map", "the backup");
    // The input is empty: nobody answers the question.
    CommandLineRun r = g.cmd("copy \"" + g.maps + "/bloodgulch.map\" \"" + g.ozo + "/mapsbackup\"");
    // Without /Y an existing destination brings an "Overwrite" question on standard output; with
    // no answer the copy fails and the backup keeps its bytes.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("Overwrite"), std::string::npos) << r.output;
    EXPECT_EQ(g.read(g.ozo + "/mapsbackup/bloodgulch.map"), "the backup");
}

// ---------------------------------------------------------------- echo

TEST(InterpreterEcho, RedirectionWritesTheTextWithCarriageReturnLineFeed)
{
    struct Case {
        const char* name;
        std::string (*command)(const std::string& file);
        const char* before; // the file's content beforehand, or null when it does not exist
        const char* after;
    } cases[] = {
        {"quoted target", [](const std::string& f) { return "Echo Maps>\"" + f + "\""; }, nullptr, "Maps\r\n"},
        // (an unquoted target must not hold a blank: the game folder of
        // these cases has one only when the target is quoted)
        {"unquoted target", [](const std::string& f) { return "Echo Maps>" + f; }, nullptr, "Maps\r\n"},
        {"replaces what was there", [](const std::string& f) { return "Echo Maps>\"" + f + "\""; },
         "Maps\r\nbloodgulch\r\n", "Maps\r\n"},
        {"blank before the redirection stays", [](const std::string& f) { return "echo Maps >\"" + f + "\""; },
         nullptr, "Maps \r\n"},
        {"appends", [](const std::string& f) { return "echo wizard>>\"" + f + "\""; }, "Maps\r\n",
         "Maps\r\nwizard\r\n"},
        {"empty line", [](const std::string& f) { return "echo.>\"" + f + "\""; }, nullptr, "\r\n"},
        {"redirection first", [](const std::string& f) { return ">\"" + f + "\" echo Maps"; }, nullptr, "Maps\r\n"},
    };
    for (const auto& c : cases) {
        // The command built around the dummy name "x" is looked at only for a quote, which picks
        // the folder name with a blank or the plain one.
        Game g(c.command("x").find('"') != std::string::npos ? "Halo CE" : "Halo");
        const std::string file = g.maps + "/mapnames.ini";
        // A null before means the file does not exist beforehand, so the case checks that the
        // redirection creates it.
        if (c.before)
            g.file(file, c.before);
        CommandLineRun r = g.cmd(c.command(file));
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.errors;
        EXPECT_EQ(g.read(file), c.after) << c.name;
        // Everything echoed goes into the file: nothing reaches standard output.
        EXPECT_EQ(r.output, "") << c.name;
    }
}

// The quoted text is echoed with its quotes, the escaped ">" without its caret, and no file "b" or
// "d" appears in the working folder ozo.
TEST(InterpreterEcho, QuotedOrEscapedGreaterThanIsText)
{
    Game g;
    CommandLineRun r = g.cmd("echo \"a>b\" c^>d");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "\"a>b\" c>d\r\n");
    EXPECT_FALSE(fs::exists(g.ozo + "/b"));
    EXPECT_FALSE(fs::exists(g.ozo + "/d"));
}

TEST(InterpreterEcho, ATargetInAMissingFolderFails)
{
    Game g;
    CommandLineRun r = g.cmd("Echo Maps>\"" + g.game + "/nofolder/mapnames.ini\"");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find("cannot find the path"), std::string::npos) << r.errors;
    // The failed redirection does not create the missing folder either.
    EXPECT_FALSE(fs::exists(g.game + "/nofolder"));
}

// ---------------------------------------------------------------- ren

TEST(InterpreterRename, GivesTheFileTheNewNameInItsFolder)
{
    Game g;
    g.file(g.maps + "/mymap.map", "my map");
    // The new name is a bare file name; the file keeps its folder and its bytes.
    CommandLineRun r = g.cmd("ren \"" + g.maps + "/mymap.map\" \"bloodgulch.map\"");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(g.read(g.maps + "/bloodgulch.map"), "my map");
    EXPECT_FALSE(fs::exists(g.maps + "/mymap.map"));

    // Only the case changes: the same file gets the new spelling.
    r = g.cmd("rename ..\\maps\\BLOODGULCH.MAP BloodGulch.map");
    EXPECT_EQ(r.status, 0) << r.errors;
    // Checking both spellings tells a rename to the new spelling apart from a file left as it was,
    // where the file system tells case apart.
    EXPECT_TRUE(fs::exists(g.maps + "/BloodGulch.map"));
    EXPECT_FALSE(fs::exists(g.maps + "/bloodgulch.map"));
}

// Each case must leave both files with their bytes and put no other.map in the game folder, so a
// failed ren neither replaces a file, even one named in another case, nor moves one out of its
// folder.
TEST(InterpreterRename, NeverReplacesAFileAndSaysWhyItFails)
{
    struct Case {
        const char* name;
        const char* arguments;
        const char* message;
    } cases[] = {
        {"the new name is taken", "mymap.map bloodgulch.map", "duplicate file name"},
        {"the new name is taken under another case", "mymap.map BLOODGULCH.MAP", "duplicate file name"},
        {"the file is missing", "nothere.map other.map", "cannot find the file"},
        {"the new name holds a folder", "mymap.map ..\\other.map", "syntax"},
        {"one name only", "mymap.map", "syntax"},
    };
    for (const auto& c : cases) {
        Game g;
        g.file(g.maps + "/mymap.map", "my map");
        g.file(g.maps + "/bloodgulch.map", "stock map");
        // The second argument runs the interpreter in maps, so the bare names of the cases name
        // files there.
        CommandLineRun r = g.cmd(std::string("ren ") + c.arguments, g.maps);
        EXPECT_NE(r.status, 0) << c.name;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.name << ": " << r.errors;
        EXPECT_EQ(g.read(g.maps + "/mymap.map"), "my map") << c.name;
        EXPECT_EQ(g.read(g.maps + "/bloodgulch.map"), "stock map") << c.name;
        EXPECT_FALSE(fs::exists(g.game + "/other.map")) << c.name;
    }
}

// ---------------------------------------------------------------- start

namespace {

// A desktop opener on the search path that records what it was given.
struct FakeOpener {
    // A reference: the opener must not outlive the Game it writes into.
    Game& g;
    std::string record;
    // Built after record, with PATH naming the temporary bin folder, where the interpreter then
    // finds the fake xdg-open.
    ScopedVariable path;

    explicit FakeOpener(Game& game)
        : g(game), record(game.t / "opened"),
          path("PATH", game.t / "bin")
    {
        // The script writes its arguments, each followed by "|", to record plus ".part" and only
        // then moves that file to record, so record appears complete or not at all and opened()
        // never reads a half-written list.
        g.script(g.t / "bin/xdg-open", "printf '%s|' \"$@\" > \"" + record + ".part\"\n/bin/mv \"" + record
                                           + ".part\" \"" + record + "\"\n");
    }

    // "(nothing opened)" matches no expected list, so the failure shows that the opener was never
    // run.
    std::string opened()
    {
        if (!waitForFile(record))
            return "(nothing opened)";
        return g.read(record);
    }
};

} // namespace

// Each expected list ends with "|" from the script's printf format. The cases show a relative name
// resolved against ozo, an empty title skipped, an unquoted path in another case handed on with
// its stored spelling, explorer.exe given an unquoted folder with blanks as one argument, and a
// document with every execute bit opened rather than run.
TEST(InterpreterStart, OpensFoldersAndDocumentsWithTheDesktopOpener)
{
    struct Case {
        const char* name;
        std::string (*command)(const Game&);
        std::string (*opened)(const Game&);
    } cases[] = {
        {"the Tutorials folder by its relative name", [](const Game&) { return std::string("start Tutorials"); },
         [](const Game& g) { return g.ozo + "/Tutorials|"; }},
        {"a document with a blank in its path, after an empty title",
         [](const Game& g) { return "start \"\" \"" + g.t / "My Maps/mapnames.ini\""; },
         [](const Game& g) { return g.t / "My Maps/mapnames.ini|"; }},
        {"a document named without quotes and in another case",
         [](const Game& g) { return "Start " + g.maps + "/MapNames.INI"; },
         [](const Game& g) { return g.maps + "/mapnames.ini|"; }},
        {"explorer.exe with an unquoted folder that holds blanks",
         [](const Game& g) { return "explorer.exe " + g.t / "My Maps/"; },
         [](const Game& g) { return g.t / "My Maps/|"; }},
        {"a document with the execute bit (as on a shared Windows disk)",
         [](const Game& g) { return "start \"\" \"" + g.maps + "/executable.ini\""; },
         [](const Game& g) { return g.maps + "/executable.ini|"; }},
    };
    for (const auto& c : cases) {
        Game g;
        fs::create_directories(g.ozo + "/Tutorials");
        g.file(g.maps + "/mapnames.ini", "Maps\r\n");
        g.file(g.t / "My Maps/mapnames.ini", "Maps\r\n");
        g.file(g.maps + "/executable.ini", "Maps\r\n");
        // perms::all with replace gives the file rwx for everyone.
        fs::permissions(g.maps + "/executable.ini", fs::perms::all, fs::perm_options::replace);
        FakeOpener opener(g);
        CommandLineRun r = g.cmd(c.command(g));
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.errors;
        EXPECT_EQ(opener.opened(), c.opened(g)) << c.name;
    }
}

TEST(InterpreterStart, StartsAProgramWithoutWaitingForIt)
{
    Game g;
    const std::string started = g.t / "started";
    const std::string release = g.t / "release";
    const std::string ended = g.t / "ended";
    // The tool records its arguments at once, then waits for the release file, checking 200 times
    // every 0.05 seconds (about 10 seconds at most), before it writes ended.
    g.script(g.ozo + "/tool", "printf '%s|' \"$@\" > \"" + started + "\"\n"
                              "i=0; while [ ! -e \"" + release + "\" ] && [ $i -lt 200 ]; do /bin/sleep 0.05; i=$((i+1)); done\n"
                              "echo done > \"" + ended + "\"\n");
    // The quoted "a title" is dropped; the program gets "one argument" and two.
    CommandLineRun r = g.cmd("start \"a title\" tool \"one argument\" two");
    EXPECT_EQ(r.status, 0) << r.errors;
    ASSERT_TRUE(waitForFile(started));
    EXPECT_EQ(g.read(started), "one argument|two|");
    // The tool still waits for release here, so a status already returned shows that start did not
    // wait for it to end.
    EXPECT_FALSE(fs::exists(ended)) << "start waited for the program";
    // The temporary ofstream closes at the end of the statement, so release exists once this line
    // is done.
    std::ofstream(release) << "go";
    EXPECT_TRUE(waitForFile(ended));
}

// In the first case PATH names an empty bin folder, so no opener can be found; in the others an
// opener is installed but must not be called.
TEST(InterpreterStart, FailsWithAMessageWhenNothingCanBeOpenedOrStarted)
{
    struct Case {
        const char* name;
        const char* command;
        bool opener;
        const char* message;
    } cases[] = {
        {"no desktop opener installed", "start Tutorials", false, "opener"},
        {"a missing file", "start nothere.txt", true, "cannot find the file"},
        {"only a title", "start \"Tutorials\"", true, "title"},
        {"nothing at all", "start", true, "start"},
    };
    for (const auto& c : cases) {
        Game g;
        fs::create_directories(g.ozo + "/Tutorials");
        fs::create_directories(g.t / "bin");
        std::optional<FakeOpener> opener;
        std::optional<ScopedVariable> emptyPath;
        if (c.opener)
            opener.emplace(g);
        else
            emptyPath.emplace("PATH", g.t / "bin");
        CommandLineRun r = g.cmd(c.command);
        EXPECT_NE(r.status, 0) << c.name;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.name << ": " << r.errors;
        if (opener) {
            // start does not wait for what it opens, so a pause gives a wrongly started opener
            // time to write record before the check.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_FALSE(fs::exists(opener->record)) << c.name;
        }
    }
}

// ---------------------------------------------------------------- programs

TEST(InterpreterPrograms, StartsAToolByNameFromTheApplicationFolderAndEndsWithItsStatus)
{
    Game g;
    const std::string record = g.t / "arguments";
    // The script records its arguments, then its working folder, then ends with status 3.
    g.script(g.ozo + "/ApplyPPF3", "printf '%s|' \"$@\" > \"" + record + "\"\npwd >> \"" + record + "\"\nexit 3\n");
    CommandLineRun r = g.cmd("ApplyPPF3 a ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf");
    // The tool is found by its bare name in ozo, runs there, gets its arguments unchanged,
    // backslashes included, and its status 3 becomes the interpreter's.
    EXPECT_EQ(r.status, 3) << r.errors;
    EXPECT_EQ(g.read(record), "a|..\\maps\\bloodgulch.map|..\\maps\\mod.ppf|" + g.ozo + "\n");
}

TEST(InterpreterPrograms, NeverHandsTextToAShell)
{
    Game g;
    const std::string record = g.t / "arguments";
    g.script(g.ozo + "/MakePPF3", "printf '%s|' \"$@\" > \"" + record + "\"\n");
    // Each shell construct reaches the tool as plain text: quotes are dropped ("$(touch pwned1)"
    // is one word) and blanks split the rest. The unquoted "&" is a connector, so the echo after
    // it runs as a second command and prints its text literally.
    CommandLineRun r = g.cmd("MakePPF3 \"$(touch pwned1)\" ;touch pwned2 `touch pwned3` & echo $(touch pwned4)");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(g.read(record), "$(touch pwned1)|;touch|pwned2|`touch|pwned3`|");
    EXPECT_EQ(r.output, "$(touch pwned4)\r\n");
    // None of the constructs ran: no file they name exists in ozo.
    for (const char* name : {"pwned1", "pwned2", "pwned3", "pwned4"})
        EXPECT_FALSE(fs::exists(g.ozo + "/" + name)) << name;
}

TEST(InterpreterPrograms, AnUnknownProgramFailsAsOnWindows)
{
    Game g;
    CommandLineRun r = g.cmd("NoSuchTool a b");
    // Windows' 9009 (unknownProgramStatus), which a process status cannot hold.
    EXPECT_EQ(r.status, ozo::cmd::unknownProgramExitStatus);
    // The message names the program in quotes, as Windows does.
    EXPECT_NE(r.errors.find("'NoSuchTool' is not recognized"), std::string::npos) << r.errors;
}

// ---------------------------------------------------------------- folders, conditions, chaining, exit

TEST(InterpreterCommands, FoldersConditionsChainsAndExitStatus)
{
    // The cases share one Game but each runs as its own process from ozo, so a cd in one case does
    // not carry to the next, while the folder made by md is checked after the loop.
    Game g;
    g.file(g.maps + "/bloodgulch.map", "map");
    struct Case {
        std::string command;
        int status;
        std::string output;
    } cases[] = {
        {"md \"" + g.ozo + "/Downloaded Maps/sub\" && echo made", 0, "made\r\n"},
        {"mkdir ..\\maps", 1, ""},
        {"if exist ..\\MAPS\\BloodGulch.map echo there", 0, "there\r\n"},
        // As on Windows, the blank before "&" belongs to the echoed text.
        {"if not exist ..\\maps\\*.ppf echo none & echo both", 0, "none \r\nboth\r\n"},
        {"if exist ..\\maps\\nothere.map echo there & echo both", 0, ""},
        {"cd /d ..\\maps && cd", 0, g.maps + "\r\n"},
        {"cd \"" + g.game + "/nofolder\" || echo failed", 1, "failed\r\n"},
        {"exit 3", 3, ""},
        {"exit /b 300", ozo::cmd::outOfRangeExitStatus, ""},
        {"echo a | more", 1, ""},
        {"rem copy a b & echo not run", 0, ""},
        {"for %f in (*) do echo %f", 1, ""},
    };
    // Traced: mkdir of an existing folder ends with 1; if exist matches in any case; a false
    // condition runs nothing more on its line, "& echo both" included; cd /d and then cd prints
    // the maps folder; exit /b 300 gives outOfRangeExitStatus; a pipe and a for loop end with 1
    // and print nothing; rem takes the rest of its line.
    for (const auto& c : cases) {
        CommandLineRun r = g.cmd(c.command);
        EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.errors;
        EXPECT_EQ(r.output, c.output) << c.command;
    }
    EXPECT_TRUE(fs::is_directory(g.ozo + "/Downloaded Maps/sub"));
}

TEST(InterpreterCommands, WithoutSlashCItPrintsItsUsageAndFails)
{
    Game g;
    // Plain "cmd", without /c: the usage text goes to standard error and the status is nonzero.
    CommandLineRun r = runCommandLineCapturingOutput("cmd", g.ozo, g.ozo);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find("Usage: cmd /c"), std::string::npos) << r.errors;
}

// ---------------------------------------------------------------- batch files

namespace {

// Puts "\r" before every "\n", so "a\nb\n" becomes "a\r\nb\r\n", the line ends of a Windows batch
// file; a "\r" already present is not looked at.
std::string crlf(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

} // namespace

// The game folder holds a blank, so the %~dp0 paths stay quoted, and the working folder is the
// game folder, not ozo. Traced: args.txt gets "steps.bat first argument second" (%~1 loses its
// quotes); goto skips the line under it; >nul hides the copy's report; exit /b 4 ends the file
// with status 4 before its last line; @echo off keeps the output empty.
TEST(InterpreterBatch, RunsABatchFileLineByLine)
{
    Game g("Halo CE");
    g.file(g.maps + "/bloodgulch.map", "map");
    g.file(g.ozo + "/steps.bat", crlf("@echo off\n"
                                       "rem Steps that the companion batch files use.\n"
                                       ":: a comment\n"
                                       "if not exist \"%~dp0made\" md \"%~dp0made\"\n"
                                       "echo %~nx0 %~1 %2>\"%~dp0made\\args.txt\"\n"
                                       "goto skip\n"
                                       "echo not run>\"%~dp0made\\skipped.txt\"\n"
                                       ":skip\n"
                                       "copy \"%~dp0..\\maps\\*.map\" \"%~dp0made\\\" >nul\n"
                                       "exit /b 4\n"
                                       "echo not run>\"%~dp0made\\after-exit.txt\"\n"));
    // The way the program starts a batch file: its path as the command line.
    CommandLineRun r =
        runCommandLineCapturingOutput("\"" + g.ozo + "/steps.bat\" \"first argument\" second", g.game, g.ozo);
    EXPECT_EQ(r.status, 4) << r.errors;
    EXPECT_EQ(g.read(g.ozo + "/made/args.txt"), "steps.bat first argument second\r\n");
    EXPECT_EQ(g.read(g.ozo + "/made/bloodgulch.map"), "map");
    EXPECT_FALSE(fs::exists(g.ozo + "/made/skipped.txt"));
    EXPECT_FALSE(fs::exists(g.ozo + "/made/after-exit.txt"));
    EXPECT_EQ(r.output, "");
}

TEST(InterpreterBatch, EndsWithTheStatusOfItsLastCommand)
{
    Game g;
    // A failed copy does not stop the file: the echo after it still runs, and the status is
    // nonzero.
    g.file(g.ozo + "/fails.bat", crlf("@echo off\ncopy nothere.map elsewhere.map\necho still runs\n"));
    CommandLineRun r = g.cmd("fails.bat");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("still runs"), std::string::npos);

    // A goto to a missing label is reported with the label's name, and the echo after it does not
    // run.
    g.file(g.ozo + "/label.bat", crlf("goto nowhere\necho not run\n"));
    r = g.cmd("label.bat");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find("nowhere"), std::string::npos) << r.errors;
    EXPECT_EQ(r.output, "");
}

// ---------------------------------------------------------------- started from a shell

TEST(InterpreterFromAShell, ASingleArgumentAfterSlashCIsTheCommandLine)
{
    ::unsetenv("OZO_RAW_ARGUMENTS"); // as a shell starts it: the arguments only
    // The arguments as a shell would hand them over, and the file the copy must make.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* copy; // the file the copy makes
    };
    // argv reaches the interpreter as separate arguments. One argument after /c is the whole line;
    // /d before /C is skipped; a quoted line loses its outer pair; several arguments are taken one
    // word each, so "blood gulch.map" stays one name despite its blank.
    for (const Case& c : std::vector<Case>{
             {"the whole line as one argument", {"/c", "copy \"blood gulch.map\" \"a copy.map\" /Y"}, "a copy.map"},
             {"after another switch", {"/d", "/C", "copy \"blood gulch.map\" second.map /Y"}, "second.map"},
             {"a quoted line, as cmd /c takes it", {"/c", "\"copy \"blood gulch.map\" third.map /Y\""}, "third.map"},
             {"several arguments, each one word", {"/c", "copy", "blood gulch.map", "fourth.map", "/Y"}, "fourth.map"},
         }) {
        Game g;
        g.file(g.maps + "/blood gulch.map", "the map");
        std::vector<std::string> argv = {g.ozo + "/cmd"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // The copies run in maps, so the bare names name files there.
        ProgramRun r = runProgramDirectly(argv, g.maps);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.output << r.errors;
        EXPECT_EQ(g.read(g.maps + "/" + c.copy), "the map") << c.name;
    }

    Game g;
    // A single argument still splits at "&": both echoes run, and the blank before "&" stays in
    // the first one's output.
    ProgramRun echoed = runProgramDirectly({g.ozo + "/cmd", "/c", "echo \"a b\" & echo c"}, g.maps);
    EXPECT_EQ(echoed.status, 0) << echoed.errors;
    EXPECT_EQ(echoed.output, "\"a b\" \r\nc\r\n");
}

TEST(InterpreterCopy, AFileSizeLimitIsAnErrorThatLeavesNoTemporaryFile)
{
    Game g;
    // The map is 300,000 bytes and the limit handed to runProgramDirectly is 100,000, so the copy
    // cannot finish.
    g.file(g.maps + "/bloodgulch.map", std::string(300000, 'm'));
    g.file(g.ozo + "/mapsbackup/bloodgulch.map", "the backup");
    const std::string copy = "copy bloodgulch.map \"" + g.ozo + "/mapsbackup/\" /Y";
    ProgramRun r = runProgramDirectly({g.ozo + "/cmd", "/c", copy}, g.maps, 100000);
    // The limit must surface as an error of the copy, with "too large" in its output, not as the
    // process ending by a signal.
    ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    EXPECT_NE(r.status, 0);
    EXPECT_NE((r.output + r.errors).find("too large"), std::string::npos) << r.output << r.errors;
    // The existing backup keeps its bytes and is the only entry left in mapsbackup, so no
    // temporary file remains.
    EXPECT_EQ(g.read(g.ozo + "/mapsbackup/bloodgulch.map"), "the backup");
    for (const auto& entry : fs::directory_iterator(g.ozo + "/mapsbackup"))
        EXPECT_EQ(entry.path().filename().string(), "bloodgulch.map");
}
