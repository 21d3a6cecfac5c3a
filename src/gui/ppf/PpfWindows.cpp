#include "gui/ppf/PpfWindows.h"

#include "actions/ppf/PpfActions.h"
#include "gui/common/Controls.h"
#include "gui/common/NativeNames.h"
#include "platform/desktop/NativeText.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace ozo {

namespace {

void colourPatchButton(ButtonPlus* button, bool greyFace)
{
    button->setThemeColor(QColor(255, 128, 128));
    if (greyFace)
        button->setFaceColor(QColor(224, 224, 224));
}

// A click in a file list: the user's own choice of an entry, by mouse (a
// click, also on the entry already chosen) or by keys (the arrows, a letter,
// the space bar select the entry they move to). Only a selection counts: the
// row that Qt makes current when the list takes the focus is not selected,
// and a list being filled again selects nothing, so neither fills a box.
template <class Window>
void connectListClick(QListWidget* list, Window* window, void (Window::*handler)())
{
    QObject::connect(list, &QListWidget::itemClicked, window, handler);
    QObject::connect(list, &QListWidget::itemSelectionChanged, window, [list, window, handler] {
        if (!list->selectedItems().isEmpty())
            (window->*handler)();
    });
}

// The entry the user has chosen in a file list; none while nothing is selected.
QListWidgetItem* chosenEntry(QListWidget* list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Fills a window's file list with the files of its folder that match the
// pattern; nothing to do without a folder.
void fillFileList(Platform& platform, QListWidget* list, const std::string& listFolder, const char* pattern)
{
    if (!listFolder.empty())
        controls::fillList(list, platform.listFiles(listFolder, pattern).value_or(std::vector<std::string>{}));
}

// The list filled again from its folder as it is now (a patch or a map made
// meanwhile shows, one removed goes), keeping the entry chosen while it is
// still there. Quietly: refilling is not the user's choice, so no box is
// filled.
void refreshFileList(Platform& platform, QListWidget* list, const std::string& listFolder, const char* pattern)
{
    if (listFolder.empty())
        return;
    const QSignalBlocker quiet(list);
    QListWidgetItem* chosen = chosenEntry(list);
    const QString chosenText = chosen ? chosen->text() : QString();
    const int current = list->currentRow();
    const QString currentText = current >= 0 ? list->item(current)->text() : QString();
    fillFileList(platform, list, listFolder, pattern);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* entry = list->item(row);
        if (!currentText.isEmpty() && entry->text() == currentText)
            list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        if (!chosenText.isEmpty() && entry->text() == chosenText)
            entry->setSelected(true);
    }
}

// Whether an event tells that the window has just become the active one.
bool becameActive(QWidget* window, QEvent* event)
{
    return event->type() == QEvent::ActivationChange && window->isActiveWindow();
}

// The load of a window with a file list: the list's folder is remembered
// (it stays empty when there is none; its step has said why) and the list
// filled.
void loadFileList(Platform& platform, QListWidget* list, std::optional<std::string> folder, const char* pattern,
                  std::string& listFolder)
{
    listFolder = folder.value_or(std::string());
    fillFileList(platform, list, listFolder, pattern);
}

// A click in a window's file list puts the path of the chosen file into the box.
void putChoiceInto(Platform& platform, QListWidget* list, const std::string& listFolder, QLineEdit* box)
{
    QListWidgetItem* entry = chosenEntry(list);
    if (!entry || listFolder.empty())
        return;
    if (auto name = nameForSteps(platform, entry->text()))
        box->setText(fromNative(ppf::listChoice(platform, listFolder, *name)));
}

} // namespace

frmppf::frmppf(Platform& platform, QWidget* owner) : QWidget(owner), m_platform(platform)
{
    controls::setupFixedWindow(this, "frmppf", "PPF 1/2/3 Apply - PPF 3 Undo", 8310, 6075, controls::WindowKind::Dialog);
    Label1 = controls::label(this, "Label1", "Choose a PPF :", {120, 120, 2055, 255});
    Text1 = controls::textBox(this, "Text1", "[Choose a PPF]", Label1, {120, 480, 3735, 285}, Qt::white);
    Command6 = controls::button(this, "Command6", "...", ButtonPlus::Look::Text, {4080, 480, 375, 255});
    Command6->setAccessibleName("Browse for a PPF");
    Label2 = controls::label(this, "Label2", "Choose map :", {120, 1200, 4095, 255});
    Combo2 = controls::mapList(this, "Combo2", Label2, {120, 1560, 3735, 315});
    Command1 = controls::button(this, "Command1", "Apply", ButtonPlus::Look::Text, {120, 2160, 1335, 495});
    colourPatchButton(Command1, true);
    Command3 = controls::button(this, "Command3", "Undo", ButtonPlus::Look::Text, {1680, 2160, 1335, 495});
    colourPatchButton(Command3, true);
    ButtonPlus2 = controls::button(this, "ButtonPlus2", "Add Undo Data", ButtonPlus::Look::Text, {3240, 2160, 1335, 495});
    colourPatchButton(ButtonPlus2, false);
    Command2 = controls::closeButton(this, "Command2", "Close", {1680, 2880, 1335, 495});
    Label3 = controls::label(this, "Label3", "Choose a PPF (PPF folder in OZO folder) :", {5040, 120, 3135, 255});
    File1 = controls::list(this, "File1", "Choose a PPF (PPF folder in OZO folder) :", {5040, 480, 3135, 2820});
    Label4 = controls::label(this, "Label4", "About the chosen PPF :", {120, 3480, 4095, 255});
    Label5 = controls::statusLine(this, "Label5", {120, 3780, 8055, 435});
    Text2 = controls::textArea(this, "Text2", Label4, {120, 4260, 8055, 1695});
    m_facts = new PatchFactsView(platform, Text2, Label5, this);

    connectListClick(File1, this, &frmppf::File1_Click);
    // The facts follow the patch box: at once for a choice, once typing
    // pauses for typed text; and the map list.
    connect(Text1, &QLineEdit::textEdited, m_facts, &PatchFactsView::patchTextChanged);
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!Text1->hasFocus() || !Text1->isModified())
            m_facts->patchChosen(text);
    });
    connect(Combo2, &QComboBox::currentTextChanged, m_facts, &PatchFactsView::mapChosen);
    connect(Command6, &QPushButton::clicked, this, &frmppf::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &frmppf::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmppf::Command3_Click);
    connect(ButtonPlus2, &QPushButton::clicked, this, &frmppf::ButtonPlus2_Click);
    connect(Command2, &QPushButton::clicked, this, &frmppf::Command2_Click);
    takeFileDrops(m_platform, ppf::patchFileDialog, *Text1);
}

void frmppf::Form_Load() { loadFileList(m_platform, File1, ppf::ppfListFolder(m_platform), "*.ppf", m_listFolder); }

void frmppf::changeEvent(QEvent* event)
{
    if (becameActive(this, event))
        refreshFileList(m_platform, File1, m_listFolder, "*.ppf");
    QWidget::changeEvent(event);
}

void frmppf::File1_Click() { putChoiceInto(m_platform, File1, m_listFolder, Text1); }

void frmppf::Command6_Click()
{
    chooseFileInto(m_platform, ppf::patchFileDialog, *Text1);
}

// The map changes under the buttons: the facts look again once the step is done.
void frmppf::Command1_Click()
{
    if (auto patch = nameForSteps(m_platform, Text1->text()))
        ppf::applyPatch(m_platform, *patch, toNative(Combo2->currentText()));
    m_facts->refresh();
}

void frmppf::Command3_Click()
{
    if (auto patch = nameForSteps(m_platform, Text1->text()))
        ppf::undoPatch(m_platform, *patch, toNative(Combo2->currentText()));
    m_facts->refresh();
}

void frmppf::ButtonPlus2_Click()
{
    auto patch = nameForSteps(m_platform, Text1->text());
    if (!patch)
        return;
    ppf::addUndoData(m_platform, *patch, toNative(Combo2->currentText()));
    // The new patch shows in the list.
    fillFileList(m_platform, File1, m_listFolder, "*.ppf");
    m_facts->refresh();
}

void frmppf::Command2_Click() { close(); }

frmMakePPF::frmMakePPF(Platform& platform, QWidget* owner) : QWidget(owner), m_platform(platform)
{
    controls::setupFixedWindow(this, "frmMakePPF", "Make a PPF", 7890, 5415, controls::WindowKind::Dialog);
    Label2 = controls::label(this, "Label2", "Halo Maps folder : (Double Click to fill with)", {120, 120, 3135, 255});
    File1 = controls::list(this, "File1", "Halo Maps folder", {120, 480, 3135, 2625});
    Label1 = controls::label(this, "Label1", "Modified Map :", {3720, 120, 1335, 255});
    Text1 = controls::textBox(this, "Text1", "", Label1, {3720, 480, 3375, 285});
    ButtonPlus1 = controls::button(this, "ButtonPlus1", "...", ButtonPlus::Look::Text, {7320, 480, 375, 255});
    ButtonPlus1->setAccessibleName("Browse for the modified map");
    Label4 = controls::label(this, "Label4", "Choose map :", {3720, 960, 1455, 255});
    Combo2 = controls::mapList(this, "Combo2", Label4, {3720, 1320, 3375, 315});
    Label3 = controls::label(this, "Label3", "PPF Outpout name :", {3720, 1800, 1575, 255});
    Text2 = controls::textBox(this, "Text2", "", Label3, {3720, 2160, 3375, 285});
    ButtonPlus2 = controls::button(this, "ButtonPlus2", "Make PPF", ButtonPlus::Look::Text, {3960, 2640, 1335, 495});
    Command2 = controls::closeButton(this, "Command2", "Close", {5760, 2640, 1335, 495});
    Label5 = controls::label(this, "Label5", "The PPF made :", {120, 3240, 3135, 255});
    Text3 = controls::textArea(this, "Text3", Label5, {120, 3600, 7575, 1695});
    m_facts = new PatchFactsView(platform, Text3, nullptr, this);

    connectListClick(File1, this, &frmMakePPF::File1_Click);
    connect(ButtonPlus1, &QPushButton::clicked, this, &frmMakePPF::ButtonPlus1_Click);
    connect(ButtonPlus2, &QPushButton::clicked, this, &frmMakePPF::ButtonPlus2_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMakePPF::Command2_Click);
    takeFileDrops(m_platform, ppf::modifiedMapFileDialog, *Text1);
}

void frmMakePPF::Form_Load()
{
    loadFileList(m_platform, File1, ppf::mapsListFolder(m_platform), "*.map", m_listFolder);
}

void frmMakePPF::changeEvent(QEvent* event)
{
    if (becameActive(this, event))
        refreshFileList(m_platform, File1, m_listFolder, "*.map");
    QWidget::changeEvent(event);
}

void frmMakePPF::File1_Click() { putChoiceInto(m_platform, File1, m_listFolder, Text1); }

void frmMakePPF::ButtonPlus1_Click()
{
    chooseFileInto(m_platform, ppf::modifiedMapFileDialog, *Text1);
}

void frmMakePPF::ButtonPlus2_Click()
{
    auto modified = nameForSteps(m_platform, Text1->text());
    if (!modified)
        return;
    auto output = nameForSteps(m_platform, Text2->text());
    if (!output)
        return;
    // Success is silent: the facts of the new patch tell what was made.
    if (auto made = ppf::makePatch(m_platform, *modified, toNative(Combo2->currentText()), *output))
        m_facts->patchChosen(fromNative(*made));
}

void frmMakePPF::Command2_Click() { close(); }

} // namespace ozo
