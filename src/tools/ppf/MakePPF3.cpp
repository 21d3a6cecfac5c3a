// MakePPF3: creates PPF 3.0 patches, shows a patch's information and adds a
// file-id area. See README.md.
#include "tools/ppf/Console.h"
#include "tools/ppf/Create.h"
#include "tools/ppf/PpfFile.h"
#include "tools/ppf/PpfFormat.h"
#include "tools/ppf/ProgressFile.h"

#include "platform/os/Files.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Terminal.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace ozo::ppf;

namespace {

// Prefix for every error line and usage message.
const char* const kProgram = "MakePPF3";

const char* const kAbout =
    "MakePPF3: creates PPF 3.0 patches\n"
    "\n"
    "Usage:\n"
    "  MakePPF3 c [-u] [-x] [-i 0|1] [-d text] [-f file] <original> <modified> <patch>\n"
    "      create a patch that turns the original into the modified file\n"
    "      -u        include undo data\n"
    "      -x        no validation block\n"
    "      -i 0|1    image type: 0 = BIN (any file, the default), 1 = GI\n"
    "      -d text   description (at most 50 bytes)\n"
    "      -f file   add that file's text as the file-id area (at most 3072 bytes)\n"
    "  MakePPF3 s <patch>           show the patch's information\n"
    "  MakePPF3 a <patch> <file>    add that file's text as the patch's file-id area\n"
    "\n";

// Appends MakePPF3's exit-status table from exitStatusUsage to the help text.
void printUsage() { std::fputs((kAbout + exitStatusUsage(Tool::MakePPF3)).c_str(), stdout); }

// Adds a pointer to the help and gives the Usage status as the exit code.
int usage(const std::string& problem)
{
    printError(kProgram, problem + " (run MakePPF3 without arguments for help)");
    return static_cast<int>(Status::Usage);
}

// Prints the message through finishWith, so the exit code comes from exitStatus for the given
// status.
int fail(Status status, const std::string& message) { return finishWith(kProgram, ozo::failure(message, status)); }

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// What "c" is asked to do: the switches and the three files.
struct CreateCommand {
    // Filled from the switches; fileId stays empty until readFileIdText loads the -f file.
    CreateOptions options;
    // Only the path given to -f; its text is read later, after the patch path has been checked.
    std::optional<std::string> fileIdPath;
    std::string originalPath, modifiedPath, patchPath;
};

ozo::Failure usageProblem(std::string problem) { return ozo::failure(std::move(problem), Status::Usage); }

// The switch at args[i] (before the three files, which start at args[files])
// into the command; a switch with a value takes it too, moving i on.
ozo::Result<> takeSwitch(const std::vector<std::string>& args, std::size_t files, std::size_t& i,
                         CreateCommand& command)
{
    const std::string& s = args[i];
    // A value exists only if the next argument still lies before the three files, so a switch
    // never swallows a file name. With "-d x a b p", files is 2 and -d takes "x"; with "-d a b p",
    // files is 1 and -d is refused.
    const std::string* value = i + 1 < files ? &args[i + 1] : nullptr;
    if (s == "-u" || s == "-U") {
        command.options.undoData = true;
    } else if (s == "-x" || s == "-X") {
        command.options.validation = false;
    } else if (s == "-i" || s == "-I") {
        if (!value || (*value != "0" && *value != "1"))
            return usageProblem("-i takes 0 (BIN) or 1 (GI)");
        // Turns the checked digit character into 0 or 1.
        command.options.imageType = static_cast<std::uint8_t>((*value)[0] - '0');
        ++i;
    } else if (s == "-d" || s == "-D") {
        if (!value)
            return usageProblem("-d takes a description");
        command.options.description = *value;
        // Moves i past the value; the loop's own increment then moves past the switch.
        ++i;
    } else if (s == "-f" || s == "-F") {
        if (!value)
            return usageProblem("-f takes a file");
        command.fileIdPath = *value;
        ++i;
    } else {
        // Any extra argument before the three files lands here, including a stray fourth file
        // name.
        return usageProblem("unknown switch \"" + s + "\"");
    }
    return {};
}

// The command line of "c": the switches, then the original, the modified
// file and the patch. A failure carries Status::Usage.
ozo::Result<CreateCommand> parseCreate(const std::vector<std::string>& args)
{
    // Fewer than three arguments cannot hold the files, whatever the switches.
    if (args.size() < 3)
        return usageProblem("c needs the original, the modified file and the patch");
    CreateCommand command;
    // The last three arguments are always the files; everything before them must be switches. For
    // "-u -i 1 a b p", files is 3 and the files are a, b and p. A repeated switch simply overrides
    // the earlier one.
    const std::size_t files = args.size() - 3;
    for (std::size_t i = 0; i < files; ++i)
        if (ozo::Result<> taken = takeSwitch(args, files, i, command); !taken)
            return taken.failure();
    command.originalPath = args[files];
    command.modifiedPath = args[files + 1];
    command.patchPath = args[files + 2];
    return command;
}

// The patch may not replace either file it is made from.
ozo::Result<> patchApart(const CreateCommand& command)
{
    // Checked against both inputs before anything is created, so the output never overwrites an
    // input.
    if (ozo::os::sameFile(command.patchPath, command.originalPath)
        || ozo::os::sameFile(command.patchPath, command.modifiedPath))
        return ozo::failure("the patch " + quoted(command.patchPath) + " would replace one of the files it is made from",
                            Status::Usage);
    return {};
}

// The text of -f into the options.
ozo::Result<> readFileIdText(CreateCommand& command)
{
    // Without -f the options keep no file-id.
    if (!command.fileIdPath)
        return {};
    std::string text;
    if (ozo::Result<> read = readFile(*command.fileIdPath, text); !read)
        return ozo::failure("cannot read the file-id file " + quoted(*command.fileIdPath) + ": " + read.reason(),
                            Status::FileError);
    // The whole text is kept; createPatch decides how much of it goes into the area.
    command.options.fileId = std::move(text);
    return {};
}

// The two files the patch is made from, open for reading and of one size.
struct Inputs {
    FileTarget original, modified;
};

ozo::Result<Inputs> openInputs(const CreateCommand& command)
{
    // Both files are opened for reading only; the first failure is reported with its path.
    ozo::Result<FileTarget> original = FileTarget::open(command.originalPath, FileTarget::Mode::Read);
    if (!original)
        return ozo::failure("cannot open the original " + quoted(command.originalPath) + ": " + original.reason(),
                            Status::FileError);
    ozo::Result<FileTarget> modified = FileTarget::open(command.modifiedPath, FileTarget::Mode::Read);
    if (!modified)
        return ozo::failure("cannot open the modified file " + quoted(command.modifiedPath) + ": "
                                + modified.reason(),
                            Status::FileError);
    // createPatch repeats this check, but here the message can name both paths; the status is
    // Mismatch, not FileError.
    if (original->size() != modified->size())
        return ozo::failure("the original " + quoted(command.originalPath) + " (" + std::to_string(original->size())
                                + " bytes) and the modified file " + quoted(command.modifiedPath) + " ("
                                + std::to_string(modified->size()) + " bytes) differ in size",
                            Status::Mismatch);
    return Inputs{std::move(*original), std::move(*modified)};
}

// Compares the files into the patch, showing the progress on a terminal and
// in the progress file.
ozo::Result<CreateReport> compareInto(const CreateCommand& command, Inputs& inputs, OutputFile& out,
                                      ProgressFile& progressFile)
{
    // The terminal line and the progress file get the same done and total from one hook.
    Progress progress("Comparing");
    Hooks hooks;
    hooks.progress = [&](std::uint64_t done, std::uint64_t total) {
        progress.update(done, total);
        progressFile.update(done, total);
    };
    CreateReport report;
    ozo::Result<> outcome = createPatch(inputs.original, inputs.modified, out, command.options, hooks, &report);
    // Ends the terminal line before any error is printed, so the error starts on a fresh line.
    progress.finish();
    if (!outcome)
        return ozo::failure(quoted(command.patchPath) + ": " + outcome.reason(), outcome.code());
    return report;
}

// The closing lines on a terminal.
void tellTerminal(const CreateCommand& command, const CreateReport& report)
{
    // Nothing is printed when stdout is not a terminal, so scripts see only errors.
    if (!ozo::os::standardOutputIsTerminal())
        return;
    // Validation was asked for, yet createPatch reported none, which happens when the original is
    // too short for the block.
    if (command.options.validation && !report.validation)
        std::printf("Validation is off: the original is too short to hold the validation block.\n");
    std::printf("Patch %s written: %llu records, %llu bytes differ.\n", quoted(command.patchPath).c_str(),
                static_cast<unsigned long long>(report.records),
                static_cast<unsigned long long>(report.differingBytes));
}

// The patch of the command, written under a temporary name and given its
// own once it is whole.
ozo::Result<> makePatch(CreateCommand& command, ProgressFile& progressFile)
{
    // Steps run in this order: the path check, the -f text, the inputs and only then the output. A
    // failure in any earlier step therefore leaves no output created.
    if (ozo::Result<> apart = patchApart(command); !apart)
        return apart;
    if (ozo::Result<> read = readFileIdText(command); !read)
        return read;
    ozo::Result<Inputs> inputs = openInputs(command);
    if (!inputs)
        return inputs.failure();
    ozo::Result<OutputFile> out = OutputFile::create(command.patchPath);
    if (!out)
        return ozo::failure("cannot create the patch " + quoted(command.patchPath) + ": " + out.reason(),
                            Status::FileError);
    ozo::Result<CreateReport> report = compareInto(command, *inputs, *out, progressFile);
    if (!report)
        return report.failure();
    // Commit happens only after the whole comparison succeeded; an early return skips it.
    if (ozo::Result<> committed = out->commit(); !committed)
        return ozo::failure("cannot write the patch " + quoted(command.patchPath) + ": " + committed.reason(),
                            Status::FileError);
    tellTerminal(command, *report);
    return {};
}

int create(const std::vector<std::string>& args)
{
    // A parse failure already carries a reason, which usage decorates with the help hint.
    ozo::Result<CreateCommand> command = parseCreate(args);
    if (!command)
        return usage(command.reason());
    // The program that started us may ask for the progress in a file.
    ProgressFile progressFile = ProgressFile::fromEnvironment(
        {command->originalPath, command->modifiedPath, command->patchPath, command->fileIdPath.value_or(std::string())});
    return finishWith(kProgram, makePatch(*command, progressFile));
}

ozo::Result<Patch> loadPatch(const std::string& path)
{
    // The whole patch is read into memory and its bytes handed to readPatch.
    Bytes bytes;
    if (ozo::Result<> read = readFile(path, bytes); !read)
        return ozo::failure("cannot read the patch " + quoted(path) + ": " + read.reason(), Status::FileError);
    ozo::Result<Patch> patch = readPatch(std::move(bytes));
    // The reason is prefixed with the path, and readPatch's status code is kept.
    if (!patch)
        return ozo::failure(quoted(path) + ": " + patch.reason(), patch.code());
    return patch;
}

int show(const std::vector<std::string>& args)
{
    // Exactly one patch path, and no switches.
    if (args.size() != 1)
        return usage("s needs exactly one patch");
    ozo::Result<Patch> patch = loadPatch(args[0]);
    if (!patch)
        return finishWith(kProgram, patch.failure());
    // The report goes out byte for byte: its free texts may hold any byte,
    // and on Windows no line end may be rewritten on the way (the reader
    // counts the texts' bytes).
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // The report is built in full before any of it is written.
    const std::string report = describePatch(*patch);
    const bool written = std::fwrite(report.data(), 1, report.size(), stdout) == report.size();
    // The exit code is 0 only if every byte was written and the flush succeeded; otherwise it is
    // FileError.
    return written && std::fflush(stdout) == 0 ? 0 : static_cast<int>(Status::FileError);
}

int addFileId(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return usage("a needs a patch and a file");
    const std::string& patchPath = args[0];
    const std::string& textPath = args[1];
    ozo::Result<Patch> patch = loadPatch(patchPath);
    if (!patch)
        return finishWith(kProgram, patch.failure());
    // A PPF 1.0 patch is refused before the text file is read.
    if (patch->version == Version::Ppf1)
        return fail(Status::BadPatch, quoted(patchPath) + ": a PPF 1.0 patch cannot hold a file-id area");
    // A second area is refused rather than stacked onto the first.
    if (patch->fileId)
        return fail(Status::BadPatch, quoted(patchPath) + ": the patch already has a file-id area");
    std::string text;
    if (ozo::Result<> read = readFile(textPath, text); !read)
        return fail(Status::FileError, "cannot read the file-id file " + quoted(textPath) + ": " + read.reason());

    const std::string area = fileIdArea(patch->version, text);
    // The patch's bytes are moved out; from here on only bytes holds the content.
    Bytes bytes = std::move(patch->bytes);
    bytes.insert(bytes.end(), area.begin(), area.end());
    // Re-reads the extended bytes to confirm that the reader finds the new area. A refusal here
    // leaves the patch file untouched, since nothing has been written yet.
    ozo::Result<Patch> check = readPatch(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!check || !check->fileId)
        return fail(Status::BadPatch, quoted(patchPath) + ": the file-id area cannot be added to this patch");

    // The file is rewritten in full from bytes rather than appended to.
    ozo::Result<OutputFile> out = OutputFile::create(patchPath);
    if (!out)
        return fail(Status::FileError, "cannot write the patch " + quoted(patchPath) + ": " + out.reason());
    ozo::Result<> written = out->append(bytes.data(), bytes.size());
    // Commit runs only if the append succeeded, so written holds the first failure.
    if (written)
        written = out->commit();
    if (!written)
        return fail(Status::FileError, "cannot write the patch " + quoted(patchPath) + ": " + written.reason());
    if (ozo::os::standardOutputIsTerminal())
        std::printf("File-id area added to %s.\n", quoted(patchPath).c_str());
    return 0;
}

} // namespace

int run(int argc, char** argv)
{
    // With no arguments the help is printed, but the exit status is Usage, not 0.
    if (argc == 1) {
        printUsage();
        return static_cast<int>(Status::Usage);
    }
    const std::string command = argv[1];
    // A help flag counts only as the sole argument; otherwise it falls through to the
    // unknown-command error.
    if (argc == 2 && (command == "-h" || command == "--help" || command == "/?" || command == "-?")) {
        printUsage();
        return 0;
    }
    // Everything after the command letter goes to that command.
    std::vector<std::string> args(argv + 2, argv + argc);
    // Each command is one letter, accepted in either case.
    if (command == "c" || command == "C")
        return create(args);
    if (command == "s" || command == "S")
        return show(args);
    if (command == "a" || command == "A")
        return addFileId(args);
    return usage("unknown command \"" + command + "\" (c creates, s shows, a adds a file-id area)");
}

int main(int argc, char** argv)
{
    ozo::os::failWritesPastTheFileSizeLimit();
    // runGuarded turns any exception escaping run into one error line and the FileError status.
    return runGuarded(kProgram, run, argc, argv);
}
