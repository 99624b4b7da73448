// The media engine: GStreamer in a process of its own, started by the player once its main
// window is up (or by the first open, when that start failed) and ended with it. A crafted
// file that aborts or wedges GStreamer costs this process, never the player's.
#include "EngineProtocol.h"
#include "EngineServer.h"

#include "backends/gst/GstMediaControl.h"

#include <glib.h>
#include <gst/gst.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// GStreamer is made ready before the first request: its plugin registry read, or in a fresh
// home built (a few hundred milliseconds, in plugin-scanner processes of its own), so that
// the first open finds it done. Started ahead by the player, the work yields to the
// desktop's: it runs on a thread of its own at a lower priority, which the scanners it
// starts inherit and nothing else does. Meanwhile the socket is watched, so that a player
// that goes ends this process at once; a request waits until GStreamer is ready.
void prepareGStreamer(bool ahead)
{
    std::thread preparing([ahead] {
        if (ahead)
            ::setpriority(PRIO_PROCESS, ::gettid(), 10);
        gst_init(nullptr, nullptr);
    });
    pollfd socket { platform::engine::EngineSocket, POLLIN, 0 };
    while (::poll(&socket, 1, -1) < 0 && errno == EINTR) { }
    char first = 0;
    if (::recv(platform::engine::EngineSocket, &first, 1, MSG_PEEK) <= 0)
        ::_exit(0);
    preparing.join();
}

} // namespace

int main(int argc, char* argv[])
{
    // Ends with the player even when the player gets no chance to close its socket.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    struct stat socketInfo
    {
    };
    if (::fstat(platform::engine::EngineSocket, &socketInfo) != 0
        || !S_ISSOCK(socketInfo.st_mode)) {
        std::fputs("ezgivar-engine: bu program yalnızca Ezgivar tarafından başlatılır.\n", stderr);
        return 2;
    }
    // Nothing this process starts (GStreamer's plugin scanner) keeps the player's socket open.
    ::fcntl(platform::engine::EngineSocket, F_SETFD, FD_CLOEXEC);
    std::signal(SIGPIPE, SIG_IGN);
    // One heap for all threads. GStreamer's streaming threads and each medium's job thread
    // would get heaps of their own, and the pages a medium freed there stay with them,
    // pinned by the few allocations that outlive it: 1,000 opens left 11 MB resident after
    // Stop, against 0.3 MB with one heap, which serveMedia gives back once the player is quiet.
    ::mallopt(M_ARENA_MAX, 1);
    // The sound server knows the streams by the program's name, as when they came from the
    // player itself: its restored volumes and the desktop's mixer see "ezgivar".
    g_set_prgname("ezgivar");
    prepareGStreamer(argc > 1 && std::strcmp(argv[1], platform::engine::StartedAheadOption) == 0);

    // Inside the player's bounds for an answer (2 s for an open, 1 s for anything else), so
    // that a medium that does not get ready is refused with the media layer's own text
    // before the player gives up on the engine.
    platform::GstMediaSettings settings;
    settings.openBound = 1500ms;
    settings.changeBound = 800ms;
    // A file pipeline is made when the first request comes, the other kept pipelines (the
    // MIDI one's synthesizer loading its sound font) once that first medium is open, on a
    // thread of their own, so that later media find their pipeline ready. Not before: an
    // engine started ahead waits beside the player with GStreamer ready and nothing else
    // (12 MB against 45 MB with the pipelines and the sound font).
    settings.prepareAtStart = true;
    {
        const auto media = platform::createGstMediaControl(settings);
        platform::engine::serveMedia(platform::engine::EngineSocket, *media);
    }
    // The player has gone: GStreamer's threads and caches go with the process.
    ::_exit(0);
}
