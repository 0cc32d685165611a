"""月報テンプレート (report type 1): the monthly report, eight rows per day, with the per-subject
sums of the weeks that touch the month and the master lists."""

from parts import HEAD, SUBTITLE, TITLE, day_block_sheet, master_sheet
from sheetkit import PAPER_A4, Book, rect_text

FILE_NAME = "月報テンプレート.xlsx"
# Raised by one at every change of the workbook's content: users' copies are compared by it.
REVISION = 100

MAIN_BLOCK = "A1:AA300"
DAYS = 31
HEADS = ["日", "$曜日", "$祝日", "$週№", "$AB週", "$校内行事", "$校外行事", "$週案行事", "$備考", "$日直",
         "$CUSTOM_FLD01", "$CUSTOM_FLD02"]

WEEKS = 6
WEEK_COLUMNS = 3  # the week's count, the term's total, the year's total

# Two-row form (revision above 12): twenty blocks of forty slots, two blocks side by side in each
# band of 83 rows; when the sums end, the bands after the last used pair are deleted whole.
SUMS_BLOCK = "A1:AX850"
BLOCKS = 20
SLOTS = 40
BAND_ROWS = 83
FIRST_BAND_TOP = 2
BLOCK_COLUMNS = 3 + WEEKS * WEEK_COLUMNS  # name, 実績/計画, correction, the weeks
BLOCK_GAP = 1

# One-row form (revision 12 and below), kept for the writers' tests of older templates: five
# blocks of a hundred slots side by side, nineteen columns each, deleted by columns.
OLD_SUMS_BLOCK = "A1:CZ140"
OLD_BLOCKS = 5
OLD_SLOTS = 100
OLD_BLOCK_COLUMNS = 1 + WEEKS * WEEK_COLUMNS


def build(revision=REVISION, one_row_sums=False, period_markers=True, week_markers=True):
    book = Book(FILE_NAME, revision)
    main_sheet(book, period_markers)
    if one_row_sums:
        old_sums_sheet(book, week_markers)
    else:
        sums_sheet(book, week_markers)
    master_sheet(book, PAPER_A4, False)
    return book


def main_sheet(book, period_markers):
    titles = [("$GENGO$NENDO年度　$MONTH月　月報　　$SCHOOL_NAME", TITLE), ("$HEADER", SUBTITLE),
              ("$COMMENT", {})]
    sheet, period_col = day_block_sheet(book, "月報", MAIN_BLOCK, HEADS, DAYS, titles)
    if not period_markers:
        for (col, row), text in list(sheet.texts.items()):
            if col == period_col and text.startswith("$HOUR"):
                del sheet.texts[(col, row)]
    sheet.widths({"A:B": 4, "C": 6, "D:E": 4, "F": 16, "G:I": 12, "J": 6, "K:L": 8, "M": 4, "N:AA": 6})
    sheet.setup_page(PAPER_A4, False, "1:4")


def week_headings(sheet, first_col, row, week_markers):
    """Six weeks of three columns from first_col: the week's marker over them in row (merged), and
    what each column counts in the row below."""
    for w in range(WEEKS):
        col = first_col + WEEK_COLUMNS * w
        if week_markers:
            sheet.put(col, row, f"$WEEK_{w + 1:02d}")
            sheet.merge(rect_text(col, row, col + WEEK_COLUMNS - 1, row))
        for i, label in enumerate(["週", "学期", "年間"]):
            sheet.put(col + i, row + 1, label)


def sums_sheet(book, week_markers):
    sheet = book.sheet("個別集計表", SUMS_BLOCK)
    sheet.put(0, 0, "$GENGO$NENDO年度　$MONTH月　個別集計表　　$SCHOOL_NAME", **TITLE)
    for b in range(BLOCKS):
        band_top = FIRST_BAND_TOP + BAND_ROWS * (b // 2)
        name_col = (b % 2) * (BLOCK_COLUMNS + BLOCK_GAP)
        last_col = name_col + BLOCK_COLUMNS - 1
        heading_row = band_top + 1
        first_slot_row = band_top + 3
        sheet.put(name_col, heading_row, "教科・クラス")
        sheet.put(name_col + 2, heading_row, "補正")
        week_headings(sheet, name_col + 3, heading_row, week_markers)
        sheet.grid(rect_text(name_col, heading_row, last_col, heading_row + 1))
        sheet.style(rect_text(name_col, heading_row, last_col, heading_row + 1), **HEAD)
        for s in range(SLOTS):
            row = first_slot_row + 2 * s
            sheet.put(name_col, row, f"$SUBJECT_ROOM_{b + 1}_{s + 1:03d}")
            sheet.put(name_col + 1, row, "実績")
            sheet.put(name_col + 1, row + 1, "計画")
        slots = rect_text(name_col, first_slot_row, last_col, first_slot_row + 2 * SLOTS - 1)
        sheet.grid(slots)
        sheet.style(slots, horizontal="center", size=9)
        sheet.style(rect_text(name_col, first_slot_row, name_col, first_slot_row + 2 * SLOTS - 1),
                    horizontal="left", shrink=True)
        sheet.style(rect_text(name_col + 1, first_slot_row, name_col + 1, first_slot_row + 2 * SLOTS - 1), size=8)
    sheet.widths({"A": 14, "B": 4, "C": 4, "D:U": 4.2, "V": 2, "W": 14, "X": 4, "Y": 4, "Z:AQ": 4.2})
    sheet.heights([0], 24)
    # Two blocks of 21 columns fitted to the width of portrait A4 print too small to read.
    sheet.setup_page(PAPER_A4, True)


def old_sums_sheet(book, week_markers):
    sheet = book.sheet("個別集計表", OLD_SUMS_BLOCK)
    sheet.put(0, 0, "$GENGO$NENDO年度　$MONTH月　個別集計表　　$SCHOOL_NAME", **TITLE)
    heading_row = 1
    first_slot_row = 3
    for b in range(OLD_BLOCKS):
        name_col = OLD_BLOCK_COLUMNS * b
        last_col = name_col + OLD_BLOCK_COLUMNS - 1
        sheet.put(name_col, heading_row, "教科・クラス")
        week_headings(sheet, name_col + 1, heading_row, week_markers)
        sheet.style(rect_text(name_col, heading_row, last_col, heading_row + 1), **HEAD)
        for s in range(OLD_SLOTS):
            sheet.put(name_col, first_slot_row + s, f"$SUBJECT_ROOM_{b + 1}_{s + 1:03d}")
        sheet.grid(rect_text(name_col, heading_row, last_col, first_slot_row + OLD_SLOTS - 1))
    sheet.setup_page(PAPER_A4, True)
