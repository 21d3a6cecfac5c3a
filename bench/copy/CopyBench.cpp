// How fast the interpreter stand-in copies a file, as a ratio to
// "cp --preserve=timestamps" followed by "sync" of the copy, measured in the
// same run (absolute times drift on shared machines): the stand-in flushes
// its copy to the disk before it reports success, so the floor flushes too.
// Both are started the same way, through the program's own process start,
// and both replace an existing copy, as a backup does.
//
//   copy_bench [work folder] [size in MiB]
//
// The work folder defaults to "copy-bench-work" beside this program (on the
// build's disk rather than a memory file system); it is removed afterwards.
#include "platform/os/Process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 9;
constexpr double allowedRatio = 1.10;

double secondsToRun(const std::string& commandLine)
{
    ::sync(); // the previous run's writes do not slow this one
    ozo::os::StartOptions options;
    options.waited = true;
    const auto start = std::chrono::steady_clock::now();
    auto process = ozo::os::startCommandLine(commandLine, options);
    if (!process) {
        std::fprintf(stderr, "cannot start %s: %s\n", commandLine.c_str(), process.reason().c_str());
        std::exit(2);
    }
    const int status = (*process)->wait();
    const auto end = std::chrono::steady_clock::now();
    if (status != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", commandLine.c_str(), status);
        std::exit(2);
    }
    return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool sameLengthAndTime(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_size == sb.st_size
        && sa.st_mtim.tv_sec == sb.st_mtim.tv_sec && sa.st_mtim.tv_nsec == sb.st_mtim.tv_nsec;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::path(argv[0]).parent_path() / "copy-bench-work";
    const std::size_t mebibytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 256;
    fs::remove_all(work);
    fs::create_directories(work / "ozo");
    fs::copy_file(OZO_CMD_PROGRAM, work / "ozo" / "cmd");

    const std::string source = (work / "source.map").string();
    {
        std::mt19937_64 random(42);
        std::vector<std::uint64_t> block(1 << 17); // 1 MiB
        std::ofstream out(source, std::ios::binary);
        for (std::size_t i = 0; i < mebibytes; ++i) {
            for (auto& word : block)
                word = random();
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
        }
    }
    const std::string byCp = (work / "by-cp.map").string();
    const std::string byStandIn = (work / "by-stand-in.map").string();
    // Through sh, for the "&&": one shell start is small beside a copy of this size.
    const std::string cpLine =
        "sh -c \"cp --preserve=timestamps '" + source + "' '" + byCp + "' && sync '" + byCp + "'\"";
    const std::string standInLine = "\"" + (work / "ozo" / "cmd").string() + "\" /c copy \"" + source + "\" \""
        + byStandIn + "\" /Y >/dev/null";

    // A first run of each makes the copies that the timed runs replace.
    secondsToRun(cpLine);
    secondsToRun(standInLine);
    if (!sameLengthAndTime(source, byStandIn)) {
        std::fprintf(stderr, "the stand-in's copy differs in length or last-modified time\n");
        return 2;
    }
    std::vector<double> cpTimes, standInTimes;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first so that neither always meets a warmer cache.
        if (round % 2 == 0) {
            cpTimes.push_back(secondsToRun(cpLine));
            standInTimes.push_back(secondsToRun(standInLine));
        } else {
            standInTimes.push_back(secondsToRun(standInLine));
            cpTimes.push_back(secondsToRun(cpLine));
        }
    }
    fs::remove_all(work);

    const double cp = median(cpTimes);
    const double standIn = median(standInTimes);
    const double ratio = standIn / cp;
    std::printf("copy of %zu MiB, median of %d runs\n", mebibytes, rounds);
    std::printf("  cp --preserve=timestamps, sync: %.4f s\n", cp);
    std::printf("  cmd /c copy ... /Y:             %.4f s\n", standIn);
    std::printf("copy ratio (stand-in / cp): %.3f (at most %.2f)\n", ratio, allowedRatio);
    return ratio <= allowedRatio ? 0 : 1;
}
