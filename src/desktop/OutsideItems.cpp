#include "OutsideItems.h"

#include "framework/LocalAddress.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace desktop {
namespace {

// Enough names for the user to know which; a script passing thousands gets a count.
constexpr qsizetype MaxNamesShown = 20;

} // namespace

QString absoluteItem(const QString& item, const QString& workingFolder)
{
    if (item.isEmpty() || framework::isAddress(item) || QDir::isAbsolutePath(item))
        return item;
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(item));
}

QString localPathOf(const QString& item)
{
    const QString path = framework::isAddress(item)
        ? framework::localPathOfAddress(item).value_or(QString())
        : item;
    if (!QDir::isAbsolutePath(path))
        return {};
    return path;
}

bool isRegularFile(const QString& path)
{
    // A NUL would end the name early and make stat look at another file.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return false;
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

SortedItems sortItems(const QStringList& items)
{
    SortedItems sorted;
    for (const QString& item : items) {
        const QString path = localPathOf(item);
        if (!path.isEmpty() && isRegularFile(path))
            sorted.files.append(path);
        else
            sorted.skipped.append(item);
    }
    return sorted;
}

QString skippedItemsText(const QStringList& skipped)
{
    // The first line is fixed text: the box decides from it alone that this is plain text,
    // whatever the names below hold.
    QString text = u"Şunlar çalma listesine eklenmedi:\n\n"_s;
    text += skipped.mid(0, MaxNamesShown).join(u'\n');
    if (skipped.size() > MaxNamesShown)
        text += u"\nve "_s + QString::number(skipped.size() - MaxNamesShown) + u" tane daha"_s;
    // Ends in a full stop, so the error box adds none after the last name.
    text += u"\n\nYalnızca bu bilgisayardaki var olan dosyalar eklenebilir; klasörler, aygıtlar"
            " ve başka adresler eklenmez."_s;
    return text;
}

} // namespace desktop
