#include "EngineProcess.h"

#include "EngineProtocol.h"

#include "backends/system/PluginLoading.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Qt::StringLiterals;

namespace platform::engine {
namespace {

// Engines that were killed but had not gone within the reap bound (a process can linger in
// the kernel for a while): reaped without waiting whenever an engine starts or ends.
std::vector<pid_t>& unreaped()
{
    static std::vector<pid_t> pids;
    return pids;
}

void reapLeftovers()
{
    std::erase_if(unreaped(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Waits for `pid` to end, at most `bound`; its wait status, or nothing when it has not ended.
std::optional<int> reap(pid_t pid, std::chrono::milliseconds bound)
{
    QDeadlineTimer deadline(bound);
    for (;;) {
        int status = 0;
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid)
            return status;
        if (reaped < 0 && errno != EINTR)
            return 0; // not ours to wait for any more
        if (deadline.hasExpired())
            return std::nullopt;
        ::poll(nullptr, 0, 2);
    }
}

QByteArray describe(int status)
{
    if (WIFSIGNALED(status))
        return "signal " + QByteArray::number(WTERMSIG(status));
    return "exit code " + QByteArray::number(WEXITSTATUS(status));
}

// Starts `program` with `socket` as its engine socket; its pid, or the error number.
pid_t spawn(const QByteArray& program, int socket, EngineProcess::Start why, int& error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, socket, EngineSocket);
    // Nothing else of the player's leaks into the engine, marked close-on-exec or not.
    posix_spawn_file_actions_addclosefrom_np(&actions, EngineSocket + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char* arguments[] = { const_cast<char*>(program.constData()),
        why == EngineProcess::Start::Ahead ? const_cast<char*>(StartedAheadOption) : nullptr,
        nullptr };
    pid_t pid = -1;
    // The environment goes along: the sound server, the display, the language.
    error = posix_spawn(&pid, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

} // namespace

QString EngineProcess::programName()
{
    return u"ezgivar-engine"_s;
}

std::shared_ptr<EngineProcess> EngineProcess::start(QStringList& failures, Start why)
{
    reapLeftovers();
    for (const QString& folder : pluginFolders()) {
        const QString program = QDir(folder).filePath(programName());
        if (!QFileInfo(program).isFile()) {
            failures << program + u": bulunamadı"_s;
            continue;
        }
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            failures << program + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
            return nullptr;
        }
        // The engine's end must not already be the number it gets in the engine.
        if (ends[1] == EngineSocket) {
            const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, EngineSocket + 1);
            ::close(ends[1]);
            ends[1] = moved;
        }
        int error = 0;
        const pid_t pid = ends[1] < 0 ? -1 : spawn(QFile::encodeName(program), ends[1], why, error);
        if (ends[1] >= 0)
            ::close(ends[1]);
        if (pid > 0)
            return std::shared_ptr<EngineProcess>(new EngineProcess(pid, ends[0]));
        ::close(ends[0]);
        failures << program + u": "_s
                + QString::fromLocal8Bit(std::strerror(error ? error : errno));
    }
    return nullptr;
}

EngineProcess::EngineProcess(pid_t pid, int socket)
    : m_pid(pid)
    , m_socket(socket)
{ }

EngineProcess::~EngineProcess()
{
    if (m_socket >= 0)
        ::close(m_socket);
    if (!m_reaped && !reap(m_pid, exitBound)) {
        ::kill(m_pid, SIGKILL);
        if (!reap(m_pid, reapBound))
            unreaped().push_back(m_pid);
    }
    reapLeftovers();
}

std::optional<QByteArray> EngineProcess::call(
    const QByteArray& request, std::chrono::milliseconds bound)
{
    if (m_fault != Fault::None)
        return std::nullopt;
    const QDeadlineTimer deadline(bound);
    Transfer transfer = sendFrame(m_socket, request, deadline);
    QByteArray answer;
    if (transfer == Transfer::Done)
        transfer = receiveFrame(m_socket, answer, deadline);
    switch (transfer) {
    case Transfer::Done:
        return answer;
    case Transfer::TimedOut:
        end(Fault::NoAnswer, "did not answer in time");
        break;
    case Transfer::Ended:
    case Transfer::Broken:
        end(Fault::Ended, "ended unexpectedly");
        break;
    }
    return std::nullopt;
}

bool EngineProcess::serving()
{
    if (m_fault != Fault::None)
        return false;
    // The engine speaks only when asked: anything to read now means it has gone.
    pollfd watched { m_socket, POLLIN, 0 };
    if (::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)))
        end(Fault::Ended, "ended while idle");
    return m_fault == Fault::None;
}

void EngineProcess::end(Fault fault, const char* why)
{
    m_fault = fault;
    ::close(std::exchange(m_socket, -1));
    ::kill(m_pid, SIGKILL);
    const std::optional<int> status = reap(m_pid, reapBound);
    m_reaped = true;
    if (!status)
        unreaped().push_back(m_pid);
    qWarning("Media engine %lld %s (%s); it is ended, the next open starts another.", qint64(m_pid),
        why, status ? describe(*status).constData() : "not gone yet");
}

} // namespace platform::engine
