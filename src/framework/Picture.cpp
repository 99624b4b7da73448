#include "Picture.h"

#include "DeferredIcon.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace framework {

QImage readPicture(const QString& file)
{
    // Without a format, or with a suffix no plugin names (png has a built-in reader), Qt
    // first asks every image-format plugin whether it knows the content, and so loads
    // them all and the decoder libraries behind them while the program starts.
    QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon windowIconFrom(const QStringList& pictureFiles)
{
    return deferredIcon([pictureFiles] {
        QIcon icon;
        for (const QString& file : pictureFiles)
            icon.addPixmap(QPixmap::fromImage(readPicture(file)));
        return icon;
    });
}

} // namespace framework
