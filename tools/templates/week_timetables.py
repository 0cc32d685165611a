"""先生週日課表テンプレート (report type 3): one week of the actual timetable, by teacher and by class.

Column A names the row, columns B to BE hold seven days of eight periods (each day's first column
carries its date and comment), BF closes the row. Periods beyond the year's and unused weekend days
are deleted as whole columns, so nothing is merged across them."""

from parts import HEAD, SUBTITLE, TITLE
from sheetkit import PAPER_A3, Book, col_index, rect_text

FILE_NAME = "先生週日課表テンプレート.xlsx"
# Raised by one at every change of the workbook's content: users' copies are compared by it.
# From 12 on the teacher sheet has a grade row before each group.
REVISION = 100

BLOCK = "A1:BZ250"
DAYS = ["MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"]
PERIODS = 8
GROUPS = 8
GROUP_SLOTS = 20
FIRST_SLOT_COL = 1
CLOSING_COL = col_index("BF")
DATE_ROW = 2
COMMENT_ROW = 3
PERIOD_ROW = 4
FIRST_GROUP_ROW = 5


def build(revision=REVISION, grade_rows=True):
    book = Book(FILE_NAME, revision)
    teacher = week_sheet(book, "先生週日課表", "$GENGO$NENDO年度　第$WEEK_NO週　先生週日課表", "氏名")
    row = FIRST_GROUP_ROW
    for g in range(GROUPS):
        if grade_rows:
            teacher.put(0, row, f"$YEAR{g + 1}", bold=True)
            for d, day in enumerate(DAYS):
                for p in range(PERIODS):
                    teacher.put(slot_col(d, p), row, f"$YEAR{g + 1}_{day}{p + 1}")
            teacher.style(rect_text(0, row, CLOSING_COL, row), bold=True, size=8, horizontal="center", shrink=True)
            teacher.style(rect_text(0, row, 0, row), horizontal="left")
            row += 1
        for n in range(GROUP_SLOTS):
            teacher.put(0, row, f"$TEACHER{GROUP_SLOTS * g + n + 1:03d}")
            row += 1
    finish_body(teacher, row - 1)

    room = week_sheet(book, "クラス週日課表", "$GENGO$NENDO年度　第$WEEK_NO週　クラス週日課表", "クラス")
    row = FIRST_GROUP_ROW
    for g in range(GROUPS):
        for n in range(GROUP_SLOTS):
            room.put(0, row, f"$ROOM{GROUP_SLOTS * g + n + 1:03d}")
            row += 1
    finish_body(room, row - 1)
    return book


def slot_col(day, period):
    return FIRST_SLOT_COL + PERIODS * day + period


def week_sheet(book, title, heading, name_head):
    sheet = book.sheet(title, BLOCK)
    sheet.put(0, 0, heading + "　$GAKKI　$WEEK_AB　　$SCHOOL_NAME", **TITLE)
    sheet.put(0, 1, "$HEADER", **SUBTITLE)
    sheet.put(0, PERIOD_ROW, name_head)
    for d, day in enumerate(DAYS):
        first = slot_col(d, 0)
        sheet.put(first, DATE_ROW, f"$DATE_{day}", bold=True)
        sheet.put(first, COMMENT_ROW, f"$COMMENT_{day}", size=8)
        for p in range(PERIODS):
            sheet.put(slot_col(d, p), PERIOD_ROW, f"${day}{p + 1}")
    sheet.style(rect_text(0, PERIOD_ROW, CLOSING_COL, PERIOD_ROW), **HEAD)
    sheet.widths({"A": 12, "B:BE": 4.6, "BF": 1.5})
    sheet.heights([0], 24)
    sheet.heights([COMMENT_ROW], 24)
    return sheet


def finish_body(sheet, last_row):
    sheet.grid(rect_text(0, PERIOD_ROW, CLOSING_COL, last_row))
    sheet.style(rect_text(1, FIRST_GROUP_ROW, CLOSING_COL - 1, last_row), horizontal="center", wrap=True, size=7)
    sheet.style(rect_text(0, FIRST_GROUP_ROW, 0, last_row), shrink=True)
    # Each day's block is framed on its left; its first column never goes unless the whole day does.
    for d in range(len(DAYS)):
        sheet.line(rect_text(slot_col(d, 0), DATE_ROW, slot_col(d, 0), last_row), "left", "medium")
    sheet.line(rect_text(CLOSING_COL, PERIOD_ROW, CLOSING_COL, last_row), "left", "medium")
    sheet.style(rect_text(slot_col(0, 0), COMMENT_ROW, CLOSING_COL - 1, COMMENT_ROW), vertical="top")
    sheet.heights(range(FIRST_GROUP_ROW, last_row + 1), 22)
    sheet.setup_page(PAPER_A3, True, f"1:{PERIOD_ROW + 1}")
