#include "support/GameFolder.h"

#include "platform/os/CurrentFolder.h"

#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#endif

namespace ozo::testing {

#ifdef _WIN32

namespace {

// The programs and companions that the build copies beside each end-to-end
// test program.
std::string builtFile(const std::string& name) { return pathIn(pathIn(testProgramFolder(), "e2e-files"), name); }

} // namespace

// Member order matters: m_savedFolder is taken before the scratch folder exists, and m_path reads
// m_folder, which is declared before it.
E2eFolder::E2eFolder() : m_savedFolder(os::currentFolder()), m_folder(temporaryFolder(), "ozo e2e "), m_path(m_folder.path())
{
    // The letters of the tests' paths outside ASCII are those of code page
    // 1252; another ANSI code page would read their bytes as other letters.
    if (GetACP() != 1252)
        throw std::runtime_error("the ANSI code page is " + std::to_string(GetACP()) + ", not 1252");
}

std::string installCompanion(const std::string& name, const std::string& folder)
{
    // Only a name longer than ".bat" that ends in it is copied as is; any other name gets the
    // program suffix.
    const bool batch = name.size() > 4 && name.compare(name.size() - 4, 4, ".bat") == 0;
    const std::string file = batch ? name : name + programSuffix;
    const std::string target = pathIn(folder, file);
    copyFile(builtFile(file), target);
    return target;
}

std::string installStandIn(const std::string& pathWithoutSuffix)
{
    // The probe built for the Windows host tests writes "<its path>.txt".
    const std::string program = pathWithoutSuffix + programSuffix;
    copyFile(builtFile("ozo_probe.exe"), program);
    return program;
}

std::optional<StartRecord> awaitStart(const std::string& standIn)
{
    // hasStarted only sees that the report file exists; a report that then cannot be read yields
    // nothing.
    if (!eventually([&] { return hasStarted(standIn); }))
        return std::nullopt;
    auto report = probeReport(standIn);
    if (!report)
        return std::nullopt;
    StartRecord record;
    record.folder = (*report)["cwd"];
    const std::string& arguments = (*report)["args"]; // each one followed by '|'
    // Example: "a|b c||" gives "a", "b c" and ""; text after the last bar is dropped.
    for (std::size_t start = 0, bar; (bar = arguments.find('|', start)) != std::string::npos; start = bar + 1)
        record.arguments.push_back(arguments.substr(start, bar - start));
    return record;
}

#else

namespace fs = std::filesystem;

E2eFolder::E2eFolder() : m_savedFolder(os::currentFolder()), m_path(m_folder.str()) {}

std::string installCompanion(const std::string& name, const std::string& folder)
{
    std::string from;
    // "cmd", "ApplyPPF3" and "MakePPF3" come from build-time paths; any other name, such as a
    // batch file, comes from the companion folder.
    if (name == "cmd")
        from = OZO_CMD_BINARY;
    else if (name == "ApplyPPF3")
        from = OZO_APPLYPPF3_BINARY;
    else if (name == "MakePPF3")
        from = OZO_MAKEPPF3_BINARY;
    else
        from = std::string(OZO_COMPANION_DIR) + "/" + name;
    const std::string target = pathIn(folder, name);
    copyFile(from, target);
    return target;
}

std::string installStandIn(const std::string& pathWithoutSuffix)
{
    // Its working folder, its argument count and its arguments, one a line,
    // then "end" once the report is whole.
    const std::string report = pathWithoutSuffix + ".txt";
    // "end" is written only after every argument, so a reader that sees it has the whole report.
    writeFile(pathWithoutSuffix, "#!/bin/sh\n{ pwd -P; echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                                  "echo end; } > '" + report + "'\n");
    // owner_all lets the owner run the script; others get no access.
    fs::permissions(pathWithoutSuffix, fs::perms::owner_all);
    return pathWithoutSuffix;
}

std::optional<StartRecord> awaitStart(const std::string& standIn)
{
    std::string text;
    if (!eventually([&] {
            text = readFile(standIn + ".txt").value_or("");
            // Until "end\n" closes it the report may be half written, so it is read again on each
            // poll; a missing file reads as empty.
            return text.size() >= 4 && text.compare(text.size() - 4, 4, "end\n") == 0;
        }))
        return std::nullopt;
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    StartRecord record;
    record.folder = lines.at(0);
    // Example: two arguments give the folder, "2", two arguments and "end", five lines, which is
    // count + 3; an argument holding a line break breaks this and the record is refused.
    const std::size_t count = std::stoul(lines.at(1));
    if (lines.size() != count + 3)
        return std::nullopt;
    record.arguments.assign(lines.begin() + 2, lines.begin() + 2 + static_cast<std::ptrdiff_t>(count));
    return record;
}

#endif

bool hasStarted(const std::string& standIn) { return fileExists(standIn + ".txt"); }

// Each drive keeps its own current folder, so the drive is entered first; a failure there skips
// the folder.
bool enterFolder(const std::string& folder) { return os::setCurrentDrive(folder) && os::setCurrentFolder(folder); }

// The body runs before m_folder is destroyed, so the folder is no longer current when it is
// removed.
E2eFolder::~E2eFolder() { enterFolder(m_savedFolder); }

std::string E2eFolder::write(const std::string& relative, const std::string& bytes) const
{
    return writeFile(*this / relative, bytes);
}

GameFolder::GameFolder(const std::string& gameFolderName)
{
    game = temp / gameFolderName;
    maps = pathIn(game, "maps") + separator;
    app = pathIn(game, "ozo");
    makeFolders(maps);
    for (const char* folder : {"mapsbackup", "ppf", "RapidSwitch", "Downloaded Maps"})
        makeFolders(pathIn(app, folder));
    for (const char* companion : {"ApplyPPF3", "MakePPF3", "backup.bat", "restore.bat", "halo.bat"})
        installCompanion(companion, app);
#ifndef _WIN32
    installCompanion("cmd", app); // Windows has its own cmd.exe
#endif
}

std::string mapBytes(const std::string& name, std::size_t size, unsigned seed)
{
    // The name's hash joins the seed, so maps with one seed still differ by name; each byte is the
    // low eight bits of one draw.
    std::mt19937 random(seed * 7919u + static_cast<unsigned>(std::hash<std::string>{}(name)));
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(random() & 0xff);
    return bytes;
}

std::string GameFolder::writeMap(const std::string& name, std::size_t size, unsigned seed) const
{
    const std::string path = writeFile(maps + name + ".map", mapBytes(name, size, seed));
    // Every map gets the same modified time, so tests on times start from a known value.
    testing::setModifiedTime(path, FileTime{1100000000, 0});
    return path;
}

std::string GameFolder::write(const std::string& relative, const std::string& bytes) const
{
    return writeFile(at(relative), bytes);
}

} // namespace ozo::testing
