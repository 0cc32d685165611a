#pragma once

#include "ExportRun.h"

// The report writers an export runs, plugged in by report: each gathers its input for one item.
// Reports whose writers do not exist yet give none, and the run passes over them.
std::unique_ptr<ReportWriter> MakeReportWriter(const ReportSources& sources, const ExportItem& item,
                                               const ExportOptions& options);

// On the user-interface thread: resolves the templates and gathers every wanted report of the
// choices, and answers the work of the export's worker (RunExport).
std::function<void()> PrepareWorkbookExport(CTavorinDoc& doc, ExportOptions& options);

// On the user-interface thread (resolving may ask whether to take a newer shipped template): the
// working copy of each wanted report's template, or where it belongs when none came back.
void ResolveExportTemplates(ExportOptions& options);
