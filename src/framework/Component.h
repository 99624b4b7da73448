#pragma once

#include <QObject>

namespace framework {

enum class TOperation { opInsert, opRemove };

// A non-visual component owned by a window. The owner tells every component it owns when
// another of its components is inserted or removed, so components that hold references to
// others can drop them before they dangle.
class TComponent : public QObject
{
    Q_OBJECT
public:
    explicit TComponent(QObject* owner);

    QObject* Owner() const { return parent(); }

    // The owner's notice about `component`. The default does nothing.
    virtual void Notification(QObject* component, TOperation operation);
};

} // namespace framework
