"""Workbooks for the writers' and the import's tests only; none of them is shipped.

Older template forms are told apart by their "Revision Number": the monthly per-subject sums are in
one-row form up to 12, the teachers' weekly timetable has no grade rows up to 11."""

import datetime

import month_report
import week_timetables
from sheetkit import Book

LEGACY_PLAN_SHEET = "年間行事入力用"
LEGACY_TIMETABLE_SHEET = "日課マスター"
GRADES = ["1年", "2年", "3年"]
WEEKDAYS = ["月", "火", "水", "木", "金", "土", "日"]
PERIODS = 6
FULL_WIDTH = "１２３４５６７８９"

# Teacher, grade heading before it (or None), and lessons: (time slot, class, subject).
LEGACY_TEACHERS = [
    ("山田", "1年", "1-1", [("月１", "1-1", "国語"), ("火２", "1-2", "国語"), ("水３", "1-1", "国語")]),
    ("佐藤", None, "1-2", [("月２", "1-2", "数学"), ("木１", "1-1", "数学")]),
    ("鈴木", "2年", "2-1", [("月１", "2-1", "英語"), ("金６", "2-1", "英語")]),
]


def build_all():
    """File name to workbook."""
    return {
        "month_report_rev12_one_row.xlsx": month_report.build(revision=12, one_row_sums=True),
        "month_report_rev13_two_row.xlsx": month_report.build(revision=13),
        "month_report_no_hour.xlsx": month_report.build(period_markers=False),
        "month_report_no_week.xlsx": month_report.build(week_markers=False),
        "week_timetables_rev11.xlsx": week_timetables.build(revision=11, grade_rows=False),
        "week_timetables_rev12.xlsx": week_timetables.build(revision=12),
        "legacy_import.xlsx": legacy_import(),
    }


def legacy_import():
    """An import workbook of the older kind: no "マスタ" and no "時間割" sheet, so the import reads
    the yearly plan and the timetable at their default ranges."""
    book = Book("legacy_import.xlsx", 1)
    legacy_plan(book)
    legacy_timetable(book)
    return book


def legacy_plan(book):
    """Titles in A3:AU3, days from A4 (range A4:AM369): 2024/4/1 to 4/14, three grades of six
    periods from column K. The first week is a holiday week without hours; on Wednesday 4/10 the
    first grade has Monday's hours."""
    sheet = book.sheet(LEGACY_PLAN_SHEET, "A3:AU3")
    sheet.put(0, 0, "年間行事予定")
    heads = ["月日", "曜日", "祝日", "校内行事", "校外行事", "週案行事", "備考", "日直", "週", "AB"]
    for col, text in enumerate(heads):
        sheet.put(col, 2, text)
    for g, grade in enumerate(GRADES):
        for p in range(PERIODS):
            sheet.put(len(heads) + PERIODS * g + p, 2, f"{grade}\n{FULL_WIDTH[p]}")
    events = {datetime.date(2024, 4, 8): (3, "始業式"), datetime.date(2024, 4, 9): (3, "入学式"),
              datetime.date(2024, 4, 12): (4, "遠足"), datetime.date(2024, 4, 10): (6, "午前授業")}
    for d in range(14):
        day = datetime.date(2024, 4, 1) + datetime.timedelta(days=d)
        row = 3 + d
        weekday = day.weekday()
        sheet.put_value(0, row, datetime.datetime(day.year, day.month, day.day), number_format="yyyy/m/d")
        sheet.put(1, row, WEEKDAYS[weekday])
        if weekday == 0:
            sheet.put_value(8, row, 1 + d // 7)
        if d < 7:
            if weekday < 5:
                sheet.put(3, row, "春季休業")
            continue
        if day in events:
            col, text = events[day]
            sheet.put(col, row, text)
        if weekday >= 5:
            continue
        for g in range(len(GRADES)):
            source = 0 if (g == 0 and day == datetime.date(2024, 4, 10)) else weekday
            for p in range(PERIODS):
                sheet.put(len(heads) + PERIODS * g + p, row, f"{WEEKDAYS[source]}{FULL_WIDTH[p]}")


def legacy_timetable(book):
    """Range B2:BJ171: row 2 a heading, row 3 the time slots 月１ to 金６ from C, then a row pair per
    grade heading and per teacher (name and classes; homeroom and subjects)."""
    sheet = book.sheet(LEGACY_TIMETABLE_SHEET, "B2:BJ171")
    sheet.put(0, 0, "日課マスター")
    slots = [f"{WEEKDAYS[w]}{FULL_WIDTH[p]}" for w in range(5) for p in range(PERIODS)]
    for w in range(5):
        sheet.put(2 + PERIODS * w, 1, WEEKDAYS[w])
    sheet.put(1, 2, "先生名")
    for i, slot in enumerate(slots):
        sheet.put(2 + i, 2, slot)
    row = 3
    for teacher, grade, homeroom, lessons in LEGACY_TEACHERS:
        if grade:
            sheet.put(1, row, grade)
            row += 2
        sheet.put(1, row, teacher)
        sheet.put(1, row + 1, homeroom)
        for slot, room, subject in lessons:
            col = 2 + slots.index(slot)
            sheet.put(col, row, room)
            sheet.put(col, row + 1, subject)
        row += 2
