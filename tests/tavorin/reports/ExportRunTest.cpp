/*
 * Runs whole exports on a worker thread and checks what the user would see: progress steps,
 * message boxes and the folders or workbooks opened at the end. Prepare builds a job whose writers
 * are RecordingWriters with behaviour chosen by the test, and Run executes it while the test's
 * thread plays the user interface. The tests then compare the shell's log and the recorded calls,
 * which are read only after Run has returned. The last test swaps in the real writers and shipped
 * templates.
 */
#include "ExportRun.h"
#include "ReportJobs.h"
#include "ReportTestSupport.h"

#include "FileUtils.h"
#include "ReportFiles.h"
#include "XlsxFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

namespace {

// A writer that records its calls; the test says what each one does.
struct RecordedCall {
    std::string target;
    // Compared with the test's own thread to show that Fill ran on the worker.
    std::thread::id thread;
};

class RecordingWriter : public ReportWriter {
public:
    using Behaviour = std::function<ReportResult(const ReportFillContext&, const std::string& target)>;

    RecordingWriter(std::string target, Behaviour behaviour, std::vector<RecordedCall>& calls)
        : m_target(std::move(target)), m_behaviour(std::move(behaviour)), m_calls(calls)
    {
    }
    std::string Target() const override { return m_target; }
    ReportResult Fill(const ReportFillContext& context) override
    {
        // Recorded before the behaviour runs, so a writer that cancels or throws still counts as
        // called.
        m_calls.push_back({m_target, std::this_thread::get_id()});
        return m_behaviour(context, m_target);
    }

private:
    std::string m_target;
    Behaviour m_behaviour;
    // Refers to the fixture's vector, which therefore has to outlive the writers; the jobs holding
    // them are locals of the test bodies.
    std::vector<RecordedCall>& m_calls;
};

ReportResult Written(const std::string& path)
{
    ReportResult result;
    result.status = ReportStatus::Written;
    result.path = path;
    return result;
}

class ExportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildReportSchool(doc);
        // The run only needs this file to exist. Its content is no workbook, which is enough as
        // long as the recording writers, which do not open it, stand in for the real ones.
        templateFile = ScratchPath(".xlsx");
        WriteTextFile(templateFile, "template");
    }

    // Switches on the given reports and points each at the scratch template. Month and week counts
    // keep the defaults of ExportOptions unless a test sets them.
    ExportOptions Wanting(std::initializer_list<ExportReport> reports)
    {
        ExportOptions options;
        options.outputFolder = "/out";
        options.yearFolderName = "令和6年度";
        options.startWeek = Date(2024, 4, 8);
        for (const ExportReport report : reports) {
            options.wanted[report] = true;
            options.templates[report] = templateFile;
        }
        return options;
    }

    // Writers whose target is "<folder>/<m>-<d>" or "<folder>/<month>"; each behaves as told, by default
    // it writes its target.
    ExportJob Prepare(const ExportOptions& options,
                      std::function<ReportResult(const ReportFillContext&, const std::string&, const ExportItem&)>
                          behaviour = {})
    {
        // The behaviour and the item are copied into the writer because Fill runs during
        // RunExport, after Prepare and its arguments are gone.
        return PrepareExport(doc, options, [&, behaviour](const ReportSources&, const ExportItem& item, const ExportOptions&) {
            // A month of zero selects the week form: April's monthly report gives
            // "/out/令和6年度/月報/4", the weekly plan of 8 April "/out/令和6年度/週案/4-8".
            const std::string target = item.folder + "/" +
                                       (item.month ? std::to_string(item.month)
                                                   : std::to_string(item.week.GetMonth()) + "-" +
                                                         std::to_string(item.week.GetDay()));
            return std::make_unique<RecordingWriter>(
                target,
                [behaviour, item](const ReportFillContext& context, const std::string& path) {
                    return behaviour ? behaviour(context, path, item) : Written(path);
                },
                calls);
        });
    }

    // Runs the export on a worker, serving its calls to the user-interface thread meanwhile.
    void Run(ExportJob& job)
    {
        // The test's thread must not simply block here: it is the user-interface thread, and a
        // worker waiting for an answer from it would never finish.
        auto done = std::async(std::launch::async, [&job] { RunExport(job); });
        // As an event loop would, for as long as the office takes on a busy machine.
        while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            shell().RunPending();
        // Serves calls posted between the last round of the loop and the worker's end.
        shell().RunPending();
        // Rethrows whatever escaped RunExport, so an uncaught exception fails the test.
        done.get();
    }

    RecordingDocShell& shell() { return settings.shell; }

    // The shell's log without the wait cursor's steps around message boxes.
    std::vector<std::string> Log(bool withCursor = true)
    {
        std::vector<std::string> log;
        for (const std::string& line : shell().log)
            if (!line.empty() && (withCursor || (line != "busy+" && line != "busy-")))
                log.push_back(line);
        return log;
    }

    void ExpectNoWindowFromTheWorker()
    {
        for (const RecordingDocShell::Call& call : shell().calls) {
            // Only these verbs are checked; progress steps may come from the worker.
            if (call.verb == "message" || call.verb == "open" || call.verb == "busy+" || call.verb == "busy-") {
                EXPECT_TRUE(call.onUiThread) << call.verb << " " << call.text;
            }
        }
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    // Declared after doc, which it refers to, and so destroyed before it.
    ActiveDocumentScope active{doc};
    std::string templateFile;
    std::vector<RecordedCall> calls;
};

TEST_F(ExportRunTest, TheYearlyPlanAloneOpensItsFolderAndThenTheWorkbook)
{
    ExportJob job = Prepare(Wanting({kExportYearPlan}), [](const ReportFillContext&, const std::string&, const ExportItem&) {
        return Written("/out/令和6年度/年間計画/年間計画表_令和6年度_20240510.xlsx");
    });
    Run(job);
    EXPECT_EQ(Log(), (std::vector<std::string>{"progress:エクセルファイル出力", "step:ひな形チェック", "busy+",
                                               "step:年間計画表出力", "finish", "open:/out/令和6年度/年間計画",
                                               "open:/out/令和6年度/年間計画/年間計画表_令和6年度_20240510.xlsx",
                                               "busy-", "progress-"}));
    // The progress range is 2: one step for the template check and one for the yearly plan.
    EXPECT_EQ(shell().CallsOf("progress")[0].text, "2");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    ExpectNoWindowFromTheWorker();
}

TEST_F(ExportRunTest, MonthsAndWeeksStopAtTheEndOfTheSchoolYearAndTheBaseFolderIsOpened)
{
    ExportOptions options = Wanting({kExportMonthReport, kExportWeekReport, kExportWeekPlan});
    options.startMonth = 2;
    options.monthCount = 5;
    options.startWeek = Date(2025, 3, 24);
    options.weekCount = 3;
    ExportJob job = Prepare(options, [](const ReportFillContext& context, const std::string& path, const ExportItem& item) {
        // The weekly plan's steps come from its writer, one per teacher. The other reports never
        // call Step here, so their steps in the log are the run's own.
        if (item.report == kExportWeekPlan)
            for (const char* teacher : {"佐藤", "鈴木", "高橋"})
                context.Step(std::string("週案出力 ") + teacher);
        return Written(path);
    });
    // The total counts what was asked for, not what fits the year: 1 check, 5 months, and for each
    // of 3 weeks one weekly report plus 3 teachers, 18 in all. Only 11 steps follow, as April and
    // the week of 7 April 2025 lie past the school year.
    EXPECT_EQ(job.plan.total, 1 + 5 + (3 + 1) * 3);
    Run(job);
    std::vector<std::string> steps;
    for (const auto& call : shell().CallsOf("step"))
        steps.push_back(call.text);
    EXPECT_EQ(steps, (std::vector<std::string>{"ひな形チェック", "月報出力(2月)", "月報出力(3月)", "週報出力(3月/24日)",
                                               "週案出力 佐藤", "週案出力 鈴木", "週案出力 高橋", "週報出力(3月/31日)",
                                               "週案出力 佐藤", "週案出力 鈴木", "週案出力 高橋"}));
    // The paths lie in three report folders, so their common parent is opened, and no single
    // workbook.
    EXPECT_EQ(shell().opened, std::vector<std::string>{"/out/令和6年度"});
}

TEST_F(ExportRunTest, AMissingTemplateIsNamedAndNothingIsWritten)
{
    ExportOptions options = Wanting({kExportYearPlan, kExportMonthReport});
    options.templates[kExportYearPlan] = "/home/u/.config/tavorin/template/年間計画表テンプレート.xlsx";
    ExportJob job = Prepare(options);
    Run(job);
    EXPECT_EQ(shell().messages,
              std::vector<std::string>{"[/home/u/.config/tavorin/template/年間計画表テンプレート.xlsx]ファイルが見つかりませんでした。"});
    // The monthly report's template exists, yet its writer is not called either: one missing
    // template stops the run before any writing.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(shell().CallsOf("finish").empty());
    EXPECT_TRUE(shell().opened.empty());
    EXPECT_EQ(shell().CallsOf("busy-").size(), shell().CallsOf("busy+").size())
        << "the wait cursor goes also when the run ends early";
    EXPECT_EQ(Log().back(), "progress-");
    // The wait cursor is released before the progress display closes.
    EXPECT_EQ(Log()[Log().size() - 2], "busy-");
    ExpectNoWindowFromTheWorker();
}

TEST_F(ExportRunTest, ACancelInsideTheWeeklyPlansEndsThoseWritersAndTheRunOpensWhatWasWritten)
{
    ExportOptions options = Wanting({kExportWeekPlan});
    options.weekCount = 3;
    std::vector<std::string> written;
    ExportJob job = Prepare(options, [&](const ReportFillContext& context, const std::string& path, const ExportItem&) {
        for (const char* teacher : {"佐藤", "鈴木", "高橋"}) {
            if (!context.Step(std::string("週案 ") + teacher)) {
                ReportResult cancelled;
                cancelled.status = ReportStatus::Cancelled;
                return cancelled;
            }
            // Reached only after an accepted step, so the teacher whose step was refused is not
            // listed.
            written.push_back(path + "/" + teacher);
        }
        return Written(path);
    });
    // The template check is step 1, the first week's teachers 2 to 4: cancelled at the second week's second.
    shell().cancelAtStep = 6;
    Run(job);
    // Step 5 is 佐藤 in the second week and step 6, 鈴木, is refused, which leaves four entries.
    EXPECT_EQ(written, (std::vector<std::string>{"/out/令和6年度/週案/4-8/佐藤", "/out/令和6年度/週案/4-8/鈴木",
                                                 "/out/令和6年度/週案/4-8/高橋", "/out/令和6年度/週案/4-15/佐藤"}));
    // The run takes no step of its own for a weekly plan, so it does not notice the cancel and
    // still calls the third writer.
    EXPECT_EQ(calls.size(), 3u) << "the third week's writer returns at its first step";
    EXPECT_EQ(shell().CallsOf("finish").size(), 1u);
    // Only the first week's writer returned Written, so the second week's folder is not opened
    // although it holds one teacher.
    EXPECT_EQ(shell().opened, (std::vector<std::string>{"/out/令和6年度/週案", "/out/令和6年度/週案/4-8"}));
}

TEST_F(ExportRunTest, ACancelledStepOfTheRunsOwnEndsItWithoutOpeningAnything)
{
    ExportOptions options = Wanting({kExportWeekReport, kExportWeekPlan});
    options.weekCount = 2;
    ExportJob job = Prepare(options, [](const ReportFillContext& context, const std::string& path, const ExportItem& item) {
        if (item.report == kExportWeekPlan && !context.Step("週案"))
            return ReportResult{ReportStatus::Cancelled, "", {}};
        return Written(path);
    });
    shell().cancelAtStep = 3; // the first week's weekly plan
    Run(job);
    // Step 1 is the template check, 2 the first weekly report, 3 the refused plan. The next step
    // is the run's own, and its refusal ends the run before finish, so even the report already
    // written is not opened.
    EXPECT_EQ(calls.size(), 2u) << "the second week's weekly report is refused";
    EXPECT_TRUE(shell().CallsOf("finish").empty());
    EXPECT_TRUE(shell().opened.empty());
}

TEST_F(ExportRunTest, AWritersProgramExceptionEndsTheRunWithTheFileCreationMessage)
{
    ExportOptions options = Wanting({kExportYearPlan, kExportMonthReport});
    ExportJob job = Prepare(options, [](const ReportFillContext&, const std::string& path, const ExportItem& item) {
        // Thrown on the worker: RunExport has to turn it into a message itself, or Run would
        // rethrow it into the test.
        if (item.report == kExportMonthReport)
            THROW_ERROR(ERRTYPE_FILE_DELETE, (path + ".xlsx").c_str());
        return Written(path);
    });
    Run(job);
    ASSERT_EQ(shell().messages.size(), 1u);
    // A search limited to position 0 checks that the message starts with this text; the
    // exception's own text follows in brackets.
    EXPECT_EQ(shell().messages[0].rfind("ファイル作成中にエラーが発生しました。出力ファイルを開いている場合は閉じてからやり直して下さい。\r\n[", 0), 0u)
        << shell().messages[0];
    EXPECT_NE(shell().messages[0].find("/out/令和6年度/月報/4.xlsx"), std::string::npos) << shell().messages[0];
    EXPECT_EQ(shell().messages[0].back(), ']');
    EXPECT_TRUE(shell().opened.empty());
    EXPECT_TRUE(shell().CallsOf("finish").empty());
}

TEST_F(ExportRunTest, FailedReportsAndLeftOutItemsAreNamedAfterTheLastStepBeforeTheFolderOpens)
{
    ExportOptions options = Wanting({kExportMonthReport, kExportWeekReport});
    options.monthCount = 2;
    ExportJob job = Prepare(options, [](const ReportFillContext&, const std::string& path, const ExportItem& item) {
        // Three outcomes in one run: May fails and is named by its target, the weekly report has
        // nothing to write and goes unmentioned, and April is written with two items left out.
        if (item.month == 5)
            return ReportResult{ReportStatus::Failed, "", {}};
        if (item.report == kExportWeekReport)
            return ReportResult{ReportStatus::NothingToWrite, "", {}};
        ReportResult result = Written(path + ".xlsx");
        result.leftOut = {"国語", "算数"};
        return result;
    });
    Run(job);
    // Without the cursor lines the message directly follows finish, which the offsets below rely
    // on.
    const std::vector<std::string> log = Log(false);
    const auto finish = std::find(log.begin(), log.end(), "finish");
    ASSERT_NE(finish, log.end());
    ASSERT_EQ(*(finish + 1),
              "message:次のファイルは正しく出力できませんでした。\r\n/out/令和6年度/月報/5\r\n\r\n"
              "次の項目はひな形に入りきらず出力されていません。\r\n国語\r\n算数");
    EXPECT_EQ(*(finish + 2), "open:/out/令和6年度/月報");
    EXPECT_EQ(*(finish + 3), "open:/out/令和6年度/月報/4.xlsx") << "one workbook written";
    ExpectNoWindowFromTheWorker();
}

TEST(ExportRun, TheFolderOpenedHoldsEveryPathWritten)
{
    // The parent is cut at a whole folder name: 週報 and 週案 share their first character, but that
    // must not count.
    EXPECT_EQ(CommonParentFolder({"/o/y/週報/a.xlsx", "/o/y/週案/4-8"}), "/o/y");
    // A single path gives the folder above it, not the path itself.
    EXPECT_EQ(CommonParentFolder({"/o/y/週案/4-8"}), "/o/y/週案");
    EXPECT_EQ(CommonParentFolder({"/o/y/月報/a.xlsx", "/o/y/月報/b.xlsx"}), "/o/y/月報");
    EXPECT_EQ(CommonParentFolder({}), "");
}

TEST_F(ExportRunTest, TheYearlyPlanAndAWeeklyReportWrittenByTheOffice)
{
    const std::string output = OutputFolder("export");
    ExportOptions options = Wanting({kExportYearPlan, kExportWeekReport});
    // The real writers create files, so the made-up "/out" is replaced by a scratch folder.
    options.outputFolder = output;
    options.templates[kExportYearPlan] = ShippedTemplate("年間計画表テンプレート.xlsx");
    options.templates[kExportWeekReport] = ShippedTemplate("週報テンプレート.xlsx");
    options.autoFit = false;
    ExportJob job = PrepareExport(doc, options, MakeReportWriter);
    Run(job);
    EXPECT_TRUE(shell().messages.empty()) << ::testing::PrintToString(shell().messages);
    ASSERT_EQ(shell().opened.size(), 1u) << "two workbooks: only their folder";
    EXPECT_EQ(shell().opened[0], output + "/令和6年度");
    const std::string week = output + "/令和6年度/週報/週報_令和6年度_第02週_20240408.xlsx";
    ASSERT_TRUE(std::filesystem::exists(week)) << week;
    const std::string csv = ConvertedCsv(week);
    EXPECT_NE(csv.find("令和6年度　第02週　週報（4/8～4/14）"), std::string::npos) << csv.substr(0, 300);
    EXPECT_NE(csv.find("第一中学校"), std::string::npos);
    bool yearPlan = false;
    // The yearly plan's exact name is not checked; one workbook in its folder is enough.
    for (const auto& entry : std::filesystem::directory_iterator(output + "/令和6年度/年間計画"))
        yearPlan = yearPlan || entry.path().extension() == ".xlsx";
    EXPECT_TRUE(yearPlan);
}

} // namespace
