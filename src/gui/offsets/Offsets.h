#pragma once
// The offsets viewer: a resizable window that shows, for a stock map chosen
// from the list above, that map's offsets page from the offsets folder
// recorded in Offsets.ini. It is a secondary window: opened modeless by the
// Normal Mode window's "Offsets" button, destroyed when closed.
#include "gui/common/SecondaryWindow.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace ozo {

class OffsetsBrowser;
class Platform;

class Offsets : public QWidget {
    Q_OBJECT

public:
    explicit Offsets(Platform& platform, QWidget* owner = nullptr);

    // Opened from Form1, it still opens in the middle of the screen.
    static constexpr bool opensCentredOnScreen = true;

    // Makes the window for the once-only holder that the "Offsets" button
    // opens: SecondaryWindow<Offsets> offsets{Offsets::factory(platform)};
    static SecondaryWindow<Offsets>::Factory factory(Platform& platform);

    // The load step: the first layout, and the list moved under its label.
    void Form_Load();

private:
    QWidget* picAddress;           // the strip along the top edge
    QLabel* lblAddress;            // "Map Offsets :"
    QComboBox* cboAddress;         // the 30 map names, nothing chosen at start
    OffsetsBrowser* brwWebBrowser; // empty at start

    // Lays the list and the browser out for the window's size; gives up
    // silently at the first size that would not be positive.
    void Form_Resize();
    // Shows the page of the map chosen.
    void cboAddress_Click();
    // The list follows the page shown.
    void showPagesMap(const QString& file);
    // Enter does what a change of choice does, for the entry now chosen.
    void cboAddress_KeyPress(int KeyAscii);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Platform& m_platform;
};

} // namespace ozo
