/*
 * Runs the file built-ins copy, ren, md and cd on host paths. Each reports problems through
 * writeErrorLine and returns 0 on success or 1 otherwise. copyCommand goes through fixed steps:
 * readCopyRequest checks the switches and operands, findSources and findDestination resolve them,
 * and copyEach copies file by file. copyEach asks on the console before replacing a file unless
 * told not to. A refusal from any step before copyEach stops the copy before any file is written.
 * Once the operands are read, every copy ends with a count line, even one that is refused.
 */
#include "tools/cmd/FileCommands.h"

#include "tools/cmd/CommandText.h"
#include "tools/cmd/FileCopy.h"
#include "tools/cmd/Operands.h"
#include "tools/cmd/Output.h"

#include "platform/os/CurrentFolder.h"
#include "platform/os/FileSystem.h"

#include "core/PathStyle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace ozo::cmd {

namespace {

// The count is right-aligned in nine columns, so 3 gives eight spaces, then "3 file(s) copied."
std::string copiedLine(int count)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%9d file(s) copied.", count);
    return buffer;
}

enum class Answer { Yes, All, No, None };

// Asks on the console whether to replace a file; reads one line of input.
Answer askToReplace(const std::string& target)
{
    // The prompt has no line end so the answer follows it on the same line. Input is read one byte
    // at a time straight from descriptor 0, so nothing past the answer's line is consumed, and a
    // read cut short by a signal is retried.
    writeOutput("Overwrite " + target + "? (Yes/No/All): ");
    std::string answer;
    char c;
    bool gotAny = false;
    for (;;) {
        ssize_t n = ::read(0, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        gotAny = true;
        if (c == '\n')
            break;
        answer += c;
    }
    writeOutput(lineEnd);
    // None means input ended before any byte arrived. An empty line still counts as input and
    // gives No.
    if (!gotAny)
        return Answer::None;
    // Only the first non-blank character decides: "yes" or "Y" gives Yes, "all" gives All, and
    // anything else gives No.
    std::size_t i = skipBlanks(answer, 0);
    char first = i < answer.size() ? answer[i] : '\0';
    if (first == 'y' || first == 'Y')
        return Answer::Yes;
    if (first == 'a' || first == 'A')
        return Answer::All;
    return Answer::No;
}

// The switches and operands of a copy command line.
struct CopyRequest {
    bool ask = true; // asks before replacing a file
    std::vector<Word> operands;
};

// The files a copy takes, and whether it lists their names as it copies
// them (for a wildcard or a folder).
struct CopySources {
    std::vector<std::string> paths;
    bool listNames = false;
};

// Where a copy puts its files: into a folder, under their own names, or
// onto one file.
struct CopyDestination {
    std::string path = ".";
    bool intoFolder = true;
};

struct CopyCount {
    int copied = 0;
    int failed = 0;
};

// The switches and operands; nothing, after saying why, when the line
// cannot be a copy.
std::optional<CopyRequest> readCopyRequest(std::string_view arguments, bool inBatch)
{
    CopyRequest request;
    // Inside a batch file copy does not ask by default. /y and /-y override that, and the last one
    // written wins, so "/y /-y" asks.
    request.ask = !inBatch;
    for (auto& word : splitWords(arguments)) {
        if (isKeyword(word, "/y")) {
            request.ask = false;
        } else if (isKeyword(word, "/-y")) {
            request.ask = true;
        } else if (isKeyword(word, "/b") || isKeyword(word, "/v") || isKeyword(word, "/z")) {
            // binary copies, verified by the file system, restartable: all as usual
        } else if (!word.quoted && word.text.find('+') != std::string::npos && !os::existsExactly(hostPath(word.text))) {
            writeErrorLine("Joining files with + is not supported by this interpreter's copy.");
            return std::nullopt;
        } else {
            request.operands.push_back(std::move(word));
        }
    }
    // A copy needs a source and at most one destination.
    if (request.operands.empty() || request.operands.size() > 2) {
        writeErrorLine(syntaxError);
        return std::nullopt;
    }
    return request;
}

// The files the source operand names: a wildcard's matches, a folder's
// files, or one file. A failure when there are none.
Result<CopySources> findSources(const std::string& operand)
{
    const std::string sourceHost = hostPath(operand);
    CopySources sources;
    if (hasWildcard(sourceHost)) {
        if (hasWildcard(folderOf(sourceHost)))
            return failure(std::string(badFileName));
        if (auto matches = wildcardMatches(sourceHost))
            sources.paths = std::move(*matches);
        sources.listNames = true;
    } else {
        const std::string resolved = os::resolvePath(sourceHost);
        // A folder copies whatever wildcardMatches gives for its path joined with *. Its names are
        // listed as for a wildcard.
        if (os::isFolder(resolved)) {
            if (auto matches = wildcardMatches(joinHost(resolved, "*")))
                sources.paths = std::move(*matches);
            sources.listNames = true;
        } else if (os::isFile(resolved)) {
            sources.paths.push_back(resolved);
        }
    }
    // A source that does not exist, or a wildcard or folder with no matches, ends here.
    if (sources.paths.empty())
        return failure(std::string(fileNotFound));
    return sources;
}

// Where the destination operand, if any, puts the files; a failure when it
// names no place they can go.
Result<CopyDestination> findDestination(const std::vector<Word>& operands)
{
    CopyDestination destination;
    // With no destination, files go into ".", under their own names.
    if (operands.size() < 2)
        return destination;
    const std::string& operand = operands[1].text;
    const std::string destinationHost = hostPath(operand);
    if (hasWildcard(destinationHost))
        return failure("Wildcards in the destination are not supported by this interpreter's copy.");
    destination.path = os::resolvePath(destinationHost);
    if (os::isFolder(destination.path))
        return destination;
    // A path that is not an existing folder becomes one target file, but only if its folder exists
    // and the operand does not end with a separator. So out/ with no folder named out gives
    // pathNotFound.
    if (endsWithSeparator(operand) || !os::isFolder(folderOf(destination.path)))
        return failure(std::string(pathNotFound));
    destination.intoFolder = false;
    return destination;
}

// A copy that cannot start: the reason, and that no file was copied.
int refuseCopy(std::string_view reason)
{
    writeErrorLine(reason);
    // A refused copy still reports that no file was copied, and returns 1.
    writeOutputLine(copiedLine(0));
    return 1;
}

// Whether a copy may write the target: yes at once when it replaces no
// other file, otherwise as the user answers.
Answer mayWrite(const std::string& source, const std::string& target)
{
    // A target that does not exist, or that is the same file as the source, is written without a
    // question.
    if (!os::isFile(target) || os::sameFile(source, target))
        return Answer::Yes;
    return askToReplace(target);
}

// Copies each source to its place, listing the names where the sources
// say so and asking before a file is replaced where `ask` says so.
CopyCount copyEach(const CopySources& sources, const CopyDestination& destination, bool ask)
{
    CopyCount count;
    // Without asking, every file is replaced. An All answer turns off asking for the remaining
    // files of this copy.
    bool replaceAll = !ask;
    for (const auto& source : sources.paths) {
        const std::string target =
            os::resolvePath(destination.intoFolder ? joinHost(destination.path, nameOf(source)) : destination.path);
        // The name is listed before any question and before the copy itself.
        if (sources.listNames)
            writeOutputLine(source);
        const Answer answer = replaceAll ? Answer::Yes : mayWrite(source, target);
        if (answer == Answer::All)
            replaceAll = true;
        if (answer == Answer::No)
            continue;
        // No input at all counts as a failure, while a No answer just skips the file.
        if (answer == Answer::None) {
            writeErrorLine("No answer: " + target + " was not replaced.");
            ++count.failed;
            continue;
        }
        // A failed copy is reported and counted, and the loop goes on with the next source.
        if (auto copy = copyFileKeepingTime(source, target); !copy) {
            writeErrorLine(copy.reason());
            ++count.failed;
        } else {
            ++count.copied;
        }
    }
    return count;
}

} // namespace

int copyCommand(std::string_view arguments, bool inBatch)
{
    const auto request = readCopyRequest(arguments, inBatch);
    if (!request)
        return 1;
    const auto sources = findSources(request->operands[0].text);
    if (!sources)
        return refuseCopy(sources.reason());
    const auto destination = findDestination(request->operands);
    if (!destination)
        return refuseCopy(destination.reason());
    // Several sources onto one file are refused before any of them is copied.
    if (!destination->intoFolder && sources->paths.size() > 1)
        return refuseCopy(request->operands[1].text + " is not a folder: several files cannot be copied onto one file.");
    const CopyCount count = copyEach(*sources, *destination, request->ask);
    writeOutputLine(copiedLine(count.copied));
    // Any failure makes the status 1, even when other files were copied.
    return count.failed == 0 ? 0 : 1;
}

int renameCommand(std::string_view arguments)
{
    auto words = splitWords(arguments);
    // ren takes exactly two words: the file and its new name.
    if (words.size() != 2) {
        writeErrorLine(syntaxError);
        return 1;
    }
    const std::string& newName = words[1].text;
    // The new name must be a plain name in the source's own folder, without separators or a colon,
    // and not . or ..
    if (newName.empty() || newName == "." || newName == ".."
        || newName.find_first_of("/\\:") != std::string::npos) {
        writeErrorLine(syntaxError);
        return 1;
    }
    if (hasWildcard(newName)) {
        writeErrorLine("Wildcards in the new name are not supported by this interpreter's ren.");
        return 1;
    }

    const std::string sourceHost = hostPath(words[0].text);
    std::string source;
    // A wildcard source must match exactly one file, because ren renames one file at a time.
    if (hasWildcard(sourceHost)) {
        auto matches = wildcardMatches(sourceHost);
        if (!matches || matches->empty()) {
            writeErrorLine(fileNotFound);
            return 1;
        }
        if (matches->size() > 1) {
            writeErrorLine(words[0].text + " names several files; this interpreter's ren renames one file at a time.");
            return 1;
        }
        source = matches->front();
    } else {
        source = os::resolvePath(sourceHost);
    }
    // The source, whether matched or resolved, must exist as os::existsExactly checks it.
    if (!os::existsExactly(source)) {
        writeErrorLine(fileNotFound);
        return 1;
    }

    const std::string folder = folderOf(source);
    // The target keeps the source's folder, so renaming /a/b/x.txt to y.txt gives /a/b/y.txt. A
    // source with no / is joined to an empty folder.
    const std::string target = joinHost(source.find('/') == std::string::npos ? std::string() : folder, newName);
    // Renaming to the same name succeeds without touching the file.
    if (nameOf(source) == newName)
        return 0;
    if (auto renamed = os::renameFile(source, target); !renamed) {
        const std::error_code why = renamed.code();
        // Error codes map to the interpreter's messages: an existing target gives the
        // duplicate-name message, permission-like codes give accessDenied, and any other code
        // gives the library's reason.
        if (why == std::errc::file_exists || why == std::errc::directory_not_empty)
            writeErrorLine("A duplicate file name exists, or the file cannot be found.");
        else if (why == std::errc::permission_denied || why == std::errc::operation_not_permitted
                 || why == std::errc::device_or_resource_busy || why == std::errc::read_only_file_system)
            writeErrorLine(accessDenied);
        else
            writeErrorLine(renamed.reason());
        return 1;
    }
    return 0;
}

int makeFolderCommand(std::string_view arguments)
{
    auto words = splitWords(arguments);
    // md with no operand is a syntax error. Otherwise each word is created on its own, and one
    // failure does not stop the rest.
    if (words.empty()) {
        writeErrorLine(syntaxError);
        return 1;
    }
    int status = 0;
    for (const auto& word : words) {
        const std::string path = resolvedPath(word.text);
        // An existing file or folder of that name is reported and sets the status, but the loop
        // goes on.
        if (os::existsExactly(path)) {
            writeErrorLine("A subdirectory or file " + word.text + " already exists.");
            status = 1;
            continue;
        }
        std::error_code ec;
        // create_directories also makes any missing parent folders, so md a/b/c works when a does
        // not yet exist.
        std::filesystem::create_directories(path, ec);
        if (ec || !os::isFolder(path)) {
            // Codes for a missing or non-folder parent give pathNotFound, permission and read-only
            // codes give accessDenied, and any other code gives its own message.
            writeErrorLine(ec.value() == ENOENT || ec.value() == ENOTDIR ? std::string(pathNotFound)
                           : ec.value() == EACCES || ec.value() == EPERM || ec.value() == EROFS
                               ? std::string(accessDenied)
                               : ec.message());
            status = 1;
        }
    }
    return status;
}

int changeFolderCommand(std::string_view arguments)
{
    std::string_view text = arguments.substr(skipBlanks(arguments, 0));
    // /d is skipped by its two characters and the blanks after it.
    if (startsWithWord(text, "/d"))
        text = text.substr(skipBlanks(text, 2));
    // Double quotes are removed anywhere and trailing blanks are cut, so cd "my dir" followed by a
    // space reaches my dir.
    std::string path = withoutQuotes(text);
    while (!path.empty() && isBlank(path.back()))
        path.pop_back();
    // cd with no folder prints the current folder and succeeds.
    if (path.empty()) {
        writeOutputLine(os::currentFolder());
        return 0;
    }
    const std::string resolved = resolvedPath(path);
    // chdir changes the whole process's working folder, which stays in effect for the commands
    // that follow.
    if (!os::isFolder(resolved) || ::chdir(resolved.c_str()) != 0) {
        writeErrorLine(pathNotFound);
        return 1;
    }
    return 0;
}

} // namespace ozo::cmd
