#!/usr/bin/env python3
"""Draws the unity batches of the build: which sources of a target are compiled together.

    scripts/unity-batches.py MANIFEST OUTPUT BATCH_SIZE

MANIFEST has a line per source: target, its source folder and the source's path, tab-separated. OUTPUT becomes a
CMake file that gives each batched source its UNITY_GROUP. Two sources share a batch only when the names they keep
to themselves (anonymous namespaces, statics, file-scope aliases and macros) do not meet; a source that includes
Xlib, directly or through one of our headers, is compiled alone, since Xlib's macros (None, Status, Bool ...) break
the headers of whatever follows it. The names are read with a light scan, not a parser: it looks only at what a
.cpp file declares outside any function or class.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpp_source_text import strip_comments_and_strings  # noqa: E402

IDENT = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {
    "const", "constexpr", "static", "inline", "extern", "thread_local", "volatile", "unsigned", "signed", "long",
    "short", "int", "char", "bool", "double", "float", "void", "auto", "struct", "class", "enum", "union", "typename",
    "template", "mutable", "operator", "noexcept", "override", "final", "consteval", "constinit", "decltype",
}


def declared_name(statement):
    """The name a file-scope statement declares, or None."""
    s = " ".join(statement.split())
    # Macro calls (TEST_F(...), Q_DECLARE_METATYPE(...)) declare nothing of their own name.
    if not s or "operator" in s or re.match(r"^[A-Z][A-Z0-9_]*\s*\(", s):
        return None
    s = re.sub(r"^template\s*<.*?>\s*", "", s)
    m = re.match(r"^(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[.*?\]\]\s*)?([A-Za-z_]\w*)", s)
    if m:
        return m.group(1)
    m = re.match(r"^using\s+([A-Za-z_]\w*)\s*=", s)
    if m:
        return m.group(1)
    m = re.match(r"^namespace\s+([A-Za-z_]\w*)\s*=", s)
    if m:
        return m.group(1)
    if s.startswith("using ") or s.startswith("friend ") or s.startswith("typedef "):
        return None
    cut = len(s)
    depth = 0
    for k, ch in enumerate(s):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth = max(0, depth - 1)
        elif depth == 0 and ch in "(={[;":
            cut = k
            break
    names = [w for w in IDENT.findall(s[:cut]) if w not in KEYWORDS]
    return names[-1] if names else None


def file_names(path):
    """Names the file keeps to itself, each with the text that defines it (aliases may repeat the same text)."""
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError:
        return {}
    names = {}
    for m in re.finditer(r"^\s*#\s*define\s+([A-Za-z_]\w*)", text, re.M):
        names[m.group(1)] = None
    text = re.sub(r"^\s*#.*?(?<!\\)$", "", strip_comments_and_strings(text), flags=re.M | re.S)
    # Scopes: ("ns", anonymous?) for namespaces, "other" for anything else.
    stack = []
    statement = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        at_file_scope = all(kind == "ns" for kind, _ in stack)
        if c == "{":
            head = "".join(statement).strip()
            m = re.match(r"^(?:inline\s+)?namespace(\s+[\w:]+)?\s*$", " ".join(head.split()))
            if m and at_file_scope:
                stack.append(("ns", m.group(1) is None))
            else:
                if at_file_scope:
                    record(names, head, stack)
                stack.append(("other", False))
            statement = []
        elif c == "}":
            if stack:
                stack.pop()
            statement = []
        elif c == ";":
            if at_file_scope:
                record(names, "".join(statement), stack)
            statement = []
        elif at_file_scope:
            statement.append(c)
        i += 1
    return names


def record(names, statement, stack):
    s = " ".join(statement.split())
    if not s:
        return
    anonymous = any(anon for _, anon in stack)
    alias = re.match(r"^(?:using|namespace)\s+[A-Za-z_]\w*\s*=", s)
    if not (anonymous or alias or re.match(r"^(?:template\s*<.*?>\s*)?static\b", s)):
        return
    name = declared_name(s)
    if name:
        names.setdefault(name, s if alias else None)


def meets(a, b):
    for name, text in a.items():
        if name in b and (text is None or b[name] != text):
            return True
    return False


def main():
    manifest, output, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    targets = {}
    for line in open(manifest, encoding="utf-8"):
        parts = line.rstrip("\n").split("\t")
        if len(parts) == 3:
            targets.setdefault(parts[0], []).append((parts[1], parts[2]))

    xlib_headers = set()
    for folder, _, files in os.walk(root):
        if os.path.relpath(folder, root).split(os.sep)[0].startswith("build"):
            continue
        for f in files:
            if f.endswith(".h"):
                p = os.path.join(folder, f)
                if re.search(r"^#include <X11/", open(p, encoding="utf-8", errors="replace").read(), re.M):
                    xlib_headers.add(os.path.relpath(p, root))
    xlib = re.compile(r'^#include (?:<X11/|"(?:%s)")' % "|".join(re.escape(h) for h in sorted(xlib_headers) or ["\0"]),
                      re.M)

    seen = {}
    for target, sources in targets.items():
        for folder, source in sources:
            seen.setdefault((folder, source), set()).add(target)

    lines = []
    for target, sources in targets.items():
        batches = []
        for folder, source in sources:
            path = source if os.path.isabs(source) else os.path.join(folder, source)
            if not re.search(r"\.(cpp|cc|cxx)$", path) or not os.path.exists(path):
                continue
            if len(seen[(folder, source)]) > 1:
                continue
            text = open(path, encoding="utf-8", errors="replace").read()
            if xlib.search(text):
                continue
            names = file_names(path)
            for batch in batches:
                if len(batch["sources"]) < size and not meets(names, batch["names"]):
                    batch["sources"].append(path)
                    for k, v in names.items():
                        batch["names"].setdefault(k, v)
                    break
            else:
                batches.append({"sources": [path], "names": dict(names)})
        for index, batch in enumerate(batches):
            if len(batch["sources"]) < 2:
                continue
            quoted = " ".join('"%s"' % s for s in batch["sources"])
            lines.append("set_source_files_properties(%s TARGET_DIRECTORY %s PROPERTIES UNITY_GROUP %s_%d)"
                         % (quoted, target, target, index))
    content = "# Drawn by scripts/unity-batches.py at configure time.\n" + "\n".join(lines) + "\n"
    if not os.path.exists(output) or open(output).read() != content:
        with open(output, "w") as f:
            f.write(content)


if __name__ == "__main__":
    main()
