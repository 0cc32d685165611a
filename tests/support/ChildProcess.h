#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a child process and answers its exit code: -1 when it died by a signal, 98 when body threw.
// Used where a test needs a process of its own: another holder of a lock, a lowered file-size limit,
// another user.
template <class Body>
int RunInChild(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 98;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
