// Benchmark of the PPF tools on the case we hold them to: two 128 MiB
// files that differ in 20,000 scattered runs of 1 to 600 bytes. Each figure
// is printed as a ratio to a floor measured in the same run. The tools flush
// what they wrote to the disk before they report success, so every floor
// reads what the tool reads and writes and flushes what the tool writes:
//   create (MakePPF3 c -u)  against  cat original modified > /dev/null, then
//                                    a new file of the patch's size written
//                                    and flushed (sync FILE)         (goal <= 1.2x)
//   apply (ApplyPPF3 a)     against  cat patch > /dev/null, then the target
//                                    read and written back in place and
//                                    flushed (dd conv=notrunc, sync FILE) (goal <= 1.5x)
//   undo (ApplyPPF3 u)      against  the same floor                    (goal <= 2x)
// The runs lie 6.7 KiB apart on average, closer than the tools' stretches
// join records (16 KiB), so apply and undo write back the whole target: the
// floor for them rewrites the whole target once.
// The progress the tools write for the program (OZO_PROGRESS_FILE) is
// measured too: create, apply and undo with the variable against the same
// step without it, in runs taken in turn (goal < 1.02).
// Every time is the median of several runs of a real process, with the files
// in the page cache. Run: ppf_bench [folder for the 300 MiB of files] [runs]
#include "core/WorkProgress.h"
#include "platform/os/Files.h"
#include "tools/ppf/ProgressFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSize = 128u << 20;
constexpr int kRuns = 20000;

void writeFile(const fs::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

std::vector<char> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a program with stdout going to /dev/null (or a file), with
// OZO_PROGRESS_FILE naming progressFile when one is given; returns seconds
// and fails the benchmark on a non-zero exit status.
double run(const std::vector<std::string>& args, const char* stdoutPath = "/dev/null",
           const std::string& progressFile = std::string())
{
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v)
        if (std::strncmp(*v, "OZO_PROGRESS_FILE=", 18) != 0)
            variables.emplace_back(*v);
    if (!progressFile.empty())
        variables.push_back("OZO_PROGRESS_FILE=" + progressFile);
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath, O_WRONLY | O_TRUNC | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::sync(); // no write-back of an earlier step runs during this one
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(2);
    }
    return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool sameBytes(const fs::path& a, const fs::path& b) { return readFile(a) == readFile(b); }

// Whether the progress file holds one record that says the work is done
// ("<done> <total>\n", twenty digits each, done == total).
bool progressDone(const std::string& path)
{
    const std::vector<char> bytes = readFile(path);
    const std::string text(bytes.begin(), bytes.end());
    return text.size() == 42 && text[20] == ' ' && text[41] == '\n' && text.compare(0, 20, text, 21, 20) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "ozo-ppf-bench";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    fs::create_directories(folder);
    const fs::path original = folder / "original.bin", modified = folder / "modified.bin";
    const fs::path target = folder / "target.bin", patch = folder / "patch.ppf";

    std::printf("Preparing two files of %zu MiB with %d differing runs of 1-600 bytes in %s\n", kSize >> 20, kRuns,
                folder.c_str());
    std::mt19937_64 random(20240601);
    std::vector<char> a(kSize), b;
    for (std::size_t i = 0; i < kSize; i += 8) {
        std::uint64_t v = random();
        std::memcpy(a.data() + i, &v, 8);
    }
    b = a;
    // Scattered runs that do not overlap: one per slot of kSize / kRuns bytes.
    const std::size_t slot = kSize / kRuns;
    std::size_t differing = 0;
    for (int r = 0; r < kRuns; ++r) {
        const std::size_t length = 1 + random() % 600;
        const std::size_t start = r * slot + random() % (slot - length);
        for (std::size_t i = start; i < start + length; ++i)
            b[i] = static_cast<char>(a[i] ^ static_cast<char>(1 + random() % 255));
        differing += length;
    }
    // Files left by an earlier run in the same folder are the same files.
    const bool reuse = fs::exists(original) && fs::file_size(original) == kSize && fs::exists(modified)
                       && fs::file_size(modified) == kSize && readFile(original) == a && readFile(modified) == b;
    if (!reuse) {
        writeFile(original, a);
        writeFile(modified, b);
    }
    writeFile(target, a);
    std::printf("%zu bytes differ\n", differing);

    const std::string make = OZO_MAKEPPF3, apply = OZO_APPLYPPF3;
    // Warm the page cache.
    run({"cat", original.string(), modified.string(), target.string()});

    // The floors, as shell lines: $1.. are the files.
    const fs::path scratch = folder / "floor.out";
    const std::string createFloor = R"(cat "$1" "$2" >/dev/null && cat "$3" >"$4" && sync "$4")";
    const std::string applyFloor = R"(cat "$2" >/dev/null && dd if="$1" of="$1" bs=1M conv=notrunc status=none && sync "$1")";

    const std::string progress = (folder / "progress").string();
    std::vector<double> catCreate, create, catApply, applyTimes, undoTimes;
    std::vector<double> createProgress, applyProgress, undoProgress;
    // A first patch for the create floor, which writes a file of its size.
    run({make, "c", "-u", original.string(), modified.string(), patch.string()});
    for (int i = 0; i < runs; ++i) {
        catCreate.push_back(run({"sh", "-c", createFloor, "sh", original.string(), modified.string(), patch.string(),
                                 scratch.string()}));
        // With and without the progress file in turn, each first every other run.
        for (int k = 0; k < 2; ++k) {
            const bool withProgress = (i + k) % 2 == 1;
            (withProgress ? createProgress : create)
                .push_back(run({make, "c", "-u", original.string(), modified.string(), patch.string()}, "/dev/null",
                               withProgress ? progress : std::string()));
        }
        if (i == 0 && !progressDone(progress)) {
            std::fprintf(stderr, "create did not leave a finished progress record\n");
            return 2;
        }
    }
    fs::remove(scratch);
    std::printf("patch: %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(patch)));
    run({"cat", patch.string()});
    for (int i = 0; i < runs; ++i) {
        catApply.push_back(run({"sh", "-c", applyFloor, "sh", target.string(), patch.string()}));
        for (int k = 0; k < 2; ++k) {
            const bool withProgress = (i + k) % 2 == 1;
            const std::string file = withProgress ? progress : std::string();
            (withProgress ? applyProgress : applyTimes)
                .push_back(run({apply, "a", target.string(), patch.string()}, "/dev/null", file));
            if (i == 0 && !sameBytes(target, modified)) {
                std::fprintf(stderr, "apply did not give the modified file\n");
                return 2;
            }
            if (i == 0 && withProgress && !progressDone(progress)) {
                std::fprintf(stderr, "apply did not leave a finished progress record\n");
                return 2;
            }
            (withProgress ? undoProgress : undoTimes)
                .push_back(run({apply, "u", target.string(), patch.string()}, "/dev/null", file));
            if (i == 0 && !sameBytes(target, original)) {
                std::fprintf(stderr, "undo did not give the original file\n");
                return 2;
            }
        }
    }

    const double floorCreate = median(catCreate), floorApply = median(catApply);
    const double tCreate = median(create), tApply = median(applyTimes), tUndo = median(undoTimes);
    const double rCreate = tCreate / floorCreate, rApply = tApply / floorApply, rUndo = tUndo / floorApply;
    std::printf("\nmedian of %d runs\n", runs);
    std::printf("floor  read both, write+flush a patch   %8.1f ms\n", floorCreate * 1e3);
    std::printf("floor  read patch, rewrite+flush target %8.1f ms\n", floorApply * 1e3);
    std::printf("create MakePPF3 c -u                    %8.1f ms   ratio %.2f (goal <= 1.20) %s\n", tCreate * 1e3,
                rCreate, rCreate <= 1.2 ? "ok" : "OVER");
    std::printf("apply  ApplyPPF3 a                      %8.1f ms   ratio %.2f (goal <= 1.50) %s\n", tApply * 1e3,
                rApply, rApply <= 1.5 ? "ok" : "OVER");
    std::printf("undo   ApplyPPF3 u                      %8.1f ms   ratio %.2f (goal <= 2.00) %s\n", tUndo * 1e3,
                rUndo, rUndo <= 2.0 ? "ok" : "OVER");

    // With the progress file against without it. The goal holds the median
    // of the ratios of the runs taken side by side (a load that comes and
    // goes slows both alike); the ratio of the medians and of the fastest
    // runs (a busy machine only ever adds time) are shown beside it.
    std::printf("\nwith OZO_PROGRESS_FILE against without (%d runs each, taken in turn)\n", runs);
    auto fastest = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    auto compare = [&](const char* step, const std::vector<double>& with, const std::vector<double>& without) {
        std::vector<double> paired;
        for (std::size_t i = 0; i < with.size(); ++i)
            paired.push_back(with[i] / without[i]);
        const double ratio = median(paired);
        std::printf("%s with %7.1f ms, without %7.1f ms   ratio %.3f (goal < 1.02) %s   of medians %.3f, fastest %.3f\n",
                    step, median(with) * 1e3, median(without) * 1e3, ratio, ratio < 1.02 ? "ok" : "OVER",
                    median(with) / median(without), fastest(with) / fastest(without));
        return ratio < 1.02;
    };
    const bool progressOk = compare("create", createProgress, create) & compare("apply ", applyProgress, applyTimes)
                            & compare("undo  ", undoProgress, undoTimes);
    // The progress file's own work, timed apart from the noise of whole
    // runs: opening and emptying it with its first and last record, and
    // one record more; a run writes at most one record for each whole
    // percent.
    {
        using Clock = std::chrono::steady_clock;
        constexpr int kOpenings = 200, kRecords = 20000;
        auto start = Clock::now();
        for (int r = 0; r < kOpenings; ++r) {
            ozo::ppf::ProgressFile file(progress);
            file.update(0, kSize);
            file.update(kSize, kSize);
        }
        const double opening = std::chrono::duration<double>(Clock::now() - start).count() / kOpenings;
        auto file = ozo::os::ExistingFile::openOrCreate(progress);
        if (!file) {
            std::fprintf(stderr, "cannot open the progress file\n");
            return 2;
        }
        start = Clock::now();
        for (int r = 0; r < kRecords; ++r) {
            const std::string record = ozo::progressRecord({static_cast<std::uint64_t>(r), kRecords});
            if (!file->writeAt(0, record.data(), record.size())) {
                std::fprintf(stderr, "cannot write the progress file\n");
                return 2;
            }
        }
        const double record = std::chrono::duration<double>(Clock::now() - start).count() / kRecords;
        const double most = opening + 99 * record;
        std::printf("progress file: opened with two records %.1f us, a record %.2f us; at most %.3f ms a run,\n"
                    "  %.3f%% of apply, %.3f%% of create\n",
                    opening * 1e6, record * 1e6, most * 1e3, most / tApply * 100, most / tCreate * 100);
    }

    std::error_code ec;
    fs::remove(progress, ec);
    if (argc <= 1)
        fs::remove_all(folder, ec);
    return rCreate <= 1.2 && rApply <= 1.5 && rUndo <= 2.0 && progressOk ? 0 : 1;
}
