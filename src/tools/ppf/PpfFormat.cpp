#include "tools/ppf/PpfFormat.h"

#include "core/Text.h"

#include <algorithm>
#include <cstring>

namespace ozo::ppf {

namespace {

std::string number(std::uint64_t v) { return std::to_string(v); }

Failure badPatch(std::string reason) { return failure(std::move(reason), Status::BadPatch); }

// Reads the records of [begin, end). Every record must lie wholly inside.
Result<> readRecords(Patch& patch, std::size_t begin, std::size_t end)
{
    const bool wide = patch.version == Version::Ppf3;
    const std::size_t offsetBytes = wide ? 8 : 4;
    const std::size_t copies = patch.undoData ? 2 : 1;
    std::vector<Record, BigAllocator<Record>> records;
    records.reserve(std::min<std::size_t>((end - begin) / (offsetBytes + 1 + copies) + 1, 4096));
    std::uint64_t total = 0;
    std::size_t pos = begin;
    // Each record's place follows from the one before: the walk would wait on
    // memory at every record, so the patch is fetched into the cache ahead of it.
    constexpr std::size_t kAhead = 16 * 1024;
    std::size_t fetched = begin;
    while (pos < end) {
#if defined(__GNUC__) || defined(__clang__)
        for (const std::size_t until = std::min(end, pos + kAhead); fetched < until; fetched += 64)
            __builtin_prefetch(patch.at(fetched));
#endif
        const std::size_t index = records.size() + 1;
        if (end - pos < offsetBytes + 1)
            return badPatch("record " + number(index) + " at patch byte " + number(pos)
                            + " is truncated (its header needs " + number(offsetBytes + 1) + " bytes, "
                            + number(end - pos) + " are left)");
        const std::uint64_t offset = readLittle(patch.at(pos), static_cast<int>(offsetBytes));
        const std::size_t length = patch.at(pos + offsetBytes)[0];
        if (length == 0)
            return badPatch("record " + number(index) + " at patch byte " + number(pos) + " has a length of 0");
        const std::size_t body = length * copies;
        if (end - pos - offsetBytes - 1 < body)
            return badPatch("record " + number(index) + " at patch byte " + number(pos) + " is truncated (it needs "
                            + number(body) + " data bytes, " + number(end - pos - offsetBytes - 1) + " are left)");
        if (offset > kMaxTargetEnd - length)
            return badPatch("record " + number(index) + " at patch byte " + number(pos)
                            + " has an impossible offset (" + hexNumber(offset) + ")");
        records.push_back(Record{offset, pos + offsetBytes + 1});
        total += length;
        pos += offsetBytes + 1 + body;
    }
    patch.records = std::move(records);
    patch.recordBytes = total;
    return {};
}

// The file-id area at the end of a 2.0 or 3.0 patch, when its markers are all
// in place: the position where it begins and its text.
std::optional<std::pair<std::size_t, std::string>> findFileId(const Patch& patch, std::size_t recordsBegin)
{
    const std::size_t size = patch.bytes.size();
    const std::size_t lengthBytes = patch.version == Version::Ppf2 ? 4 : 2;
    const std::size_t overhead = kFileIdBegin.size() + kFileIdEnd.size() + lengthBytes; // 38 or 36
    if (size < recordsBegin + overhead)
        return std::nullopt;
    std::string_view all(reinterpret_cast<const char*>(patch.bytes.data()), size);
    if (all.substr(size - lengthBytes - 4, 4) != ".DIZ")
        return std::nullopt;
    const std::uint64_t length = readLittle(patch.at(size - lengthBytes), static_cast<int>(lengthBytes));
    if (length > size - recordsBegin - overhead)
        return std::nullopt;
    const std::size_t start = size - static_cast<std::size_t>(length) - overhead;
    if (all.substr(start, kFileIdBegin.size()) != kFileIdBegin)
        return std::nullopt;
    if (all.substr(size - lengthBytes - kFileIdEnd.size(), kFileIdEnd.size()) != kFileIdEnd)
        return std::nullopt;
    return std::make_pair(start, std::string(all.substr(start + kFileIdBegin.size(), static_cast<std::size_t>(length))));
}

// The description as the report shows it: the stored bytes, without the
// blanks and zero bytes that pad them to 50.
std::string_view shownDescription(const Patch& patch)
{
    std::string_view description = patch.description;
    while (!description.empty() && (description.back() == ' ' || description.back() == '\0'))
        description.remove_suffix(1);
    return description;
}

// The line of one fact of the report (and the free text it announces).
void appendFact(std::string& report, ReportKey key, const Patch& patch)
{
    switch (key) {
    case ReportKey::Version: return appendReportLine(report, key, versionName(patch.version));
    case ReportKey::Description: return appendReportText(report, key, shownDescription(patch));
    case ReportKey::FileSize: return appendReportLine(report, key, reportBytes(patch.originalSize));
    case ReportKey::ImageType: return appendReportLine(report, key, patch.imageType == 1 ? "GI" : "BIN");
    case ReportKey::Validation:
        return appendReportLine(report, key,
                                patch.validation ? "on (block at " + hexNumber(patch.blockOffset) + ")" : "off");
    case ReportKey::UndoData: return appendReportLine(report, key, patch.undoData ? "yes" : "no");
    case ReportKey::Records:
        return appendReportLine(report, key, number(patch.records.size()) + " (" + reportBytes(patch.recordBytes) + ")");
    case ReportKey::FileId:
        return appendReportText(report, key,
                                patch.fileId ? std::optional<std::string_view>(*patch.fileId) : std::nullopt);
    }
}

std::string_view allOf(const Patch& patch)
{
    return {reinterpret_cast<const char*>(patch.bytes.data()), patch.bytes.size()};
}

// What every version starts with: the magic, the encoding method and the
// description.
Result<> readCommonHeader(Patch& patch)
{
    const std::size_t size = patch.bytes.size();
    const std::string_view all = allOf(patch);
    if (size < 5 || all.substr(0, 3) != "PPF" || all[3] < '1' || all[3] > '3' || all[4] != '0')
        return badPatch("not a PPF patch (the file does not start with PPF10, PPF20 or PPF30)");
    patch.version = static_cast<Version>(all[3] - '0');
    if (size < kHeaderSize)
        return badPatch("the header is truncated (" + number(size) + " bytes, a PPF header needs "
                        + number(kHeaderSize) + ")");
    const int method = patch.at(5)[0];
    if (method != static_cast<int>(patch.version) - 1)
        return badPatch("the encoding method byte (" + number(method) + ") does not agree with "
                        + versionName(patch.version));
    patch.description = std::string(all.substr(6, kDescriptionSize));
    return {};
}

// The rest of a 2.0 header: the size of the file it was made for and the
// validation block. Gives where the records begin.
Result<std::size_t> readPpf2Header(Patch& patch)
{
    const std::size_t size = patch.bytes.size();
    if (size < kRecordsWithBlock)
        return badPatch("the header is truncated (" + number(size) + " bytes, a PPF 2.0 header needs "
                        + number(kRecordsWithBlock) + ")");
    patch.originalSize = static_cast<std::uint32_t>(readLittle(patch.at(56), 4));
    patch.validation = true;
    patch.blockOffset = kBlockOffsetBin;
    return kRecordsWithBlock;
}

// The rest of a 3.0 header: image type, the validation and undo-data flags,
// and the validation block where there is one. Gives where the records begin.
Result<std::size_t> readPpf3Header(Patch& patch)
{
    const std::size_t size = patch.bytes.size();
    if (size < kRecordsWithoutBlock)
        return badPatch("the header is truncated (" + number(size) + " bytes, a PPF 3.0 header needs at least "
                        + number(kRecordsWithoutBlock) + ")");
    const std::uint8_t imageType = patch.at(56)[0];
    const std::uint8_t validation = patch.at(57)[0];
    const std::uint8_t undo = patch.at(58)[0];
    if (imageType > 1)
        return badPatch("unknown image type " + number(imageType) + " (0 = BIN, 1 = GI)");
    if (validation > 1 || undo > 1)
        return badPatch("malformed header (validation flag " + number(validation) + ", undo flag " + number(undo)
                        + "; each must be 0 or 1)");
    patch.imageType = imageType;
    patch.validation = validation == 1;
    patch.undoData = undo == 1;
    patch.blockOffset = blockOffsetFor(imageType);
    if (!patch.validation)
        return kRecordsWithoutBlock;
    if (size < kRecordsWithBlock)
        return badPatch("the header is truncated (" + number(size)
                        + " bytes, a PPF 3.0 header with a validation block needs " + number(kRecordsWithBlock)
                        + ")");
    return kRecordsWithBlock;
}

// The header after the common part, by version; where the records begin.
Result<std::size_t> readVersionHeader(Patch& patch)
{
    switch (patch.version) {
    case Version::Ppf1: return kHeaderSize;
    case Version::Ppf2: return readPpf2Header(patch);
    case Version::Ppf3: return readPpf3Header(patch);
    }
    return kHeaderSize;
}

// The records from recordsBegin, which run to the file-id area when there is
// one, else to the end. Should a record's data happen to end like a file-id
// area, the reading without the area is tried as well.
Result<> readBody(Patch& patch, std::size_t recordsBegin)
{
    const std::size_t size = patch.bytes.size();
    if (patch.version != Version::Ppf1) {
        if (auto area = findFileId(patch, recordsBegin)) {
            Result<> records = readRecords(patch, recordsBegin, area->first);
            if (records) {
                patch.fileId = std::move(area->second);
                return {};
            }
            if (readRecords(patch, recordsBegin, size))
                return {};
            return records;
        }
    }
    return readRecords(patch, recordsBegin, size);
}

} // namespace

std::string versionName(Version version) { return std::string(formatName(static_cast<int>(version))); }

Result<Patch> readPatch(std::string_view bytes)
{
    Bytes copy(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    return readPatch(std::move(copy));
}

Result<Patch> readPatch(Bytes bytes)
{
    Patch patch;
    patch.bytes = std::move(bytes);
    if (Result<> common = readCommonHeader(patch); !common)
        return common.failure();
    const Result<std::size_t> recordsBegin = readVersionHeader(patch);
    if (!recordsBegin)
        return recordsBegin.failure();
    if (Result<> body = readBody(patch, *recordsBegin); !body)
        return body.failure();
    return patch;
}

std::string fileIdArea(Version version, std::string_view text)
{
    if (text.size() > kMaxFileIdText)
        text = text.substr(0, kMaxFileIdText);
    std::string area;
    area.reserve(text.size() + 38);
    area.append(kFileIdBegin);
    area.append(text);
    area.append(kFileIdEnd);
    appendLittle(area, text.size(), version == Version::Ppf2 ? 4 : 2);
    return area;
}

std::string describePatch(const Patch& patch)
{
    const int format = static_cast<int>(patch.version);
    std::string report;
    for (const ReportRow& row : reportTable())
        if (reportShows(row, format))
            appendFact(report, row.key, patch);
    return report;
}

} // namespace ozo::ppf
