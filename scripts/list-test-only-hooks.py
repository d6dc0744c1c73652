#!/usr/bin/env python3
"""Lists the hooks of the program that only tests set: every set…/install… function, every sink, every public
std::function member (with a default or without) and every static accessor handing out a function object by reference
whose only callers (or, for a member or an accessor, whose only assignments) are in tests, fuzz targets,
benchmarks or the local stand-ins. Such a hook is either the composition root's to call (AppDelegate/main.cpp,
ProgramServices, the *ProgramWiring files) or a seam that nothing in the program should use; this tool only finds
them. It always exits 0 unless its own arguments are wrong.

    scripts/list-test-only-hooks.py [--root DIR] [--callers] [--all] [--reviewed FILE]

--callers   names the files of the test-side callers of each entry
--all       also lists the functions whose name says they are for tests (…ForTesting, …ForTests)
--reviewed  the entries already looked at, with the reason nothing in the program sets them
            (scripts/test-only-hooks-reviewed.txt by default; "none" for the bare listing)

Entries nobody has looked at come first; the reviewed ones follow with their reasons.

The matching is by name and by shape, not by a compiler: a name that some program file calls on an unrelated type
counts as called (the listing may miss an entry, it never lists one the program calls).
"""

import argparse
import os
import re
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpp_source_text import strip_comments_and_strings  # noqa: E402

# Where the test side lives; whatever they call does not count as the program calling it.
TEST_FOLDERS = ("tests/", "fuzz/", "bench/", "DevService/", "Platform/fake/")
# Read for callers only: outside the system proper, their own hooks are not the program's.
NOT_DECLARING = ("Quarn/",)
SKIPPED = {"build", ".git", ".ci", "cmake", "scripts", "third_party"}
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".mm")

HOOK_NAME = re.compile(r"\b((?:set|install)[A-Z]\w*|install|\w*[sS]ink)\s*\(")
FUNCTION_MEMBER = re.compile(r"^\s*(?:static\s+|inline\s+|mutable\s+)*(?:std::)?function<(?:[^;{}]*)>\s+(\w+)\s*(;|=|\{)")
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*(?:std::)?function<")
TEST_NAMED = re.compile(r"(ForTesting|ForTests|ForTest)$")
KEYWORDS_BEFORE_CALL = {"return", "else", "do", "co_return", "co_await", "throw", "case", "new", "delete", "not", "and", "or"}


def source_files(root):
    for folder, dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        if rel_folder == ".":
            dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith("build")]
        for name in files:
            if name.endswith(SUFFIXES):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/")


def is_test_side(path):
    return path.startswith(TEST_FOLDERS)


def is_declaration(before):
    """True when the text before a name on its line makes the name a declaration or definition, not a use."""
    text = before.rstrip()
    # Qualifiers of the name itself (Type::, Outer::Type::) belong to it.
    text = re.sub(r"(?:\w+(?:<[^<>]*>)?::)+$", "", text).rstrip()
    if not text:
        return False
    if re.search(r"(\.|->|=|\(|,|\?|:(?!:)|\breturn\b|&&|\|\||!)\s*$", text):
        return False
    last = re.search(r"([\w>\*&\]]+)$", text)
    if not last:
        return False
    word = last.group(1)
    if word in KEYWORDS_BEFORE_CALL:
        return False
    # A type (or an attribute) right before the name.
    return True


class Occurrence:
    __slots__ = ("path", "line", "declares")

    def __init__(self, path, line, declares):
        self.path, self.line, self.declares = path, line, declares


def scan(root):
    texts = {}
    for path in source_files(root):
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                texts[path] = strip_comments_and_strings(f.read())
        except OSError:
            continue

    # Function-valued aliases (using Callback = std::function<…>) make members of their own.
    aliases = set()
    for text in texts.values():
        aliases.update(ALIAS.findall(text))
    alias_member = re.compile(
        r"^\s*(?:static\s+|inline\s+|mutable\s+)*(?:\w+::)*(" + "|".join(sorted(aliases)) + r")\s+(\w+)\s*(;|=|\{)"
        if aliases
        else r"(?!)"
    )

    # Static accessors that hand out a function object by reference (static Factory& factory();): assigned through
    # the call, they are hooks as much as a setter is.
    accessor = re.compile(
        r"^\s*(?:\[\[nodiscard\]\]\s*)?static\s+(?:(?:std::)?function<[^;{}]*>"
        + (r"|(?:\w+::)*(?:" + "|".join(sorted(aliases)) + r")" if aliases else "")
        + r")\s*&\s*(\w+)\s*\(\s*\)\s*;"
    )
    accessors = {}  # name -> (path, line)

    hooks = defaultdict(list)  # name -> [Occurrence]
    declared_hooks = defaultdict(dict)  # name -> {path: line}
    members = {}  # name -> (path, line, has default)
    for path, text in texts.items():
        header = path.endswith((".h", ".hpp"))
        declaring = not is_test_side(path) and not path.startswith(NOT_DECLARING)
        for number, line in enumerate(text.split("\n"), 1):
            for match in HOOK_NAME.finditer(line):
                name = match.group(1)
                before = line[: match.start(1)]
                declares = is_declaration(before)
                hooks[name].append(Occurrence(path, number, declares))
                if declares and declaring and header:
                    declared_hooks[name].setdefault(path, number)
            if declaring and header:
                a = accessor.match(line)
                if a:
                    accessors.setdefault(a.group(1), (path, number))
                for pattern, group in ((FUNCTION_MEMBER, 1), (alias_member, 2)):
                    m = pattern.match(line)
                    if m and not m.group(group).endswith("_"):
                        name = m.group(group)
                        has_default = m.group(group + 1) in ("=", "{") and not re.search(r"[={]\s*(\{\s*\}|nullptr)\s*;", line)
                        members.setdefault(name, (path, number, has_default))

    entries = []
    for name, places in sorted(declared_hooks.items()):
        uses = [o for o in hooks[name] if not o.declares]
        program = [o for o in uses if not is_test_side(o.path)]
        tests = [o for o in uses if is_test_side(o.path)]
        if not program and tests:
            # One line per type that declares the name: the callers cannot tell them apart.
            for path, number in places.items():
                entries.append(("function", name, path, number, tests))

    # Every place a name is assigned or brace-initialised, found in one pass.
    assignments = defaultdict(list)  # name -> [Occurrence]
    assignment = re.compile(r"(\.|->)?\b(\w+)\s*(=(?!=)|\{)")
    for other, text in texts.items():
        for line_number, line in enumerate(text.split("\n"), 1):
            for m in assignment.finditer(line):
                name = m.group(2)
                if name not in members:
                    continue
                path, number, _ = members[name]
                if other == path and line_number == number:
                    continue
                before = line[: m.start(2)]
                # A declaration of another member of the same name is no assignment.
                if m.group(1) is None and is_declaration(before) and not before.rstrip().endswith(("{", ",")):
                    continue
                assignments[name].append(Occurrence(other, line_number, False))

    if accessors:
        through_call = re.compile(r"\b(" + "|".join(sorted(accessors)) + r")\s*\(\s*\)\s*=(?!=)")
        assigned = defaultdict(list)
        for other, text in texts.items():
            for line_number, line in enumerate(text.split("\n"), 1):
                for m in through_call.finditer(line):
                    assigned[m.group(1)].append(Occurrence(other, line_number, False))
        for name, (path, number) in sorted(accessors.items()):
            sets = assigned[name]
            if sets and all(is_test_side(o.path) for o in sets):
                entries.append(("accessor", name, path, number, sets))

    # A member with a default counts too: only a test replacing it means nothing in the program chose it.
    for name, (path, number, _) in sorted(members.items()):
        sets = assignments[name]
        program = [o for o in sets if not is_test_side(o.path)]
        tests = [o for o in sets if is_test_side(o.path)]
        if not program and tests:
            entries.append(("member", name, path, number, tests))
    return entries


def read_reviewed(path):
    """(header, name) -> reason, from lines "header | name | reason"; # starts a comment."""
    reviewed = {}
    if not path or path == "none" or not os.path.exists(path):
        return reviewed
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [part.strip() for part in line.split("|", 2)]
            if len(parts) == 3:
                reviewed[(parts[0], parts[1])] = parts[2]
    return reviewed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--callers", action="store_true")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--reviewed", default=None)
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    reviewed = read_reviewed(
        args.reviewed if args.reviewed is not None else os.path.join(root, "scripts", "test-only-hooks-reviewed.txt")
    )

    entries = scan(root)
    if not args.all:
        entries = [e for e in entries if not TEST_NAMED.search(e[1])]
    entries.sort(key=lambda e: (e[2], e[3]))
    fresh = [e for e in entries if (e[2], e[1]) not in reviewed]
    known = [e for e in entries if (e[2], e[1]) in reviewed]

    def show(entry, reason=None):
        kind, name, path, number, tests = entry
        files = sorted({o.path for o in tests})
        line = f"{path}:{number}: {kind} {name} — set only by {len(files)} test file(s)"
        print(line + (f"\n    reviewed: {reason}" if reason else ""))
        if args.callers:
            for f in files:
                print(f"    {f}")

    if fresh:
        print("Not reviewed:")
        for entry in fresh:
            show(entry)
    if known:
        print("Reviewed (nothing in the program sets these):")
        for entry in known:
            show(entry, reviewed[(entry[2], entry[1])])
    print(
        f"{len(entries)} hook(s) set only by tests, fuzz targets, benchmarks or stand-ins; {len(fresh)} not reviewed",
        file=sys.stderr,
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
