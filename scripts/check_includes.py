#!/usr/bin/env python3
"""Fails when a quoted include points from a lower layer to a higher one, naming every offending line.

Layers (ARCHITECTURE.md §3): Platform at the bottom, then the core folders in the order below, then the Qt code of
any folder, then the programs. A file is Qt code when it, or its header/source twin, includes a Qt header, or is
compiled by a UI target (the build hands in that list with --ui-sources); a header without a source of its own is
Qt code when it includes Qt code. Test code (tests/, bench/, fuzz/) and the local stand-ins (DevService/) may
include anything and are not read.
"""

import os
import re
import sys

# Core folders by rank, longest prefix first wins. Folders of the same rank may include each other.
CORE_RANKS = [
    ("Platform/", 0),
    ("Quarn/", 1),
    ("Proto/", 1),
    ("Extension/", 2),
    ("Resources/", 2),
    ("Ruvane/", 2),
    ("Common/Helper/", 3),
    ("Common/Log/", 3),
    ("Common/Tools/", 3),
    ("Common/Common/", 3),
    ("Common/Storage/", 3),
    ("Common/UI/", 3),
    ("Common/Popup/", 3),
    ("Bridge/", 4),
    ("Pindle/", 4),
    ("MorvithSDK/", 4),
    ("Dravin/", 4),
    ("Quillet/", 5),
    ("Common/Common/Tracker/", 5),
    ("Common/Common/StatisticsEvent/", 5),
    ("Common/Tools/ProtobufFileApi/", 5),
    # A session's companions: they read the engine's statistics and report analytics.
    ("Common/Tools/ConnectInfoRecordTip", 5),
    ("Common/Tools/SilentUpgrade", 5),
    ("Common/Tools/TriggerUpgrade", 5),
    ("Common/", 5),
    # The transfer engine's file helpers, shared with the clipboard's file copies.
    ("Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil", 5),
    ("Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileHandle", 5),
    ("Input/", 6),
    ("Module/", 7),
    ("AppDelegate/", 9),
    ("updater/", 9),
]
SKIPPED_FOLDERS = {"tests", "bench", "fuzz", "DevService", "scripts", "cmake", ".git", ".ci"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".h.in")

# What wires the platform back-ends into a program.
PROGRAM_FILES = re.compile(r"^(AppDelegate|updater)/(main\.cpp|ProgramServices[^/]*)$")

QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
QT_HEADER = re.compile(r"^\s*#\s*include\s*<Q[A-Za-z]*(/[A-Za-z]+)?>")


def core_rank(path):
    best = None
    for prefix, rank in CORE_RANKS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, rank)
    return None if best is None else best[1]


def core_platform(path):
    return path.startswith("Platform/") and not path.startswith(("Platform/linux/", "Platform/fake/"))


def twin_paths(path):
    stem, ext = os.path.splitext(path)
    if ext in (".cpp", ".cc"):
        return [stem + ".h", stem + ".hpp"]
    if ext in (".h", ".hpp"):
        return [stem + ".cpp", stem + ".cc"]
    return []


class Tree:
    def __init__(self, root, ui_sources=()):
        self.root = root
        self.includes = {}  # path -> [(line number, included path)]
        self.uses_qt = set()
        self.ui_sources = set(ui_sources)
        self.qt = None
        for folder, dirs, files in os.walk(root):
            relative = os.path.relpath(folder, root)
            dirs[:] = sorted(d for d in dirs if not (relative == "." and (d in SKIPPED_FOLDERS or
                                                                             d.startswith("build"))))
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/")
                self.read(path)

    def read(self, path):
        found = []
        with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                if QT_HEADER.match(line):
                    self.uses_qt.add(path)
                match = QUOTED.match(line)
                if match:
                    found.append((number, match.group(1)))
        self.includes[path] = found

    def is_qt(self, path):
        if self.qt is None:
            self.qt = self.qt_closure()
        return path in self.qt

    def qt_closure(self):
        direct = self.uses_qt | self.ui_sources
        qt = {path for path in self.includes if path in direct or any(twin in direct for twin in twin_paths(path))}
        # A header with no source of its own is whatever it includes.
        lone = [path for path in self.includes
                if path.endswith((".h", ".hpp")) and not any(t in self.includes for t in twin_paths(path))]
        changed = True
        while changed:
            changed = False
            for path in lone:
                if path not in qt and any(target in qt for _, target in self.includes[path]):
                    qt.add(path)
                    changed = True
        return qt

    def layer(self, path):
        rank = core_rank(path)
        if rank is None:
            return None
        if PROGRAM_FILES.match(path):
            return (2, rank, "program")
        return (1, rank, "Qt") if self.is_qt(path) else (0, rank, "core")


def violations(tree):
    found = []
    for path, includes in sorted(tree.includes.items()):
        here = tree.layer(path)
        if here is None:
            continue
        for number, target in includes:
            there = tree.layer(target)
            if there is None:
                continue
            reason = None
            if path.startswith("Platform/") and not target.startswith("Platform/"):
                reason = "Platform includes only Platform"
            elif core_platform(path) and not core_platform(target):
                reason = "the Platform core includes no back-end"
            elif target.startswith(("Platform/linux/", "Platform/fake/")) and not path.startswith(
                    ("Platform/linux/", "Platform/fake/")) and here[2] != "program":
                reason = "only the programs and tests pick platform back-ends"
            elif path.startswith("Common/") and target.startswith("Module/") and not target.startswith(
                    ("Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil",
                     "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileHandle")):
                reason = "Common does not include Module"
            elif target.startswith("AppDelegate/") and not path.startswith("AppDelegate/"):
                reason = "nothing outside the program includes AppDelegate"
            elif path.startswith("Platform/"):
                pass  # back-ends and doubles build on the interfaces beside them
            elif there[:2] > here[:2]:
                reason = "%s code (rank %d) includes %s code (rank %d)" % (here[2], here[1], there[2], there[1])
            if reason:
                found.append('%s:%d: #include "%s": %s' % (path, number, target, reason))
    return found


# Upward includes that are known and waiting for their fix, one "path: #include \"target\"" per line. They are
# reported as a count; any other upward include fails the check.
KNOWN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "include_check_known.txt")


def known_violations(root):
    path = KNOWN if root is None else root
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as lines:
        return {line.strip() for line in lines if line.strip() and not line.startswith("#")}


def key_of(line):
    path, _, rest = line.partition(":")
    _, _, rest = rest.partition(": ")
    return "%s: %s" % (path, rest.rpartition(": ")[0])


def read_list(path):
    with open(path, encoding="utf-8") as lines:
        return [line.strip() for line in lines if line.strip()]


def main(argv):
    args = argv[1:]
    ui_sources = []
    if len(args) >= 2 and args[0] == "--ui-sources":
        ui_sources = read_list(args[1])
        args = args[2:]
    if len(args) not in (1, 2):
        print("usage: check_includes.py [--ui-sources list] <source root> [known-violations file]", file=sys.stderr)
        return 2
    known = known_violations(args[1] if len(args) == 2 else None)
    found = violations(Tree(args[0], ui_sources))
    new = [line for line in found if key_of(line) not in known]
    for line in new:
        print(line)
    waiting = len(found) - len(new)
    if waiting:
        print("%d known upward include(s) still to fix (scripts/include_check_known.txt)" % waiting)
    if new:
        print("%d include(s) point from a lower layer to a higher one" % len(new))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
