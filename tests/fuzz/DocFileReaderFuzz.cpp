// The document reader on arbitrary bytes: every input must open or fail with the program's or the
// archive's error. Any other exception, a crash or a sanitizer report is a finding.

#include "Archive.h"
#include "DocFileFormat.h"
#include "TavorinDoc.h"
#include "ThrowException.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One document for the run, as the program keeps one.
    static CTavorinDoc* const doc = [] {
        auto* made = new CTavorinDoc();
        SetActiveDoc(made);
        return made;
    }();
    CArchive ar(CArchive::load, std::vector<std::uint8_t>(data, data + size));
    // Never enter a password: its digest is slow on purpose, and the block is read before asking.
    DocSerialize reader(*doc, DocPassword(), [](const std::string&, PasswordCheck&) { return false; });
    try {
        reader.Serialize(ar);
    } catch (const ThrowException&) {
    } catch (const CArchiveException&) {
    }
    return 0;
}
