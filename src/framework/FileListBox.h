#pragma once

#include <QDir>
#include <QWidget>

namespace framework {

// A file list of which only the folder is used: the process's current directory at the
// moment the control was created.
class TFileListBox : public QWidget
{
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent)
        : QWidget(parent)
        , m_directory(QDir::currentPath())
    { }

    QString Directory() const { return m_directory; }

private:
    QString m_directory;
};

} // namespace framework
