/*
 * Turns the export choices into work for the export run. Template paths are settled in the options
 * first, then an item's sources are gathered into a writer, and the function handed back runs the
 * prepared job. Each writer owns its gathered input and passes it to one fixed fill step when Fill
 * is called, so gathering and filling happen at separate times. The order matters, because the
 * writers take their template paths from the options at the moment they are made.
 */
#include "ReportJobs.h"

#include "ClassTimetableWriter.h"
#include "DocShell.h"
#include "IniFile.h"
#include "PathUtils.h"
#include "TemplateFiles.h"
#include "WeekPlanWriter.h"
#include "WeekTimetablesWriter.h"
#include "YearPlanReports.h"

namespace {

// A writer over a gathered input and its fill step.
template <class Input, ReportResult (*FillStep)(const Input&, const ReportFillContext&)>
class GatheredWriter : public ReportWriter {
public:
    explicit GatheredWriter(Input input) : m_input(std::move(input)) {}
    std::string Target() const override { return m_input.file.Path(); }
    ReportResult Fill(const ReportFillContext& context) override { return FillStep(m_input, context); }

private:
    Input m_input;
};

// A writer of a week's folder of workbooks, one per teacher or class.
template <class Input, ReportResult (*FillStep)(const Input&, const ReportFillContext&)>
class FolderWriter : public ReportWriter {
public:
    explicit FolderWriter(Input input) : m_input(std::move(input)) {}
    std::string Target() const override { return m_input.folder; }
    ReportResult Fill(const ReportFillContext& context) override { return FillStep(m_input, context); }

private:
    Input m_input;
};

// Empty both without install settings and when the setting has no value, so the gathering has to
// cope with an empty range.
std::string YearScheduleBlock()
{
    const IniFile* settings = DocInstallSettings();
    return settings ? settings->GetString(GetExcelSettingName(), "YearScheduleTemplateRange", "") : std::string();
}

} // namespace

// The sources are read here, while the writer is being made; Fill later sees only the stored
// input. The template is looked up before the switch, so item.report must be a valid index into
// options.templates even for a report that gets no writer.
std::unique_ptr<ReportWriter> MakeReportWriter(const ReportSources& sources, const ExportItem& item,
                                               const ExportOptions& options)
{
    const ReportRequest request{item.folder, options.templates[item.report], options.autoFit};
    switch (item.report) {
    case kExportYearPlan:
        return std::make_unique<GatheredWriter<YearPlanReportInput, ExportXlsYearSchedule>>(
            GatherYearSchedule(sources, request, YearScheduleBlock(), Date()));
    case kExportMonthReport:
        return std::make_unique<GatheredWriter<MonthReportInput, ExportXlsMonthReport>>(
            GatherMonthReport(sources, request, item.month));
    case kExportWeekReport:
        return std::make_unique<GatheredWriter<WeekReportInput, ExportXlsWeekReport>>(
            GatherWeekReport(sources, request, item.week));
    case kExportWeekTimetables:
        return std::make_unique<GatheredWriter<WeekTimetablesInput, ExportXlsTeacherWeekSchedule>>(
            GatherWeekTimetables(sources, request, item.week, options));
    case kExportWeekPlan:
        return std::make_unique<FolderWriter<WeekPlanInput, ExportXlsWeekPlan>>(
            GatherWeekPlans(sources, request, item.week, options));
    case kExportClassTimetable:
        return std::make_unique<FolderWriter<ClassTimetableInput, ExportXlsClassSchedule>>(
            GatherClassTimetables(sources, request, item.week));
    default:
        return nullptr;
    }
}

std::function<void()> PrepareWorkbookExport(CTavorinDoc& doc, ExportOptions& options)
{
    ResolveExportTemplates(options);
    // Shared because std::function copies its callable: every copy of the answered function then
    // runs the same job.
    auto job = std::make_shared<ExportJob>(PrepareExport(doc, options, MakeReportWriter));
    return [job] { RunExport(*job); };
}

void ResolveExportTemplates(ExportOptions& options)
{
    for (int report = 0; report < kExportReportCount; ++report) {
        if (!options.wanted[report])
            continue;
        std::string path = GetTemplateFile(report);
        // A name "Plan" gives "Plan.xlsx" in the user folder. Nothing checks that it exists, so a
        // filled entry does not prove there is a file.
        if (path.empty())
            path = (GetTemplateContext().userFolder / (GetTemplateName(report) + ".xlsx")).string();
        options.templates[report] = path;
    }
}
