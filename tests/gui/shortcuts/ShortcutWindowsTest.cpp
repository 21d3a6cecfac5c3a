#include "gui/common/SecondaryWindow.h"
#include "gui/shortcuts/ShortcutActions.h"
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
using ozo::testing::FakePlatform;

namespace {

const std::string app = "C:\\Games\\Halo\\ozo";
const char* const missingFiles = "Can't find ini files, make sure you have extracted every file in ozo folder";

void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

// A fake that notes, at every message, whether a window is on the screen and
// what a settings file holds.
class WatchingPlatform : public FakePlatform {
public:
    using FakePlatform::FakePlatform;
    QWidget* watched = nullptr;
    std::string watchedFile;
    std::vector<bool> visibleAtMessage;
    std::vector<std::string> fileAtMessage;
    void showMessage(const std::string& text) override
    {
        visibleAtMessage.push_back(watched && watched->isVisible());
        fileAtMessage.push_back(fileBytes(watchedFile));
        FakePlatform::showMessage(text);
    }
};

void addFiles(FakePlatform& p, const shortcuts::SettingsWindowLayout& layout)
{
    for (const auto& row : layout.rows)
        p.addFile(app + "\\" + std::string(row.settingFile), "D:\\" + std::string(row.box) + ".exe\r\n");
}

} // namespace

// --- Layout ----------------------------------------------------------------

TEST(ShorcutsWindow, EveryControlStandsAtItsPlace)
{
    FakePlatform p(app);
    Shorcuts window(p);
    EXPECT_EQ(window.windowTitle(), "Shorcuts");
    EXPECT_EQ(window.objectName(), "Shorcuts");
    EXPECT_EQ(window.size(), Twips::size(4950, 9225));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "fixed size";
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.windowType(), Qt::Dialog) << "no task-bar entry";
    ozo::testing::expectPlacements(&window, {
        {"LabelText1", 120, 120, 4335, 255},   {"Text1", 120, 480, 3615, 285},
        {"Command5", 3840, 480, 375, 255},     {"Command1", 4320, 480, 495, 255},
        {"LabelText2", 120, 960, 4335, 255},   {"Text2", 120, 1200, 3615, 285},
        {"Command4", 3840, 1200, 375, 255},    {"Command2", 4320, 1200, 495, 255},
        {"LabelText4", 120, 1680, 4335, 255},  {"Text4", 120, 2040, 3615, 285},
        {"Command7", 3840, 2040, 375, 255},    {"Command8", 4320, 2040, 495, 255},
        {"LabelText3", 120, 2520, 4335, 255},  {"Text3", 120, 2880, 3615, 285},
        {"Command9", 3840, 2880, 375, 255},    {"Command3", 4320, 2880, 495, 255},
        {"Text5", 120, 3720, 3615, 285},       {"Command11", 3840, 3720, 375, 255},
        {"Command10", 4320, 3720, 495, 255},   {"Text6", 120, 4560, 3615, 285},
        {"Command13", 3840, 4560, 375, 255},   {"Command12", 4320, 4560, 495, 255},
        {"Text7", 120, 5400, 3615, 285},       {"Command14", 3840, 5400, 375, 255},
        {"Command15", 4320, 5400, 495, 255},   {"Text8", 120, 6240, 3615, 285},
        {"ButtonPlus1", 3840, 6240, 375, 255}, {"ButtonPlus4", 4320, 6240, 495, 255},
        {"LabelText9", 120, 6960, 4335, 255},  {"Text9", 120, 7320, 3615, 285},
        {"ButtonPlus2", 3840, 7320, 375, 255}, {"ButtonPlus3", 4320, 7320, 495, 255},
        {"Text10", 120, 8160, 3615, 285},      {"ButtonPlus5", 3840, 8160, 375, 255},
        {"ButtonPlus6", 4320, 8160, 495, 255}, {"Command6", 1440, 8640, 1695, 495},
    });
    auto* line = control<QWidget>(window, "Line1");
    EXPECT_EQ(line->geometry().top(), Twips::toPixels(6720));
    EXPECT_EQ(line->geometry().left(), Twips::toPixels(120));
    EXPECT_EQ(line->geometry().right() + 1, Twips::toPixels(4800));
}

TEST(CEShorcutsWindow, EveryControlStandsAtItsPlace)
{
    FakePlatform p(app);
    CEShorcuts window(p);
    EXPECT_EQ(window.windowTitle(), "CE Shorcuts");
    EXPECT_EQ(window.size(), Twips::size(4950, 6780));
    ozo::testing::expectPlacements(&window, {
        {"LabelText1", 120, 120, 4335, 255},   {"Text1", 120, 480, 3615, 285},
        {"Command5", 3840, 480, 375, 255},     {"Command1", 4320, 480, 495, 255},
        {"LabelText2", 120, 960, 4335, 255},   {"Text2", 120, 1200, 3615, 285},
        {"Command4", 3840, 1200, 375, 255},    {"Command2", 4320, 1200, 495, 255},
        {"Text7", 120, 2040, 3615, 285},       {"Command14", 3840, 2040, 375, 255},
        {"Command15", 4320, 2040, 495, 255},   {"Text8", 120, 2880, 3615, 285},
        {"ButtonPlus1", 3840, 2880, 375, 255}, {"ButtonPlus4", 4320, 2880, 495, 255},
        {"Text3", 120, 3720, 3615, 285},       {"ButtonPlus7", 3840, 3720, 375, 255},
        {"ButtonPlus8", 4320, 3720, 495, 255}, {"Text9", 120, 4800, 3615, 285},
        {"ButtonPlus2", 3840, 4800, 375, 255}, {"ButtonPlus3", 4320, 4800, 495, 255},
        {"LabelText10", 120, 5280, 4335, 255}, {"Text10", 120, 5640, 3615, 285},
        {"ButtonPlus5", 3840, 5640, 375, 255}, {"ButtonPlus6", 4320, 5640, 495, 255},
        {"Command6", 1440, 6120, 1695, 495},
    });
    EXPECT_EQ(control<QWidget>(window, "Line1")->geometry().top(), Twips::toPixels(4200));
}

TEST(ShorcutsWindow, CaptionsColoursAndNames)
{
    FakePlatform p(app);
    Shorcuts window(p);
    EXPECT_EQ(control<QLabel>(window, "LabelText1")->text(), "HMT :");
    EXPECT_EQ(control<QLabel>(window, "LabelText3")->text(), "Offsets folder : (browse for a10.retail.html)");
    EXPECT_EQ(control<QLabel>(window, "LabelText10")->text(), "Program 2 :");
    EXPECT_EQ(window.Text1->palette().color(QPalette::Base), QColor(192, 255, 255));
    EXPECT_TRUE(window.Text1->text().isEmpty());
    auto* second = control<QLabel>(window, "LabelText2");
    EXPECT_TRUE(second->autoFillBackground());
    EXPECT_EQ(second->palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_FALSE(control<QLabel>(window, "LabelText1")->autoFillBackground());

    EXPECT_EQ(window.Text4->accessibleName(), "HHT :");
    EXPECT_EQ(control<QPushButton>(window, "Command7")->text(), "...");
    EXPECT_EQ(control<QPushButton>(window, "Command7")->accessibleName(), "HHT : ...");
    EXPECT_EQ(control<QPushButton>(window, "Command8")->text(), "Set");
    EXPECT_EQ(control<QPushButton>(window, "Command8")->accessibleName(), "HHT : Set");
    EXPECT_EQ(window.Command6->text(), "Close");
    EXPECT_EQ(window.Command6->font().families().value(0), "Halo");
    EXPECT_TRUE(window.Command6->font().bold());
    EXPECT_EQ(window.Command6->font().pointSizeF(), 12);
}

TEST(ShorcutsWindow, TheKeyboardGoesRowByRow)
{
    FakePlatform p(app);
    CEShorcuts window(p);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Text1->setFocus();
    std::vector<QString> order;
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
    p.deleteFile(app + "\\HHT.ini");
    p.deleteFile(app + "\\Prog1.ini");
    SecondaryWindow<Shorcuts> holder{[&p](QWidget*) {
        auto* window = new Shorcuts(p);
        p.watched = window;
        return window;
    }};
    Shorcuts* window = holder.open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(p.messages(), std::vector<std::string>{missingFiles});
    EXPECT_EQ(p.visibleAtMessage, std::vector<bool>{false});
    EXPECT_EQ(window->Text1->text(), "D:\\Text1.exe");
    EXPECT_EQ(window->Text3->text(), "D:\\Text3.exe");
    EXPECT_TRUE(window->Text4->text().isEmpty());
    EXPECT_EQ(window->Text5->text(), "D:\\Text5.exe") << "a missing file no longer empties the boxes after it";
    EXPECT_TRUE(window->Text9->text().isEmpty());
    EXPECT_EQ(window->Text10->text(), "D:\\Text10.exe");
    window->close();
    settle();
}

TEST(ShorcutsWindow, BrowseFillsTheBoxAndACancelKeepsIt)
{
    FakePlatform p(app);
    Shorcuts window(p);
    window.Text2->setText("C:\\Spark\\sparkedit.exe");
    p.dialogResults.push_back("E:\\HMT\\halomaptools.exe");
    p.dialogResults.push_back(std::nullopt);
    click(control<QPushButton>(window, "Command5"));
    click(control<QPushButton>(window, "Command4"));
    EXPECT_EQ(window.Text1->text(), "E:\\HMT\\halomaptools.exe");
    EXPECT_EQ(window.Text2->text(), "C:\\Spark\\sparkedit.exe");
    ASSERT_EQ(p.events.size(), 2u);
    EXPECT_EQ(p.events[0].text, "HMT (halomaptools*.exe)");
    EXPECT_EQ(p.events[1].text, "SparkEdit (sparkedit*.exe)");
}

TEST(ShorcutsWindow, SetStoresTheBoxAndTheOffsetsRowShowsTheFolder)
{
    FakePlatform p(app);
    Shorcuts window(p);
    window.Text4->setText("C:\\HHT\\hht.exe");
    click(control<QPushButton>(window, "Command8"));
    EXPECT_EQ(p.fileBytes(app + "\\HHT.ini"), "C:\\HHT\\hht.exe\r\n");
    window.Text3->setText("C:\\Halo\\Offsets\\A10.Retail.html");
    click(control<QPushButton>(window, "Command3"));
    EXPECT_EQ(window.Text3->text(), "C:\\Halo\\Offsets\\");
    EXPECT_EQ(p.fileBytes(app + "\\Offsets.ini"), "C:\\Halo\\Offsets\\\r\n");
    click(control<QPushButton>(window, "Command3"));
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Error, Browse for a10.retail.html"});
    EXPECT_EQ(window.Text3->text(), "C:\\Halo\\Offsets\\");
}

TEST(CEShorcutsWindow, PleaseRestartFollowsTheWrite)
{
    WatchingPlatform p(app);
    p.watchedFile = app + "\\CE.ini";
    CEShorcuts window(p);
    window.Text1->setText("D:\\Halo CE\\haloce.exe");
    click(control<QPushButton>(window, "Command1"));
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Please restart OZO!"});
    EXPECT_EQ(p.fileAtMessage, std::vector<std::string>{"D:\\Halo CE\\haloce.exe\r\n"});
}

TEST(SettingsWindows, BothCanBeOpenAtOnceAndShareSentinel)
{
    FakePlatform p(app);
    addFiles(p, shortcuts::shorcutsLayout());
    addFiles(p, shortcuts::ceShorcutsLayout());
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
    EXPECT_EQ(a->Text8->text(), "C:\\Sentinel\\old.exe");
    EXPECT_EQ(b->Text8->text(), "C:\\Sentinel\\old.exe");

    b->Text8->setText("C:\\Sentinel\\new.exe");
    click(control<QPushButton>(*b, "ButtonPlus4"));
    EXPECT_EQ(p.fileBytes(app + "\\Sentinel.ini"), "C:\\Sentinel\\new.exe\r\n");
    EXPECT_EQ(a->Text8->text(), "C:\\Sentinel\\old.exe") << "the other window keeps its text until created anew";
    EXPECT_EQ(normal.open(&form1), a) << "opening it again only shows it";
    EXPECT_EQ(a->Text8->text(), "C:\\Sentinel\\old.exe");

    click(a->Command6);
    settle();
    EXPECT_FALSE(normal.isOpen());
    a = normal.open(&form1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Text8->text(), "C:\\Sentinel\\new.exe");
    EXPECT_TRUE(p.messages().empty());
    a->close();
    b->close();
    settle();
}
