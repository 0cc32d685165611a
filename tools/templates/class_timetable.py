"""クラス時間割テンプレート (report type 5): one class's week, a column per weekday and a row per
period. Saturday and Sunday are the last columns and periods 7 and 8 the last rows: the writer
deletes them when the week or the year does not use them."""

from parts import HEAD, SUBTITLE, TITLE
from sheetkit import PAPER_A4, Book, rect_text

FILE_NAME = "クラス時間割テンプレート.xlsx"
# Raised by one at every change of the workbook's content: users' copies are compared by it.
REVISION = 100

BLOCK = "A1:O20"
DAYS = ["MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"]
PERIODS = 8
DATE_ROW = 4
FIRST_PERIOD_ROW = 5


def build(revision=REVISION):
    book = Book(FILE_NAME, revision)
    sheet = book.sheet("クラス時間割", BLOCK)
    sheet.put(0, 0, "$GENGO$NENDO年度　クラス時間割", size=16, bold=True)
    sheet.put(0, 1, "$SCHOOL_NAME　$GAKKI", **SUBTITLE)
    sheet.put(0, 2, "第$WEEK_NO週　$FROM_MM月$FROM_DD日～$TO_MM月$TO_DD日　$WEEK_AB", **SUBTITLE)
    # The class name comes as "'" and the name, so it stands alone in its cell.
    sheet.put(0, 3, "$ROOM", **TITLE)
    sheet.merge("A4:C4")
    sheet.put(3, 3, "$YEAR_TYPE", **SUBTITLE)

    last_col = len(DAYS)
    last_row = FIRST_PERIOD_ROW + PERIODS - 1
    for d, day in enumerate(DAYS):
        sheet.put(1 + d, DATE_ROW, f"$DATE_{day}")
    for p in range(PERIODS):
        sheet.put(0, FIRST_PERIOD_ROW + p, f"$HOUR{p + 1:02d}")
    sheet.grid(rect_text(0, DATE_ROW, last_col, last_row))
    sheet.style(rect_text(0, DATE_ROW, last_col, DATE_ROW), **HEAD)
    sheet.style(rect_text(0, FIRST_PERIOD_ROW, 0, last_row), **HEAD, size=12)
    sheet.style(rect_text(1, FIRST_PERIOD_ROW, last_col, last_row), horizontal="center", vertical="center",
                wrap=True, size=12)
    sheet.widths({"A": 6, "B:H": 14})
    sheet.heights(range(0, 4), 22)
    sheet.heights([DATE_ROW], 32)
    sheet.heights(range(FIRST_PERIOD_ROW, last_row + 1), 56)
    sheet.setup_page(PAPER_A4, False)
    return book
