// The About box: one window for both main windows, loaded at each opening,
// destroyed when closed, with its credits and disclaimer.
#include "app/CE.h"
#include "app/Form1.h"
#include "gui/about/frmAbout.h"
#include "support/WindowTestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace ozo::testing {
namespace {

using AboutTest = WindowsTest;

// Command7 on either main window shows the same non-modal About window, and further clicks on
// either one neither reopen it nor make a second one.
TEST_F(AboutTest, OpensOnceFromEitherWindow)
{
    click(control<ButtonPlus>(form1(), "Command7"));
    // windows->about() holds the open About window, which is checked again after the later clicks.
    frmAbout* about = windows->about().window();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());

    click(control<ButtonPlus>(form1(), "Command7"));
    click(control<ButtonPlus>(ce(), "Command7"));
    click(control<ButtonPlus>(ce(), "Command7"));
    EXPECT_EQ(windows->about().window(), about);
    // countWindows counts windows by class name, so 1 here means no second instance exists
    // anywhere.
    EXPECT_EQ(countWindows("ozo::frmAbout"), 1);
    EXPECT_TRUE(about->isVisible());
}

TEST_F(AboutTest, LoadSetsCaptionTitleAndVersion)
{
    click(control<ButtonPlus>(form1(), "Command7"));
    frmAbout* about = windows->about().window();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About OZO");
    EXPECT_EQ(control<QLabel>(*about, "lblTitle")->text(), "OZO");
    EXPECT_EQ(control<QLabel>(*about, "lblVersion")->text(), "Version 2.0.0");
}

TEST_F(AboutTest, OKAndTheCloseBoxDestroyItAndTheNextOpeningLoadsAgain)
{
    click(control<ButtonPlus>(form1(), "Command7"));
    QPointer<frmAbout> first = windows->about().window();
    ASSERT_FALSE(first.isNull());
    // OK closes the window. It is deleted only by destroyClosedWindows, after which the QPointer
    // becomes null.
    click(control<QPushButton>(*first, "cmdOK"));
    EXPECT_FALSE(windows->about().isOpen());
    destroyClosedWindows();
    EXPECT_TRUE(first.isNull());

    // The next opening builds a new window and loads it again, which is why its version label is
    // filled in.
    click(control<ButtonPlus>(ce(), "Command7"));
    QPointer<frmAbout> second = windows->about().window();
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(control<QLabel>(*second, "lblVersion")->text(), "Version 2.0.0");
    // The close box ends the same way as OK, and neither ends the program.
    second->close();
    destroyClosedWindows();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(countWindows("ozo::frmAbout"), 0);
    EXPECT_FALSE(platform.ended);
}

TEST_F(AboutTest, CreditsInSixPartsAndTheDisclaimerInThreeSentences)
{
    // openAbout opens the window directly, with the main window as the one it opens from.
    frmAbout* about = windows->openAbout(&form1());
    ASSERT_NE(about, nullptr);
    const QStringList credits = control<QLabel>(*about, "lblDescription")->text().split(QLatin1Char('\n'));
    ASSERT_EQ(credits.size(), 6);
    EXPECT_EQ(credits[0], "By Varnel.");
    EXPECT_TRUE(credits[1].contains("the Halo map-making community"));
    EXPECT_TRUE(credits[2].contains("the Ozodeck contributors"));
    EXPECT_TRUE(credits[3].startsWith("Beta test : "));
    // mid(12) skips "Beta test : ", which is 12 characters, leaving three names separated by ", ".
    EXPECT_EQ(credits[3].mid(12).split(", ").size(), 3);
    EXPECT_TRUE(credits[4].startsWith("Special thanks to the Ozodeck contributors"));
    EXPECT_TRUE(credits[5].contains("Tutorials"));
    for (const QString& part : credits)
        EXPECT_FALSE(part.contains("http") || part.contains("www.")) << part.toStdString();

    EXPECT_EQ(control<QLabel>(*about, "lblDisclaimer")->text().split(QLatin1Char('\n')),
              (QStringList{"Warning:  I won't be responsable of any problems you can have using my program.",
                           "Hope it won't happen ;)", "See readme for other things"}));
}

TEST_F(AboutTest, LayoutAndLook)
{
    frmAbout* about = windows->openAbout(&form1());
    ASSERT_NE(about, nullptr);
    // Equal minimum and maximum sizes keep the dialog from being resized.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_EQ(about->windowType(), Qt::Dialog);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);

    // The red "Warning :" is laid over the disclaimer's first word.
    expectLaidOut(*about, {{"Label1", "lblDisclaimer"}});
    EXPECT_FALSE(control<QLabel>(*about, "picIcon")->pixmap().isNull());

    EXPECT_EQ(control<QLabel>(*about, "Label1")->text(), "Warning :");
    // Label1 sits at lblDisclaimer's position. With its own filled background and a width at least
    // that of "Warning:", it covers that word in the disclaimer below it.
    EXPECT_EQ(control<QLabel>(*about, "Label1")->pos(), control<QLabel>(*about, "lblDisclaimer")->pos());
    EXPECT_EQ(control<QLabel>(*about, "Label1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(control<QLabel>(*about, "Label1")->autoFillBackground());
    EXPECT_GE(control<QLabel>(*about, "Label1")->width(), about->fontMetrics().horizontalAdvance("Warning:"));

    EXPECT_EQ(control<QPushButton>(*about, "cmdOK")->text(), "OK");
    // The OK button asks for the Halo font, bold, at 12 points.
    expectFontAsksFor(control<QPushButton>(*about, "cmdOK")->font(), QStringLiteral("Halo"));
    EXPECT_TRUE(control<QPushButton>(*about, "cmdOK")->font().bold());
    EXPECT_DOUBLE_EQ(control<QPushButton>(*about, "cmdOK")->font().pointSizeF(), 12);
}

} // namespace
} // namespace ozo::testing
