#include "gui/shortcuts/ToolButtons.h"

#include "core/SettingFiles.h"
#include "gui/common/ButtonPlus.h"
#include "gui/shortcuts/ShortcutActions.h"
#include "gui/steps/Steps.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace ozo::shortcuts {

namespace {

using icons::Picture;
using steps::setShortcutMessage;
constexpr auto Normal = MainWindow::Normal;
constexpr auto CE = MainWindow::CE;
constexpr std::optional<Picture> noPicture;

constexpr std::array<ToolButton, 14> table{{
    {Normal, "FramePlus1", "Command12", "HMT", Picture::HMT, {120, 240, 975, 1215}, settingfiles::hmt, setShortcutMessage, false},
    {Normal, "FramePlus1", "Command8", "SparkEdit", Picture::SparkEdit, {1320, 240, 975, 1215}, settingfiles::sparkEdit, setShortcutMessage, false},
    {Normal, "FramePlus1", "Command13", "HHT", Picture::HHT, {2520, 240, 975, 1215}, settingfiles::hht, setShortcutMessage, false},
    {Normal, "FramePlus1", "Command15", "HMMM", Picture::HMMM, {3720, 240, 975, 1215}, settingfiles::hmmm, setShortcutMessage, false},
    {Normal, "FramePlus1", "Command11", "HexEditor", Picture::HexEditor, {1320, 1560, 975, 1215}, settingfiles::hexEditor, hexEditorMessage, true},
    {Normal, "FramePlus1", "ButtonPlus3", "Prog1", noPicture, {3720, 1560, 975, 615}, settingfiles::program1, setShortcutMessage, true},
    {Normal, "FramePlus1", "ButtonPlus2", "Prog2", noPicture, {3720, 2160, 975, 615}, settingfiles::program2, setShortcutMessage, true},
    {Normal, "FramePlus3", "ButtonPlus1", "Sentinel", Picture::Sentinel, {240, 240, 975, 1215}, settingfiles::sentinel, setShortcutMessage, true},
    {CE, "FramePlus2", "Command13", "3D Max", Picture::Max3D, {2520, 240, 975, 1215}, settingfiles::max3d, setShortcutMessage, false},
    {CE, "FramePlus2", "ButtonPlus5", "TerraEdit", Picture::TerraEdit, {1320, 1560, 975, 1215}, settingfiles::terraEdit, setShortcutMessage, false},
    {CE, "FramePlus2", "ButtonPlus3", "Prog1", noPicture, {2520, 1560, 975, 615}, settingfiles::ceProgram1, setShortcutMessage, true},
    {CE, "FramePlus2", "ButtonPlus2", "Prog2", noPicture, {2520, 2160, 975, 615}, settingfiles::ceProgram2, setShortcutMessage, true},
    {CE, "FramePlus1", "ButtonPlus1", "Sentinel", Picture::Sentinel, {1440, 360, 975, 1215}, settingfiles::sentinel, setShortcutMessage, true},
    {CE, "FramePlus1", "ButtonPlus4", "CE Spy", Picture::CESpy, {2640, 360, 975, 1215}, settingfiles::ceSpy, setShortcutMessage, true},
}};

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Puts a frame's controls into the keyboard order of their reading order.
// Each step moves the next control right behind the one before it; the
// frame's controls are the last ones made, so they stay together at the end.
void orderByReading(QWidget& frame)
{
    std::vector<QWidget*> controls;
    for (QWidget* child : frame.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->focusPolicy() & Qt::TabFocus)
            controls.push_back(child);
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (std::size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace

const ToolButton* findToolButton(MainWindow window, std::string_view name)
{
    for (const ToolButton& button : table)
        if (button.window == window && button.name == name)
            return &button;
    return nullptr;
}

bool pressToolButton(Platform& platform, const ToolButton& button)
{
    return startRecordedTool(platform, button.settingFile, std::string(button.failureMessage), button.resetFolder);
}

void makeToolButtons(QWidget& frame, MainWindow which, Platform& platform)
{
    for (const ToolButton& row : table) {
        if (row.window != which || text(row.frame) != frame.objectName())
            continue;
        const std::string name(row.name);
        ButtonPlus* button = row.picture
            ? controls::toolButton(&frame, name.c_str(), text(row.caption), icons::icon(*row.picture), row.place)
            : controls::button(&frame, name.c_str(), text(row.caption), ButtonPlus::Look::Text, row.place);
        QObject::connect(button, &QPushButton::clicked, &frame, [&platform, &row] { pressToolButton(platform, row); });
    }
    orderByReading(frame);
}

} // namespace ozo::shortcuts
