// The facts area of the PPF windows through the real tools: what MakePPF3
// says of a patch, and how ApplyPPF3's test judges it against the map, shown
// in the real windows on a temporary game folder.
#include "core/Quoting.h"
#include "gui/ppf/PpfWindows.h"
#include "platform/desktop/NativeText.h"
#include "support/GameFolder.h"
#include "support/RecordingPlatform.h"
#include "support/TestNames.h"
#include "support/WindowChecks.h"
#include "tools/ppf/PpfTestSupport.h"
#ifndef _WIN32
#include "support/FileSizeLimit.h"
#endif

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

#include <gtest/gtest.h>

using namespace ozo;
using namespace ozo::testing;
namespace hand = ozo::ppf::testing;

namespace {

// 64 KiB, so 65,536 bytes: the PPF 2.0 facts expect "65,536 bytes", and appending the four bytes
// "more" gives the 65540 that AMapOfAnotherSize expects. The last change, 7 bytes at 65000, ends
// at 65007, still inside the map.
constexpr std::size_t mapSize = 64 * 1024;
// Every qWaitFor below gives up after this long, so a window that never answers fails its test
// instead of hanging it.
constexpr int answerWithin = 10000; // ms: a few tool runs on a slow machine

// Each test gets a fresh temporary game folder holding one stock map and a copy of it changed in
// four places. The RecordingPlatform runs the real tools and keeps every message box text in
// messages.
struct PatchFacts : ::testing::Test {
    GameFolder g;
    // Members are built in declaration order, so g already exists when p is built from g.app.
    RecordingPlatform p{g.app};
    std::string stock, modified;

    void SetUp() override
    {
        // The stock bytes are read back from disk, so modified is derived from exactly what the
        // map holds.
        g.writeMap("bloodgulch", mapSize);
        stock = g.read(g.maps + "bloodgulch.map");
        modified = stock;
        // Four changes of 7 bytes each give the "4 changes, 28 bytes in all" that MakePPF3's facts
        // are expected to report. Offset 100 lies below the 4096-byte write limit used for the
        // partly applied map, and 5000 lies past it.
        for (std::size_t at : {100u, 5000u, 40000u, 65000u})
            modified.replace(at, 7, "CHANGED");
    }

    // A patch from the stock map to the modified one, made by MakePPF3 with
    // the switches.
    std::string makePatch(const std::string& name, const std::string& switches)
    {
        // Both inputs are rewritten under Work on every call, so the patch always runs from stock
        // to modified, even in a test that later overwrites maps/bloodgulch.map.
        const std::string original = g.write("Work/original.map", stock);
        const std::string changed = g.write("Work/changed.map", modified);
        const std::string patch = g.at("Work/" + name);
        // Paths are quoted with quoteWindowsArgument, so a path with spaces stays one argument.
        // The switches are pasted in raw, so callers quote their own values, as in -d "New &
        // improved".
        auto made = p.runForOutput("MakePPF3 c " + switches + " " + quoteWindowsArgument(original) + " "
                                   + quoteWindowsArgument(changed) + " " + quoteWindowsArgument(patch));
        // This is an EXPECT, so the path is still returned when the tool fails, and the test goes
        // on to fail on what the window shows.
        EXPECT_TRUE(made && made->status == 0) << (made ? made->errors : made.reason());
        return patch;
    }

    // The PPF window's facts box is "Text2". The Make PPF window passes "Text3".
    static QString factsOf(QWidget& window, const char* box = "Text2")
    {
        return control<QPlainTextEdit>(window, box)->toPlainText();
    }
    // "Label5" is the line that says how the patch stands against the chosen map.
    static QString standingOf(QWidget& window) { return control<QLabel>(window, "Label5")->text(); }

    // The map is chosen before the patch path is set. findText returns -1 for a name that is not
    // listed, and setCurrentIndex(-1) leaves no map chosen; the facts tests pass "" for that.
    static void choose(frmppf& window, const std::string& patch, const QString& map)
    {
        auto* maps = control<QComboBox>(window, "Combo2");
        maps->setCurrentIndex(maps->findText(map));
        control<QLineEdit>(window, "Text1")->setText(fromNative(patch));
    }

    // Waits until the line shows text that starts so.
    static bool standingStarts(QWidget& window, const QString& start)
    {
        // It polls until the line starts with the given text, and returns false if that has not
        // happened within answerWithin.
        return QTest::qWaitFor([&] { return standingOf(window).startsWith(start); }, answerWithin);
    }
};

// --- The facts, as a table ---

struct FactsCase {
    std::string name;
    std::function<std::string(PatchFacts&)> patch; // writes the patch, gives its path
    std::vector<std::string> lines;                // each must be in the box
    bool oneLine = false;                          // the box holds one line only
};

// This gives gtest the case name to print in failure output, instead of a dump of the struct with
// its std::function.
void PrintTo(const FactsCase& c, std::ostream* out) { *out << c.name; }

std::string handPatch(PatchFacts& f, const std::string& name, const std::string& bytes)
{
    return f.g.write("Work/" + name, bytes);
}

// One change of 8 bytes at 0x100, giving "1 change, 8 bytes". Adding the 2-byte change "AB" at
// 0x2000 makes the PPF 2.0 case's "2 changes, 10 bytes".
const hand::HandRecord record{0x100, "NEWBYTES", "OLDBYTES"};

std::vector<FactsCase> factsCases()
{
    return {
        {"Ppf1WithMarkupInItsDescription",
         [](PatchFacts& f) { return handPatch(f, "one.ppf", hand::ppf1({record}, "<b>bold</b> & <i>x</i>")); },
         {"Format: PPF 1.0", "Description: <b>bold</b> & <i>x</i>", "Undo data: no (this format holds none)",
          "Checks the map: no (it has no validation block)", "Changes: 1 change, 8 bytes in all",
          "File id (file_id.diz): none"}},
        {"Ppf2WithItsSizeBlockAndFileId",
         [](PatchFacts& f) {
             // The validation block is the 1024 stock bytes at 0x9320, the offset the facts are
             // expected to name. The CR LF in the file id must come out as two lines split by
             // "\n".
             return handPatch(f, "two.ppf",
                              hand::ppf2(mapSize, f.stock.substr(0x9320, 1024), {record, {0x2000, "AB", ""}},
                                         std::string("Made by the Ozodeck tests\r\nline two")));
         },
         {"Format: PPF 2.0", "Description: PPF 2.0 test", "Made for a file of: 65,536 bytes",
          "Checks the map: yes, by its validation block at 0x9320", "Changes: 2 changes, 10 bytes in all",
          "File id (file_id.diz):\nMade by the Ozodeck tests", "line two"}},
        {"Ppf3WithUndoDataAndValidation",
         [](PatchFacts& f) { return f.makePatch("three.ppf", "-u -d \"New & improved\""); },
         {"Format: PPF 3.0", "Description: New & improved", "Undo data: yes (Undo can take it back)",
          "Checks the map: yes, by its validation block at 0x9320", "Changes: 4 changes, 28 bytes in all",
          "File id (file_id.diz): none"}},
        {"Ppf3WithoutUndoDataOrValidation",
         [](PatchFacts& f) { return f.makePatch("bare.ppf", "-x"); },
         {"Format: PPF 3.0", "Undo data: no (made without it)", "Checks the map: no (it has no validation block)"}},
        {"Ppf3WithAFileId",
         [](PatchFacts& f) {
             hand::Ppf3Options o;
             o.undo = true;
             // The HTML in the file id must appear literally: the box shows plain text, not
             // markup.
             o.fileId = "Ozodeck test patch\n<html>not markup</html>";
             return handPatch(f, "id.ppf", hand::ppf3(o, {record}));
         },
         {"Undo data: yes", "File id (file_id.diz):\nOzodeck test patch\n<html>not markup</html>"}},
        {"ATruncatedPatch",
         [](PatchFacts& f) {
             std::string bytes = hand::ppf3({}, {record});
             // Cutting the last 3 bytes leaves the final record incomplete. The expected answer is
             // a single line naming the file.
             bytes.resize(bytes.size() - 3);
             return handPatch(f, "cut.ppf", bytes);
         },
         {"cut.ppf is not a readable PPF patch: "},
         true},
        {"AFileOfAnotherKind",
         [](PatchFacts& f) { return handPatch(f, "notes.ppf", "These are notes, not a patch.\n"); },
         {"notes.ppf is not a readable PPF patch: "},
         true},
    };
}

struct PatchFactsTable : PatchFacts, ::testing::WithParamInterface<FactsCase> {};

TEST_P(PatchFactsTable, TheBoxShowsWhatMakePpf3SaysOfThePatchAsPlainText)
{
    const FactsCase& c = GetParam();
    // Each case writes its patch inside this test's own fresh folder.
    const std::string patch = c.patch(*this);
    frmppf window(p);
    window.show();
    // No map is chosen: the facts of a patch do not depend on a map.
    choose(window, patch, "");
    // The box may fill after setText returns, so the test waits for it to fill and stops if it
    // never does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !factsOf(window).isEmpty(); }, answerWithin));
    const QString shown = factsOf(window);
    for (const std::string& line : c.lines)
        EXPECT_TRUE(shown.contains(QString::fromStdString(line))) << "missing: " << line << "\nin:\n"
                                                                  << shown.toStdString();
    // A file that cannot be read must give its error as one line, with no facts after it.
    if (c.oneLine) {
        EXPECT_FALSE(shown.trimmed().contains('\n')) << shown.toStdString();
    }
    // gtest streams the message only when the check fails, so front() is called only when messages
    // is not empty.
    EXPECT_TRUE(p.messages.empty()) << "no message box: " << p.messages.front();
}

// Test names come from each case's name, so those names must be valid gtest name characters.
INSTANTIATE_TEST_SUITE_P(Patches, PatchFactsTable, ::testing::ValuesIn(factsCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

// Most file_id.diz files end their lines with CR LF: a patch made with one
// by MakePPF3 shows its text whole, line by line as the file has it, and
// the facts box ends with it.
TEST_F(PatchFacts, AFileIdWithCrLfLinesReachesTheBoxByteForByte)
{
    // Both lines end in CR LF, including the last one.
    const std::string text = "My mod, version 1\r\nby the Ozodeck tests\r\n";
    const std::string diz = g.write("Work/file_id.diz", text);
    // The -f switch gives MakePPF3 the file_id.diz to store in the patch.
    const std::string patch = makePatch("diz.ppf", "-u -d \"CR LF\" -f " + quoteWindowsArgument(diz));
    frmppf window(p);
    window.show();
    choose(window, patch, "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !factsOf(window).isEmpty(); }, answerWithin));
    const QString shown = factsOf(window);
    // The box holds plain text: each line break of the text, CR LF, is one
    // break between its lines, neither lost nor doubled.
    EXPECT_TRUE(shown.endsWith("File id (file_id.diz):\nMy mod, version 1\nby the Ozodeck tests\n"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("Description: CR LF\n")) << shown.toStdString();
    auto* box = control<QPlainTextEdit>(window, "Text2");
    // The text ends with a line break, so the last block is empty. With N blocks, block N-3 is the
    // first line and block N-2 is the second.
    const int last = box->document()->blockCount();
    EXPECT_EQ(box->document()->findBlockByNumber(last - 3).text(), "My mod, version 1");
    EXPECT_EQ(box->document()->findBlockByNumber(last - 2).text(), "by the Ozodeck tests");
    EXPECT_TRUE(p.messages.empty()) << "no message box: " << p.messages.front();
}

TEST_F(PatchFacts, NothingIsReadForThePlaceholderAFolderOrAMissingFile)
{
    frmppf window(p);
    window.show();
    auto* box = control<QLineEdit>(window, "Text1");
    // Pending events are processed first, so the empty box reflects what the window does with its
    // placeholder.
    QApplication::processEvents();
    EXPECT_TRUE(factsOf(window).isEmpty()) << "the placeholder shows nothing";
    // Writing Work/x makes the Work folder exist, so the next path names a folder.
    g.write("Work/x", "x");
    box->setText(fromNative(g.at("Work")));
    // There is no wait here: a folder and a missing file must be answered as soon as the text
    // changes.
    EXPECT_TRUE(factsOf(window).endsWith("is not a regular file, so it is not read.")) << factsOf(window).toStdString();
    box->setText(fromNative(g.at("Work/none.ppf")));
    EXPECT_TRUE(factsOf(window).startsWith("There is no file at ")) << factsOf(window).toStdString();
    // Setting the placeholder again must clear the earlier message.
    box->setText("[Choose a PPF]");
    EXPECT_TRUE(factsOf(window).isEmpty());
}

// --- How the patch stands against the map, as a table ---

struct StandingCase {
    std::string name;
    std::function<std::string(PatchFacts&)> prepare; // lays out the map, gives the patch's path
    std::string line;                                // the line starts so
};

void PrintTo(const StandingCase& c, std::ostream* out) { *out << c.name; }

std::vector<StandingCase> standingCases()
{
    return {
        {"AnOriginalMap", [](PatchFacts& f) { return f.makePatch("mod.ppf", "-u"); },
         "Fits bloodgulch.map: Apply patches it."},
        {"APatchWithoutValidationBlock", [](PatchFacts& f) { return f.makePatch("mod.ppf", "-u -x"); },
         "Fits bloodgulch.map; this patch cannot check the map."},
        {"AFullyAppliedMap",
         [](PatchFacts& f) {
             const std::string patch = f.makePatch("mod.ppf", "-u");
             // Writing the modified bytes over the map stands for a finished apply.
             f.g.write("maps/bloodgulch.map", f.modified);
             return patch;
         },
         "Already applied to bloodgulch.map. Undo takes it back."},
        {"AFullyAppliedMapWithoutUndoData",
         [](PatchFacts& f) {
             // Without -u the patch holds no undo data, so the line points to Restore instead of
             // Undo.
             const std::string patch = f.makePatch("mod.ppf", "");
             f.g.write("maps/bloodgulch.map", f.modified);
             return patch;
         },
         "Already applied to bloodgulch.map. Restore puts the map's backup copy back."},
        {"APartlyAppliedMap",
         [](PatchFacts& f) {
             const std::string patch = f.makePatch("mod.ppf", "-u");
             const std::string map = f.g.maps + "bloodgulch.map";
#ifndef _WIN32
             // Apply cut short by a file-size limit: the first change is
             // written, the write that reaches past the limit fails.
             rlimit old{};
             // The limit is lowered only around this one run and the old one is restored straight
             // after, so later writes by the test are not cut. The child process inherits it.
             getrlimit(RLIMIT_FSIZE, &old);
             rlimit small = old;
             small.rlim_cur = 4096;
             // SIGXFSZ is ignored, so a write past the limit fails with an error instead of
             // killing the tool. ApplyPPF3 is expected to exit with status 7.
             const auto handler = std::signal(SIGXFSZ, SIG_IGN);
             setrlimit(RLIMIT_FSIZE, &small);
             auto cut = f.p.runForOutput("ApplyPPF3 a " + quoteWindowsArgument(map) + " " + quoteWindowsArgument(patch));
             setrlimit(RLIMIT_FSIZE, &old);
             std::signal(SIGXFSZ, handler);
             EXPECT_TRUE(cut && cut->status == 7) << (cut ? cut->errors : cut.reason());
#else
             // What such a cut leaves: the first change written, the others not.
             std::string partly = f.stock;
             // There is no such limit here, so the map is written as a cut-short run would leave
             // it: only the change at 100 is made.
             partly.replace(100, 7, "CHANGED");
             f.g.write("maps/bloodgulch.map", partly);
#endif
             return patch;
         },
         "Partly applied to bloodgulch.map (a run was cut short): Apply finishes it, Undo takes it back."},
        {"AMapOfAnotherSize",
         [](PatchFacts& f) {
             // The PPF 2.0 patch records 65,536 bytes, and the map is written 4 bytes longer, so
             // the size check is what fails.
             const std::string patch = handPatch(f, "two.ppf", hand::ppf2(mapSize, f.stock.substr(0x9320, 1024), {record}));
             f.g.write("maps/bloodgulch.map", f.stock + "more");
             return patch;
         },
         "Made for another map: bloodgulch.map is 65540 bytes long, the patch was made for a file of 65536 bytes."},
        {"AMapWithAnotherValidationBlock",
         [](PatchFacts& f) {
             const std::string patch = f.makePatch("mod.ppf", "-u");
             std::string other = f.stock;
             // 0x9400 lies 0xE0 (224) bytes into the block at 0x9320, which ends at 0x9720. So
             // only the validation block differs.
             other.replace(0x9400, 4, "XXXX");
             f.g.write("maps/bloodgulch.map", other);
             return patch;
         },
         "Made for another map: bloodgulch.map's validation block (1024 bytes at 0x9320) differs from the patch's."},
        {"AMissingMap",
         [](PatchFacts& f) {
             const std::string patch = f.makePatch("mod.ppf", "-u");
             // The map is removed after MakePPF3 has read its Work copies, so making the patch
             // does not need it.
             removePath(f.g.maps + "bloodgulch.map");
             return patch;
         },
         "bloodgulch.map is not in the maps folder ("},
    };
}

struct StandingTable : PatchFacts, ::testing::WithParamInterface<StandingCase> {};

TEST_P(StandingTable, TheLineSaysHowThePatchStandsAgainstTheChosenMap)
{
    const StandingCase& c = GetParam();
    const std::string patch = c.prepare(*this);
    frmppf window(p);
    window.show();
    // Unlike the facts table, a map is chosen here, so the standing line gets filled.
    choose(window, patch, "bloodgulch");
    EXPECT_TRUE(standingStarts(window, QString::fromStdString(c.line)))
        << "expected: " << c.line << "\nshown: " << standingOf(window).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Maps, StandingTable, ::testing::ValuesIn(standingCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(PatchFacts, TheLineFollowsApplyAndUndoInTheWindowAndTheMapChoice)
{
    copyFile(g.maps + "bloodgulch.map", pathIn(g.app, "mapsbackup/bloodgulch.map"));
    const std::string patch = makePatch("mod.ppf", "-u");
    frmppf window(p);
    window.show();
    choose(window, patch, "bloodgulch");
    ASSERT_TRUE(standingStarts(window, "Fits bloodgulch.map")) << standingOf(window).toStdString();

    // "Command1" is the window's Apply button, and "Command3" below is its Undo button. After
    // each, the line must change to the map's new standing.
    QTest::mouseClick(control<QWidget>(window, "Command1"), Qt::LeftButton);
    ASSERT_EQ(p.messages, std::vector<std::string>{"Patch successfully applied"});
    EXPECT_TRUE(standingStarts(window, "Already applied to bloodgulch.map")) << standingOf(window).toStdString();

    QTest::mouseClick(control<QWidget>(window, "Command3"), Qt::LeftButton);
    ASSERT_EQ(p.messages.back(), "Patch successfully Undone");
    EXPECT_TRUE(standingStarts(window, "Fits bloodgulch.map")) << standingOf(window).toStdString();

    // Another map: the line is for that map, never for the earlier one.
    auto* maps = control<QComboBox>(window, "Combo2");
    maps->setCurrentIndex(maps->findText("beavercreek"));
    // Just after the switch, the line may be empty or may already name beavercreek. It must never
    // still describe bloodgulch.
    EXPECT_TRUE(standingOf(window).trimmed().isEmpty() || standingOf(window).contains("beavercreek"))
        << standingOf(window).toStdString();
    // Only bloodgulch.map was written, so beavercreek is expected to be missing from the maps
    // folder.
    EXPECT_TRUE(standingStarts(window, "beavercreek.map is not in the maps folder"));
}

TEST_F(PatchFacts, AMapChangedOutsideTheWindowIsJudgedAgain)
{
    const std::string patch = makePatch("mod.ppf", "-u");
    frmppf window(p);
    window.show();
    choose(window, patch, "bloodgulch");
    ASSERT_TRUE(standingStarts(window, "Fits bloodgulch.map")) << standingOf(window).toStdString();
    // Another program (the maps window's Restore, a copy) changes the map.
    g.write("maps/bloodgulch.map", modified);
    // The modified time is moved 10 ahead, so the rewritten map cannot carry the same time as the
    // one the window judged.
    g.setModifiedTime(g.maps + "bloodgulch.map", g.modifiedTime(g.maps + "bloodgulch.map") + 10);
    EXPECT_TRUE(standingStarts(window, "Already applied to bloodgulch.map")) << standingOf(window).toStdString();
}

TEST_F(PatchFacts, TypingIsTakenOnceItPausesAndAPathWithoutFolderIsFromTheApplicationFolder)
{
    // The patch is placed under the application folder's ppf folder and then named by a path
    // without that folder.
    copyFile(makePatch("mod.ppf", "-u"), pathIn(g.app, "ppf/typed.ppf"));
    frmppf window(p);
    window.show();
    auto* box = control<QLineEdit>(window, "Text1");
    box->setFocus();
    // Selecting all first makes the typed keys replace whatever the box holds.
    box->selectAll();
#ifdef _WIN32
    // The relative path is typed with the platform's own separator.
    QTest::keyClicks(box, "ppf\\typed.ppf");
#else
    QTest::keyClicks(box, "ppf/typed.ppf");
#endif
    // The facts appear only after typing has paused, so the test waits for the box to show the
    // full path's patch.
    EXPECT_TRUE(QTest::qWaitFor([&] { return factsOf(window).startsWith("Format: PPF 3.0"); }, answerWithin))
        << factsOf(window).toStdString();
}

TEST_F(PatchFacts, MakeAPpfShowsTheFactsOfThePatchItMade)
{
    copyFile(g.maps + "bloodgulch.map", pathIn(g.app, "mapsbackup/bloodgulch.map"));
    const std::string modifiedMap = g.write("Work/my bloodgulch.map", modified);
    frmMakePPF window(p);
    window.show();
    // This is the modified map's path, and the map chosen below supplies the backup copy laid out
    // in mapsbackup.
    control<QLineEdit>(window, "Text1")->setText(fromNative(modifiedMap));
    auto* maps = control<QComboBox>(window, "Combo2");
    maps->setCurrentIndex(maps->findText("bloodgulch"));
    control<QLineEdit>(window, "Text2")->setText("my mod");
    // This click makes the patch. Success shows no message box, and the facts of the new patch
    // fill "Text3".
    QTest::mouseClick(control<QWidget>(window, "ButtonPlus2"), Qt::LeftButton);
    EXPECT_TRUE(p.messages.empty()) << p.messages.front();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !factsOf(window, "Text3").isEmpty(); }, answerWithin));
    EXPECT_TRUE(factsOf(window, "Text3").contains("Format: PPF 3.0\n")) << factsOf(window, "Text3").toStdString();
    EXPECT_TRUE(factsOf(window, "Text3").contains("Undo data: yes")) << factsOf(window, "Text3").toStdString();
}

} // namespace
