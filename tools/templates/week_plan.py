"""週案テンプレート (report type 4): a teacher's week, with the counts of each subject and class and
four approval stamps.

The week grid lies right of the subject table, Saturday and Sunday last, and its period lines of six
rows run down to the sheet's end with lines 7 and 8 last: the writer deletes unused weekend columns
and the lines of periods beyond the year's, and nothing else may move with them. The subject table
and the weekend events therefore sit beside lines 1 to 6."""

from parts import HEAD, SUBTITLE
from sheetkit import PAPER_A4, Book, col_index, rect_text

FILE_NAME = "週案テンプレート.xlsx"
# Raised by one at every change of the workbook's content: users' copies are compared by it.
REVISION = 100

BLOCK = "A1:Z100"
DAYS = ["MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"]
PERIODS = 8
LINE_ROWS = 6
SUBJECT_LINES = 20

HEADS = ["$教科", "$学級", "$本週予定", "$本週実施", "$本学期実績", "$通年累計"]
PERIOD_COL = col_index("G")
FIRST_DAY_COL = col_index("H")
DAY_ROW = 5
EVENT_ROW = 6
FIRST_LINE_ROW = 7
STAMP_COLS = range(col_index("I"), col_index("L") + 1)


def build(revision=REVISION):
    book = Book(FILE_NAME, revision)
    sheet = book.sheet("週案", BLOCK)
    titles(sheet)
    week_grid(sheet)
    subject_table(sheet)
    weekend_events(sheet)
    sheet.widths({"A": 12, "B": 7, "C:F": 4.6, "G": 4, "H:N": 13})
    sheet.setup_page(PAPER_A4, False)
    return book


def titles(sheet):
    sheet.put(0, 0, "$GENGO$NENDO年度　週案", size=16, bold=True)
    sheet.put(0, 1, "$GAKKI　第$WEEK_NO週　$WEEK_AB", **SUBTITLE)
    sheet.put(0, 2, "$FROM_MM月$FROM_DD日（月）～　$TO_MM月$TO_DD日（日）", **SUBTITLE)
    sheet.put(0, 3, "$SCHOOL_NAME")
    sheet.put(0, 4, "$YEAR_TYPE　$TEACHER", **SUBTITLE)
    for i, col in enumerate(STAMP_COLS):
        sheet.put(col, 0, f"$STAMP_NAME{i + 1}", horizontal="center", size=9)
        sheet.merge(rect_text(col, 1, col, 4))
        sheet.grid(rect_text(col, 0, col, 4))
    sheet.heights(range(0, 5), 17)
    sheet.heights([0], 22)


def week_grid(sheet):
    last_day_col = FIRST_DAY_COL + len(DAYS) - 1
    last_row = FIRST_LINE_ROW + LINE_ROWS * PERIODS - 1
    sheet.put(PERIOD_COL, DAY_ROW, "校時")
    for d, day in enumerate(DAYS):
        sheet.put(FIRST_DAY_COL + d, DAY_ROW, f"$DATE_{day}")
    sheet.put(PERIOD_COL, EVENT_ROW, "$行事")
    sheet.grid(rect_text(PERIOD_COL, DAY_ROW, last_day_col, EVENT_ROW))
    sheet.style(rect_text(PERIOD_COL, DAY_ROW, last_day_col, DAY_ROW), **HEAD)
    sheet.style(rect_text(PERIOD_COL, EVENT_ROW, PERIOD_COL, EVENT_ROW), **HEAD)
    sheet.style(rect_text(FIRST_DAY_COL, EVENT_ROW, last_day_col, EVENT_ROW), vertical="top", wrap=True, size=8)
    for p in range(PERIODS):
        top = FIRST_LINE_ROW + LINE_ROWS * p
        bottom = top + LINE_ROWS - 1
        sheet.put(PERIOD_COL, top, f"$HOUR{p + 1:02d}")
        # The period number is centred over its line: the merge stays inside the line's six rows.
        sheet.merge(rect_text(PERIOD_COL, top, PERIOD_COL, bottom))
        sheet.style(rect_text(PERIOD_COL, top, last_day_col, bottom), left="thin", right="thin")
        sheet.line(rect_text(PERIOD_COL, top, last_day_col, top), "top", "thin")
        sheet.line(rect_text(PERIOD_COL, bottom, last_day_col, bottom), "bottom", "thin")
        sheet.line(rect_text(FIRST_DAY_COL, top, last_day_col, top), "bottom", "dotted")
        sheet.style(rect_text(PERIOD_COL, top, PERIOD_COL, bottom), **HEAD)
        sheet.style(rect_text(FIRST_DAY_COL, top, last_day_col, top), bold=True, size=9, shrink=True)
    sheet.heights([DAY_ROW], 20)
    sheet.heights([EVENT_ROW], 40)
    sheet.heights(range(FIRST_LINE_ROW, last_row + 1), 13)


def subject_table(sheet):
    for col, head in enumerate(HEADS):
        sheet.put(col, EVENT_ROW, head)
    sheet.put(0, DAY_ROW, "教科・学級別時数", bold=True)
    last_line = FIRST_LINE_ROW + SUBJECT_LINES - 1
    for n in range(SUBJECT_LINES):
        sheet.put(0, FIRST_LINE_ROW + n, f"$SUBJECT{n + 1:02d}")
        sheet.put(1, FIRST_LINE_ROW + n, f"$ROOM{n + 1:02d}")
    sheet.grid(rect_text(0, EVENT_ROW, len(HEADS) - 1, last_line))
    sheet.style(rect_text(0, EVENT_ROW, len(HEADS) - 1, EVENT_ROW), **HEAD, size=8)
    sheet.style(rect_text(0, FIRST_LINE_ROW, 1, last_line), size=9, shrink=True)
    sheet.style(rect_text(2, FIRST_LINE_ROW, len(HEADS) - 1, last_line), horizontal="center", size=9)


def weekend_events(sheet):
    top = FIRST_LINE_ROW + SUBJECT_LINES + 1
    for label, marker in (("土曜日の行事", "$行事_土"), ("日曜日の行事", "$行事_日")):
        sheet.put(0, top, label, bold=True)
        sheet.put(0, top + 1, marker, vertical="top", wrap=True, size=9)
        box = rect_text(0, top + 1, len(HEADS) - 1, top + 3)
        sheet.merge(box)
        sheet.grid(box)
        top += 5
