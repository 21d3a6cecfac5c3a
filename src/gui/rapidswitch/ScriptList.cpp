/*
 * Keeps the Rapid Switch list and its folder together. fillScriptList clears the list, stores the
 * folder reported by listScripts as a property on the list widget, and adds each script name. The
 * double-click handler reads that property back, so a list that was never filled, or failed to
 * fill, runs nothing.
 */
#include "gui/rapidswitch/ScriptList.h"

#include "gui/rapidswitch/RapidSwitchActions.h"

#include "gui/common/ButtonPlus.h"
#include "platform/desktop/NativeText.h"

#include <QListWidget>

namespace ozo::rapidswitch {

namespace {

const char* const folderProperty = "ozoScriptFolder";

} // namespace

void fillScriptList(Platform& platform, QListWidget& File1)
{
    File1.clear();
    // The property is cleared first, so a failed listing leaves scriptListFolder empty.
    File1.setProperty(folderProperty, QVariant());
    auto list = listScripts(platform);
    if (!list)
        return;
    File1.setProperty(folderProperty, fromNative(list->folder));
    for (const auto& name : list->names)
        File1.addItem(fromNative(name));
}

std::string scriptListFolder(const QListWidget& File1)
{
    return toNative(File1.property(folderProperty).toString());
}

void scriptDoubleClicked(Platform& platform, const QListWidget& File1, const QListWidgetItem& item,
                         const ButtonPlus& ButtonPlus8)
{
    const std::string folder = scriptListFolder(File1);
    if (folder.empty())
        return;
    runScript(platform, folder, toNative(item.text()), ButtonPlus8.pressedState());
}

} // namespace ozo::rapidswitch
