/*
 * Makes the owner the QObject parent, so destroying the owner destroys the component.
 */
#include "Component.h"

namespace framework {

TComponent::TComponent(QObject* owner)
    : QObject(owner)
{ }

void TComponent::Notification(QObject*, TOperation) { }

} // namespace framework
