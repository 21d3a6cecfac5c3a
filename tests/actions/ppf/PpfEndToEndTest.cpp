// The PPF windows' steps through real processes: the command interpreter
// (the stand-in on POSIX, cmd.exe on Windows) copies, our ApplyPPF3 and
// MakePPF3 patch, on a temporary game folder.
#include "actions/maps/MapActions.h"
#include "actions/ppf/PpfActions.h"
#include "support/GameFolder.h"
#include "support/ProcessRuns.h"
#include "support/RecordingPlatform.h"
#ifndef _WIN32
#include "support/TerminalOnInput.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace ozo;
using namespace ozo::testing;

namespace {

struct PpfEndToEnd : ::testing::Test {
    GameFolder g;
    RecordingPlatform p{g.app};
    std::string stock;
    std::string modified;

    void SetUp() override
    {
        g.writeMap("bloodgulch", 64 * 1024);
        stock = g.read(g.maps + "bloodgulch.map");
        copyFile(g.maps + "bloodgulch.map", pathIn(g.app, "mapsbackup/bloodgulch.map"));
        modified = stock;
        for (std::size_t at : {100u, 5000u, 40000u, 65000u})
            modified.replace(at, 7, "CHANGED");
    }
};

} // namespace

TEST_F(PpfEndToEnd, MakeApplyAndUndoThroughTheHandlers)
{
    const std::string modifiedMap = g.write("Work/my bloodgulch.map", modified);
    ppf::makePatch(p, modifiedMap, "bloodgulch", "my mod");
    EXPECT_TRUE(p.messages.empty()) << p.messages.front();
    const std::string patch = pathIn(g.app, "ppf/my mod.ppf");
    ASSERT_TRUE(g.exists(patch));
    EXPECT_FALSE(g.exists(pathIn(g.app, "ppf/my bloodgulch.map"))) << "the copy of the modified map is removed";
    EXPECT_EQ(g.read(modifiedMap), modified);

    ppf::applyPatch(p, patch, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Patch successfully applied"});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), modified);
    EXPECT_FALSE(g.exists(g.maps + "my mod.ppf")) << "the temporary copy is removed";

    ppf::undoPatch(p, patch, "bloodgulch");
    EXPECT_EQ(p.messages.back(), "Patch successfully Undone");
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), stock);

    // Undo wrote the map back (a new time) with its backup's bytes: Check
    // compares the bytes and calls it original.
    p.messages.clear();
    g.setModifiedTime(g.maps + "bloodgulch.map", g.modifiedTime(pathIn(g.app, "mapsbackup/bloodgulch.map")) + 60);
    maps::checkMap(p, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"bloodgulch is original"});

    // Undoing again finds the map without the patch: nothing to do, and the
    // handler says so instead of reporting success.
    p.messages.clear();
    ppf::undoPatch(p, patch, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"my mod.ppf is already undone on bloodgulch.map. Nothing was changed."});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), stock);
}

TEST_F(PpfEndToEnd, AddUndoDataRecreatesAPatchThatCanBeUndone)
{
    // A patch without undo data, as downloaded.
    const std::string modifiedMap = g.write("Work/modified.map", modified);
    const std::string plain = pathIn(g.app, "ppf/plain.ppf");
    auto made = runCommandLine("\"" + pathIn(g.app, std::string("MakePPF3") + programSuffix) + "\" c \"" + g.maps
                               + "bloodgulch.map\" \"" + modifiedMap + "\" \"" + plain + "\"");
    ASSERT_TRUE(made) << made.reason();
    ASSERT_EQ(*made, 0);

    g.write("maps/bloodgulch.map", "something else entirely");
    p.answers = {true}; // the map differs from its backup copy: replace it
    ppf::addUndoData(p, plain, "bloodgulch");
    EXPECT_EQ(p.questions.size(), 1u);
    EXPECT_EQ(p.messages, std::vector<std::string>{"Successfully created to PPF folder in OZO folder"});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), modified) << "the backup copy with the patch applied";
    const std::string recreated = pathIn(g.app, "ppf/newplain.ppf");
    ASSERT_TRUE(g.exists(recreated));

    ppf::undoPatch(p, recreated, "bloodgulch");
    EXPECT_EQ(p.messages.back(), "Patch successfully Undone");
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), stock);
}

#ifndef _WIN32
TEST_F(PpfEndToEnd, AMismatchedPatchIsRefusedWithoutAQuestionOnTheProgramsTerminal)
{
    // The program was started from a terminal. ApplyPPF3 asks "Go on
    // anyway?" only on a terminal of its own; started by the program it
    // reads the null device and refuses, while the window waits for it.
    TerminalOnInput terminal;
    ASSERT_TRUE(terminal.ready()) << "no pseudo-terminal";
    const std::string modifiedMap = g.write("Work/modified.map", modified);
    ppf::makePatch(p, modifiedMap, "bloodgulch", "my mod");
    ASSERT_TRUE(p.messages.empty()) << p.messages.front();
    std::string other = stock;
    other.replace(0x9400, 5, "OTHER"); // the validation block no longer matches
    g.write("maps/bloodgulch.map", other);

    std::atomic<bool> done{false};
    std::thread handler([&] {
        ppf::applyPatch(p, pathIn(g.app, "ppf/my mod.ppf"), "bloodgulch");
        done = true;
    });
    bool answered = false;
    for (int i = 0; i < 1000 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
        answered = true; // the tool asked on the terminal: say no, so that the test ends
        EXPECT_TRUE(terminal.type("n"));
    }
    handler.join();
    EXPECT_FALSE(answered) << "ApplyPPF3 waited for an answer on the program's terminal";
    EXPECT_EQ(p.messages,
              std::vector<std::string>{"Applying my mod.ppf to bloodgulch.map failed (the patch was not made for this "
                                       "map). The map was left as it was."});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), other);
}
#endif

#ifndef _WIN32
// A disk that fills up while ApplyPPF3 works (a file-size limit between the
// patch's records): the message says the map is partly patched and what to
// do, and applying again finishes the patch.
TEST_F(PpfEndToEnd, AnApplyCutShortIsReportedAndFinishedByApplyingAgain)
{
    const std::string modifiedMap = g.write("Work/my bloodgulch.map", modified);
    ppf::makePatch(p, modifiedMap, "bloodgulch", "my mod");
    const std::string patch = pathIn(g.app, "ppf/my mod.ppf");
    ASSERT_TRUE(g.exists(patch));

    {
        // Records at 100 and 5000 fit under the limit; those at 40000 and
        // 65000 do not. The patch itself is far smaller.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 20000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        ppf::applyPatch(p, patch, "bloodgulch");
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(p.messages, std::vector<std::string>{
                              "Applying my mod.ppf to bloodgulch.map stopped part-way (a write failed). bloodgulch.map "
                              "is partly patched: apply the patch again to finish, undo it to go back, or use Restore "
                              "to put the map's backup copy back."});
    const std::string partly = g.read(g.maps + "bloodgulch.map");
    EXPECT_EQ(partly.substr(100, 7), "CHANGED");
    EXPECT_EQ(partly.substr(40000, 7), stock.substr(40000, 7));

    p.messages.clear();
    ppf::applyPatch(p, patch, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Patch successfully applied"});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), modified);

    p.messages.clear();
    ppf::applyPatch(p, patch, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"my mod.ppf is already applied to bloodgulch.map. Nothing was changed."});
}
#endif

TEST_F(PpfEndToEnd, AddUndoDataAsksAndNoKeepsTheMapsOwnChanges)
{
    const std::string modifiedMap = g.write("Work/modified.map", modified);
    ppf::makePatch(p, modifiedMap, "bloodgulch", "my mod");
    ASSERT_TRUE(p.messages.empty()) << p.messages.front();
    std::string edited = stock;
    edited.replace(300, 9, "MY OWN ED");
    g.write("maps/bloodgulch.map", edited);
    g.setModifiedTime(g.maps + "bloodgulch.map", g.modifiedTime(pathIn(g.app, "mapsbackup/bloodgulch.map")) + 60);

    ppf::addUndoData(p, pathIn(g.app, "ppf/my mod.ppf"), "bloodgulch"); // answered No
    ASSERT_EQ(p.questions.size(), 1u);
    EXPECT_NE(p.questions[0].find("bloodgulch.map will be lost"), std::string::npos) << p.questions[0];
    EXPECT_TRUE(p.messages.empty());
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), edited);
    EXPECT_FALSE(g.exists(pathIn(g.app, "ppf/newmy mod.ppf")));
    EXPECT_FALSE(g.exists(g.maps + "my mod.ppf")) << "the patch's copy is removed";
}

// A player who backed up after patching: the backup copy holds the patch, and
// undo data made from it would undo nothing.
TEST_F(PpfEndToEnd, AddUndoDataRefusesABackupCopyThatHoldsThePatch)
{
    const std::string modifiedMap = g.write("Work/modified.map", modified);
    ppf::makePatch(p, modifiedMap, "bloodgulch", "my mod");
    const std::string patch = pathIn(g.app, "ppf/my mod.ppf");
    ppf::applyPatch(p, patch, "bloodgulch");
    ASSERT_EQ(p.messages, std::vector<std::string>{"Patch successfully applied"});
    copyFile(g.maps + "bloodgulch.map", pathIn(g.app, "mapsbackup/bloodgulch.map"));

    p.messages.clear();
    p.answers = {true};
    ppf::addUndoData(p, patch, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"The backup copy of bloodgulch.map already holds my mod.ppf, so no "
                                                   "undo data can be made from it. Nothing was changed."});
    EXPECT_TRUE(p.questions.empty());
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), modified);
    EXPECT_FALSE(g.exists(pathIn(g.app, "ppf/newmy mod.ppf")));
}

TEST_F(PpfEndToEnd, MakePpfRefusesAMapThatHoldsTheBackupsBytes)
{
    const std::string copy = g.write("Work/copy of bloodgulch.map", stock);
    g.setModifiedTime(copy, 1300000000); // another time, the same bytes
    ppf::makePatch(p, copy, "bloodgulch", "nothing");
    EXPECT_EQ(p.messages, std::vector<std::string>{"copy of bloodgulch.map holds the same bytes as the backup copy of "
                                                   "bloodgulch.map, so a patch from one to the other would change "
                                                   "nothing. No patch was made."});
    EXPECT_FALSE(g.exists(pathIn(g.app, "ppf/nothing.ppf")));
    EXPECT_FALSE(g.exists(pathIn(g.app, "ppf/copy of bloodgulch.map")));
}

// ApplyPPF3 refuses to undo a PPF 1.0 patch (the format holds no undo data)
// with the status of a damaged patch: the message says which it is.
TEST_F(PpfEndToEnd, UndoOfAPpf1PatchSaysThatTheFormatHoldsNoUndoData)
{
    std::string patch = std::string("PPF10") + '\0' + std::string(50, ' ');
    const char record[] = {100, 0, 0, 0, 7}; // offset 100, 7 bytes
    patch.append(record, sizeof record);
    patch += "CHANGED";
    const std::string path = g.write("Work/old.ppf", patch);
    ppf::applyPatch(p, path, "bloodgulch");
    ASSERT_EQ(p.messages, std::vector<std::string>{"Patch successfully applied"});
    const std::string patched = g.read(g.maps + "bloodgulch.map");
    ASSERT_EQ(patched.substr(100, 7), "CHANGED");

    p.messages.clear();
    ppf::undoPatch(p, path, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Undoing old.ppf on bloodgulch.map failed: old.ppf is a PPF 1.0 "
                                                   "patch, and this format holds no undo data, so it cannot be "
                                                   "undone. The map was left as it was; use Restore to put its "
                                                   "backup copy back."});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), patched);
}

#ifndef _WIN32
TEST_F(PpfEndToEnd, ANamedPipeChosenAsThePatchIsNotARegularFile)
{
    const std::string pipe = pathIn(g.temp.path(), "mod.ppf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ppf::applyPatch(p, pipe, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Can't use \"" + pipe + "\": it is not a regular file."});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), stock);
}

// ApplyPPF3 killed (here by a stand-in that kills itself, before or after the
// real tool's run): its status says nothing of the map, so the map is tested
// with the real tool and the message says what it holds.
TEST_F(PpfEndToEnd, AKilledApplySaysWhatTheTestFindsInTheMap)
{
    const std::string modifiedMap = g.write("Work/my bloodgulch.map", modified);
    ppf::makePatch(p, modifiedMap, "bloodgulch", "my mod");
    const std::string patch = pathIn(g.app, "ppf/my mod.ppf");
    ASSERT_TRUE(g.exists(patch));
    const std::string tool = pathIn(g.app, "ApplyPPF3");
    const std::string real = pathIn(g.app, "ApplyPPF3.real");
    std::filesystem::rename(tool, real);
    const auto killedTool = [&](const std::string& beforeTheKill) {
        writeFile(tool, "#!/bin/sh\ncase \"$1\" in\n  t) exec \"" + real + "\" \"$@\" ;;\nesac\n" + beforeTheKill
                            + "kill -9 $$\n");
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    };

    killedTool("");
    ppf::applyPatch(p, patch, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Applying my mod.ppf to bloodgulch.map was cut short (exit status "
                                                   "137). bloodgulch.map holds none of my mod.ppf: it is as it was."});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), stock);

    p.messages.clear();
    killedTool("\"" + real + "\" \"$@\"\n");
    ppf::applyPatch(p, patch, "bloodgulch");
    EXPECT_EQ(p.messages, std::vector<std::string>{"Applying my mod.ppf to bloodgulch.map was cut short (exit status "
                                                   "137). bloodgulch.map holds the whole of my mod.ppf: the patch is "
                                                   "applied."});
    EXPECT_EQ(g.read(g.maps + "bloodgulch.map"), modified);
    EXPECT_FALSE(g.exists(g.maps + "my mod.ppf")) << "the temporary copy is removed";
}
#endif
