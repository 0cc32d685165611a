"""週報テンプレート (report type 2): the weekly report, eight rows per day from Monday to Sunday,
and the master lists."""

from parts import SUBTITLE, TITLE, day_block_sheet, master_sheet
from sheetkit import PAPER_A4, Book

FILE_NAME = "週報テンプレート.xlsx"
# Raised by one at every change of the workbook's content: users' copies are compared by it.
REVISION = 100

MAIN_BLOCK = "A1:Z80"
DAYS = 7
# As the monthly report without the week-number column: the week number stands in the title.
HEADS = ["日", "$曜日", "$祝日", "$AB週", "$校内行事", "$校外行事", "$週案行事", "$備考", "$日直",
         "$CUSTOM_FLD01", "$CUSTOM_FLD02"]


def build(revision=REVISION):
    book = Book(FILE_NAME, revision)
    titles = [("$GENGO$NENDO年度　第$WEEK_NO週　週報（$MONTH_S/$DAY_S～$MONTH_E/$DAY_E）　$WEEK_AB　$SCHOOL_NAME",
               TITLE), ("$HEADER", SUBTITLE), ("$COMMENT", {})]
    sheet, _ = day_block_sheet(book, "週報", MAIN_BLOCK, HEADS, DAYS, titles)
    sheet.widths({"A:B": 4, "C": 6, "D": 4, "E": 16, "F:H": 12, "I": 6, "J:K": 8, "L": 4, "M:Z": 6})
    sheet.setup_page(PAPER_A4, False, "1:4")
    master_sheet(book, PAPER_A4, False)
    return book
