// Work done by a user whom the permission bits bind, in a child process: the
// user nobody when the tests run as root (whom no permission bit stops), the
// tests' own user otherwise. The child may write in the folder it is given.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

class UnprivilegedChild {
public:
    // Why no such child can be made here: root that cannot become nobody, as
    // in a container without that user. nullopt when one can.
    static std::optional<std::string> Unavailable();

    // Tells the test, from inside the work, that the child has come to the
    // point the test waits for.
    using Arrived = std::function<void()>;

    // Gives folder to the child's user, then runs work in the child; the
    // child ends with work's result as its exit status.
    UnprivilegedChild(const std::string& folder, const std::function<int(const Arrived&)>& work);
    // Kills the child if it still runs.
    ~UnprivilegedChild();
    UnprivilegedChild(const UnprivilegedChild&) = delete;
    UnprivilegedChild& operator=(const UnprivilegedChild&) = delete;

    // True once the work said it arrived, False when the child ended or
    // seconds passed first.
    bool waitArrived(int seconds = 60);
    // Kills the child and waits for its end.
    void kill();
    // The child's exit status, waiting at most seconds; -1 when it did not
    // end by itself in that time (it is killed then) or ended by a signal.
    int wait(int seconds = 60);

private:
    pid_t m_pid = -1;
    int m_arrived = -1;  // read end of the pipe the work writes its byte to
};
