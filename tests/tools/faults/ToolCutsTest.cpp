// The companion tools as real processes under the fault library
// (support/faults/IoFaults.cpp): every file call of a run is failed in turn,
// writes are cut short and the tools are killed at every write, and after
// each run the state is checked against what the tool's exit status says;
// then the same command without faults must finish the work.
//
// The campaign runs ApplyPPF3 a and u, MakePPF3 c -u and the interpreter's
// copy on a generated 4 MiB map; OZO_IO_FAULTS_FULL=1 adds every other fault
// to every call and a 12 MiB map (a long run, by hand). The named cases
// below it pin single findings, and the two-thread path of apply and undo is
// cut with file-size limits and byte-count kills.
#include "support/ProcessRuns.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"
#include "support/faults/IoFaults.h"

#include "core/PpfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ozo::testing;
using namespace ozo::testing::faults;
using ozo::ppf::statusRow;
using ozo::ppf::TargetAfter;

namespace {

constexpr std::uint64_t kMiB = 1u << 20;
// The validation block of an image of type 0, and the cut that tears it.
constexpr std::uint64_t kBlockAt = 0x9320;
constexpr std::uint64_t kBlockCut = 0x9400;
// A record that crosses a 4 KiB boundary, and the boundary.
constexpr std::uint64_t kRecordOverPage = 0x20FF0;
constexpr std::uint64_t kPageInRecord = 0x21000;

bool fullMatrix()
{
    const char* full = std::getenv("OZO_IO_FAULTS_FULL");
    return full && std::string(full) == "1";
}

// A map-like file: a header, then stretches of structured data (counters,
// floats' bytes) and of zeros, the same for the same seed.
std::string makeMap(std::uint64_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string map(size, '\0');
    const std::string header = "daeh\x07\x00\x00\x00ozodeck test map";
    map.replace(0, header.size(), header);
    for (std::uint64_t at = 2048; at < size;) {
        const std::uint64_t length = std::min<std::uint64_t>(size - at, 64 + random() % 4096);
        if (random() % 4 != 0)
            for (std::uint64_t i = 0; i < length; ++i)
                map[at + i] = static_cast<char>((i % 16 < 4) ? (at + i) >> (8 * (i % 4)) : random());
        at += length;
    }
    return map;
}

// The map with places changed: about 500 spread over it at random, or
// (everywhere) one every 8 KiB, so that apply's spans hold the whole file
// and its two threads share them. Either way one place crosses kBlockCut
// inside the validation block and one the 4 KiB boundary kPageInRecord.
std::string modifyMap(const std::string& map, unsigned seed, bool everywhere = false)
{
    std::mt19937 random(seed);
    std::string modified = map;
    auto change = [&](std::uint64_t at, std::uint64_t length) {
        for (std::uint64_t i = 0; i < length && at + i < modified.size(); ++i)
            modified[at + i] = static_cast<char>(modified[at + i] ^ (1 + random() % 255));
    };
    if (everywhere) {
        for (std::uint64_t at = 0x40000; at + 8192 < map.size(); at += 8192)
            change(at + random() % 4096, 1 + random() % 48);
    } else {
        for (int i = 0; i < 500; ++i)
            change(0x40000 + random() % (map.size() - 0x40000 - 4096), 1 + random() % 48);
    }
    change(kBlockCut - 0x10, 0x20);
    change(kRecordOverPage, 0x20);
    return modified;
}

// A fault for one run; an empty one is a run without faults.
struct Fault {
    std::string kind;       // one of IoFaults.h's kinds, with call
    long call = 0;
    std::string callName;   // what the call did in the counting run ("close of target.map")
    // The call writes, flushes, closes or renames the file the command
    // changes or makes (a counting run with one thread names its calls the
    // same way every time): when it fails, status 0 is a false success.
    bool mustBeReported = false;
    std::optional<std::uint64_t> cutOffset;
    std::string cutKind;
    std::optional<std::uint64_t> killAfterBytes;
    std::optional<std::uint64_t> fileSizeLimit; // RLIMIT_FSIZE for the process

    std::string describe() const
    {
        std::ostringstream text;
        if (!kind.empty())
            text << kind << " at call " << call << (callName.empty() ? "" : " (" + callName + ")");
        if (cutOffset)
            text << "cut at offset 0x" << std::hex << *cutOffset << std::dec << " (" << cutKind << ")";
        if (killAfterBytes)
            text << "kill after " << *killAfterBytes << " bytes written";
        if (fileSizeLimit)
            text << "file-size limit " << *fileSizeLimit;
        return text.str().empty() ? "no fault" : text.str();
    }
};

Fault atCall(std::string_view kind, long call)
{
    Fault fault;
    fault.kind = kind;
    fault.call = call;
    return fault;
}

Fault cutAt(std::uint64_t offset, std::string_view kind)
{
    Fault fault;
    fault.cutOffset = offset;
    fault.cutKind = kind;
    return fault;
}

struct ToolRun {
    int status = -1;
    int signal = 0;
    std::string errors;

    bool killed() const { return signal != 0; }
    std::string describe() const
    {
        if (signal)
            return "killed by signal " + std::to_string(signal);
        return "status " + std::to_string(status) + (errors.empty() ? "" : " (" + errors.substr(0, 300) + ")");
    }
};

// A folder of the test's files, watched by the fault library, and the log
// of its calls beside it.
class Bench {
public:
    Bench() : work(root / "work"), log(root / "calls.log") { fs::create_directories(work); }

    std::string file(const std::string& name) const { return work + "/" + name; }

    // Runs the command under the fault library (with the fault, and logging
    // its calls when asked).
    ToolRun run(const std::vector<std::string>& argv, const Fault& fault = {}, bool logCalls = false) const
    {
        std::vector<std::unique_ptr<ScopedVariable>> variables;
        auto set = [&](const char* name, const std::string& value) {
            variables.push_back(std::make_unique<ScopedVariable>(name, value));
        };
        set("LD_PRELOAD", OZO_IO_FAULTS_LIBRARY);
        set(kFolderVariable, work);
        set(kSkipFlushVariable, "1"); // what the files hold is checked, not what a power cut leaves
        set(kLogVariable, logCalls ? log : "");
        set(kCallVariable, fault.kind.empty() ? "" : std::to_string(fault.call));
        set(kKindVariable, fault.kind);
        set(kCutOffsetVariable, fault.cutOffset ? std::to_string(*fault.cutOffset) : "");
        set(kCutKindVariable, fault.cutKind);
        set(kKillAfterBytesVariable, fault.killAfterBytes ? std::to_string(*fault.killAfterBytes) : "");
        if (logCalls)
            fs::remove(log);
        const ProgramRun r = runProgramDirectly(argv, work, fault.fileSizeLimit, std::chrono::seconds(60));
        ToolRun result{r.status, r.signal, r.errors};
        if (r.timedOut)
            result.errors = "still running after a minute; " + result.errors;
        return result;
    }

    // The calls of the last run that logged them.
    std::vector<LoggedCall> calls() const { return parseCallLog(readFile(log).value_or("")); }

    // Temporary files of the tools left in the folder.
    std::vector<std::string> temporaryFiles() const
    {
        std::vector<std::string> found;
        for (const auto& name : namesIn(work))
            if (name.starts_with(".ozo-") && name.ends_with(".tmp"))
                found.push_back(name);
        return found;
    }
    void removeTemporaryFiles() const
    {
        for (const auto& name : temporaryFiles())
            fs::remove(work + "/" + name);
    }

    TempFolder root;
    const std::string work;
    const std::string log;
};

// The inputs of every case: a map, its modified copy and the patches
// between them made by MakePPF3 (with undo data and without).
struct Inputs {
    explicit Inputs(const Bench& bench, std::uint64_t size = 4 * kMiB, bool everywhere = false)
        : original(makeMap(size, 7)), modified(modifyMap(original, 11, everywhere))
    {
        originalPath = writeFile(bench.file("original.map"), original);
        modifiedPath = writeFile(bench.file("modified.map"), modified);
        patchPath = bench.file("undo.ppf");
        plainPatchPath = bench.file("plain.ppf");
        for (const auto& [path, undo] : {std::pair{patchPath, true}, std::pair{plainPatchPath, false}}) {
            std::vector<std::string> argv = {OZO_MAKEPPF3_BINARY, "c"};
            if (undo)
                argv.push_back("-u");
            argv.insert(argv.end(), {originalPath, modifiedPath, path});
            const ProgramRun made = runProgramDirectly(argv, bench.work);
            if (made.status != 0)
                throw std::runtime_error("MakePPF3 cannot make the test's patch: " + made.errors);
        }
        patch = readFile(patchPath).value_or("");
    }

    std::string original, modified, patch;
    std::string originalPath, modifiedPath, patchPath, plainPatchPath;
};

// A command and what its file holds before and after it.
struct Scenario {
    std::string name;
    std::vector<std::string> argv;
    std::string target;  // the file the command changes (in place) or makes
    std::string before;  // its bytes before each run
    std::string done;    // its bytes once the command is complete
    // In place (ApplyPPF3): the exit status says what the file holds, by the
    // tools' status table. Otherwise the file is made beside its final name
    // and renamed: under that name it is the old file or the complete one.
    bool inPlace = true;
    // ApplyPPF3 with undo data: from any state a run that was killed or
    // partly written leaves, the opposite command (u after a, a after u)
    // takes the file back to `original`, the bytes of `before`.
    std::vector<std::string> undoArgv;
    std::string original;
    // ApplyPPF3 t with the patch, and the file unpatched and patched: t says
    // 0 of the one, 8 of the other and 9 of a partly patched file.
    std::vector<std::string> testArgv;
    std::string unpatched, patched;
};

struct Figures {
    std::map<std::string, long> outcomes; // "status N" or "killed": how many faulted runs ended so
    long runs = 0;
    long cutPoints = 0;
    long falseSuccesses = 0;
    long unrecoverable = 0;
    // Failures reported when the new file had taken its final name already
    // (a failed flush of the folder after the rename): not counted against
    // the tool, but shown in the figures.
    long failedAfterTheRename = 0;
    std::vector<std::string> problems;

    std::string outcomeList() const
    {
        std::string list;
        for (const auto& [outcome, count] : outcomes)
            list += (list.empty() ? "" : ", ") + outcome + ": " + std::to_string(count);
        return list;
    }

    void report(const std::string& what)
    {
        if (problems.size() < 40)
            problems.push_back(what);
    }
};

std::string firstDifference(const std::string& got, const std::string& expected)
{
    if (got.size() != expected.size())
        return "its size is " + std::to_string(got.size()) + " bytes, expected " + std::to_string(expected.size());
    const auto at = std::mismatch(got.begin(), got.end(), expected.begin()).first - got.begin();
    std::ostringstream text;
    text << "it first differs at offset 0x" << std::hex << at;
    return text.str();
}

// What a file holds, in words, for the messages.
std::string stateOf(const Scenario& s, const std::string& bytes)
{
    if (bytes == s.done)
        return "the complete result";
    if (bytes == s.before)
        return "the file as it was";
    if (!s.original.empty() && bytes == s.original)
        return "the original";
    return "neither the file as it was nor the result (" + firstDifference(bytes, s.done) + ")";
}

class Campaign {
public:
    Campaign(Bench& campaignBench, Figures& campaignFigures) : bench(campaignBench), figures(campaignFigures) {}

    // One faulted run and the checks after it; then the run that must finish
    // the work.
    void faultedRun(const Scenario& s, const Fault& fault)
    {
        writeFile(s.target, s.before);
        const ToolRun run = bench.run(s.argv, fault);
        ++figures.runs;
        ++figures.outcomes[run.killed() ? "killed" : "status " + std::to_string(run.status)];
        const std::string where = s.name + ", " + fault.describe() + ": " + run.describe() + ": ";
        const std::optional<std::string> state = readFile(s.target);
        if (run.errors.starts_with("still running")) {
            figures.report(where + "the tool hung");
            ++figures.unrecoverable;
        }
        if (fault.mustBeReported && !run.killed() && run.status == 0)
            falseSuccess(where + "the call failed, yet the status says the work is done");
        if (s.inPlace)
            checkInPlace(s, run, state.value_or(""), where);
        else
            checkReplaced(s, run, state, where);
        recover(s, run, where);
    }

    Bench& bench;
    Figures& figures;

private:
    void falseSuccess(const std::string& what)
    {
        ++figures.falseSuccesses;
        figures.report("false success: " + what);
    }
    void unrecoverable(const std::string& what)
    {
        ++figures.unrecoverable;
        figures.report("unrecoverable: " + what);
    }

    void checkInPlace(const Scenario& s, const ToolRun& run, const std::string& state, const std::string& where)
    {
        if (run.killed())
            return; // a killed run may leave any state
        const ozo::ppf::StatusRow* row = statusRow(run.status);
        if (!row) {
            falseSuccess(where + "a status the tools never give");
            return;
        }
        switch (row->target) {
        case TargetAfter::Done:
            if (state != s.done)
                falseSuccess(where + "the file holds " + stateOf(s, state) + ", not the result");
            break;
        case TargetAfter::AsItWas:
            if (state != s.before)
                falseSuccess(where + "the status says nothing was changed, but the file holds " + stateOf(s, state));
            break;
        case TargetAfter::AlreadyHeld:
            if (state != s.before || s.before != s.done)
                falseSuccess(where + "the status says the work was done already, but the file holds "
                             + stateOf(s, state));
            break;
        case TargetAfter::PartlyWritten:
            break;
        case TargetAfter::PartlyHeld: // t only: nothing was written
            if (state != s.before)
                falseSuccess(where + "the status says nothing was written, but the file holds " + stateOf(s, state));
            break;
        }
    }

    void checkReplaced(const Scenario& s, const ToolRun& run, const std::optional<std::string>& state,
                       const std::string& where)
    {
        if (!state || (*state != s.before && *state != s.done)) {
            falseSuccess(where + "the file under the final name is "
                         + (state ? "half-written (" + firstDifference(*state, s.done) + ")" : "gone"));
            return;
        }
        if (run.killed())
            return;
        if (run.status == 0 && *state != s.done)
            falseSuccess(where + "the file under the final name is the old one");
        if (run.status != 0 && *state == s.done)
            ++figures.failedAfterTheRename;
    }

    // t says what the file holds, and writes nothing.
    void checkTest(const Scenario& s, const std::string& where)
    {
        const std::string state = readFile(s.target).value_or("");
        const int expected = state == s.unpatched ? 0 : state == s.patched ? 8 : 9;
        const ToolRun test = bench.run(s.testArgv);
        if (test.status != expected)
            falseSuccess(where + "t on the file it left says " + test.describe() + ", not status "
                         + std::to_string(expected));
        if (readFile(s.target) != state)
            falseSuccess(where + "t on the file it left wrote to it");
    }

    // t tells what the file holds; the same command without faults finishes
    // the work; after a partly written apply (or undo), undo (or apply)
    // takes the file back first.
    void recover(const Scenario& s, const ToolRun& faulted, const std::string& where)
    {
        const bool partly = faulted.killed() || faulted.status == static_cast<int>(ozo::ppf::Status::PartlyWritten);
        if (!s.testArgv.empty())
            checkTest(s, where);
        if (!s.undoArgv.empty() && partly) {
            const std::string left = readFile(s.target).value_or("");
            const ToolRun undo = bench.run(s.undoArgv);
            const std::string state = readFile(s.target).value_or("");
            if ((undo.status != 0 && undo.status != 8) || state != s.original)
                unrecoverable(where + "the opposite command after it: " + undo.describe() + ", the file holds "
                              + stateOf(s, state));
            writeFile(s.target, left);
        }
        const ToolRun next = bench.run(s.argv);
        const std::string state = readFile(s.target).value_or("");
        const bool finished = next.status == 0 || (s.inPlace && next.status == 8);
        if (!finished || state != s.done)
            unrecoverable(where + "the next run: " + next.describe() + ", the file holds " + stateOf(s, state));
        if (const auto left = bench.temporaryFiles(); !left.empty()) {
            unrecoverable(where + "the next run left the temporary file " + left.front());
            bench.removeTemporaryFiles();
        }
    }
};

// The faults of the campaign for a run's numbered calls; target is the file
// the command changes or makes (made under a temporary name first).
std::vector<Fault> plannedFaults(const std::vector<LoggedCall>& calls, bool full, const std::string& target)
{
    std::vector<Fault> faults;
    for (const LoggedCall& call : calls) {
        const std::string name = fs::path(call.path).filename().string();
        const bool written = call.path == target || (name.starts_with(".ozo-") && name.ends_with(".tmp"));
        const bool failureCounts =
            !full && written && (call.isWrite() || call.isSync() || call.isRename() || call.function == "close");
        auto add = [&](std::string_view kind) {
            Fault fault = atCall(kind, call.number);
            fault.callName = call.function + " of " + name;
            fault.mustBeReported = failureCounts && (kind == kKindEio || kind == kKindEnospc);
            faults.push_back(fault);
        };
        add(kKindEio);
        if (full)
            add(kKindEnospc);
        if (call.isWrite()) {
            for (std::string_view kind : {kKindPage, kKindKillPage, kKindKill})
                add(kind);
            if (full)
                add(kKindHalf);
        } else if (full) {
            add(kKindKill);
        }
    }
    for (std::string_view kind : {kCutEnospc, kCutKill})
        faults.push_back(cutAt(kBlockCut, kind));
    return faults;
}

Scenario scenario(std::string name, std::vector<std::string> argv, std::string target, std::string before,
                  std::string done)
{
    Scenario s;
    s.name = std::move(name);
    s.argv = std::move(argv);
    s.target = std::move(target);
    s.before = std::move(before);
    s.done = std::move(done);
    return s;
}

void withTest(Scenario& s, const Bench& bench, const Inputs& in)
{
    s.testArgv = {OZO_APPLYPPF3_BINARY, "t", bench.file("target.map"), in.patchPath};
    s.unpatched = in.original;
    s.patched = in.modified;
}

Scenario applyScenario(const Bench& bench, const Inputs& in, bool withUndoData = true)
{
    const std::string target = bench.file("target.map");
    const std::string patch = withUndoData ? in.patchPath : in.plainPatchPath;
    Scenario s = scenario(withUndoData ? "ApplyPPF3 a" : "ApplyPPF3 a (no undo data)",
                          {OZO_APPLYPPF3_BINARY, "a", target, patch}, target, in.original, in.modified);
    if (withUndoData)
        s.undoArgv = {OZO_APPLYPPF3_BINARY, "u", target, in.patchPath};
    s.original = in.original;
    if (withUndoData)
        withTest(s, bench, in);
    return s;
}

Scenario undoScenario(const Bench& bench, const Inputs& in)
{
    const std::string target = bench.file("target.map");
    Scenario s = scenario("ApplyPPF3 u", {OZO_APPLYPPF3_BINARY, "u", target, in.patchPath}, target, in.modified,
                          in.original);
    s.undoArgv = {OZO_APPLYPPF3_BINARY, "a", target, in.patchPath};
    s.original = in.modified;
    withTest(s, bench, in);
    return s;
}

Scenario makeScenario(const Bench& bench, const Inputs& in)
{
    const std::string target = bench.file("made.ppf");
    Scenario s = scenario("MakePPF3 c -u", {OZO_MAKEPPF3_BINARY, "c", "-u", in.originalPath, in.modifiedPath, target},
                          target, "an older patch of this name", in.patch);
    s.inPlace = false;
    return s;
}

Scenario copyScenario(const Bench& bench, const Inputs& in)
{
    const std::string target = bench.file("copy.map");
    const std::string line = "copy \"" + in.modifiedPath + "\" \"" + target + "\" /Y";
    Scenario s = scenario("cmd /c copy", {OZO_CMD_BINARY, "/c", line},
                          target, "an older copy", in.modified);
    s.inPlace = false;
    return s;
}

using MakeScenario = std::function<Scenario(const Bench&, const Inputs&)>;

struct CampaignCase {
    const char* name;
    MakeScenario scenario;
};

void PrintTo(const CampaignCase& c, std::ostream* out) { *out << c.name; }

class ToolCuts : public ::testing::TestWithParam<CampaignCase> {};

TEST_P(ToolCuts, EveryFaultLeavesATruthfulStatusAndTheNextRunFinishes)
{
    const auto started = std::chrono::steady_clock::now();
    const bool full = fullMatrix();
    Bench bench;
    const Inputs in(bench, full ? 12 * kMiB : 4 * kMiB, full);
    const Scenario s = GetParam().scenario(bench, in);

    writeFile(s.target, s.before);
    const ToolRun counted = bench.run(s.argv, {}, true);
    ASSERT_EQ(counted.status, 0) << s.name << " without faults: " << counted.describe();
    ASSERT_EQ(readFile(s.target), s.done) << s.name << " without faults did not do its work";
    const std::vector<LoggedCall> calls = bench.calls();
    ASSERT_FALSE(calls.empty()) << "the fault library numbered none of " << s.name << "'s calls";
    bench.removeTemporaryFiles();

    Figures figures;
    Campaign campaign(bench, figures);
    const std::vector<Fault> faults = plannedFaults(calls, full, s.target);
    figures.cutPoints = static_cast<long>(faults.size());
    for (const Fault& fault : faults)
        campaign.faultedRun(s, fault);

    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
        / 1000.0;
    std::cout << s.name << ": " << calls.size() << " numbered calls, " << figures.cutPoints << " cut points, "
              << figures.runs << " faulted runs, " << figures.falseSuccesses << " false successes, "
              << figures.unrecoverable << " unrecoverable states, " << figures.failedAfterTheRename
              << " failures reported with the new file in place, " << seconds << " s (" << figures.outcomeList()
              << ")\n";
    std::string problems;
    for (const auto& p : figures.problems)
        problems += "\n  " + p;
    EXPECT_EQ(figures.falseSuccesses, 0) << s.name << problems;
    EXPECT_EQ(figures.unrecoverable, 0) << s.name << problems;
}

Scenario applyWithUndoData(const Bench& bench, const Inputs& in) { return applyScenario(bench, in, true); }
Scenario applyWithoutUndoData(const Bench& bench, const Inputs& in) { return applyScenario(bench, in, false); }

INSTANTIATE_TEST_SUITE_P(Tools, ToolCuts,
                         ::testing::Values(CampaignCase{"ApplyWithUndoData", applyWithUndoData},
                                           CampaignCase{"ApplyWithoutUndoData", applyWithoutUndoData},
                                           CampaignCase{"Undo", undoScenario}, CampaignCase{"MakePatch", makeScenario},
                                           CampaignCase{"InterpreterCopy", copyScenario}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------- two threads

// Apply and undo of a 12 MiB map changed all over, whose spans two threads
// write at once: cut by file-size limits (a write past the limit fails) and
// by kills once a number of bytes is written, counted over both threads.
TEST(ToolCutsTwoThreads, ApplyAndUndoCutWhileTwoThreadsWriteLeaveATruthfulStatusAndFinish)
{
    const auto started = std::chrono::steady_clock::now();
    Bench bench;
    const Inputs in(bench, 12 * kMiB, true);
    const Scenario apply = applyScenario(bench, in);

    writeFile(apply.target, apply.before);
    ASSERT_EQ(bench.run(apply.argv, {}, true).status, 0);
    std::uint64_t written = 0;
    for (const LoggedCall& call : bench.calls())
        if (call.isWrite() && call.path == apply.target)
            written += static_cast<std::uint64_t>(call.count);
    ASSERT_GE(written, 8 * kMiB) << "the spans of apply are too short for its two threads";

    std::vector<Fault> faults;
    const std::uint64_t limits[] = {kBlockCut, kPageInRecord, 1 * kMiB, 4 * kMiB + 100,
                                    6 * kMiB + 3 * kPage + 17, 9 * kMiB, 11 * kMiB + kMiB / 2};
    for (std::uint64_t limit : limits) {
        Fault fault;
        fault.fileSizeLimit = limit;
        faults.push_back(fault);
    }
    for (std::uint64_t bytes : {64 * std::uint64_t(1024), kMiB + 1, 3 * kMiB, 5 * kMiB + 4097, 7 * kMiB + kMiB / 3}) {
        Fault fault;
        fault.killAfterBytes = bytes;
        faults.push_back(fault);
    }
    Figures figures;
    Campaign campaign(bench, figures);
    for (const Scenario& s : {apply, undoScenario(bench, in)})
        for (const Fault& fault : faults)
            campaign.faultedRun(s, fault);

    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
        / 1000.0;
    std::cout << "two threads: " << figures.runs << " faulted runs, " << figures.falseSuccesses
              << " false successes, " << figures.unrecoverable << " unrecoverable states, " << seconds << " s ("
              << figures.outcomeList() << ")\n";
    std::string problems;
    for (const auto& p : figures.problems)
        problems += "\n  " + p;
    EXPECT_EQ(figures.falseSuccesses, 0) << problems;
    EXPECT_EQ(figures.unrecoverable, 0) << problems;
}

// ---------------------------------------------------------------- findings

// Single faults at named calls, each through the real tools.
class ToolFindings : public ::testing::Test {
protected:
    Bench bench;
    Inputs in{bench};
    const std::string target = bench.file("target.map");

    std::vector<std::string> apply() const { return {OZO_APPLYPPF3_BINARY, "a", target, in.patchPath}; }
    std::vector<std::string> undo() const { return {OZO_APPLYPPF3_BINARY, "u", target, in.patchPath}; }
    std::vector<std::string> test() const { return {OZO_APPLYPPF3_BINARY, "t", target, in.patchPath}; }

    // The numbered calls of a run without faults from the file's bytes.
    std::vector<LoggedCall> callsOf(const std::vector<std::string>& argv, const std::string& from)
    {
        writeFile(target, from);
        const ToolRun counted = bench.run(argv, {}, true);
        EXPECT_EQ(counted.status, 0) << counted.describe();
        return bench.calls();
    }

    ToolRun runFrom(const std::vector<std::string>& argv, const std::string& from, const Fault& fault)
    {
        writeFile(target, from);
        return bench.run(argv, fault);
    }

    std::string targetBytes() const { return readFile(target).value_or(""); }
};

// The number of the last call of a kind on a path before the call `before`
// (0: none).
long lastCall(const std::vector<LoggedCall>& calls, const std::string& path,
              const std::function<bool(const LoggedCall&)>& kind, long before = LONG_MAX)
{
    long found = 0;
    for (const LoggedCall& call : calls)
        if (call.number < before && call.path == path && kind(call))
            found = call.number;
    return found;
}

// The first call of a kind on a path after the call `after` (0: none).
long nextCall(const std::vector<LoggedCall>& calls, const std::string& path,
              const std::function<bool(const LoggedCall&)>& kind, long after = 0)
{
    for (const LoggedCall& call : calls)
        if (call.number > after && call.path == path && kind(call))
            return call.number;
    return 0;
}

const auto isWrite = [](const LoggedCall& c) { return c.isWrite(); };
const auto isSync = [](const LoggedCall& c) { return c.isSync(); };
const auto isClose = [](const LoggedCall& c) { return c.function == "close"; };

struct InPlaceCase {
    const char* name;
    bool undo; // u from the patched map; else a from the original
};

TEST_F(ToolFindings, ApplyAndUndoFlushThePatchedFileAfterTheirLastWriteAndReportAFailedFlush)
{
    for (const InPlaceCase& c : {InPlaceCase{"a", false}, InPlaceCase{"u", true}}) {
        const auto& argv = c.undo ? undo() : apply();
        const std::string& from = c.undo ? in.modified : in.original;
        const std::string& done = c.undo ? in.original : in.modified;
        const auto calls = callsOf(argv, from);
        const long write = lastCall(calls, target, isWrite);
        ASSERT_NE(write, 0) << c.name << " wrote nothing";
        const long sync = nextCall(calls, target, isSync, write);
        const long close = nextCall(calls, target, isClose, write);
        ASSERT_NE(sync, 0) << c.name << ": no fsync of the file after its last write (call " << write << ")";
        EXPECT_TRUE(close == 0 || sync < close) << c.name << ": the file is closed before it is flushed";

        const ToolRun failed = runFrom(argv, from, atCall(kKindEio, sync));
        EXPECT_EQ(failed.status, 7) << c.name << " whose fsync fails: " << failed.describe();
        const ToolRun again = bench.run(argv);
        EXPECT_TRUE(again.status == 0 || again.status == 8) << c.name << " again: " << again.describe();
        EXPECT_EQ(targetBytes(), done) << c.name << " again";
    }
}

TEST_F(ToolFindings, ApplyReportsAFailedCloseOfThePatchedFile)
{
    const auto calls = callsOf(apply(), in.original);
    const long close = lastCall(calls, target, isClose);
    ASSERT_NE(close, 0);
    const ToolRun failed = runFrom(apply(), in.original, atCall(kKindEio, close));
    EXPECT_EQ(failed.status, 7) << "a whose close of the patched file fails: " << failed.describe();
    const ToolRun again = bench.run(apply());
    EXPECT_TRUE(again.status == 0 || again.status == 8) << again.describe();
    EXPECT_EQ(targetBytes(), in.modified);
}

TEST_F(ToolFindings, ApplyWhoseFirstWriteFailsSaysNothingWasChanged)
{
    const auto calls = callsOf(apply(), in.original);
    const long first = nextCall(calls, target, isWrite);
    ASSERT_NE(first, 0);
    const ToolRun failed = runFrom(apply(), in.original, atCall(kKindEio, first));
    EXPECT_EQ(failed.status, 2) << failed.describe();
    EXPECT_TRUE(targetBytes() == in.original) << "the file was changed";
}

// A write cut at the 4 KiB boundary inside a record leaves that record part
// new, part old: undo still takes the file back, and test says it is partly
// applied.
TEST_F(ToolFindings, ApplyTornInsideARecordIsUndoneAndTestsAsPartlyApplied)
{
    const ToolRun torn = runFrom(apply(), in.original, cutAt(kPageInRecord, kCutEnospc));
    EXPECT_EQ(torn.status, 7) << torn.describe();
    const std::string left = targetBytes();
    ASSERT_NE(left, in.original);
    ASSERT_NE(left, in.modified);

    const ToolRun tested = bench.run(test());
    EXPECT_EQ(tested.status, 9) << "t on a partly applied file: " << tested.describe();
    EXPECT_TRUE(targetBytes() == left) << "t wrote to the file";

    const ToolRun undone = bench.run(undo());
    EXPECT_EQ(undone.status, 0) << "u after the torn apply: " << undone.describe();
    EXPECT_TRUE(targetBytes() == in.original) << "u did not take the file back to the original";
}

// A write cut inside the validation block: apply again (no terminal to ask)
// finishes it, and undo takes it back.
TEST_F(ToolFindings, ApplyTornInsideTheValidationBlockIsFinishedByApplyAndUndoneByUndo)
{
    const ToolRun torn = runFrom(apply(), in.original, cutAt(kBlockCut, kCutEnospc));
    EXPECT_EQ(torn.status, 7) << torn.describe();
    const std::string left = targetBytes();
    ASSERT_NE(left.compare(kBlockAt, kBlockCut - kBlockAt, in.original, kBlockAt, kBlockCut - kBlockAt), 0)
        << "the cut did not tear the validation block";

    const ToolRun again = bench.run(apply());
    EXPECT_EQ(again.status, 0) << "a after the torn block: " << again.describe();
    EXPECT_TRUE(targetBytes() == in.modified) << "a did not finish the patch";

    writeFile(target, left);
    const ToolRun undone = bench.run(undo());
    EXPECT_EQ(undone.status, 0) << "u after the torn block: " << undone.describe();
    EXPECT_TRUE(targetBytes() == in.original) << "u did not take the file back to the original";
}

// MakePPF3 c and the interpreter's copy make the new file beside its final
// name: it is flushed before it takes the name, and the folder after.
struct NewFileCase {
    const char* name;
    std::function<Scenario(const Bench&, const Inputs&)> scenario;
    int failedFlushStatus; // the status when the flush or close of the new file fails; -1: any but 0
};

// The folder path as a call named it ("<folder>", "<folder>/", "<folder>/.").
bool namesFolder(const std::string& path, const std::string& folder)
{
    return path == folder || path == folder + "/" || path == folder + "/.";
}

TEST_F(ToolFindings, MakeAndCopyFlushTheNewFileAndItsFolderAndKeepTheOldFileWhenAFlushFails)
{
    for (const NewFileCase& c :
         {NewFileCase{"MakePPF3 c", makeScenario, 2}, NewFileCase{"cmd copy", copyScenario, -1}}) {
        const Scenario s = c.scenario(bench, in);
        writeFile(s.target, s.before);
        ASSERT_EQ(bench.run(s.argv, {}, true).status, 0) << c.name;
        const auto calls = bench.calls();
        const auto rename = std::find_if(calls.begin(), calls.end(), [&](const LoggedCall& call) {
            return call.isRename() && call.secondPath == s.target;
        });
        ASSERT_NE(rename, calls.end()) << c.name << ": no rename to the final name";
        const std::string temporary = rename->path;
        const long write = lastCall(calls, temporary, isWrite);
        const long sync = nextCall(calls, temporary, isSync, write);
        EXPECT_TRUE(sync != 0 && sync < rename->number)
            << c.name << ": the new file is not flushed between its last write (call " << write
            << ") and the rename (call " << rename->number << ")";
        bool folderFlushed = false;
        for (const LoggedCall& call : calls)
            if (call.number > rename->number && call.isSync()
                && namesFolder(call.path, bench.work))
                folderFlushed = true;
        EXPECT_TRUE(folderFlushed) << c.name << ": the folder is not flushed after the rename";

        // A failed flush, and a failed close, of the new file: the old file
        // keeps the name.
        const long close = nextCall(calls, temporary, isClose, write);
        for (const auto& [what, call] : {std::pair{"flush", sync}, std::pair{"close", close}}) {
            if (call == 0)
                continue;
            writeFile(s.target, s.before);
            const ToolRun failed = bench.run(s.argv, atCall(kKindEio, call));
            if (c.failedFlushStatus < 0)
                EXPECT_GT(failed.status, 0) << c.name << " whose " << what << " fails: " << failed.describe();
            else
                EXPECT_EQ(failed.status, c.failedFlushStatus)
                    << c.name << " whose " << what << " fails: " << failed.describe();
            EXPECT_EQ(readFile(s.target), s.before) << c.name << " whose " << what << " fails replaced the file";
            bench.removeTemporaryFiles();
        }
    }
}

} // namespace
