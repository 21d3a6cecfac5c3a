// What it costs the work to show how far it has come. Two long steps run
// through the handlers' own wait (steps::runAndWait) on the real system, in
// a game folder laid out here:
//   Apply           ApplyPPF3 a of a patch of 20,000 scattered changes on
//                   a 128 MiB map (undone, untimed, between runs)
//   Backup All Maps backup.bat copying 20 maps of 16 MiB
// each once as the program runs it (the tool writes its progress record, or
// the copies' targets are watched; the progress is asked for at once and
// then every 200 ms, as the busy window asks once it is open) and once without any measure. The waits run as
// the desktop program's do: the command on a worker thread, the waiting
// thread turning every 10 ms. Each figure is the median of several runs,
// alternated; the ratio with/without is the cost (goal < 1.02).
//
//   progress_bench [folder for its 700 MiB of files] [runs]
#include "actions/steps/CommandWait.h"
#include "core/CommandLines.h"
#include "core/PpfCommands.h"
#include "platform/SystemPlatform.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ozo;

namespace {

constexpr double goal = 1.02;

// The desktop program's wait without its window: the command runs to its
// end on a worker thread while this thread turns every 10 ms and asks for
// the progress every 200 ms.
class WaitingPlatform : public SystemPlatform {
public:
    using SystemPlatform::SystemPlatform;
    int asked = 0;
    int waitFor(CommandHandle& command, const WaitShown& shown) override
    {
        std::atomic<bool> done{false};
        int status = 1;
        std::thread worker([&] {
            status = command.wait();
            done = true;
        });
        // Asked from the start (the busy window waits half a second first):
        // the measure is not spared in short runs.
        auto lastAsked = std::chrono::steady_clock::now() - std::chrono::milliseconds(200);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            if (shown.progress && now - lastAsked >= std::chrono::milliseconds(200)) {
                lastAsked = now;
                shown.progress();
                ++asked;
            }
        }
        worker.join();
        return status;
    }
    void showMessage(const std::string&) override {}
    bool askYesNo(const std::string&) override { return false; }
    std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void endProgram() override {}
};

void writeBytes(const fs::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

std::vector<char> randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    return bytes;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the command through the handlers' wait; its time in seconds. Fails
// the benchmark when it does not end well.
double timed(WaitingPlatform& platform, const std::string& commandLine, const steps::WaitShows& shows)
{
    ::sync(); // no write-back of an earlier step runs during this one
    const auto start = std::chrono::steady_clock::now();
    const steps::CommandRun run = platform.enterApplicationFolder()
        ? steps::runAndWait(platform, commandLine, WindowStyle::Hidden, shows)
        : steps::CommandRun{"cannot enter the application folder", 0};
    const auto end = std::chrono::steady_clock::now();
    if (!run) {
        std::fprintf(stderr, "%s: %s\n", commandLine.c_str(),
                     run.notStarted ? run.notStarted->c_str() : ("exit status " + std::to_string(run.status)).c_str());
        std::exit(2);
    }
    return std::chrono::duration<double>(end - start).count();
}

struct Figures {
    double with;
    double without;
};

void print(FILE* out, const char* what, const Figures& f)
{
    std::fprintf(out, "%s: with progress %.4f s, without %.4f s, ratio %.4f (goal < %.2f)\n", what, f.with, f.without,
                f.with / f.without, goal);
}

} // namespace

int main(int argc, char** argv)
{
    // A folder of its own, removed at the end, in the folder given (beside
    // this program by default); absolute, since the waits make the
    // application folder current.
    const fs::path work = fs::absolute(argc > 1 && *argv[1] ? fs::path(argv[1]) : fs::path(argv[0]).parent_path())
        / "progress-bench-work";
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    fs::remove_all(work);
    // What the commands print (the copies' names) goes to the null device;
    // the figures go to this program's own output.
    const int figures = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    FILE* out = ::fdopen(figures, "w");
    const fs::path app = work / "Halo" / "ozo";
    const fs::path maps = work / "Halo" / "maps";
    fs::create_directories(app / "mapsbackup");
    fs::create_directories(maps);
    fs::create_directories(app / "ppf");
    for (const auto& [from, name] : {std::pair{OZO_CMD_PROGRAM, "cmd"}, std::pair{OZO_APPLYPPF3, "ApplyPPF3"},
                                     std::pair{OZO_MAKEPPF3, "MakePPF3"}, std::pair{OZO_BACKUP_BAT, "backup.bat"}})
        fs::copy_file(from, app / name);
    WaitingPlatform platform(app.string());

    // Apply: the patch made once from the map and a changed copy.
    const std::size_t mapSize = 128u << 20;
    std::vector<char> original = randomBytes(mapSize, 1);
    writeBytes(maps / "bloodgulch.map", original);
    writeBytes(app / "mapsbackup" / "bloodgulch.map", original);
    {
        std::vector<char> modified = original;
        std::mt19937_64 random(2);
        for (int i = 0; i < 20000; ++i) {
            const std::size_t length = 1 + random() % 600;
            const std::size_t at = random() % (mapSize - length);
            for (std::size_t k = 0; k < length; ++k)
                modified[at + k] = static_cast<char>(~modified[at + k]);
        }
        writeBytes(app / "ppf" / "changed.map", modified);
    }
    const PathStyle style = platform.pathStyle();
    timed(platform, makePatchCommand(style, "bloodgulch", "changed.map", "mod"),
          steps::WaitShows::saying("Making the patch"));
    fs::remove(app / "ppf" / "changed.map");
    fs::rename(app / "ppf" / "mod.ppf", maps / "mod.ppf");
    const std::string apply = applyPatchCommand(style, ppf::PatchMode::Apply, "bloodgulch", "mod.ppf");
    const std::string undo = applyPatchCommand(style, ppf::PatchMode::Undo, "bloodgulch", "mod.ppf");
    const std::string words = "Applying mod.ppf to bloodgulch.map";

    std::vector<double> with, without;
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool measured = (run + turn) % 2 == 0;
            (measured ? with : without)
                .push_back(timed(platform, apply,
                                 measured ? steps::WaitShows::tool(words) : steps::WaitShows::saying(words)));
            timed(platform, undo, steps::WaitShows::saying("Undoing"));
        }
    }
    const Figures applying{median(with), median(without)};
    const int askedWhileApplying = platform.asked;
    fs::remove(maps / "bloodgulch.map");
    fs::remove(app / "mapsbackup" / "bloodgulch.map");
    fs::remove(maps / "mod.ppf");

    // Backup All Maps: 20 maps of 16 MiB, their backup copies replaced each run.
    std::vector<steps::CopiedFile> copies;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "map" + std::to_string(i) + ".map";
        writeBytes(maps / name, randomBytes(16u << 20, 100 + i));
        copies.push_back({(maps / name).string(), (app / "mapsbackup" / name).string()});
    }
    const std::string backup = backupAllCommand(style, app.string());
    timed(platform, backup, steps::WaitShows::saying("Backing up the maps")); // the copies exist from now on
    with.clear();
    without.clear();
    platform.asked = 0;
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool measured = (run + turn) % 2 == 0;
            (measured ? with : without)
                .push_back(timed(platform, backup,
                                 measured ? steps::WaitShows::copying("Backing up the maps", copies)
                                          : steps::WaitShows::saying("Backing up the maps")));
        }
    }
    const Figures backingUp{median(with), median(without)};
    fs::remove_all(work);

    std::fprintf(out, "median of %d runs each, alternated; progress asked %d times while applying, %d while backing up\n",
                runs, askedWhileApplying, platform.asked);
    print(out, "Apply (128 MiB map, 20,000 changes)", applying);
    print(out, "Backup All Maps (20 maps of 16 MiB)", backingUp);
    const bool met = applying.with / applying.without < goal && backingUp.with / backingUp.without < goal;
    std::fclose(out);
    return met ? 0 : 1;
}
