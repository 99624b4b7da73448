#include "CreationDeferral.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace framework {
namespace {

struct Deferred
{
    QPointer<QObject> context;
    std::function<void()> work;
};

int openScopes = 0;
// Once the program has painted a window, nothing waits any more: the first window the user
// sees is up.
bool painted = false;

std::vector<Deferred>& waiting()
{
    static std::vector<Deferred> work;
    return work;
}

void runWaiting()
{
    // Work may defer more while it runs; that runs in this same pass.
    while (!waiting().empty()) {
        std::vector<Deferred> batch = std::exchange(waiting(), {});
        for (Deferred& deferred : batch) {
            if (deferred.context)
                deferred.work();
        }
    }
}

// Sees the program's first paint of a window, and lets the waiting work run right after
// it, once the picture is on the screen.
class FirstPaint final : public QObject
{
public:
    // Owned by the application, so that a program that never paints a window (a test, a
    // start that ends at the message) does not leave the watcher behind.
    static void watch()
    {
        static bool watching = false;
        if (std::exchange(watching, true))
            return;
        QCoreApplication* application = QCoreApplication::instance();
        application->installEventFilter(new FirstPaint(application));
    }

private:
    explicit FirstPaint(QObject* application)
        : QObject(application)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            painted = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, &runWaiting);
            deleteLater();
        }
        return false;
    }
};

} // namespace

CreationDeferral::CreationDeferral()
{
    ++openScopes;
}

CreationDeferral::~CreationDeferral()
{
    if (--openScopes == 0)
        runWaiting();
}

void CreationDeferral::run(QObject* context, std::function<void()> work)
{
    if (openScopes == 0 || painted || !QCoreApplication::instance()) {
        work();
        return;
    }
    waiting().push_back({ context, std::move(work) });
    FirstPaint::watch();
}

} // namespace framework
