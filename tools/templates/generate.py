#!/usr/bin/env python3
"""Makes the report templates the program ships, and the workbooks the report tests use.

  generate.py build --out DIR [--fixtures DIR]   write the seven templates (and the fixtures)
  generate.py dump --out DIR                     write the text dump of each template
  generate.py check --kept DIR [--work DIR]      make the templates afresh and compare their dumps
                                                 with the kept ones

No workbook is kept in the repository: the templates are made here at every build. A change of a
template's content must raise its REVISION, by which users' copies are found out of date."""

import argparse
import os
import sys
import tempfile

# The source tree stays free of byte-code caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import class_subject_sum  # noqa: E402
import class_timetable  # noqa: E402
import dump  # noqa: E402
import fixtures  # noqa: E402
import month_report  # noqa: E402
import week_plan  # noqa: E402
import week_report  # noqa: E402
import week_timetables  # noqa: E402
import year_plan  # noqa: E402

# Report types 0 to 6, in order; the dump of each is kept under the module's name.
TEMPLATES = [year_plan, month_report, week_report, week_timetables, week_plan, class_timetable,
             class_subject_sum]


def dump_name(module):
    return f"{module.__name__}.txt"


def write_templates(out):
    os.makedirs(out, exist_ok=True)
    books = []
    for module in TEMPLATES:
        book = module.build()
        book.save(os.path.join(out, module.FILE_NAME))
        books.append((module, book))
    return books


def write_fixtures(out):
    os.makedirs(out, exist_ok=True)
    for name, book in fixtures.build_all().items():
        book.save(os.path.join(out, name))


def dumps_of(out):
    """Template module to (dump text, formula count), from freshly written files in out."""
    result = {}
    for module, book in write_templates(out):
        result[module] = dump.dump_workbook(os.path.join(out, module.FILE_NAME), book.blocks())
    return result


def kept_revision(text):
    first = text.split("\n", 1)[0]
    try:
        return int(first.split()[1])
    except (IndexError, ValueError):
        return -1


def check(kept_dir, work_dir, keeps_work):
    failures = []
    for module, (text, formulas) in dumps_of(work_dir).items():
        name = dump_name(module)
        if formulas:
            failures.append(f"{module.FILE_NAME}: {formulas} formula(s); the export reads values only "
                            "and writes its blocks back, which would freeze them")
        kept_path = os.path.join(kept_dir, name)
        if not os.path.exists(kept_path):
            failures.append(f"{name}: no kept dump; run: generate.py dump --out {kept_dir}")
            continue
        with open(kept_path, encoding="utf-8") as f:
            kept = f.read()
        if kept == text:
            continue
        if module.REVISION <= kept_revision(kept):
            failures.append(f"{module.FILE_NAME} changed but its REVISION ({module.REVISION}) is not above the "
                            f"kept dump's ({kept_revision(kept)}): raise it in {module.__name__}.py")
        else:
            failures.append(f"{module.FILE_NAME} changed with REVISION {module.REVISION}: refresh the kept dump "
                            f"(generate.py dump --out {kept_dir}) and review the diff")
        if keeps_work:
            with open(os.path.join(work_dir, name), "w", encoding="utf-8") as f:
                f.write(text)
            failures.append(f"  new dump: {os.path.join(work_dir, name)}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    build = sub.add_parser("build")
    build.add_argument("--out", required=True)
    build.add_argument("--fixtures")
    build.add_argument("--stamp", help="file touched after everything was written")
    dumps = sub.add_parser("dump")
    dumps.add_argument("--out", required=True)
    checking = sub.add_parser("check")
    checking.add_argument("--kept", required=True)
    checking.add_argument("--work")
    args = parser.parse_args(argv)

    if args.command == "build":
        write_templates(args.out)
        if args.fixtures:
            write_fixtures(args.fixtures)
        if args.stamp:
            with open(args.stamp, "w", encoding="utf-8"):
                pass
        return 0
    if args.command == "dump":
        os.makedirs(args.out, exist_ok=True)
        with tempfile.TemporaryDirectory() as work:
            for module, (text, _) in dumps_of(work).items():
                with open(os.path.join(args.out, dump_name(module)), "w", encoding="utf-8") as f:
                    f.write(text)
        return 0
    if args.work:
        os.makedirs(args.work, exist_ok=True)
        return check(args.kept, args.work, True)
    with tempfile.TemporaryDirectory() as work:
        return check(args.kept, work, False)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
