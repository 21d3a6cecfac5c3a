#pragma once
// Patches built by hand for the PPF tests, independent of the library's own
// writer, and a byte-by-byte reference of the creator's layout.
#include "core/Result.h"
#include "core/PpfTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ozo::ppf::testing {

// The status a step ended with: Ok on success, else the status its failure
// carries; a failure that carries none shows as -1, so that a lost status is
// caught.
template <class T>
Status statusOf(const Result<T>& result)
{
    if (result.ok())
        return Status::Ok;
    if (result.code().category() != statusCategory())
        return static_cast<Status>(-1);
    return static_cast<Status>(result.code().value());
}

// Why a step failed; empty on success.
template <class T>
std::string reasonOf(const Result<T>& result)
{
    return result.ok() ? std::string() : result.reason();
}

struct HandRecord {
    std::uint64_t offset;
    std::string data;
    std::string undo; // 3.0 with undo data only
};

inline void putLittle(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

inline std::string description50(const std::string& text)
{
    std::string d = text.substr(0, 50);
    d.resize(50, ' ');
    return d;
}

inline std::string ppf1(const std::vector<HandRecord>& records, const std::string& description = "PPF 1.0 test")
{
    std::string p = "PPF10";
    p.push_back(0);
    p += description50(description);
    for (const auto& r : records) {
        putLittle(p, r.offset, 4);
        p.push_back(static_cast<char>(r.data.size()));
        p += r.data;
    }
    return p;
}

inline std::string fileIdArea2(const std::string& text)
{
    std::string a = "@BEGIN_FILE_ID.DIZ" + text + "@END_FILE_ID.DIZ";
    putLittle(a, text.size(), 4);
    return a;
}

inline std::string fileIdArea3(const std::string& text)
{
    std::string a = "@BEGIN_FILE_ID.DIZ" + text + "@END_FILE_ID.DIZ";
    putLittle(a, text.size(), 2);
    return a;
}

inline std::string ppf2(std::uint32_t size, const std::string& block, const std::vector<HandRecord>& records,
                        const std::optional<std::string>& fileId = std::nullopt,
                        const std::string& description = "PPF 2.0 test")
{
    std::string p = "PPF20";
    p.push_back(1);
    p += description50(description);
    putLittle(p, size, 4);
    std::string b = block;
    b.resize(1024, '\0');
    p += b;
    for (const auto& r : records) {
        putLittle(p, r.offset, 4);
        p.push_back(static_cast<char>(r.data.size()));
        p += r.data;
    }
    if (fileId)
        p += fileIdArea2(*fileId);
    return p;
}

struct Ppf3Options {
    std::uint8_t imageType = 0;
    bool validation = false;
    bool undo = false;
    std::string block; // 1024 bytes when validation is on
    std::string description = "PPF 3.0 test";
    std::optional<std::string> fileId;
};

inline std::string ppf3(const Ppf3Options& o, const std::vector<HandRecord>& records)
{
    std::string p = "PPF30";
    p.push_back(2);
    p += description50(o.description);
    p.push_back(static_cast<char>(o.imageType));
    p.push_back(o.validation ? 1 : 0);
    p.push_back(o.undo ? 1 : 0);
    p.push_back(0);
    if (o.validation) {
        std::string b = o.block;
        b.resize(1024, '\0');
        p += b;
    }
    for (const auto& r : records) {
        putLittle(p, r.offset, 8);
        p.push_back(static_cast<char>(r.data.size()));
        p += r.data;
        if (o.undo)
            p += r.undo;
    }
    if (o.fileId)
        p += fileIdArea3(*o.fileId);
    return p;
}

// The records of the creator, found byte by byte: a run of differing bytes,
// at most 255 long, never crossing a multiple of 1 MiB.
inline std::vector<HandRecord> referenceRecords(const std::string& a, const std::string& b, bool undo)
{
    std::vector<HandRecord> records;
    std::size_t i = 0;
    while (i < a.size()) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        HandRecord r{i, {}, {}};
        do {
            r.data.push_back(b[i]);
            if (undo)
                r.undo.push_back(a[i]);
            ++i;
        } while (i < a.size() && a[i] != b[i] && r.data.size() < 255 && i % (1u << 20) != 0);
        records.push_back(r);
    }
    return records;
}

// The whole patch the creator makes from a and b.
inline std::string referencePatch(const std::string& a, const std::string& b, bool undo, bool validation,
                                  std::uint8_t imageType = 0, const std::string& description = "",
                                  const std::optional<std::string>& fileId = std::nullopt)
{
    Ppf3Options o;
    o.imageType = imageType;
    const std::size_t blockAt = imageType == 1 ? 0x80A0 : 0x9320;
    o.validation = validation && a.size() >= blockAt + 1024;
    if (o.validation)
        o.block = a.substr(blockAt, 1024);
    o.undo = undo;
    o.description = description;
    if (fileId)
        o.fileId = fileId->substr(0, 3072);
    return ppf3(o, referenceRecords(a, b, undo));
}

inline std::string randomBytes(std::mt19937_64& random, std::size_t n)
{
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(random());
    return s;
}

// b differs from a in `runs` runs of 1 to maxRun bytes at random places.
inline std::string scatter(std::mt19937_64& random, const std::string& a, int runs, std::size_t maxRun)
{
    std::string b = a;
    for (int r = 0; r < runs && !a.empty(); ++r) {
        const std::size_t length = 1 + random() % maxRun;
        const std::size_t start = random() % a.size();
        for (std::size_t i = start; i < std::min(a.size(), start + length); ++i)
            b[i] = static_cast<char>(a[i] ^ static_cast<char>(1 + random() % 255));
    }
    return b;
}

// One random change of a patch, as the fuzz tests make them: flipped bits,
// bytes set to edge values, cuts, insertions, deletions, copies of a range,
// and offsets or counts replaced by values at the edges.
inline void mutate(std::mt19937_64& random, std::string& p, std::uint64_t targetSize)
{
    auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : static_cast<std::size_t>(random() % n); };
    static const std::uint8_t edgeBytes[] = {0, 1, 2, 0x7f, 0x80, 0xfe, 0xff, '.', '@', 'P'};
    switch (random() % 10) {
    case 0:
        if (!p.empty())
            p[pick(p.size())] ^= static_cast<char>(1u << (random() % 8));
        break;
    case 1:
        if (!p.empty())
            p[pick(p.size())] = static_cast<char>(edgeBytes[pick(sizeof edgeBytes)]);
        break;
    case 2:
        p.resize(pick(p.size() + 1)); // cut anywhere
        break;
    case 3:
        p.resize(p.size() - std::min(p.size(), 1 + pick(12))); // cut near the end
        break;
    case 4: {
        std::string extra = randomBytes(random, 1 + pick(16));
        p.insert(pick(p.size() + 1), extra);
        break;
    }
    case 5:
        if (!p.empty()) {
            const std::size_t at = pick(p.size());
            p.erase(at, 1 + pick(std::min<std::size_t>(64, p.size() - at)));
        }
        break;
    case 6:
        if (p.size() > 8) {
            const std::size_t at = pick(p.size() - 8), length = 1 + pick(std::min<std::size_t>(300, p.size() - at));
            p.insert(pick(p.size() + 1), p.substr(at, length));
        }
        break;
    case 7:
        if (p.size() >= 8) {
            // An 8-byte little-endian value at the edges: huge offsets, the
            // target's end, lengths that overflow.
            const std::uint64_t values[] = {0xFFFFFFFFFFFFFFFFull, 0x8000000000000000ull, 0x7FFFFFFFFFFFFF00ull,
                                            targetSize, targetSize - 1, 0xFFFFFFFFull, 0x100000000ull, 0};
            std::uint64_t v = values[pick(8)];
            const std::size_t at = pick(p.size() - 7);
            for (int i = 0; i < 8; ++i)
                p[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
        }
        break;
    case 8:
        if (p.size() > 59)
            p[56 + pick(4)] = static_cast<char>(pick(4)); // header flags
        break;
    default:
        if (p.size() >= 6)
            p[p.size() - 1 - pick(6)] = static_cast<char>(edgeBytes[pick(sizeof edgeBytes)]); // file-id length
        break;
    }
}

// Equality of two byte strings that reports where they part, not their bytes.
inline ::testing::AssertionResult sameBytes(const std::string& got, const std::string& expected)
{
    if (got == expected)
        return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i])
        ++i;
    return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << expected.size()
                                         << ", first difference at byte " << i;
}

} // namespace ozo::ppf::testing
