/*
 * Registers a factory with Qt that picks the accessible interface for the program's forms and
 * clickable pictures. For other objects it answers null, which leaves them to Qt's other
 * factories.
 */
#include "Accessibility.h"

#include "Form.h"
#include "Image.h"

#include <QAccessibleWidget>

namespace framework {
namespace {
class ClickablePicture : public QAccessibleWidget
{
public:
    explicit ClickablePicture(TImage* image)
        : QAccessibleWidget(image, QAccessible::Graphic)
    { }

    QStringList actionNames() const override
    {
        // Adds the press action in front of those a plain widget offers.
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<TImage*>(widget())->Click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* form = dynamic_cast<TForm*>(object)) {
        // The mask strips hint flags. Qt::Dialog shares a bit with Qt::Window, so the whole type
        // is compared, not one bit.
        const bool dialog = (form->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog;
        return new QAccessibleWidget(form, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    if (auto* image = dynamic_cast<TImage*>(object); image && image->IsClickable())
        return new ClickablePicture(image);
    return nullptr;
}
} // namespace

void installAccessibility()
{
    // The static's initialiser runs once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace framework
