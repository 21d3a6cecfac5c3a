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
using ozo::testing::control;
using ozo::testing::expectLaidOut;
using ozo::testing::FakePlatform;

namespace {
const std::string app = "C:\\Games\\Halo\\ozo";
}

TEST(PpfWindow, ControlsStandWhereTheyBelong)
{
    FakePlatform p(app);
    frmppf window(p);
    EXPECT_EQ(window.windowTitle(), "PPF 1/2/3 Apply - PPF 3 Undo");
    expectLaidOut(window);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "[Choose a PPF]");
    EXPECT_EQ(control<QComboBox>(window, "Combo2")->currentIndex(), -1);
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
    ASSERT_EQ(control<QListWidget>(*window, "File1")->count(), 2);
    EXPECT_EQ(control<QListWidget>(*window, "File1")->item(0)->text(), "mod.ppf");
    QTest::mouseClick(control<QListWidget>(*window, "File1")->viewport(), Qt::LeftButton, {},
                      control<QListWidget>(*window, "File1")->visualItemRect(control<QListWidget>(*window, "File1")->item(0)).center());
    EXPECT_EQ(control<QLineEdit>(*window, "Text1")->text(), "C:\\Games\\Halo\\ozo\\ppf\\mod.ppf");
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
    expectLaidOut(window);
    // The long caption over the list grows to the right where the font is
    // wider than the one the window was laid out for, short of "Modified Map :".
    const QRect label2 = window.findChild<QWidget*>("Label2")->geometry();
    EXPECT_EQ(label2.topLeft(), Twips::rect(120, 120, 3135, 255).topLeft());
    EXPECT_EQ(label2.height(), Twips::rect(120, 120, 3135, 255).height());
    EXPECT_GE(label2.width(), Twips::rect(120, 120, 3135, 255).width());
    EXPECT_LT(label2.right(), window.findChild<QWidget*>("Label1")->geometry().left());
    EXPECT_TRUE(control<QLineEdit>(window, "Text1")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(window, "Text2")->text().isEmpty());
}

TEST(MakePpfWindow, LoadListsTheMapsFolder)
{
    FakePlatform p(app);
    p.addFile("C:\\Games\\Halo\\maps\\bloodgulch.map", "m");
    p.addFile("C:\\Games\\Halo\\maps\\mymod.map", "m");
    frmMakePPF window(p);
    window.Form_Load();
    ASSERT_EQ(control<QListWidget>(window, "File1")->count(), 2);
    control<QListWidget>(window, "File1")->setCurrentRow(1);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "C:\\Games\\Halo\\maps\\mymod.map");
}
