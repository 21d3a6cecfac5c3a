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
#include <string>
#include <vector>

#include <unistd.h>

namespace ozo::cmd {

namespace {

constexpr std::string_view syntaxError = "The syntax of the command is incorrect.";
constexpr std::string_view fileNotFound = "The system cannot find the file specified.";
constexpr std::string_view pathNotFound = "The system cannot find the path specified.";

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
    if (!gotAny)
        return Answer::None;
    std::size_t i = skipBlanks(answer, 0);
    char first = i < answer.size() ? answer[i] : '\0';
    if (first == 'y' || first == 'Y')
        return Answer::Yes;
    if (first == 'a' || first == 'A')
        return Answer::All;
    return Answer::No;
}

bool isSwitch(const Word& word, std::string_view name)
{
    return !word.quoted && equalsIgnoreCase(word.text, name);
}

} // namespace

int copyCommand(std::string_view arguments, bool inBatch)
{
    bool ask = !inBatch;
    std::vector<Word> operands;
    for (auto& word : splitWords(arguments)) {
        if (isSwitch(word, "/y")) {
            ask = false;
        } else if (isSwitch(word, "/-y")) {
            ask = true;
        } else if (isSwitch(word, "/b") || isSwitch(word, "/v") || isSwitch(word, "/z")) {
            // binary copies, verified by the file system, restartable: all as usual
        } else if (!word.quoted && word.text.find('+') != std::string::npos && !os::existsExactly(hostPath(word.text))) {
            writeErrorLine("Joining files with + is not supported by this interpreter's copy.");
            return 1;
        } else {
            operands.push_back(std::move(word));
        }
    }
    if (operands.empty() || operands.size() > 2) {
        writeErrorLine(syntaxError);
        return 1;
    }

    // What to copy.
    const std::string sourceHost = hostPath(operands[0].text);
    std::vector<std::string> sources;
    bool listNames = false;
    if (hasWildcard(sourceHost)) {
        if (hasWildcard(folderOf(sourceHost))) {
            writeErrorLine("The filename, directory name, or volume label syntax is incorrect.");
            writeOutputLine(copiedLine(0));
            return 1;
        }
        auto matches = wildcardMatches(sourceHost);
        if (matches)
            sources = std::move(*matches);
        listNames = true;
    } else {
        const std::string resolved = os::resolvePath(sourceHost);
        if (os::isFolder(resolved)) {
            if (auto matches = wildcardMatches(joinHost(resolved, "*")))
                sources = std::move(*matches);
            listNames = true;
        } else if (os::isFile(resolved)) {
            sources.push_back(resolved);
        }
    }
    if (sources.empty()) {
        writeErrorLine(fileNotFound);
        writeOutputLine(copiedLine(0));
        return 1;
    }

    // Where to.
    std::string destination = ".";
    bool intoFolder = true;
    if (operands.size() == 2) {
        const std::string& operand = operands[1].text;
        const std::string destinationHost = hostPath(operand);
        if (hasWildcard(destinationHost)) {
            writeErrorLine("Wildcards in the destination are not supported by this interpreter's copy.");
            writeOutputLine(copiedLine(0));
            return 1;
        }
        destination = os::resolvePath(destinationHost);
        if (os::isFolder(destination)) {
            intoFolder = true;
        } else if (endsWithSeparator(operand) || !os::isFolder(folderOf(destination))) {
            writeErrorLine(pathNotFound);
            writeOutputLine(copiedLine(0));
            return 1;
        } else {
            intoFolder = false;
        }
    }
    if (!intoFolder && sources.size() > 1) {
        writeErrorLine(operands[1].text + " is not a folder: several files cannot be copied onto one file.");
        writeOutputLine(copiedLine(0));
        return 1;
    }

    int copied = 0;
    int failed = 0;
    bool replaceAll = false;
    for (const auto& source : sources) {
        std::string target = intoFolder ? joinHost(destination, nameOf(source)) : destination;
        target = os::resolvePath(target);
        if (listNames)
            writeOutputLine(source);
        if (ask && !replaceAll && os::isFile(target) && !os::sameFile(source, target)) {
            Answer answer = askToReplace(target);
            if (answer == Answer::All)
                replaceAll = true;
            if (answer == Answer::No)
                continue;
            if (answer == Answer::None) {
                writeErrorLine("No answer: " + target + " was not replaced.");
                ++failed;
                continue;
            }
        }
        if (auto copy = copyFileKeepingTime(source, target); !copy) {
            writeErrorLine(copy.reason());
            ++failed;
        } else {
            ++copied;
        }
    }
    writeOutputLine(copiedLine(copied));
    return failed == 0 ? 0 : 1;
}

int renameCommand(std::string_view arguments)
{
    auto words = splitWords(arguments);
    if (words.size() != 2) {
        writeErrorLine(syntaxError);
        return 1;
    }
    const std::string& newName = words[1].text;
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
    if (!os::existsExactly(source)) {
        writeErrorLine(fileNotFound);
        return 1;
    }

    const std::string folder = folderOf(source);
    const std::string target = joinHost(source.find('/') == std::string::npos ? std::string() : folder, newName);
    if (nameOf(source) == newName)
        return 0;
    if (auto renamed = os::renameFile(source, target); !renamed) {
        const std::error_code why = renamed.code();
        if (why == std::errc::file_exists || why == std::errc::directory_not_empty)
            writeErrorLine("A duplicate file name exists, or the file cannot be found.");
        else if (why == std::errc::permission_denied || why == std::errc::operation_not_permitted
                 || why == std::errc::device_or_resource_busy || why == std::errc::read_only_file_system)
            writeErrorLine("Access is denied.");
        else
            writeErrorLine(renamed.reason());
        return 1;
    }
    return 0;
}

int makeFolderCommand(std::string_view arguments)
{
    auto words = splitWords(arguments);
    if (words.empty()) {
        writeErrorLine(syntaxError);
        return 1;
    }
    int status = 0;
    for (const auto& word : words) {
        const std::string path = resolvedPath(word.text);
        if (os::existsExactly(path)) {
            writeErrorLine("A subdirectory or file " + word.text + " already exists.");
            status = 1;
            continue;
        }
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec || !os::isFolder(path)) {
            writeErrorLine(ec.value() == ENOENT || ec.value() == ENOTDIR ? std::string(pathNotFound)
                           : ec.value() == EACCES || ec.value() == EPERM || ec.value() == EROFS
                               ? std::string("Access is denied.")
                               : ec.message());
            status = 1;
        }
    }
    return status;
}

int changeFolderCommand(std::string_view arguments)
{
    std::string_view text = arguments.substr(skipBlanks(arguments, 0));
    if (startsWithWord(text, "/d"))
        text = text.substr(skipBlanks(text, 2));
    std::string path = withoutQuotes(text);
    while (!path.empty() && isBlank(path.back()))
        path.pop_back();
    if (path.empty()) {
        writeOutputLine(os::currentFolder());
        return 0;
    }
    const std::string resolved = resolvedPath(path);
    if (!os::isFolder(resolved) || ::chdir(resolved.c_str()) != 0) {
        writeErrorLine(pathNotFound);
        return 1;
    }
    return 0;
}

} // namespace ozo::cmd
