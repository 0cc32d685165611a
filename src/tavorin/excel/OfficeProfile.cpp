/*
 * Chooses, prepares and cleans the profile folder an office runs on. Acquire tries the reused
 * folder under a file lock and falls back to a new temporary one, and Release undoes whichever it
 * was. A held lock descriptor is what marks a profile as reused, so the folder and the descriptor
 * have to change hands together. ApplySettings stands apart: it needs the component context of an
 * office that already answers, while the other steps work on plain files.
 */
#include "OfficeProfile.h"

#include "Log.h"
#include "UnoText.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XNameReplace.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/util/XChangesBatch.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <utility>

namespace css = com::sun::star;

namespace {

// Where an office puts copies of open documents (backups, recovery data) and its temporary files.
const char* const kDocumentTraces[] = {"user/backup", "user/temp", "user/store"};

// Deletes only the listed subfolders, so the settings that make a reused profile quick to start on
// stay.
void RemoveDocumentTraces(const std::string& folder)
{
    // Errors are collected and dropped instead of thrown, because Release gets here from the
    // destructor and from the noexcept move assignment.
    std::error_code ec;
    for (const char* sub : kDocumentTraces)
        std::filesystem::remove_all(std::filesystem::path(folder) / sub, ec);
}

// The installed office's version ("7.4"), from its own registry; empty when it cannot be read.
std::string InstalledOfficeVersion()
{
    // A file that cannot be opened reads as an empty text, in which the search below finds
    // nothing, so that case needs no check of its own.
    std::ifstream in(TAVORIN_OFFICE_PROGRAM_DIR "/../share/registry/main.xcd", std::ios::binary);
    const std::string xcd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The capture admits digits and dots only, which lets SeedNewProfile put the version into XML
    // without escaping it.
    static const std::regex version(R"(oor:name="ooSetupVersion">\s*<value>([0-9.]+)</value>)");
    std::smatch match;
    return std::regex_search(xcd, match, version) ? match[1].str() : std::string();
}

// An office runs several seconds of graphics self-tests at every start on a profile that has not
// seen its version yet, and headless it never records having seen it. A new profile is told so
// before its first start.
void SeedNewProfile(const std::string& folder)
{
    const std::filesystem::path settings = std::filesystem::path(folder) / "user" / "registrymodifications.xcu";
    std::error_code ec;
    // Settings already there are kept: the truncating write below would wipe everything an office
    // has stored in them.
    if (std::filesystem::exists(settings, ec))
        return;
    const std::string version = InstalledOfficeVersion();
    if (version.empty())
        return;
    std::filesystem::create_directories(settings.parent_path(), ec);
    std::ofstream out(settings, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\">"
           "<value>"
        << version << "</value></prop></item>\n</oor:items>\n";
}

// The held lock, or -1 when another program holds it or the file cannot be made.
int LockReusedProfile(const std::string& folder)
{
    // The lock file lies beside the folder, not in it: "/a/OfficeProfile" is locked by
    // "/a/OfficeProfile.lock". Discard can thus delete the whole folder while the lock stays held.
    std::error_code ec;
    const std::filesystem::path lockPath = std::filesystem::path(folder).parent_path() /
                                           (std::filesystem::path(folder).filename().string() + ".lock");
    std::filesystem::create_directories(lockPath.parent_path(), ec);
    // An flock lasts until every copy of its descriptor is closed, so a child that inherited this
    // one over exec would keep the profile locked; O_CLOEXEC prevents that. O_NOFOLLOW refuses a
    // symbolic link under the lock's name.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    // Does not wait for the holder: Acquire is to go on with a temporary profile at once.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

struct Setting {
    const char* node;
    const char* name;
    css::uno::Any value;
};

} // namespace

OfficeProfile::~OfficeProfile()
{
    Release();
}

// The source is left with no folder and no descriptor, so its destructor finds nothing to release.
OfficeProfile::OfficeProfile(OfficeProfile&& other) noexcept
    : m_folder(std::exchange(other.m_folder, std::string())), m_lockFd(std::exchange(other.m_lockFd, -1))
{
}

OfficeProfile& OfficeProfile::operator=(OfficeProfile&& other) noexcept
{
    // Without this test a self-assignment would release the very folder and lock it is meant to
    // keep.
    if (this != &other) {
        Release();
        m_folder = std::exchange(other.m_folder, std::string());
        m_lockFd = std::exchange(other.m_lockFd, -1);
    }
    return *this;
}

OfficeProfile OfficeProfile::Acquire(const std::string& reusedFolder, const std::string& tempFolder,
                                     const std::string& prefix)
{
    OfficeProfile profile;
    if (!reusedFolder.empty()) {
        // With a trailing slash the last path component is empty, and the lock of "/a/p/" would
        // become "/a/p/.lock", inside the folder.
        std::string folder = reusedFolder;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        // The lock comes before the first change to the folder, since another program's office may
        // be running on it.
        const int fd = LockReusedProfile(folder);
        if (fd >= 0) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            // Never a link: the profile must be ours alone.
            if (!ec && std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) {
                profile.m_folder = folder;
                profile.m_lockFd = fd;
                RemoveDocumentTraces(folder);
                SeedNewProfile(folder);
                return profile;
            }
            close(fd);
        }
    }
    // mkdtemp replaces the X's in this buffer with the name it made. If it fails, the profile
    // returned is empty, which callers have to check.
    std::string made = tempFolder + "/" + prefix + std::to_string(getpid()) + "-XXXXXX";
    if (mkdtemp(made.data()) != nullptr) {
        profile.m_folder = made;
        SeedNewProfile(made);
    }
    return profile;
}

void OfficeProfile::Discard()
{
    // A temporary profile is deleted by Release in any case. For a reused one the folder name and
    // the lock stay, so Release still has to follow.
    if (!IsReused())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

void OfficeProfile::Release()
{
    if (m_folder.empty())
        return;
    if (IsReused()) {
        // Cleaned while the lock is still held; once the descriptor is closed, another program may
        // start an office here.
        RemoveDocumentTraces(m_folder);
        close(m_lockFd);
        m_lockFd = -1;
    } else {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    // An empty folder name makes a further Release, such as the destructor's, return at once.
    m_folder.clear();
}

void OfficeProfile::ApplySettings(const css::uno::Reference<css::uno::XComponentContext>& office)
{
    const Setting settings[] = {
        {"/org.openoffice.Office.Common/Misc", "UseLocking", css::uno::Any(false)},
        {"/org.openoffice.Office.Common/History", "PickListSize", css::uno::Any(sal_Int32(0))},
        {"/org.openoffice.Office.Common/History", "RecentDocsThumbnail", css::uno::Any(false)},
        {"/org.openoffice.Office.Recovery/AutoSave", "Enabled", css::uno::Any(false)},
        {"/org.openoffice.Office.Recovery/RecoveryInfo", "Enabled", css::uno::Any(false)},
    };
    const css::uno::Reference<css::lang::XMultiServiceFactory> provider =
        css::configuration::theDefaultProvider::get(office);
    // Each setting is opened and committed by itself. A UNO exception leaves the loop, with the
    // settings before it already in force.
    for (const Setting& setting : settings) {
        css::beans::PropertyValue path;
        path.Name = "nodepath";
        path.Value <<= rtl::OUString::createFromAscii(setting.node);
        css::uno::Sequence<css::uno::Any> args(1);
        args.getArray()[0] <<= path;
        const css::uno::Reference<css::container::XNameReplace> node(
            provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationUpdateAccess", args),
            css::uno::UNO_QUERY_THROW);
        node->replaceByName(rtl::OUString::createFromAscii(setting.name), setting.value);
        // replaceByName changes only this update view; the configuration takes the value over with
        // the commit.
        css::uno::Reference<css::util::XChangesBatch>(node, css::uno::UNO_QUERY_THROW)->commitChanges();
    }
}
