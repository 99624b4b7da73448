#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace platform {

class HelpFolder;

// Sits on the help view's profile and blocks every request the engine makes, for a page,
// a frame, a picture, a stylesheet, a web socket or anything else, unless `folder` contains
// it. It holds the folder by reference: the view owns both.
class LocalOnlyInterceptor final : public QWebEngineUrlRequestInterceptor
{
public:
    explicit LocalOnlyInterceptor(const HelpFolder& folder)
        : m_folder(folder)
    { }

    void interceptRequest(QWebEngineUrlRequestInfo& request) override;

private:
    const HelpFolder& m_folder;
};

} // namespace platform
