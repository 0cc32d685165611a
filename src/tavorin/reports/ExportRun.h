#pragma once

#include "ExportPlan.h"
#include "ReportFill.h"
#include "ReportResult.h"

#include "DocShell.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CTavorinDoc;
class ReportSources;

// One report of an export for one month or week. It is made by gathering its input on the
// user-interface thread; the run fills it on the worker, where it drives the office only.
class ReportWriter {
public:
    virtual ~ReportWriter() = default;
    // What the report writes (a workbook, or the folder of a week's workbooks): named in the end
    // notice when the report fails.
    virtual std::string Target() const = 0;
    // Program exceptions (a missing template, a folder that cannot be made, a workbook another
    // user's office holds) end the run.
    virtual ReportResult Fill(const ReportFillContext& context) = 0;
};

// Gathers one item's report; null when that report has no writer yet.
using ReportWriterMaker =
    std::function<std::unique_ptr<ReportWriter>(const ReportSources&, const ExportItem&, const ExportOptions&)>;

// An export ready for its worker: the choices, the planned reports and each one's gathered writer.
struct ExportJob {
    ExportOptions options;
    ExportPlan plan;
    std::vector<std::unique_ptr<ReportWriter>> writers; // one per planned item; null: none yet
};

// On the user-interface thread: plans the reports and gathers each one from the document brought
// up to date once.
ExportJob PrepareExport(CTavorinDoc& doc, const ExportOptions& options, const ReportWriterMaker& maker);

// On the worker: the template check, then every planned report in order, each begun with its
// step; a refused step of the run's own ends the run at once, a writer's refused step ends only
// that writer. After the last report the progress is finished, failed reports and left-out items
// are named in one notice, and the folder holding what was written is opened (the workbook too
// when only one was written). Reports through DocProgress and the document's shell only.
void RunExport(ExportJob& job);

// The deepest folder holding every path ("/"-separated); empty for no paths.
std::string CommonParentFolder(const std::vector<std::string>& paths);

// The wait cursor on the user-interface thread for a job's lifetime, also when it ends early.
class JobBusyCursor {
public:
    JobBusyCursor();
    ~JobBusyCursor();
    JobBusyCursor(const JobBusyCursor&) = delete;
    JobBusyCursor& operator=(const JobBusyCursor&) = delete;

private:
    std::optional<DocBusyCursor> m_cursor;
};

// The notice naming the workbooks that failed and the items their templates had no room for.
std::string FailureNotice(const std::vector<std::string>& failed, const std::vector<std::string>& leftOut);

// Opens a folder or workbook on the desktop from the user-interface thread.
void OpenOnDesktop(const std::string& path);
