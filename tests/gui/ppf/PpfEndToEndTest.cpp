// The PPF windows' steps through real processes: the command interpreter
// (the stand-in on POSIX, cmd.exe on Windows) copies, our ApplyPPF3 and
// MakePPF3 patch, on a temporary game folder.
#include "gui/ppf/PpfActions.h"
#include "support/GameFolder.h"
#include "support/ProcessRuns.h"
#include "support/RecordingPlatform.h"
#ifndef _WIN32
#include "support/TerminalOnInput.h"

#include <csignal>
#include <sys/resource.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    ppf::addUndoData(p, plain, "bloodgulch");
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
