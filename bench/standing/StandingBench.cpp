// How long the PPF window takes from the choice of a patch to the line that
// says how the patch stands against the chosen map, on a 512 MiB map that is
// in the disk cache, as a ratio to a floor measured in the same run: reading
// the bytes that the patch's records cover from the map once (one pread per
// record, in the records' order).
//
//   standing_bench [folder] [runs]
//
// The folder (default: a new one under /tmp) gets a game folder "Halo" with
// the map, the patch (20,000 scattered records with undo data, and the
// validation block) and the companions in "Halo/ozo". The goal: the line
// within half a second.
#include "gui/ppf/PpfWindows.h"
#include "platform/desktop/DesktopPlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t mapSize = 512ull << 20;
constexpr int records = 20000;
constexpr std::uint64_t blockOffset = 0x9320;

struct Record {
    std::uint64_t offset;
    std::uint8_t length;
};

void put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Writes the map in 8 MiB pieces of pseudo-random bytes.
void writeMap(const fs::path& path)
{
    std::ofstream out(path, std::ios::binary);
    std::mt19937_64 random(42);
    std::vector<std::uint64_t> piece((8u << 20) / 8);
    for (std::uint64_t written = 0; written < mapSize; written += piece.size() * 8) {
        for (auto& word : piece)
            word = random();
        out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size() * 8));
    }
}

std::string readAt(int fd, std::uint64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    if (::pread(fd, bytes.data(), length, static_cast<off_t>(offset)) != static_cast<ssize_t>(length))
        std::abort();
    return bytes;
}

// A PPF 3.0 patch with undo data and the validation block, of records at
// sorted random places, made from the map's own bytes.
std::vector<Record> writePatch(const fs::path& map, const fs::path& patch)
{
    std::mt19937_64 random(7);
    std::vector<Record> list;
    const std::uint64_t step = mapSize / records;
    for (int i = 0; i < records; ++i)
        list.push_back({i * step + random() % (step - 256), static_cast<std::uint8_t>(1 + random() % 255)});
    const int fd = ::open(map.c_str(), O_RDONLY);
    std::string p = "PPF30";
    p.push_back(2);
    std::string description = "Standing benchmark";
    description.resize(50, ' ');
    p += description;
    p.push_back(0); // BIN
    p.push_back(1); // validation
    p.push_back(1); // undo data
    p.push_back(0);
    p += readAt(fd, blockOffset, 1024);
    for (const Record& r : list) {
        const std::string old = readAt(fd, r.offset, r.length);
        std::string fresh = old;
        for (char& c : fresh)
            c = static_cast<char>(~c);
        put(p, r.offset, 8);
        p.push_back(static_cast<char>(r.length));
        p += fresh;
        p += old;
    }
    ::close(fd);
    std::ofstream(patch, std::ios::binary).write(p.data(), static_cast<std::streamsize>(p.size()));
    return list;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor: the records' bytes read from the map once.
double readRecords(const fs::path& map, const std::vector<Record>& list)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(map.c_str(), O_RDONLY);
    std::uint64_t sum = 0;
    char buffer[256];
    for (const Record& r : list) {
        if (::pread(fd, buffer, r.length, static_cast<off_t>(r.offset)) != r.length)
            std::abort();
        sum += static_cast<unsigned char>(buffer[0]);
    }
    ::close(fd);
    if (sum == 1)
        std::puts("");
    return seconds(std::chrono::steady_clock::now() - start);
}

void warm(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "ozo-standing-bench";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fs::path game = folder / "Halo";
    const fs::path app = game / "ozo";
    fs::create_directories(game / "maps");
    fs::create_directories(app / "ppf");
    for (const char* tool : {OZO_APPLYPPF3, OZO_MAKEPPF3})
        fs::copy_file(tool, app / fs::path(tool).filename(), fs::copy_options::overwrite_existing);
    const fs::path map = game / "maps" / "bloodgulch.map";
    const fs::path patch = app / "ppf" / "bench.ppf";
    if (!fs::exists(map) || fs::file_size(map) != mapSize) {
        std::printf("writing the 512 MiB map...\n");
        writeMap(map);
    }
    const std::vector<Record> list = writePatch(map, patch);
    warm(map);
    warm(patch);

    ozo::DesktopPlatform platform(app.string());
    ozo::frmppf window(platform);
    window.show();
    auto* box = window.findChild<QLineEdit*>("Text1");
    auto* maps = window.findChild<QComboBox*>("Combo2");
    auto* line = window.findChild<QLabel*>("Label5");
    maps->setCurrentIndex(maps->findText("bloodgulch"));

    std::vector<double> standing, floor;
    for (int run = 0; run < runs; ++run) {
        floor.push_back(readRecords(map, list));
        box->setText("[Choose a PPF]");
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        box->setText(QString::fromStdString(patch.string()));
        while (!line->text().startsWith("Fits") && seconds(std::chrono::steady_clock::now() - start) < 30)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        standing.push_back(seconds(std::chrono::steady_clock::now() - start));
        if (!line->text().startsWith("Fits")) {
            std::printf("the line did not come: \"%s\"\n", line->text().toUtf8().constData());
            return 1;
        }
    }
    const double s = median(standing), f = median(floor);
    std::printf("patch: %d records, %.1f MB; map: 512 MiB, in the disk cache\n", records,
                static_cast<double>(fs::file_size(patch)) / 1e6);
    std::printf("choice to standing line: %.3f s (median of %d); floor (the records' bytes read once): %.4f s\n", s,
                runs, f);
    std::printf("ratio %.1f; goal: within 0.5 s: %s\n", s / f, s <= 0.5 ? "met" : "NOT met");
    return s <= 0.5 ? 0 : 1;
}
