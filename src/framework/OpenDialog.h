#pragma once

#include "Component.h"

#include <QString>

namespace framework {

// The file picker: one file at a time, resizable, the name need not exist. It remembers
// the last pick and offers it again the next time.
class TOpenDialog : public TComponent
{
public:
    explicit TOpenDialog(QObject* owner);

    // "Description|pattern;pattern", one entry.
    void SetFilter(const QString& filter);
    QString FileName() const { return m_fileName; }

    // Shows the dialog modally. True when the user picked a file; FileName() then holds
    // its full path. False when the user cancelled; nothing has changed then.
    bool Execute();

private:
    QString m_nameFilter;
    QString m_fileName;
};

// Qt's form of a "Description|*.a;*.b" filter: "Description (*.a *.b)".
QString qtNameFilter(const QString& filter);

} // namespace framework
