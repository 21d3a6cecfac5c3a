// A file box that takes files dropped from the file manager: which drags it
// takes, which it refuses while they are dragged, and what a drop leaves in
// the box.
#include "actions/steps/ChosenFile.h"
#include "gui/common/NativeNames.h"
#include "platform/desktop/NativeText.h"
#include "support/FakePlatform.h"
#include "support/FileDrags.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ozo::testing {
namespace {

const std::string downloads = hostPath({"Users", "player", "Downloads"});

std::string downloaded(const std::string& name) { return downloads + separator(nativePathStyle()) + name; }

// A name with blanks, an ampersand and accented letters, in the system's own
// 8-bit text (every Western code page holds these letters).
const std::string accented = toNative(QString::fromUtf8("my map & co \xc3\x9cn\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9.map"));

// A map box as the windows have it, beside a downloads folder with maps,
// other files, a folder and a named pipe whose names end in ".map".
class MapBox : public ::testing::Test {
protected:
    MapBox()
    {
        for (const std::string& name :
             {std::string("bloodgulch.map"), std::string("BEAVER CREEK.MAP"), accented, std::string("patch.ppf"),
              std::string("notes.txt"), std::string("bloodgulch.map.txt")})
            platform.addFile(downloaded(name), "bytes");
        platform.addFolder(downloaded("folder.map"));
        platform.addOtherEntry(downloaded("pipe.map"));
        box.setText(QStringLiteral("[Choose a map]"));
        takeFileDrops(platform, steps::mapFileDialog, box);
    }

    FakePlatform platform{hostPath({"Games", "Halo", "ozo"}), nativePathStyle()};
    QLineEdit box;
};

struct DragCase {
    const char* name;
    std::function<QMimeData*()> data;
    Qt::DropActions offered;
    // The file that the box takes (its path with the system's separators);
    // nothing: the drag is refused.
    std::optional<std::string> taken;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

const Qt::DropActions anyAction = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

QMimeData* text(const std::string& words)
{
    auto* data = new QMimeData;
    data->setText(fromNative(words));
    return data;
}

QMimeData* remote(const char* url)
{
    auto* data = new QMimeData;
    data->setUrls({QUrl(QString::fromLatin1(url))});
    return data;
}

const DragCase dragCases[] = {
    {"AMap", [] { return draggedFile(downloaded("bloodgulch.map")); }, anyAction, downloaded("bloodgulch.map")},
    {"AMapNamedInCapitals", [] { return draggedFile(downloaded("BEAVER CREEK.MAP")); }, anyAction,
     downloaded("BEAVER CREEK.MAP")},
    {"AMapNamedWithBlanksAmpersandAndAccents", [] { return draggedFile(downloaded(accented)); }, anyAction,
     downloaded(accented)},
    {"AMapOfferedOnlyAsALink", [] { return draggedFile(downloaded("bloodgulch.map")); }, Qt::LinkAction,
     downloaded("bloodgulch.map")},
    {"TwoMaps",
     [] { return draggedFiles({fromNative(downloaded("bloodgulch.map")), fromNative(downloaded("BEAVER CREEK.MAP"))}); },
     anyAction, std::nullopt},
    {"AFolderNamedLikeAMap", [] { return draggedFile(downloaded("folder.map")); }, anyAction, std::nullopt},
    {"ANamedPipeNamedLikeAMap", [] { return draggedFile(downloaded("pipe.map")); }, anyAction, std::nullopt},
    {"AMapThatIsNotThere", [] { return draggedFile(downloaded("gone.map")); }, anyAction, std::nullopt},
    {"ATextFile", [] { return draggedFile(downloaded("notes.txt")); }, anyAction, std::nullopt},
    {"ATextFileNamedAfterAMap", [] { return draggedFile(downloaded("bloodgulch.map.txt")); }, anyAction, std::nullopt},
    {"APatch", [] { return draggedFile(downloaded("patch.ppf")); }, anyAction, std::nullopt},
    {"PlainTextNamingAMap", [] { return text(downloaded("bloodgulch.map")); }, anyAction, std::nullopt},
    {"AMapOnAnotherComputer", [] { return remote("sftp://server/maps/bloodgulch.map"); }, anyAction, std::nullopt},
    // Taking it as a move would let the file manager delete the map.
    {"AMapOfferedOnlyAsAMove", [] { return draggedFile(downloaded("bloodgulch.map")); }, Qt::MoveAction,
     std::nullopt},
};

class MapBoxDrags : public MapBox, public ::testing::WithParamInterface<DragCase> {};

TEST_P(MapBoxDrags, TakeOneRegularMapFileOnThisComputerAndNothingElse)
{
    const DragCase& c = GetParam();
    const std::unique_ptr<QMimeData> data(c.data());
    const DragAnswer answer = dragAndDrop(box, *data, c.offered);
    const bool taken = c.taken.has_value();
    EXPECT_EQ(answer.enter, taken) << "the cursor shows whether the box takes it";
    EXPECT_EQ(answer.move, taken);
    EXPECT_EQ(answer.drop, taken);
    if (taken) {
        EXPECT_EQ(box.text().toStdString(), fromNative(*c.taken).toStdString());
        EXPECT_NE(answer.dropAction, Qt::MoveAction) << "the file manager would delete the file";
    } else {
        EXPECT_EQ(box.text(), QStringLiteral("[Choose a map]")) << "a refused drop changes nothing";
    }
    EXPECT_TRUE(platform.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Drags, MapBoxDrags, ::testing::ValuesIn(dragCases),
                         [](const ::testing::TestParamInfo<DragCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MapBox, LooksAtTheFileAgainWhenItIsDropped)
{
    const std::unique_ptr<QMimeData> data(draggedFile(downloaded("bloodgulch.map")));
    QDragEnterEvent enter(box.rect().center(), anyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    ASSERT_TRUE(enter.isAccepted());
    ASSERT_TRUE(platform.deleteFile(downloaded("bloodgulch.map")));
    QDropEvent drop(QPointF(box.rect().center()), anyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(box.text(), QStringLiteral("[Choose a map]"));
}

// As with "...": a name that the system's code page cannot hold (Greek on a
// Western Windows) is refused with the dialog's message; elsewhere it is taken.
TEST_F(MapBox, ANameTheCodePageCannotHoldIsRefusedAsTheDialogRefusesIt)
{
    const QString path = fromNative(downloads) + QDir::separator() + QStringLiteral("\u03a9mega.map");
    const std::optional<std::string> native = toNativeExact(path);
    if (native)
        platform.addFile(*native, "bytes");
    const std::unique_ptr<QMimeData> data(draggedFiles({path}));
    const DragAnswer answer = dragAndDrop(box, *data);
    EXPECT_TRUE(answer.enter) << "its kind is right; the drop tells what is wrong";
    if (native) {
        EXPECT_EQ(box.text(), path);
        EXPECT_TRUE(platform.messages().empty());
    } else {
        EXPECT_EQ(box.text(), QStringLiteral("[Choose a map]"));
        EXPECT_EQ(platform.messages(), std::vector<std::string>{unrepresentableNameMessage(path)});
    }
}

} // namespace
} // namespace ozo::testing
