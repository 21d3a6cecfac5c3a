// Names between the windows and the steps: the application folder at
// start-up, names the player types or chooses, and the font of the program's
// message boxes.
#include "app/Startup.h"
#include "gui/common/Fonts.h"
#include "gui/common/NativeNames.h"
#include "gui/maps/MapWindows.h"
#include "gui/ppf/PpfWindows.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/NativeText.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#ifdef _WIN32
#include <windows.h>
#else
#include "support/TempFolder.h"

#include <QFile>

#include <filesystem>
#endif

namespace ozo::testing {
namespace {

// Whether the system's 8-bit text can hold a letter (UTF-8 holds every
// letter; code page 1252 holds "ë" but not "Ω").
bool holds(const QString& letters) { return toNativeExact(letters).has_value(); }

TEST(StartupFolder, TheApplicationFolderIsInTheSystemsEightBitText)
{
    const QString folder = QStringLiteral("C:/Games/Halo Zo\u00EB/ozo");
    auto native = applicationFolderFrom(folder);
    ASSERT_TRUE(native) << "ë is a letter of the system's 8-bit text";
    EXPECT_EQ(fromNative(*native), QDir::toNativeSeparators(folder));
#ifdef _WIN32
    ASSERT_EQ(GetACP(), 1252u) << "the tests run with code page 1252, which holds ë";
    EXPECT_EQ(*native, "C:\\Games\\Halo Zo\xEB\\ozo") << "one byte 0xEB, not UTF-8";
#else
    EXPECT_EQ(*native, "C:/Games/Halo Zo\xC3\xAB/ozo");
#endif
}

TEST(StartupFolder, AFolderNameTheSystemCannotHoldIsRefusedByName)
{
    const QString folder = QStringLiteral("C:/Games/Halo \u03A9mega/ozo");
    if (holds(QStringLiteral("\u03A9"))) {
        EXPECT_TRUE(applicationFolderFrom(folder));
        return;
    }
    EXPECT_FALSE(applicationFolderFrom(folder));
    const std::string message = unusableApplicationFolderMessage(folder);
    EXPECT_NE(message.find("Halo ?mega"), std::string::npos) << message;
}

#ifndef _WIN32
// Linux: a game folder whose name's bytes are not UTF-8 ("Halo" and the byte
// 0xFF) reaches Qt with a replacement character; start-up refuses it with the
// message for an unusable folder, naming it, instead of working from a
// folder that does not exist.
TEST(StartupFolder, AFolderNameThatIsNotUtf8IsRefusedByName)
{
    TempFolder t;
    const std::string game = t.str() + "/Halo\xFF";
    const std::string app = game + "/ozo";
    ASSERT_TRUE(std::filesystem::create_directories(app));
    const QString programFolder = QFile::decodeName(QByteArray::fromStdString(app));
    ASSERT_TRUE(programFolder.contains(QChar::ReplacementCharacter)) << "Qt shows the byte as a replacement character";

    EXPECT_FALSE(applicationFolderFrom(programFolder));
    const std::string message = unusableApplicationFolderMessage(programFolder);
    EXPECT_NE(message.find("\"" + t.str() + "/Halo?/ozo\""), std::string::npos) << message;

    // A folder that does hold the replacement character itself is taken.
    const std::string real = t.str() + "/Halo \xEF\xBF\xBD/ozo";
    ASSERT_TRUE(std::filesystem::create_directories(real));
    EXPECT_EQ(applicationFolderFrom(QFile::decodeName(QByteArray::fromStdString(real))), real);
}
#endif

struct TypedName {
    const char* name; // the test's name: what the typed name holds
    QString text;
    bool refused;
};

// The case's value as GoogleTest prints it (and CTest's list of tests shows
// it), instead of its bytes: the typed name, every letter beyond ASCII as
// <U+XXXX>, so that the list reads the same on every system.
void PrintTo(const TypedName& c, std::ostream* os)
{
    *os << "typed \"";
    for (QChar letter : c.text) {
        if (letter.unicode() >= 0x20 && letter.unicode() < 0x7F)
            *os << static_cast<char>(letter.unicode());
        else
            *os << "<U+" << QString::number(letter.unicode(), 16).toUpper().rightJustified(4, u'0').toStdString() << '>';
    }
    *os << '"';
}

class TypedNames : public ::testing::TestWithParam<TypedName> {};

// A name typed into "Set a map" reaches the step whole, or is refused with
// one message before anything runs.
TEST_P(TypedNames, ReachTheStepWholeOrAreRefusedByName)
{
    const TypedName& c = GetParam();
    FakePlatform p{installedFolder};
    frmSet window(p);
    control<QLineEdit>(window, "Text1")->setText(c.text);
    control<QComboBox>(window, "Combo3")->setCurrentIndex(0);
    click(control<ButtonPlus>(window, "Command5"));
    if (c.refused) {
        ASSERT_EQ(p.messages().size(), 1u);
        EXPECT_NE(p.messages()[0].find("cannot be used"), std::string::npos) << p.messages()[0];
    } else {
        // The step itself looked at the name (and found no such file).
        ASSERT_EQ(p.messages().size(), 1u);
        EXPECT_EQ(p.messages()[0], "Can't find the file \"" + toNative(c.text) + "\".");
    }
    EXPECT_TRUE(p.commands().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, TypedNames,
    ::testing::Values(TypedName{"Plain", QStringLiteral("C:\\Maps\\Halo Zo\u00EB.map"), false},
                      TypedName{"Question", QStringLiteral("C:\\Maps\\what?.map"), true},
                      TypedName{"Star", QStringLiteral("/home/p/maps/*.map"), true},
                      // A ? in a folder is no wildcard of copy's; the file does not exist.
                      TypedName{"QuestionInFolder", QStringLiteral("C:\\odd?folder\\a.map"), false},
                      TypedName{"Omega", QStringLiteral("C:\\Maps\\\u03A9mega.map"), !holds(QStringLiteral("\u03A9"))}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TypedNames, AListEntryOrAnOutputNameTheSystemCannotHoldIsRefused)
{
    if (holds(QStringLiteral("\u03A9")))
        GTEST_SKIP() << "this system's 8-bit text holds every letter (UTF-8)";
    FakePlatform p{installedFolder};
    frmMakePPF window(p);
    control<QLineEdit>(window, "Text1")->setText(QStringLiteral("C:\\Maps\\bloodgulch.map"));
    control<QComboBox>(window, "Combo2")->setCurrentIndex(0);
    control<QLineEdit>(window, "Text2")->setText(QStringLiteral("\u03A9mega"));
    click(control<ButtonPlus>(window, "ButtonPlus2"));
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_NE(p.messages()[0].find("\"?mega\" cannot be used"), std::string::npos) << p.messages()[0];
    EXPECT_TRUE(p.commands().empty());
}

// The program's message boxes speak in the windows' standard font, not in
// the system's message font.
TEST(MessageBoxes, UseTheWindowsStandardFont)
{
    setUpApplication();
    DesktopPlatform platform(installedFolder);
    QString family, text;
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text() == QLatin1String("bloodgulch is original")) {
                    family = QFontInfo(label->font()).family();
                    text = label->text();
                }
            }
            box->accept();
        }
    });
    platform.showMessage("bloodgulch is original");
    ASSERT_EQ(text, "bloodgulch is original");
    EXPECT_EQ(family.toStdString(), QFontInfo(fonts::standard()).family().toStdString());
    QApplication::setFont(QFont());
}

} // namespace
} // namespace ozo::testing
