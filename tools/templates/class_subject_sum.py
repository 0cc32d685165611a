"""クラス教科集計表テンプレート (report type 6): the hours of every class in every subject, actual
above planned. Subjects take the last columns and classes the last rows: the writer deletes the
columns and row pairs it leaves unused, so nothing lies right of or below them."""

from parts import HEAD, TITLE
from sheetkit import PAPER_A3, Book, col_letter, rect_text

FILE_NAME = "クラス教科集計表テンプレート.xlsx"
# Raised by one at every change of the workbook's content: users' copies are compared by it.
REVISION = 100

BLOCK = "A1:BX200"
SUBJECTS = 60
ROOMS = 98
HEAD_ROW = 3
FIRST_SUBJECT_COL = 5
FIRST_ROOM_ROW = 4


def build(revision=REVISION):
    book = Book(FILE_NAME, revision)
    sheet = book.sheet("クラス教科集計表", BLOCK)
    last_col = FIRST_SUBJECT_COL + SUBJECTS - 1
    last_row = FIRST_ROOM_ROW + 2 * ROOMS - 1

    sheet.put(0, 0, "$GENGO$NENDO年度　クラス教科集計表　$TERM　　$SCHOOL_NAME", **TITLE)
    # Rows 2 and 3 over the subjects are the marks of the standard and the chosen subjects.
    sheet.put(0, 1, "$OFFSET_TYPE　$TT_MODE　$ALL_ROOM_MODE", shrink=True)
    sheet.merge("A2:D2")
    sheet.put(0, 2, "$EMPHASIS_TYPE", shrink=True)
    sheet.merge("A3:D3")
    sheet.put(4, 1, "標準教科", size=8, horizontal="right")
    sheet.put(4, 2, "任意教科", size=8, horizontal="right")
    sheet.grid(rect_text(FIRST_SUBJECT_COL, 1, last_col, 2))

    for col, text in enumerate(["クラス", "", "合計", "標準計", "任意計"]):
        if text:
            sheet.put(col, HEAD_ROW, text)
    for n in range(SUBJECTS):
        sheet.put(FIRST_SUBJECT_COL + n, HEAD_ROW, f"$SUBJECT{n + 1:03d}")
    sheet.grid(rect_text(0, HEAD_ROW, last_col, last_row))
    sheet.style(rect_text(0, HEAD_ROW, last_col, HEAD_ROW), **HEAD)
    sheet.style(rect_text(FIRST_SUBJECT_COL, HEAD_ROW, last_col, HEAD_ROW), rotation=255, size=9)

    for n in range(ROOMS):
        row = FIRST_ROOM_ROW + 2 * n
        sheet.put(0, row, f"$ROOM{n + 1:03d}")
        sheet.merge(rect_text(0, row, 0, row + 1))
        sheet.put(1, row, "実績")
        sheet.put(1, row + 1, "計画")
        sheet.line(rect_text(1, row, last_col, row), "bottom", "hair")
        sheet.line(rect_text(1, row + 1, last_col, row + 1), "top", "hair")
    sheet.style(rect_text(0, FIRST_ROOM_ROW, 0, last_row), shrink=True)
    sheet.style(rect_text(1, FIRST_ROOM_ROW, 1, last_row), size=8, horizontal="center")
    sheet.style(rect_text(2, FIRST_ROOM_ROW, last_col, last_row), horizontal="right", size=9)

    sheet.widths({"A": 10, "B": 4.5, "C:E": 5.5, f"{col_letter(FIRST_SUBJECT_COL)}:{col_letter(last_col)}": 4})
    sheet.heights([0], 24)
    sheet.heights([HEAD_ROW], 80)
    sheet.setup_page(PAPER_A3, True, f"1:{HEAD_ROW + 1}")
    return book
