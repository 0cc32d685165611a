/*
 * Plans an export and runs its reports one after another. PrepareExport pairs each planned item
 * with a writer, and RunExport calls the writers in that order, sorting their results into written
 * paths, failures and left-out items. These lists feed the closing notice and decide what is
 * opened on the desktop. Work that touches the user interface goes through DocRunAndWait, also for
 * the writers, which receive it in their fill context.
 */
#include "ExportRun.h"

#include "DocShell.h"
#include "Log.h"
#include "ReportSources.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

constexpr auto kOpenPause = std::chrono::milliseconds(100);

void Trace(const char* format, const std::string& text)
{
    Log log("RunExport", true, false);
    log.Write(format, text.c_str());
}

// The template of every wanted report must be there before anything is written.
bool CheckTemplates(const ExportOptions& options)
{
    // The choices and the template paths share the report number as index. The first missing
    // template ends the check, so one message appears at most.
    for (int report = 0; report < kExportReportCount; ++report) {
        if (!options.wanted[report])
            continue;
        const std::string& path = options.templates[report];
        // The overload with an error code does not throw: a path that cannot be examined counts as
        // missing, as an empty one does.
        std::error_code error;
        if (!path.empty() && std::filesystem::exists(path, error))
            continue;
        DocMessageBox("[" + path + "]ファイルが見つかりませんでした。");
        return false;
    }
    return true;
}

} // namespace

JobBusyCursor::JobBusyCursor()
{
    DocRunAndWait([this] { m_cursor.emplace(); });
}

JobBusyCursor::~JobBusyCursor()
{
    // An exception leaving a destructor would terminate the program, so it has to stop here.
    try {
        DocRunAndWait([this] { m_cursor.reset(); });
    } catch (...) {
        // The loop has ended: the cursor went with it.
    }
}

// Two sections, separated by a blank line when both are present; with both lists empty the text is
// empty too.
std::string FailureNotice(const std::vector<std::string>& failed, const std::vector<std::string>& leftOut)
{
    std::string text;
    if (!failed.empty()) {
        text += "次のファイルは正しく出力できませんでした。";
        for (const std::string& file : failed)
            text += "\r\n" + file;
    }
    if (!leftOut.empty()) {
        if (!text.empty())
            text += "\r\n\r\n";
        text += "次の項目はひな形に入りきらず出力されていません。";
        for (const std::string& item : leftOut)
            text += "\r\n" + item;
    }
    return text;
}

// A failure to open is only logged; the export itself is already finished by then.
void OpenOnDesktop(const std::string& path)
{
    DocRunAndWait([&path] {
        if (!GetDocShell().OpenWithDesktop(path))
            Trace("could not open %s", path);
    });
}


ExportJob PrepareExport(CTavorinDoc& doc, const ExportOptions& options, const ReportWriterMaker& maker)
{
    ExportJob job;
    job.options = options;
    const YearSchedule& plan = *doc.GetYearSchedule();
    job.plan = PlanExport(options, plan.GetYearOfMonth(4), static_cast<int>(doc.GetTeacherList()->GetCount()),
                          static_cast<int>(doc.GetRoomList()->GetCount()));
    const ReportSources sources(doc);
    for (const ExportItem& item : job.plan.items)
        job.writers.push_back(maker ? maker(sources, item, job.options) : nullptr);
    return job;
}

// Compares whole path components, not characters: "/a/b/x.xls" and "/a/bc/y.xls" give "/a". A
// single path gives its own parent, and paths with nothing in common give an empty result.
std::string CommonParentFolder(const std::vector<std::string>& paths)
{
    std::optional<std::filesystem::path> common;
    for (const std::string& path : paths) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!common) {
            common = parent;
            continue;
        }
        std::filesystem::path shared;
        for (auto a = common->begin(), b = parent.begin(); a != common->end() && b != parent.end() && *a == *b;
             ++a, ++b)
            shared /= *a;
        common = shared;
    }
    return common ? common->string() : std::string();
}

void RunExport(ExportJob& job)
{
    DocProgress progress("エクセルファイル出力", job.plan.total);
    if (!progress.Step("ひな形チェック"))
        return;
    // Declared after the progress, so it is destroyed first, on the early returns too.
    JobBusyCursor busy;
    if (!CheckTemplates(job.options))
        return;

    ReportFillContext context;
    // These functions hold a reference to the local progress, so a writer must not keep the
    // context beyond its Fill call.
    context.isCancelled = [&progress] { return progress.IsCancelled(); };
    context.step = [&progress](const std::string& text) { return progress.Step(text); };
    context.onUiThread = [](const std::function<void()>& work) { DocRunAndWait(work); };

    std::vector<std::string> kept;
    std::vector<std::string> failed;
    std::vector<std::string> leftOut;
    for (size_t i = 0; i < job.plan.items.size(); ++i) {
        const ExportItem& item = job.plan.items[i];
        if (!item.stepText.empty() && !progress.Step(item.stepText))
            return;
        ReportWriter* writer = i < job.writers.size() ? job.writers[i].get() : nullptr;
        if (!writer) {
            Trace("no writer yet: %s", ExportSubFolder(item.report));
            continue;
        }
        ReportResult result;
        try {
            result = writer->Fill(context);
        } catch (const std::exception& e) {
            // Ends the run without the closing notice and without opening a folder; workbooks
            // saved by earlier writers stay on disk.
            DocMessageBox(ReportJobErrorText(e.what()));
            return;
        }
        if (result.status == ReportStatus::Written && !result.path.empty())
            kept.push_back(result.path);
        // A result without a path is named by the writer's target, so the notice can still say
        // what failed. Other statuses add to neither list, but their left-out items are still
        // collected below.
        if (result.status == ReportStatus::Failed)
            failed.push_back(result.path.empty() ? writer->Target() : result.path);
        leftOut.insert(leftOut.end(), result.leftOut.begin(), result.leftOut.end());
    }

    progress.Finish();
    std::this_thread::sleep_for(kOpenPause);
    if (!failed.empty() || !leftOut.empty())
        DocMessageBox(FailureNotice(failed, leftOut));
    // With nothing written, the plan's base folder is opened instead. A single result is opened
    // after its folder, following a short pause.
    OpenOnDesktop(kept.empty() ? job.plan.baseFolder : CommonParentFolder(kept));
    if (kept.size() == 1) {
        std::this_thread::sleep_for(kOpenPause);
        OpenOnDesktop(kept.front());
    }
}
