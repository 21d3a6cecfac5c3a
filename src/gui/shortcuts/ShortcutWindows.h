#pragma once
// The two shortcut settings windows: Shorcuts (opened by "Define Shorcuts" of
// Form1) and CEShorcuts (opened by "Define Shorcuts" of CE). Each is a column
// of rows: a label, a text box with the recorded path, "..." to pick the file
// and "Set" to store the box in the row's settings file. Both are fixed-size
// windows of their owner without a task-bar entry; closing one destroys it,
// and the next opening loads the boxes again (Form_Load).
#include "actions/shortcuts/ShortcutRows.h"

#include "gui/common/ButtonPlus.h"

#include <QWidget>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;

namespace ozo {

class Platform;

// What both windows share: the rows of their table, built and placed from it.
class ShortcutSettingsWindow : public QWidget {
    Q_OBJECT
public:
    // Loading: fills every box whose file can be read; one message when any
    // cannot.
    void Form_Load();

protected:
    ShortcutSettingsWindow(Platform& platform, const shortcuts::SettingsWindowLayout& layout, QWidget* owner);

    // "..." and "Set" of a row, by the row's index from the top.
    void browseRow(std::size_t row);
    void storeRow(std::size_t row);

    // Connects each button, found by its name, to its handler.
    template <class Window>
    void connectButtons(Window* window, std::initializer_list<std::pair<const char*, void (Window::*)()>> handlers)
    {
        for (auto [name, handler] : handlers)
            connect(findChild<ButtonPlus*>(QString::fromLatin1(name)), &QPushButton::clicked, window, handler);
    }

private:
    void Command6_Click(); // "Close"

    // The recorded value as its file holds it, beside the text the box was
    // given for it: a value whose bytes are not the system's text (not UTF-8
    // on Linux) shows with replacement characters, and a "Set" of the
    // unedited box writes the file's own bytes back.
    struct Recorded {
        std::string bytes;
        QString shown;
    };
    struct Row {
        const shortcuts::SettingsRow* row;
        QLabel* label;
        QLineEdit* box;
        ButtonPlus* browse;
        ButtonPlus* set;
        std::optional<Recorded> recorded;
    };
    void showRecorded(Row& row, const std::string& value);
    Platform& m_platform;
    const shortcuts::SettingsWindowLayout& m_layout;
    std::vector<Row> m_rows;
};

// The Normal Mode tools: HMT, SparkEdit, HHT, the offsets folder, Hmmm, the
// BSP remover, the hex editor, Sentinel and two programs of the user's choice.
class Shorcuts : public ShortcutSettingsWindow {
    Q_OBJECT
public:
    explicit Shorcuts(Platform& platform, QWidget* owner = nullptr);

private:
    // The rows' "..." and "Set", by their names.
    void Command5_Click() { browseRow(0); }
    void Command1_Click() { storeRow(0); }
    void Command4_Click() { browseRow(1); }
    void Command2_Click() { storeRow(1); }
    void Command7_Click() { browseRow(2); }
    void Command8_Click() { storeRow(2); }
    void Command9_Click() { browseRow(3); }
    void Command3_Click() { storeRow(3); }
    void Command11_Click() { browseRow(4); }
    void Command10_Click() { storeRow(4); }
    void Command13_Click() { browseRow(5); }
    void Command12_Click() { storeRow(5); }
    void Command14_Click() { browseRow(6); }
    void Command15_Click() { storeRow(6); }
    void ButtonPlus1_Click() { browseRow(7); }
    void ButtonPlus4_Click() { storeRow(7); }
    void ButtonPlus2_Click() { browseRow(8); }
    void ButtonPlus3_Click() { storeRow(8); }
    void ButtonPlus5_Click() { browseRow(9); }
    void ButtonPlus6_Click() { storeRow(9); }
};

// The CE Mode tools: the Halo CE location, 3DMax, Halo CE Spy, Sentinel,
// TerraEdit and two programs of the user's choice.
class CEShorcuts : public ShortcutSettingsWindow {
    Q_OBJECT
public:
    explicit CEShorcuts(Platform& platform, QWidget* owner = nullptr);

private:
    // The rows' "..." and "Set", by their names.
    void Command5_Click() { browseRow(0); }
    void Command1_Click() { storeRow(0); }
    void Command4_Click() { browseRow(1); }
    void Command2_Click() { storeRow(1); }
    void Command14_Click() { browseRow(2); }
    void Command15_Click() { storeRow(2); }
    void ButtonPlus1_Click() { browseRow(3); }
    void ButtonPlus4_Click() { storeRow(3); }
    void ButtonPlus7_Click() { browseRow(4); }
    void ButtonPlus8_Click() { storeRow(4); }
    void ButtonPlus2_Click() { browseRow(5); }
    void ButtonPlus3_Click() { storeRow(5); }
    void ButtonPlus5_Click() { browseRow(6); }
    void ButtonPlus6_Click() { storeRow(6); }
};

} // namespace ozo
