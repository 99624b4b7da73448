#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace test {

// A real window manager (openbox, with its stock settings) on a test's own X server, so that
// windows get frames, title-bar buttons, stacking and the window manager's rules for dialogs.
// Started by the constructor, which waits until it manages the screen; ended by its pid in
// the destructor.
class PrivateWindowManager
{
public:
    explicit PrivateWindowManager(const QString& display);
    ~PrivateWindowManager();
    PrivateWindowManager(const PrivateWindowManager&) = delete;
    PrivateWindowManager& operator=(const PrivateWindowManager&) = delete;

    // True once the window manager has announced itself on the root window.
    bool isManaging() const { return m_managing; }

private:
    QTemporaryDir m_home; // keeps a user's own settings out
    QProcess m_manager;
    bool m_managing = false;
};

} // namespace test
