#!/usr/bin/env python3
"""Replaces g_TEXT slot numbers in the sources by their names from src/data/Text_Id.h.

    scripts/dev/text-ids.py            # rewrite the tree, then check it
    scripts/dev/text-ids.py --check    # only report what is left; exit 1 if anything is

The rewrite is idempotent: a second run changes nothing. It
  * removes file-local `constexpr int kText_Name = N;` constants and writes
    `Text_Id::<name of N>` at their uses;
  * names a number given to a function that takes a text number
    (`g_TEXT.Get_Text(41)`, `Show_Box(360, nick)`, `Alarm_Text(ok ? 396 : 420)`, ...);
  * names the text numbers in tables: the fields `text`, `placeholder` and
    `placeholder_text` of a struct wherever the struct is brace-initialised,
    and a few known tables and functions listed below;
  * adds `#include "data/Text_Id.h"` where code uses a name.
0 is never a text here (tables use it for "none"), so it stays 0. A number
that has no name in Text_Id.h is left as it is and reported: give the slot a
name there and run again.
"""
import argparse
import difflib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "src/data/Text_Id.h"
DEFAULTS = ROOT / "src/data/GAME_TEXT_Defaults.cpp"
INCLUDE = '#include "data/Text_Id.h"'
SCAN_DIRS = ["src", "tests"]
COLUMNS = 120  # a line this script lengthens past it is wrapped
# The text table itself, and tests of its slot mechanics (a slot number there
# is the number written in the file they load, not a text a screen shows).
SKIP = {
    "src/data/Text_Id.h",
    "src/data/GAME_TEXT.cpp",
    "src/data/GAME_TEXT_Defaults.cpp",
    "tests/unit/data/GAME_TEXT_test.cpp",
    "tests/unit/data/Game_State_test.cpp",
    "tests/unit/data/Loaded_Tables_test.cpp",
    "tests/unit/resource/Title_Loading_test.cpp",
}
SKIP_DIRS = ["tests/unit/server/"]

# Functions taking a text number: name, argument position, and None for any
# file or the one file it is looked for in.
CALLS = [
    ("Get_Text", 0, None),
    ("Alarm_Text", 0, None),
    ("Show_Box", 0, None),
    ("Fill_Text", 0, None),
    ("Fill_Number", 0, None),
    ("Alarm_Shows", 0, None),
    ("Box_Shows_Text", 0, None),
    ("Expect_Patch_Alarm", 0, None),
    ("alarm_is", 1, None),
    ("Stop", 0, "src/startup/Title_Patch.cpp"),
]
# Struct fields that hold a text number.
TEXT_FIELDS = {"text", "placeholder", "placeholder_text"}
# Initialisers whose every non-zero number is a text: (file, variable).
TEXT_TABLES = [("src/lobby/Scene_Post.cpp", "kSecond_Text")]
# Functions whose `return N;` gives a text number: (file, qualified name).
TEXT_RETURNS = [("src/startup/Scene_Account_Create.cpp", "Scene_Account_Create::CHK_Input")]


def load_names():
    names = {}
    for m in re.finditer(r"^inline constexpr int (\w+) = (\d+);", TABLE.read_text(), re.M):
        slot = int(m.group(2))
        if slot in names:
            sys.exit(f"{TABLE}: slot {slot} has two names, {names[slot]} and {m.group(1)}")
        names[slot] = m.group(1)
    return names


def check_table(names):
    """Every name stands for a slot with a built-in text, and the text its
    comment quotes is that slot's text (a quote ending in "..." is its start)."""
    defaults = {int(m.group(1)): m.group(2) for m in re.finditer(r'\{(\d+), "(.*)"\},', DEFAULTS.read_text())}
    problems = []
    rel = TABLE.relative_to(ROOT)
    for m in re.finditer(r'^inline constexpr int (\w+) = (\d+);(?:\s*// "(.*)")?', TABLE.read_text(), re.M):
        name, slot, quote = m.group(1), int(m.group(2)), m.group(3)
        text = defaults.get(slot)
        if not text:
            problems.append(f"{rel}: {name} = {slot} has no built-in text")
        elif quote is not None:
            matches = text.startswith(quote[:-3].rstrip()) if quote.endswith("...") else text == quote
            if not matches:
                problems.append(f'{rel}: {name} = {slot} quotes "{quote}" but the slot holds "{text}"')
    return problems


def mask(text, comments):
    """The text with string and char literal contents (and comments, if asked)
    blanked, offsets unchanged, so braces and commas can be matched on it."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i) or text.startswith("/*", i):
            if text[i + 1] == "/":
                end = text.find("\n", i)
                end = n if end < 0 else end
            else:
                end = text.find("*/", i + 2)
                end = n if end < 0 else end + 2
            if comments:
                for k in range(i, end):
                    if out[k] != "\n":
                        out[k] = " "
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i)
            delim = ")" + text[i + 2:open_paren] + '"'
            end = text.find(delim, open_paren)
            end = n if end < 0 else end + len(delim)
            for k in range(i + 2, end - 1):
                if out[k] != "\n":
                    out[k] = " "
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            for j in range(i + 1, min(k, n)):
                out[j] = " "
            i = k + 1
        else:
            i += 1
    return "".join(out)


def closing(masked, open_at):
    """Offset of the bracket that closes the one at open_at."""
    pairs = {"(": ")", "{": "}", "[": "]"}
    depth = 0
    for k in range(open_at, len(masked)):
        if masked[k] in pairs:
            depth += 1
        elif masked[k] in pairs.values():
            depth -= 1
            if depth == 0:
                return k
    return -1


def split_top(masked, start, end):
    """(start, end) spans of the comma-separated items in masked[start:end]."""
    spans, depth, item = [], 0, start
    for k in range(start, end):
        c = masked[k]
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        elif c == "," and depth == 0:
            spans.append((item, k))
            item = k + 1
    spans.append((item, end))
    return [s for s in spans if masked[s[0]:s[1]].strip()]


class Rewriter:
    def __init__(self, names, path, text):
        self.names, self.path, self.text = names, path, text
        self.edits = {}  # start -> (end, replacement)
        self.unknown = []

    def line_of(self, at):
        return self.text.count("\n", 0, at) + 1

    def name(self, slot, at):
        if slot == 0:
            return None
        if slot not in self.names:
            self.unknown.append(f"{self.path}:{self.line_of(at)}: text {slot} has no name in Text_Id.h")
            return None
        return "Text_Id::" + self.names[slot]

    def name_number(self, start, end):
        """Names the number in text[start:end] if that is all there is, or the
        two branches of a `cond ? N : M`."""
        item = self.text[start:end]
        m = re.fullmatch(r"\s*(\d+)\s*", item)
        spans = [m.span(1)] if m else []
        if not m:
            m = re.fullmatch(r"[^?]*\?\s*(\d+)\s*:\s*(\d+)\s*", item)
            spans = [m.span(1), m.span(2)] if m else []
        for s, e in spans:
            replacement = self.name(int(item[s:e]), start + s)
            if replacement:
                self.edits[start + s] = (start + e, replacement)

    def constants(self):
        line = r"[ \t]*(?:static |inline )?constexpr int (kText_\w+) = (\d+);[^\n]*\n"
        local, removed = {}, []
        for block in re.finditer(r"^(?:%s)+" % line, self.text, re.M):
            all_named = True
            for m in re.finditer(line, block.group(0)):
                at = block.start() + m.start()
                local[m.group(1)] = self.name(int(m.group(2)), at)
                if local[m.group(1)]:
                    removed.append((at, block.start() + m.end()))
                else:
                    all_named = False
            # One blank line where the block stood, not two.
            end = block.end()
            if all_named and self.text[block.start() - 2:block.start()] == "\n\n" and self.text[end:end + 1] == "\n":
                removed[-1] = (removed[-1][0], end + 1)
        for start, end in removed:
            self.edits[start] = (end, "")
        for m in re.finditer(r"\bkText_\w+\b", self.text):
            replacement = local.get(m.group(0))
            if replacement and not any(s <= m.start() < e for s, e in removed):
                self.edits[m.start()] = (m.end(), replacement)

    def calls(self):
        masked = mask(self.text, comments=False)
        for fn, pos, only in CALLS:
            if only and not self.path.endswith(only):
                continue
            for m in re.finditer(r"(?<![\w:])%s\(" % fn, masked):
                close = closing(masked, m.end() - 1)
                if close < 0:
                    continue
                args = split_top(masked, m.end(), close)
                if pos < len(args):
                    self.name_number(*args[pos])

    def rows(self, masked, open_at, index, array):
        """Names field `index` of the row at open_at, or of each row of the
        array initialiser at open_at."""
        close = closing(masked, open_at)
        if close < 0:
            return
        rows = []
        if array:
            for s, e in split_top(masked, open_at + 1, close):
                row_open = masked.find("{", s, e)
                if row_open >= 0:
                    rows.append(split_top(masked, row_open + 1, closing(masked, row_open)))
        else:
            rows.append(split_top(masked, open_at + 1, close))
        for fields in rows:
            for k, (s, e) in enumerate(fields):
                designated = re.match(r"\s*\.(\w+)\s*=", masked[s:e])
                if designated:
                    if designated.group(1) in TEXT_FIELDS:
                        self.name_number(s + designated.end(), e)
                elif k == index:
                    self.name_number(s, e)

    def structs(self, header_structs):
        masked = mask(self.text, comments=True)
        # name -> [(offset, text field index or None)]: a test file may define
        # several structs of one name, each used after its definition.
        defined = {name: [(-1, index)] for name, index in header_structs.items()}
        for m in re.finditer(r"\bstruct\s+(\w*)\s*\{([^{}]*)\}", masked):
            index = struct_text_field(m.group(2))
            if m.group(1):
                defined.setdefault(m.group(1), []).append((m.start(), index))
            elif index is not None:  # `struct {...} cases[] = {...}`
                after = re.match(r"\s*\w+\s*\[\s*\w*\s*\]\s*=\s*\{", masked[m.end():])
                if after:
                    self.rows(masked, m.end() + after.end() - 1, index, array=True)
        for struct, definitions in defined.items():
            if all(index is None for _, index in definitions):
                continue
            forms = [(r"\b%s\s+\w+\s*\[\s*\w*\s*\]\s*=\s*\{", True),  # Row rows[] = {{...}, ...}
                     (r"\b%s\s+\w+\s*=?\s*\{", False),                   # Row row{...}
                     (r"(?<!struct )\b%s\s*\{", False)]                      # Row{...}
            for form, array in forms:
                for m in re.finditer(form % struct, masked):
                    index = [index for at, index in definitions if at < m.start()]
                    if index and index[-1] is not None:
                        self.rows(masked, m.end() - 1, index[-1], array)

    def tables(self):
        masked = mask(self.text, comments=True)
        for file, var in TEXT_TABLES:
            if not self.path.endswith(file):
                continue
            for m in re.finditer(r"\b%s\b[^=;{]*=\s*\{" % var, masked):
                close = closing(masked, m.end() - 1)
                for n in re.finditer(r"(?<![\w.])\d+(?![\w.])", masked[m.end():close]):
                    self.name_number(m.end() + n.start(), m.end() + n.end())
        for file, fn in TEXT_RETURNS:
            if not self.path.endswith(file):
                continue
            for m in re.finditer(r"\b%s\([^)]*\)[^{;]*\{" % re.escape(fn), masked):
                close = closing(masked, m.end() - 1)
                for r in re.finditer(r"\breturn\s+(\d+);", masked[m.end():close]):
                    self.name_number(m.end() + r.start(1), m.end() + r.end(1))

    def result(self):
        out, last = [], 0
        for start in sorted(self.edits):
            end, replacement = self.edits[start]
            if start < last:
                continue
            out.append(self.text[last:start])
            out.append(replacement)
            last = end
        out.append(self.text[last:])
        return add_include("".join(out), self.path)


def struct_text_field(body):
    """Index of the int text field among the struct's data members, or None."""
    fields = []
    for f in (f.strip() for f in body.split(";")):
        if not f or re.match(r"(static|using|typedef|friend)\b", f):
            continue
        if "(" in f.split("=")[0] and not re.search(r"\(\s*[\w:]*\*\s*\w+\s*\)", f):
            continue  # a member function (a pointer to member is data)
        fields.append(f)
    for k, f in enumerate(fields):
        m = re.fullmatch(r"(?:const\s+)?int\s+(\w+)(?:\s*=\s*\d+)?", f)
        if m and m.group(1) in TEXT_FIELDS:
            return k
    return None


def add_include(text, path):
    code = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//"))
    if "Text_Id::" not in code or INCLUDE in text or path.endswith("Text_Id.h"):
        return text
    lines = text.split("\n")
    includes = [k for k, line in enumerate(lines) if line.startswith('#include "')]
    if not includes:
        pragma = next((k for k, line in enumerate(lines) if line.startswith("#pragma once")), 0)
        lines[pragma + 1:pragma + 1] = ["", INCLUDE]
        return "\n".join(lines)
    # The first include stands alone when it is the file's own header.
    first = includes[0]
    alone = first + 1 < len(lines) and (lines[first + 1] == "" or lines[first + 1].startswith("#include <"))
    project = includes[1:] if alone else includes
    at = next((k for k in project if lines[k][10:-1] > "data/Text_Id.h"), None)
    if at is None:
        at = (project[-1] if project else includes[-1]) + 1
    lines.insert(at, INCLUDE)
    return "\n".join(lines)


def wrap_line(line):
    """Breaks a line past COLUMNS: `if (...) return x;` before its return,
    else after the outermost fitting comma, the rest lined up after the
    bracket still open there (as the sources' tables and argument lists are)."""
    pieces = []
    while len(line) > COLUMNS:
        masked = mask(line, comments=True)
        indent = len(line) - len(line.lstrip())
        guard = re.match(r"\s*if \(", masked)
        if guard and closing(masked, guard.end() - 1) > 0:
            close = closing(masked, guard.end() - 1)
            if masked[close + 1:].startswith(" return "):
                pieces.append(line[:close + 1])
                line = " " * (indent + 2) + line[close + 2:]
                continue
        opened, cuts = [], []  # cuts: (depth, offset, column of the open bracket + 1)
        for k, c in enumerate(masked[:COLUMNS + 1]):
            if c in "({[":
                opened.append(k)
            elif c in ")}]" and opened:
                opened.pop()
            elif c == "," and opened and masked[k + 1:k + 2] == " " and masked[k + 1:].strip():
                cuts.append((len(opened), k + 1, opened[-1] + 1))
        if not cuts:
            break
        depth = min(d for d, _, _ in cuts)
        _, cut, column = [c for c in cuts if c[0] == depth][-1]
        pieces.append(line[:cut].rstrip())
        line = " " * column + line[cut:].lstrip()
    return pieces + [line]


def wrap_long_lines(old, new):
    """Wraps the lines of `new` that differ from `old` and run past COLUMNS."""
    old_lines, new_lines = old.split("\n"), new.split("\n")
    out = []
    matcher = difflib.SequenceMatcher(None, old_lines, new_lines, autojunk=False)
    for tag, _, _, j1, j2 in matcher.get_opcodes():
        for line in new_lines[j1:j2]:
            if tag != "equal":
                # A changed line's trailing comment no longer lines up with
                # its neighbours': keep it two spaces after the code.
                line = re.sub(r"(?<=[^\s/])\s{3,}(?=// )", "  ", line) if line.strip()[:2] != "//" else line
                out += wrap_line(line)
            else:
                out.append(line)
    return "\n".join(out)


def header_structs():
    """Text-field structs declared in headers, which any file may fill."""
    found = {}
    for path in sources():
        if path.suffix != ".h":
            continue
        masked = mask(path.read_text(), comments=True)
        for m in re.finditer(r"\bstruct\s+(\w+)\s*\{([^{}]*)\}", masked):
            index = struct_text_field(m.group(2))
            if index is not None:
                found[m.group(1)] = index
    return found


def sources():
    for d in SCAN_DIRS:
        for path in sorted((ROOT / d).rglob("*")):
            rel = path.relative_to(ROOT).as_posix()
            if path.suffix in (".cpp", ".h") and rel not in SKIP and not any(rel.startswith(s) for s in SKIP_DIRS):
                yield path


def leftovers(path, text):
    rel = path.relative_to(ROOT).as_posix()
    found = []
    for k, line in enumerate(text.splitlines(), 1):
        if re.search(r"Get_Text\(\s*\d", line) or re.search(r"\bkText_\w", line):
            found.append(f"{rel}:{k}: {line.strip()}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only report; change no file")
    args = parser.parse_args()
    names = load_names()
    problems = check_table(names)
    shared = header_structs()
    changed = 0
    for path in sources():
        rel = path.relative_to(ROOT).as_posix()
        text = path.read_text()
        rewriter = Rewriter(names, rel, text)
        rewriter.constants()
        rewriter.calls()
        rewriter.structs(shared)
        rewriter.tables()
        new = rewriter.result()
        problems += rewriter.unknown
        if new != text:
            new = wrap_long_lines(text, new)
            if args.check:
                problems.append(f"{rel}: text numbers left to name")
            else:
                path.write_text(new)
                changed += 1
                text = new
        problems += leftovers(path, text)
    if not args.check:
        print(f"text-ids: {changed} files rewritten")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
