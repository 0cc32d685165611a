#pragma once

// The primitive reads a reader makes on one loading archive, recorded so that a benchmark can repeat
// the decoding alone (numbers, texts, counts, byte blocks) without building anything from it.
//
// Recording needs the program linked with GNU ld's --wrap for the four archive members below, so that
// the libraries' calls reach the wrappers here, and the archive told to read its numbers through Read
// (CArchive::ReadNumbersThroughRead). Calls made inside the archive's own source file (the
// length prefixes of ReadString, the parts of ReadCount) are not redirected by the linker, and where a
// non-inlined operator>> copy does redirect them, the nesting guard keeps them out of the log: each
// logged operation is one call from the reader and consumes exactly the bytes that call consumed.
// Include this header in one program source only: it defines the wrappers.

#include "Archive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ArchiveReadOp {
    enum Kind : std::uint8_t { Read, ReadString, ReadCount, ReadBytes };
    Kind kind;
    bool threw;       // the reader met an archive exception here (and went on)
    std::size_t size; // bytes asked for by Read and ReadBytes
};

struct ArchiveReadLog {
    std::vector<ArchiveReadOp> ops;
    std::size_t gaps = 0; // operations that did not start where the previous one ended
    std::size_t end = 0;  // position after the last operation
};

namespace archive_read_log_detail {

struct Recording {
    const CArchive* target = nullptr;
    ArchiveReadLog* log = nullptr;
    int nested = 0;
};

inline Recording g_recording;

class NestedCall {
public:
    NestedCall() { ++g_recording.nested; }
    ~NestedCall() { --g_recording.nested; }
    NestedCall(const NestedCall&) = delete;
    NestedCall& operator=(const NestedCall&) = delete;
};

inline bool Records(const CArchive* archive)
{
    return archive == g_recording.target && g_recording.nested == 0;
}

// Runs the real member and logs it with the bytes it consumed, also when it throws.
template <class Call>
decltype(auto) Logged(CArchive* archive, ArchiveReadOp::Kind kind, std::size_t size, Call call)
{
    ArchiveReadLog& log = *g_recording.log;
    const std::size_t start = archive->GetPosition();
    if (start != log.end)
        ++log.gaps;
    log.ops.push_back({kind, false, size});
    const std::size_t index = log.ops.size() - 1;
    NestedCall nested;
    try {
        decltype(auto) result = call();
        log.end = archive->GetPosition();
        return result;
    } catch (const CArchiveException&) {
        log.ops[index].threw = true;
        log.end = archive->GetPosition();
        throw;
    }
}

// The members under their linker names: a member's object comes first, and a returned string's slot
// before it, as a free function with these parameters has them.
void RealRead(CArchive* archive, void* data, std::size_t size) asm("__real__ZN8CArchive4ReadEPvm");
std::string RealReadString(CArchive* archive) asm("__real__ZN8CArchive10ReadStringB5cxx11Ev");
std::uint64_t RealReadCount(CArchive* archive) asm("__real__ZN8CArchive9ReadCountEv");
std::vector<std::uint8_t> RealReadBytes(CArchive* archive, std::size_t size) asm("__real__ZN8CArchive9ReadBytesEm");

void WrapRead(CArchive* archive, void* data, std::size_t size) asm("__wrap__ZN8CArchive4ReadEPvm");
std::string WrapReadString(CArchive* archive) asm("__wrap__ZN8CArchive10ReadStringB5cxx11Ev");
std::uint64_t WrapReadCount(CArchive* archive) asm("__wrap__ZN8CArchive9ReadCountEv");
std::vector<std::uint8_t> WrapReadBytes(CArchive* archive, std::size_t size) asm("__wrap__ZN8CArchive9ReadBytesEm");

void WrapRead(CArchive* archive, void* data, std::size_t size)
{
    if (!Records(archive))
        return RealRead(archive, data, size);
    Logged(archive, ArchiveReadOp::Read, size, [&] {
        RealRead(archive, data, size);
        return 0;
    });
}

std::string WrapReadString(CArchive* archive)
{
    if (!Records(archive))
        return RealReadString(archive);
    return Logged(archive, ArchiveReadOp::ReadString, 0, [&] { return RealReadString(archive); });
}

std::uint64_t WrapReadCount(CArchive* archive)
{
    if (!Records(archive))
        return RealReadCount(archive);
    return Logged(archive, ArchiveReadOp::ReadCount, 0, [&] { return RealReadCount(archive); });
}

std::vector<std::uint8_t> WrapReadBytes(CArchive* archive, std::size_t size)
{
    if (!Records(archive))
        return RealReadBytes(archive, size);
    return Logged(archive, ArchiveReadOp::ReadBytes, size, [&] { return RealReadBytes(archive, size); });
}

} // namespace archive_read_log_detail

// Logs the reads made on archive while body runs; reads on other archives are left out.
template <class Body>
ArchiveReadLog RecordArchiveReads(CArchive& archive, Body body)
{
    using archive_read_log_detail::g_recording;
    ArchiveReadLog log;
    log.end = archive.GetPosition();
    struct Stop {
        ~Stop() { g_recording = {}; }
    } stop;
    g_recording = {&archive, &log, 0};
    body();
    return log;
}

namespace archive_read_log_detail {

template <class Number>
std::uint64_t DecodeNumber(CArchive& ar)
{
    Number value;
    ar >> value;
    return value;
}

inline std::uint64_t Decode(CArchive& ar, const ArchiveReadOp& op, std::vector<std::uint8_t>& buffer)
{
    switch (op.kind) {
    case ArchiveReadOp::Read:
        switch (op.size) {
        case 1: return DecodeNumber<std::uint8_t>(ar);
        case 2: return DecodeNumber<std::uint16_t>(ar);
        case 4: return DecodeNumber<std::uint32_t>(ar);
        case 8: return DecodeNumber<std::uint64_t>(ar);
        default:
            buffer.resize(op.size);
            ar.Read(buffer.data(), op.size);
            return op.size;
        }
    case ArchiveReadOp::ReadString: return ar.ReadString().size();
    case ArchiveReadOp::ReadCount: return ar.ReadCount();
    case ArchiveReadOp::ReadBytes: return ar.ReadBytes(op.size).size();
    }
    return 0;
}

} // namespace archive_read_log_detail

// Decodes what the logged operations read, in the same order and widths: 1, 2, 4 and 8 byte reads as
// little-endian numbers, texts through the CP932 conversion. Returns a sum of what was decoded, so that
// none of it can be dropped; an operation that threw when recorded must throw again.
inline std::uint64_t ReplayArchiveReads(CArchive& ar, const std::vector<ArchiveReadOp>& ops)
{
    std::uint64_t sum = 0;
    std::vector<std::uint8_t> buffer;
    for (const ArchiveReadOp& op : ops) {
        try {
            sum += archive_read_log_detail::Decode(ar, op, buffer);
        } catch (const CArchiveException&) {
            if (!op.threw)
                throw;
            ++sum;
            continue;
        }
        if (op.threw)
            throw CArchiveException(CArchiveException::genericException, "a replayed read did not fail");
    }
    return sum;
}
