#include "OfficeTestEnvironment.h"

#include "OfficeSession.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

std::string g_scratch;
std::string g_profile;

// The office runs for the whole program; the environment ends it and checks that nothing of it
// is left. A test that crashes the program still leaves no office: the library kills it at
// exit, and the office itself dies with the thread that started it.
class OfficeEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tavorin-excel-tests-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        g_scratch = base;
        // Never the real per-user profile; a second copy of this program (a test that starts one)
        // is handed the first one's.
        const char* shared = std::getenv(kSharedProfileVariable);
        g_profile = shared != nullptr ? shared : g_scratch + "/OfficeProfile";
        SetOfficeProfileFolder(g_profile);
    }

    void TearDown() override
    {
        const int pid = OfficeProcessId();
        ShutdownOffice();
        EXPECT_EQ(OfficeProcessId(), 0);
        if (pid != 0) {
            EXPECT_FALSE(ProcessExists(pid)) << "the office outlived its shutdown";
        }
        std::error_code ec;
        std::filesystem::remove_all(g_scratch, ec);
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

} // namespace

const char* const kSharedProfileVariable = "TAVORIN_TEST_OFFICE_PROFILE";

const std::string& ScratchFolder()
{
    return g_scratch;
}

const std::string& TestOfficeProfileFolder()
{
    return g_profile;
}

std::string ScratchPath(const std::string& suffix)
{
    static std::atomic<int> counter{0};
    return g_scratch + "/f" + std::to_string(++counter) + suffix;
}

bool ProcessExists(int pid)
{
    if (pid <= 0 || kill(pid, 0) != 0)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    stat >> pidText >> name >> state;
    return state != "Z";
}

bool WaitUntilGone(int pid)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (ProcessExists(pid) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return !ProcessExists(pid);
}
