/*
 * Drives the export dialog over a small built school with six report flags switched on, then
 * proves that the written workbooks can be read by a separate soffice run. Settings, templates and
 * the office profile all point into one temporary folder before the dialog opens, and the
 * process-wide ones are put back once it closes. The workbooks found on disk are then converted to
 * CSV in one batch, and the resulting texts are searched for the school year and the one lesson
 * that was placed.
 */
#include "ActiveDocumentScope.h"
#include "DocSchoolBuilder.h"
#include "ExportFileDlg.h"
#include "GuiHarness.h"
#include "IniFile.h"
#include "OfficeSession.h"
#include "RecordingDocShell.h"
#include "ReportJobs.h"
#include "SettingInfo.h"
#include "TemplateFiles.h"
#include "Wareki.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The texts of every workbook as the office's own converter reads them (their first sheet), converted
// in one run of the office: file name to CSV text.
std::map<std::string, std::string> ConvertedByTheOffice(const std::vector<std::filesystem::path>& books,
                                                        const std::filesystem::path& out)
{
    // The profile is a sibling of the output folder (".../csv" gives ".../csv-profile"), which
    // keeps this run apart from any other office instance, and the timeout keeps a hung converter
    // from blocking the test.
    std::string command = "timeout 600 soffice --headless --norestore -env:UserInstallation=file://" + out.string() +
                          "-profile --convert-to csv:\"Text - txt - csv (StarCalc)\":44,34,76 --outdir '" +
                          out.string() + "'";
    for (const auto& book : books)
        command += " '" + book.string() + "'";
    command += " > /dev/null 2>&1";
    std::map<std::string, std::string> texts;
    // A failed or timed-out run gives an empty map, so the caller's lookup fails on its first
    // workbook.
    if (std::system(command.c_str()) != 0)
        return texts;
    for (const auto& book : books) {
        std::ifstream in(out / book.filename().replace_extension(".csv"));
        // A workbook without a CSV is left out, so the caller can name it instead of searching an
        // empty text.
        if (!in)
            continue;
        std::stringstream text;
        text << in.rdbuf();
        texts[book.filename().string()] = text.str();
    }
    return texts;
}

TEST(ExportAllReports, EveryWorkbookOfARunThroughTheDialogOpensInTheOffice)
{
    gui_test::TempDir folder;
    RecordingDocShell shell;
    IniFile settings;
    settings.SetPath((folder.Path() / "Tavorin.ini").string());
    shell.SetSettingFiles(&settings, nullptr);
    for (const char* flag : {"OutputYearScheduleFlag", "OutputMonthScheduleFlag", "OutputWeekScheduleFlag",
                             "OutputTeacherWeekFlag", "OutputEachTeacherWeekFlag", "OutputEachRoomWeekFlag"})
        settings.SetString("Setting", flag, "True");
    settings.SetString("Setting", "ExportDir", (folder.Path() / "出力").string());
    settings.SetString("Setting", "StampName1", "校長");
    settings.SetString("Setting", "OutputAutoFitFlag", "False");
    // An office of this test's own, ended with it.
    SetOfficeProfileFolder((folder.Path() / "office").string());
    TemplateContext templates;
    templates.shippedFolder = TAVORIN_TEMPLATE_DIR;
    templates.userFolder = folder.Path() / "template";
    SetTemplateContext(templates);

    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    BuildSchool(doc, SchoolShape());
    doc.SetCurrentDate(Date(2024, 4, 10));
    // Monday 8 April lies in the same week as the current date, Wednesday 10 April, hence the
    // 20240408 in the file names checked below.
    const CPoint monday1(PeriodColumn(doc, doc.GetYearSchedule()->GetDayIdx(Date(2024, 4, 8).GetTime()), 1), 0);
    ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), monday1, "佐藤", "1-1", "国語"));

    // The worker's calls to the user-interface thread are run from its loop.
    wxTimer pump;
    // Started before the modal loop, which then delivers the ticks while the dialog is open.
    pump.Bind(wxEVT_TIMER, [&shell](wxTimerEvent&) { shell.RunPending(); });
    pump.Start(20);
    CExportFileDlg dialog(nullptr, doc);
    dialog.SetExportPreparer(PrepareWorkbookExport);
    gui_test::RunModal(dialog, [&] {
        gui_test::ClickButton(dialog.FindWindow(wxID_OK));
        // If the click leaves the dialog open, it is ended here so that RunModal can return.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    pump.Stop();
    ShutdownOffice();
    SetOfficeProfileFolder(std::string());
    SetTemplateContext(TemplateContext());
    // A static flag would otherwise carry over into later tests of the same process.
    Wareki::UsePrevGengo = false;
    EXPECT_TRUE(shell.messages.empty()) << ::testing::PrintToString(shell.messages);

    std::vector<std::filesystem::path> books;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path() / "出力"))
        if (entry.path().extension() == ".xlsx")
            books.push_back(entry.path());
    // The yearly plan, a monthly and a weekly report, the weekly timetables, 3 weekly plans, 3 class
    // timetables.
    ASSERT_EQ(books.size(), 10u);
    const std::map<std::string, std::string> texts = ConvertedByTheOffice(books, folder.Path() / "csv");
    for (const auto& book : books) {
        const auto found = texts.find(book.filename().string());
        ASSERT_NE(found, texts.end()) << book;
        EXPECT_NE(found->second.find("令和6年度"), std::string::npos) << book << "\n" << found->second.substr(0, 300);
    }
    // The comma is the CSV separator, so the lesson must stand in the cell right after the
    // teacher's name; at() throws if the workbook is missing, which also fails the test.
    EXPECT_NE(texts.at("先生週日課表_令和6年度_第02週_20240408.xlsx").find("佐藤,1-1国語"), std::string::npos);
    EXPECT_NE(texts.at("クラス時間割_令和6年度_第02週_20240408_1-1.xlsx").find("国語"), std::string::npos);
    EXPECT_NE(texts.at("週案_令和6年度_第02週_20240408_01_佐藤.xlsx").find("1-1国語"), std::string::npos);
}

} // namespace
