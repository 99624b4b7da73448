/*
 * Checks each request's URL against the help folder and blocks those outside it.
 */
#include "LocalOnlyInterceptor.h"

#include "HelpFolder.h"

namespace platform {

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& request)
{
    if (!m_folder.contains(request.requestUrl()))
        request.block(true);
}

} // namespace platform
