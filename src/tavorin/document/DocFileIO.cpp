#include "DocFileIO.h"

#include "Archive.h"
#include "AtomicFileWriter.h"
#include "Clock.h"
#include "DocBackup.h"
#include "DocFileFormat.h"
#include "DocShell.h"
#include "DocTextItems.h"
#include "FileErrorText.h"
#include "InPlaceFileWriter.h"
#include "IniFile.h"
#include "ThrowException.h"
#include "WriteAccess.h"

#include <cerrno>
#include <ctime>
#include <exception>
#include <new>

namespace {

// What the user can do about a save the file did not take: the document is still whole here.
constexpr const char* kSaveElsewhere = "\n別の名前で保存してください。";

// ... and where the disk is full, what to free first.
std::string SaveRemedy(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return "\n不要なファイルを削除して空きを作ってからもう一度保存するか、別の名前で保存してください。";
    return kSaveElsewhere;
}

std::string WriteErrorMessage(const std::string& path, const std::string& cause = std::string())
{
    return WriteFailedText(path) + cause + kSaveElsewhere;
}

std::string NotWritableMessage(const std::string& path, const std::string& reason)
{
    return "[" + path + "] ファイルは上書き保存できません。" + reason + kSaveElsewhere;
}

std::string BackupSkippedMessage(const std::string& path, const std::string& reason)
{
    return "[" + path + "] ファイルは保存しましたが、保存前のバックアップを作成できませんでした。\n" + reason;
}

// A file whose saving was cut short, opened from the whole copy its mark names.
std::string CutShortMessage(const std::string& path, const std::string& copy)
{
    return "[" + path + "] ファイルは保存の途中で止まったため、壊れています。\n保存しようとした内容が写し[" + copy
           + "]に残っていたので、それを開きました。上書き保存すると[" + path + "]に書き込まれます。";
}

// ... and one whose copy cannot be read either.
std::string CutShortWithoutCopyMessage(const std::string& path, const std::string& why)
{
    return "[" + path + "] ファイルは保存の途中で止まったため、壊れています。\n保存しようとした内容の写しも読み込めません。"
           + why + "\nバックアップのフォルダ[" + DocBackup::BackupFolderFor(path) + "]にある前の版を開いてください。";
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

} // namespace

DocFileIO::DocFileIO() = default;

DocFileIO::~DocFileIO() = default;

std::string DocFileIO::ReadErrorMessage()
{
    return "読み取りエラーです。";
}

bool DocFileIO::HoldsOpen(const std::string& path) const
{
    // By the lock files the path meets: another name of the open file (a hard link) is not held yet,
    // and Save As onto it moves the lock there.
    return m_lock.Covers(path);
}

bool DocFileIO::TakeLock(const std::string& path)
{
    if (HoldsOpen(path)) {
        m_pending.Release();
        return true;
    }
    if (m_pending.Covers(path))
        return true;
    m_pending.Release();
    // The open file's own lock is shared with the new one, which is that file under another name.
    const DocLockFile::Result result = m_pending.LockSharing(path, m_lock);
    if (result != DocLockFile::Result::Locked) {
        DocMessageBox(m_pending.RefusalMessage(result, path));
        return false;
    }
    if (m_pending.LocksByPresence() && !m_presenceOnlySaid) {
        m_presenceOnlySaid = true;
        DocMessageBox(DocLockFile::PresenceOnlyMessage(path));
    }
    return true;
}

void DocFileIO::Adopt(const std::string& path)
{
    if (m_pending.Covers(path))
        m_lock = std::move(m_pending); // releases the old lock
}

bool DocFileIO::LockForOpen(const std::string& path)
{
    return TakeLock(path);
}

void DocFileIO::ReleaseLock()
{
    m_pending.Release();
    m_lock.Release();
}

DocPassword DocFileIO::Password() const
{
    const IniFile* settings = DocInstallSettings();
    return DocPassword(settings ? PasswordWords::FromSettings(*settings) : PasswordWords::Defaults());
}

bool DocFileIO::Read(CTavorinDoc& doc, const std::string& path)
{
    if (!TakeLock(path))
        return false;
    AtomicFileWriter::RemoveStrayTemporaries(path);
    // A save that wrote into the file itself and was cut short left its mark there, naming the whole
    // copy of what it was writing: that is opened, bound to the file and not yet saved to it.
    const std::string copy = InPlaceFileWriter::CutShortCopyOf(path);
    m_readUnsaved = !copy.empty();
    if (m_readUnsaved ? !ReadCutShortFile(doc, path, copy) : !ReadFile(doc, path)) {
        // The document is empty now and bound to no file: it holds no file's lock either.
        ReleaseLock();
        return false;
    }
    Adopt(path);
    return true;
}

bool DocFileIO::ReadCutShortFile(CTavorinDoc& doc, const std::string& path, const std::string& copy)
{
    // Whoever may write the folder may put a link to another file under the copy's name.
    std::exception_ptr failure = Load(doc, copy, false);
    if (!failure) {
        DocMessageBox(CutShortMessage(path, copy));
        return true;
    }
    std::string why;
    try {
        std::rethrow_exception(failure);
    } catch (const ThrowException& e) {
        if (e.GetErrType() == ERRTYPE_PASSWORD_SET || e.GetErrType() == ERRTYPE_PASSWORD_WRONG) {
            DocMessageBox(e.GetMessage());
            return false;
        }
        why = e.GetMessage();
    } catch (...) {
        why = "[" + copy + "] " + ReadErrorMessage();
    }
    DocMessageBox(CutShortWithoutCopyMessage(path, why));
    return false;
}

DocFileIO::CopyRead DocFileIO::ReadCopy(CTavorinDoc& doc, const std::string& path, std::string* reason)
{
    std::exception_ptr failure = Load(doc, path);
    if (!failure)
        return CopyRead::Read;
    std::string why;
    CopyRead read = CopyRead::Unreadable;
    const std::string notRead = "[" + path + "] ファイルが読み込めませんでした。";
    try {
        std::rethrow_exception(failure);
    } catch (const ThrowException& e) {
        switch (e.GetErrType()) {
        case ERRTYPE_PASSWORD_SET:
        case ERRTYPE_PASSWORD_WRONG: DocMessageBox(e.GetMessage()); return CopyRead::Refused;
        // What the reader found in the bytes: a copy is only ever written by this program, so whatever
        // it holds that cannot be read, even a format word of no version, is damage.
        case ERRTYPE_FILE_FORMAT:
        case ERRTYPE_FILE_VERSION:
        case ERRTYPE_MESSAGE: read = CopyRead::Damaged; break;
        default: why = e.GetMessage(); break;
        }
    } catch (const CArchiveException&) {
        read = CopyRead::Damaged;
    } catch (const std::bad_alloc&) {
        why = notRead + "読み込むためのメモリが足りません。";
    } catch (...) {
        // Nothing says the bytes are at fault.
        why = notRead;
    }
    failure = nullptr;
    if (reason)
        *reason = why;
    return read;
}

bool DocFileIO::TakeOverLock(const std::string& path)
{
    if (!TakeLock(path))
        return false;
    Adopt(path);
    return true;
}

bool DocFileIO::ReadFile(CTavorinDoc& doc, const std::string& path)
{
    std::exception_ptr failure = Load(doc, path);
    if (!failure)
        return true;
    std::string message;
    try {
        std::rethrow_exception(failure);
    } catch (const ThrowException& e) {
        message = e.GetMessage();
    } catch (...) {
        // Short files, damage, an allocation that failed: all the same to the user.
        message = ReadErrorMessage();
    }
    failure = nullptr;
    DocMessageBox(message);
    return false;
}

std::exception_ptr DocFileIO::Load(CTavorinDoc& doc, const std::string& path, bool followLinks)
{
    std::vector<std::string> warnings;
    std::exception_ptr failure;
    try {
        CArchive ar = CArchive::LoadFile(path, CArchive::kMaxFileBytes, followLinks);
        DocSerialize serializer(doc, Password(), [](const std::string& hint, PasswordCheck& check) {
            return DocDialog(&DocDialogs::askPassword, hint, check);
        });
        serializer.Serialize(ar);
        warnings = serializer.GetLoadWarnings();
    } catch (...) {
        // Nothing that can fail here: the memory running out may be what failed.
        failure = std::current_exception();
    }
    if (failure) {
        // The half-read document goes before anything is shown, giving back what it took; what the
        // reading changed on the way is no change of the user's.
        doc.ResetContents();
        doc.SetModifiedFlag(false);
        return failure;
    }
    // Shown once the file is open, all in one box rather than one per record.
    if (!warnings.empty())
        DocMessageBox(JoinLines(warnings));
    return nullptr;
}

bool DocFileIO::Write(CTavorinDoc& doc, const std::string& path)
{
    // Save As and the first save lock the new path before anything touches it.
    if (!TakeLock(path))
        return false;
    // The rename of the save would replace what the user may not write; nothing is changed then.
    const WriteAccess access = WriteAccess::Of(path);
    if (!access.MayWrite()) {
        DocMessageBox(NotWritableMessage(path, access.Reason()));
        m_pending.Release();
        return false;
    }
    std::string backupSkipped;
    bool intoTheFile = false;
    try {
        intoTheFile = WriteFile(doc, path, &backupSkipped);
    } catch (const ThrowException& e) {
        // A file's refusal or failure names the file and its cause; the user can still save elsewhere.
        const bool ofTheFile = e.GetErrType() == ERRTYPE_FILE_WRITE;
        DocMessageBox(ofTheFile ? e.GetMessage() + SaveRemedy(e.GetSystemError()) : e.GetMessage());
        m_pending.Release();
        return false;
    } catch (const CArchiveTextException& e) {
        DocMessageBox(UnstorableTextMessage(doc, e));
        m_pending.Release();
        return false;
    } catch (const std::bad_alloc&) {
        DocMessageBox(WriteErrorMessage(path, FileErrorText(ENOMEM)));
        m_pending.Release();
        return false;
    } catch (const std::exception&) {
        DocMessageBox(WriteErrorMessage(path));
        m_pending.Release();
        return false;
    }
    // A save that put a new file under the name takes the lock on the file itself again, on the new
    // one; one that wrote into the file keeps it.
    if (!intoTheFile)
        (HoldsOpen(path) ? m_lock : m_pending).Renew();
    Adopt(path);
    if (!backupSkipped.empty())
        DocMessageBox(BackupSkippedMessage(path, backupSkipped));
    return true;
}

bool DocFileIO::WriteCopy(CTavorinDoc& doc, const std::string& path, std::string& error, std::string* refusal)
{
    // A copy is no save of the document: whatever happens, the flag stays as it was.
    const bool wasModified = doc.IsModified();
    error.clear();
    if (refusal)
        refusal->clear();
    try {
        WriteFile(doc, path);
    } catch (const ThrowException& e) {
        error = e.GetMessage();
    } catch (const CArchiveTextException& e) {
        error = UnstorableTextMessage(doc, e);
        if (refusal)
            *refusal = error;
    } catch (const std::exception& e) {
        error = WriteFailedText(path) + "(" + e.what() + ")";
    }
    doc.SetModifiedFlag(wasModified);
    return error.empty();
}

bool DocFileIO::WriteFile(CTavorinDoc& doc, const std::string& path, std::string* backupSkipped)
{
    // The writer clears the flag once the bytes are made; a save that then fails must leave it set.
    const bool wasModified = doc.IsModified();
    // The bytes are made in the room the last save made them in, given back whatever happens: a year's
    // megabytes handed back to the system and taken again cost every save thousands of page faults.
    CArchive ar(CArchive::store, std::move(m_saveBuffer));
    const auto keepRoom = [&] {
        m_saveBuffer = ar.TakeData();
        m_saveBuffer.clear();
    };
    try {
        DocSerialize(doc, Password()).Serialize(ar);
        const std::vector<std::uint8_t>& bytes = ar.GetData();
        // Only a document that could be written, into a folder that takes a new file, replaces anything,
        // so a refused save makes no copy.
        AtomicFileWriter writer(path);
        // A new file that would not be the old one for everyone who shares it (its owner, its group,
        // its other names) is not put in its place: the bytes go into the file itself, once the copies
        // that survive a cut-short write are whole.
        const bool intoTheFile = !writer.ReplacesTheTargetWhole();
        if (intoTheFile)
            writer.Abort();
        // A file whose save into it was cut short holds its newest version in the copy its mark names.
        // Opened here (maybe through another name), the document holds that version: there is nothing to
        // go back to, as the save that was cut short backed up the last whole one before it began. Any
        // other document saved over it makes that copy its backup, as it would the file's bytes.
        const std::string cutShortCopy = InPlaceFileWriter::CutShortCopyOf(path);
        const IniFile* settings = DocInstallSettings();
        const std::string skipped =
            cutShortCopy.empty() || !HoldsOpen(path)
                ? DocBackup::BackUpBeforeSave(path, settings ? BackupLimits::FromSettings(*settings) : BackupLimits(),
                                              static_cast<std::time_t>(Clock::WallSeconds()), intoTheFile,
                                              cutShortCopy)
                : std::string();
        if (backupSkipped)
            *backupSkipped = skipped;
        if (intoTheFile) {
            InPlaceFileWriter::WriteFile(path, bytes.data(), bytes.size());
        } else {
            writer.Write(bytes.data(), bytes.size());
            writer.Commit();
        }
        InPlaceFileWriter::RemoveCopyFor(path, cutShortCopy);
        keepRoom();
        return intoTheFile;
    } catch (...) {
        keepRoom();
        doc.SetModifiedFlag(wasModified);
        throw;
    }
}
