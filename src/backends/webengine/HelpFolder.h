#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// The folder the help page lies in, and what a page from it may load. The help folder is
// whatever the player finds below the folder it starts in (a downloaded folder, a shared
// drive), so its pages are outside input: they may reach the files of that folder, their
// stylesheets and pictures, and nothing else on the machine or the network.
class HelpFolder
{
public:
    // The folder of `startPage`, a file URL, with its links and `..` resolved. Anything
    // else leaves no folder, and then nothing is allowed.
    void setFromStartPage(const QUrl& startPage);
    bool isSet() const { return !m_path.isEmpty(); }

    // True for a file URL (no host) naming the folder itself or a path below it, once
    // `..` and every link on the way are resolved. A missing file counts by where it would
    // be, so the engine can show its error page for it. Every other URL is refused: other
    // files, remote addresses, web sockets, data and every other scheme.
    bool contains(const QUrl& address) const;

private:
    QString m_path;
};

// A path with `..` and every link of its longest existing beginning resolved; the rest,
// which does not exist, is kept as written. Empty for a relative path.
QString resolvedPath(const QString& path);

} // namespace platform
