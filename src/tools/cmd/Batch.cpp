// Running a batch file, line by line.
#include "tools/cmd/Shell.h"

#include "tools/cmd/CommandText.h"
#include "tools/cmd/Operands.h"
#include "tools/cmd/Output.h"

#include "platform/os/CurrentFolder.h"
#include "platform/os/FileSystem.h"

#include "core/PathStyle.h"

namespace ozo::cmd {

namespace {

// Batch files that start one another without end stop here.
constexpr std::size_t deepestNesting = 64;

// Splits on line feeds and drops one carriage return from each line's end, so "a", CR, LF, "b", LF
// gives the lines a and b. A final line feed adds no empty line, but two line feeds in a row keep
// the empty line between them.
std::vector<std::string> splitLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The label a line defines (":name", also "::" comments), or nothing.
std::optional<std::string> labelOf(std::string_view line)
{
    // Only a colon after leading blanks makes a label, and the name runs to the next blank. So
    // "::note" defines ":note" and a bare ":" defines an empty name; runBatch skips either line.
    std::size_t i = skipBlanks(line, 0);
    if (i >= line.size() || line[i] != ':')
        return std::nullopt;
    ++i;
    std::size_t end = i;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    return std::string(line.substr(i, end - i));
}

} // namespace

int Shell::runBatch(const std::string& path, std::string_view arguments)
{
    // Stopping sets m_exiting, which also ends the loops of every enclosing runBatch call, not
    // only this one.
    if (m_batches.size() >= deepestNesting) {
        writeErrorLine("Batch files start one another too deeply; stopped at " + path + ".");
        m_exiting = true;
        return m_errorLevel = 1;
    }
    // A missing file sets the error level, but unlike the nesting limit it does not set m_exiting,
    // so an enclosing batch goes on.
    auto content = os::readWholeFile(path);
    if (!content) {
        writeErrorLine("The batch file " + path + " cannot be found.");
        return m_errorLevel = 1;
    }

    // The Batch lives in this frame while its address sits in m_batches, so the pop below has to
    // happen before this function returns.
    Batch batch;
    batch.references.path = absolutePath(path);
    // Each argument is cut from the original text by its word bounds, so any double quotes around
    // it stay, as %1 to %9 expect.
    for (const auto& word : splitWords(arguments))
        batch.references.arguments.emplace_back(arguments.substr(word.begin, word.end - word.begin));
    const std::size_t first = skipBlanks(arguments, 0);
    // %* is the argument text with only its leading blanks removed.
    batch.references.allArguments = std::string(arguments.substr(first));
    batch.lines = splitLines(*content);

    m_batches.push_back(&batch);
    while (!m_exiting && !batch.ended && batch.next < batch.lines.size()) {
        // next moves past this line before the line runs, so a goto's search starts on the line
        // after it.
        const std::string& raw = batch.lines[batch.next++];
        if (labelOf(raw))
            continue;
        // Taken again before every line, since a cd on an earlier line may have moved the current
        // folder.
        batch.references.currentFolder = os::currentFolder();
        runLine(expandBatchLine(raw, batch.references, environmentVariable));
        if (batch.jumpTo && !m_exiting && !batch.ended) {
            // A goto looks forward from the line after it, then from the top.
            const std::string label = *batch.jumpTo;
            batch.jumpTo.reset();
            std::optional<std::size_t> found;
            for (std::size_t k = 0; k < batch.lines.size() && !found; ++k) {
                // With 10 lines and next at 7, the search checks 7, 8 and 9, then 0 to 6. Names
                // compare in any case, and the first match wins.
                std::size_t index = (batch.next + k) % batch.lines.size();
                auto defined = labelOf(batch.lines[index]);
                if (defined && equalsIgnoreCase(*defined, label))
                    found = index;
            }
            if (!found) {
                writeErrorLine("The system cannot find the batch label specified - " + label);
                m_errorLevel = 1;
                batch.ended = true;
            } else {
                // Running resumes on the line after the label, so the label line itself is never
                // run.
                batch.next = *found + 1;
            }
        }
    }
    m_batches.pop_back();
    return m_errorLevel;
}

} // namespace ozo::cmd
