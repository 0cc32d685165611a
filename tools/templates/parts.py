"""Pieces several templates share: common looks, the "マスタ" sheet, and the day-block sheets of the
monthly and weekly reports."""

from sheetkit import rect_text

TITLE = dict(size=14, bold=True, vertical="center")
SUBTITLE = dict(size=11, bold=True, vertical="center")
HEAD = dict(bold=True, horizontal="center", vertical="center", wrap=True, fill="E7E6E6")
BODY = dict(vertical="top", wrap=True)
CENTER = dict(horizontal="center", vertical="center", wrap=True)

GRADE_SLOTS = 7
PERIODS = 8


def master_sheet(book, paper, landscape):
    """Filled from row 3 by the exporters and recognised by the yearly-plan import: headings only."""
    sheet = book.sheet("マスタ", "A3:F400")
    sheet.put(0, 0, "マスタ一覧", **TITLE)
    for col, text in enumerate(["校時", "学年", "時間種別", "クラス", "教科", "先生"]):
        sheet.put(col, 1, text)
    sheet.grid("A2:F2")
    sheet.style("A2:F2", **HEAD)
    sheet.widths({"A": 6, "B:F": 16})
    sheet.setup_page(paper, landscape, "1:2")
    return sheet


def day_block_sheet(book, title, block, heads, day_count, titles):
    """The main sheet of the monthly and weekly reports: titles in rows 1-3, the headings in row 4
    (heads from column A, then the period column, the seven grade columns and the seven columns of
    the combined custom field), and one block of eight rows per day from row 5: the day marker on
    the block's first row, the period markers down the period column.

    Every column that the writer may delete (A/B week, custom fields, grades beyond the year's,
    custom columns beyond the grades) is a single column with nothing merged across it, so the
    table keeps its lines whatever goes."""
    sheet = book.sheet(title, block)
    for row, (text, look) in enumerate(titles):
        sheet.put(0, row, text, **look)

    head_row = 3
    period_col = len(heads)
    grade_col = period_col + 1
    custom_col = grade_col + GRADE_SLOTS
    last_col = custom_col + GRADE_SLOTS - 1
    for col, text in enumerate(heads):
        if text:
            sheet.put(col, head_row, text)
    sheet.put(period_col, head_row, "校時")
    for g in range(GRADE_SLOTS):
        sheet.put(grade_col + g, head_row, f"$YEAR_TYPE{g + 1:02d}")
        # The grade above each column of the combined custom field; deleted with its column.
        sheet.put(custom_col + g, head_row - 1, f"$CUSTOM_YEAR_TYPE{g + 1:02d}", size=8, horizontal="center")
    sheet.put(custom_col, head_row, "$CUSTOM_FLD03/$CUSTOM_FLD04")

    first_row = head_row + 1
    last_row = first_row + PERIODS * day_count - 1
    sheet.grid(rect_text(0, head_row, last_col, head_row))
    sheet.style(rect_text(0, head_row, last_col, head_row), **HEAD)
    sheet.grid(rect_text(0, first_row, last_col, last_row))
    sheet.style(rect_text(0, first_row, last_col, last_row), vertical="top", wrap=True)
    sheet.style(rect_text(period_col, first_row, last_col, last_row), horizontal="center", vertical="center",
                wrap=True, size=9)
    for d in range(day_count):
        top = first_row + PERIODS * d
        sheet.put(0, top, f"$DAY{d + 1:02d}", bold=True, horizontal="center")
        sheet.line(rect_text(0, top, last_col, top), "top", "medium")
        for p in range(PERIODS):
            sheet.put(period_col, top + p, f"$HOUR{p + 1:02d}")
    sheet.heights(range(first_row, last_row + 1), 13.5)
    sheet.heights([head_row], 40)
    return sheet, period_col
