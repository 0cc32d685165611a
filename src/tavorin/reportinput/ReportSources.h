#pragma once

class CTavorinDoc;

// The document as the report gathers read it. Making one brings every lazy count and list a report
// reads up to date, once for all the gathers of an export run, so that the gathers only copy and the
// export worker finds nothing left to compute: the pair list, names, the summaries with the rankings
// of the pair-by-week summary (whose places are made here when first read). Used on the
// user-interface thread while the document does not change.
class ReportSources {
public:
    explicit ReportSources(CTavorinDoc& doc);

    CTavorinDoc& Doc() const { return m_doc; }

private:
    CTavorinDoc& m_doc;
};
