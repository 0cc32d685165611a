// bench-deps: tavorin_document
// bench-link: -Wl,--wrap=_ZN8CArchive4ReadEPvm -Wl,--wrap=_ZN8CArchive10ReadStringB5cxx11Ev -Wl,--wrap=_ZN8CArchive9ReadCountEv -Wl,--wrap=_ZN8CArchive9ReadBytesEm
// bench_docfile's helper: logs the archive reads of one load of a document file into a new document and
// writes them, packed for the lean floor, to an order file. The linker options above route the
// libraries' archive reads through the recorder, which is why this is a program of its own: bench_docfile
// times loads that run the archive's own members.
// Usage: bench_docfile_order <document file> <order file>; exit status 0 when the log covers exactly the
// bytes the load read, in one piece, with no failed read.

#include "ArchiveReadLog.h"
#include "LeanReadOrder.h"

#include "DocFileFormat.h"
#include "TavorinDoc.h"

#include <cstdio>
#include <memory>

namespace {

bool PackOrder(const ArchiveReadLog& log, LeanOrder& order)
{
    for (const ArchiveReadOp& op : log.ops) {
        if (op.threw)
            return false;
        switch (op.kind) {
        case ArchiveReadOp::Read:
            switch (op.size) {
            case 1: order.codes.push_back(LeanOrder::Read1); break;
            case 2: order.codes.push_back(LeanOrder::Read2); break;
            case 4: order.codes.push_back(LeanOrder::Read4); break;
            case 8: order.codes.push_back(LeanOrder::Read8); break;
            default:
                order.codes.push_back(LeanOrder::ReadOther);
                order.sizes.push_back(op.size);
            }
            break;
        case ArchiveReadOp::ReadString: order.codes.push_back(LeanOrder::Text); break;
        case ArchiveReadOp::ReadCount: order.codes.push_back(LeanOrder::Count); break;
        case ArchiveReadOp::ReadBytes:
            order.codes.push_back(LeanOrder::Block);
            order.sizes.push_back(op.size);
            break;
        }
    }
    order.end = log.end;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_docfile_order <document file> <order file>\n");
        return 2;
    }
    auto doc = std::make_unique<CTavorinDoc>();
    SetActiveDoc(doc.get());
    ArchiveReadLog log;
    std::size_t loadEnd = 0;
    {
        CArchive ar = CArchive::LoadFile(argv[1]);
        // Numbers are otherwise read in place, out of the recorder's sight.
        ar.ReadNumbersThroughRead();
        log = RecordArchiveReads(ar, [&] { DocSerialize(*doc).Serialize(ar); });
        loadEnd = ar.GetPosition();
    }
    LeanOrder order;
    if (log.gaps != 0 || log.end != loadEnd || !PackOrder(log, order)) {
        std::fprintf(stderr, "read log misses, repeats or fails reads: %zu gaps, logged to %zu, load ended at %zu\n",
                     log.gaps, log.end, loadEnd);
        return 1;
    }
    if (!WriteLeanOrder(order, argv[2])) {
        std::perror(argv[2]);
        return 1;
    }
    SetActiveDoc(nullptr);
    return 0;
}
