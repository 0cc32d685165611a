"""年間計画表テンプレート (report type 0): the yearly plan, one row per day, with the yearly count of
each hour type per grade, the three weekly timetable patterns and the master lists."""

from parts import GRADE_SLOTS, HEAD, PERIODS, SUBTITLE, TITLE, master_sheet
from sheetkit import PAPER_A3, Book, col_index, col_letter, rect_text

FILE_NAME = "年間計画表テンプレート.xlsx"
# Raised by one at every change of the workbook's content: users' copies are compared by it.
REVISION = 100

MAIN_BLOCK = "A1:CE400"
DAY_ROWS = 398
# Row 2 from column B. The import reads columns D to H as the five renamable fields, whatever
# their titles, and everything from the first "１" as hour columns: keep this order.
FIELD_HEADS = ["$曜日", "$祝日", "$校内行事", "$校外行事", "$週案行事", "$備考", "$日直", "$週№", "$AB週",
               "$CUSTOM_FLD01", "$CUSTOM_FLD02"]
CUSTOM3_COL = col_index("M")
CUSTOM4_COL = col_index("T")
GRADE_COL = col_index("AA")

SUMMARY_BLOCK = "A1:I100"
HOUR_TYPE_ROWS = 72

TIMETABLE_BLOCK = "A1:CZ338"
TIMETABLE_SHEETS = ["時間割", "時間割2", "時間割3"]
TEACHER_SLOTS = 20
GRADE_SLOT_ROWS = 2 + 2 * TEACHER_SLOTS
LESSON_COLUMNS = 96


def build(revision=REVISION):
    book = Book(FILE_NAME, revision)
    main_sheet(book)
    summary_sheet(book)
    for title in TIMETABLE_SHEETS:
        timetable_sheet(book, title)
    master_sheet(book, PAPER_A3, True)
    return book


def main_sheet(book):
    sheet = book.sheet("年間計画表", MAIN_BLOCK)
    # Row 1 left of the A/B week column only: the columns from J on may be deleted.
    sheet.put(0, 0, "$GENGO$NENDO年度　年間計画表", **TITLE)
    sheet.put(col_index("F"), 0, "$SCHOOL_NAME", **SUBTITLE)

    sheet.put(0, 1, "月日")
    for i, head in enumerate(FIELD_HEADS):
        sheet.put(1 + i, 1, head)
    sheet.put(CUSTOM3_COL, 1, "$CUSTOM_FLD03")
    sheet.put(CUSTOM4_COL, 1, "$CUSTOM_FLD04")
    for g in range(GRADE_SLOTS):
        # Grade names of the custom columns stay out of row 2, which the import reads as titles.
        sheet.put(CUSTOM3_COL + g, 0, f"$CUSTOM_YEAR_TYPE{g + 1:02d}", size=8, horizontal="center")
        sheet.put(CUSTOM4_COL + g, 0, f"$CUSTOM_YEAR_TYPE{g + 1:02d}", size=8, horizontal="center")
        first = GRADE_COL + PERIODS * g
        sheet.put(first, 0, f"$YEAR_TYPE{g + 1:02d}", bold=True)
        for p in range(PERIODS):
            sheet.put(first + p, 1, f"$HOUR{p + 1:02d}")
    last_col = GRADE_COL + PERIODS * GRADE_SLOTS - 1
    for d in range(DAY_ROWS):
        sheet.put(0, 2 + d, f"$DAY{d + 1:03d}")

    sheet.grid(rect_text(0, 1, last_col, 1 + DAY_ROWS))
    sheet.style(rect_text(0, 1, last_col, 1), **HEAD)
    sheet.style(rect_text(1, 2, last_col, 1 + DAY_ROWS), vertical="top", wrap=True)
    sheet.style(rect_text(0, 2, 0, 1 + DAY_ROWS), number_format="m/d", horizontal="center", vertical="top")
    sheet.style(rect_text(1, 2, 2, 1 + DAY_ROWS), horizontal="center")
    sheet.style(rect_text(col_index("I"), 2, col_index("J"), 1 + DAY_ROWS), horizontal="center")
    sheet.style(rect_text(GRADE_COL, 2, last_col, 1 + DAY_ROWS), size=8, horizontal="center", shrink=True,
                wrap=False)
    sheet.widths({"A": 7, "B": 4, "C": 6, "D:E": 16, "F:G": 12, "H": 8, "I:J": 4, "K:L": 10, "M:Z": 6,
                  f"AA:{col_letter(last_col)}": 5.5, col_letter(last_col + 1): 2})
    sheet.heights([0], 24)
    sheet.heights([1], 36)
    sheet.setup_page(PAPER_A3, True, "1:2")


def summary_sheet(book):
    sheet = book.sheet("集計表", SUMMARY_BLOCK)
    sheet.put(0, 0, "$GENGO$NENDO年度　時間種別集計表", **TITLE)
    sheet.put(0, 1, "時間種別")
    for g in range(GRADE_SLOTS):
        sheet.put(1 + g, 1, f"$YEAR_TYPE{g + 1:02d}")
    for i in range(HOUR_TYPE_ROWS):
        sheet.put(0, 2 + i, f"$HOUR_TYPE{i + 1:02d}")
    sheet.grid(rect_text(0, 1, GRADE_SLOTS, 1 + HOUR_TYPE_ROWS))
    sheet.style(rect_text(0, 1, GRADE_SLOTS, 1), **HEAD)
    sheet.style(rect_text(1, 2, GRADE_SLOTS, 1 + HOUR_TYPE_ROWS), horizontal="right")
    sheet.widths({"A": 14, "B:H": 9})
    sheet.heights([0], 24)
    sheet.setup_page(PAPER_A3, True, "1:2")


def timetable_sheet(book, title):
    """Per grade slot a heading pair (grade name; the time-slot names from column C), then two rows
    per teacher (name and classes; homeroom and subjects). The slots follow each other with no gap,
    so the import reads the sheet as one run of row pairs from row 2."""
    sheet = book.sheet(title, TIMETABLE_BLOCK)
    sheet.put(1, 0, "$GENGO$NENDO年度　基本時間割　$WEEK_AB", **TITLE)
    first_lesson = 2
    last_lesson = first_lesson + LESSON_COLUMNS - 1
    for k in range(GRADE_SLOTS + 1):
        top = 1 + GRADE_SLOT_ROWS * k
        gg = f"{k + 1:02d}" if k < GRADE_SLOTS else "99"
        sheet.put(1, top, f"$YEAR_TYPE{gg}", bold=True)
        sheet.put(first_lesson, top + 1, "$HOUR_TYPE_01")
        sheet.style(rect_text(1, top, last_lesson, top + 1), **HEAD)
        sheet.grid(rect_text(1, top, last_lesson, top + 1))
        for n in range(TEACHER_SLOTS):
            row = top + 2 + 2 * n
            sheet.put(1, row, f"$TEACHER{gg}_{n + 1:02d}")
            sheet.put(1, row + 1, f"$TEACHER_ROOM{gg}_{n + 1:02d}", size=8)
            pair = rect_text(1, row, last_lesson, row + 1)
            sheet.grid(pair)
            sheet.line(rect_text(1, row, last_lesson, row), "bottom", "hair")
            sheet.line(rect_text(1, row + 1, last_lesson, row + 1), "top", "hair")
            sheet.style(rect_text(first_lesson, row, last_lesson, row + 1), horizontal="center", size=8,
                        shrink=True)
    sheet.widths({"A": 2, "B": 12, f"C:{col_letter(last_lesson)}": 6})
    sheet.heights([0], 24)
    sheet.setup_page(PAPER_A3, True)
