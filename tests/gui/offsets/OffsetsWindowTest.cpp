/*
 * Tests the Offsets window. The window reads a folder from Offsets.ini through the FakePlatform
 * and shows "<map>.retail.html" from that folder for the map chosen in its list. The fixture
 * writes the ini file and two pages whose names differ in letter case from the list's entries. It
 * opens the window through a SecondaryWindow holder and waits for it to be exposed. The tests
 * cover choosing by mouse and keyboard, reloading, missing pages, refused addresses, links and
 * resources, the resource size limit, layout on resize, and reopening.
 */
#include "gui/common/Twips.h"
#include "gui/offsets/Offsets.h"
#include "gui/offsets/OffsetsBrowser.h"
#include "support/FakePlatform.h"
#include "support/TempFolder.h"
#include "support/WindowChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace ozo;
using ozo::testing::control;
using ozo::testing::FakePlatform;
using ozo::testing::TempFolder;

namespace {

#ifdef _WIN32
// The path style matches the host, so the fake platform's paths agree with the real temporary
// folder's paths.
constexpr PathStyle nativeStyle = PathStyle::Windows;
#else
constexpr PathStyle nativeStyle = PathStyle::Posix;
#endif

// The message the window is expected to show, compared exactly.
const char* const offsetsMissingMessage = "Can't found Offsets.ini or html files";

// Builds a page whose table has a header row plus Scenario and Bitmaps rows, three rows by two
// columns. firstOffset goes into the cell at row 1, column 1.
std::string page(const std::string& title, const std::string& firstOffset)
{
    return "<html><head><title>" + title + "</title></head><body><h1>" + title
        + "</h1><table border=1><tr><th>Item</th><th>Offset</th></tr>"
          "<tr><td>Scenario</td><td>"
        + firstOffset + "</td></tr><tr><td>Bitmaps</td><td>0x00A1B2C3</td></tr></table></body></html>";
}

// The first table of a document, or nothing.
QTextTable* firstTable(QTextDocument* document)
{
    // Only the root frame's direct children are searched, so a table nested inside another frame
    // is not found.
    for (QTextFrame* frame : document->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    return nullptr;
}

QString cellText(QTextTable* table, int row, int column)
{
    QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    // Selects from the cell's first cursor position to its last, so selectedText returns the whole
    // cell's text.
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// A page file as it can be compared: with the system's separators, and in
// lower case (the pages are read through the platform, where names compare
// without regard to case).
std::string comparable(QString path)
{
    // For example, "C:/Tmp/Offsets Pages/A10.Retail.HTML" becomes "c:\tmp\offsets
    // pages\a10.retail.html" on Windows.
    return QDir::toNativeSeparators(path).toLower().toStdString();
}
std::string comparable(const std::string& path) { return comparable(QString::fromStdString(path)); }

struct OffsetsWindow : ::testing::Test {
    // temp is declared first because the members are initialised in order of declaration, and
    // offsetsFolder and p both build their paths from it.
    TempFolder temp;
    // The trailing slash lets a page name be appended directly.
    std::string offsetsFolder = temp / "Offsets Pages/";
    FakePlatform p{temp / "Halo/ozo", nativeStyle};
    SecondaryWindow<Offsets> holder{Offsets::factory(p)};

    // A page in the pages' folder, as the platform reads it.
    void writePage(const std::string& name, const std::string& bytes) { p.addFile(offsetsFolder + name, bytes); }

    void SetUp() override
    {
        // Offsets.ini holds the pages' folder followed by CRLF.
        p.addFile(temp / "Halo/ozo/Offsets.ini", offsetsFolder + "\r\n");
        writePage("d40.retail.html", page("D40", "0x0040D000"));
        // The list's entries are lower case, while these file names are in other letters, so the
        // lookup must ignore case.
        writePage("A10.Retail.HTML", page("A10", "0x0010A000"));
    }

    Offsets* open()
    {
        Offsets* w = holder.open();
        // EXPECT rather than ASSERT, so a window that never shows is reported and the window is
        // still returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    static void choose(Offsets* w, const char* map)
    {
        // findText gives -1 for a name not in the list, and setCurrentIndex(-1) then leaves
        // nothing chosen.
        control<QComboBox>(*w, "cboAddress")->setCurrentIndex(control<QComboBox>(*w, "cboAddress")->findText(QString::fromLatin1(map)));
    }
};

} // namespace

TEST_F(OffsetsWindow, OpensEmptyWithNothingChosenAndTheListUnderItsLabel)
{
    Offsets* w = open();
    EXPECT_EQ(w->windowTitle(), "Offsets");
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->currentIndex(), -1);
    EXPECT_TRUE(control<QComboBox>(*w, "cboAddress")->currentText().isEmpty());
    EXPECT_FALSE(control<QComboBox>(*w, "cboAddress")->isEditable());
    // Thirty maps, from "a10" to "wizard". "bitmaps" is not among them.
    ASSERT_EQ(control<QComboBox>(*w, "cboAddress")->count(), 30);
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->itemText(0), "a10");
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->itemText(29), "wizard");
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->findText("bitmaps"), -1);
    EXPECT_EQ(control<QLabel>(*w, "lblAddress")->text(), "Map Offsets :");
    EXPECT_TRUE(control<OffsetsBrowser>(*w, "brwWebBrowser")->document()->isEmpty());
    EXPECT_TRUE(control<OffsetsBrowser>(*w, "brwWebBrowser")->pageFile().isEmpty());
    // The list stands 50 twips from the left. Its top is 15 twips below the label, plus one pixel
    // because a QRect's bottom() is its last row, not the row after it.
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->pos(), QPoint(Twips::toPixels(50), control<QLabel>(*w, "lblAddress")->geometry().bottom() + 1 + Twips::toPixels(15)));
    EXPECT_EQ(control<OffsetsBrowser>(*w, "brwWebBrowser")->pos(), QPoint(0, Twips::toPixels(720)));
    EXPECT_TRUE(p.events.empty());
}

TEST_F(OffsetsWindow, ShowsTheChosenMapsPageWithItsTable)
{
    Offsets* w = open();
    choose(w, "d40");
    EXPECT_EQ(comparable(control<OffsetsBrowser>(*w, "brwWebBrowser")->pageFile()), comparable(offsetsFolder + "d40.retail.html"));
    QTextTable* table = firstTable(control<OffsetsBrowser>(*w, "brwWebBrowser")->document());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(cellText(table, 1, 0), "Scenario");
    EXPECT_EQ(cellText(table, 1, 1), "0x0040D000");

    // By keyboard, and with the file's name in other letters.
    control<QComboBox>(*w, "cboAddress")->setFocus();
    // Home moves the list to its first entry, "a10". That change loads the page whose file name is
    // in mixed case.
    QTest::keyClick(control<QComboBox>(*w, "cboAddress"), Qt::Key_Home);
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->currentText(), "a10");
    EXPECT_EQ(comparable(control<OffsetsBrowser>(*w, "brwWebBrowser")->pageFile()), comparable(offsetsFolder + "A10.Retail.HTML"));
    EXPECT_TRUE(control<OffsetsBrowser>(*w, "brwWebBrowser")->toPlainText().contains("0x0010A000"));
    EXPECT_TRUE(p.events.empty());
}

TEST_F(OffsetsWindow, EnterLoadsThePageAgainAndWithNothingChosenGoesToTheBarePageName)
{
    // A page named with nothing before ".retail.html" is what the Enter key leads to when no map
    // is chosen.
    writePage(".retail.html", "<p>the page of no map</p>");
    Offsets* w = open();
    control<QComboBox>(*w, "cboAddress")->setFocus();
    QTest::keyClick(control<QComboBox>(*w, "cboAddress"), Qt::Key_Return);
    EXPECT_EQ(comparable(control<OffsetsBrowser>(*w, "brwWebBrowser")->pageFile()), comparable(offsetsFolder + ".retail.html"));
    EXPECT_TRUE(control<OffsetsBrowser>(*w, "brwWebBrowser")->toPlainText().contains("the page of no map"));

    choose(w, "d40");
    // The page is rewritten after it was chosen. Enter must read it again and show the new offset
    // rather than a copy already loaded.
    writePage("d40.retail.html", page("D40", "0x0040FFFF"));
    QTest::keyClick(control<QComboBox>(*w, "cboAddress"), Qt::Key_Enter);
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->currentText(), "d40");
    EXPECT_TRUE(control<OffsetsBrowser>(*w, "brwWebBrowser")->toPlainText().contains("0x0040FFFF")) << "read afresh";
    EXPECT_TRUE(p.events.empty());
}

TEST_F(OffsetsWindow, APageThatDoesNotExistGivesAnEmptyViewWithoutAMessage)
{
    Offsets* w = open();
    choose(w, "d40");
    // wizard has no page, so the view empties with no message and no event.
    choose(w, "wizard");
    EXPECT_TRUE(control<OffsetsBrowser>(*w, "brwWebBrowser")->document()->isEmpty());
    EXPECT_TRUE(control<OffsetsBrowser>(*w, "brwWebBrowser")->pageFile().isEmpty());
    EXPECT_TRUE(p.events.empty());

    choose(w, "d40"); // the page shown before comes back
    EXPECT_TRUE(control<OffsetsBrowser>(*w, "brwWebBrowser")->toPlainText().contains("0x0040D000"));
}

TEST_F(OffsetsWindow, NoOffsetsIniOrARemoteAddressSaysSoAndKeepsThePage)
{
    Offsets* w = open();
    choose(w, "d40");
    // Three attempts follow: a choice and an Enter with the ini file gone, then a choice with a
    // web address in it. Each one adds the message, and the d40 page stays shown throughout.
    const Result<> deleted = p.deleteFile(temp / "Halo/ozo/Offsets.ini");
    ASSERT_TRUE(deleted.ok()) << deleted.reason();
    choose(w, "a10");
    QTest::keyClick(control<QComboBox>(*w, "cboAddress"), Qt::Key_Return);
    p.addFile(temp / "Halo/ozo/Offsets.ini", "http://offsets.example/\r\n");
    choose(w, "b30");
    EXPECT_EQ(p.messages(), (std::vector<std::string>{offsetsMissingMessage, offsetsMissingMessage, offsetsMissingMessage}));
    EXPECT_EQ(comparable(control<OffsetsBrowser>(*w, "brwWebBrowser")->pageFile()), comparable(offsetsFolder + "d40.retail.html"));
    EXPECT_TRUE(control<OffsetsBrowser>(*w, "brwWebBrowser")->toPlainText().contains("0x0040D000"));

    // With the file written back, the next choice works and adds no message, so an earlier failure
    // is not remembered.
    p.addFile(temp / "Halo/ozo/Offsets.ini", offsetsFolder + "\r\n"); // tries afresh
    choose(w, "a10");
    EXPECT_EQ(comparable(control<OffsetsBrowser>(*w, "brwWebBrowser")->pageFile()), comparable(offsetsFolder + "A10.Retail.HTML"));
    EXPECT_EQ(p.messages().size(), 3u);
}

TEST_F(OffsetsWindow, LoadsLocalFilesOnlyAndFollowsOnlyLocalLinks)
{
    writePage("style.css", "td { color: red; }");
    writePage("c10.retail.html",
               "<a href=\"d40.retail.html\">next</a> <a href=\"http://offsets.example/d40.html\">web</a>");
    Offsets* w = open();
    choose(w, "c10");
    OffsetsBrowser* browser = control<OffsetsBrowser>(*w, "brwWebBrowser");
    // A relative style sheet is read from the pages' folder. Web addresses for an image or a page
    // give an invalid QVariant.
    EXPECT_EQ(browser->loadResource(QTextDocument::StyleSheetResource, QUrl("style.css")).toByteArray(),
              "td { color: red; }");
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl("http://offsets.example/a.png")).isValid());
    EXPECT_FALSE(browser->loadResource(QTextDocument::HtmlResource, QUrl("https://offsets.example/")).isValid());

    // The web link leaves c10 shown, while the relative link loads d40.
    emit browser->anchorClicked(QUrl("http://offsets.example/d40.html"));
    EXPECT_EQ(comparable(browser->pageFile()), comparable(offsetsFolder + "c10.retail.html"));
    emit browser->anchorClicked(QUrl("d40.retail.html"));
    EXPECT_EQ(comparable(browser->pageFile()), comparable(offsetsFolder + "d40.retail.html"));
}

TEST_F(OffsetsWindow, TheListNamesTheMapOfThePageALinkLeadsTo)
{
    writePage("c10.retail.html", "<a href=\"D40.Retail.html\">d40</a> <a href=\"notes.html\">notes</a>");
    writePage("notes.html", "<a href=\"A10.Retail.HTML\">a10</a>");
    Offsets* w = open();
    choose(w, "c10");
    auto* list = control<QComboBox>(*w, "cboAddress");
    OffsetsBrowser* browser = control<OffsetsBrowser>(*w, "brwWebBrowser");
    struct Step {
        const char* link;
        const char* page;
        const char* listed; // "": no map
    };
    // Each link's letter case differs from the file it reaches. notes.html is not a map's page, so
    // the list shows no map.
    for (const Step& step : {Step{"D40.Retail.html", "d40.retail.html", "d40"}, Step{"notes.html", "notes.html", ""},
                             Step{"A10.Retail.HTML", "A10.Retail.HTML", "a10"}}) {
        emit browser->anchorClicked(QUrl(QString::fromLatin1(step.link)));
        EXPECT_EQ(comparable(browser->pageFile()), comparable(offsetsFolder + step.page)) << step.link;
        EXPECT_EQ(list->currentText().toStdString(), step.listed) << step.link;
    }
    // Following the list is no choice of the player's: the page stays.
    EXPECT_EQ(comparable(browser->pageFile()), comparable(offsetsFolder + "A10.Retail.HTML"));
}

TEST_F(OffsetsWindow, APictureLargerThanAPagesPictureIsLeftOut)
{
    // A page may name a map (hundreds of MiB) as its picture.
    writePage("c10.retail.html", "<img src=\"big.map\"><img src=\"small.png\">");
    // One byte over the limit, so the picture is refused. The small picture below still loads.
    writePage("big.map", std::string(OffsetsBrowser::maxResourceBytes + 1, 'm'));
    writePage("small.png", "png bytes");
    Offsets* w = open();
    choose(w, "c10");
    OffsetsBrowser* browser = control<OffsetsBrowser>(*w, "brwWebBrowser");
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl("big.map")).isValid());
    EXPECT_EQ(browser->loadResource(QTextDocument::ImageResource, QUrl("small.png")).toByteArray(), "png bytes");
}

// An address with a host, or a path through another machine, reaches the
// network on Windows (a UNC path): it is refused like a web page, on every
// platform. On POSIX "//<folder>" and "file:////<folder>" name the local
// folder, so there a refusal also shows that nothing was read.
TEST_F(OffsetsWindow, AddressesThroughAnotherMachineAreRefusedLikeTheWeb)
{
    const std::string folder = QDir::fromNativeSeparators(QString::fromStdString(offsetsFolder)).toStdString();
    // On POSIX, "/" + rooted begins with "//".
    const std::string rooted = folder.front() == '/' ? folder : "/" + folder; // "/C:/..." on Windows
    const std::string addresses[] = {
        "/" + rooted,                          // //tmp/.../Offsets Pages/
        "file:///" + rooted,                   // file:////tmp/...
        "file://offsets-host" + rooted,        // a host
        "file://localhost" + rooted,           // a host all the same
        "\\\\offsets-host\\share\\",           // a network share of Windows
        "\\/offsets-host/share/",             // separators in any mix
    };
    Offsets* w = open();
    choose(w, "d40");
    OffsetsBrowser* browser = control<OffsetsBrowser>(*w, "brwWebBrowser");
    std::size_t refusals = 0;
    // Each address is written to the ini file and both maps are chosen. Each choice adds one
    // message, so after k addresses there are 2k messages.
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        p.addFile(temp / "Halo/ozo/Offsets.ini", address + "\r\n");
        choose(w, "a10");
        EXPECT_EQ(p.messages().size(), ++refusals) << "refused with the viewer's message";
        EXPECT_EQ(comparable(browser->pageFile()), comparable(offsetsFolder + "d40.retail.html")) << "the page stays";
        choose(w, "d40");
        EXPECT_EQ(p.messages().size(), ++refusals);
    }

    // Nor do a page's pictures, style sheets and links go through another machine.
    writePage("style.css", "td { color: red; }");
    const QString sheet = QString::fromStdString(rooted + "style.css");
    // The style sheet exists locally, yet addressing it with an extra leading slash or through a
    // host is refused.
    EXPECT_FALSE(browser->loadResource(QTextDocument::StyleSheetResource, QUrl("file:///" + sheet)).isValid());
    EXPECT_FALSE(browser->loadResource(QTextDocument::StyleSheetResource, QUrl("file://offsets-host" + sheet)).isValid());
    EXPECT_FALSE(browser->loadResource(QTextDocument::StyleSheetResource, QUrl("/" + sheet)).isValid());
    // A link starting with "//" is not followed, so the d40 page stays.
    emit browser->anchorClicked(QUrl(QString::fromStdString("/" + rooted + "A10.Retail.HTML")));
    EXPECT_EQ(comparable(browser->pageFile()), comparable(offsetsFolder + "d40.retail.html"));
    EXPECT_EQ(browser->loadResource(QTextDocument::StyleSheetResource, QUrl("style.css")).toByteArray(),
              "td { color: red; }") << "a local sheet still loads";
}

TEST_F(OffsetsWindow, LaysItselfOutOnResizeAndGivesUpAtSizesThatAreNotPositive)
{
    Offsets* w = open();
    // The layout is checked against these two twips values, kept symbolic rather than assumed in
    // pixels.
    const int margin = Twips::toPixels(100);
    const int strip = Twips::toPixels(675);
    const QSize listSize = control<QComboBox>(*w, "cboAddress")->size();

    w->resize(800, 500);
    // Delivers the resize so the window lays itself out before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(control<QWidget>(*w, "picAddress")->width(), 800);
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->size(), QSize(800 - margin, listSize.height()));
    // The browser fills the width less the margin. Its height is the window height less the strip
    // and the margin.
    EXPECT_EQ(control<OffsetsBrowser>(*w, "brwWebBrowser")->geometry(), QRect(0, Twips::toPixels(720), 800 - margin, 500 - strip - margin));

    // This height would make the browser's height strip + margin − 5 − strip − margin = −5. The
    // width is updated, but the height from the 500-high layout is kept.
    w->resize(300, strip + margin - 5); // too low for the browser: its width follows, its height stays
    QCoreApplication::processEvents();
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->width(), 300 - margin);
    EXPECT_EQ(control<OffsetsBrowser>(*w, "brwWebBrowser")->size(), QSize(300 - margin, 500 - strip - margin));

#ifndef _WIN32
    // Windows keeps a window with a title bar at least as wide as the title
    // bar needs, so a window this narrow exists only elsewhere.
    w->resize(margin - 2, 300); // too narrow: nothing is laid out
    QCoreApplication::processEvents();
    ASSERT_EQ(w->width(), margin - 2);
    EXPECT_EQ(control<QWidget>(*w, "picAddress")->width(), margin - 2);
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->width(), 300 - margin);
    EXPECT_EQ(control<OffsetsBrowser>(*w, "brwWebBrowser")->size(), QSize(300 - margin, 500 - strip - margin));
#endif
}

TEST_F(OffsetsWindow, OpensOnceAndAfterClosingStartsAfresh)
{
    Offsets* w = open();
    choose(w, "d40");
    // Opening again returns the same window with its choice kept.
    EXPECT_EQ(holder.open(), w);
    EXPECT_EQ(control<QComboBox>(*w, "cboAddress")->currentText(), "d40");

    w->close();
    // The closed window is destroyed here, so the next open builds a new one with nothing chosen
    // and an empty view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Offsets* again = open();
    EXPECT_EQ(control<QComboBox>(*again, "cboAddress")->currentIndex(), -1);
    EXPECT_TRUE(control<OffsetsBrowser>(*again, "brwWebBrowser")->document()->isEmpty());
}
