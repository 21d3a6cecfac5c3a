#pragma once
// The Rapid Switch list of the Normal Mode window (File1) and its edit-mode
// button (ButtonPlus8, "Change RS names"): the window makes the controls and
// calls these from its load step and from the list's double click.
#include <string>

class QListWidget;
class QListWidgetItem;

namespace ozo {

class ButtonPlus;
class Platform;

namespace rapidswitch {

// The load step: points the list at the RapidSwitch folder and fills it with
// the scripts there at this moment; nothing refreshes it afterwards. When the
// folder cannot be read, says so and leaves the list empty.
void fillScriptList(Platform& platform, QListWidget& File1);

// The folder the list was pointed at; empty before, or when it could not be.
std::string scriptListFolder(const QListWidget& File1);

// A double click on an entry of the list: runs its script, or opens it in the
// text editor while ButtonPlus8 is pressed in.
void scriptDoubleClicked(Platform& platform, const QListWidget& File1, const QListWidgetItem& item,
                         const ButtonPlus& ButtonPlus8);

} // namespace rapidswitch
} // namespace ozo
