/*
 * Compares a file with its copy by the facts that the Platform gives for each. Compare decides by
 * modification time and length alone. compareWithBytes reads both files' bytes only when those
 * facts cannot settle it.
 */
#include "actions/steps/Compare.h"

#include "core/MapCommands.h"

#include <optional>

namespace ozo::steps {

namespace {

// Both files' facts, the copy's queried only when the file's could be;
// which of them could not be, when one could not.
struct FactsOfBoth {
    std::optional<FileFacts> file;
    std::optional<FileFacts> copy;
};

FactsOfBoth factsOfBoth(Platform& platform, const std::string& file, const std::string& copy)
{
    FactsOfBoth facts{platform.fileFacts(file), std::nullopt};
    // The copy is not queried when the file's facts failed, so an error is put on the first file
    // whose facts could not be read.
    if (facts.file)
        facts.copy = platform.fileFacts(copy);
    return facts;
}

CompareResult byFacts(const FileFacts& file, const FileFacts& copy)
{
    return filesDiffer(file.modifiedSeconds, file.length, copy.modifiedSeconds, copy.length) ? CompareResult::Differ
                                                                                             : CompareResult::Same;
}

} // namespace

CompareResult Compare(Platform& platform, const std::string& file, const std::string& copy)
{
    const FactsOfBoth facts = factsOfBoth(platform, file, copy);
    if (!facts.file || !facts.copy)
        return CompareResult::Error;
    return byFacts(*facts.file, *facts.copy);
}

ContentComparison compareWithBytes(Platform& platform, const std::string& file, const std::string& copy)
{
    const FactsOfBoth facts = factsOfBoth(platform, file, copy);
    if (!facts.file || !facts.copy)
        return {CompareResult::Error, facts.file ? copy : file, {}};
    const CompareResult byTimeAndLength = byFacts(*facts.file, *facts.copy);
    // Bytes are read only when the lengths are equal and the times differ: a Same result already
    // settles it, and files of different lengths cannot hold the same bytes.
    if (byTimeAndLength == CompareResult::Same || facts.file->length != facts.copy->length)
        return {byTimeAndLength, {}, {}};
    const Result<bool> same = platform.sameBytes(file, copy);
    if (!same)
        return {CompareResult::Error, {}, same.reason()};
    return {*same ? CompareResult::Same : CompareResult::Differ, {}, {}};
}

} // namespace ozo::steps
