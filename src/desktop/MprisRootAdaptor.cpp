/*
 * Serves the root media-player interface, queuing window actions on the service so that the slot
 * returns to the caller before the window reacts.
 */
#include "MprisRootAdaptor.h"

#include "MprisService.h"

#include "forms/Unit1.h"

namespace desktop {

MprisRootAdaptor::MprisRootAdaptor(MprisService& service)
    : QDBusAbstractAdaptor(&service)
    , m_service(service)
{ }

QStringList MprisRootAdaptor::supportedMimeTypes() const
{
    return { QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-wav"),
        QStringLiteral("audio/vnd.wave"), QStringLiteral("audio/wav"), QStringLiteral("audio/midi"),
        QStringLiteral("audio/x-midi") };
}

void MprisRootAdaptor::Raise()
{
    TForm1& form = m_service.form();
    // The service is a child of the form, so a queued command is dropped if the form goes first
    // and the reference cannot dangle.
    m_service.runLater([&form] { form.ShowInFront(); });
}

void MprisRootAdaptor::Quit()
{
    TForm1& form = m_service.form();
    m_service.runLater([&form] { form.close(); });
}

} // namespace desktop
