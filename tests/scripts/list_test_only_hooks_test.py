#!/usr/bin/env python3
"""Feeds the hook listing small trees: a hook only tests set is listed, one the program sets is not, a reviewed one
comes with its reason, and the listing never fails."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "list-test-only-hooks.py")

HEADERS = {
    "Common/Tools/Reporter.h": (
        "#pragma once\n#include <functional>\n"
        "class Reporter {\npublic:\n"
        "    static void setSink(std::function<void()> sink);\n"
        "    static void installLookup(int lookup);\n"
        "    std::function<void(int)> onReport;\n"
        "    std::function<void()> withDefault = [] {};\n"
        "    static void setSinkForTesting(int value);\n"
        "    using Factory = std::function<int()>;\n"
        "    static Factory& factory();\n"
        "    static std::function<void()>& waiter();\n"
        "private:\n    std::function<void()> sink_;\n};\n"
    ),
    "Common/Tools/Reporter.cpp": (
        '#include "Common/Tools/Reporter.h"\n'
        "void Reporter::setSink(std::function<void()> sink) { }\n"
        "void Reporter::installLookup(int lookup) { }\n"
        "// setSink(nullptr) in a comment is no call\n"
    ),
    "tests/Common/ReporterTests.cpp": (
        '#include "Common/Tools/Reporter.h"\n'
        "void test() {\n    Reporter::setSink([] {});\n    Reporter::installLookup(1);\n"
        "    Reporter r;\n    r.onReport = [](int) {};\n    r.withDefault = [] {};\n"
        "    Reporter::setSinkForTesting(2);\n"
        "    Reporter::factory() = [] { return 1; };\n    Reporter::waiter() = [] {};\n}\n"
    ),
}


def run(files, *arguments):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        result = subprocess.run(
            [sys.executable, SCRIPT, "--root", root, *arguments], capture_output=True, text=True, check=False
        )
        return result.returncode, result.stdout


class ListTestOnlyHooks(unittest.TestCase):
    def test_hooks_only_tests_set_are_listed(self):
        code, out = run(HEADERS)
        self.assertEqual(code, 0)
        self.assertIn("function setSink", out)
        self.assertIn("function installLookup", out)
        self.assertIn("member onReport", out)
        # A member with its own default that only a test replaces, and accessors handing out a function object.
        self.assertIn("member withDefault", out)
        self.assertIn("accessor factory", out)
        self.assertIn("accessor waiter", out)
        # A private member and a name that says it is for tests are left out.
        self.assertNotIn("sink_", out)
        self.assertNotIn("setSinkForTesting", out)
        self.assertIn("setSinkForTesting", run(HEADERS, "--all")[1])

    def test_what_the_program_sets_is_not_listed(self):
        files = dict(HEADERS)
        files["AppDelegate/main.cpp"] = (
            '#include "Common/Tools/Reporter.h"\n'
            "int main() {\n    Reporter::setSink([] {});\n    Reporter r;\n    r.onReport = [](int) {};\n"
            "    Reporter::factory() = [] { return 2; };\n}\n"
        )
        code, out = run(files)
        self.assertEqual(code, 0)
        self.assertNotIn("setSink ", out)
        self.assertNotIn("onReport", out)
        self.assertNotIn("accessor factory", out)
        self.assertIn("accessor waiter", out)
        self.assertIn("installLookup", out)

    def test_a_reviewed_entry_comes_with_its_reason(self):
        files = dict(HEADERS)
        files["scripts/test-only-hooks-reviewed.txt"] = (
            "# reviewed\nCommon/Tools/Reporter.h | installLookup | the default serves the program\n"
        )
        code, out = run(files)
        self.assertEqual(code, 0)
        fresh, _, reviewed = out.partition("Reviewed")
        self.assertIn("setSink", fresh)
        self.assertNotIn("installLookup", fresh)
        self.assertIn("installLookup", reviewed)
        self.assertIn("reviewed: the default serves the program", reviewed)


if __name__ == "__main__":
    unittest.main()
