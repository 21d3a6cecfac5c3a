#pragma once
// Drags from the file manager for the window tests: the drag-enter, drag-move
// and drop events that Qt hands to the control under the cursor, and paths as
// the test's own system spells them (a file manager drops files of the
// system it runs on).
#include "core/PathStyle.h"
#include "platform/desktop/NativeText.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <initializer_list>
#include <string>

namespace ozo::testing {

// A path below the root of the test's own system: "C:\Games\Halo" on
// Windows, "/Games/Halo" elsewhere.
inline std::string hostPath(std::initializer_list<std::string> names)
{
    std::string path = nativePathStyle() == PathStyle::Windows ? "C:" : "";
    for (const std::string& name : names)
        path += separator(nativePathStyle()) + name;
    return path;
}

// What a file manager carries when the player drags these files.
inline QMimeData* draggedFiles(const QStringList& nativePaths)
{
    QList<QUrl> urls;
    for (const QString& path : nativePaths)
        urls.push_back(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

inline QMimeData* draggedFile(const std::string& nativePath) { return draggedFiles({fromNative(nativePath)}); }

// How a control answered each event of one drag, and what it took the drop as.
struct DragAnswer {
    bool enter = false;
    bool move = false;
    bool drop = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// Drags the data onto the middle of the control, moves it there and drops it
// (also when the control refused the drag, as a stubborn player may try).
// By default a file manager offers a copy, a move and a link and proposes a
// move (Shift held, or a drag within one disk).
inline DragAnswer dragAndDrop(QWidget& control, const QMimeData& data,
                              Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                              Qt::KeyboardModifiers keys = Qt::ShiftModifier)
{
    const QPoint at = control.rect().center();
    DragAnswer answer;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(&control, &enter);
    answer.enter = enter.isAccepted();
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(&control, &move);
    answer.move = move.isAccepted();
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(&control, &drop);
    answer.drop = drop.isAccepted();
    answer.dropAction = drop.dropAction();
    return answer;
}

} // namespace ozo::testing
