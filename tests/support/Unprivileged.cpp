/*
 * Runs test work in a forked child as a user the permission bits bind: the child switches to
 * nobody when the tests run as root and keeps the tests' user otherwise. The constructor hands the
 * child the write end of a pipe, so the work can report arrival with one byte, and keeps the read
 * end for waitArrived. kill and wait reap the child and reset m_pid, so later calls and the
 * destructor leave it alone.
 */
#include "support/Unprivileged.h"

#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotDrop = 125;  // the child's status when it stayed root

// Becomes nobody when root; True when the process is not root afterwards.
bool dropPrivileges() {
    if (::geteuid() != 0) return true;
    // Groups and gid are changed before uid, because once the uid is nobody the process may no
    // longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
    // A process that changed its user is not dumpable, and its /proc entries
    // would be root's; the file probes read its descriptors' names there.
    (void)::prctl(PR_SET_DUMPABLE, 1);
    // A setuid call that succeeds yet leaves the effective uid at 0 still counts as failure.
    return ::geteuid() != 0;
}

// A lone "/" is kept, so "///" becomes "/".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::optional<std::string> UnprivilegedChild::Unavailable() {
    if (::geteuid() != 0) return std::nullopt;
    const pid_t pid = ::fork();
    // The drop is tried in a throwaway child so the test process itself stays root.
    if (pid == 0) ::_exit(dropPrivileges() ? 0 : kCannotDrop);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::nullopt;
    return std::string("the tests run as root and cannot become the user nobody (65534), so no permission bit "
                       "would stop them");
}

UnprivilegedChild::UnprivilegedChild(const std::string& folder, const std::function<int(const Arrived&)>& work) {
    if (::geteuid() == 0) (void)::chown(withoutTrailingSlash(folder).c_str(), kNobody, kNobody);
    int ends[2];
    // On failure both members stay -1, so waitArrived returns false and wait returns -1.
    if (::pipe(ends) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(ends[0]);
        if (!dropPrivileges()) ::_exit(kCannotDrop);
        const int tell = ends[1];
        const int status = work([tell] { (void)!::write(tell, "a", 1); });
        ::_exit(status);  // no exit handlers: they are the test process's
    }
    ::close(ends[1]);
    m_arrived = ends[0];
}

UnprivilegedChild::~UnprivilegedChild() {
    kill();
    if (m_arrived >= 0) ::close(m_arrived);
}

bool UnprivilegedChild::waitArrived(int seconds) {
    if (m_arrived < 0) return false;
    pollfd p{m_arrived, POLLIN, 0};
    int ready;
    // After a signal, the poll restarts with the full timeout.
    while ((ready = ::poll(&p, 1, seconds * 1000)) < 0 && errno == EINTR) {
    }
    char byte = 0;
    return ready == 1 && ::read(m_arrived, &byte, 1) == 1;
}

void UnprivilegedChild::kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

int UnprivilegedChild::wait(int seconds) {
    if (m_pid <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        // WNOHANG with 5 ms sleeps lets the deadline be checked between tries.
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) break;
        if (done < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= end) {
            kill();
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
