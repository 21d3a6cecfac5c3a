/*
 * Tests the shortcut settings of the normal and CE settings windows, and the tool buttons and game
 * button that use them, against a FakePlatform. loadSettingsRows reads each row's .ini file from
 * the application folder into a map from box to text. storeRow writes a box's text back with CRLF
 * and returns what the box should show. fileDialogFor builds each row's browse filter, and
 * pressToolButton and pressHalo start what was recorded. Tests chain these calls to show that a
 * value written by one window or row is read back by the other or by a button. Two derived
 * platforms change writing and message display, to observe failures and ordering.
 */
#include "actions/shortcuts/ShortcutActions.h"
#include "actions/shortcuts/ToolButtonTable.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace ozo;
using namespace ozo::shortcuts;
using ozo::testing::always;
using ozo::testing::Event;
using ozo::testing::FakePlatform;
using ozo::testing::notStarted;

namespace {

// The settings files lie directly in installedFolder, and ini() builds their paths there.
const std::string app = ozo::testing::installedFolder;
const char* const missingFiles = "Can't find ini files, make sure you have extracted every file in ozo folder";
const char* const setTheShortcut = "Make sure you have set the shorcut.";

std::string ini(const std::string& name) { return app + "\\" + name; }

// Finds a window's row by box name. A box that is not in the layout throws, so the test fails
// instead of silently reading some other row.
const SettingsRow& row(const SettingsWindowLayout& window, std::string_view box)
{
    for (const auto& r : window.rows)
        if (r.box == box)
            return r;
    throw std::invalid_argument(std::string(box));
}

// A fake whose writes fail, as on a read-only application folder.
class ReadOnlyPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    // Every write fails with this reason whatever the path, while reads still go through
    // FakePlatform. This lets tests show that a failed storeRow names the file and leaves its
    // bytes alone.
    Result<> writeFile(const std::string&, std::string_view) override { return failure("Access is denied"); }
};

// A fake that notes what CE.ini holds at the moment a message is shown.
class WatchingPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    // Gets one entry per message shown: CE.ini's bytes at that moment. This lets a test tell
    // whether the file was written before the message appeared.
    std::vector<std::string> ceIniAtMessage;
    void showMessage(const std::string& text) override
    {
        // The snapshot is taken before forwarding, and the base call still records the message
        // among the events.
        ceIniAtMessage.push_back(fileBytes(app + "\\CE.ini"));
        FakePlatform::showMessage(text);
    }
};

struct ShortcutsFixture : ::testing::Test {
    FakePlatform p{app};

    // Every settings file of both windows, each holding its own path.
    void addEverySettingFile()
    {
        // Sixteen names cover both layouts, and Sentinel.ini is listed once because both windows
        // share it. Each file holds a path ending in its own name, so a box that loads the wrong
        // file shows which file it read.
        for (const char* name : {"HMT.ini", "SparkEdit.ini", "HHT.ini", "Offsets.ini", "Hmmm.ini", "BSPRem.ini",
                                 "Hex.ini", "Sentinel.ini", "Prog1.ini", "Prog2.ini", "CE.ini", "3DMax.ini",
                                 "CESpy.ini", "Terraedit.ini", "Prog3.ini", "Prog4.ini"})
            p.addFile(ini(name), "D:\\Tools\\" + std::string(name) + "\r\n");
    }
};

using Texts = std::map<std::string, std::string, std::less<>>;

} // namespace

// --- Loading ---------------------------------------------------------------

TEST_F(ShortcutsFixture, LoadingFillsEveryBoxFromItsFileWithoutTheLineBreak)
{
    addEverySettingFile();
    // The normal window maps Text1 to Text10 onto ten files; Text3 is Offsets and Text4 is HHT.
    // The CE window has only seven boxes, with no Text4 to Text6, and its Text8 reads the shared
    // Sentinel.ini. Each value loses its trailing CRLF.
    EXPECT_EQ(loadSettingsRows(p, shorcutsLayout()),
              (Texts{{"Text1", "D:\\Tools\\HMT.ini"},
                     {"Text2", "D:\\Tools\\SparkEdit.ini"},
                     {"Text3", "D:\\Tools\\Offsets.ini"},
                     {"Text4", "D:\\Tools\\HHT.ini"},
                     {"Text5", "D:\\Tools\\Hmmm.ini"},
                     {"Text6", "D:\\Tools\\BSPRem.ini"},
                     {"Text7", "D:\\Tools\\Hex.ini"},
                     {"Text8", "D:\\Tools\\Sentinel.ini"},
                     {"Text9", "D:\\Tools\\Prog1.ini"},
                     {"Text10", "D:\\Tools\\Prog2.ini"}}));
    EXPECT_EQ(loadSettingsRows(p, ceShorcutsLayout()),
              (Texts{{"Text1", "D:\\Tools\\CE.ini"},
                     {"Text2", "D:\\Tools\\3DMax.ini"},
                     {"Text3", "D:\\Tools\\Terraedit.ini"},
                     {"Text7", "D:\\Tools\\CESpy.ini"},
                     {"Text8", "D:\\Tools\\Sentinel.ini"},
                     {"Text9", "D:\\Tools\\Prog3.ini"},
                     {"Text10", "D:\\Tools\\Prog4.ini"}}));
    EXPECT_TRUE(p.events.empty()) << "no message, no command";
}

TEST_F(ShortcutsFixture, AMissingFileLeavesOnlyItsOwnBoxEmptyAndIsReportedOnce)
{
    // Each case writes every file of one window, then deletes some. Only those boxes are absent,
    // the rest keep their text, and the missing-files message appears once per load however many
    // files are gone (three in the second case).
    struct Case {
        const SettingsWindowLayout* window;
        std::vector<std::string> missing;
        std::vector<std::string> emptyBoxes;
    } cases[] = {
        {&shorcutsLayout(), {"HHT.ini"}, {"Text4"}},
        {&shorcutsLayout(), {"HMT.ini", "Prog2.ini", "Offsets.ini"}, {"Text1", "Text10", "Text3"}},
        {&ceShorcutsLayout(), {"Terraedit.ini"}, {"Text3"}},
        {&ceShorcutsLayout(), {"CE.ini"}, {"Text1"}},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        // The files are named from the layout itself, so this test follows whatever file names the
        // layout lists.
        for (const auto& r : c.window->rows)
            q.addFile(ini(std::string(r.settingFile)), "D:\\Tools\\x.exe\r\n");
        for (const auto& name : c.missing)
            ASSERT_TRUE(q.deleteFile(ini(name)).ok()) << name;
        Texts texts = loadSettingsRows(q, *c.window);
        for (const auto& r : c.window->rows) {
            const bool shouldBeEmpty =
                std::find(c.emptyBoxes.begin(), c.emptyBoxes.end(), std::string(r.box)) != c.emptyBoxes.end();
            // A missing file leaves no key at all, not a key with an empty string.
            EXPECT_EQ(texts.count(r.box), shouldBeEmpty ? 0u : 1u) << c.window->windowName << " " << r.box;
            if (auto it = texts.find(r.box); !shouldBeEmpty && it != texts.end()) {
                EXPECT_EQ(it->second, "D:\\Tools\\x.exe");
            }
        }
        EXPECT_EQ(q.messages(), std::vector<std::string>{missingFiles}) << c.window->windowName;
    }
}

TEST_F(ShortcutsFixture, LoadingWithNoFileAtAllShowsTheMessageOnce)
{
    // With no file at all, the map is empty and one message is shown, not one per row.
    EXPECT_TRUE(loadSettingsRows(p, shorcutsLayout()).empty());
    EXPECT_EQ(p.messages(), std::vector<std::string>{missingFiles});
}

TEST_F(ShortcutsFixture, AFreshInstallsLineBreakOnlyFilesGiveEmptyBoxesWithoutComplaint)
{
    // A file holding only CRLF counts as present: it loads as a key with an empty string and
    // brings no message. That gives ten keys, all empty.
    for (const auto& r : shorcutsLayout().rows)
        p.addFile(ini(std::string(r.settingFile)), "\r\n");
    Texts texts = loadSettingsRows(p, shorcutsLayout());
    EXPECT_EQ(texts.size(), 10u);
    for (const auto& [box, text] : texts)
        EXPECT_EQ(text, "") << box;
    EXPECT_TRUE(p.messages().empty());
}

// --- Storing ---------------------------------------------------------------

TEST_F(ShortcutsFixture, SetWritesEachRowsFileWithCrLf)
{
    // One case per set button across both windows. The button names don't follow the box numbers,
    // so each row is found by its setButton.
    struct Case {
        const SettingsWindowLayout* window;
        const char* setButton;
        const char* file;
    } cases[] = {
        {&shorcutsLayout(), "Command1", "HMT.ini"},       {&shorcutsLayout(), "Command2", "SparkEdit.ini"},
        {&shorcutsLayout(), "Command8", "HHT.ini"},       {&shorcutsLayout(), "Command10", "Hmmm.ini"},
        {&shorcutsLayout(), "Command12", "BSPRem.ini"},   {&shorcutsLayout(), "Command15", "Hex.ini"},
        {&shorcutsLayout(), "ButtonPlus4", "Sentinel.ini"}, {&shorcutsLayout(), "ButtonPlus3", "Prog1.ini"},
        {&shorcutsLayout(), "ButtonPlus6", "Prog2.ini"},  {&ceShorcutsLayout(), "Command2", "3DMax.ini"},
        {&ceShorcutsLayout(), "Command15", "CESpy.ini"},  {&ceShorcutsLayout(), "ButtonPlus4", "Sentinel.ini"},
        {&ceShorcutsLayout(), "ButtonPlus8", "Terraedit.ini"}, {&ceShorcutsLayout(), "ButtonPlus3", "Prog3.ini"},
        {&ceShorcutsLayout(), "ButtonPlus6", "Prog4.ini"},
    };
    for (const auto& c : cases) {
        const SettingsRow* found = nullptr;
        for (const auto& r : c.window->rows)
            if (r.setButton == c.setButton)
                found = &r;
        ASSERT_NE(found, nullptr) << c.setButton;
        FakePlatform q(app);
        // Nothing is validated, trimmed or quoted.
        EXPECT_EQ(storeRow(q, *found, " C:\\My Tools\\tool.exe -x "), " C:\\My Tools\\tool.exe -x ");
        EXPECT_EQ(q.fileBytes(ini(c.file)), " C:\\My Tools\\tool.exe -x \r\n") << c.setButton;
        EXPECT_TRUE(q.events.empty()) << c.setButton;
    }
}

TEST_F(ShortcutsFixture, SetOnAnUneditedRowWritesTheFileBackByteForByte)
{
    // A store of each loaded text must rewrite the same bytes. Tool and HaloCe rows hold a file
    // path. The other kinds hold a folder ending in a backslash, which must survive the round trip
    // too.
    for (const SettingsWindowLayout* window : {&shorcutsLayout(), &ceShorcutsLayout()}) {
        FakePlatform q(app);
        for (const auto& r : window->rows) {
            std::string value = "C:\\Program Files\\" + std::string(r.box) + "\\";
            if (r.kind == RowKind::Tool || r.kind == RowKind::HaloCe)
                value += "tool.exe";
            q.addFile(ini(std::string(r.settingFile)), value + "\r\n");
        }
        Texts texts = loadSettingsRows(q, *window);
        for (const auto& r : window->rows) {
            if (r.kind == RowKind::OffsetsFolder)
                continue; // the box shows the folder, which "Set" refuses (below)
            const std::string before = q.fileBytes(ini(std::string(r.settingFile)));
            storeRow(q, r, texts[std::string(r.box)]);
            EXPECT_EQ(q.fileBytes(ini(std::string(r.settingFile))), before) << r.box;
        }
    }
}

TEST_F(ShortcutsFixture, SetOnAnEmptyBoxLeavesOnlyTheLineBreakAndTheButtonSaysSetTheShortcut)
{
    // An empty box writes only CRLF. Command12 in the normal window reads HMT.ini and takes that
    // as no shortcut: it shows the set-the-shortcut message and starts nothing.
    storeRow(p, row(shorcutsLayout(), "Text1"), "");
    EXPECT_EQ(p.fileBytes(ini("HMT.ini")), "\r\n");
    EXPECT_FALSE(pressToolButton(p, *findToolButton(MainWindow::Normal, "Command12")));
    EXPECT_EQ(p.messages(), std::vector<std::string>{setTheShortcut});
    EXPECT_TRUE(p.commands().empty());
}

TEST_F(ShortcutsFixture, TheHaloCeRowAsksForARestartOnceTheFileIsWritten)
{
    WatchingPlatform q(app);
    // The one restart message sees CE.ini already holding the new path plus CRLF, so the message
    // comes after the write.
    storeRow(q, row(ceShorcutsLayout(), "Text1"), "D:\\Halo CE\\haloce.exe");
    EXPECT_EQ(q.messages(), std::vector<std::string>{"Please restart OZO!"});
    EXPECT_EQ(q.ceIniAtMessage, std::vector<std::string>{"D:\\Halo CE\\haloce.exe\r\n"});
}

TEST_F(ShortcutsFixture, ASetThatCannotWriteNamesTheFileAndWhyAndChangesNothing)
{
    // Offsets.ini holds a known value, so the test can see that a failed write leaves it
    // unchanged. Each storeRow still returns its input. On a failed write the Offsets row keeps
    // the chosen file path and does not cut it to its folder.
    ReadOnlyPlatform q(app);
    const std::string stored = "C:\\Tools\\";
    q.addFile(ini("Offsets.ini"), stored + "\r\n");
    EXPECT_EQ(storeRow(q, row(shorcutsLayout(), "Text1"), "C:\\hmt.exe"), "C:\\hmt.exe");
    EXPECT_EQ(storeRow(q, row(ceShorcutsLayout(), "Text1"), "D:\\Halo CE\\haloce.exe"), "D:\\Halo CE\\haloce.exe");
    EXPECT_EQ(storeRow(q, row(shorcutsLayout(), "Text3"), "E:\\Off\\a10.retail.html"), "E:\\Off\\a10.retail.html");
    EXPECT_EQ(q.messages(), (std::vector<std::string>{
                                "Can't write the file \"C:\\Games\\Halo\\ozo\\HMT.ini\" (Access is denied). The shortcut was not set.",
                                "Can't write the file \"C:\\Games\\Halo\\ozo\\CE.ini\" (Access is denied). The shortcut was not set.",
                                "Can't write the file \"C:\\Games\\Halo\\ozo\\Offsets.ini\" (Access is denied). The shortcut was not set.",
                            }))
        << "no restart is asked for after a failed write";
    EXPECT_EQ(q.fileBytes(ini("Offsets.ini")), stored + "\r\n");
}

TEST_F(ShortcutsFixture, TheOffsetsRowStoresTheFolderOfA10RetailHtml)
{
    // The Offsets row takes the path chosen for a10.retail.html and stores its folder; the name is
    // matched in any letter case. Traced: C:\\x\\a10.retail.html.bak gives C:\\x\\, so a longer
    // name that begins with it also counts. C:\\x\\a10.retail.html\\a10.retail.html gives C:\\x\\,
    // so the cut is at the first match after a backslash. Without a backslash before it (xa10, a
    // bare name), and for a plain folder or an empty box, the choice is refused.
    struct Case {
        const char* text;
        const char* stored; // nullptr: the error message, nothing stored
    } cases[] = {
        {"C:\\Halo\\Offsets\\A10.Retail.html", "C:\\Halo\\Offsets\\"},
        {"D:\\Maps\\Offsets\\a10.retail.html", "D:\\Maps\\Offsets\\"},
        {"C:\\a10.retail.html", "C:\\"},
        {"C:\\x\\a10.retail.html.bak", "C:\\x\\"},
        {"C:\\x\\a10.retail.html\\a10.retail.html", "C:\\x\\"},
        {"C:\\xa10.retail.html\\a10.retail.html", "C:\\xa10.retail.html\\"},
        {"C:\\x\\xa10.retail.html", nullptr},
        {"a10.retail.html", nullptr},
        {"C:\\Halo\\Offsets\\", nullptr}, // the stored folder, as the box shows it after loading
        {"", nullptr},
    };
    for (const auto& c : cases) {
        FakePlatform q(app);
        // Offsets.ini starts as C:\\Old\\, so a refused choice can be seen to leave it alone.
        q.addFile(ini("Offsets.ini"), "C:\\Old\\\r\n");
        const std::string box = storeRow(q, row(shorcutsLayout(), "Text3"), c.text);
        if (c.stored) {
            EXPECT_EQ(box, c.stored) << c.text;
            EXPECT_EQ(q.fileBytes(ini("Offsets.ini")), std::string(c.stored) + "\r\n") << c.text;
            EXPECT_TRUE(q.messages().empty()) << c.text;
        } else {
            // On refusal the box keeps what was typed, and one browse message is shown.
            EXPECT_EQ(box, c.text);
            EXPECT_EQ(q.fileBytes(ini("Offsets.ini")), "C:\\Old\\\r\n") << c.text;
            EXPECT_EQ(q.messages(), std::vector<std::string>{"Error, Browse for a10.retail.html"}) << c.text;
        }
    }
}

TEST(OffsetsFolder, OnPosixTheSeparatorIsTheSlash)
{
    // The separator comes from PathStyle. Under Posix only a slash counts, so a backslash before
    // the name gives nullopt.
    EXPECT_EQ(offsetsFolderFromChoice(PathStyle::Posix, "/home/me/Offsets/a10.retail.html"), "/home/me/Offsets/");
    EXPECT_EQ(offsetsFolderFromChoice(PathStyle::Posix, "/home/me\\a10.retail.html"), std::nullopt);
}

TEST_F(ShortcutsFixture, SentinelIsSharedByBothWindowsAndBothButtons)
{
    // The CE window's store overwrites the Sentinel.ini that the normal window wrote, so both
    // windows' Sentinel buttons run the newer path.
    storeRow(p, row(shorcutsLayout(), "Text8"), "C:\\Sentinel\\old.exe");
    storeRow(p, row(ceShorcutsLayout(), "Text8"), "C:\\Sentinel\\new.exe");
    pressToolButton(p, *findToolButton(MainWindow::Normal, "ButtonPlus1"));
    pressToolButton(p, *findToolButton(MainWindow::CE, "ButtonPlus1"));
    EXPECT_EQ(p.commandLines(), (std::vector<std::string>{"C:\\Sentinel\\new.exe", "C:\\Sentinel\\new.exe"}));
}

TEST_F(ShortcutsFixture, EachSpellingOfAFileReachesTheOneTheOtherWrote)
{
    // Writers: "hht.ini", "CEspy.ini", "TerraEdit.ini"; readers: "HHT.ini",
    // "CESpy.ini" (loading) and "CEspy.ini" (the button), "Terraedit.ini".
    storeRow(p, row(shorcutsLayout(), "Text4"), "C:\\HHT\\hht.exe");
    storeRow(p, row(ceShorcutsLayout(), "Text7"), "C:\\Spy\\spy.exe");
    storeRow(p, row(ceShorcutsLayout(), "Text3"), "C:\\Terra\\terra.exe");
    EXPECT_EQ(loadSettingsRows(p, shorcutsLayout())["Text4"], "C:\\HHT\\hht.exe");
    Texts ce = loadSettingsRows(p, ceShorcutsLayout());
    EXPECT_EQ(ce["Text7"], "C:\\Spy\\spy.exe");
    EXPECT_EQ(ce["Text3"], "C:\\Terra\\terra.exe");
    // Per buttonCases, these buttons read HHT.ini, CEspy.ini and Terraedit.ini. Each one runs
    // exactly the path the rows stored.
    pressToolButton(p, *findToolButton(MainWindow::Normal, "Command13"));
    pressToolButton(p, *findToolButton(MainWindow::CE, "ButtonPlus4"));
    pressToolButton(p, *findToolButton(MainWindow::CE, "ButtonPlus5"));
    EXPECT_EQ(p.commandLines(),
              (std::vector<std::string>{"C:\\HHT\\hht.exe", "C:\\Spy\\spy.exe", "C:\\Terra\\terra.exe"}));
}

// --- Browsing --------------------------------------------------------------

TEST_F(ShortcutsFixture, EachRowsDialogShowsItsFilterOnce)
{
    // dialogFilterText shows the description followed by the pattern in parentheses, and each
    // dialog carries exactly one pattern. Rows for a named program narrow the pattern; the rest
    // accept any .exe.
    struct Case {
        const SettingsWindowLayout* window;
        const char* box;
        const char* shown;
        const char* pattern;
    } cases[] = {
        {&shorcutsLayout(), "Text1", "HMT (halomaptools*.exe)", "halomaptools*.exe"},
        {&shorcutsLayout(), "Text2", "SparkEdit (sparkedit*.exe)", "sparkedit*.exe"},
        {&shorcutsLayout(), "Text4", "HHT (hht*.exe)", "hht*.exe"},
        {&shorcutsLayout(), "Text3", "a10.retail.html (a10.retail.html)", "a10.retail.html"},
        {&shorcutsLayout(), "Text5", "Hmmm (Hmmm*.exe)", "Hmmm*.exe"},
        {&shorcutsLayout(), "Text6", "BSP remover (bsp*.exe)", "bsp*.exe"},
        {&shorcutsLayout(), "Text7", "Hex editor (*.exe)", "*.exe"},
        {&shorcutsLayout(), "Text8", "Sentinel (*.exe)", "*.exe"},
        {&shorcutsLayout(), "Text9", "Program1 (*.exe)", "*.exe"},
        {&shorcutsLayout(), "Text10", "Program2 (*.exe)", "*.exe"},
        {&ceShorcutsLayout(), "Text1", "Halo CE (haloce.exe)", "haloce.exe"},
        {&ceShorcutsLayout(), "Text2", "3DMax (*.exe)", "*.exe"},
        {&ceShorcutsLayout(), "Text7", "Halo CE Spy (*.exe)", "*.exe"},
        {&ceShorcutsLayout(), "Text8", "Sentinel (*.exe)", "*.exe"},
        {&ceShorcutsLayout(), "Text3", "Terraedit (*.exe)", "*.exe"},
        {&ceShorcutsLayout(), "Text9", "Program1 (*.exe)", "*.exe"},
        {&ceShorcutsLayout(), "Text10", "Program2 (*.exe)", "*.exe"},
    };
    for (const auto& c : cases) {
        const FileDialogRequest dialog = fileDialogFor(row(*c.window, c.box));
        EXPECT_EQ(dialogFilterText(dialog), c.shown) << c.window->windowName << " " << c.box;
        EXPECT_EQ(dialog.patterns, std::vector<std::string>{c.pattern}) << c.window->windowName << " " << c.box;
    }
}

// --- Tool buttons ----------------------------------------------------------

namespace {

// file is the .ini the button reads and message is the text shown when it can't start. reset tells
// whether the press leaves the application folder current, whether the start succeeds or fails.
struct ButtonCase {
    const ToolButton* button;
    const char* file;
    const char* message;
    bool reset;
};

// Filled during static initialization through findToolButton. Each test asserts that a case's
// pointer is not null before pressing it. Only the Hex button has its own message.
const ButtonCase buttonCases[] = {
    {findToolButton(MainWindow::Normal, "Command12"), "HMT.ini", setTheShortcut, false},
    {findToolButton(MainWindow::Normal, "Command8"), "SparkEdit.ini", setTheShortcut, false},
    {findToolButton(MainWindow::Normal, "Command13"), "HHT.ini", setTheShortcut, false},
    {findToolButton(MainWindow::Normal, "Command15"), "Hmmm.ini", setTheShortcut, false},
    {findToolButton(MainWindow::Normal, "Command11"), "Hex.ini", "Can't find Hex Editor", true},
    {findToolButton(MainWindow::Normal, "ButtonPlus3"), "Prog1.ini", setTheShortcut, true},
    {findToolButton(MainWindow::Normal, "ButtonPlus2"), "Prog2.ini", setTheShortcut, true},
    {findToolButton(MainWindow::Normal, "ButtonPlus1"), "Sentinel.ini", setTheShortcut, true},
    {findToolButton(MainWindow::CE, "Command13"), "3DMax.ini", setTheShortcut, false},
    {findToolButton(MainWindow::CE, "ButtonPlus5"), "Terraedit.ini", setTheShortcut, false},
    {findToolButton(MainWindow::CE, "ButtonPlus3"), "Prog3.ini", setTheShortcut, true},
    {findToolButton(MainWindow::CE, "ButtonPlus2"), "Prog4.ini", setTheShortcut, true},
    {findToolButton(MainWindow::CE, "ButtonPlus1"), "Sentinel.ini", setTheShortcut, true},
    {findToolButton(MainWindow::CE, "ButtonPlus4"), "CEspy.ini", setTheShortcut, true},
};

// A current folder other than app, so the tests can tell which buttons reset it.
const std::string elsewhere = "C:\\Windows";

} // namespace

// The recorded line runs from whatever folder is current, elsewhere and not app. Only buttons with
// reset true leave app current afterwards.
TEST(ToolButtons, EachStartsItsRecordedPathInANormalWindow)
{
    for (const auto& c : buttonCases) {
        ASSERT_NE(c.button, nullptr) << c.file;
        FakePlatform q(app);
        q.setCurrent(elsewhere);
        q.addFile(ini(c.file), "D:\\Tools\\tool.exe\r\n");
        EXPECT_TRUE(pressToolButton(q, *c.button)) << c.file;
        auto commands = q.commands();
        ASSERT_EQ(commands.size(), 1u) << c.file;
        EXPECT_EQ(commands[0].text, "D:\\Tools\\tool.exe") << c.file;
        EXPECT_EQ(commands[0].style, WindowStyle::NormalFocus) << c.file;
        EXPECT_EQ(commands[0].folder, elsewhere) << c.file << ": nothing is made current before the start";
        EXPECT_FALSE(commands[0].waited);
        EXPECT_TRUE(q.messages().empty()) << c.file;
        EXPECT_EQ(q.currentFolder(), c.reset ? app : elsewhere) << c.file;
    }
}

TEST(ToolButtons, EveryFailureGivesTheButtonsMessageAndStartsNothing)
{
    // Four failures are tried for every button. No file, a CRLF-only file and an empty file give
    // the plain message. A path that won't start adds the platform's reason on a second line.
    enum class Failure { NoFile, LineBreakOnly, EmptyFile, CannotStart };
    for (Failure failure : {Failure::NoFile, Failure::LineBreakOnly, Failure::EmptyFile, Failure::CannotStart}) {
        for (const auto& c : buttonCases) {
            ASSERT_NE(c.button, nullptr) << c.file;
            FakePlatform q(app);
            q.setCurrent(elsewhere);
            switch (failure) {
            case Failure::NoFile: break;
            case Failure::LineBreakOnly: q.addFile(ini(c.file), "\r\n"); break;
            case Failure::EmptyFile: q.addFile(ini(c.file), ""); break;
            case Failure::CannotStart:
                q.addFile(ini(c.file), "D:\\Gone\\tool.exe\r\n");
                q.commandScript = always(notStarted());
                break;
            }
            EXPECT_FALSE(pressToolButton(q, *c.button)) << c.file;
            // A tool that could not start is named with the reason on a second line.
            const std::string message = failure == Failure::CannotStart
                ? std::string(c.message) + "\nCould not start \"D:\\Gone\\tool.exe\": the program cannot be found."
                : std::string(c.message);
            EXPECT_EQ(q.messages(), std::vector<std::string>{message}) << c.file;
            // A command may appear here only as a failed start; no failure case may run anything.
            for (const auto& command : q.commands())
                EXPECT_NE(command.text.find("[failed to start]"), std::string::npos) << command.text;
            // The reset happens after a failure too.
            EXPECT_EQ(q.currentFolder(), c.reset ? app : elsewhere) << c.file;
        }
    }
}

TEST(ToolButtons, TheResetKeepsTheCurrentDrive)
{
    FakePlatform q(app);
    // The current folder is kept per drive. The reset makes app current on C: while D: stays the
    // current drive, and app shows once C: is made current.
    q.setCurrent("D:\\Work");
    q.addFile(ini("Prog1.ini"), "D:\\Tools\\prog.exe\r\n");
    pressToolButton(q, *findToolButton(MainWindow::Normal, "ButtonPlus3"));
    EXPECT_EQ(q.currentFolder(), "D:\\Work") << "the current drive is still D:";
    q.setCurrentDrive("C:");
    EXPECT_EQ(q.currentFolder(), app) << "the application folder is current on its own drive";
}

TEST(ToolButtons, ARecordedPathRunsAsRecorded)
{
    FakePlatform q(app);
    // The line is passed as recorded, with its blanks, option and & unquoted.
    q.addFile(ini("Prog2.ini"), "C:\\Program Files\\My Tool\\tool.exe -open & more\r\n");
    pressToolButton(q, *findToolButton(MainWindow::Normal, "ButtonPlus2"));
    EXPECT_EQ(q.commandLines(), std::vector<std::string>{"C:\\Program Files\\My Tool\\tool.exe -open & more"});
}

// In the CE window ButtonPlus3 and ButtonPlus2 read Prog3.ini and Prog4.ini, never the normal
// window's Prog1.ini and Prog2.ini.
TEST(ToolButtons, CeProgramsReadTheirOwnFiles)
{
    FakePlatform q(app);
    q.addFile(ini("Prog1.ini"), "C:\\normal1.exe\r\n");
    q.addFile(ini("Prog2.ini"), "C:\\normal2.exe\r\n");
    q.addFile(ini("Prog3.ini"), "C:\\ce1.exe\r\n");
    q.addFile(ini("Prog4.ini"), "C:\\ce2.exe\r\n");
    pressToolButton(q, *findToolButton(MainWindow::CE, "ButtonPlus3"));
    pressToolButton(q, *findToolButton(MainWindow::CE, "ButtonPlus2"));
    EXPECT_EQ(q.commandLines(), (std::vector<std::string>{"C:\\ce1.exe", "C:\\ce2.exe"}));
}

// --- Form1's game button ---------------------------------------------------

TEST(HaloButton, RunsHaloBatMinimizedFromTheApplicationFolderThenUnticks)
{
    FakePlatform q(app);
    q.setCurrent("D:\\Work");
    // The callback records the event count when it is called. A count of 1 means it ran after the
    // single command was recorded. 99 stays if it never runs.
    std::size_t eventsAtUntick = 99;
    EXPECT_TRUE(pressHalo(q, [&] { eventsAtUntick = q.events.size(); }));
    auto commands = q.commands();
    ASSERT_EQ(commands.size(), 1u);
    // halo.bat runs minimized from the application folder, even though D:\\Work was current.
    EXPECT_EQ(commands[0].text, "C:\\Games\\Halo\\ozo\\halo.bat");
    EXPECT_EQ(commands[0].style, WindowStyle::MinimizedFocus);
    EXPECT_EQ(commands[0].folder, app) << "the application folder's drive and folder are current";
    EXPECT_EQ(eventsAtUntick, 1u) << "unticked after the start";
    EXPECT_TRUE(q.messages().empty());
}

TEST(HaloButton, AFailedStartSaysSoThenUnticks)
{
    FakePlatform q(app);
    q.commandScript = always(notStarted());
    std::vector<std::string> messagesAtUntick;
    int unticks = 0;
    // On a failed start the callback still runs exactly once, after the message, so the copy it
    // takes holds that message.
    EXPECT_FALSE(pressHalo(q, [&] {
        ++unticks;
        messagesAtUntick = q.messages();
    }));
    EXPECT_EQ(unticks, 1);
    EXPECT_EQ(messagesAtUntick,
              std::vector<std::string>{"Can't find file. Make sure you have installed OZO in [halo directory]\\OZO\\\n"
                                       "Could not start \"C:\\Games\\Halo\\ozo\\halo.bat\": the program cannot be found."});
}

TEST(HaloButton, AnApplicationFolderWithABlankIsQuoted)
{
    // A blank in the application folder quotes the whole batch path. The untick callback is left
    // empty here.
    FakePlatform q("C:\\Program Files\\Halo\\ozo");
    pressHalo(q, {});
    EXPECT_EQ(q.commandLines(), std::vector<std::string>{"\"C:\\Program Files\\Halo\\ozo\\halo.bat\""});
}
