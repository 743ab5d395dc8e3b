/*
 * Stands in for the C library's fsync, open, flock and rename across this test executable: each
 * first hands its arguments to the watcher set through the Watch functions, then makes the system
 * call itself through syscall, so it does not call back into these replacements. Each watcher
 * lives in a function-local static, so it exists on the first call and is shared by every caller.
 * Setting a watcher to nullptr stops it.
 */
#include "FileCallProbes.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

std::function<void(const std::string&)>& fsyncWatcher() {
    static std::function<void(const std::string&)> w;
    return w;
}

struct FsyncFailure {
    std::string path;
    int error = 0;
};

FsyncFailure& fsyncFailure() {
    static FsyncFailure f;
    return f;
}

std::function<void(const std::string&, int)>& openWatcher() {
    static std::function<void(const std::string&, int)> w;
    return w;
}

std::function<void(int, int)>& flockWatcher() {
    static std::function<void(int, int)> w;
    return w;
}

std::function<void(const std::string&, const std::string&)>& renameWatcher() {
    static std::function<void(const std::string&, const std::string&)> w;
    return w;
}

std::string pathOf(int fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // A failed readlink gives -1, which yields an empty path; that can never match a set failing
    // path. The result is not terminated, so n alone gives the length.
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

void WatchFsync(std::function<void(const std::string& path)> w) { fsyncWatcher() = std::move(w); }

void FailFsyncOf(const std::string& path, int error) { fsyncFailure() = {path, error}; }

void WatchOpen(std::function<void(const std::string& path, int flags)> w) { openWatcher() = std::move(w); }

void WatchFlock(std::function<void(int fd, int operation)> w) { flockWatcher() = std::move(w); }

void WatchRename(std::function<void(const std::string& from, const std::string& to)> w) {
    renameWatcher() = std::move(w);
}

extern "C" int fsync(int fd) {
    if (fsyncWatcher() || !fsyncFailure().path.empty()) {
        const std::string path = pathOf(fd);
        if (fsyncWatcher()) fsyncWatcher()(path);
        // An empty stored path means no failure is set, so the emptiness check comes before the
        // comparison.
        if (!fsyncFailure().path.empty() && path == fsyncFailure().path) {
            errno = fsyncFailure().error;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // Only O_CREAT or O_TMPFILE makes the caller pass a mode. O_TMPFILE carries O_DIRECTORY bits,
    // so the test compares the whole mask.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (openWatcher()) openWatcher()(path, flags);
    // openat with AT_FDCWD resolves a relative path from the working directory, as open does.
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

extern "C" int flock(int fd, int operation) {
    if (flockWatcher()) flockWatcher()(fd, operation);
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

// As the C library declares it, without exceptions.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (renameWatcher()) renameWatcher()(from, to);
    // renameat2 with flags 0 behaves as a plain rename.
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}
