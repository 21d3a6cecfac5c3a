/*
 * Tests the two shortcut settings windows, Shorcuts and CEShorcuts, against a FakePlatform that
 * keeps files, dialog answers, messages and events in memory. The layout tests check size, window
 * flags, captions, colours and tab order. The behaviour tests click buttons and read the results
 * back from the fake's files, messages and events. WatchingPlatform samples, at each message,
 * whether a window is visible and what a file holds, so a test can tell whether a message came
 * before showing or after writing. SecondaryWindow holders open windows with an owner, and
 * settle() runs pending deletions so a closed window is really gone.
 */
#include "actions/shortcuts/ShortcutActions.h"
#include "gui/common/SecondaryWindow.h"
#include "gui/common/Twips.h"
#include "gui/shortcuts/ShortcutWindows.h"
#include "support/FakePlatform.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::control;
using ozo::testing::expectLaidOut;
using ozo::testing::FakePlatform;

namespace {

// The fake's application folder: each settings file is looked up as app + "\\" + its name.
const std::string app = ozo::testing::installedFolder;
// The one complaint that loading gives, however many settings files are missing.
const char* const missingFiles = "Can't find ini files, make sure you have extracted every file in ozo folder";

// Delivers pending DeferredDelete events, so widgets given deleteLater are destroyed now; after a
// close the holder then reports the window as gone.
void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

QLineEdit* box(const QWidget& window, const char* name) { return control<QLineEdit>(window, name); }

// The second row's label, on its grey band, reaches down to the row's box
// and buttons.
const std::initializer_list<std::pair<const char*, const char*>> secondRowTouches = {
    {"LabelText2", "Text2"}, {"LabelText2", "Command4"}, {"LabelText2", "Command2"}};

// The line that sets the programs of the user's choice apart lies between
// two rows and spans them.
void expectLineBetween(const QWidget& window, const char* above, const char* below)
{
    // Geometries are in the window's own coordinates, because all three controls are its children.
    const QRect line = control<QWidget>(window, "Line1")->geometry();
    const QRect upper = control<QWidget>(window, above)->geometry();
    const QRect lower = control<QWidget>(window, below)->geometry();
    // The line must lie strictly below the upper row and above the lower one.
    EXPECT_GT(line.top(), upper.bottom());
    EXPECT_LT(line.bottom(), lower.top());
    // It must reach at least as far left as the upper row and past the centre of Command1, so it
    // spans the rows rather than sitting in a corner.
    EXPECT_LE(line.left(), upper.left());
    EXPECT_GT(line.right(), control<QWidget>(window, "Command1")->geometry().center().x());
}

// A fake that notes, at every message, whether a window is on the screen and
// what a settings file holds.
class WatchingPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    // The window whose visibility is sampled; while null, false is recorded.
    QWidget* watched = nullptr;
    // The file whose bytes are sampled; tests that leave it unset do not read fileAtMessage.
    std::string watchedFile;
    std::vector<bool> visibleAtMessage;
    std::vector<std::string> fileAtMessage;
    void showMessage(const std::string& text) override
    {
        // The samples are taken before the base records the message, so they show the state at the
        // moment the message was raised.
        visibleAtMessage.push_back(watched && watched->isVisible());
        fileAtMessage.push_back(fileBytes(watchedFile));
        FakePlatform::showMessage(text);
    }
};

// Writes one settings file per row, holding "D:\\<box>.exe" ended by CRLF, so loading gives each
// box a text naming itself (row Text1 gives "D:\\Text1.exe").
void addFiles(FakePlatform& p, const shortcuts::SettingsWindowLayout& layout)
{
    for (const auto& row : layout.rows)
        p.addFile(app + "\\" + std::string(row.settingFile), "D:\\" + std::string(row.box) + ".exe\r\n");
}

} // namespace

// --- Layout ----------------------------------------------------------------

TEST(ShorcutsWindow, IsAFixedDialogWithEveryControlInPlace)
{
    FakePlatform p(app);
    Shorcuts window(p);
    EXPECT_EQ(window.windowTitle(), "Shorcuts");
    EXPECT_EQ(window.objectName(), "Shorcuts");
    // Twips::size converts the 4950 by 9225 twip size to pixels.
    EXPECT_EQ(window.size(), Twips::size(4950, 9225));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "fixed size";
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.windowType(), Qt::Dialog) << "no task-bar entry";
    // Only the listed pairs of controls may touch; any other overlap fails.
    expectLaidOut(window, secondRowTouches);
    // In Shorcuts the separator falls between rows Text8 and LabelText9; in CEShorcuts it falls
    // between Text3 and Text9.
    expectLineBetween(window, "Text8", "LabelText9");
}

TEST(CEShorcutsWindow, IsAFixedDialogWithEveryControlInPlace)
{
    FakePlatform p(app);
    CEShorcuts window(p);
    EXPECT_EQ(window.windowTitle(), "CE Shorcuts");
    // Same width as Shorcuts but shorter, because it has fewer rows.
    EXPECT_EQ(window.size(), Twips::size(4950, 6780));
    expectLaidOut(window, secondRowTouches);
    expectLineBetween(window, "Text3", "Text9");
}

TEST(ShorcutsWindow, CaptionsColoursAndNames)
{
    FakePlatform p(app);
    Shorcuts window(p);
    EXPECT_EQ(control<QLabel>(window, "LabelText1")->text(), "HMT :");
    EXPECT_EQ(control<QLabel>(window, "LabelText3")->text(), "Offsets folder : (browse for a10.retail.html)");
    EXPECT_EQ(control<QLabel>(window, "LabelText10")->text(), "Program 2 :");
    // The boxes are light cyan and stay empty until Form_Load fills them.
    EXPECT_EQ(box(window, "Text1")->palette().color(QPalette::Base), QColor(192, 255, 255));
    EXPECT_TRUE(box(window, "Text1")->text().isEmpty());
    auto* second = control<QLabel>(window, "LabelText2");
    EXPECT_TRUE(second->autoFillBackground());
    // Only the second row's label fills a grey background; the first row's label does not.
    EXPECT_EQ(second->palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_FALSE(control<QLabel>(window, "LabelText1")->autoFillBackground());

    // Each button's accessible name is its row's caption followed by its own text, e.g. "HHT : "
    // and "Set" give "HHT : Set", which tells the many "..." and "Set" buttons apart.
    EXPECT_EQ(box(window, "Text4")->accessibleName(), "HHT :");
    EXPECT_EQ(control<QPushButton>(window, "Command7")->text(), "...");
    EXPECT_EQ(control<QPushButton>(window, "Command7")->accessibleName(), "HHT : ...");
    EXPECT_EQ(control<QPushButton>(window, "Command8")->text(), "Set");
    EXPECT_EQ(control<QPushButton>(window, "Command8")->accessibleName(), "HHT : Set");
    EXPECT_EQ(control<QPushButton>(window, "Command6")->text(), "Close");
    ozo::testing::expectFontAsksFor(control<QPushButton>(window, "Command6")->font(), QStringLiteral("Halo"));
    EXPECT_TRUE(control<QPushButton>(window, "Command6")->font().bold());
    EXPECT_EQ(control<QPushButton>(window, "Command6")->font().pointSizeF(), 12);
}

TEST(ShorcutsWindow, TheKeyboardGoesRowByRow)
{
    FakePlatform p(app);
    CEShorcuts window(p);
    window.show();
    // Focus moves with key clicks only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box(window, "Text1")->setFocus();
    std::vector<QString> order;
    // The focused widget is recorded before each of the 22 Tab presses: for each row the box, then
    // its browse button, then its Set button, ending at Close.
    for (int i = 0; i < 22; ++i) {
        order.push_back(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (std::vector<QString>{"Text1",  "Command5",    "Command1",    "Text2",       "Command4",
                                           "Command2", "Text7",     "Command14",   "Command15",   "Text8",
                                           "ButtonPlus1", "ButtonPlus4", "Text3",   "ButtonPlus7", "ButtonPlus8",
                                           "Text9",  "ButtonPlus2", "ButtonPlus3", "Text10",      "ButtonPlus5",
                                           "ButtonPlus6", "Command6"}));
}

// --- Loading, browsing, storing ----------------------------------------------

TEST(ShorcutsWindow, OpeningLoadsEveryReadableFileAndComplainsOnceBeforeShowing)
{
    WatchingPlatform p(app);
    addFiles(p, shortcuts::shorcutsLayout());
    // Removing HHT.ini and Prog1.ini leaves the Text4 and Text9 rows without a file.
    for (const char* missing : {"\\HHT.ini", "\\Prog1.ini"}) {
        const Result<> deleted = p.deleteFile(app + missing);
        ASSERT_TRUE(deleted.ok()) << missing << ": " << deleted.reason();
    }
    // The factory marks the new window as watched before loading runs, so visibleAtMessage shows
    // whether the complaint came before the window was shown.
    SecondaryWindow<Shorcuts> holder{[&p](QWidget*) {
        auto* window = new Shorcuts(p);
        p.watched = window;
        return window;
    }};
    Shorcuts* window = holder.open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Two missing files still give a single message.
    EXPECT_EQ(p.messages(), std::vector<std::string>{missingFiles});
    // false: the message was shown while the window was still hidden.
    EXPECT_EQ(p.visibleAtMessage, std::vector<bool>{false});
    EXPECT_EQ(box(*window, "Text1")->text(), "D:\\Text1.exe");
    EXPECT_EQ(box(*window, "Text3")->text(), "D:\\Text3.exe");
    EXPECT_TRUE(box(*window, "Text4")->text().isEmpty());
    EXPECT_EQ(box(*window, "Text5")->text(), "D:\\Text5.exe") << "a missing file no longer empties the boxes after it";
    EXPECT_TRUE(box(*window, "Text9")->text().isEmpty());
    EXPECT_EQ(box(*window, "Text10")->text(), "D:\\Text10.exe");
    window->close();
    // Closing followed by settle destroys the window before the fake platform goes out of scope.
    settle();
}

TEST(ShorcutsWindow, BrowseFillsTheBoxAndACancelKeepsIt)
{
    FakePlatform p(app);
    Shorcuts window(p);
    box(window, "Text2")->setText("C:\\Spark\\sparkedit.exe");
    // Dialog answers are used in queue order: the first browse gets a path, the second a cancel
    // (nullopt).
    p.dialogResults.push_back("E:\\HMT\\halomaptools.exe");
    p.dialogResults.push_back(std::nullopt);
    click(control<QPushButton>(window, "Command5"));
    click(control<QPushButton>(window, "Command4"));
    EXPECT_EQ(box(window, "Text1")->text(), "E:\\HMT\\halomaptools.exe");
    // The cancelled browse leaves the typed text as it was.
    EXPECT_EQ(box(window, "Text2")->text(), "C:\\Spark\\sparkedit.exe");
    ASSERT_EQ(p.events.size(), 2u);
    // Each browse records its file filter, in click order.
    EXPECT_EQ(p.events[0].text, "HMT (halomaptools*.exe)");
    EXPECT_EQ(p.events[1].text, "SparkEdit (sparkedit*.exe)");
}

TEST(ShorcutsWindow, SetStoresTheBoxAndTheOffsetsRowShowsTheFolder)
{
    FakePlatform p(app);
    Shorcuts window(p);
    box(window, "Text4")->setText("C:\\HHT\\hht.exe");
    // Command8 is the HHT row's Set; it writes the box text plus CRLF to HHT.ini.
    click(control<QPushButton>(window, "Command8"));
    EXPECT_EQ(p.fileBytes(app + "\\HHT.ini"), "C:\\HHT\\hht.exe\r\n");
    box(window, "Text3")->setText("C:\\Halo\\Offsets\\A10.Retail.html");
    // Command3 stores only the folder, with its trailing backslash. "A10.Retail.html" differs only
    // in case from the expected name and is still accepted.
    click(control<QPushButton>(window, "Command3"));
    EXPECT_EQ(box(window, "Text3")->text(), "C:\\Halo\\Offsets\\");
    EXPECT_EQ(p.fileBytes(app + "\\Offsets.ini"), "C:\\Halo\\Offsets\\\r\n");
    // A second Set now finds a folder rather than the file, so it reports an error and the box
    // keeps the folder.
    click(control<QPushButton>(window, "Command3"));
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Error, Browse for a10.retail.html"});
    EXPECT_EQ(box(window, "Text3")->text(), "C:\\Halo\\Offsets\\");
}

// A settings file written elsewhere may hold bytes that are not the system's
// text (Latin-1 letters in a UTF-8 system): the box shows them as it can, and
// a "Set" of the unedited box writes the file's own bytes back; an edit
// writes the box's text.
TEST(ShorcutsWindow, AnUneditedSetKeepsTheRecordedBytesAsTheyAre)
{
    FakePlatform p(app);
    addFiles(p, shortcuts::shorcutsLayout());
    // "\xC9" is the Latin-1 É of "Éditeur", ended before the "d" (a hex
    // escape would take the "d" as one more digit).
    const std::string recorded = "C:\\Outils\\\xC9" "diteur \xFF\\hex.exe\r\n";
    p.addFile(app + "\\Hex.ini", recorded);
    Shorcuts window(p);
    // The window is not opened through a holder here, so the test runs the load step directly;
    // every file is present, so there is no complaint.
    window.Form_Load();
    ASSERT_TRUE(p.messages().empty());
    // Command15 is the Hex row's Set; with the box unedited, it writes the recorded bytes back as
    // they are.
    click(control<QPushButton>(window, "Command15"));
    EXPECT_EQ(p.fileBytes(app + "\\Hex.ini"), recorded);
    click(control<QPushButton>(window, "Command15"));
    EXPECT_EQ(p.fileBytes(app + "\\Hex.ini"), recorded) << "and again";
    EXPECT_TRUE(p.messages().empty());

    // Once the box is edited, Set writes the box's text instead.
    box(window, "Text7")->setText("C:\\Tools\\hex.exe");
    click(control<QPushButton>(window, "Command15"));
    EXPECT_EQ(p.fileBytes(app + "\\Hex.ini"), "C:\\Tools\\hex.exe\r\n");
}

TEST(CEShorcutsWindow, PleaseRestartFollowsTheWrite)
{
    WatchingPlatform p(app);
    p.watchedFile = app + "\\CE.ini";
    CEShorcuts window(p);
    box(window, "Text1")->setText("D:\\Halo CE\\haloce.exe");
    click(control<QPushButton>(window, "Command1"));
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Please restart OZO!"});
    // The sample shows CE.ini was already written when the restart message appeared.
    EXPECT_EQ(p.fileAtMessage, std::vector<std::string>{"D:\\Halo CE\\haloce.exe\r\n"});
}

TEST(SettingsWindows, BothCanBeOpenAtOnceAndShareSentinel)
{
    FakePlatform p(app);
    addFiles(p, shortcuts::shorcutsLayout());
    addFiles(p, shortcuts::ceShorcutsLayout());
    // Gives Sentinel.ini a known old path that both windows load.
    p.addFile(app + "\\Sentinel.ini", "C:\\Sentinel\\old.exe\r\n");
    QWidget form1;
    QWidget ce;
    form1.show();
    SecondaryWindow<Shorcuts> normal{[&p](QWidget* owner) { return new Shorcuts(p, owner); }};
    SecondaryWindow<CEShorcuts> ceWindow{[&p](QWidget* owner) { return new CEShorcuts(p, owner); }};
    Shorcuts* a = normal.open(&form1);
    // The mode switch hides Form1 and shows CE; the settings window stays.
    form1.hide();
    ce.show();
    CEShorcuts* b = ceWindow.open(&ce);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(box(*a, "Text8")->text(), "C:\\Sentinel\\old.exe");
    EXPECT_EQ(box(*b, "Text8")->text(), "C:\\Sentinel\\old.exe");

    box(*b, "Text8")->setText("C:\\Sentinel\\new.exe");
    // ButtonPlus4 is the CE window's Sentinel Set.
    click(control<QPushButton>(*b, "ButtonPlus4"));
    EXPECT_EQ(p.fileBytes(app + "\\Sentinel.ini"), "C:\\Sentinel\\new.exe\r\n");
    EXPECT_EQ(box(*a, "Text8")->text(), "C:\\Sentinel\\old.exe") << "the other window keeps its text until created anew";
    // Opening a window that is already open returns the same window and does not reload it.
    EXPECT_EQ(normal.open(&form1), a) << "opening it again only shows it";
    EXPECT_EQ(box(*a, "Text8")->text(), "C:\\Sentinel\\old.exe");

    // Command6 closes the window; after settle the holder is empty, and the next open builds a new
    // window that reads the new path.
    click(control<QPushButton>(*a, "Command6"));
    settle();
    EXPECT_FALSE(normal.isOpen());
    a = normal.open(&form1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(box(*a, "Text8")->text(), "C:\\Sentinel\\new.exe");
    EXPECT_TRUE(p.messages().empty());
    a->close();
    b->close();
    settle();
}
