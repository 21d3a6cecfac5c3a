/*
 * Tests of the os file helpers, each working in its own TempFolder: looking up names without
 * regard to case, reading, writing, renaming and deleting whole files, file facts, listing by
 * wildcard, probing folders for write access, and comparing or reading file contents.
 * setModifiedSeconds fixes a file's modified time so that facts and renames can be checked to the
 * whole second. On systems other than Windows the tests also cover resolvePath with relative
 * paths, and named pipes.
 */
#include "platform/os/FileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <utime.h>
#endif

using namespace ozo;
using ozo::testing::TempFolder;

namespace {

// Sets only the modified time, in seconds since the Unix epoch; false when the file cannot be
// opened or its time cannot be set.
bool setModifiedSeconds(const std::string& path, long long seconds)
{
#ifdef _WIN32
    // Opened for changing attributes only, and shared for reading and writing so that an open
    // handle elsewhere does not make it fail.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // FILETIME counts 100 ns ticks from 1601, so seconds are multiplied by 10,000,000 and the 1970
    // epoch's offset is added: 1600000000 s becomes 16000000000000000 + 116444736000000000 ticks.
    const unsigned long long ticks = static_cast<unsigned long long>(seconds) * 10000000ULL + 116444736000000000ULL;
    // The 64-bit count is split into its low and high 32-bit halves, in that order.
    FILETIME time{static_cast<DWORD>(ticks & 0xffffffffu), static_cast<DWORD>(ticks >> 32)};
    // Null creation and access times leave those as they are; only the last-write time is set.
    const bool done = SetFileTime(file, nullptr, nullptr, &time) != 0;
    CloseHandle(file);
    return done;
#else
    // utimbuf holds the access time first and the modified time second; the tests read back only
    // the modified time.
    struct utimbuf times {seconds - 100000000, seconds};
    return ::utime(path.c_str(), &times) == 0;
#endif
}

} // namespace

#ifndef _WIN32
// On Windows the file system itself compares names without regard to case
// and resolvePath leaves paths as they are.

TEST(ResolvePath, MatchesNamesWithoutRegardToCase)
{
    TempFolder t;
    t.write("ozo/mapsbackup/bloodgulch.map", "x");
    t.write("ozo/CEspy.ini", "y");
    // The files exist in lower-case spelling; a path in another case comes back in the spelling on
    // disk.
    EXPECT_EQ(os::resolvePath(t / "ozo/Mapsbackup/bloodgulch.map"), t / "ozo/mapsbackup/bloodgulch.map");
    EXPECT_EQ(os::resolvePath(t / "OZO/CESpy.ini"), t / "ozo/CEspy.ini");
    // Exact spellings come back unchanged, missing tails are kept as given.
    EXPECT_EQ(os::resolvePath(t / "ozo/CEspy.ini"), t / "ozo/CEspy.ini");
    // A mistyped folder is corrected while the missing file name keeps its own case.
    EXPECT_EQ(os::resolvePath(t / "Ozo/New File.txt"), t / "ozo/New File.txt");
    // A trailing slash survives the lookup.
    EXPECT_EQ(os::resolvePath(t / "ozo/MAPSBACKUP/"), t / "ozo/mapsbackup/");
    // readWholeFile finds the file through a path in a different case.
    EXPECT_EQ(os::readWholeFile(t / "OZO/MAPSBACKUP/BLOODGULCH.MAP").value_or(""), "x");
}

TEST(ResolvePath, RelativePathsResolveAgainstTheCurrentFolder)
{
    TempFolder t;
    t.write("Maps/a.map", "a");
    std::string before = std::filesystem::current_path().string();
    // The process's current folder changes for the call and is put back afterwards, since failing
    // EXPECTs do not leave the test early.
    std::filesystem::current_path(t.path());
    // The answer stays relative, with the spelling found on disk.
    EXPECT_EQ(os::resolvePath("maps/A.MAP"), "Maps/a.map");
    std::filesystem::current_path(before);
}
#endif

TEST(FileFacts, GivesTimeInWholeSecondsAndLength)
{
    TempFolder t;
    std::string p = t.write("a.map", "12345");
    ASSERT_TRUE(setModifiedSeconds(p, 1600000000));
    // Facts are looked up through a differently cased name.
    auto facts = os::fileFacts(t / "A.MAP");
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->modifiedSeconds, 1600000000);
    EXPECT_EQ(facts->length, 5u);
    EXPECT_FALSE(os::fileFacts(t / "missing.map"));
    // Asking for a folder's facts gives nothing.
    EXPECT_FALSE(os::fileFacts(t.str())) << "a folder is no file";
}

TEST(WholeFiles, WriteReadDelete)
{
    TempFolder t;
    // The backslash and CRLF come back byte for byte, so nothing is translated on writing or
    // reading.
    EXPECT_TRUE(os::writeWholeFile(t / "s.ini", "C:\\x\r\n"));
    EXPECT_EQ(os::readWholeFile(t / "S.INI").value_or(""), "C:\\x\r\n");
    // Writing under another case replaces the existing file, no second file.
    EXPECT_TRUE(os::writeWholeFile(t / "S.ini", "new\r\n"));
    EXPECT_EQ(t.read("s.ini"), "new\r\n");
    // A single entry in the folder shows the differently cased write replaced the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.path()), {}), 1) << "no second file";
    EXPECT_TRUE(os::deleteFile(t / "s.INI"));
    EXPECT_FALSE(os::isFile(t / "s.ini"));
    // Deleting, reading and writing into a folder that is not there each fail.
    EXPECT_FALSE(os::deleteFile(t / "s.ini"));
    EXPECT_FALSE(os::readWholeFile(t / "s.ini"));
    EXPECT_FALSE(os::writeWholeFile(t / "no such folder/s.ini", "x"));
}

TEST(ListFiles, MatchesPatternWithoutRegardToCase)
{
    TempFolder t;
    t.write("rs/Switch b.vbs", "");
    t.write("rs/a.VBS", "");
    t.write("rs/notes.txt", "");
    // A folder whose name fits the pattern is not listed; only files count.
    std::filesystem::create_directory(t.path() / "rs/folder.vbs");
    auto names = os::listFiles(t / "RS", "*.vbs");
    ASSERT_TRUE(names);
    // "a.VBS" comes before "Switch b.vbs", although 'S' sorts before 'a' by byte, so the order
    // also ignores case.
    EXPECT_EQ(*names, (std::vector<std::string>{"a.VBS", "Switch b.vbs"}));
    EXPECT_FALSE(os::listFiles(t / "missing", "*.vbs"));
}

TEST(Wildcard, StarAndQuestionMark)
{
    EXPECT_TRUE(os::wildcardMatch("*.MAP", "bloodgulch.map"));
    EXPECT_TRUE(os::wildcardMatch("halomaptools*.exe", "HaloMapTools3.exe"));
    EXPECT_TRUE(os::wildcardMatch("a?c", "abc"));
    // The pattern must cover the whole name: a trailing ".bak", or a missing last letter, fails.
    EXPECT_FALSE(os::wildcardMatch("*.map", "bloodgulch.map.bak"));
    EXPECT_FALSE(os::wildcardMatch("a10.retail.html", "a10.retail.htm"));
}

TEST(WritableFolders, AProbeFileIsMadeAndRemovedAgain)
{
    TempFolder t;
    std::filesystem::create_directory(t.path() / "Halo");
    EXPECT_TRUE(os::canCreateFilesIn(t / "HALO"));
    // The probe file leaves the folder empty again.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.path() / "Halo"), {}), 0) << "the probe stays";
    EXPECT_FALSE(os::canCreateFilesIn(t / "missing"));
#ifndef _WIN32
    // A folder that no user can write in, not even root.
    EXPECT_FALSE(os::canCreateFilesIn("/proc"));
#endif
}

TEST(RenameFile, KeepsContentAndTimeAndNeverReplacesAFile)
{
    TempFolder t;
    const std::string stock = t.write("maps/bloodgulch.map", "stock");
    ASSERT_TRUE(setModifiedSeconds(stock, 1100000000));
    t.write("maps/taken.map", "taken");

    // The source is named in another case; content and modified time move with the file.
    EXPECT_TRUE(os::renameFile(t / "maps/BLOODGULCH.MAP", t / "maps/bloodgulch.map.ozo-aside"));
    EXPECT_FALSE(os::isFile(stock));
    EXPECT_EQ(t.read("maps/bloodgulch.map.ozo-aside"), "stock");
    EXPECT_EQ(os::fileFacts(t / "maps/bloodgulch.map.ozo-aside")->modifiedSeconds, 1100000000);

    // An existing target is never replaced, and its content stays as it was.
    EXPECT_FALSE(os::renameFile(t / "maps/bloodgulch.map.ozo-aside", t / "maps/taken.map"));
    EXPECT_EQ(t.read("maps/taken.map"), "taken");
    EXPECT_FALSE(os::renameFile(t / "maps/missing.map", t / "maps/new.map"));
}

TEST(WholeFiles, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    TempFolder t;
    t.write("ozo/HMT.ini", "C:\\Tools\\HMT.exe\r\n");
    // A folder stands where the file should go: the write cannot take its place.
    std::filesystem::create_directory(t.path() / "ozo/Hex.ini");
    // The write fails, and the folder it would have replaced is still there.
    EXPECT_FALSE(os::writeWholeFile(t / "ozo/Hex.ini", "C:\\Tools\\Hex.exe\r\n"));
    EXPECT_TRUE(os::isFolder(t / "ozo/Hex.ini"));
    // A write in the same folder still succeeds afterwards.
    EXPECT_TRUE(os::writeWholeFile(t / "ozo/HMT.ini", "D:\\HMT.exe\r\n"));
    EXPECT_EQ(t.read("ozo/HMT.ini"), "D:\\HMT.exe\r\n");
    // Only HMT.ini and the Hex.ini folder remain in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.path() / "ozo"), {}), 2) << "no temporary file stays";
}

// Two files compared by their bytes: in blocks of some MiB, so that a
// difference in the last byte of a later block counts as much as one in the
// first; other lengths differ without a read.
TEST(SameContent, ComparesTheBytesOfTheWholeFiles)
{
    TempFolder t;
    // The length is not a whole number of MiB, so the last block is a partial one; the loop fills
    // it with a varying pattern of bytes.
    std::string big(9 * 1024 * 1024 + 123, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 4099);
    t.write("a.map", big);
    t.write("same.map", big);
    std::string lastByte = big;
    // Only the lowest bit of the last byte, and below that of the first byte, differs.
    lastByte.back() ^= 1;
    t.write("last.map", lastByte);
    std::string firstByte = big;
    firstByte.front() ^= 1;
    t.write("first.map", firstByte);
    t.write("longer.map", big + "x");
    t.write("empty1.map", "");
    t.write("empty2.map", "");

    const struct {
        const char* other;
        bool same;
    } cases[] = {{"same.map", true}, {"SAME.MAP", true}, {"last.map", false}, {"first.map", false},
                 {"longer.map", false}, {"a.map", true}};
    for (const auto& c : cases) {
        auto same = os::sameContent(t / "a.map", t / c.other);
        ASSERT_TRUE(same) << c.other << ": " << same.reason();
        EXPECT_EQ(*same, c.same) << c.other;
    }
    // Two empty files are the same content.
    EXPECT_TRUE(os::sameContent(t / "empty1.map", t / "empty2.map").value_or(false));
}

TEST(SameContent, AFileThatCannotBeReadIsAFailureNamingIt)
{
    TempFolder t;
    t.write("a.map", "bytes");
    auto missing = os::sameContent(t / "a.map", t / "missing.map");
    ASSERT_FALSE(missing);
    // rfind from position 0 tests that the reason begins with the quoted path and ": ".
    EXPECT_EQ(missing.reason().rfind("\"" + (t / "missing.map") + "\": ", 0), 0u) << missing.reason();
    // A folder given as the first file fails with a reason naming that folder.
    auto folder = os::sameContent(t.str(), t / "a.map");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.reason().rfind("\"" + t.str() + "\": ", 0), 0u) << folder.reason();
}

TEST(ReadFileStart, GivesTheFirstBytesOrTheWholeShorterFile)
{
    TempFolder t;
    t.write("p.ppf", "PPF30\x02 description");
    // Six bytes are asked for in another case; asking for 100 from the shorter file gives all of
    // it.
    EXPECT_EQ(os::readFileStart(t / "P.PPF", 6).value_or(""), "PPF30\x02");
    EXPECT_EQ(os::readFileStart(t / "p.ppf", 100).value_or(""), "PPF30\x02 description");
    EXPECT_FALSE(os::readFileStart(t / "missing.ppf", 6));
}

TEST(ExistsAtAll, SeesFilesAndFoldersUnderAnyCase)
{
    TempFolder t;
    t.write("maps/a.map", "x");
    EXPECT_TRUE(os::existsAtAll(t / "MAPS/A.map"));
    EXPECT_TRUE(os::existsAtAll(t / "maps"));
    EXPECT_FALSE(os::existsAtAll(t / "maps/b.map"));
}

#ifndef _WIN32
// A named pipe is something, though no regular file, and comparing or reading
// it fails at once instead of waiting for a writer.
TEST(ExistsAtAll, ANamedPipeExistsButIsNoFileAndIsNotRead)
{
    TempFolder t;
    t.write("a.map", "x");
    const std::string pipe = t / "pipe.map";
    // The pipe is made with read and write access for the owner only and has no writer.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(os::existsAtAll(pipe));
    EXPECT_FALSE(os::isFile(pipe));
    auto same = os::sameContent(t / "a.map", pipe);
    ASSERT_FALSE(same);
    // Comparing against the pipe fails with exactly this reason rather than waiting.
    EXPECT_EQ(same.reason(), "\"" + pipe + "\": not a regular file");
    EXPECT_FALSE(os::readFileStart(pipe, 6));
}
#endif
