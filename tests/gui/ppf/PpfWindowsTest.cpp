#include "gui/common/SecondaryWindow.h"
#include "gui/ppf/PpfWindows.h"
#include "support/FakePlatform.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::FakePlatform;

namespace {
const std::string app = "C:\\Games\\Halo\\ozo";
}

TEST(PpfWindow, ControlsStandWhereTheyBelong)
{
    FakePlatform p(app);
    frmppf window(p);
    EXPECT_EQ(window.windowTitle(), "PPF 1/2/3 Apply - PPF 3 Undo");
    EXPECT_EQ(window.size(), Twips::size(8310, 3510));
    ozo::testing::expectPlacements(&window, {{"Label1", 120, 120, 2055, 255},
                                             {"Text1", 120, 480, 3735, 285},
                                             {"Command6", 4080, 480, 375, 255},
                                             {"Label2", 120, 1200, 4095, 255},
                                             {"Combo2", 120, 1560, 3735, 315},
                                             {"Command1", 120, 2160, 1335, 495},
                                             {"Command3", 1680, 2160, 1335, 495},
                                             {"ButtonPlus2", 3240, 2160, 1335, 495},
                                             {"Command2", 1680, 2880, 1335, 495},
                                             {"Label3", 5040, 120, 3135, 255},
                                             {"File1", 5040, 480, 3135, 2820}});
    EXPECT_EQ(window.Text1->text(), "[Choose a PPF]");
    EXPECT_EQ(window.Combo2->currentIndex(), -1);
}

TEST(PpfWindow, LoadListsThePatchesAndAClickFillsTheBox)
{
    FakePlatform p(app);
    p.addFile(app + "\\ppf\\mod.ppf", "p");
    p.addFile(app + "\\ppf\\Other.PPF", "p");
    p.addFile(app + "\\ppf\\notes.txt", "n");
    SecondaryWindow<frmppf> holder{[&p](QWidget*) { return new frmppf(p); }};
    frmppf* window = holder.open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->File1->count(), 2);
    EXPECT_EQ(window->File1->item(0)->text(), "mod.ppf");
    QTest::mouseClick(window->File1->viewport(), Qt::LeftButton, {},
                      window->File1->visualItemRect(window->File1->item(0)).center());
    EXPECT_EQ(window->Text1->text(), "C:\\Games\\Halo\\ozo\\ppf\\mod.ppf");
    EXPECT_TRUE(p.messages().empty());
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PpfWindow, AMissingPpfFolderIsReportedAndTheWindowStillOpens)
{
    FakePlatform p(app);
    SecondaryWindow<frmppf> holder{[&p](QWidget*) { return new frmppf(p); }};
    frmppf* window = holder.open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(p.messages(), std::vector<std::string>{"Can't find PPF folder"});
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MakePpfWindow, ControlsStandWhereTheyBelong)
{
    FakePlatform p(app);
    frmMakePPF window(p);
    EXPECT_EQ(window.windowTitle(), "Make a PPF");
    EXPECT_EQ(window.size(), Twips::size(7890, 3315));
    ozo::testing::expectPlacements(&window, {{"File1", 120, 480, 3135, 2625},
                                             {"Label1", 3720, 120, 1335, 255},
                                             {"Text1", 3720, 480, 3375, 285},
                                             {"ButtonPlus1", 7320, 480, 375, 255},
                                             {"Label4", 3720, 960, 1455, 255},
                                             {"Combo2", 3720, 1320, 3375, 315},
                                             {"Label3", 3720, 1800, 1575, 255},
                                             {"Text2", 3720, 2160, 3375, 285},
                                             {"ButtonPlus2", 3960, 2640, 1335, 495},
                                             {"Command2", 5760, 2640, 1335, 495}});
    // The long caption over the list grows to the right where the font is
    // wider than the one the window was laid out for, short of "Modified Map :".
    const QRect label2 = window.findChild<QWidget*>("Label2")->geometry();
    EXPECT_EQ(label2.topLeft(), Twips::rect(120, 120, 3135, 255).topLeft());
    EXPECT_EQ(label2.height(), Twips::rect(120, 120, 3135, 255).height());
    EXPECT_GE(label2.width(), Twips::rect(120, 120, 3135, 255).width());
    EXPECT_LT(label2.right(), window.findChild<QWidget*>("Label1")->geometry().left());
    EXPECT_TRUE(window.Text1->text().isEmpty());
    EXPECT_TRUE(window.Text2->text().isEmpty());
}

TEST(MakePpfWindow, LoadListsTheMapsFolder)
{
    FakePlatform p(app);
    p.addFile("C:\\Games\\Halo\\maps\\bloodgulch.map", "m");
    p.addFile("C:\\Games\\Halo\\maps\\mymod.map", "m");
    frmMakePPF window(p);
    window.Form_Load();
    ASSERT_EQ(window.File1->count(), 2);
    window.File1->setCurrentRow(1);
    EXPECT_EQ(window.Text1->text(), "C:\\Games\\Halo\\maps\\mymod.map");
}
