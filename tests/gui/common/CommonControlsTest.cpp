// The shared pieces of the windows: twips, the fonts, the push button's
// pressed state, the frame's check box, the once-only secondary window and
// the pictures.
#include "gui/common/ButtonPlus.h"
#include "gui/common/Fonts.h"
#include "gui/common/FramePlus.h"
#include "gui/common/Icons.h"
#include "gui/common/SecondaryWindow.h"
#include "gui/common/SplashLogo.h"
#include "gui/common/StoredPictures.h"
#include "gui/common/Twips.h"
#include "support/WindowTestSupport.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QResource>
#include <QSignalSpy>
#include <QStyleOptionGroupBox>
#include <QTest>

namespace ozo::testing {
namespace {

// --- Twips ---

struct TwipsCase {
    // The length to convert. One inch is 1440 twips, so 15 twips at 96 dpi is 15 × 96 / 1440 = 1
    // pixel, and 975 at 120 dpi is 81.25, which is expected to round to 81.
    int twips;
    double dpi;
    int pixels;
};

// The case's value as GoogleTest prints it (and CTest's list of tests shows
// it), instead of its bytes.
void PrintTo(const TwipsCase& c, std::ostream* os)
{
    *os << c.twips << " twips at " << c.dpi << " dpi round to " << c.pixels << " px";
}

// The test's name, from the length and the resolution: "Twips975_At120Dpi".
std::string twipsCaseName(const ::testing::TestParamInfo<TwipsCase>& info)
{
    // The dpi is cast to int because GoogleTest names may hold only letters, digits and
    // underscores. A fractional dpi would otherwise put a "." into the name.
    return "Twips" + std::to_string(info.param.twips) + "_At" + std::to_string(static_cast<int>(info.param.dpi)) +
           "Dpi";
}

class TwipsToPixels : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsToPixels, RoundToTheNearestPixel)
{
    EXPECT_EQ(Twips::toPixels(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

// Cases 7 and 8 at 96 dpi fall on either side of half a pixel: 0.467 is expected to round to 0,
// and 0.533 to 1. Zero twips must stay zero.
INSTANTIATE_TEST_SUITE_P(Lengths, TwipsToPixels,
                         ::testing::Values(TwipsCase{15, 96, 1}, TwipsCase{1440, 96, 96}, TwipsCase{8295, 96, 553},
                                           TwipsCase{7, 96, 0}, TwipsCase{8, 96, 1}, TwipsCase{1440, 144, 144},
                                           TwipsCase{975, 120, 81}, TwipsCase{0, 96, 0}),
                         twipsCaseName);

TEST(Twips, RectanglesConvertEachSide)
{
    // Each of the four values is converted on its own. At 96 dpi, 240 → 16, 120 → 8, 1575 → 105
    // and 375 → 25. Doubling the dpi to 192 doubles every one of them.
    EXPECT_EQ(Twips::rect(240, 120, 1575, 375, 96), QRect(16, 8, 105, 25));
    EXPECT_EQ(Twips::rect(240, 120, 1575, 375, 192), QRect(32, 16, 210, 50));
}

// --- Fonts ---

TEST(Fonts, OnlyInstalledFamiliesAreNamedInTheirOrder)
{
    // Real installed names are needed as the present families. With fewer than two fonts the
    // assertion stops the test rather than building cases from absent entries.
    const QStringList installed = QFontDatabase::families();
    ASSERT_GE(installed.size(), 2);
    const QString first = installed.at(0), second = installed.at(1);
    // Both names are expected to be absent from any installed list, so they stand for faces that
    // must be dropped.
    const QString missing = QStringLiteral("No Such Face 5e1f"), alsoMissing = QStringLiteral("Halo Not Here");
    struct Case {
        QStringList asked, named;
    };
    const Case cases[] = {
        {{missing, second, alsoMissing, first}, {second, first}},
        {{first, missing}, {first}},
        // The name as the list gives it, whatever its letters' case.
        {{missing, first.toUpper()}, {first.toUpper()}},
        // None installed: the list is left to the system's own stand-ins.
        {{missing, alsoMissing}, {missing, alsoMissing}},
    };
    // The message prints the asked list, so a failure shows which case it came from.
    for (const Case& c : cases)
        EXPECT_EQ(fonts::installedFamilies(c.asked), c.named) << c.asked.join(QLatin1String(", ")).toStdString();
}

TEST(Fonts, TheWindowsFontsAreFoundAtTheirSizes)
{
    // For each font, QFontInfo reports the face actually resolved. That face must be one of the
    // font's own families, compared without regard to case.
    const QFont fonts[] = {fonts::standard(), fonts::halo(), fonts::arial(12, true), fonts::fixedPitch(19, true)};
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        ASSERT_FALSE(font.families().isEmpty());
        // The face used is one the font names: a stand-in of ours, not
        // whatever the system would pick.
        EXPECT_TRUE(font.families().contains(QFontInfo(font).family(), Qt::CaseInsensitive))
            << QFontInfo(font).family().toStdString();
    }
    EXPECT_DOUBLE_EQ(fonts::standard().pointSizeF(), 8.25);
    EXPECT_EQ(fonts::fixedPitch(19, true).pixelSize(), 19);
    EXPECT_TRUE(fonts::halo().bold());
}

// --- ButtonPlus ---

TEST(ButtonPlus, APressReportsItselfButLeavesThePressedStateToTheProgram)
{
    ButtonPlus button(QStringLiteral("Change RS names"), ButtonPlus::Look::Text);
    // The button is given an explicit pressed state first. The click below must still report
    // itself through clicked without changing that state.
    button.setPressedState(false);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    button.resize(100, 25);
    button.show();

    click(&button);
    EXPECT_EQ(clicks.count(), 1);
    // The click was seen once, yet the state stays false. Only flipPressedState changes it, which
    // the following steps check in both directions, with a click between them that leaves true
    // untouched.
    EXPECT_FALSE(button.pressedState());

    button.flipPressedState();
    EXPECT_TRUE(button.pressedState());
    click(&button);
    EXPECT_TRUE(button.pressedState());
    button.flipPressedState();
    EXPECT_FALSE(button.pressedState());
}

TEST(ButtonPlus, WithoutAPressedStateItIsNeverPressedIn)
{
    ButtonPlus button(QStringLiteral("Save map"), ButtonPlus::Look::Text);
    button.resize(100, 25);
    button.show();
    click(&button);
    // A button that is never given a pressed state is not checkable, so a click cannot leave it
    // pressed in.
    EXPECT_FALSE(button.isCheckable());
    EXPECT_FALSE(button.pressedState());
}

// --- FramePlus ---

struct PlayFrame {
    // Both buttons are created before addCheckBox, so the tests check that adding the check box
    // locks controls that already exist.
    PlayFrame()
    {
        frame.resize(200, 120);
        first = new QPushButton(QStringLiteral("Sentinel"), &frame);
        second = new QPushButton(QStringLiteral("Halo"), &frame);
        frame.addCheckBox();
        frame.show();
    }
    // True only when both buttons match the expected state. If either one differs, it returns
    // false.
    bool buttonsEnabled(bool expected) const { return first->isEnabled() == expected && second->isEnabled() == expected; }

    // The buttons are children of frame and are deleted with it, so the two raw pointers own
    // nothing.
    FramePlus frame{QStringLiteral("Play :")};
    QPushButton* first;
    QPushButton* second;
};

TEST(FramePlus, ACheckBoxFrameStartsUntickedWithItsControlsLocked)
{
    PlayFrame play;
    EXPECT_TRUE(play.frame.hasCheckBox());
    EXPECT_FALSE(play.frame.checkBoxValue());
    EXPECT_TRUE(play.buttonsEnabled(false));
    // A control put into the frame later is locked as well.
    auto* late = new QPushButton(QStringLiteral("CE Spy"), &play.frame);
    late->show();
    EXPECT_FALSE(late->isEnabled());
}

TEST(FramePlus, TheUsersTickUnlocksAndUntickLocks)
{
    PlayFrame play;
    // A click on the check box in the title.
    QStyleOptionGroupBox option;
    // The option is filled as the style would fill it to paint the frame, with the check box,
    // label and frame sub-controls and the title text. This lets subControlRect return the
    // rectangle where the box is actually drawn.
    option.initFrom(&play.frame);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.text = play.frame.title();
    const QRect box =
        play.frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &play.frame);
    // Stops the test if the style draws no check box there, since clicking an empty rectangle
    // would test nothing.
    ASSERT_FALSE(box.isEmpty());
    QTest::mouseClick(&play.frame, Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_TRUE(play.frame.checkBoxValue());
    EXPECT_TRUE(play.buttonsEnabled(true));

    // A second click at the same point unticks the box and locks the buttons again.
    QTest::mouseClick(&play.frame, Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_FALSE(play.frame.checkBoxValue());
    EXPECT_TRUE(play.buttonsEnabled(false));
}

TEST(FramePlus, TheProgramCanUntickIt)
{
    PlayFrame play;
    play.frame.setCheckBoxValue(true);
    EXPECT_TRUE(play.buttonsEnabled(true));
    play.frame.setCheckBoxValue(false);
    EXPECT_FALSE(play.frame.checkBoxValue());
    EXPECT_TRUE(play.buttonsEnabled(false));
}

TEST(FramePlus, AFrameWithoutCheckBoxLeavesItsControlsAlone)
{
    FramePlus frame(QStringLiteral("Shortcuts :"));
    auto* button = new QPushButton(QStringLiteral("HMT"), &frame);
    frame.show();
    EXPECT_FALSE(frame.hasCheckBox());
    EXPECT_TRUE(button->isEnabled());
    // With no check box, setting its value to false must not disable the frame's children.
    frame.setCheckBoxValue(false);
    EXPECT_TRUE(button->isEnabled());
}

// --- SecondaryWindow ---

class CountingWindow : public QWidget {
public:
    // Qt::Window makes it a separate top-level window even though it has an owner as its parent.
    explicit CountingWindow(QWidget* owner) : QWidget(owner, Qt::Window) {}
    // The static members are shared by every instance and persist from one test to the next, so
    // the fixture resets them.
    static inline int loads = 0;
    static inline bool refuse = false;
    // Counts calls to the load step and records whether the window was still hidden when it ran.
    // It returns false when refuse is set, and the tests expect open then to yield no window.
    bool Form_Load()
    {
        ++loads;
        loadedWhileHidden = !isVisible();
        return !refuse;
    }
    bool loadedWhileHidden = false;
};

class SecondaryWindowTest : public ::testing::Test {
protected:
    SecondaryWindowTest()
    {
        CountingWindow::loads = 0;
        CountingWindow::refuse = false;
        // The owner is shown before any secondary window is opened with it as parent.
        owner.show();
    }
    // Windows closed during the test are destroyed here. This happens before the members holder
    // and owner are destroyed, in reverse order of declaration.
    ~SecondaryWindowTest() override { destroyClosedWindows(); }

    QWidget owner;
    // The factory builds each new window with whatever owner open passes to it.
    SecondaryWindow<CountingWindow> holder{[](QWidget* o) { return new CountingWindow(o); }};
};

TEST_F(SecondaryWindowTest, OpensOnceAndLoadsBeforeShowing)
{
    CountingWindow* first = holder.open(&owner);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->loadedWhileHidden);
    EXPECT_EQ(first->parentWidget(), &owner);

    EXPECT_EQ(holder.open(&owner), first);
    // Once a window exists, open returns that same window even when given no owner, and the load
    // step is not run again.
    EXPECT_EQ(holder.open(nullptr), first);
    EXPECT_EQ(CountingWindow::loads, 1);
    EXPECT_TRUE(holder.isOpen());
}

TEST_F(SecondaryWindowTest, ClosingDestroysItAndTheNextOpeningLoadsAgain)
{
    // QPointer is used because the closed window is deleted later. The pointer becomes null once
    // that happens, which the test checks at the end.
    QPointer<CountingWindow> first = holder.open(&owner);
    first->close();
    // The holder forgets the window as soon as it is closed, before the window is actually
    // destroyed.
    EXPECT_FALSE(holder.isOpen());
    EXPECT_EQ(holder.window(), nullptr);
    destroyClosedWindows();
    EXPECT_TRUE(first.isNull());

    CountingWindow* second = holder.open(&owner);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(CountingWindow::loads, 2);
}

TEST_F(SecondaryWindowTest, OpeningRightAfterClosingMakesANewWindow)
{
    // The closed window is still waiting to be destroyed.
    QPointer<CountingWindow> first = holder.open(&owner);
    first->close();
    QPointer<CountingWindow> second = holder.open(&owner);
    // The window that is closing but not yet destroyed is not reused. A second, distinct window is
    // created and becomes the holder's window.
    EXPECT_NE(second.data(), first.data());
    destroyClosedWindows();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(holder.window(), second.data());
    EXPECT_TRUE(second->isVisible());
}

TEST_F(SecondaryWindowTest, ALoadStepThatRefusesLeavesNoWindow)
{
    CountingWindow::refuse = true;
    // When the load step refuses, open returns null, and no CountingWindow is left among the
    // owner's children.
    EXPECT_EQ(holder.open(&owner), nullptr);
    EXPECT_FALSE(holder.isOpen());
    EXPECT_TRUE(owner.findChildren<CountingWindow*>().isEmpty());
}

// --- Pictures ---

QImage render(icons::Picture picture, int size = 48)
{
    // Converted to ARGB32 so that alpha can be read pixel by pixel and images are compared in one
    // format.
    return icons::pixmap(picture, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts the pixels with any alpha above zero, meaning pixels that were painted at all.
int paintedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

TEST(Icons, EveryPictureIsDrawnAndNoTwoAreAlike)
{
    const auto& pictures = icons::allPictures();
    std::vector<QImage> images;
    for (icons::Picture picture : pictures) {
        QImage image = render(picture);
        EXPECT_EQ(image.size(), QSize(48, 48));
        // More than a dot, and not a plain square of one colour.
        EXPECT_GT(paintedPixels(image), 48 * 48 / 5) << "picture " << static_cast<int>(picture);
        // The central 32 × 32 square is converted to an indexed image. More than two colours in
        // its table means the picture is not a flat fill or a two-tone outline.
        EXPECT_GT(image.copy(8, 8, 32, 32).convertToFormat(QImage::Format_Indexed8).colorCount(), 2)
            << "picture " << static_cast<int>(picture);
        // Each picture is compared with every picture drawn before it, so any two identical
        // pictures are caught.
        for (const QImage& other : images)
            EXPECT_NE(image, other) << "picture " << static_cast<int>(picture);
        images.push_back(image);
    }
}

TEST(Icons, IconsDrawAtTheSizeAskedForAndGreyWhenDisabled)
{
    const QIcon icon = icons::icon(icons::Picture::HMT);
    // The sizes include one that is not a multiple of 16. The pixmap must come back at exactly the
    // size requested.
    for (int size : {16, 32, 81}) {
        const QPixmap drawn = icon.pixmap(QSize(size, size));
        EXPECT_EQ(drawn.size(), QSize(size, size));
    }
    const QImage normal = icon.pixmap(QSize(32, 32), QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
    // Both images are converted to the same format before comparing. The disabled image must
    // differ from the normal one in its pixels.
    EXPECT_NE(normal.convertToFormat(QImage::Format_ARGB32), disabled.convertToFormat(QImage::Format_ARGB32));
}

TEST(Icons, TheSplashLogoFillsItsSize)
{
    const QImage logo = icons::splashLogo(QSize(457, 247)).toImage();
    EXPECT_EQ(logo.size(), QSize(457, 247));
    // A corner pixel and one near the middle must differ, so the logo is not one flat colour.
    EXPECT_NE(logo.pixel(5, 5), logo.pixel(228, 100));
}

} // namespace
} // namespace ozo::testing

// Start-up shows stored pictures instead of drawing them: each must be what
// the drawing gives (fonts differ on Windows, so the comparison is made
// where the pictures are made).
#ifndef _WIN32
TEST(StoredPictures, TheSplashLogoIsTheDrawing)
{
    // Both sides are converted to RGB32, so alpha plays no part in the comparison. The drawing is
    // made at the stored picture's own size.
    const QImage stored = QImage(QString::fromLatin1(ozo::icons::storedSplashLogo)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stored.isNull());
    const QImage drawn = ozo::icons::drawSplashLogo(stored.size(), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(drawn, stored) << "run scripts/make-stored-pictures and commit the pictures";
    EXPECT_EQ(ozo::icons::splashLogo(stored.size(), 1.0).toImage().convertToFormat(QImage::Format_RGB32), stored);
}

TEST(StoredPictures, EveryStoredPictureIsTheDrawing)
{
    // A picture is shown before the file is opened, for the same reason as in the next test.
    ozo::icons::pixmap(ozo::icons::Picture::Program, 16);
    QFile file(QString::fromLatin1(ozo::icons::storedPicturesFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The stored file must match, byte for byte, what drawStoredPictures produces now. Each
    // picture shown at start-up must then equal a fresh drawing in both format and pixels.
    EXPECT_TRUE(file.readAll() == ozo::icons::drawStoredPictures())
        << "run scripts/make-stored-pictures and commit the pictures";
    for (const auto& stored : ozo::icons::storedPictures()) {
        const QImage shown = ozo::icons::pixmap(stored.picture, stored.size).toImage();
        const QImage drawn = ozo::icons::drawPixmap(stored.picture, stored.size).toImage();
        EXPECT_EQ(shown.format(), drawn.format()) << "picture " << static_cast<int>(stored.picture);
        EXPECT_EQ(shown, drawn) << "picture " << static_cast<int>(stored.picture) << " at " << stored.size;
    }
}
#endif

// Read in place, the stored pictures must be kept as they are.
TEST(StoredPictures, AreKeptUncompressedAndWhole)
{
    // Showing a picture puts the pictures among the resources.
    ozo::icons::pixmap(ozo::icons::Picture::Program, 16);
    // Both stored resources must exist and must be kept without compression.
    for (const char* name : {ozo::icons::storedSplashLogo, ozo::icons::storedPicturesFile}) {
        const QResource resource(QString::fromLatin1(name));
        ASSERT_TRUE(resource.isValid()) << name;
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression) << name;
    }
    // The total expects four bytes per pixel for each square picture, so a 16 px picture adds 16 ×
    // 16 × 4 = 1024 bytes. The cast happens before multiplying, so each product is computed in
    // qsizetype.
    qsizetype total = 0;
    for (const auto& stored : ozo::icons::storedPictures())
        total += qsizetype(stored.size) * stored.size * 4;
    EXPECT_EQ(QResource(QString::fromLatin1(ozo::icons::storedPicturesFile)).size(), total);
}
