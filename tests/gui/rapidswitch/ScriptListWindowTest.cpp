// The Rapid Switch controls as the Normal Mode window makes and wires them:
// the list filled at load, the double click, the "Change RS names" toggle.
#include "gui/common/ButtonPlus.h"
#include "gui/common/Controls.h"
#include "gui/rapidswitch/ScriptList.h"
#include "support/FakePlatform.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::FakePlatform;

namespace {

// The folder the fake platform treats as the program's own; rsFolder is the RapidSwitch folder
// beneath it, where SetUp puts the scripts.
const std::string app = "C:\\Games\\Halo\\ozo";
const std::string rsFolder = "C:\\Games\\Halo\\ozo\\RapidSwitch";

// The frame of the Normal Mode window with its two controls, wired as there.
struct RapidSwitchFrame : ::testing::Test {
    FakePlatform p{app};
    QWidget frame;
    QListWidget* File1 = controls::list(&frame, "File1", QStringLiteral("Rapid Switch scripts"), {165, 360, 2295, 5160});
    ButtonPlus* ButtonPlus8 = controls::button(&frame, "ButtonPlus8", QStringLiteral("Change RS names"),
                                               ButtonPlus::Look::Text, {480, 5640, 1695, 375});

    void SetUp() override
    {
        // The toggle starts unpressed, so the first double click runs a script rather than opening
        // it for editing.
        ButtonPlus8->setPressedState(false);
        // The frame wires the toggle itself: each click flips its pressed state, which
        // scriptDoubleClicked reads on the next double click.
        QObject::connect(ButtonPlus8, &QPushButton::clicked, ButtonPlus8, [this] { ButtonPlus8->flipPressedState(); });
        QObject::connect(File1, &QListWidget::itemDoubleClicked, File1, [this](QListWidgetItem* item) {
            rapidswitch::scriptDoubleClicked(p, *File1, *item, *ButtonPlus8);
        });
        // readme.txt is there to show that only scripts are listed; wizard.VBS shows the extension
        // matches in any case.
        p.addFile(rsFolder + "\\To Blood Gulch.vbs");
        p.addFile(rsFolder + "\\wizard.VBS");
        p.addFile(rsFolder + "\\readme.txt");
        frame.resize(400, 500);
        frame.show();
        // The frame must be on screen before visualItemRect gives positions that the mouse clicks
        // can hit.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    QStringList entries() const
    {
        QStringList names;
        for (int i = 0; i < File1->count(); ++i)
            names << File1->item(i)->text();
        return names;
    }

    void doubleClick(const QString& name)
    {
        // value(0) gives nullptr when no entry matches, so a misspelt name fails the assert
        // instead of crashing.
        QListWidgetItem* item = File1->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << name.toStdString();
        const QPoint centre = File1->visualItemRect(item).center();
        // The single click selects the entry before the double click reaches it.
        QTest::mouseClick(File1->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(File1->viewport(), Qt::LeftButton, {}, centre);
    }
};

} // namespace

TEST_F(RapidSwitchFrame, ListShowsTheScriptsPresentAtLoadOnly)
{
    rapidswitch::fillScriptList(p, *File1);
    EXPECT_EQ(entries(), (QStringList{"To Blood Gulch.vbs", "wizard.VBS"}));
    EXPECT_EQ(rapidswitch::scriptListFolder(*File1), rsFolder);

    // A script added after the list was filled must stay unlisted even after a double click,
    // because only fillScriptList reads the folder.
    p.addFile(rsFolder + "\\added later.vbs");
    doubleClick("wizard.VBS");
    EXPECT_EQ(entries(), (QStringList{"To Blood Gulch.vbs", "wizard.VBS"}));
    EXPECT_TRUE(p.messages().empty());
}

TEST_F(RapidSwitchFrame, MissingFolderGivesTheMessageAndAnEmptyList)
{
    // A platform with no files has no RapidSwitch folder, so the list stays empty and no folder is
    // remembered for it.
    FakePlatform bare(app);
    rapidswitch::fillScriptList(bare, *File1);
    EXPECT_EQ(File1->count(), 0);
    EXPECT_EQ(bare.messages(), std::vector<std::string>{"Error, can't find rapidswitch folder"});
    EXPECT_TRUE(rapidswitch::scriptListFolder(*File1).empty());
}

TEST_F(RapidSwitchFrame, TogglePressedTwiceRunsScriptsAgain)
{
    rapidswitch::fillScriptList(p, *File1);
    const std::string run = "wscript \"C:\\Games\\Halo\\ozo\\RapidSwitch\\To Blood Gulch.vbs\"";
    const std::string edit = "notepad \"C:\\Games\\Halo\\ozo\\RapidSwitch\\To Blood Gulch.vbs\"";

    EXPECT_FALSE(ButtonPlus8->pressedState());
    doubleClick("To Blood Gulch.vbs");
    QTest::mouseClick(ButtonPlus8, Qt::LeftButton);
    EXPECT_TRUE(ButtonPlus8->pressedState());
    doubleClick("To Blood Gulch.vbs");
    QTest::mouseClick(ButtonPlus8, Qt::LeftButton);
    EXPECT_FALSE(ButtonPlus8->pressedState());
    doubleClick("To Blood Gulch.vbs");

    // Unpressed runs the script with wscript, pressed opens it in notepad, and unpressed again
    // runs it: {run, edit, run}.
    EXPECT_EQ(p.commandLines(), (std::vector<std::string>{run, edit, run}));
    EXPECT_TRUE(p.messages().empty());
}
