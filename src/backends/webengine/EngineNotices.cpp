/*
 * Puts a filter in front of the process-wide Qt message handler: recognised engine notices end
 * here, and the rest go to the handler that was installed before.
 */
#include "EngineNotices.h"

#include <QByteArrayView>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

QtMessageHandler passOn = nullptr;

void dropEngineNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!isBrowserEngineNotice(type, context.category, message))
        passOn(type, context, message);
}

} // namespace

bool isBrowserEngineNotice(QtMsgType type, const char* category, const QString& message)
{
    // A message without a category is judged as one of the default category.
    const QByteArrayView from(category ? category : "default");
    if (from == "qt.webenginecontext")
        return type == QtInfoMsg || type == QtDebugMsg;
    if (from != "default")
        return false;
    if (type == QtWarningMsg)
        return message.startsWith(u"Qt WebEngine seems to be initialized from a plugin."_s);
    if (type == QtInfoMsg)
        return message == u"Sandboxing disabled by user."_s;
    return false;
}

void quietenBrowserEngineNotices()
{
    // A second installation would store the filter as its own successor, and passing a message on
    // would then recurse without end.
    if (passOn == nullptr)
        passOn = qInstallMessageHandler(dropEngineNotices);
}

} // namespace platform
