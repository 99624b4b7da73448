#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace framework {

// A picture file read in the format its suffix names; a null image when it cannot be read.
QImage readPicture(const QString& file);

// A window icon from the same picture drawn at several sizes, read when the window that
// shows it is.
QIcon windowIconFrom(const QStringList& pictureFiles);

} // namespace framework
