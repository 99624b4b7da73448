#pragma once

#include <QString>
#include <QStringList>

namespace desktop {

// Files named from outside the player: on its command line (by a user, a script or a file
// manager) or on the session bus. Each item is a path or a URI; only local regular files
// reach the play list, and they are told apart without opening anything.

// An item as the launching process hands it on: a relative path made absolute against
// `workingFolder`; a URI (`scheme://…` or `file:…`) and an absolute path as they are.
QString absoluteItem(const QString& item, const QString& workingFolder);

// The local path an item names: an absolute path as it is, a file: URI of this machine
// percent-decoded. Empty for anything else: other schemes, another host, a relative path.
QString localPathOf(const QString& item);

// Whether `path` names a regular file, links followed, as stat tells it: a FIFO, a device
// or a folder is never opened.
bool isRegularFile(const QString& path);

struct SortedItems
{
    QStringList files; // local paths of regular files, in their order
    QStringList skipped; // the other items, as they were given
};
SortedItems sortItems(const QStringList& items);

// The error box's text naming the items that were left out.
QString skippedItemsText(const QStringList& skipped);

} // namespace desktop
