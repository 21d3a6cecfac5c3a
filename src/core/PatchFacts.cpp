#include "core/PatchFacts.h"

#include "core/PpfTools.h"
#include "core/Quoting.h"

#include <charconv>
#include <vector>

namespace ozo::ppf {

namespace {

// The lines of the text, without their line breaks; the last line may lack one.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The value of a "Key:  value" line: what follows the key and the blanks.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key)
{
    if (!startsWith(line, key))
        return std::nullopt;
    line.remove_prefix(key.size());
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    return line;
}

// A decimal number at the start of the text; the rest after it.
std::optional<std::uint64_t> leadingNumber(std::string_view& text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// "N bytes": N.
std::optional<std::uint64_t> byteCount(std::string_view text)
{
    auto n = leadingNumber(text);
    if (!n || text != " bytes")
        return std::nullopt;
    return n;
}

std::string withCommas(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

std::string bytesWords(std::uint64_t n) { return withCommas(n) + (n == 1 ? " byte" : " bytes"); }

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The tool's concern about a patch made for another file, said of the map:
// up to the "; patching refused" that ends it.
std::string concernAboutMap(std::string_view reason, const std::string& mapName)
{
    std::string concern(reason.substr(0, reason.find("; patching")));
    replaceAll(concern, "the file's", mapName + "'s");
    replaceAll(concern, "the file is", mapName + " is");
    replaceAll(concern, "end of the file", "end of " + mapName);
    return concern;
}

} // namespace

std::string_view toolReason(std::string_view errors, std::string_view tool, std::string_view path)
{
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r'))
        errors.remove_suffix(1);
    const std::string named = std::string(tool) + ": \"" + std::string(path) + "\": ";
    const std::string bare = std::string(tool) + ": ";
    if (startsWith(errors, named))
        errors.remove_prefix(named.size());
    else if (startsWith(errors, bare))
        errors.remove_prefix(bare.size());
    return errors;
}

std::optional<PatchFacts> readPatchFacts(std::string_view output)
{
    // On Windows the tool writes its lines in text mode: each line break
    // comes as CR LF, also those of the file-id text, which then reads as
    // it is stored once they are LF again.
    std::string text(output);
    replaceAll(text, "\r\n", "\n");
    const std::string_view shown = text;
    const std::vector<std::string_view> lines = linesOf(shown);
    std::size_t at = 0;
    auto next = [&](std::string_view key) -> std::optional<std::string_view> {
        if (at >= lines.size())
            return std::nullopt;
        auto value = valueOf(lines[at], key);
        if (value)
            ++at;
        return value;
    };
    PatchFacts facts;
    auto format = next("Version:");
    if (!format || (*format != "PPF 1.0" && *format != "PPF 2.0" && *format != "PPF 3.0"))
        return std::nullopt;
    facts.format = std::string(*format);
    // The description may hold line breaks of its own: it runs up to the
    // line of the next fact.
    const std::string_view nextKey = facts.format == "PPF 2.0" ? "File size:"
                                     : facts.format == "PPF 3.0" ? "Image type:"
                                                                 : "Records:";
    auto description = next("Description:");
    if (!description)
        return std::nullopt;
    facts.description = std::string(*description);
    while (at < lines.size() && !startsWith(lines[at], nextKey))
        facts.description += "\n" + std::string(lines[at++]);
    if (facts.format == "PPF 2.0") {
        auto size = next("File size:");
        if (!size || !(facts.madeForSize = byteCount(*size)))
            return std::nullopt;
    }
    if (facts.format == "PPF 3.0" && !next("Image type:"))
        return std::nullopt;
    if (facts.format != "PPF 1.0") {
        auto validation = next("Validation:");
        if (!validation)
            return std::nullopt;
        if (startsWith(*validation, "on (block at ") && validation->back() == ')') {
            facts.validation = true;
            facts.validationAt = std::string(validation->substr(13, validation->size() - 14));
        } else if (*validation != "off") {
            return std::nullopt;
        }
    }
    if (facts.format == "PPF 3.0") {
        auto undo = next("Undo data:");
        if (!undo || (*undo != "yes" && *undo != "no"))
            return std::nullopt;
        facts.undoData = *undo == "yes";
    }
    auto records = next("Records:");
    if (!records)
        return std::nullopt;
    auto changes = leadingNumber(*records);
    if (!changes || !startsWith(*records, " (") || records->back() != ')')
        return std::nullopt;
    auto changed = byteCount(records->substr(2, records->size() - 3));
    if (!changed)
        return std::nullopt;
    facts.changes = *changes;
    facts.changedBytes = *changed;
    auto fileId = next("File id:");
    if (!fileId)
        return std::nullopt;
    if (*fileId != "none") {
        auto size = byteCount(*fileId);
        if (!size)
            return std::nullopt;
        // The text follows its line whole, with a line break added where it
        // has none of its own.
        const std::size_t start = static_cast<std::size_t>(fileId->data() + fileId->size() - shown.data()) + 1;
        if (start > shown.size() || shown.size() - start < *size)
            return std::nullopt;
        facts.fileId = std::string(shown.substr(start, static_cast<std::size_t>(*size)));
    } else if (at != lines.size()) {
        return std::nullopt;
    }
    return facts;
}

std::string factsText(const PatchFacts& facts)
{
    std::string text;
    text += "Format: " + facts.format + "\n";
    text += "Description: " + (facts.description.empty() ? std::string("(none)") : facts.description) + "\n";
    text += std::string("Undo data: ")
        + (facts.undoData ? "yes (Undo can take it back)"
                          : facts.format == "PPF 3.0" ? "no (made without it)" : "no (this format holds none)")
        + "\n";
    text += std::string("Checks the map: ")
        + (facts.validation ? "yes, by its validation block at " + facts.validationAt
                            : std::string("no (it has no validation block)"))
        + "\n";
    if (facts.madeForSize)
        text += "Made for a file of: " + bytesWords(*facts.madeForSize) + "\n";
    text += "Changes: " + withCommas(facts.changes) + (facts.changes == 1 ? " change" : " changes") + ", "
        + bytesWords(facts.changedBytes) + " in all\n";
    if (facts.fileId)
        text += "File id (file_id.diz):\n" + *facts.fileId;
    else
        text += "File id (file_id.diz): none\n";
    return text;
}

std::string showPatchCommand(std::string_view patchPath)
{
    return "MakePPF3 s " + quoteWindowsArgument(patchPath);
}

std::string judgePatchCommand(std::string_view mapPath, std::string_view patchPath)
{
    return "ApplyPPF3 t " + quoteWindowsArgument(mapPath) + " " + quoteWindowsArgument(patchPath);
}

StandingJudgement judgeStanding(const std::string& mapName, const std::string& mapPath, int status,
                                std::string_view errors, const std::optional<PatchFacts>& facts)
{
    const bool undoData = facts && facts->undoData;
    const std::string goBack = undoData ? "Undo takes it back" : "Restore puts the map's backup copy back";
    switch (static_cast<Status>(status)) {
    case Status::Ok:
        if (facts && !facts->validation)
            return {Standing::FitsUnchecked, "Fits " + mapName + "; this patch cannot check the map."};
        return {Standing::Fits, "Fits " + mapName + ": Apply patches it."};
    case Status::AlreadyDone:
        return {Standing::Applied, "Already applied to " + mapName + ". " + goBack + "."};
    case Status::PartlyApplied:
        return {Standing::PartlyApplied,
                "Partly applied to " + mapName + " (a run was cut short): Apply finishes it, " + goBack + "."};
    case Status::Mismatch:
        return {Standing::OtherMap,
                "Made for another map: " + concernAboutMap(toolReason(errors, "ApplyPPF3", mapPath), mapName) + "."};
    default: break;
    }
    const std::string_view reason = toolReason(errors, "ApplyPPF3", mapPath);
    const StatusRow* row = statusRow(status);
    if (!reason.empty())
        return {Standing::Unknown, "Could not check it against " + mapName + ": " + std::string(reason) + "."};
    if (row && !row->applyWhy.empty())
        return {Standing::Unknown, "Could not check it against " + mapName + ": " + std::string(row->applyWhy) + "."};
    return {Standing::Unknown, "Could not check it against " + mapName + " (exit status " + std::to_string(status) + ")."};
}

StandingJudgement missingMap(const std::string& mapName, const std::string& mapsFolder)
{
    return {Standing::MapMissing, mapName + " is not in the maps folder (" + mapsFolder + ")."};
}

} // namespace ozo::ppf
