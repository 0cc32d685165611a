"""The layer every template is drawn on: cell looks, placeholder cells, page setup, and a workbook
writer whose output depends on its input only (fixed properties, fixed zip entry times).

Coordinates are zero-based (column 0 is "A", row 0 is row 1), as the report writers count them;
ranges are written in A1 notation where a human reads them."""

import copy
import dataclasses
import datetime
import io
import re
import zipfile

from openpyxl import Workbook
from openpyxl.packaging.core import DocumentProperties
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.styles.named_styles import NamedStyle, NamedStyleList
from openpyxl.utils import column_index_from_string, get_column_letter
from openpyxl.utils.cell import range_boundaries
from openpyxl.utils.indexed_list import IndexedList
from openpyxl.worksheet.properties import PageSetupProperties
from openpyxl.xml.functions import tostring

FONT_NAME = "Noto Sans CJK JP"
BASE_SIZE = 10
AUTHOR = "タヴォリ"
# The package is stamped with one moment so that two runs give equal files.
FIXED_MOMENT = (2024, 4, 1, 0, 0, 0)

APP_XML = ('<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">'
           f"<Application>{AUTHOR}</Application></Properties>").encode("utf-8")

PAPER_A3 = 8
PAPER_A4 = 9


def col_letter(col):
    return get_column_letter(col + 1)


def col_index(letters):
    return column_index_from_string(letters) - 1


def ref(col, row):
    return f"{col_letter(col)}{row + 1}"


def rect(text):
    """"B2:D5" (or "B2") as zero-based (left, top, right, bottom)."""
    left, top, right, bottom = range_boundaries(text if ":" in text else f"{text}:{text}")
    return left - 1, top - 1, right - 1, bottom - 1


def rect_text(left, top, right, bottom):
    return f"{ref(left, top)}:{ref(right, bottom)}"


@dataclasses.dataclass(frozen=True)
class Look:
    """Everything a cell shows besides its text; the default look is a plain cell."""
    size: float = BASE_SIZE
    bold: bool = False
    horizontal: str = None
    vertical: str = "center"
    wrap: bool = False
    rotation: int = 0
    shrink: bool = False
    fill: str = None          # "RRGGBB"
    number_format: str = "General"
    left: str = None          # border styles: "thin", "medium", "thick", "hair", "dotted"
    top: str = None
    right: str = None
    bottom: str = None


_PLACEHOLDER_NAME = re.compile(r"\$[A-Za-z0-9_]*")
DEFAULT_LOOK = Look()
_CHANGES = {}


def _changed(look, fields):
    """The look with some fields changed; a few hundred thousand cells share a few dozen looks."""
    key = (look, tuple(sorted(fields.items())))
    changed = _CHANGES.get(key)
    if changed is None:
        changed = _CHANGES[key] = dataclasses.replace(look, **fields)
    return changed


def _font(look):
    return Font(name=FONT_NAME, size=look.size, bold=look.bold, family=3, charset=128)


def _border(look):
    def side(style):
        return Side(style=style) if style else Side()
    return Border(left=side(look.left), right=side(look.right), top=side(look.top), bottom=side(look.bottom))


class Sheet:
    """One sheet being drawn: texts and looks are collected here and given to openpyxl at save."""

    def __init__(self, book, title, block):
        self.book = book
        self.title = title
        self.block = block
        self.ws = book.wb.create_sheet(title)
        self.texts = {}
        self.looks = {}
        self.page = None

    # --- texts ---
    def put(self, col, row, text, **look):
        if not isinstance(text, str) or text.startswith("="):
            raise ValueError(f"{self.title}!{ref(col, row)}: only plain texts go into a template")
        # The writers replace placeholders case-sensitively in upper case.
        for name in _PLACEHOLDER_NAME.findall(text):
            if name != name.upper():
                raise ValueError(f"{self.title}!{ref(col, row)}: placeholder {name} is not in upper case")
        self.texts[(col, row)] = text
        if look:
            self.style(rect_text(col, row, col, row), **look)

    def put_value(self, col, row, value, **look):
        """A number or a date, as older workbooks hold them; the templates themselves keep texts only."""
        self.texts[(col, row)] = value
        if look:
            self.style(rect_text(col, row, col, row), **look)

    # --- looks ---
    def style(self, area, **fields):
        left, top, right, bottom = rect(area)
        for r in range(top, bottom + 1):
            for c in range(left, right + 1):
                self.looks[(c, r)] = _changed(self.looks.get((c, r), DEFAULT_LOOK), fields)

    def grid(self, area, inner="thin", outer=None):
        """Lines between and around the cells of an area; outer defaults to inner."""
        outer = outer or inner
        left, top, right, bottom = rect(area)
        for r in range(top, bottom + 1):
            for c in range(left, right + 1):
                edges = dict(left=outer if c == left else inner, right=outer if c == right else inner,
                             top=outer if r == top else inner, bottom=outer if r == bottom else inner)
                self.looks[(c, r)] = _changed(self.looks.get((c, r), DEFAULT_LOOK), edges)

    def line(self, area, edge, style):
        """One edge ("left", "top", "right", "bottom") of every cell of an area."""
        self.style(area, **{edge: style})

    def merge(self, area):
        self.ws.merge_cells(area)

    # --- geometry and printing ---
    def widths(self, widths):
        """{"A": 10, "B:D": 4.5}"""
        for key, width in widths.items():
            first, _, last = key.partition(":")
            for c in range(col_index(first), col_index(last or first) + 1):
                self.ws.column_dimensions[col_letter(c)].width = width

    def heights(self, rows, height):
        """rows: zero-based row indexes."""
        for r in rows:
            self.ws.row_dimensions[r + 1].height = height

    def setup_page(self, paper, landscape, title_rows=None):
        """Fit to one page wide, as tall as it takes; the paper and orientation the export promises."""
        ps = self.ws.page_setup
        ps.paperSize = paper
        ps.orientation = "landscape" if landscape else "portrait"
        ps.fitToWidth = 1
        ps.fitToHeight = 0
        self.ws.sheet_properties.pageSetUpPr = PageSetupProperties(fitToPage=True)
        self.ws.print_options.horizontalCentered = True
        margins = self.ws.page_margins
        margins.left = margins.right = 0.4
        margins.top = margins.bottom = 0.6
        margins.header = margins.footer = 0.3
        if title_rows:
            self.ws.print_title_rows = title_rows

    # --- output ---
    def _finish(self, cache):
        for (c, r), text in self.texts.items():
            self.ws.cell(row=r + 1, column=c + 1, value=text)
        for (c, r) in sorted(self.looks, key=lambda p: (p[1], p[0])):
            look = self.looks[(c, r)]
            cell = self.ws.cell(row=r + 1, column=c + 1)
            style = cache.get(look)
            if style is None:
                # openpyxl indexes every part on each assignment: do it once per look and copy the
                # resulting indexes to the other cells.
                cell.font = _font(look)
                cell.border = _border(look)
                cell.fill = PatternFill("solid", fgColor="FF" + look.fill) if look.fill else PatternFill()
                cell.alignment = Alignment(horizontal=look.horizontal, vertical=look.vertical, wrap_text=look.wrap,
                                           textRotation=look.rotation, shrink_to_fit=look.shrink)
                cell.number_format = look.number_format
                cache[look] = copy.copy(cell._style)
            else:
                cell._style = copy.copy(style)


class Book:
    """A template workbook: its sheets in order, its "Revision Number" and its file name."""

    def __init__(self, file_name, revision):
        self.file_name = file_name
        self.revision = revision
        self.wb = Workbook()
        self.wb.remove(self.wb.active)
        base = Font(name=FONT_NAME, size=BASE_SIZE, family=3, charset=128)
        # Texts the writers type into unstyled cells take the workbook's base font.
        self.wb._fonts = IndexedList()
        self.wb._fonts.add(base)
        self.wb._named_styles = NamedStyleList()
        self.wb.add_named_style(NamedStyle(name="Normal", font=base, border=Border(), builtinId=0))
        self.sheets = []
        self.active = 0

    def sheet(self, title, block):
        sheet = Sheet(self, title, block)
        self.sheets.append(sheet)
        return sheet

    def blocks(self):
        return {s.title: s.block for s in self.sheets}

    def core_properties_xml(self):
        moment = datetime.datetime(*FIXED_MOMENT)
        props = DocumentProperties(creator=AUTHOR, lastModifiedBy=AUTHOR, title=self.file_name.rsplit(".", 1)[0],
                                   revision=str(self.revision), created=moment, modified=moment)
        return tostring(props.to_tree())

    def save(self, path):
        cache = {}
        for sheet in self.sheets:
            sheet._finish(cache)
        self.wb.active = self.active
        for i, sheet in enumerate(self.sheets):
            sheet.ws.sheet_view.tabSelected = i == self.active
        raw = io.BytesIO()
        self.wb.save(raw)
        repack(raw.getvalue(), path, {"docProps/core.xml": self.core_properties_xml(), "docProps/app.xml": APP_XML})


def repack(package, path, replacements):
    """Writes the zip package again with fixed entry times, replacing the named entries."""
    with zipfile.ZipFile(io.BytesIO(package)) as source, zipfile.ZipFile(path, "w") as target:
        for info in source.infolist():
            data = replacements.get(info.filename, None)
            if data is None:
                data = source.read(info.filename)
            entry = zipfile.ZipInfo(info.filename, date_time=FIXED_MOMENT)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            target.writestr(entry, data)
