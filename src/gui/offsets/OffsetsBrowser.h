#pragma once
// The offsets viewer's browser: shows local HTML pages and nothing else. It
// loads only local files (pages, their pictures and style sheets), never
// anything from the network (no web page, no address with a host, no path
// through another machine such as "\\host\share\x"), shows no dialog boxes
// of its own, and follows a link only to another local page. A page that
// does not exist gives an empty view. It reads the pages through the
// platform, where names compare without regard to case.
#include <QTextBrowser>

#include <cstdint>

namespace ozo {

class Platform;

class OffsetsBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit OffsetsBrowser(Platform& platform, QWidget* parent = nullptr);

    // Goes to an address: a local path (absolute, or relative to the current
    // folder) or a "file:" URL without a host. Gives false, and leaves the
    // page shown so far, for an address that is not local (such as
    // "http://...", "file://host/x", "//host/x" or "\\host\x"). The page
    // is read afresh each time, also when it is the one shown.
    bool navigate(const QString& address);

    // The local file of the page shown, as its address named it (made
    // absolute); empty when the view is empty.
    QString pageFile() const { return m_pageFile; }

    // A page or a resource it names (a picture, a style sheet): the bytes
    // of a local regular file of at most maxResourceBytes; nothing for
    // anything else.
    QVariant loadResource(int type, const QUrl& name) override;
    static constexpr std::uint64_t maxResourceBytes = 16u << 20;

signals:
    // A page was shown: by navigate() or by following a link.
    void pageShown(const QString& file);

private:
    void followLink(const QUrl& link);
    void showFile(const QString& file);
    // The path made absolute from the current folder, without "." and "..".
    QString absoluteFile(const QString& path) const;

    Platform& m_platform;
    QString m_pageFile;
};

} // namespace ozo
