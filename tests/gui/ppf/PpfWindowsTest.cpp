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
const std::string app = ozo::testing::installedFolder;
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
    EXPECT_EQ(control<QListWidget>(window, "File1")->item(1)->text(), "mymod.map");
}

namespace {

// Opens the window as its opener does (load step, shown, activated) and lets
// Qt hand out the focus.
template <class Window>
Window* openAndActivate(SecondaryWindow<Window>& holder)
{
    Window* window = holder.open();
    if (window && !QTest::qWaitForWindowActive(window))
        ADD_FAILURE() << "the window did not become active";
    QApplication::processEvents();
    return window;
}

void clickEntry(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void closeWindow(QWidget* window)
{
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The list of frmMakePPF is the first control to take the focus, and Qt then
// makes its first row current: that is no choice of the user's, so
// "Modified Map" stays empty until an entry is picked by mouse or keys.
TEST(MakePpfWindow, OnlyTheUsersOwnChoiceInTheListFillsModifiedMap)
{
    FakePlatform p(app);
    p.addFile("C:\\Games\\Halo\\maps\\bloodgulch.map", "m");
    p.addFile("C:\\Games\\Halo\\maps\\mymod.map", "m");
    p.addFile("C:\\Games\\Halo\\maps\\wizard.map", "m");
    SecondaryWindow<frmMakePPF> holder{[&p](QWidget*) { return new frmMakePPF(p); }};
    frmMakePPF* window = openAndActivate(holder);
    ASSERT_NE(window, nullptr);
    auto* list = control<QListWidget>(*window, "File1");
    auto* modified = control<QLineEdit>(*window, "Text1");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(QApplication::focusWidget(), list) << "the list takes the focus when the window opens";
    EXPECT_TRUE(modified->text().isEmpty()) << "filled with " << modified->text().toStdString();

    // Leaving the list and coming back to it is still no choice.
    modified->setFocus(Qt::TabFocusReason);
    list->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(modified->text().isEmpty());

    // Keys: the arrow moves to an entry and picks it; so does a letter.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(modified->text().toStdString(), "C:\\Games\\Halo\\maps\\mymod.map");
    QTest::keyClick(list, Qt::Key_W);
    EXPECT_EQ(modified->text().toStdString(), "C:\\Games\\Halo\\maps\\wizard.map");

    // The mouse: a click picks its entry, also the one already picked after
    // the box was typed over.
    clickEntry(list, 0);
    EXPECT_EQ(modified->text().toStdString(), "C:\\Games\\Halo\\maps\\bloodgulch.map");
    modified->clear();
    QTest::keyClicks(modified, "D:\\mine.map");
    clickEntry(list, 0);
    EXPECT_EQ(modified->text().toStdString(), "C:\\Games\\Halo\\maps\\bloodgulch.map");
    EXPECT_TRUE(p.messages().empty());
    EXPECT_TRUE(p.commands().empty()) << "no patch is made from a map nobody chose";
    closeWindow(window);
}

TEST(PpfWindow, ATypedPatchStaysUntilTheUserPicksAListEntry)
{
    FakePlatform p(app);
    p.addFile(app + "\\ppf\\mod.ppf", "p");
    p.addFile(app + "\\ppf\\other.ppf", "p");
    SecondaryWindow<frmppf> holder{[&p](QWidget*) { return new frmppf(p); }};
    frmppf* window = openAndActivate(holder);
    ASSERT_NE(window, nullptr);
    auto* list = control<QListWidget>(*window, "File1");
    auto* patch = control<QLineEdit>(*window, "Text1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(patch->text().toStdString(), "[Choose a PPF]");

    patch->setFocus(Qt::MouseFocusReason);
    patch->selectAll();
    QTest::keyClicks(patch, "D:\\Patches\\mine.ppf");
    // The user tabs on to the list: Qt makes its first row current.
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_NE(list->currentRow(), -1);
    EXPECT_EQ(patch->text().toStdString(), "D:\\Patches\\mine.ppf");

    // The space bar picks the entry the focus stands on.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(patch->text().toStdString(), "C:\\Games\\Halo\\ozo\\ppf\\mod.ppf");
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(patch->text().toStdString(), "C:\\Games\\Halo\\ozo\\ppf\\other.ppf");
    EXPECT_TRUE(p.messages().empty());
    closeWindow(window);
}

namespace {

// Another window takes the activation, then the window gets it back, as when
// the player made a patch in Make PPF (or copied a map) and comes back.
void activateAgain(QWidget* window)
{
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other))
        ADD_FAILURE() << "the other window did not become active";
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        ADD_FAILURE() << "the window did not become active again";
    QApplication::processEvents();
}

// The list of a window, filled from `folder`, shows a file added meanwhile
// once the window is activated again; the entry chosen stays chosen and the
// box keeps its text.
template <class Window>
void expectListFollowsTheDisk(FakePlatform& p, const std::string& folder, const char* added)
{
    SecondaryWindow<Window> holder{[&p](QWidget*) { return new Window(p); }};
    Window* window = openAndActivate(holder);
    ASSERT_NE(window, nullptr);
    auto* list = control<QListWidget>(*window, "File1");
    auto* box = control<QLineEdit>(*window, "Text1");
    ASSERT_EQ(list->count(), 2);
    clickEntry(list, 1);
    const QString chosen = box->text();
    box->setText("typed by the player");

    p.addFile(folder + "\\" + added, "new");
    activateAgain(window);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->findItems(QString::fromLatin1(added), Qt::MatchExactly).size(), 1);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_TRUE(chosen.endsWith(list->selectedItems().front()->text())) << chosen.toStdString();
    EXPECT_EQ(box->text().toStdString(), "typed by the player");
    closeWindow(window);
}

} // namespace

TEST(PpfWindow, TheListsShowWhatIsOnDiskWhenTheirWindowIsActivated)
{
    {
        FakePlatform p(app);
        p.addFile(app + "\\ppf\\mod.ppf", "p");
        p.addFile(app + "\\ppf\\other.ppf", "p");
        expectListFollowsTheDisk<frmppf>(p, app + "\\ppf", "made meanwhile.ppf");
    }
    {
        FakePlatform p(app);
        p.addFile("C:\\Games\\Halo\\maps\\bloodgulch.map", "m");
        p.addFile("C:\\Games\\Halo\\maps\\mymod.map", "m");
        expectListFollowsTheDisk<frmMakePPF>(p, "C:\\Games\\Halo\\maps", "copied meanwhile.map");
    }
}
