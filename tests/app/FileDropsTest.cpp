// Files dropped from the file manager on the file boxes of the real windows:
// the patch box of the PPF window, "Modified Map" of Make a PPF, the map box
// of Set a map and of CE Mode. Each takes a file of its own kind, refuses
// every other drag, and takes a dropped file exactly as one chosen with its
// "..." button.
#include "app/CE.h"
#include "app/MainWindows.h"
#include "gui/maps/MapWindows.h"
#include "gui/ppf/PpfWindows.h"
#include "platform/desktop/NativeText.h"
#include "support/FakePlatform.h"
#include "support/FileDrags.h"
#include "support/WindowTestSupport.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ozo::testing {
namespace {

const std::string game = hostPath({"Games", "Halo"});
const std::string downloads = hostPath({"Users", "player", "Downloads"});

std::string downloaded(const std::string& name) { return downloads + separator(nativePathStyle()) + name; }

// A game installed as most players have it (on the test's own system), a
// Halo CE location on record and a downloads folder.
struct Installed {
    Installed()
    {
        const char sep = separator(nativePathStyle());
        const std::string app = game + sep + "ozo";
        platform.addFolder(app + sep + "RapidSwitch");
        platform.addFolder(app + sep + "ppf");
        platform.addFile(game + sep + "maps" + sep + "bloodgulch.map", "map");
        platform.addFile(app + sep + "CE.ini", hostPath({"Halo CE", "haloce.exe"}) + "\r\n");
        platform.addFolder(downloads);
    }
    FakePlatform platform{hostPath({"Games", "Halo", "ozo"}), nativePathStyle()};
    MainWindows windows{platform};
};

// A window with a file box, ready for its action button: a map chosen and,
// for Make a PPF, the patch's name typed.
struct FileBox {
    const char* window;
    const char* kind;       // the extension of the files it takes
    const char* otherKind;  // a file kind that it refuses
    const char* box;
    const char* browse;     // its "..." button
    const char* action;
    std::function<std::unique_ptr<QWidget>(Installed&)> open;
};

void PrintTo(const FileBox& b, std::ostream* os) { *os << b.window << "." << b.box; }

// The window opened on the installed game, with bloodgulch chosen in its map list.
template <class Window>
std::unique_ptr<QWidget> withMapChosen(Installed& in, const char* combo)
{
    auto window = std::make_unique<Window>(in.platform);
    control<QComboBox>(*window, combo)->setCurrentText(QStringLiteral("bloodgulch"));
    return window;
}

const FileBox fileBoxes[] = {
    {"frmppf", ".ppf", ".map", "Text1", "Command6", "Command1",
     [](Installed& in) { return withMapChosen<frmppf>(in, "Combo2"); }},
    {"frmMakePPF", ".map", ".ppf", "Text1", "ButtonPlus1", "ButtonPlus2",
     [](Installed& in) {
         auto window = withMapChosen<frmMakePPF>(in, "Combo2");
         control<QLineEdit>(*window, "Text2")->setText(QStringLiteral("mymod.ppf"));
         return window;
     }},
    {"frmSet", ".map", ".ppf", "Text1", "Command3", "Command5",
     [](Installed& in) { return withMapChosen<frmSet>(in, "Combo3"); }},
    {"CE", ".map", ".ppf", "Text1", "Command3", "Command5",
     [](Installed& in) {
         auto window = std::make_unique<CE>(in.platform, in.windows);
         window->Form_Load();
         return std::unique_ptr<QWidget>(std::move(window));
     }},
};

class FileBoxDrops : public ::testing::TestWithParam<FileBox> {
protected:
    ~FileBoxDrops() override
    {
        window.reset();
        destroyClosedWindows();
    }

    QLineEdit& box() { return *control<QLineEdit>(*window, GetParam().box); }

    // A file of the downloads folder.
    std::string file(const std::string& title, const char* kind)
    {
        const std::string path = downloaded(title + kind);
        installed.platform.addFile(path, "bytes");
        return path;
    }

    Installed installed;
    std::unique_ptr<QWidget> window = GetParam().open(installed);
};

TEST_P(FileBoxDrops, TakeAFileOfTheirKindAndRefuseEveryOtherDrag)
{
    const FileBox& b = GetParam();
    const QString before = box().text();
    // Blanks, an ampersand and accented letters, in the system's own 8-bit text.
    const std::string own = file(toNative(QString::fromUtf8("my mod & co \xc3\x9cn\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9")), b.kind);
    const std::string capitals = file("MYMOD", QString::fromLatin1(b.kind).toUpper().toLatin1().constData());
    const std::string other = file("mymod", b.otherKind);
    const std::string notes = file("notes", ".txt");

    struct Refused {
        const char* what;
        std::unique_ptr<QMimeData> data;
    };
    Refused refused[] = {
        {"a file of another kind", std::unique_ptr<QMimeData>(draggedFile(other))},
        {"a text file", std::unique_ptr<QMimeData>(draggedFile(notes))},
        {"two files of its kind", std::unique_ptr<QMimeData>(draggedFiles({fromNative(own), fromNative(capitals)}))},
        {"a folder", std::unique_ptr<QMimeData>(draggedFile(downloads))},
        {"plain text", std::make_unique<QMimeData>()},
    };
    refused[4].data->setText(fromNative(own));
    for (const Refused& r : refused) {
        const DragAnswer answer = dragAndDrop(box(), *r.data);
        EXPECT_FALSE(answer.enter || answer.move || answer.drop) << r.what;
        EXPECT_EQ(box().text(), before) << r.what << " changes nothing";
    }

    for (const std::string& taken : {own, capitals}) {
        const std::unique_ptr<QMimeData> data(draggedFile(taken));
        const DragAnswer answer = dragAndDrop(box(), *data);
        EXPECT_TRUE(answer.enter && answer.move && answer.drop) << taken;
        EXPECT_EQ(answer.dropAction, Qt::CopyAction) << "taken as a copy, never moved";
        EXPECT_EQ(box().text().toStdString(), fromNative(taken).toStdString());
    }
    EXPECT_TRUE(installed.platform.messages().empty());
}

// What the window says and does after its action button, with the file
// chosen by "..." or dropped.
struct AfterAction {
    QString box;
    std::vector<std::string> messages;
    std::vector<std::string> commandLines;
};

// A file named with ? or * (Linux allows it) is refused by the action with
// the message that refuses it when it is chosen with "...".
TEST_P(FileBoxDrops, ADroppedFileIsTakenAsOneChosenWithBrowse)
{
    const FileBox& b = GetParam();
    for (const char* title : {"my?mod", "my*mod"}) {
        auto afterAction = [&](const std::function<void(Installed&, QWidget&)>& choose) {
            Installed in;
            in.platform.addFile(downloaded(title + std::string(b.kind)), "bytes");
            std::unique_ptr<QWidget> w = b.open(in);
            choose(in, *w);
            click(control(*w, b.action));
            AfterAction after{control<QLineEdit>(*w, b.box)->text(), in.platform.messages(),
                              in.platform.commandLines()};
            w.reset();
            destroyClosedWindows();
            return after;
        };
        const AfterAction browsed = afterAction([&](Installed& in, QWidget& w) {
            in.platform.dialogResults.push_back(downloaded(title + std::string(b.kind)));
            click(control(w, b.browse));
        });
        const AfterAction dropped = afterAction([&](Installed&, QWidget& w) {
            const std::unique_ptr<QMimeData> data(draggedFile(downloaded(title + std::string(b.kind))));
            EXPECT_TRUE(dragAndDrop(*control(w, b.box), *data).drop) << title;
        });
        EXPECT_EQ(dropped.box, browsed.box) << title;
        EXPECT_EQ(dropped.messages, browsed.messages) << title;
        EXPECT_EQ(dropped.commandLines, browsed.commandLines) << title;
        ASSERT_EQ(dropped.messages.size(), 1u) << title;
        EXPECT_NE(dropped.messages[0].find("? and * in a file name"), std::string::npos) << dropped.messages[0];
        EXPECT_TRUE(dropped.commandLines.empty()) << title;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FileBoxDrops, ::testing::ValuesIn(fileBoxes),
                         [](const ::testing::TestParamInfo<FileBox>& testInfo) { return std::string(testInfo.param.window); });

} // namespace
} // namespace ozo::testing
