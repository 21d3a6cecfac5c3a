// Steps that several handlers and start-up share.
#include "gui/steps/Steps.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::FakePlatform;

namespace {

// One case of the writable-folder check; name becomes the test's suffix through the lambda at the
// end of the instantiation.
struct WritableCase {
    const char* name;
    const char* applicationFolder;
    std::vector<std::string> readOnly;
    const char* namedFolder; // the folder the one message names, or nothing
};

class WritableFolders : public ::testing::TestWithParam<WritableCase> {};

} // namespace

TEST_P(WritableFolders, OneMessageNamesTheFirstFolderThatCannotBeWritten)
{
    const WritableCase& c = GetParam();
    FakePlatform p{c.applicationFolder};
    // Both candidate maps folders exist; which one is checked follows from the application folder.
    p.addFolder(c.applicationFolder);
    p.addFolder("C:\\Program Files (x86)\\Halo\\maps");
    p.addFolder("C:\\Games\\Halo\\maps");
    p.readOnlyFolders.insert(c.readOnly.begin(), c.readOnly.end());

    const bool writable = steps::checkWritableFolders(p);

    // The check passes exactly when the case names no folder.
    EXPECT_EQ(writable, c.namedFolder == nullptr);
    if (!c.namedFolder) {
        EXPECT_TRUE(p.messages().empty());
        return;
    }
    ASSERT_EQ(p.messages().size(), 1u);
    const std::string message = p.messages().front();
    // The message names the folder in double quotes and mentions running as administrator.
    EXPECT_NE(message.find(std::string("\"") + c.namedFolder + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("administrator"), std::string::npos) << message;
    // A failed check starts no command and does not end the program.
    EXPECT_TRUE(p.commands().empty());
    EXPECT_FALSE(p.ended) << "the program goes on: reading and checking still work";
}

// In ProgramFiles both folders are read-only and the application folder is named. In
// OnlyTheMapsFolder the read-only entry differs in case and has a trailing backslash, yet the maps
// folder is named.
INSTANTIATE_TEST_SUITE_P(
    Steps, WritableFolders,
    ::testing::Values(
        WritableCase{"Writable", "C:\\Games\\Halo\\ozo", {}, nullptr},
        WritableCase{"ProgramFiles", "C:\\Program Files (x86)\\Halo\\ozo",
                     {"C:\\Program Files (x86)\\Halo\\ozo", "C:\\Program Files (x86)\\Halo\\maps"},
                     "C:\\Program Files (x86)\\Halo\\ozo"},
        WritableCase{"OnlyTheMapsFolder", "C:\\Games\\Halo\\ozo", {"c:\\games\\halo\\MAPS\\"},
                     "C:\\Games\\Halo\\maps"},
        // Not installed as "ozo": only the application folder is looked at;
        // the steps that need the maps folder say the rest.
        WritableCase{"NotInstalled", "C:\\Games\\Halo\\tools", {"C:\\Games\\Halo\\maps"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
