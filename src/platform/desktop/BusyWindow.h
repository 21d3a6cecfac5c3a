#pragma once
// The window that shows long work going: once a wait has lasted half a
// second, a modal window (caption "OZO", no buttons, no close action) over
// the window that was active says what is being done and how far it has
// come, with a bar. It takes no input: the wait holds input as it always
// did, and a close request on it is ignored.
#include "platform/Platform.h"

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;

namespace ozo {

class BusyWindow : public QDialog {
public:
    // `counts`: the progress counts whole things ("3 of 17 done"); else it
    // is a share, shown in percent.
    BusyWindow(QWidget* owner, const QString& doing, bool counts);

    // Shows the window with its frame centred on the owner's (as it stands
    // when it has none).
    void showCentred();

    // Shows how far the work has come; nothing known keeps what is shown
    // (before anything is known, the bar runs without an amount).
    void showProgress(const std::optional<WorkProgress>& progress);

    // The text that tells how far the work has come ("42% done", "3 of 17 done").
    static QString amountText(WorkProgress progress, bool counts);

    // Neither Escape nor a close request closes it: the work ends it.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void centreOnOwner();

    QLabel* m_doing;
    QLabel* m_amount;
    QProgressBar* m_bar;
    bool m_counts;
};

} // namespace ozo
