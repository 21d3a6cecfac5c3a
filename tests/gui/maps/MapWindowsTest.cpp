#include "gui/common/SecondaryWindow.h"
#include "gui/maps/MapWindows.h"
#include "support/FakePlatform.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::FakePlatform;

namespace {

const std::string app = "C:\\Games\\Halo\\ozo";

void closeAndSettle(QWidget* window)
{
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(SaveWindow, ControlsStandWhereTheyBelong)
{
    FakePlatform p(app);
    Save window(p);
    EXPECT_EQ(window.windowTitle(), "Save map");
    EXPECT_EQ(window.size(), Twips::size(2910, 2280));
    ozo::testing::expectPlacements(&window, {{"Combo1", 120, 480, 2655, 315},
                                             {"Label1", 120, 960, 2175, 255},
                                             {"Text1", 120, 1200, 2655, 285},
                                             {"Command4", 120, 1680, 1095, 495},
                                             {"ButtonPlus1", 1560, 1680, 1215, 495}});
    EXPECT_EQ(window.Combo1->currentIndex(), -1);
    EXPECT_EQ(window.Combo1->count(), 31);
    EXPECT_TRUE(window.Text1->text().isEmpty());
    EXPECT_EQ(window.Command4->text(), "Save");
    EXPECT_EQ(window.Command4->accessibleName(), "Save");
}

TEST(SaveWindow, OpensOnceAndStartsAfreshAfterClosing)
{
    FakePlatform p(app);
    SecondaryWindow<Save> holder{[&p](QWidget*) { return new Save(p); }};
    Save* first = holder.open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(holder.open(), first) << "opening it again only shows it";
    first->Combo1->setCurrentText("bloodgulch");
    first->Text1->setText("mygulch");
    QTest::mouseClick(first->ButtonPlus1, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(holder.isOpen());
    Save* second = holder.open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Combo1->currentIndex(), -1);
    EXPECT_TRUE(second->Text1->text().isEmpty());
    closeAndSettle(second);
}

TEST(SaveWindow, SaveButtonReadsTheControls)
{
    FakePlatform p(app);
    p.addFile("C:\\Games\\Halo\\maps\\bloodgulch.map", "map");
    p.addFolder(app + "\\Downloaded Maps");
    Save window(p);
    window.Combo1->setCurrentText("bloodgulch");
    window.Text1->setText("mygulch");
    QTest::mouseClick(window.Command4, Qt::LeftButton);
    ASSERT_EQ(p.commandLines().size(), 1u);
    EXPECT_EQ(p.commandLines()[0], "cmd /c copy \"C:\\Games\\Halo\\maps\\bloodgulch.map\" "
                                   "\"C:\\Games\\Halo\\ozo\\Downloaded Maps\\mygulch.map\" /Y");
}

TEST(SetWindow, ControlsStandWhereTheyBelong)
{
    FakePlatform p(app);
    frmSet window(p);
    EXPECT_EQ(window.windowTitle(), "Set a map");
    EXPECT_EQ(window.size(), Twips::size(3990, 2640));
    ozo::testing::expectPlacements(&window, {{"Label1", 120, 120, 3735, 255},
                                             {"Text1", 120, 480, 3735, 285},
                                             {"Label2", 120, 960, 2235, 315},
                                             {"Combo3", 120, 1320, 3735, 315},
                                             {"Command3", 120, 1920, 975, 495},
                                             {"Command5", 1380, 1920, 975, 495},
                                             {"ButtonPlus1", 2640, 1920, 1215, 495}});
    EXPECT_EQ(window.Text1->text(), "[Choose a map]");
}

TEST(SetWindow, BrowseFillsTheBoxAndACancelKeepsIt)
{
    FakePlatform p(app);
    frmSet window(p);
    QTest::mouseClick(window.Command3, Qt::LeftButton);
    EXPECT_EQ(window.Text1->text(), "[Choose a map]");
    p.dialogResults.push_back("D:\\Downloads\\mymap.map");
    QTest::mouseClick(window.Command3, Qt::LeftButton);
    EXPECT_EQ(window.Text1->text(), "D:\\Downloads\\mymap.map");
    QTest::mouseClick(window.Command3, Qt::LeftButton);
    EXPECT_EQ(window.Text1->text(), "D:\\Downloads\\mymap.map");
}

TEST(SetWindow, SetWithNothingChosenSaysSo)
{
    FakePlatform p(app);
    frmSet window(p);
    window.Combo3->setCurrentText("bloodgulch");
    QTest::mouseClick(window.Command5, Qt::LeftButton);
    EXPECT_TRUE(p.commands().empty());
    EXPECT_EQ(p.messages().size(), 1u);
}
