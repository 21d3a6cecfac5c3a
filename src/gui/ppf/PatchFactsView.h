#pragma once
// The facts area of the PPF windows: what the chosen patch is (its format,
// description, undo data, validation block, changes and file-id text), as
// MakePPF3 shows it, and, where a map is chosen, how the patch stands against
// that map in the maps folder, as ApplyPPF3's test judges it. The tools run
// on a thread of their own without a window, so that the window answers
// meanwhile; an answer for an earlier choice is never shown.
#include "core/FileFacts.h"
#include "gui/common/LatestOnlyWorker.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace ozo {

class Platform;

class PatchFactsView : public QObject {
    Q_OBJECT
public:
    // The box shows the facts; the line, where there is one, the standing.
    PatchFactsView(Platform& platform, QPlainTextEdit* box, QLabel* standingLine, QObject* parent);
    ~PatchFactsView() override;

    // The text of the patch box: taken once typing pauses.
    void patchTextChanged(const QString& text);
    // The patch box filled at once by a choice (the list, "...", a drop).
    void patchChosen(const QString& text);
    // The map chosen in the map list (a name of the stock maps, or empty).
    void mapChosen(const QString& name);
    // Everything is looked at again now (after the window's own commands
    // changed the map or made the patch).
    void refresh();

    // How long typing must pause before the patch box is taken.
    static constexpr int typingPause = 300;

private:
    // What one check looks at, fixed when it is asked for.
    struct Choice {
        std::string patchPath; // as the tools get it; empty: nothing to look at
        std::string mapName;   // "<name>.map"; empty: no map chosen
        std::string mapPath;
        std::string mapsFolder;
        bool mapExists = false;
    };
    // What the files were like when they were last looked at: a change
    // (Restore, a copy, another program) is noticed by the watch.
    struct Seen {
        std::optional<FileFacts> patch, map;
        bool operator==(const Seen&) const = default;
    };

    void start();
    void watch();
    Seen seenNow(const Choice& choice);
    std::optional<Choice> choiceNow(QString& problem);
    void showFacts(const QString& text);
    void showStanding(const QString& text);

    Platform& m_platform;
    QPlainTextEdit* m_box;
    QLabel* m_line;
    QString m_patchText;
    QString m_mapName;
    QTimer m_typing;   // the pause after typing
    QTimer m_checking; // "Checking ..." once a check takes a while
    QTimer m_watch;    // the files' changes
    Seen m_seen;
    bool m_deferred = false; // a check waits until the program's own command has ended
    LatestOnlyWorker m_worker;
};

} // namespace ozo
