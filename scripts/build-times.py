#!/usr/bin/env python3
"""Sums up where a build's time went, from its .ninja_log: the compiler's total time, the number of compilations
and links, and the slowest compilations. Steps are sorted by the rule build.ninja gives them.

    scripts/build-times.py [build folder] [--top N]

Read it after a cold build (empty compiler cache, or CCACHE_DISABLE=1): a warm cache makes most steps near zero.
The log keeps the last run of each output, so an interrupted build that was resumed still counts every step once.
"""
import argparse
import collections
import os
import re


def rules_of(build_ninja):
    rules = {}
    statement = re.compile(r"build (.+?)(?<!\$): (\S+)")
    with open(build_ninja, encoding="utf-8", errors="replace") as ninja:
        for line in ninja:
            match = statement.match(line)
            if not match:
                continue
            outputs = match.group(1).split(" | ")[0]
            for output in re.split(r"(?<!\$) ", outputs):
                rules[output.replace("$ ", " ").replace("$:", ":")] = match.group(2)
    return rules


def kind_of(rule):
    if "_COMPILER__" in rule or rule.startswith("CXX_PCH") or rule.startswith("C_PCH"):
        return "compile"
    if any(part in rule for part in ("EXECUTABLE_LINKER", "SHARED_LIBRARY_LINKER", "MODULE_LIBRARY_LINKER")):
        return "link"
    if "STATIC_LIBRARY_LINKER" in rule:
        return "archive"
    return "other"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--top", type=int, default=10)
    args = parser.parse_args()

    rules = rules_of(os.path.join(args.build, "build.ninja"))
    last = {}
    with open(os.path.join(args.build, ".ninja_log"), encoding="utf-8") as log:
        for line in log:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 4:
                last[fields[3]] = int(fields[1]) - int(fields[0])

    steps = collections.defaultdict(list)
    for output, milliseconds in last.items():
        kind = kind_of(rules.get(output, ""))
        if output.endswith(".gch"):
            kind = "compile"
        steps[kind].append((milliseconds, output))

    for kind in ("compile", "link", "archive", "other"):
        entries = steps.get(kind, [])
        print(f"{kind:8} {len(entries):5d} steps {sum(ms for ms, _ in entries) / 1000:9.0f} s")
    print(f"slowest compilations:")
    for milliseconds, output in sorted(steps.get("compile", []), reverse=True)[: args.top]:
        print(f"{milliseconds / 1000:7.1f} s  {output}")


if __name__ == "__main__":
    main()
