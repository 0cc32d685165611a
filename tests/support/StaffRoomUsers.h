#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Colleagues who share a folder on a school's file server: users of their own (each with a group of
// the same number), both also in the staff room's group. The tests run as root, which writes through
// every permission, so a case plays them in child processes that have become them.
namespace staff_room {

constexpr uid_t kFirst = 1001;
constexpr uid_t kSecond = 1002;
constexpr gid_t kGroup = 2000;

// Runs body in a child process as user uid, with the group uid and the further groups given, under the
// common umask 022, and answers its exit code: 3 when the child could not become that user (the test
// does not run as root), -1 when it died by a signal, 98 when body threw.
template <class Body>
int RunAsUser(uid_t uid, const std::vector<gid_t>& groups, Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 3;
        if (::setgroups(groups.size(), groups.data()) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0) {
            ::umask(022);
            try {
                code = body();
            } catch (...) {
                code = 98;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same as a colleague in the staff room's group.
template <class Body>
int RunAsColleague(uid_t uid, Body body)
{
    return RunAsUser(uid, {kGroup}, body);
}

} // namespace staff_room
