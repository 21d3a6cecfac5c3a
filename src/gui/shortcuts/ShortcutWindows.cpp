/*
 * Builds a shortcut settings window from its layout table and links its row buttons to the shared
 * actions. The constructor makes each row's label, box, "..." and Set controls and keeps them in
 * m_rows in table order, so an index names the same row in the table and in the handlers.
 * Form_Load fills the boxes, browseRow opens the file dialog into a box, and storeRow writes a box
 * through the actions and then shows what was stored. The two window classes differ only in their
 * layout and in the button names they connect.
 */
#include "gui/shortcuts/ShortcutWindows.h"

#include "actions/shortcuts/ShortcutActions.h"
#include "gui/common/NativeNames.h"

#include "gui/common/Controls.h"
#include "gui/common/Fonts.h"
#include "gui/common/Twips.h"
#include "platform/desktop/NativeText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QShowEvent>

namespace ozo {

namespace {

// Table strings are read as UTF-8, while recorded values go through fromNative.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string name(std::string_view s) { return std::string(s); }

const QColor boxBackground(192, 255, 255);
const QColor secondLabelBackground(224, 224, 224);

} // namespace

ShortcutSettingsWindow::ShortcutSettingsWindow(Platform& platform, const shortcuts::SettingsWindowLayout& layout,
                                               QWidget* owner)
    : QWidget(owner), m_platform(platform), m_layout(layout)
{
    using namespace shortcuts;
    controls::setupFixedWindow(this, std::string(layout.windowName).c_str(), text(layout.caption), layout.clientWidth,
                               layout.clientHeight, controls::WindowKind::Dialog);

    // Controls are made row by row (box, "...", "Set"), which is also the
    // order the keyboard goes through them.
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const SettingsRow& row = layout.rows[i];
        const QString label = text(row.label);
        // Each Row starts with no recorded value; only showRecorded gives it one.
        Row made{&row, nullptr, nullptr, nullptr, nullptr, std::nullopt};
        made.label = controls::label(this, ("Label" + name(row.box)).c_str(), label,
                                     {rowLeft, labelTop(layout, i), labelWidth, labelHeight});
        // Only the second label gets a filled grey background, the same row that labelTop places
        // differently.
        if (i == 1) {
            made.label->setAutoFillBackground(true);
            QPalette palette = made.label->palette();
            palette.setColor(QPalette::Window, secondLabelBackground);
            made.label->setPalette(palette);
        }
        made.box = controls::textBox(this, name(row.box).c_str(), QString(), made.label,
                                     {rowLeft, row.boxTop, boxWidth, boxHeight}, boxBackground);

        made.browse = controls::button(this, name(row.browseButton).c_str(), QStringLiteral("..."),
                                       ButtonPlus::Look::Text, {browseLeft, row.boxTop, browseWidth, buttonHeight});
        // The accessible names tell the identical "..." and Set buttons apart by their row's
        // label.
        made.browse->setAccessibleName(label + QStringLiteral(" ..."));
        made.set = controls::button(this, name(row.setButton).c_str(), QStringLiteral("Set"), ButtonPlus::Look::Text,
                                    {setLeft, row.boxTop, setWidth, buttonHeight});
        made.set->setAccessibleName(label + QStringLiteral(" Set"));
        // Rows are pushed in table order, which browseRow and storeRow index into.
        m_rows.push_back(made);
    }
    controls::horizontalLine(this, "Line1", rowLeft, lineRight, layout.lineTop);

    ButtonPlus* close = controls::button(this, "Command6", QStringLiteral("Close"), ButtonPlus::Look::Text,
                                         {closeLeft, layout.closeTop, closeWidth, closeHeight});
    close->setFont(fonts::halo());
    // Close is the only button connected here; each subclass connects its row buttons by name.
    connect(close, &QPushButton::clicked, this, &ShortcutSettingsWindow::Command6_Click);
}

void ShortcutSettingsWindow::showRecorded(Row& row, const std::string& value)
{
    row.box->setText(fromNative(value));
    // The shown text is read back from the box after setText, so storeRow compares against exactly
    // what the box held.
    row.recorded = Recorded{value, row.box->text()};
}

void ShortcutSettingsWindow::Form_Load()
{
    // A box whose file could not be read is left untouched and gets no recorded value.
    for (const auto& [boxName, value] : shortcuts::loadSettingsRows(m_platform, m_layout))
        for (Row& row : m_rows)
            if (row.row->box == boxName)
                showRecorded(row, value);
}

void ShortcutSettingsWindow::browseRow(std::size_t row)
{
    // at() throws for an index past the last row.
    const Row& r = m_rows.at(row);
    chooseFileInto(m_platform, shortcuts::fileDialogFor(*r.row), *r.box);
}

void ShortcutSettingsWindow::storeRow(std::size_t row)
{
    Row& r = m_rows.at(row);
    // If the box still shows the recorded text, the recorded bytes are written back unchanged, so
    // a value that is not valid system text survives a Set. An edited box goes through
    // nameForSteps instead, and when that yields nothing, the Set does nothing.
    const bool unedited = r.recorded && r.box->text() == r.recorded->shown;
    if (auto path = unedited ? std::optional<std::string>(r.recorded->bytes) : nameForSteps(m_platform, r.box->text()))
        showRecorded(r, shortcuts::storeRow(m_platform, *r.row, *path));
}

void ShortcutSettingsWindow::Command6_Click() { close(); }

Shorcuts::Shorcuts(Platform& platform, QWidget* owner)
    : ShortcutSettingsWindow(platform, shortcuts::shorcutsLayout(), owner)
{
    // These names must match the layout's browse and Set button names, because findChild looks
    // each button up by name.
    connectButtons(this, {
        {"Command5", &Shorcuts::Command5_Click},
        {"Command1", &Shorcuts::Command1_Click},
        {"Command4", &Shorcuts::Command4_Click},
        {"Command2", &Shorcuts::Command2_Click},
        {"Command7", &Shorcuts::Command7_Click},
        {"Command8", &Shorcuts::Command8_Click},
        {"Command9", &Shorcuts::Command9_Click},
        {"Command3", &Shorcuts::Command3_Click},
        {"Command11", &Shorcuts::Command11_Click},
        {"Command10", &Shorcuts::Command10_Click},
        {"Command13", &Shorcuts::Command13_Click},
        {"Command12", &Shorcuts::Command12_Click},
        {"Command14", &Shorcuts::Command14_Click},
        {"Command15", &Shorcuts::Command15_Click},
        {"ButtonPlus1", &Shorcuts::ButtonPlus1_Click},
        {"ButtonPlus4", &Shorcuts::ButtonPlus4_Click},
        {"ButtonPlus2", &Shorcuts::ButtonPlus2_Click},
        {"ButtonPlus3", &Shorcuts::ButtonPlus3_Click},
        {"ButtonPlus5", &Shorcuts::ButtonPlus5_Click},
        {"ButtonPlus6", &Shorcuts::ButtonPlus6_Click},
    });
}

CEShorcuts::CEShorcuts(Platform& platform, QWidget* owner)
    : ShortcutSettingsWindow(platform, shortcuts::ceShorcutsLayout(), owner)
{
    // TerraEdit is the fifth CE row, so ButtonPlus7 and ButtonPlus8 lead to index 4.
    connectButtons(this, {
        {"Command5", &CEShorcuts::Command5_Click},
        {"Command1", &CEShorcuts::Command1_Click},
        {"Command4", &CEShorcuts::Command4_Click},
        {"Command2", &CEShorcuts::Command2_Click},
        {"Command14", &CEShorcuts::Command14_Click},
        {"Command15", &CEShorcuts::Command15_Click},
        {"ButtonPlus1", &CEShorcuts::ButtonPlus1_Click},
        {"ButtonPlus4", &CEShorcuts::ButtonPlus4_Click},
        {"ButtonPlus7", &CEShorcuts::ButtonPlus7_Click},
        {"ButtonPlus8", &CEShorcuts::ButtonPlus8_Click},
        {"ButtonPlus2", &CEShorcuts::ButtonPlus2_Click},
        {"ButtonPlus3", &CEShorcuts::ButtonPlus3_Click},
        {"ButtonPlus5", &CEShorcuts::ButtonPlus5_Click},
        {"ButtonPlus6", &CEShorcuts::ButtonPlus6_Click},
    });
}

} // namespace ozo
