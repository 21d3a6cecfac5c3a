/*
 * Tests for writing files by replacing them whole and for opening existing ones, run against a
 * real temporary folder. A NewFile writes beside its final name and replaces that name only on
 * commit; dropped without a commit, it leaves the old file as it was. Writing also removes
 * leftover temporary files whose name carries the id of a process that has ended, and only those.
 * OtherProcess supplies one ended and one running process id for that check. ExistingFile reads
 * and writes at offsets and refuses folders and named pipes with a reason.
 */
#include "platform/os/Files.h"
#include "platform/os/FileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace ozo;
using ozo::testing::TempFolder;

namespace {

// Counts every entry of the folder, hidden ones included, so a temporary file beside the target
// shows up as one more entry.
long entriesIn(const std::string& folder)
{
    return static_cast<long>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Another process: one that has ended by the time start() returns, or one
// that runs until the object goes.
class OtherProcess {
public:
    // Gives an id that names an ended process or a live one. A process that could not be started
    // leaves the id at 0, and the tests check for that.
    explicit OtherProcess(bool running)
    {
#ifdef _WIN32
        // This test program again, held before it starts.
        wchar_t self[MAX_PATH];
        // A copy of this test program is used because it surely exists. The filter matches no
        // test, so the copy would run nothing even if it were resumed.
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring line = L"\"" + std::wstring(self) + L"\" --gtest_filter=NoTestHasThisName";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // CREATE_SUSPENDED keeps the copy from running any of its code before it is terminated or
        // killed.
        if (!CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr,
                            nullptr, &startup, &process))
            return;
        m_id = process.dwProcessId;
        // Only the process handle is needed, to end and wait for the process.
        CloseHandle(process.hThread);
        m_handle = process.hProcess;
        // Waiting for the end makes sure the id belongs to a process that is gone before the
        // constructor returns.
        if (!running) {
            TerminateProcess(m_handle, 0);
            WaitForSingleObject(m_handle, INFINITE);
            CloseHandle(m_handle);
            m_handle = nullptr;
        }
#else
        const pid_t pid = ::fork();
        // The child waits in pause() until a signal kills it, or leaves at once through _exit,
        // which skips this program's exit handlers and test state.
        if (pid == 0) {
            if (running)
                ::pause();
            ::_exit(0);
        }
        m_id = static_cast<unsigned long>(pid);
        // Reaping the ended child with waitpid removes it entirely, so no zombie with this id
        // stays around.
        if (!running)
            ::waitpid(pid, nullptr, 0);
        else
            m_running = pid;
#endif
    }
    // Kills the running process and waits for it, so it does not outlive the test.
    ~OtherProcess()
    {
#ifdef _WIN32
        if (m_handle) {
            TerminateProcess(m_handle, 0);
            WaitForSingleObject(m_handle, INFINITE);
            CloseHandle(m_handle);
        }
#else
        if (m_running > 0) {
            ::kill(m_running, SIGKILL);
            ::waitpid(m_running, nullptr, 0);
        }
#endif
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    std::string id() const { return std::to_string(m_id); }

private:
    unsigned long m_id = 0;
#ifdef _WIN32
    HANDLE m_handle = nullptr;
#else
    // -1 means there is no running child to kill.
    pid_t m_running = -1;
#endif
};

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
        // The two entries are maps.ini and the temporary file that holds "new text".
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
    // 3 MiB of a pattern that changes from byte to byte, so a lost or reordered chunk changes the
    // copy.
    std::string big(3 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    t.write("maps/bloodgulch.map", big);
    auto source = os::ExistingFile::open(t / "maps/bloodgulch.map", os::ExistingFile::Access::Read);
    ASSERT_TRUE(source);
    auto copy = os::NewFile::create(t / "backup.map");
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->appendAll(*source));
    // The modification time is taken after the bytes are appended, since appending would set it
    // again.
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
    // The name differs from the file's only in case, and the test expects it to open all the same.
    auto file = os::ExistingFile::open(t / "A.MAP", os::ExistingFile::Access::ReadWrite);
    ASSERT_TRUE(file) << file.reason();
    EXPECT_EQ(file->size(), 10u);
    // Writing "abc" at offset 3 of "0123456789" gives "012abc6789"; the four bytes at offset 2 are
    // then "2abc".
    ASSERT_TRUE(file->writeAt(3, "abc", 3));
    char bytes[4] = {};
    ASSERT_TRUE(file->readAt(2, bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "2abc");
    // Offset 8 of a 10-byte file leaves only 2 of the 4 bytes asked for, so the read fails instead
    // of returning fewer bytes.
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

TEST(NewFile, ATemporaryFileOfAnEndedProcessGoesAndNothingElse)
{
    TempFolder t;
    const OtherProcess ended(false), running(true);
    ASSERT_NE(ended.id(), "0");
    ASSERT_NE(running.id(), "0");
    // The only name that the sweep may remove: prefix, the id of an ended process, a number, then
    // ".tmp".
    const std::string leftover = ".ozo-" + ended.id() + "-3.tmp";
    t.write(leftover, "left by a kill");
    // Each name here breaks that pattern in one way (a running process, another prefix or suffix,
    // an empty or non-numeric part, or other letter case), so each must survive.
    const std::vector<std::string> staying = {
        ".ozo-" + running.id() + "-0.tmp", // its process still runs
        "maps.ini.ozo-" + ended.id() + "-0.tmp",
        ".ozo-" + ended.id() + "-0.tmp.bak",
        ".ozo-" + ended.id() + "-.tmp",
        ".ozo-" + ended.id() + "-0x.tmp",
        ".ozo-" + ended.id() + ".tmp",
        ".ozo--0.tmp",
        "x.ozo-" + ended.id() + "-0.tmp",
        ".OZO-" + ended.id() + "-0.TMP",
    };
    for (const std::string& name : staying)
        t.write(name, "someone's");
    // A folder with a matching name must stay: the sweep removes files only.
    std::filesystem::create_directory(t.path() / (".ozo-" + ended.id() + "-4.tmp"));

    // Writing any file in the folder is what triggers the sweep.
    ASSERT_TRUE(os::writeWholeFile(t / "maps.ini", "new"));
    EXPECT_FALSE(std::filesystem::exists(t.path() / leftover));
    for (const std::string& name : staying)
        EXPECT_EQ(t.read(name), "someone's") << name;
    EXPECT_TRUE(std::filesystem::is_directory(t.path() / (".ozo-" + ended.id() + "-4.tmp")));
    EXPECT_EQ(t.read("maps.ini"), "new");
}

TEST(NewFile, AFinalNameOfAnyLegalLengthWorks)
{
    TempFolder t;
    // 255 is a common limit for one name, so a temporary name built by lengthening the final name
    // would not fit; three entries afterwards show that none of the temporary files stayed.
    for (std::size_t length : {200u, 240u, 255u}) {
        const std::string name = std::string(length - 4, 'p') + ".ppf";
        ASSERT_TRUE(os::writeWholeFile(t / name, "patch")) << length;
        EXPECT_EQ(t.read(name), "patch") << length;
    }
    EXPECT_EQ(entriesIn(t.str()), 3);
}

#ifndef _WIN32
TEST(NewFile, AKilledWriterLeavesATemporaryFileThatTheNextOneRemoves)
{
    TempFolder t;
    t.write("maps.ini", "old");
    // The child is killed by SIGKILL after its append, so no destructor or commit runs. _exit(1)
    // marks a failed create or append, which the WIFSIGNALED check then tells apart.
    const pid_t writer = ::fork();
    if (writer == 0) {
        auto file = os::NewFile::create(t / "maps.ini");
        if (file && file->append("half of it"))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
    ASSERT_EQ(entriesIn(t.str()), 2) << "its temporary file stays after the kill";

    // The killed writer has been reaped, so its id names an ended process and this write removes
    // its temporary file.
    ASSERT_TRUE(os::writeWholeFile(t / "maps.ini", "new"));
    EXPECT_EQ(t.read("maps.ini"), "new");
    EXPECT_EQ(entriesIn(t.str()), 1);
}

TEST(ExistingFile, ANamedPipeIsRefusedWithoutWaiting)
{
    TempFolder t;
    const std::string pipe = t / "maps.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Both access modes must fail at once; a blocking open would hang the test here.
    for (auto access : {os::ExistingFile::Access::Read, os::ExistingFile::Access::ReadWrite}) {
        auto file = os::ExistingFile::open(pipe, access); // no writer: opening it waits for one when blocking
        ASSERT_FALSE(file);
        EXPECT_EQ(file.reason(), "not a regular file");
    }
    std::string bytes;
    // Reading the whole file is refused the same way instead of waiting on the pipe.
    EXPECT_FALSE(os::readWholeFileInto(pipe, bytes));
}
#endif
