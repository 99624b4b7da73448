#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace desktop {

class MprisService;

// The desktop's media-player interface: what the player is called, where its desktop entry
// is, and bringing its window to the front or leaving.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit MprisRootAdaptor(MprisService& service);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Ezgivar"); }
    QString desktopEntry() const { return QStringLiteral("ezgivar"); }
    // OpenUri takes local files only, of the types the desktop entry names.
    QStringList supportedUriSchemes() const { return { QStringLiteral("file") }; }
    QStringList supportedMimeTypes() const;

public Q_SLOTS:
    // Shows the player window in front of the others.
    void Raise();
    // Leaves as closing the player window does.
    void Quit();

private:
    MprisService& m_service;
};

} // namespace desktop
