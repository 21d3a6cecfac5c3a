#include "gui/common/NativeNames.h"

#include "platform/desktop/NativeText.h"

#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include <utility>
#include <vector>

namespace ozo {

std::optional<std::string> nameForSteps(Platform& platform, const QString& text)
{
    auto native = toNativeExact(text);
    if (!native)
        platform.showMessage(unrepresentableNameMessage(text));
    return native;
}

void chooseFileInto(Platform& platform, const FileDialogRequest& dialog, QLineEdit& box)
{
    if (auto chosen = platform.openFileDialog(dialog))
        box.setText(fromNative(*chosen));
}

void putChosenFileInto(Platform& platform, const QString& path, QLineEdit& box)
{
    if (auto native = nameForSteps(platform, path))
        box.setText(fromNative(*native));
}

namespace {

// Answers every drag and drop on a file box before the box sees it: the
// box's own taking of dropped text never runs.
class FileDropFilter : public QObject {
public:
    FileDropFilter(Platform& platform, const FileDialogRequest& dialog, QLineEdit& box)
        : QObject(&box), m_platform(platform), m_box(box)
    {
        for (const std::string& pattern : dialog.patterns)
            m_kinds.emplace_back(QRegularExpression::wildcardToRegularExpression(fromNative(pattern)),
                                 QRegularExpression::CaseInsensitiveOption);
        box.setAcceptDrops(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_box)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The file is looked at as the drag comes in and again at the
            // drop (it may have gone meanwhile), not at every move.
            if (event->type() != QEvent::DragMove)
                m_dragged = droppedFile(*drop);
            const std::optional<QString>& file = m_dragged;
            if (!file) {
                drop->ignore();
                return true;
            }
            drop->setDropAction(takenAs(drop->possibleActions()));
            drop->accept();
            if (event->type() == QEvent::Drop)
                putChosenFileInto(m_platform, *file, m_box);
            return true;
        }
        default: return false;
        }
    }

private:
    // A copy where the file manager offers one, else a link: never a move,
    // after which the file manager would delete the file.
    static Qt::DropAction takenAs(Qt::DropActions offered)
    {
        return offered.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::LinkAction;
    }

    // The path (with the system's separators) of the one file that the drop
    // carries when the box takes it; nothing otherwise.
    std::optional<QString> droppedFile(const QDropEvent& drop) const
    {
        if (!(drop.possibleActions() & (Qt::CopyAction | Qt::LinkAction)))
            return std::nullopt;
        const QMimeData* data = drop.mimeData();
        if (!data || !data->hasUrls())
            return std::nullopt;
        const QList<QUrl> urls = data->urls();
        if (urls.size() != 1 || !urls.front().isLocalFile())
            return std::nullopt;
        const QString path = QDir::toNativeSeparators(urls.front().toLocalFile());
        if (!isOfKind(path))
            return std::nullopt;
        // A name that the code page cannot hold cannot be looked up: its drag
        // is taken on its kind alone, and its drop refused with the message
        // that refuses it when it is chosen with "...".
        if (auto native = toNativeExact(path); native && !m_platform.fileExists(*native))
            return std::nullopt;
        return path;
    }

    bool isOfKind(const QString& path) const
    {
        const QString name = path.mid(path.lastIndexOf(QDir::separator()) + 1);
        for (const QRegularExpression& kind : m_kinds)
            if (kind.match(name).hasMatch())
                return true;
        return false;
    }

    Platform& m_platform;
    QLineEdit& m_box;
    std::vector<QRegularExpression> m_kinds;
    std::optional<QString> m_dragged; // the file of the drag under way, when the box takes it
};

} // namespace

void takeFileDrops(Platform& platform, const FileDialogRequest& dialog, QLineEdit& box)
{
    box.installEventFilter(new FileDropFilter(platform, dialog, box));
}

} // namespace ozo
