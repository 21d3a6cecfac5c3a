// ApplyPPF3 and MakePPF3 as real processes on generated files: round trips,
// the exact bytes of created patches, hand-built 1.0 and 2.0 patches,
// malformed patches that must leave the target as it was, exit statuses and
// the one-line errors.
#include "tools/ppf/PpfTestSupport.h"
#include "support/ProcessRuns.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"
#include "tools/ppf/PpfFormat.h"

#include "core/PatchFacts.h"
#include "core/WorkProgress.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#ifndef _WIN32
#include <csignal>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#endif

#ifdef _WIN32
#include "support/WindowsFiles.h"
#endif

#include <gtest/gtest.h>

using namespace ozo::ppf;
using namespace ozo::ppf::testing;
namespace fs = std::filesystem;

namespace {

// Outcome of one tool run: the exit status and everything the tool wrote to standard output and
// standard error.
struct ToolRun {
    // Stays -1 where onTerminal cannot start the tool or type the answer, and where the tool did
    // not end by exiting.
    int status = -1;
    std::string out, err;
};

// Fixture for all the tool tests: each test gets its own TempFolder, and every run starts with
// that folder as its working directory. The tests compare the folder's listing, so a stray file
// left by a tool shows up as a failure.
class Tools : public ::testing::Test {
protected:
    // Holds every input, patch and target of the test. Paths are built as dir / name, and write
    // and read work on names relative to it.
    ozo::testing::TempFolder dir;

#ifdef _WIN32
    // On Windows the tools start from a copy in the test's own temporary
    // folder, by a Windows path: the build lays them beside this program
    // ("ppf-tools"), and a build folder is no place to start them from under
    // Wine, which reaches it only through its Z: drive.
    void SetUp() override
    {
        // The copies go into a "tools" subfolder. That is why
        // FilesOfDifferentSizesAreRefusedAndNothingIsWritten leaves out an entry named "tools"
        // when it counts files.
        std::filesystem::create_directory(dir.path() / "tools");
        // The built executables are looked up in the "ppf-tools" folder beside the test program,
        // and both are copied before any test body runs.
        const std::string built = ozo::testing::pathIn(ozo::testing::testProgramFolder(), "ppf-tools");
        for (const char* tool : {"ApplyPPF3.exe", "MakePPF3.exe"})
            ozo::testing::copyFile(ozo::testing::pathIn(built, tool), dir / ("tools/" + std::string(tool)));
    }
    // Gives the copied executable inside this test's folder, with ".exe" added, so each test
    // starts its own copy.
    std::string tool(const char* name) const { return dir / ("tools/" + std::string(name) + ".exe"); }
#else
    // The paths come from the OZO_APPLYPPF3 and OZO_MAKEPPF3 macros. Any name other than
    // "ApplyPPF3" gives MakePPF3.
    static std::string tool(const char* name) { return name == std::string("ApplyPPF3") ? OZO_APPLYPPF3 : OZO_MAKEPPF3; }
#endif

    // The tool started straight from the test's folder, with the null device
    // as its input; its output and errors captured.
    ToolRun run(const std::string& program, const std::vector<std::string>& args) const
    {
        // argv[0] is the program path and the test's arguments follow it unchanged.
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        // The third argument is left empty here; other tests pass a file-size limit in that place.
        // The fourth argument is a two-minute timeout.
        const ozo::testing::ProgramRun r =
            ozo::testing::runProgramDirectly(argv, dir.str(), std::nullopt, std::chrono::minutes(2));
        // A hang fails the test, but the result is still returned, so the caller's own checks
        // report too.
        EXPECT_FALSE(r.timedOut) << program << " was still running after two minutes";
        return ToolRun{r.status, r.output, r.errors};
    }
    // Both wrappers pick the tool by name; apply runs ApplyPPF3 and make runs MakePPF3.
    ToolRun apply(const std::vector<std::string>& args) { return run(tool("ApplyPPF3"), args); }
    ToolRun make(const std::vector<std::string>& args) { return run(tool("MakePPF3"), args); }

    // write returns the full path of the file it wrote, which the tests pass straight to the tools
    // as an argument. read returns the file's bytes.
    std::string write(const std::string& name, const std::string& bytes) { return dir.write(name, bytes); }
    std::string read(const std::string& name) { return dir.read(name); }

    // The error is one line that names the program.
    static void expectOneLineError(const ToolRun& r, const char* program)
    {
        // rfind with position 0 can match only at the start, so this checks that the text begins
        // with "ApplyPPF3: " or "MakePPF3: ".
        EXPECT_EQ(r.err.rfind(std::string(program) + ": ", 0), 0u) << r.err;
        // Exactly one newline character, so a message split over two lines, or one with no line
        // ending, fails.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
};

// Each test seeds its own mt19937_64, so the same seed gives the same files on every run and a
// failure can be repeated.
std::string makeFile(std::mt19937_64& random, std::size_t n) { return randomBytes(random, n); }

} // namespace

TEST_F(Tools, CreateApplyUndoRoundTripWithUndoData)
{
    std::mt19937_64 random(1);
    // 9 MiB plus 12345 bytes, so the last part of the file is not a whole MiB.
    const std::string a = makeFile(random, 9 * (1u << 20) + 12345); // large enough for two threads
    std::string b = scatter(random, a, 300, 600);
    // Takes the 40 bytes from 1 MiB-20 to 1 MiB+19 and inverts them. The ~ of a byte always
    // differs from it, so each one is a change, and the single run crosses the 1 MiB boundary.
    for (std::size_t i = (1u << 20) - 20; i < (1u << 20) + 20; ++i) // a run across 1 MiB
        b[i] = static_cast<char>(~a[i]);
    const std::string original = write("original.map", a), modified = write("modified.map", b);
    const std::string patch = dir / "mod.ppf", target = write("target.map", a);

    // Creates the patch with -u. A successful create must print nothing on either stream.
    ToolRun created = make({"c", "-u", original, modified, patch});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out, "");
    EXPECT_EQ(created.err, "");
    // The created patch must equal, byte for byte, the patch that referencePatch builds in the
    // test, with true as the third argument to match -u.
    EXPECT_TRUE(sameBytes(read("mod.ppf"), referencePatch(a, b, true, true)));

    // Applying to a copy of the original must turn it into the modified file.
    ToolRun applied = apply({"a", target, patch});
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.out, "");
    EXPECT_TRUE(sameBytes(read("target.map"), b));

    // Undo with the same patch must restore the original bytes.
    ToolRun undone = apply({"u", target, patch});
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_TRUE(sameBytes(read("target.map"), a));

    // A second undo finds the patch undone already and writes nothing.
    ToolRun again = apply({"u", target, patch});
    // Exit status 8 and "already undone", and the target keeps the original bytes.
    EXPECT_EQ(again.status, 8);
    expectOneLineError(again, "ApplyPPF3");
    EXPECT_NE(again.err.find("already undone"), std::string::npos) << again.err;
    EXPECT_TRUE(sameBytes(read("target.map"), a));
}

TEST_F(Tools, CreateApplyRoundTripWithoutUndoData)
{
    std::mt19937_64 random(2);
    const std::string a = makeFile(random, 400000);
    const std::string b = scatter(random, a, 100, 300);
    const std::string original = write("a.bin", a), modified = write("b.bin", b), target = write("t.bin", a);
    const std::string patch = dir / "p.ppf";
    // Without -u, the third argument to referencePatch is false.
    ASSERT_EQ(make({"c", original, modified, patch}).status, 0);
    EXPECT_TRUE(sameBytes(read("p.ppf"), referencePatch(a, b, false, true)));
    ASSERT_EQ(apply({"a", target, patch}).status, 0);
    EXPECT_TRUE(sameBytes(read("t.bin"), b));
    ToolRun undo = apply({"u", target, patch});
    // Undo of a patch made without -u fails with status 3 and "no undo data". The target keeps the
    // patched bytes b.
    EXPECT_EQ(undo.status, 3);
    expectOneLineError(undo, "ApplyPPF3");
    EXPECT_NE(undo.err.find("no undo data"), std::string::npos) << undo.err;
    EXPECT_TRUE(sameBytes(read("t.bin"), b));
}

TEST_F(Tools, SwitchesGiveTheCreatorsExactBytes)
{
    std::mt19937_64 random(3);
    // The file reaches past the 1024 bytes at 0x9320, the span that other tests use as the
    // validation block.
    const std::string a = makeFile(random, 0x9320 + 5000);
    const std::string b = scatter(random, a, 20, 100);
    const std::string original = write("a.bin", a), modified = write("b.bin", b);
    // A file-id text with CR LF line ends, which must appear in the patch exactly as written.
    const std::string idText = "Made for the tests\r\nsecond line\r\n";
    const std::string id = write("file_id.diz", idText);

    // The switches -x, -i 1, -d and -f must give referencePatch's bytes with false for both flags,
    // 1, the description and the id text.
    ASSERT_EQ(make({"c", "-x", "-i", "1", "-d", "My mod", "-f", id, original, modified, dir / "x.ppf"}).status, 0);
    EXPECT_TRUE(sameBytes(read("x.ppf"), referencePatch(a, b, false, false, 1, "My mod", idText)));

    // -i 1 together with -u: both flags are true and 1 is passed as the fifth argument.
    ASSERT_EQ(make({"c", "-i", "1", "-u", original, modified, dir / "gi.ppf"}).status, 0);
    EXPECT_TRUE(sameBytes(read("gi.ppf"), referencePatch(a, b, true, true, 1)));

    // A 70-character description must give exactly the reference patch's bytes too, whatever the
    // format does with its length.
    const std::string longDescription(70, 'L');
    ASSERT_EQ(make({"c", "-d", longDescription, original, modified, dir / "d.ppf"}).status, 0);
    EXPECT_TRUE(sameBytes(read("d.ppf"), referencePatch(a, b, false, true, 0, longDescription)));
}

TEST_F(Tools, ShowsAPatchAndAddsAFileIdOnce)
{
    std::mt19937_64 random(4);
    const std::string a = makeFile(random, 50000);
    const std::string b = scatter(random, a, 5, 10);
    const std::string patch = dir / "p.ppf";
    // Made with undo data and the description "Shown", and with no file id, so the report can be
    // checked for each of these.
    ASSERT_EQ(make({"c", "-u", "-d", "Shown", write("a", a), write("b", b), patch}).status, 0);
    const std::string before = read("p.ppf");

    // "s" prints a report of the patch to standard output. The test looks only for the listed
    // fragments in it.
    ToolRun shown = make({"s", patch});
    ASSERT_EQ(shown.status, 0) << shown.err;
    for (const char* part : {"PPF 3.0", "Shown", "Undo data:    yes", "File id:      none"})
        EXPECT_NE(shown.out.find(part), std::string::npos) << part << "\n" << shown.out;

    const std::string id = write("id.txt", "hello");
    // "a" appends a file-id area. The result must be the old bytes followed by
    // fileIdArea3("hello"), so nothing before the area may change.
    ToolRun added = make({"a", patch, id});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(sameBytes(read("p.ppf"), before + fileIdArea3("hello")));
    EXPECT_NE(make({"s", patch}).out.find("hello"), std::string::npos);

    // A second add is refused with status 3, and the patch keeps its single file-id area.
    ToolRun twice = make({"a", patch, id});
    EXPECT_EQ(twice.status, 3);
    expectOneLineError(twice, "MakePPF3");
    EXPECT_TRUE(sameBytes(read("p.ppf"), before + fileIdArea3("hello")));

    // The patch with its file-id area still applies and undoes.
    const std::string target = write("t", a);
    ASSERT_EQ(apply({"a", target, patch}).status, 0);
    EXPECT_TRUE(sameBytes(read("t"), b));
    ASSERT_EQ(apply({"u", target, patch}).status, 0);
    EXPECT_TRUE(sameBytes(read("t"), a));
}

TEST_F(Tools, AppliesHandBuiltPpf1AndPpf2Patches)
{
    // Each byte is its index mod 251, so the file is fixed without any random source. Its length
    // reaches 4096 bytes past 0x9320.
    std::string a(0x9320 + 4096, '\0');
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<char>(i % 251);

    std::string expected1 = a;
    expected1.replace(16, 4, "PPF1");
    expected1.replace(0x9000, 2, "ok");
    const std::string t1 = write("one.map", a);
    // A 1.0 patch of two records, one at offset 16 and one at 0x9000. Every third field is empty.
    ASSERT_EQ(apply({"a", t1, write("one.ppf", ppf1({{16, "PPF1", ""}, {0x9000, "ok", ""}}))}).status, 0);
    EXPECT_TRUE(sameBytes(read("one.map"), expected1));

    std::string expected2 = a;
    expected2.replace(0x9320 + 100, 3, "two");
    const std::string t2 = write("two.map", a);
    // The 2.0 patch is given the file size, the 1024 bytes at 0x9320 taken from a, one record 100
    // bytes into that span, and the text "2.0 id".
    const std::string p2 = write("two.ppf", ppf2(static_cast<std::uint32_t>(a.size()), a.substr(0x9320, 1024),
                                                 {{0x9320 + 100, "two", ""}}, std::string("2.0 id")));
    ToolRun r = apply({"a", t2, p2});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(sameBytes(read("two.map"), expected2));

    // 1.0 and 2.0 patches cannot be undone.
    ToolRun undo = apply({"u", t2, p2});
    // Undo of a 2.0 patch is refused with status 3, and the applied bytes stay.
    EXPECT_EQ(undo.status, 3);
    EXPECT_TRUE(sameBytes(read("two.map"), expected2));
}

TEST_F(Tools, MalformedPatchesLeaveTheTargetUnchanged)
{
    std::mt19937_64 random(5);
    const std::string a = makeFile(random, 0x9320 + 2048);
    const std::string b = scatter(random, a, 10, 50);
    // This patch is the base that several cases below cut down.
    ASSERT_EQ(make({"c", "-u", write("a", a), write("b", b), dir / "good.ppf"}).status, 0);
    const std::string good = read("good.ppf");

    struct Case {
        const char* name;
        std::string patch;
        int status;
    };
    std::string badMagic = good;
    badMagic[2] = 'X';
    Ppf3Options withUndo;
    withUndo.undo = true;
    const std::vector<Case> cases = {
        {"empty file", "", 3},
        {"bad magic", badMagic, 3},
        {"truncated header", good.substr(0, 30), 3},
        {"truncated validation block", good.substr(0, 700), 3},
        {"truncated record", good.substr(0, good.size() - 3), 3},
        {"truncated record header", good.substr(0, 1084 + 4), 3},
        {"record past a sane bound", ppf3({}, {{0x7FFFFFFFFFFFFFF0ull, std::string(200, 'x'), ""}}), 3},
        {"record past the end of the file", ppf3(withUndo, {{1, "ok", "OK"}, {a.size() - 1, "xx", "yy"}}), 4},
        {"1.0 record past the end of the file", ppf1({{static_cast<std::uint64_t>(a.size()), "x", ""}}), 4},
        {"2.0 of another size", ppf2(static_cast<std::uint32_t>(a.size() + 1), a.substr(0x9320, 1024), {{0, "z", ""}}),
         4},
    };
    const std::string target = write("target.map", a);
    // A single target serves every case. The check at the end of each run requires it to hold a
    // afterwards, so a write in one case would also show up in every later case.
    for (const Case& c : cases) {
        // Each case overwrites bad.ppf, so only that case's bytes are read.
        const std::string patch = write("bad.ppf", c.patch);
        for (const char* mode : {"a", "u"}) {
            ToolRun r = apply({mode, target, patch});
            // Any patch not starting with "PPF30" is a 1.0 or 2.0 patch. Where "a" expects 4 for
            // such a patch, "u" expects 3, because their undo is refused before the records are
            // looked at. Example: the 1.0 record at a.size() gives 4 for "a" and 3 for "u".
            if (std::string(mode) == "u" && c.status == 4 && c.patch.rfind("PPF30", 0) != 0)
                EXPECT_EQ(r.status, 3) << c.name; // 1.0 and 2.0 cannot be undone at all
            else
                EXPECT_EQ(r.status, c.status) << c.name << " (" << mode << "): " << r.err;
            expectOneLineError(r, "ApplyPPF3");
            // In "record past the end of the file", the first record at offset 1 fits. The second
            // starts at a.size()-1 with two bytes and ends one past the end. Even the first may
            // not be written.
            EXPECT_TRUE(sameBytes(read("target.map"), a)) << c.name;
        }
    }
}

TEST_F(Tools, MutatedPatchesThatFailLeaveTheTargetUnchanged)
{
    std::mt19937_64 random(6);
    const std::string a = makeFile(random, 0x9320 + 3000);
    const std::string b = scatter(random, a, 15, 80);
    // The base patch has undo data and a file id, so mutations can hit those areas too.
    ASSERT_EQ(make({"c", "-u", "-f", write("id", "id"), write("a", a), write("b", b), dir / "good.ppf"}).status, 0);
    const std::string good = read("good.ppf");
    const std::string target = write("target.map", a);
    int failures = 0;
    // 60 mutated patches; odd i tries undo and even i tries apply.
    for (int i = 0; i < 60; ++i) {
        std::string patch = good;
        // Two calls of mutate per patch, both given the target size. Each round starts again from
        // good.
        mutate(random, patch, a.size());
        mutate(random, patch, a.size());
        const std::string path = write("m.ppf", patch);
        ToolRun r = apply({i % 2 ? "u" : "a", target, path});
        // A failed run must give a one-line error and leave the target as it was. The ASSERT stops
        // at the first mutation that breaks this.
        if (r.status != 0) {
            ++failures;
            expectOneLineError(r, "ApplyPPF3");
            ASSERT_TRUE(sameBytes(read("target.map"), a)) << "mutation " << i << ": " << r.err;
        } else {
            // A run that succeeded may have changed the target, so it is set back to a before the
            // next mutation.
            write("target.map", a); // applied (the mutation hit only data bytes): start again
        }
    }
    // More than 20 of the 60 runs must fail.
    EXPECT_GT(failures, 20);
}

TEST_F(Tools, UndoRefusesAFileThatDoesNotHoldThePatch)
{
    std::mt19937_64 random(7);
    const std::string a = makeFile(random, 200000);
    const std::string b = scatter(random, a, 30, 100);
    const std::string patch = dir / "p.ppf";
    ASSERT_EQ(make({"c", "-u", write("a", a), write("b", b), patch}).status, 0);
    // A byte of a record that is neither its new nor its original byte.
    std::string changed = b;
    // std::mismatch finds the first index where a and b differ, which is the first byte the patch
    // changes.
    const std::size_t at = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
    // If scatter had changed nothing, at would be a.size(). The ASSERT stops the test there rather
    // than writing out of range.
    ASSERT_LT(at, a.size());
    // Starting from the patched byte, the loop increments with char wraparound until the byte
    // matches neither value. Example: if a is 0x10 and b is 0x0F, the first step gives 0x10, which
    // is a, so one more step gives 0x11. Two values are excluded, so at most three steps are
    // needed.
    do
        ++changed[at];
    while (changed[at] == a[at] || changed[at] == b[at]);
    const std::string target = write("t", changed);
    ToolRun r = apply({"u", target, patch});
    // Status 5 and "holds neither", and the target is not written.
    EXPECT_EQ(r.status, 5);
    expectOneLineError(r, "ApplyPPF3");
    EXPECT_NE(r.err.find("holds neither"), std::string::npos) << r.err;
    EXPECT_TRUE(sameBytes(read("t"), changed));
}

TEST_F(Tools, TestModeEndsAsApplyWouldAndWritesNothing)
{
    std::mt19937_64 random(11);
    const std::string a = makeFile(random, 0x9320 + 30000);
    const std::string b = scatter(random, a, 20, 60);
    const std::string patch = dir / "p.ppf";
    ASSERT_EQ(make({"c", "-u", write("a", a), write("b", b), patch}).status, 0);
    std::string otherBlock = a;
    // Inverts one byte inside the 1024 bytes from 0x9320, so the file's block no longer matches
    // the patch.
    otherBlock[0x9320 + 3] = static_cast<char>(~otherBlock[0x9320 + 3]);
    // If the patch changes this byte, it becomes ~b ^ 0x55, which is b ^ 0xAA. That value never
    // equals the patched byte. Example: if b is 0x00, ~b is 0xFF and the result is 0xAA.
    if (b[0x9320 + 3] != a[0x9320 + 3])
        otherBlock[0x9320 + 3] = static_cast<char>(~b[0x9320 + 3] ^ 0x55);
    // Half of the changes put in, as a run cut short leaves them.
    std::string half = a;
    // The first half of the bytes are taken from b and the rest from a.
    for (std::size_t i = 0; i < half.size() / 2; ++i)
        half[i] = b[i];
    struct Case {
        const char* name;
        std::string target;
        std::string patch;
        int status;
        // Left at -1, "a" must end with the same status as "t". It is set only for "partly
        // applied", where "t" says 9 and "a" finishes the work with 0.
        int applyStatus = -1; // when a ends otherwise than t
    };
    for (const Case& c : std::vector<Case>{
             {"fits", a, patch, 0},
             {"already applied", b, patch, 8},
             {"another validation block", otherBlock, patch, 4},
             {"a record past the end", a, write("far.ppf", ppf1({{a.size(), "x", ""}})), 4},
             {"not a patch", a, write("bad.ppf", "PPF30 truncated"), 3},
             {"partly applied", half, patch, 9, 0},
         }) {
        // Each case starts from its own target contents, because the apply at the end of the
        // previous case may have changed t.map.
        const std::string target = write("t.map", c.target);
        ToolRun tested = apply({"t", target, c.patch});
        EXPECT_EQ(tested.status, c.status) << c.name << ": " << tested.err;
        // Test mode prints nothing on standard output, whatever its result.
        EXPECT_EQ(tested.out, "") << c.name;
        if (c.status != 0)
            expectOneLineError(tested, "ApplyPPF3");
        // "t" must leave the file as it was in every case, the successful ones too.
        EXPECT_TRUE(sameBytes(read("t.map"), c.target)) << c.name;
        // Running "a" straight after "t" shows that "t" predicted the real apply's status.
        ToolRun applied = apply({"a", target, c.patch});
        EXPECT_EQ(applied.status, c.applyStatus < 0 ? c.status : c.applyStatus) << c.name << ": " << applied.err;
    }

    // The file is not even opened for writing: a read-only file is tested.
    // (The superuser, also under Wine, opens it for writing all the same:
    // there this part shows nothing.)
    const std::string target = write("readonly.map", a);
    // Removes every write permission from the file.
    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // If the file still opens for reading and writing, as it does for the superuser, write
    // permission is given back and the test ends here.
    if (std::fstream(target, std::ios::in | std::ios::out | std::ios::binary).is_open()) {
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
        return;
    }
    // "t" succeeds on the read-only file with status 0, while "a" fails with status 2.
    ToolRun tested = apply({"t", target, patch});
    EXPECT_EQ(tested.status, 0) << tested.err;
    ToolRun applied = apply({"a", target, patch});
    EXPECT_EQ(applied.status, 2) << applied.err;
    // Gives owner write back before the contents are read and compared.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(sameBytes(read("readonly.map"), a));
}

TEST_F(Tools, APatchNameOfAnyLegalLengthCanBeWritten)
{
    const std::string a(5000, 'a');
    std::string b = a;
    b[100] = 'b';
    // These are the lengths of the whole name, ".ppf" included: 236 'n' characters plus 4, and 251
    // plus 4.
    for (std::size_t length : {240u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".ppf";
        // Rewrites a and b each time around, and writes the patch under the long name.
        ToolRun r = make({"c", write("a", a), write("b", b), dir / name});
        ASSERT_EQ(r.status, 0) << length << ": " << r.err;
        ToolRun applied = apply({"a", write("t", a), dir / name});
        EXPECT_EQ(applied.status, 0) << applied.err;
        EXPECT_EQ(read("t"), b);
    }
}

TEST_F(Tools, FilesOfDifferentSizesAreRefusedAndNothingIsWritten)
{
    const std::string patch = write("old.ppf", "an older patch");
    // The inputs are 1000 and 1001 bytes. An existing patch at the output path must survive the
    // refusal.
    ToolRun r = make({"c", "-u", write("a", std::string(1000, 'a')), write("b", std::string(1001, 'a')), patch});
    EXPECT_EQ(r.status, 4);
    expectOneLineError(r, "MakePPF3");
    EXPECT_NE(r.err.find("differ in size"), std::string::npos) << r.err;
    EXPECT_EQ(read("old.ppf"), "an older patch");
    std::size_t files = 0;
    // Counts the folder's entries other than "tools", which SetUp makes on Windows. Exactly three
    // means no new file was left.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        files += entry.path().filename() != "tools";
    EXPECT_EQ(files, 3u); // a, b and the old patch: no temporary file left
}

TEST_F(Tools, ShortFilesGetAPatchWithValidationOff)
{
    // 5000 bytes, which ends well before 0x9320.
    const std::string a(5000, 'a');
    std::string b = a;
    b[100] = 'b';
    ASSERT_EQ(make({"c", write("a", a), write("b", b), dir / "p.ppf"}).status, 0);
    const std::string p = read("p.ppf");
    // Ensures index 57 is inside the patch before it is read.
    ASSERT_GT(p.size(), 60u);
    // Byte 57 of the created patch must be zero, and the whole patch must still equal the
    // reference with undo off.
    EXPECT_EQ(p[57], 0);
    EXPECT_TRUE(sameBytes(p, referencePatch(a, b, false, true)));
}

TEST_F(Tools, ValidationMismatchWithoutATerminalIsRefused)
{
    std::mt19937_64 random(8);
    const std::string a = makeFile(random, 0x9320 + 2000);
    const std::string b = scatter(random, a, 5, 10);
    ASSERT_EQ(make({"c", write("a", a), write("b", b), dir / "p.ppf"}).status, 0);
    std::string other = a;
    // Inverts one byte inside the block at 0x9320.
    other[0x9320 + 9] = static_cast<char>(~other[0x9320 + 9]);
    const std::string target = write("t", other);
    // Standard input is the null device here, so no question can be answered and the mismatch is
    // refused with status 4.
    ToolRun r = apply({"a", target, dir / "p.ppf"});
    EXPECT_EQ(r.status, 4);
    expectOneLineError(r, "ApplyPPF3");
    EXPECT_NE(r.err.find("validation block"), std::string::npos) << r.err;
    EXPECT_TRUE(sameBytes(read("t"), other));
}

TEST_F(Tools, MissingFilesAndWrongCommandLines)
{
    const std::string some = write("some.bin", "x");
    struct Case {
        bool applyTool;
        std::vector<std::string> args;
        int status;
    };
    // Each case gives the tool, its arguments and the status it must end with. Usage errors end
    // with 1, files that cannot be opened or used with 2, and "s" on a file that is not a patch
    // with 3.
    const std::vector<Case> cases = {
        {true, {}, 1},
        {true, {"a", some}, 1},
        {true, {"x", some, some + "2"}, 1},
        {true, {"a", some, dir / "missing.ppf"}, 2},
        {true, {"a", dir / "missing.map", write("p.ppf", ppf1({{0, "a", ""}}))}, 2},
        {true, {"a", some, some}, 1},
        {true, {"a", dir.str(), write("p.ppf", ppf1({{0, "a", ""}}))}, 2}, // the file is a folder
        {false, {}, 1},
        {false, {"q"}, 1},
        {false, {"c", some, some}, 1},
        {false, {"c", "-i", "2", some, some, dir / "o.ppf"}, 1},
        {false, {"c", "-z", some, some, dir / "o.ppf"}, 1},
        {false, {"c", dir / "missing", some, dir / "o.ppf"}, 2},
        {false, {"c", some, some, some}, 1},
        {false, {"c", some, some, dir / "no such folder/o.ppf"}, 2},
        {false, {"s", dir / "missing.ppf"}, 2},
        {false, {"s", some}, 3},
    };
    for (const Case& c : cases) {
        ToolRun r = c.applyTool ? apply(c.args) : make(c.args);
        EXPECT_EQ(r.status, c.status) << (c.args.empty() ? "" : c.args[0]) << " " << r.err;
        // With no arguments at all, the error is not required to be one line.
        if (!c.args.empty())
            expectOneLineError(r, c.applyTool ? "ApplyPPF3" : "MakePPF3");
    }
    // No case may write to some.bin or create o.ppf.
    EXPECT_EQ(read("some.bin"), "x");
    EXPECT_FALSE(fs::exists(dir / "o.ppf"));
}

#ifndef _WIN32
TEST_F(Tools, NamesCompareWithoutRegardToCase)
{
    std::mt19937_64 random(9);
    const std::string a = makeFile(random, 60000);
    const std::string b = scatter(random, a, 10, 40);
    // The files are stored under names whose case differs from every spelling the tools are given
    // below.
    write("Mapsbackup/BloodGulch.MAP", a);
    write("maps/bloodgulch.map", b);
    fs::create_directories(dir.path() / "ppf");
    // Every path passed to MakePPF3 uses another mix of case than the stored names, including the
    // folder "PPF" for the existing "ppf".
    ASSERT_EQ(make({"c", "-u", dir / "mapsbackup/bloodgulch.map", dir / "MAPS/BloodGulch.map", dir / "PPF/New.ppf"})
                  .status,
              0);
    // The output goes into the existing "ppf" folder but keeps the file name as it was typed.
    ASSERT_TRUE(fs::exists(dir.path() / "ppf" / "New.ppf"));
    // Undo with yet another spelling of each name must find the patched file and restore a.
    ToolRun r = apply({"u", dir / "Maps/BLOODGULCH.map", dir / "ppf/new.PPF"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(sameBytes(read("maps/bloodgulch.map"), a));
}

// Runs a tool on a new pseudo-terminal, types answer, and returns its exit
// status and everything it wrote to the terminal.
ToolRun onTerminal(const char* program, const std::vector<std::string>& args, const std::string& answer)
{
    // execv takes char* const*. The strings in args outlive the call, so their c_str pointers stay
    // valid for it.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int master = -1;
    // forkpty gives the child a new pseudo-terminal as its controlling terminal and its standard
    // streams. The parent gets the master side.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        ::execv(program, argv.data());
        ::_exit(127);
    }
    ToolRun r;
    // If fork fails, the result keeps status -1 and nothing is waited for.
    if (pid < 0)
        return r;
    // The answer is typed before any output is read, so it waits in the terminal's input until the
    // tool reads a line. The terminal echoes it into the output.
    if (!answer.empty() && ::write(master, answer.data(), answer.size()) < 0)
        return r;
    char buffer[4096];
    for (;;) {
        // Reading stops at end of file or an error. On Linux, reading the master after the child
        // side has closed fails, and that is how the loop ends.
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // the tool has ended and closed the terminal
        r.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An end by signal gives -1, which fails the status checks.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST_F(Tools, OnATerminalAMismatchIsAskedAndProgressIsShown)
{
    std::mt19937_64 random(10);
    const std::string a = makeFile(random, 0x9320 + 200000);
    const std::string b = scatter(random, a, 50, 100);
    const std::string patch = dir / "p.ppf";
    ASSERT_EQ(make({"c", "-u", write("a", a), write("b", b), patch}).status, 0);
    std::string other = a;
    // Inverts one byte inside the validation block, so ApplyPPF3 asks before writing.
    other[0x9320 + 1] = static_cast<char>(~other[0x9320 + 1]);
    std::string expected = b;
    // After "y", the result is b except for this block byte, which the patch leaves as it is in
    // the file.
    expected[0x9320 + 1] = other[0x9320 + 1];
    // The expected file is right only if the patch does not change this byte, so in that case the
    // test is skipped.
    if (a[0x9320 + 1] != b[0x9320 + 1])
        GTEST_SKIP() << "the changed block byte is also patched";
    const std::string target = write("t", other);

    // Answering "n" ends with status 6, and the file stays as it was.
    ToolRun no = onTerminal(OZO_APPLYPPF3, {"a", target, patch}, "n\n");
    EXPECT_EQ(no.status, 6) << no.out;
    EXPECT_NE(no.out.find("The file's validation block"), std::string::npos) << no.out;
    EXPECT_NE(no.out.find("Go on anyway? (y/n)"), std::string::npos) << no.out;
    EXPECT_TRUE(sameBytes(read("t"), other));

    ToolRun yes = onTerminal(OZO_APPLYPPF3, {"a", target, patch}, "y\n");
    EXPECT_EQ(yes.status, 0) << yes.out;
    EXPECT_NE(yes.out.find("100%"), std::string::npos) << yes.out;
    EXPECT_NE(yes.out.find("Patch applied"), std::string::npos) << yes.out;
    // The answer, the progress of the check ended before the question, the
    // question on a line of its own, the progress of the writes, done.
    EXPECT_EQ(std::count(yes.out.begin(), yes.out.end(), '\n'), 5) << yes.out;
    EXPECT_NE(yes.out.find("\nThe file's validation block"), std::string::npos) << yes.out;
    EXPECT_TRUE(sameBytes(read("t"), expected));

    // Without an answer, MakePPF3 on a terminal shows its comparison progress up to 100%.
    ToolRun created = onTerminal(OZO_MAKEPPF3, {"c", dir / "a", dir / "b", dir / "q.ppf"}, "");
    EXPECT_EQ(created.status, 0) << created.out;
    EXPECT_NE(created.out.find("Comparing 100%"), std::string::npos) << created.out;
}

TEST_F(Tools, AFileSizeLimitLeavesAPartlyPatchedFileThatAnotherRunFinishesOrUndoes)
{
    // Records before and past the limit: the writes past it fail (EFBIG).
    std::mt19937_64 random(12);
    const std::string a = makeFile(random, 400000);
    const std::string b = scatter(random, a, 80, 200);
    const std::string patch = dir / "p.ppf";
    ASSERT_EQ(make({"c", "-u", write("a", a), write("b", b), patch}).status, 0);
    // The limit is half the 400000-byte file, so some records lie before it and some after.
    const std::uint64_t limit = 200000;
    for (const char* next : {"a", "u"}) {
        const std::string target = write("t.map", a);
        // runProgramDirectly starts ApplyPPF3 with the file-size limit as its third argument.
        ozo::testing::ProgramRun cut =
            ozo::testing::runProgramDirectly({OZO_APPLYPPF3, "a", target, patch}, dir.str(), limit);
        // The tool must end by exiting with its own status, not be ended by a signal.
        ASSERT_EQ(cut.signal, 0) << "ended by signal " << cut.signal;
        EXPECT_EQ(cut.status, 7) << cut.errors;
        EXPECT_NE(cut.errors.find("partly patched"), std::string::npos) << cut.errors;
        EXPECT_EQ(std::count(cut.errors.begin(), cut.errors.end(), '\n'), 1) << cut.errors;
        const std::string partly = read("t.map");
        // The file holds some new bytes, but not all of them.
        ASSERT_NE(partly, a);
        ASSERT_NE(partly, b);
        // Nothing at or past the limit was written.
        EXPECT_EQ(partly.substr(limit), a.substr(limit));

        // A second run without the limit finishes the work with "a" or takes it back with "u",
        // each with status 0.
        ToolRun again = apply({next, target, patch});
        EXPECT_EQ(again.status, 0) << next << ": " << again.err;
        EXPECT_TRUE(sameBytes(read("t.map"), std::string(next) == "a" ? b : a)) << next;
        // A third run finds nothing left to do and ends with status 8.
        ToolRun nothingLeft = apply({next, target, patch});
        EXPECT_EQ(nothingLeft.status, 8) << next << ": " << nothingLeft.err;
    }
}

TEST_F(Tools, AWriteCutInsideARecordOrTheValidationBlockIsFinishedOrUndone)
{
    // One change runs across the validation block's sector boundary at
    // 0x9400 and one across 0x20000: a file-size limit there cuts the write
    // inside them, leaving their first bytes new and the rest old.
    std::mt19937_64 random(14);
    const std::string a = makeFile(random, 0x9320 + 300000);
    std::string b = scatter(random, a, 40, 100);
    // Inverts 60 bytes starting 30 before each boundary, so each change is a single run crossing
    // 0x9400 or 0x20000.
    for (std::uint64_t from : {std::uint64_t{0x9400 - 30}, std::uint64_t{0x20000 - 30}})
        for (std::uint64_t i = from; i < from + 60; ++i)
            b[i] = static_cast<char>(~a[i]);
    const std::string patch = dir / "p.ppf";
    ASSERT_EQ(make({"c", "-u", write("a", a), write("b", b), patch}).status, 0);
    // Each limit sits at one of those boundaries. The cut write leaves 30 new bytes and 30 old
    // ones in the run.
    for (const std::uint64_t limit : {std::uint64_t{0x9400}, std::uint64_t{0x20000}}) {
        for (const char* next : {"a", "u"}) {
            const std::string target = write("t.map", a);
            ozo::testing::ProgramRun cut =
                ozo::testing::runProgramDirectly({OZO_APPLYPPF3, "a", target, patch}, dir.str(), limit);
            ASSERT_EQ(cut.signal, 0) << "ended by signal " << cut.signal;
            EXPECT_EQ(cut.status, 7) << cut.errors;
            const std::string torn = read("t.map");
            // The ASSERTs check the torn run itself before any later run is judged.
            ASSERT_EQ(torn.substr(limit - 30, 30), b.substr(limit - 30, 30)) << "the record's first bytes are new";
            ASSERT_EQ(torn.substr(limit, 30), a.substr(limit, 30)) << "and the rest old";

            // Test mode reports the torn file as partly applied, status 9.
            ToolRun tested = apply({"t", target, patch});
            EXPECT_EQ(tested.status, 9) << limit << ": " << tested.err;
            // The next run, apply or undo, must cope with a record that is half written, whether
            // in a change or in the validation block.
            ToolRun again = apply({next, target, patch});
            EXPECT_EQ(again.status, 0) << limit << " " << next << ": " << again.err;
            EXPECT_TRUE(sameBytes(read("t.map"), std::string(next) == "a" ? b : a)) << limit << " " << next;
        }
    }
}

TEST_F(Tools, MakePPF3UnderAFileSizeLimitSaysWhyAndLeavesNoTemporaryFile)
{
    std::mt19937_64 random(13);
    const std::string a = makeFile(random, 300000);
    // The inputs are written once, along with an older patch that must survive.
    const std::string b = scatter(random, a, 400, 200);
    write("a", a);
    write("b", b);
    write("old.ppf", "an older patch");
    // The folder's names before the run, which must be the same afterwards.
    const std::vector<std::string> before = ozo::testing::namesIn(dir.str());
    ozo::testing::ProgramRun r = ozo::testing::runProgramDirectly(
        {OZO_MAKEPPF3, "c", "-u", dir / "a", dir / "b", dir / "old.ppf"}, dir.str(), 20000);
    ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    // Status 2 with "too large", and the older patch keeps its bytes.
    EXPECT_EQ(r.status, 2) << r.errors;
    EXPECT_EQ(r.errors.rfind("MakePPF3: ", 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find("too large"), std::string::npos) << r.errors;
    EXPECT_EQ(read("old.ppf"), "an older patch");
    // No temporary file may be left in the folder.
    EXPECT_EQ(ozo::testing::namesIn(dir.str()), before);
}

// Whether a file was opened for writing, for reading only, while a run went
// on (inotify reports how each opening was closed).
struct Openings {
    // Each flag is set once any opening of that kind has been closed during the run.
    bool forWriting = false, forReading = false;
};

// The watch is set before run() and read afterwards. run() must end before openingsOf returns, and
// every closing it caused is already queued by then.
Openings openingsOf(const std::string& path, const std::function<void()>& run)
{
    Openings seen;
    // IN_NONBLOCK makes the read below fail once the queue is empty instead of waiting, which ends
    // the loop.
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // IN_CLOSE_WRITE is reported when a descriptor opened for writing is closed, and
    // IN_CLOSE_NOWRITE for any other descriptor. Failing to set up the watch fails the test.
    if (watcher < 0 || ::inotify_add_watch(watcher, path.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        ADD_FAILURE() << "cannot watch " << path;
        return seen;
    }
    run();
    // Aligned for inotify_event, so the casts below read properly aligned headers.
    alignas(struct inotify_event) char buffer[4096];
    // Each read returns whole events. Reading goes on until the queue is drained.
    for (ssize_t n; (n = ::read(watcher, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(p);
            seen.forWriting = seen.forWriting || (event->mask & IN_CLOSE_WRITE);
            seen.forReading = seen.forReading || (event->mask & IN_CLOSE_NOWRITE);
            // An event is variable in length: its header plus len bytes of name. The next one
            // starts right after.
            p += sizeof(struct inotify_event) + event->len;
        }
    }
    ::close(watcher);
    return seen;
}

TEST_F(Tools, TestModeOpensTheFileForReadingOnly)
{
    const std::string a(5000, 'a');
    std::string b = a;
    b[100] = 'b';
    const std::string patch = dir / "p.ppf";
    ASSERT_EQ(make({"c", write("a", a), write("b", b), patch}).status, 0);
    const std::string target = write("t.map", a);
    // "t" must open the target and close it without having it open for writing.
    const Openings tested = openingsOf(target, [&] { EXPECT_EQ(apply({"t", target, patch}).status, 0); });
    EXPECT_TRUE(tested.forReading);
    EXPECT_FALSE(tested.forWriting);
    const Openings applied = openingsOf(target, [&] { EXPECT_EQ(apply({"a", target, patch}).status, 0); });
    // The real apply must open the file for writing. This shows the watch sees writes at all.
    EXPECT_TRUE(applied.forWriting);
}

TEST_F(Tools, ANamedPipeIsRefusedAtOnce)
{
    const std::string pipe = dir / "pipe";
    // mkfifo makes a named pipe. Opening it for reading waits until a writer appears, so a tool
    // that opened it would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string file = write("t.map", std::string(1000, 'a'));
    const std::string patch = write("p.ppf", ppf1({{0, "b", ""}}));
    // The pipe stands in turn as the patch, the target of "a" and of "t", either input of "c", the
    // -f file, and the patch that "s" shows.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {OZO_APPLYPPF3, "a", file, pipe},
             {OZO_APPLYPPF3, "a", pipe, patch},
             {OZO_APPLYPPF3, "t", pipe, patch},
             {OZO_MAKEPPF3, "c", pipe, file, dir / "o.ppf"},
             {OZO_MAKEPPF3, "c", file, pipe, dir / "o.ppf"},
             {OZO_MAKEPPF3, "c", "-f", pipe, file, file, dir / "o.ppf"},
             {OZO_MAKEPPF3, "s", pipe},
         }) {
        // A ten-second timeout turns a hang on the pipe into a failure instead of blocking the
        // suite.
        ozo::testing::ProgramRun r =
            ozo::testing::runProgramDirectly(args, dir.str(), std::nullopt, std::chrono::seconds(10));
        EXPECT_FALSE(r.timedOut) << args[1] << " " << args.back() << ": waited on the pipe";
        // Each run must refuse at once with status 2 and "not a regular file".
        EXPECT_EQ(r.status, 2) << args[1] << ": " << r.errors;
        EXPECT_NE(r.errors.find("not a regular file"), std::string::npos) << r.errors;
    }
    EXPECT_EQ(read("t.map"), std::string(1000, 'a'));
}

TEST_F(Tools, ATemporaryPatchOfAKilledMakePPF3GoesWithTheNextRun)
{
    // Large enough to be caught at work: every byte differs.
    const std::string a(48u << 20, 'a'), b(48u << 20, 'b');
    write("a", a);
    write("b", b);
    write("p.ppf", "an older patch");
    // Started by hand with fork and execl, so the test knows the pid that appears in the temporary
    // file's name.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(OZO_MAKEPPF3, OZO_MAKEPPF3, "c", (dir / "a").c_str(), (dir / "b").c_str(), (dir / "p.ppf").c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // The test expects the temporary patch to be named ".ozo-<pid>-0.tmp" in the output's folder.
    const fs::path temporary = dir.path() / (".ozo-" + std::to_string(pid) + "-0.tmp");
    bool seen = false;
    // Polls up to 20000 times 500 µs, about ten seconds, until the temporary file exists and is
    // not empty.
    for (int i = 0; i < 20000 && !seen; ++i) {
        seen = fs::exists(temporary) && fs::file_size(temporary) > 0;
        if (!seen)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(seen) << "the temporary patch never showed";
    // Shows that the kill ended the tool, rather than the tool finishing first.
    ASSERT_TRUE(WIFSIGNALED(status)) << "MakePPF3 ended before the kill";
    ASSERT_TRUE(fs::exists(temporary));
    // The output path still holds the older patch.
    EXPECT_EQ(read("p.ppf"), "an older patch");

    const std::string small = write("s", "small"), changed = write("c", "smalL");
    // The next MakePPF3 run, on unrelated files, must remove the leftover temporary patch.
    ASSERT_EQ(make({"c", small, changed, dir / "q.ppf"}).status, 0);
    EXPECT_FALSE(fs::exists(temporary));
    // Only the work files and the two patches remain, listed in sorted order.
    EXPECT_EQ(ozo::testing::namesIn(dir.str()), (std::vector<std::string>{"a", "b", "c", "p.ppf", "q.ppf", "s"}));
}

namespace {

// What a progress file holds at the end: its record, or nothing.
std::optional<ozo::WorkProgress> progressIn(const std::string& path)
{
    // No file means no record.
    if (!fs::exists(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file and leaves it to readProgressRecord to say whether it holds a whole
    // record.
    return ozo::readProgressRecord(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

} // namespace

// The same work without the variable, with it, and with a path where no
// file can be made: the same statuses, output, errors and files; with the
// variable the file holds done == total at the end (a check writes none).
TEST_F(Tools, TheProgressFileChangesNothingButItself)
{
    // The baseline pass needs the progress variable unset in the test's own environment.
    ASSERT_EQ(std::getenv(ozo::progressFileVariable), nullptr) << "the tests run without the variable";
    std::mt19937_64 random(24);
    const std::string a = makeFile(random, 9 * (1u << 20) + 4321); // large enough for two threads
    const std::string b = scatter(random, a, 300, 600);
    const std::string original = write("original.map", a), modified = write("modified.map", b);
    // The target is not written yet; runAll writes it at the start of each pass.
    const std::string patch = dir / "mod.ppf", target = dir / "target.map";

    struct Step {
        const char* name;
        bool make;
        std::vector<std::string> args;
        // The check step is the only one marked as writing no progress.
        bool progress; // writes progress
    };
    // Each step depends on the one before it: creating the patch, checking, applying twice and
    // undoing twice.
    const std::vector<Step> steps = {
        {"create", true, {"c", "-u", original, modified, patch}, true},
        {"check", false, {"t", target, patch}, false},
        {"apply", false, {"a", target, patch}, true},
        {"apply again", false, {"a", target, patch}, true}, // already applied: status 8
        {"undo", false, {"u", target, patch}, true},
        {"undo again", false, {"u", target, patch}, true},
    };
    // Everything a pass leaves behind, so the three passes can be compared field by field.
    struct Pass {
        std::vector<ToolRun> runs;
        std::vector<std::string> files; // the folder afterwards
        std::string patch, target;
    };
    // progressPath(step) names the step's progress file; empty: no variable.
    auto runAll = [&](const std::function<std::string(std::size_t)>& progressPath) {
        Pass pass;
        fs::remove(patch);
        write("target.map", a);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // The variable is set only for the one step. Leaving the optional empty sets nothing
            // at all.
            std::optional<ozo::testing::ScopedVariable> variable;
            if (!progressPath(i).empty())
                variable.emplace(ozo::progressFileVariable, progressPath(i));
            pass.runs.push_back(steps[i].make ? make(steps[i].args) : apply(steps[i].args));
        }
        pass.files = ozo::testing::namesIn(dir.str());
        pass.patch = read("mod.ppf");
        pass.target = read("target.map");
        return pass;
    };

    // The pass without the variable is the baseline the other two are measured against.
    const Pass without = runAll([](std::size_t) { return std::string(); });
    ASSERT_EQ(without.runs.size(), steps.size());
    // The repeated apply and the repeated undo both end with status 8.
    EXPECT_EQ(without.runs[3].status, 8);
    EXPECT_EQ(without.runs[5].status, 8);
    EXPECT_TRUE(sameBytes(without.target, a));

    // The path is in a folder that does not exist, so no progress file can be made.
    const Pass unwritable = runAll([&](std::size_t) { return dir / "missing/progress"; });
    // Each step gets its own progress file, named by its index.
    const Pass with = runAll([&](std::size_t i) { return dir / ("progress-" + std::to_string(i)); });
    for (const Pass* pass : {&with, &unwritable}) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(steps[i].name);
            // Statuses, output and errors must match the baseline exactly, so a progress file that
            // cannot be written causes no message.
            EXPECT_EQ(pass->runs[i].status, without.runs[i].status) << pass->runs[i].err;
            EXPECT_EQ(pass->runs[i].out, without.runs[i].out);
            EXPECT_EQ(pass->runs[i].err, without.runs[i].err);
        }
        EXPECT_EQ(pass->patch, without.patch);
        EXPECT_TRUE(sameBytes(pass->target, without.target));
    }
    EXPECT_EQ(unwritable.files, without.files);
    // The tools must not create the missing folder.
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
    std::vector<std::string> withProgress = without.files;
    // Every step except the check (index 1) leaves a progress file.
    for (const char* name : {"progress-0", "progress-2", "progress-3", "progress-4", "progress-5"})
        withProgress.push_back(name);
    std::sort(withProgress.begin(), withProgress.end());
    EXPECT_EQ(with.files, withProgress);

    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        const std::string path = dir / ("progress-" + std::to_string(i));
        const std::optional<ozo::WorkProgress> record = progressIn(path);
        // The check must leave no file at all.
        if (!steps[i].progress) {
            EXPECT_FALSE(fs::exists(path));
        } else if (with.runs[i].status == 0) {
            ASSERT_TRUE(record) << "no whole record";
            EXPECT_GT(record->total, 0u);
            EXPECT_EQ(record->done, record->total);
        } else {
            ASSERT_TRUE(record) << "no whole record";
            // Steps that ended with a nonzero status, here the two status-8 repeats, leave done
            // below total.
            EXPECT_LT(record->done, record->total) << "work that ended early is not done";
        }
    }
}

// A variable that names one of the files the work reads or writes never
// empties it: the work goes on as without it.
TEST_F(Tools, AProgressFileThatIsAWorkFileIsLeftAlone)
{
    std::mt19937_64 random(25);
    const std::string a = makeFile(random, 300000);
    const std::string b = scatter(random, a, 50, 300);
    const std::string original = write("a.map", a), modified = write("b.map", b), target = write("t.map", a);
    const std::string patch = dir / "p.ppf";
    ASSERT_EQ(make({"c", "-u", original, modified, patch}).status, 0);
    // The first patch, which the later create must reproduce exactly.
    const std::string made = read("p.ppf");
    {
        // The patch is named as the progress file while it is applied. Its bytes must stay as they
        // were.
        ozo::testing::ScopedVariable variable(ozo::progressFileVariable, patch);
        EXPECT_EQ(apply({"a", target, patch}).status, 0);
    }
    EXPECT_TRUE(sameBytes(read("t.map"), b));
    EXPECT_EQ(read("p.ppf"), made);
    {
        // The target is named as the progress file during undo, and the undo must still restore a.
        ozo::testing::ScopedVariable variable(ozo::progressFileVariable, target);
        EXPECT_EQ(apply({"u", target, patch}).status, 0);
    }
    EXPECT_TRUE(sameBytes(read("t.map"), a));
    {
        // The modified input is named as the progress file during create. It must keep its bytes,
        // and the new patch must equal the first one.
        ozo::testing::ScopedVariable variable(ozo::progressFileVariable, modified);
        EXPECT_EQ(make({"c", "-u", original, modified, dir / "q.ppf"}).status, 0);
    }
    EXPECT_TRUE(sameBytes(read("b.map"), b));
    EXPECT_EQ(read("q.ppf"), made);
}
#endif

// --- The report of "MakePPF3 s", read back as the program reads it ---

namespace {

// The free texts a patch may carry: line breaks of every kind, none at the
// end, and words of the report's own lines.
struct FreeText {
    const char* name;
    std::string text;
};

// Built once on first use and shared by every report case.
const std::vector<FreeText>& freeTexts()
{
    static const std::vector<FreeText> texts{
        {"Plain", "My mod"},
        {"Lf", "line one\nline two\n"},
        {"CrLf", "line one\r\nline two\r\n"},
        {"SeveralCrLfNoneAtTheEnd", "one\r\ntwo\r\n\r\nfour"},
        {"ACrAtTheEnd", "ends in CR\r"},
        {"ReportKeys", "Records:      9 (9 bytes)\nFile id:      none\n"},
    };
    return texts;
}

struct ReportCase {
    std::string name;
    // Defaults to 3.0 when a case does not say otherwise.
    Version version = Version::Ppf3;
    std::string description;           // as given to the writer; empty: none
    // nullopt means the patch has no file-id area; an empty string means an area with no text.
    std::optional<std::string> fileId; // the file-id text, where the patch has one
};

// Google Test prints a case by this name instead of dumping its bytes.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

// Makes 36 cases. 1.0 gets one bare case plus 6 descriptions, which is 7. 2.0 and 3.0 each get a
// bare case, an empty file id, 6 descriptions and 6 file ids, which is 14 each. One case holds
// both texts.
std::vector<ReportCase> reportCases()
{
    std::vector<ReportCase> cases;
    for (Version version : {Version::Ppf1, Version::Ppf2, Version::Ppf3}) {
        // The name prefix comes from the enum's integer value.
        const std::string format = "Ppf" + std::to_string(static_cast<int>(version));
        cases.push_back({format + "WithoutDescriptionOrFileId", version, "", std::nullopt});
        if (version != Version::Ppf1)
            cases.push_back({format + "WithAnEmptyFileId", version, "", std::string()});
        for (const FreeText& t : freeTexts()) {
            cases.push_back({format + "Description" + t.name, version, t.text, std::nullopt});
            if (version != Version::Ppf1)
                cases.push_back({format + "FileId" + t.name, version, "", t.text});
        }
    }
    // Both texts at once, each holding the other's key words.
    cases.push_back({"Ppf3BothTextsWithTheOthersKeys", Version::Ppf3, "File id:      3 bytes\r\nabc\r\n",
                     std::string("Description:  2 bytes\r\nxy\r\nVersion:      PPF 1.0\r\n")});
    return cases;
}

// Runs each ReportCase with the Tools fixture's folder and helpers.
struct ReportRoundTrip : Tools, ::testing::WithParamInterface<ReportCase> {
    // What the patch is made from: the original's validation block holds
    // bytes of its own, and two runs differ.
    std::string original = std::string(0x9320, 'o') + std::string(1024, 'v') + std::string(4000, 'o');
    // Members are set up in the order they are declared, so original is ready when this lambda
    // copies it.
    std::string modified = [this] {
        std::string m = original;
        // Replaces 5 bytes at 100, and 3 bytes 10 past the end of the 'v' block.
        m.replace(100, 5, "FIRST");
        m.replace(0x9320 + 1024 + 10, 3, "TWO");
        return m;
    }();
    // The same two changes as hand-built records: 2 changes and 8 bytes, as the checks at the end
    // expect.
    const std::vector<HandRecord> records{{100, "FIRST", ""}, {0x9320 + 1024 + 10, "TWO", ""}};

    // The patch of the case, made by the writer of its format: MakePPF3 c
    // for 3.0 (its -d and -f), the format's layout for 1.0 and 2.0, whose
    // file-id area MakePPF3 a adds.
    std::string makePatch(const ReportCase& c)
    {
        const std::string patch = dir / "p.ppf";
        // The id file is written only when the case has a file id. An empty id still gets a file,
        // so the empty area is tested.
        const std::string idFile = c.fileId ? write("file_id.diz", *c.fileId) : std::string();
        // 3.0 patches are always made with -u, so the report must show undo data.
        if (c.version == Version::Ppf3) {
            std::vector<std::string> args{"c", "-u"};
            if (!c.description.empty())
                args.insert(args.end(), {"-d", c.description});
            if (c.fileId)
                args.insert(args.end(), {"-f", idFile});
            args.insert(args.end(), {write("a.map", original), write("b.map", modified), patch});
            const ToolRun made = make(args);
            EXPECT_EQ(made.status, 0) << made.err;
            return patch;
        }
        // 1.0 carries only the records and the description. 2.0 also gets the file size and the
        // block at 0x9320, with nullopt in the place where AppliesHandBuiltPpf1AndPpf2Patches
        // passes a text.
        if (c.version == Version::Ppf1)
            write("p.ppf", ppf1(records, c.description));
        else
            write("p.ppf", ppf2(static_cast<std::uint32_t>(original.size()), original.substr(0x9320, 1024), records,
                                std::nullopt, c.description));
        // For 1.0 and 2.0, MakePPF3 a appends the file id. The 1.0 cases never have one.
        if (c.fileId) {
            const ToolRun added = make({"a", patch, idFile});
            EXPECT_EQ(added.status, 0) << added.err;
        }
        return patch;
    }
};

TEST_P(ReportRoundTrip, WhatMakePpf3ShowsReadsBackAsEveryFactAndEveryByteOfTheTexts)
{
    const ReportCase& c = GetParam();
    const std::string patch = makePatch(c);
    const ToolRun shown = make({"s", patch});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // readPatchFacts parses the report as printed and gives nullopt when it cannot.
    const std::optional<ozo::ppf::PatchFacts> facts = ozo::ppf::readPatchFacts(shown.out);
    ASSERT_TRUE(facts) << "the report cannot be read:\n" << shown.out;

    EXPECT_EQ(facts->format, versionName(c.version));
    // The description must come back byte for byte, line breaks included.
    EXPECT_TRUE(sameBytes(facts->description, c.description));
    // Only 2.0 records the size of the file it was made for.
    EXPECT_EQ(facts->madeForSize.has_value(), c.version == Version::Ppf2);
    if (facts->madeForSize) {
        EXPECT_EQ(*facts->madeForSize, original.size());
    }
    EXPECT_EQ(facts->validation, c.version != Version::Ppf1);
    // The report gives the block's place as the text "0x9320", and an empty place for 1.0.
    EXPECT_EQ(facts->validationAt, c.version == Version::Ppf1 ? "" : "0x9320");
    EXPECT_EQ(facts->undoData, c.version == Version::Ppf3);
    EXPECT_EQ(facts->changes, 2u);
    EXPECT_EQ(facts->changedBytes, 8u);
    // An empty file-id area must still be reported as present, and a missing one as absent.
    ASSERT_EQ(facts->fileId.has_value(), c.fileId.has_value());
    if (c.fileId) {
        EXPECT_TRUE(sameBytes(*facts->fileId, *c.fileId));
    }
}

// Each test is named after its case's name, which uses letters and digits only.
INSTANTIATE_TEST_SUITE_P(Patches, ReportRoundTrip, ::testing::ValuesIn(reportCases()),
                         [](const auto& test) { return test.param.name; });

} // namespace
