#include "MprisRootAdaptor.h"

#include "MprisService.h"

#include "forms/Unit1.h"

namespace desktop {

MprisRootAdaptor::MprisRootAdaptor(MprisService& service)
    : QDBusAbstractAdaptor(&service)
    , m_service(service)
{ }

void MprisRootAdaptor::Raise()
{
    TForm1& form = m_service.form();
    m_service.runLater([&form] {
        form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
        form.show();
        form.raise();
        form.activateWindow();
    });
}

void MprisRootAdaptor::Quit()
{
    TForm1& form = m_service.form();
    m_service.runLater([&form] { form.close(); });
}

} // namespace desktop
