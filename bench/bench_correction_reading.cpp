// bench-deps: tavorin_document
// Times opening the bench school's file (LargeSchoolDocument.h) with a number of its pairs of a class
// corrected (spread evenly over the pair list; all of them when the number is 0 or more than there are),
// against the same file without corrections. Each open reads the file's bytes from memory into the one
// document, as an open over the open document does. Medians of wall-clock milliseconds, the two opens
// taking turns.
// Usage: bench_correction_reading [size] [corrected pairs] [runs]; size 1, 2 or 4 (classes and teachers
// times size); 2300 and 4500 corrected pairs at size 2 are the figures of a large school.

#include "BenchTiming.h"
#include "LargeSchoolDocument.h"

#include "Archive.h"
#include "DocFileFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> Save(CTavorinDoc& doc)
{
    CArchive ar(CArchive::store);
    DocSerialize(doc).Serialize(ar);
    return ar.GetData();
}

void Load(CTavorinDoc& doc, const std::vector<std::uint8_t>& bytes)
{
    CArchive ar(CArchive::load, bytes);
    DocSerialize(doc).Serialize(ar);
}

// About `wanted` listed pairs of a class, spread over the list, take their own corrections; the number
// of them.
int CorrectPairs(CTavorinDoc& doc, int wanted)
{
    doc.BuildSubjectRoomList();
    std::vector<const CellSubjectRoom*> ofClasses;
    for (const CellPtr& cell : doc.GetSubjectRoomList()->GetCells())
        if (const auto* pair = dynamic_cast<const CellSubjectRoom*>(cell.get()); pair && pair->GetRoom())
            ofClasses.push_back(pair);
    const size_t count = wanted <= 0 ? ofClasses.size() : std::min(ofClasses.size(), static_cast<size_t>(wanted));
    int corrected = 0;
    for (size_t i = 0; i < count; ++i) {
        const CellSubjectRoom& pair = *ofClasses[i * ofClasses.size() / count];
        ++corrected;
        doc.PutCorrection(CorrectionPlace::OfPair(pair.GetRefCell(0), pair.GetRefCell(1), pair.GetRefCell(2)),
                          CorrectionValues{corrected % 5 + 1, -(corrected % 3)});
    }
    return corrected;
}

} // namespace

int main(int argc, char** argv)
{
    const int size = large_school::SizeArgument(argc, argv);
    const int wanted = argc > 2 ? std::atoi(argv[2]) : 0;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    large_school::LargeSchoolShape shape;
    shape.size = size;

    CTavorinDoc doc;
    SetActiveDoc(&doc);
    large_school::BuildLargeSchool(doc, shape);
    const std::vector<std::uint8_t> plain = Save(doc);
    const int corrected = CorrectPairs(doc, wanted);
    const std::vector<std::uint8_t> withCorrections = Save(doc);

    // Interleaved, so that the machine's other work falls on both alike.
    std::vector<double> plainMs;
    std::vector<double> correctedMs;
    for (int i = 0; i < runs; ++i) {
        plainMs.push_back(Millis([&] { Load(doc, plain); }));
        correctedMs.push_back(Millis([&] { Load(doc, withCorrections); }));
    }
    const double a = Median(plainMs);
    const double b = Median(correctedMs);
    std::printf("size %d: open without corrections %8.1f ms\n", size, a);
    std::printf("size %d: open with %d corrected pairs %8.1f ms (%+.1f ms)\n", size, corrected, b, b - a);
    SetActiveDoc(nullptr);
    return 0;
}
