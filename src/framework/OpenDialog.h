#pragma once

#include "Component.h"

#include <QSize>
#include <QString>

#include <memory>

namespace framework {

class LocalFileDialog;

// The file picker: one file at a time, resizable, the name need not exist. It remembers
// the last pick and offers it again the next time. One dialog serves every Execute of the
// run: a dialog made afresh each time left its file system model, icons and cached pictures
// behind, a few kilobytes an open that the heap never gave back.
class TOpenDialog : public TComponent
{
    Q_OBJECT
public:
    explicit TOpenDialog(QObject* owner);
    ~TOpenDialog() override;

    // "Description|pattern;pattern", one entry.
    void SetFilter(const QString& filter);
    QString FileName() const { return m_fileName; }

    // Shows the dialog modally. True when the user picked a file; FileName() then holds
    // its full path. False when the user cancelled; nothing has changed then.
    bool Execute();

private:
    // Made on the first Execute, so the start-up pays nothing for it.
    LocalFileDialog& dialog();

    QString m_nameFilter;
    QString m_fileName;
    std::unique_ptr<LocalFileDialog> m_dialog;
    // A new dialog's size, which every Execute starts from as a new dialog would.
    QSize m_freshSize;
};

// Qt's form of a "Description|*.a;*.b" filter: "Description (*.a *.b)".
QString qtNameFilter(const QString& filter);

} // namespace framework
