// Reading and checking whole patches: every version, the file-id area, and
// the malformed patches that must be refused.
#include "tools/ppf/PpfTestSupport.h"
#include "tools/ppf/PpfFormat.h"

#include <gtest/gtest.h>

using namespace ozo::ppf;
using namespace ozo::ppf::testing;
using ozo::Result;

namespace {

// A 1024-byte validation block made of one repeated byte.
std::string block(char fill) { return std::string(1024, fill); }

Result<Patch> read(const std::string& bytes) { return readPatch(std::string_view(bytes)); }

} // namespace

TEST(PpfRead, ReadsPpf1)
{
    // Records are given out of offset order; the checks below expect them back in file order, not
    // sorted.
    auto r = read(ppf1({{0x10, "abc", ""}, {0x2, "Z", ""}}, "one"));
    ASSERT_TRUE(r.ok()) << reasonOf(r);
    EXPECT_EQ(r->version, Version::Ppf1);
    // The description comes back padded with spaces to its fixed 50 bytes.
    EXPECT_EQ(r->description, description50("one"));
    ASSERT_EQ(r->records.size(), 2u);
    EXPECT_EQ(r->records[0].offset, 0x10u);
    EXPECT_EQ(r->count(r->records[0]), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->newData(r->records[0])), 3), "abc");
    EXPECT_EQ(r->records[1].offset, 2u);
    // A 1.0 patch has neither a validation block nor a file-id area.
    EXPECT_FALSE(r->validation);
    EXPECT_FALSE(r->fileId);
}

TEST(PpfRead, ReadsPpf2WithSizeBlockAndFileId)
{
    auto r = read(ppf2(123456, block('B'), {{0x9320, "xy", ""}}, std::string("made by hand")));
    ASSERT_TRUE(r.ok()) << reasonOf(r);
    EXPECT_EQ(r->version, Version::Ppf2);
    EXPECT_EQ(r->originalSize, 123456u);
    EXPECT_TRUE(r->validation);
    // The 2.0 block is reported at 0x9320 with its first byte as written.
    EXPECT_EQ(r->blockOffset, 0x9320u);
    EXPECT_EQ(r->block()[0], 'B');
    ASSERT_EQ(r->records.size(), 1u);
    ASSERT_TRUE(r->fileId);
    EXPECT_EQ(*r->fileId, "made by hand");
}

TEST(PpfRead, ReadsPpf3Variants)
{
    struct Case {
        std::uint8_t imageType;
        bool validation, undo;
        std::optional<std::string> fileId;
        std::uint64_t blockOffset;
    };
    // Image type 0 gives block offset 0x9320 and type 1 gives 0x80A0 even when validation is off;
    // an empty file id still yields an area, read back as "" rather than no id.
    for (const Case& c : std::vector<Case>{{0, false, false, std::nullopt, 0x9320},
                                           {0, true, true, std::string("id"), 0x9320},
                                           {1, true, false, std::nullopt, 0x80A0},
                                           {1, false, true, std::string(""), 0x80A0}}) {
        Ppf3Options o;
        o.imageType = c.imageType;
        o.validation = c.validation;
        o.undo = c.undo;
        o.block = block('V');
        o.fileId = c.fileId;
        // The second offset needs more than 32 bits, which only the 3.0 eight-byte offset field
        // can carry.
        auto r = read(ppf3(o, {{5, "new", "old"}, {0x100000000ull, std::string(255, 'n'), std::string(255, 'o')}}));
        ASSERT_TRUE(r.ok()) << reasonOf(r);
        const Patch& p = *r;
        EXPECT_EQ(p.version, Version::Ppf3);
        EXPECT_EQ(p.imageType, c.imageType);
        EXPECT_EQ(p.validation, c.validation);
        EXPECT_EQ(p.undoData, c.undo);
        EXPECT_EQ(p.blockOffset, c.blockOffset);
        EXPECT_EQ(p.fileId, c.fileId);
        ASSERT_EQ(p.records.size(), 2u);
        EXPECT_EQ(p.records[1].offset, 0x100000000ull);
        EXPECT_EQ(p.count(p.records[1]), 255u);
        // recordBytes counts new-data bytes over all records, 3 + 255 = 258, whether or not undo
        // bytes follow each record in the file.
        EXPECT_EQ(p.recordBytes, 258u);
        if (c.undo) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.originalData(p.records[0])), 3), "old");
        }
    }
}

TEST(PpfRead, AcceptsAPatchWithoutRecords)
{
    auto r = read(ppf3({}, {}));
    ASSERT_TRUE(r.ok()) << reasonOf(r);
    EXPECT_TRUE(r->records.empty());
}

TEST(PpfRead, RecordDataThatEndsLikeAFileIdAreaIsStillData)
{
    // The last record's data ends in ".DIZ" and two more bytes: no file-id
    // area, since its begin marker is missing.
    auto r = read(ppf3({}, {{0, "xxxx.DIZ\x05", ""}}));
    ASSERT_TRUE(r.ok()) << reasonOf(r);
    EXPECT_FALSE(r->fileId);
    ASSERT_EQ(r->records.size(), 1u);
}

TEST(PpfRead, RefusesMalformedPatches)
{
    Ppf3Options undo;
    undo.undo = true;
    Ppf3Options valid;
    valid.validation = true;
    const std::string good3 = ppf3(undo, {{0x10, "abcd", "ABCD"}});
    const std::string good1 = ppf1({{0x10, "abcd", ""}});

    struct Case {
        const char* name;
        std::string bytes;
        const char* errorPart;
    };
    // Byte 5 holds the encoding method; ppf3 writes 2, and 1 disagrees with the "PPF30" magic.
    std::string badMethod = good3;
    badMethod[5] = 1;
    // The 3.0 header puts image type at 56, validation at 57 and undo at 58; 2 is no valid flag
    // value.
    std::string badFlag = good3;
    badFlag[58] = 2;
    std::string badImage = good3;
    badImage[56] = 7;
    // A 1.0 record starts after the 56-byte header with a 4-byte offset, so byte 60 is its count.
    std::string zeroCount = ppf1({{0x10, "a", ""}});
    zeroCount[56 + 4] = 0;
    // An offset 16 below 2^64 plus 17 bytes of data ends past the largest 64-bit offset.
    std::string hugeOffset = ppf3({}, {{0xFFFFFFFFFFFFFFF0ull, "abcdefghijklmnopq", ""}});
    // The area ends with the end marker (16 bytes) and a 2-byte length, so size - 22 is the first
    // byte of "text".
    std::string changedText = ppf3({}, {{0, "abc", ""}}) + fileIdArea3("text");
    changedText[changedText.size() - 2 - 16 - 4] = 'X'; // a byte of the text: still a patch
    std::string brokenMarker = ppf3({}, {{0, "abc", ""}}) + fileIdArea3("text");
    brokenMarker[brokenMarker.size() - 2 - 16 - 4 - 1] = 'X'; // the begin marker's last byte
    std::string areaTooLong = ppf3({}, {{0, "abc", ""}}) + fileIdArea3("text");
    // The length's low byte becomes 0xff, 255 bytes of text, far more than precede the area.
    areaTooLong[areaTooLong.size() - 2] = static_cast<char>(0xff); // length past the file

    // Each case names a part of the reason the refusal must contain.
    for (const Case& c : std::vector<Case>{
             {"empty", "", "not a PPF patch"},
             {"bad magic", "PPX30" + good3.substr(5), "not a PPF patch"},
             {"lower-case magic", "ppf30" + good3.substr(5), "not a PPF patch"},
             {"unknown version", "PPF40" + good3.substr(5), "not a PPF patch"},
             {"method disagrees", badMethod, "encoding method"},
             {"truncated 1.0 header", good1.substr(0, 40), "header is truncated"},
             {"truncated 2.0 header", ppf2(10, "", {}).substr(0, 1000), "header is truncated"},
             {"truncated 3.0 header", good3.substr(0, 58), "header is truncated"},
             {"truncated 3.0 block", ppf3(valid, {}).substr(0, 500), "header is truncated"},
             {"truncated record header", good3 + std::string("\x01\x02\x03", 3), "truncated"},
             {"truncated record data", good3.substr(0, good3.size() - 1), "truncated"},
             {"truncated 1.0 record", good1.substr(0, good1.size() - 2), "truncated"},
             {"flag out of range", badFlag, "malformed header"},
             {"unknown image type", badImage, "image type"},
             {"zero-length record", zeroCount, "length of 0"},
             {"record past any file", hugeOffset, "impossible offset"},
             {"file-id length past the file", areaTooLong, "truncated"},
             {"file-id begin marker broken", brokenMarker, "truncated"},
         }) {
        auto r = read(c.bytes);
        // Every malformed case must carry the BadPatch status, not just fail.
        EXPECT_EQ(statusOf(r), Status::BadPatch) << c.name;
        EXPECT_NE(reasonOf(r).find(c.errorPart), std::string::npos) << c.name << ": " << reasonOf(r);
    }
    // Changing a byte inside the text keeps the markers intact, so the patch still reads and the
    // file id shows the change.
    auto text = read(changedText);
    ASSERT_TRUE(text.ok()) << reasonOf(text);
    EXPECT_EQ(text->fileId, std::optional<std::string>("Xext"));
}

TEST(PpfRead, FileIdAreaOfBothVersionsRoundTrips)
{
    // The library's area builder matches the hand-built ones: a 4-byte length for 2.0, a 2-byte
    // length for 3.0.
    EXPECT_EQ(fileIdArea(Version::Ppf3, "hello"), fileIdArea3("hello"));
    EXPECT_EQ(fileIdArea(Version::Ppf2, "hello"), fileIdArea2("hello"));
    const std::string longText(5000, 't');
    // Text longer than 3072 bytes is cut to its first 3072, the same cut referencePatch applies.
    EXPECT_EQ(fileIdArea(Version::Ppf3, longText), fileIdArea3(std::string(3072, 't')));
}

TEST(PpfRead, DescribesAPatch)
{
    Ppf3Options o;
    o.validation = true;
    o.undo = true;
    o.block = block('b');
    o.description = "My mod";
    o.fileId = "Readme";
    auto r = read(ppf3(o, {{1, "ab", "AB"}}));
    ASSERT_TRUE(r.ok()) << reasonOf(r);
    // Both text sizes count the bytes of the text, 6 for "My mod" and for "Readme"; image type 0
    // shows as BIN with the block at 0x9320.
    EXPECT_EQ(describePatch(*r), "Version:      PPF 3.0\n"
                                 "Description:  6 bytes\n"
                                 "My mod\n"
                                 "Image type:   BIN\n"
                                 "Validation:   on (block at 0x9320)\n"
                                 "Undo data:    yes\n"
                                 "Records:      1 (2 bytes)\n"
                                 "File id:      6 bytes\n"
                                 "Readme\n");
}
