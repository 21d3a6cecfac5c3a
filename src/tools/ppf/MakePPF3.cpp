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

using namespace ozo::ppf;

namespace {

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

void printUsage() { std::fputs((kAbout + exitStatusUsage(Tool::MakePPF3)).c_str(), stdout); }

int usage(const std::string& problem)
{
    printError(kProgram, problem + " (run MakePPF3 without arguments for help)");
    return static_cast<int>(Status::Usage);
}

int fail(Status status, const std::string& message) { return finishWith(kProgram, ozo::failure(message, status)); }

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

int create(const std::vector<std::string>& args)
{
    if (args.size() < 3)
        return usage("c needs the original, the modified file and the patch");
    CreateOptions options;
    std::optional<std::string> fileIdPath;
    const std::size_t switches = args.size() - 3;
    for (std::size_t i = 0; i < switches; ++i) {
        const std::string& s = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= switches)
                return nullptr;
            (void)what;
            return &args[++i];
        };
        if (s == "-u" || s == "-U") {
            options.undoData = true;
        } else if (s == "-x" || s == "-X") {
            options.validation = false;
        } else if (s == "-i" || s == "-I") {
            const std::string* v = value("image type");
            if (!v || (*v != "0" && *v != "1"))
                return usage("-i takes 0 (BIN) or 1 (GI)");
            options.imageType = static_cast<std::uint8_t>((*v)[0] - '0');
        } else if (s == "-d" || s == "-D") {
            const std::string* v = value("description");
            if (!v)
                return usage("-d takes a description");
            options.description = *v;
        } else if (s == "-f" || s == "-F") {
            const std::string* v = value("file");
            if (!v)
                return usage("-f takes a file");
            fileIdPath = *v;
        } else {
            return usage("unknown switch \"" + s + "\"");
        }
    }
    const std::string& originalPath = args[switches];
    const std::string& modifiedPath = args[switches + 1];
    const std::string& patchPath = args[switches + 2];
    // The program that started us may ask for the progress in a file.
    ProgressFile progressFile =
        ProgressFile::fromEnvironment({originalPath, modifiedPath, patchPath, fileIdPath.value_or(std::string())});

    if (ozo::os::sameFile(patchPath, originalPath) || ozo::os::sameFile(patchPath, modifiedPath))
        return fail(Status::Usage, "the patch " + quoted(patchPath) + " would replace one of the files it is made from");

    if (fileIdPath) {
        std::string text;
        if (ozo::Result<> read = readFile(*fileIdPath, text); !read)
            return fail(Status::FileError,
                        "cannot read the file-id file " + quoted(*fileIdPath) + ": " + read.reason());
        options.fileId = std::move(text);
    }
    ozo::Result<FileTarget> original = FileTarget::open(originalPath, FileTarget::Mode::Read);
    if (!original)
        return fail(Status::FileError, "cannot open the original " + quoted(originalPath) + ": " + original.reason());
    ozo::Result<FileTarget> modified = FileTarget::open(modifiedPath, FileTarget::Mode::Read);
    if (!modified)
        return fail(Status::FileError,
                    "cannot open the modified file " + quoted(modifiedPath) + ": " + modified.reason());
    if (original->size() != modified->size())
        return fail(Status::Mismatch, "the original " + quoted(originalPath) + " (" + std::to_string(original->size())
                                          + " bytes) and the modified file " + quoted(modifiedPath) + " ("
                                          + std::to_string(modified->size()) + " bytes) differ in size");
    ozo::Result<OutputFile> out = OutputFile::create(patchPath);
    if (!out)
        return fail(Status::FileError, "cannot create the patch " + quoted(patchPath) + ": " + out.reason());

    Progress progress("Comparing");
    Hooks hooks;
    hooks.progress = [&](std::uint64_t done, std::uint64_t total) {
        progress.update(done, total);
        progressFile.update(done, total);
    };
    CreateReport report;
    ozo::Result<> outcome = createPatch(*original, *modified, *out, options, hooks, &report);
    progress.finish();
    if (!outcome)
        return finishWith(kProgram, ozo::failure(quoted(patchPath) + ": " + outcome.reason(), outcome.code()));
    if (ozo::Result<> committed = out->commit(); !committed)
        return fail(Status::FileError, "cannot write the patch " + quoted(patchPath) + ": " + committed.reason());
    if (ozo::os::standardOutputIsTerminal()) {
        if (options.validation && !report.validation)
            std::printf("Validation is off: the original is too short to hold the validation block.\n");
        std::printf("Patch %s written: %llu records, %llu bytes differ.\n", quoted(patchPath).c_str(),
                    static_cast<unsigned long long>(report.records),
                    static_cast<unsigned long long>(report.differingBytes));
    }
    return 0;
}

ozo::Result<Patch> loadPatch(const std::string& path)
{
    Bytes bytes;
    if (ozo::Result<> read = readFile(path, bytes); !read)
        return ozo::failure("cannot read the patch " + quoted(path) + ": " + read.reason(), Status::FileError);
    ozo::Result<Patch> patch = readPatch(std::move(bytes));
    if (!patch)
        return ozo::failure(quoted(path) + ": " + patch.reason(), patch.code());
    return patch;
}

int show(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return usage("s needs exactly one patch");
    ozo::Result<Patch> patch = loadPatch(args[0]);
    if (!patch)
        return finishWith(kProgram, patch.failure());
    std::fputs(describePatch(*patch).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : static_cast<int>(Status::FileError);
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
    if (patch->version == Version::Ppf1)
        return fail(Status::BadPatch, quoted(patchPath) + ": a PPF 1.0 patch cannot hold a file-id area");
    if (patch->fileId)
        return fail(Status::BadPatch, quoted(patchPath) + ": the patch already has a file-id area");
    std::string text;
    if (ozo::Result<> read = readFile(textPath, text); !read)
        return fail(Status::FileError, "cannot read the file-id file " + quoted(textPath) + ": " + read.reason());

    const std::string area = fileIdArea(patch->version, text);
    Bytes bytes = std::move(patch->bytes);
    bytes.insert(bytes.end(), area.begin(), area.end());
    ozo::Result<Patch> check = readPatch(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!check || !check->fileId)
        return fail(Status::BadPatch, quoted(patchPath) + ": the file-id area cannot be added to this patch");

    ozo::Result<OutputFile> out = OutputFile::create(patchPath);
    if (!out)
        return fail(Status::FileError, "cannot write the patch " + quoted(patchPath) + ": " + out.reason());
    ozo::Result<> written = out->append(bytes.data(), bytes.size());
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
    if (argc == 1) {
        printUsage();
        return static_cast<int>(Status::Usage);
    }
    const std::string command = argv[1];
    if (argc == 2 && (command == "-h" || command == "--help" || command == "/?" || command == "-?")) {
        printUsage();
        return 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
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
    return runGuarded(kProgram, run, argc, argv);
}
