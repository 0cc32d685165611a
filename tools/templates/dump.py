"""A text picture of a template workbook as stored: its revision, its sheets, the non-empty cells of
each block, formulas, merged areas, page setup, column widths, row heights and cell looks. Kept
under tests/data so that every change of a template is a reviewable text diff."""

import re
import zipfile

from openpyxl import load_workbook
from openpyxl.utils.cell import range_boundaries

from openpyxl.cell.cell import MergedCell

from sheetkit import col_index, col_letter

PAPER_NAMES = {8: "A3", 9: "A4"}


def revision_of(path):
    with zipfile.ZipFile(path) as package:
        core = package.read("docProps/core.xml").decode("utf-8")
    found = re.search(r"<cp:revision>([^<]*)</cp:revision>", core)
    return found.group(1) if found else ""


def quoted(value):
    text = str(value)
    return text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def look_of(cell):
    f, a, b, fill = cell.font, cell.alignment, cell.border, cell.fill
    parts = [f"font {f.name} {f.sz:g}" + (" bold" if f.b else "")]
    if fill is not None and fill.fill_type == "solid":
        parts.append(f"fill {fill.fgColor.rgb}")
    edges = [(name, getattr(b, name).style) for name in ("left", "top", "right", "bottom")]
    if any(style for _, style in edges):
        parts.append("border " + "/".join(style or "-" for _, style in edges))
    align = [a.horizontal or "-", a.vertical or "-"]
    if a.wrap_text:
        align.append("wrap")
    if a.shrink_to_fit:
        align.append("shrink")
    if a.textRotation:
        align.append(f"rotate {a.textRotation}")
    parts.append("align " + " ".join(align))
    if cell.number_format != "General":
        parts.append(f"format {cell.number_format}")
    return "; ".join(parts)


def row_spec(rows):
    """Sorted row numbers as runs of one step: "3-400", "4-42/2", "7"."""
    runs = []
    for r in rows:
        if runs and len(runs[-1]) == 1:
            runs[-1].append(r)
        elif runs and r - runs[-1][-1] == runs[-1][1] - runs[-1][0]:
            runs[-1].append(r)
        else:
            runs.append([r])
    parts = []
    for run in runs:
        if len(run) == 1:
            parts.append(f"{run[0]}")
        elif len(run) == 2 and run[1] - run[0] > 1:
            parts.extend([f"{run[0]}", f"{run[1]}"])
        else:
            step = run[1] - run[0]
            parts.append(f"{run[0]}-{run[-1]}" + (f"/{step}" if step > 1 else ""))
    return " ".join(parts)


def look_areas(ws):
    """Runs of one look along each row, gathered by columns and look, each with the rows it is on."""
    rows = {}
    for (r, c), cell in ws._cells.items():
        if cell.has_style and not isinstance(cell, MergedCell):
            rows.setdefault(r, {})[c] = look_of(cell)
    gathered = {}
    for r in sorted(rows):
        run = None
        for c in sorted(rows[r]):
            look = rows[r][c]
            if run and run[1] == c - 1 and run[2] == look:
                run[1] = c
                continue
            if run:
                gathered.setdefault(tuple(run), []).append(r)
            run = [c, c, look]
        gathered.setdefault(tuple(run), []).append(r)
    return sorted((rows_of[0], a, b, look, row_spec(rows_of)) for (a, b, look), rows_of in gathered.items())


def column_spec(ws):
    """Column widths, equal neighbours joined: "A=7 M:Z=6"."""
    widths = sorted((col_index(key), dim.width) for key, dim in ws.column_dimensions.items() if dim.width)
    runs = []
    for c, w in widths:
        if runs and runs[-1][1] == c - 1 and runs[-1][2] == w:
            runs[-1][1] = c
        else:
            runs.append([c, c, w])
    return " ".join((col_letter(a) if a == b else f"{col_letter(a)}:{col_letter(b)}") + f"={w:g}"
                    for a, b, w in runs)


def dump_sheet(ws, block, active):
    out = [f"sheet {ws.title}" + (" (active)" if active else ""), f"  block {block}"]
    ps = ws.page_setup
    fit = ws.sheet_properties.pageSetUpPr
    page = [f"paper {PAPER_NAMES.get(int(ps.paperSize or 0), ps.paperSize)}", ps.orientation or "default"]
    if fit is not None and fit.fitToPage:
        page.append(f"fit {ps.fitToWidth} wide x {ps.fitToHeight} tall")
    if ws.print_title_rows:
        page.append(f"title rows {ws.print_title_rows}")
    out.append("  page " + ", ".join(page))
    widths = column_spec(ws)
    if widths:
        out.append("  widths " + widths)
    heights = [(r, dim.height) for r, dim in sorted(ws.row_dimensions.items()) if dim.height]
    runs = []
    for r, h in heights:
        if runs and runs[-1][1] == r - 1 and runs[-1][2] == h:
            runs[-1][1] = r
        else:
            runs.append([r, r, h])
    if runs:
        out.append("  heights " + " ".join((f"{a}" if a == b else f"{a}-{b}") + f"={h:g}" for a, b, h in runs))
    merges = [str(m) for m in sorted(ws.merged_cells.ranges, key=lambda m: (m.min_row, m.min_col))]
    out.append("  merged " + (" ".join(merges) if merges else "none"))
    out.append("  looks")
    for _, left, right, look, rows in look_areas(ws):
        columns = col_letter(left - 1) if left == right else f"{col_letter(left - 1)}:{col_letter(right - 1)}"
        out.append(f"    {columns} {rows} | {look}")

    left, top, right, bottom = range_boundaries(block)
    inside, outside, formulas = [], [], []
    for (r, c), cell in sorted(ws._cells.items()):
        if cell.value is None or cell.value == "":
            continue
        address = f"{col_letter(c - 1)}{r}"
        if cell.data_type == "f":
            formulas.append(f"    {address} {quoted(cell.value)}")
            continue
        kind = "" if cell.data_type == "s" else f"[{cell.data_type}] "
        line = f"    {address} {kind}{quoted(cell.value)}"
        (inside if left <= c <= right and top <= r <= bottom else outside).append(line)
    out.append("  cells")
    out.extend(inside)
    if outside:
        out.append("  cells outside the block")
        out.extend(outside)
    out.append("  formulas " + ("none" if not formulas else str(len(formulas))))
    out.extend(formulas)
    return out, len(formulas)


def dump_workbook(path, blocks):
    """The dump's text and the number of formulas in it. blocks: sheet title to block address."""
    wb = load_workbook(path)
    lines = [f"revision {revision_of(path)}"]
    formulas = 0
    for i, ws in enumerate(wb.worksheets):
        text, count = dump_sheet(ws, blocks.get(ws.title, "A1:A1"), i == wb.index(wb.active))
        lines.extend(text)
        formulas += count
    for name in wb.defined_names.definedName:
        lines.append(f"name {name.name} {name.value}")
    return "\n".join(lines) + "\n", formulas
