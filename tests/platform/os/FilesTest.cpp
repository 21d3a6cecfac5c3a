#include "platform/os/Files.h"
#include "platform/os/FileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace ozo;
using ozo::testing::TempFolder;

namespace {

long entriesIn(const std::string& folder)
{
    return static_cast<long>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

TEST(NewFile, TheFinalNameChangesOnlyOnCommit)
{
    TempFolder t;
    t.write("maps.ini", "old");
    {
        auto file = os::NewFile::create(t / "maps.ini");
        ASSERT_TRUE(file) << file.reason();
        ASSERT_TRUE(file->append("new "));
        ASSERT_TRUE(file->append("text"));
        EXPECT_EQ(t.read("maps.ini"), "old") << "untouched until commit";
        EXPECT_EQ(entriesIn(t.str()), 2) << "the bytes go to a file beside it";
        ASSERT_TRUE(file->commit());
    }
    EXPECT_EQ(t.read("maps.ini"), "new text");
    EXPECT_EQ(entriesIn(t.str()), 1);

    // Dropped without commit: the old file stays, nothing else is left.
    {
        auto file = os::NewFile::create(t / "maps.ini");
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->append("half"));
    }
    EXPECT_EQ(t.read("maps.ini"), "new text");
    EXPECT_EQ(entriesIn(t.str()), 1);
}

TEST(NewFile, RefusesAFolderOrAMissingFolderWithAReason)
{
    TempFolder t;
    t.write("maps/a.map", "a");
    auto onFolder = os::NewFile::create(t / "maps");
    ASSERT_FALSE(onFolder);
    EXPECT_EQ(onFolder.reason(), "it is a folder");
    auto inMissing = os::NewFile::create(t / "nowhere/a.map");
    ASSERT_FALSE(inMissing);
    EXPECT_EQ(inMissing.code(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(inMissing.reason().empty());
    auto whole = os::writeWholeFile(t / "nowhere/a.map", "x");
    ASSERT_FALSE(whole);
    EXPECT_FALSE(whole.reason().empty());
}

TEST(NewFile, CopiesAnotherFileWithItsTime)
{
    TempFolder t;
    std::string big(3 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    t.write("maps/bloodgulch.map", big);
    auto source = os::ExistingFile::open(t / "maps/bloodgulch.map", os::ExistingFile::Access::Read);
    ASSERT_TRUE(source);
    auto copy = os::NewFile::create(t / "backup.map");
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->appendAll(*source));
    ASSERT_TRUE(copy->takeModifiedTimeOf(*source));
    ASSERT_TRUE(copy->commit());
    EXPECT_EQ(t.read("backup.map"), big);
    EXPECT_EQ(os::fileFacts(t / "backup.map")->modifiedSeconds,
              os::fileFacts(t / "maps/bloodgulch.map")->modifiedSeconds);
}

#ifndef _WIN32
TEST(NewFile, AReplacedFileKeepsItsPermissions)
{
    TempFolder t;
    t.write("tool.sh", "old");
    ASSERT_EQ(::chmod((t / "tool.sh").c_str(), 0750), 0);
    ASSERT_TRUE(os::writeWholeFile(t / "tool.sh", "new"));
    struct stat st;
    ASSERT_EQ(::stat((t / "tool.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}
#endif

TEST(ExistingFile, ReadsAndWritesAtOffsetsAndSaysWhyItFails)
{
    TempFolder t;
    t.write("a.map", "0123456789");
    auto file = os::ExistingFile::open(t / "A.MAP", os::ExistingFile::Access::ReadWrite);
    ASSERT_TRUE(file) << file.reason();
    EXPECT_EQ(file->size(), 10u);
    ASSERT_TRUE(file->writeAt(3, "abc", 3));
    char bytes[4] = {};
    ASSERT_TRUE(file->readAt(2, bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "2abc");
    auto pastTheEnd = file->readAt(8, bytes, 4);
    ASSERT_FALSE(pastTheEnd);
    EXPECT_EQ(pastTheEnd.reason(), "unexpected end of file");
    EXPECT_EQ(t.read("a.map"), "012abc6789");

    auto missing = os::ExistingFile::open(t / "b.map", os::ExistingFile::Access::Read);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.code(), std::errc::no_such_file_or_directory);
    auto folder = os::ExistingFile::open(t.str(), os::ExistingFile::Access::Read);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.reason(), "it is a folder");
}
