// ApplyPPF3: applies PPF 1.0, 2.0 and 3.0 patches, checks whether one would
// apply, and undoes PPF 3.0 patches that carry undo data. See README.md.
#include "tools/ppf/Apply.h"
#include "tools/ppf/Console.h"
#include "tools/ppf/PpfFile.h"
#include "tools/ppf/PpfFormat.h"
#include "tools/ppf/ProgressFile.h"

#include "platform/os/Files.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Terminal.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>

using namespace ozo::ppf;

namespace {

const char* const kProgram = "ApplyPPF3";

const char* const kAbout =
    "ApplyPPF3: applies PPF 1.0, 2.0 and 3.0 patches, and undoes PPF 3.0 patches\n"
    "\n"
    "Usage:\n"
    "  ApplyPPF3 a <file> <patch>   apply the patch to the file\n"
    "  ApplyPPF3 t <file> <patch>   test: every check of a, nothing written\n"
    "  ApplyPPF3 u <file> <patch>   undo the patch (PPF 3.0 with undo data)\n"
    "\n"
    "The file is changed in place. The patch is read and checked whole before the\n"
    "file is opened for writing, and success is reported only once the file is\n"
    "flushed to the disk. A record counts as applied where the file holds its new\n"
    "data, as not applied where it holds its undo data, and as partly applied\n"
    "where each byte holds one or the other: a and u finish or take back a patch\n"
    "that an interrupted run left partly applied, wherever it was cut; u refuses\n"
    "a file where a byte of a record holds neither. t tells a partly applied\n"
    "patch by its own status. When a validation block or a PPF 2.0 file size does\n"
    "not match, the tool asks whether to go on if it runs on a terminal, and\n"
    "refuses if not.\n"
    "\n";

void printUsage() { std::fputs((kAbout + exitStatusUsage(Tool::ApplyPPF3)).c_str(), stdout); }

int usage(const char* problem)
{
    if (problem)
        printError(kProgram, std::string(problem) + " (run ApplyPPF3 without arguments for help)");
    else
        printUsage();
    return static_cast<int>(Status::Usage);
}

// What the command line asks for: the mode, the file and the patch.
struct ApplyCommand {
    PatchMode mode = PatchMode::Apply;
    std::string file, patchPath;
    bool undo() const { return mode == PatchMode::Undo; }
    bool test() const { return mode == PatchMode::Test; }
};

// The command, or the exit status of a run that ends with the command line
// (the help, a wrong command line).
struct Parsed {
    std::optional<ApplyCommand> command;
    int status = 0;
};

Parsed parseCommand(int argc, char** argv)
{
    if (argc == 1)
        return {std::nullopt, usage(nullptr)};
    if (argc == 2) {
        std::string a = argv[1];
        if (a == "-h" || a == "--help" || a == "/?" || a == "-?") {
            printUsage();
            return {std::nullopt, 0};
        }
    }
    if (argc != 4)
        return {std::nullopt, usage("expected a mode (a, t or u), a file and a patch")};
    const std::optional<PatchMode> mode = patchModeNamed(argv[1]);
    if (!mode)
        return {std::nullopt,
                usage(("unknown mode \"" + std::string(argv[1]) + "\" (a applies, t tests, u undoes)").c_str())};
    return {ApplyCommand{*mode, argv[2], argv[3]}, 0};
}

// The whole patch, read and checked.
ozo::Result<Patch> loadPatch(const std::string& patchPath)
{
    Bytes bytes;
    if (ozo::Result<> read = readFile(patchPath, bytes); !read)
        return ozo::failure("cannot read the patch \"" + patchPath + "\": " + read.reason(), Status::FileError);
    ozo::Result<Patch> patch = readPatch(std::move(bytes));
    if (!patch)
        return ozo::failure("\"" + patchPath + "\": " + patch.reason(), patch.code());
    return patch;
}

// The file, open for reading and writing; a test never opens it for writing.
ozo::Result<FileTarget> openFile(const ApplyCommand& command)
{
    ozo::Result<FileTarget> target =
        FileTarget::open(command.file, command.test() ? FileTarget::Mode::Read : FileTarget::Mode::ReadWrite);
    if (!target)
        return ozo::failure("cannot open \"" + command.file + "\": " + target.reason(), Status::FileError);
    return target;
}

// Success is reported only once the work is on the disk.
ozo::Result<> flushToDisk(const ApplyCommand& command, FileTarget& target)
{
    if (ozo::Result<> flushed = target.flushAndClose(); !flushed)
        return ozo::failure("cannot flush the file to the disk: " + flushed.reason()
                                + (command.undo() ? " (the file may be partly undone: undo again to finish)"
                                                  : " (the file may be partly patched: apply the patch again to finish)"),
                            Status::PartlyWritten);
    return {};
}

// The mode's work on the file, its progress shown on a terminal and in the
// progress file; the question asked where a terminal can answer it.
ozo::Result<> work(const ApplyCommand& command, const Patch& patch, FileTarget& target, ProgressFile& progressFile)
{
    Progress progress(command.undo() ? "Undoing" : command.test() ? "Checking" : "Patching");
    Hooks hooks;
    if (ozo::os::standardInputIsTerminal())
        hooks.confirm = [&](const std::string& concern) {
            progress.finish(); // the question on a line of its own
            return askToGoOn(concern);
        };
    hooks.progress = [&](std::uint64_t done, std::uint64_t total) {
        progress.update(done, total);
        progressFile.update(done, total);
    };
    ozo::Result<> outcome = command.undo() ? undoPatch(patch, target, hooks)
                            : command.test() ? checkPatch(patch, target, hooks)
                                             : applyPatch(patch, target, hooks);
    progress.finish();
    if (outcome && !command.test())
        outcome = flushToDisk(command, target);
    return outcome;
}

// The closing line on a terminal.
void tellTerminal(const ApplyCommand& command)
{
    if (ozo::os::standardOutputIsTerminal())
        std::printf("%s \"%s\".\n",
                    command.undo()   ? "Patch undone on"
                    : command.test() ? "The patch would apply to"
                                     : "Patch applied to",
                    command.file.c_str());
}

ozo::Result<> carryOut(const ApplyCommand& command, ProgressFile& progressFile)
{
    if (ozo::os::sameFile(command.file, command.patchPath))
        return ozo::failure("the file and the patch are the same file", Status::Usage);
    const ozo::Result<Patch> patch = loadPatch(command.patchPath);
    if (!patch)
        return patch.failure();
    ozo::Result<FileTarget> target = openFile(command);
    if (!target)
        return target.failure();
    if (ozo::Result<> outcome = work(command, *patch, *target, progressFile); !outcome)
        return ozo::failure("\"" + command.file + "\": " + outcome.reason(), outcome.code());
    tellTerminal(command);
    return {};
}

} // namespace

int run(int argc, char** argv)
{
    const Parsed parsed = parseCommand(argc, argv);
    if (!parsed.command)
        return parsed.status;
    const ApplyCommand& command = *parsed.command;
    // The program that started us may ask for the progress in a file; a
    // test writes nothing at all.
    ProgressFile progressFile =
        command.test() ? ProgressFile() : ProgressFile::fromEnvironment({command.file, command.patchPath});
    return finishWith(kProgram, carryOut(command, progressFile));
}

int main(int argc, char** argv)
{
    ozo::os::failWritesPastTheFileSizeLimit();
    return runGuarded(kProgram, run, argc, argv);
}
