#include "CommandCall.h"

#include "ModalBox.h"

#include <QDBusConnection>
#include <QDBusMessage>

using namespace Qt::StringLiterals;

namespace desktop {

bool answerCommandCall(const QDBusConnection& bus, const QDBusMessage& call)
{
    // Answered here, so the bus adds no answer of its own when the slot returns.
    call.setDelayedReply(true);
    if (aModalBoxIsUp()) {
        bus.send(call.createErrorReply(
            BusyErrorName, u"Ezgivar bir ileti kutusu gösteriyor; komut yapılmadı."_s));
        return false;
    }
    if (call.isReplyRequired())
        bus.send(call.createReply());
    return true;
}

} // namespace desktop
