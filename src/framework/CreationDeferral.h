#pragma once

#include <QObject>

#include <functional>

namespace framework {

// What a window's layout can leave until its creation handler has put its first window on
// the screen: work for the window being created, which stays hidden meanwhile (the captions'
// typefaces, each a font file opened and read), and which would otherwise delay the window
// the handler shows (the start-up message). Open while a window is created (TForm::Create):
// the work left runs once a window of the program has been painted, or at the latest when
// the scope ends, so that a created window is exactly as if nothing had waited.
class CreationDeferral
{
public:
    CreationDeferral();
    ~CreationDeferral();
    CreationDeferral(const CreationDeferral&) = delete;
    CreationDeferral& operator=(const CreationDeferral&) = delete;

    // Runs `work` now when no window is being created, else leaves it until then; work whose
    // `context` has gone by then is dropped.
    static void run(QObject* context, std::function<void()> work);
};

} // namespace framework
