#pragma once

// Teachers' accounts for the permission tests, which run as root, where no permission would hold: a child
// process becomes one of them, with its own group first and the groups it is a member of, as a login gives
// them. The ids need no entry in the system's user list.

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

struct TestUser {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups; // the groups it is a member of besides its own
};

// Two teachers in one group, the group of a shared folder, and nobody.
inline const TestUser kTeacherA{1001, 1001, {2000}};
inline const TestUser kTeacherB{1002, 1002, {2000}};
inline const TestUser kNobody{65534, 65534, {}};
inline constexpr gid_t kTeachersGroup = 2000;

// Becomes the user for the rest of this process's life; false where it may not (a test run without root).
inline bool BecomeUser(const TestUser& user)
{
    std::vector<gid_t> groups = user.groups;
    groups.insert(groups.begin(), user.gid);
    return ::geteuid() == 0 && ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(user.gid) == 0
        && ::setuid(user.uid) == 0;
}
