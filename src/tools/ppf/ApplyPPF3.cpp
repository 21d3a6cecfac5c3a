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

} // namespace

int run(int argc, char** argv)
{
    if (argc == 1)
        return usage(nullptr);
    if (argc == 2) {
        std::string a = argv[1];
        if (a == "-h" || a == "--help" || a == "/?" || a == "-?") {
            printUsage();
            return 0;
        }
    }
    if (argc != 4)
        return usage("expected a mode (a, t or u), a file and a patch");
    const std::optional<PatchMode> mode = patchModeNamed(argv[1]);
    if (!mode)
        return usage(("unknown mode \"" + std::string(argv[1]) + "\" (a applies, t tests, u undoes)").c_str());
    const bool undo = *mode == PatchMode::Undo;
    const bool test = *mode == PatchMode::Test;
    const std::string file = argv[2];
    const std::string patchPath = argv[3];
    // The program that started us may ask for the progress in a file; a
    // test writes nothing at all.
    ProgressFile progressFile = test ? ProgressFile() : ProgressFile::fromEnvironment({file, patchPath});

    if (ozo::os::sameFile(file, patchPath))
        return finishWith(kProgram, ozo::failure("the file and the patch are the same file", Status::Usage));

    Bytes bytes;
    if (ozo::Result<> read = readFile(patchPath, bytes); !read)
        return finishWith(kProgram, ozo::failure("cannot read the patch \"" + patchPath + "\": " + read.reason(),
                                                 Status::FileError));
    ozo::Result<Patch> patch = readPatch(std::move(bytes));
    if (!patch)
        return finishWith(kProgram, ozo::failure("\"" + patchPath + "\": " + patch.reason(), patch.code()));

    // A test never opens the file for writing.
    ozo::Result<FileTarget> target =
        FileTarget::open(file, test ? FileTarget::Mode::Read : FileTarget::Mode::ReadWrite);
    if (!target)
        return finishWith(kProgram,
                          ozo::failure("cannot open \"" + file + "\": " + target.reason(), Status::FileError));

    Progress progress(undo ? "Undoing" : test ? "Checking" : "Patching");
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

    ozo::Result<> outcome = undo ? undoPatch(*patch, *target, hooks)
                            : test ? checkPatch(*patch, *target, hooks)
                                   : applyPatch(*patch, *target, hooks);
    progress.finish();
    // Success is reported only once the work is on the disk.
    if (outcome && !test) {
        if (ozo::Result<> flushed = target->flushAndClose(); !flushed)
            outcome = ozo::failure("cannot flush the file to the disk: " + flushed.reason()
                                       + (undo ? " (the file may be partly undone: undo again to finish)"
                                               : " (the file may be partly patched: apply the patch again to finish)"),
                                   Status::PartlyWritten);
    }
    if (!outcome)
        outcome = ozo::failure("\"" + file + "\": " + outcome.reason(), outcome.code());
    else if (ozo::os::standardOutputIsTerminal())
        std::printf("%s \"%s\".\n",
                    undo ? "Patch undone on" : test ? "The patch would apply to" : "Patch applied to", file.c_str());
    return finishWith(kProgram, outcome);
}

int main(int argc, char** argv)
{
    ozo::os::failWritesPastTheFileSizeLimit();
    return runGuarded(kProgram, run, argc, argv);
}
