/*
 * Keeps the autosave files of different runs apart by a session id in their names, and uses the
 * lock on that id's session file to tell whether the run is still alive. Start picks an id and
 * locks it, Resume renews the lock before a write, CopyPathFor builds names from the id, and
 * Finish deletes the files before it lets the lock go. FindLeftovers works the other way, from
 * names back to ids, and claims each ended session by taking its lock. The functions that parse
 * names must therefore stay in step with those that build them.
 */
#include "AutoSaveFiles.h"

#include "DocBackup.h"
#include "Log.h"
#include "PathUtils.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCopySuffix = ".tavo";
constexpr const char* kSessionPrefix = "session-";
constexpr const char* kLockSuffix = ".lock";
constexpr const char* kUntitled = "無題";

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // For a text shorter than the prefix, compare takes what there is and reports a difference, so
    // no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The name of the copy an origin record belongs to; empty for any other name.
std::string CopyOfOriginRecord(const std::string& name)
{
    // The record name of an empty path is the bare suffix, so the suffix itself stays defined in
    // one place.
    const std::string record = AutoSaveFiles::OriginRecordFor(std::string());
    return EndsWith(name, record) ? name.substr(0, name.size() - record.size()) : std::string();
}

std::vector<std::string> RegularFileNames(const std::string& folder)
{
    // A missing or unreadable folder gives an empty list, and an error on the way ends the listing
    // with the names found so far. The order of a directory is unspecified, hence the sort.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string SessionDocPath(const std::string& folder, const std::string& sessionId)
{
    // DocLockFile appends ".lock".
    return folder + "/" + kSessionPrefix + sessionId;
}

std::string NewSessionId()
{
    std::random_device random;
    char text[40];
    // Must give what IsSessionId accepts, such as "4711-00ab12cd"; %08x pads with zeros to the
    // fixed eight lower-case digits.
    std::snprintf(text, sizeof text, "%ld-%08x", static_cast<long>(::getpid()), static_cast<unsigned>(random()));
    return text;
}

} // namespace

void AutoSaveFiles::Leftover::Discard()
{
    // The files go while the claim is still held, so no other program can claim the session
    // halfway through.
    DeleteFilesOf(m_folder, m_sessionId);
    m_copies.clear();
    m_claim.Release();
}

void AutoSaveFiles::Leftover::DiscardCopy(const std::string& copyPath)
{
    // Only a path listed in m_copies is deleted. The caller may pass a reference to an element of
    // GetCopies, so the path is used for the last time before the erase.
    const auto found = std::find(m_copies.begin(), m_copies.end(), copyPath);
    if (found == m_copies.end())
        return;
    std::error_code ec;
    fs::remove(copyPath, ec);
    fs::remove(OriginRecordFor(copyPath), ec);
    fs::remove_all(DocBackup::BackupFolderFor(copyPath), ec);
    m_copies.erase(found);
    // Discard also clears what belongs to no single copy, such as temporary files, and releases
    // the claim.
    if (m_copies.empty())
        Discard();
}

std::string AutoSaveFiles::DefaultFolder()
{
    const std::string userFolder = GetPerUserFolder();
    // Joined without a slash, so the per-user folder has to end in one.
    return userFolder.empty() ? std::string() : userFolder + "AutoSave";
}

AutoSaveFiles::AutoSaveFiles(std::string folder) : m_folder(std::move(folder)) {}

AutoSaveFiles::~AutoSaveFiles()
{
    Finish();
}

bool AutoSaveFiles::MakeFolder() const
{
    std::error_code ec;
    // The comma runs the creation and then tests the error code. The return value would not do,
    // since it is false for a folder that already exists.
    if (m_folder.empty() || (fs::create_directories(m_folder, ec), ec)) {
        Log log("AutoSaveFiles", false, false);
        log.Write("no autosave folder [%s]", m_folder.c_str());
        return false;
    }
    return true;
}

bool AutoSaveFiles::TakeSession(const std::string& id)
{
    if (m_session.Lock(SessionDocPath(m_folder, id)) != DocLockFile::Result::Locked)
        return false;
    // Set only once the lock is held, so a failed attempt leaves the former id in place.
    m_sessionId = id;
    return true;
}

bool AutoSaveFiles::Start()
{
    if (IsStarted())
        return true;
    if (!MakeFolder())
        return false;
    // A program looking for leftovers may claim our session file in the
    // moment between its creation and our lock; a new id gets past that.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (TakeSession(NewSessionId()))
            return true;
    }
    return false;
}

bool AutoSaveFiles::Resume()
{
    if (!IsStarted())
        return Start();
    if (m_session.IsIntact())
        return true;
    if (!MakeFolder())
        return false;
    // The same id first: copies of it in the folder stay this run's. Only where another took it, which
    // found copies of ours without their session, is it given up for a new one; a folder that cannot be
    // written or looked into now keeps the session held, so that its copies stay claimed and the copy
    // is tried, and its failure said, in it.
    DocLockFile again;
    // Tried with a second lock object while m_session stays as it is, so the old session is
    // replaced only when the new lock is in hand.
    const DocLockFile::Result taken = again.Lock(SessionDocPath(m_folder, m_sessionId));
    if (taken == DocLockFile::Result::Locked) {
        m_session = std::move(again);
        return true;
    }
    if (taken != DocLockFile::Result::HeldElsewhere)
        return false;
    // Start returns at once while a session is held, so this one has to be released before a new
    // id can be taken.
    m_session.Release();
    m_sessionId.clear();
    return Start();
}

std::string AutoSaveFiles::CopyPathFor(const std::string& docPath) const
{
    if (!IsStarted())
        return {};
    std::string stem = CopyStemFor(docPath);
    if (stem.empty())
        stem = kUntitled;
    return m_folder + "/" + stem + "." + m_sessionId + kCopySuffix;
}

void AutoSaveFiles::DeleteOwnCopies()
{
    if (IsStarted())
        DeleteFilesOf(m_folder, m_sessionId);
}

void AutoSaveFiles::Finish()
{
    // Has to come before the release: DeleteOwnCopies does nothing once the session is no longer
    // held, and it needs the id.
    DeleteOwnCopies();
    m_session.Release();
    m_sessionId.clear();
}

std::vector<AutoSaveFiles::Leftover> AutoSaveFiles::FindLeftovers() const
{
    // Sessions named by a session file, a copy or a copy's record: a copy whose
    // session file is gone is a leftover too.
    std::set<std::string> sessions;
    for (const std::string& name : RegularFileNames(m_folder)) {
        if (StartsWith(name, kSessionPrefix) && EndsWith(name, kLockSuffix)) {
            // The prefix ends in a dash and the suffix begins with a dot, so the two cannot
            // overlap and the length cannot go below zero; "session-.lock" gives an empty id,
            // which IsSessionId refuses.
            std::string id = name.substr(std::char_traits<char>::length(kSessionPrefix),
                                         name.size() - std::char_traits<char>::length(kSessionPrefix)
                                             - std::char_traits<char>::length(kLockSuffix));
            if (IsSessionId(id))
                sessions.insert(std::move(id));
        } else if (std::string id = SessionIdOfCopy(name); !id.empty()) {
            sessions.insert(std::move(id));
        } else if (std::string recordId = SessionIdOfCopy(CopyOfOriginRecord(name)); !recordId.empty()) {
            sessions.insert(std::move(recordId));
        }
    }

    std::vector<Leftover> leftovers;
    for (const std::string& id : sessions) {
        // Before Start the own id is empty and equals none of the collected ones, so nothing is
        // skipped.
        if (id == m_sessionId)
            continue;
        Leftover leftover;
        // A running program holds its session: refused means alive.
        if (leftover.m_claim.Lock(SessionDocPath(m_folder, id)) != DocLockFile::Result::Locked)
            continue;
        leftover.m_folder = m_folder;
        leftover.m_sessionId = id;
        // Listed only after the claim is held, when the run that wrote the copies can no longer be
        // adding to them.
        leftover.m_copies = CopiesOf(id);
        if (leftover.m_copies.empty())
            leftover.Discard();
        else
            leftovers.push_back(std::move(leftover));
    }
    return leftovers;
}

bool AutoSaveFiles::IsSessionId(const std::string& text)
{
    const auto dash = text.find('-');
    // One to ten digits, a dash and eight hex digits: in "4711-00ab12cd" the dash is at 4 and the
    // length is 4 + 9 = 13.
    if (dash == std::string::npos || dash == 0 || dash > 10 || text.size() != dash + 9)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = i < dash ? (c >= '0' && c <= '9')
                      : i == dash ? true
                                  : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        if (!ok)
            return false;
    }
    return true;
}

std::string AutoSaveFiles::SessionIdOfCopy(const std::string& name)
{
    // A leading dot marks a hidden or temporary file; CopyStemFor strips such dots, so no copy
    // begins with one.
    if (!EndsWith(name, kCopySuffix) || StartsWith(name, "."))
        return {};
    const std::string rest = name.substr(0, name.size() - std::char_traits<char>::length(kCopySuffix));
    // The last dot counts, because the document's own name may hold dots: "a.b.4711-00ab12cd.tavo"
    // still gives the id "4711-00ab12cd".
    const auto dot = rest.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    std::string id = rest.substr(dot + 1);
    return IsSessionId(id) ? id : std::string();
}

std::string AutoSaveFiles::DocumentStemOfCopy(const std::string& name)
{
    const std::string id = SessionIdOfCopy(name);
    if (id.empty())
        return {};
    // The 1 is the dot before the id: "school.4711-00ab12cd.tavo" has 25 characters, and 25 - 13 -
    // 1 - 5 leaves the 6 of "school".
    return name.substr(0, name.size() - id.size() - 1 - std::char_traits<char>::length(kCopySuffix));
}

std::string AutoSaveFiles::CopyStemFor(const std::string& docPath)
{
    const std::string stem = fs::path(docPath).filename().stem().string();
    const std::size_t shown = stem.find_first_not_of('.');
    // A file named ".tavo" has no extension for the library, so its stem is ".tavo" and the result
    // "tavo"; a name of dots alone gives an empty stem.
    return shown == std::string::npos ? std::string() : stem.substr(shown);
}

bool AutoSaveFiles::IsCopyOf(const std::string& copyName, const std::string& filePath)
{
    const std::string stem = DocumentStemOfCopy(copyName);
    // Without the empty check, a name that is no copy would match a path that names no file, as
    // both give an empty stem.
    return !stem.empty() && CopyStemFor(filePath) == stem;
}

std::vector<std::string> AutoSaveFiles::CopiesOf(const std::string& sessionId) const
{
    std::vector<std::string> copies;
    for (const std::string& name : RegularFileNames(m_folder)) {
        if (SessionIdOfCopy(name) == sessionId)
            copies.push_back(m_folder + "/" + name);
    }
    return copies;
}

void AutoSaveFiles::DeleteFilesOf(const std::string& folder, const std::string& sessionId)
{
    // The copies and their origin records, the temporary files of a write the run
    // never finished (".<name>~XXXXXX") and the copies' backup folders.
    const std::string copyEnd = "." + sessionId + kCopySuffix;
    const std::string backupEnd = "." + sessionId + ".backup";
    // Paths are collected first and removed after the walk, since it is unspecified whether a
    // directory iterator notices entries deleted under it.
    std::vector<fs::path> doomed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeEc;
        if (it->is_directory(typeEc)) {
            if (EndsWith(name, backupEnd) && name.size() > backupEnd.size())
                doomed.push_back(it->path());
            continue;
        }
        // The session id must not be empty here: SessionIdOfCopy returns an empty string for every
        // name that is no copy, and all of those would then match.
        const bool copy = SessionIdOfCopy(name) == sessionId;
        const bool record = SessionIdOfCopy(CopyOfOriginRecord(name)) == sessionId;
        const auto tilde = name.rfind('~');
        const std::string target = tilde == std::string::npos ? std::string() : name.substr(0, tilde);
        // The tilde and six characters make 7, as in ".school.4711-00ab12cd.tavo~Ab3dE9"; the part
        // before the tilde must end like a copy or a record of this session.
        const bool temporary = StartsWith(name, ".") && tilde != std::string::npos && name.size() - tilde == 7
                            && (EndsWith(target, copyEnd) || EndsWith(target, OriginRecordFor(copyEnd)));
        if (copy || record || temporary)
            doomed.push_back(it->path());
    }
    // Takes files and whole backup folders alike; an error on one path does not stop the rest.
    for (const fs::path& path : doomed)
        fs::remove_all(path, ec);
}
