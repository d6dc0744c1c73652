#!/usr/bin/env python3
"""Feeds the include check small trees: each upward include fails and is named; includes that point down pass."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check_includes.py")

# Files every tree holds: a header of each layer the cases include.
BASE = {
    "Platform/Clock.h": "#pragma once\n",
    "Platform/linux/FileStore.h": "#pragma once\n",
    "Common/Log/Log.h": "#pragma once\n",
    "Common/Tools/Toast.h": "#pragma once\n#include <QWidget>\n",
    "Common/Storage/Store.h": '#pragma once\n#include "Platform/Clock.h"\n#include "Common/Log/Log.h"\n',
    "Common/ControllerRoom/Room.h": '#pragma once\n#include "Common/Storage/Store.h"\n',
    "Module/Login/LoginViewModel.h": '#pragma once\n#include "Common/Storage/Store.h"\n',
    "AppDelegate/AppDelegate.h": '#pragma once\n#include "Module/Login/LoginViewModel.h"\n',
    "AppDelegate/main.cpp": '#include "AppDelegate/AppDelegate.h"\n#include "Platform/linux/FileStore.h"\n',
    "tests/Common/StoreTests.cpp": '#include "AppDelegate/AppDelegate.h"\n',
}

# The offending file, what it includes, and the words the report must hold.
UPWARD = [
    ("Platform/Timer.cpp", "Common/Log/Log.h", "Platform includes only Platform"),
    ("Platform/Preferences.cpp", "Platform/linux/FileStore.h", "the Platform core includes no back-end"),
    ("Common/Storage/Settings.cpp", "Platform/linux/FileStore.h", "only the programs and tests pick"),
    ("Common/Storage/Room.cpp", "Module/Login/LoginViewModel.h", "Common does not include Module"),
    ("Module/Login/LoginView.cpp", "AppDelegate/AppDelegate.h", "nothing outside the program includes AppDelegate"),
    ("Common/Storage/Cache.cpp", "Common/Tools/Toast.h", "core code (rank 3) includes Qt code"),
    ("Common/Log/Sink.cpp", "Common/ControllerRoom/Room.h", "core code (rank 3) includes core code (rank 5)"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class IncludeCheckTest(unittest.TestCase):
    def test_a_tree_whose_includes_point_down_passes(self):
        status, report = run(BASE)
        self.assertEqual(status, 0, report)
        self.assertEqual(report, "")

    def test_each_upward_include_fails_naming_its_line(self):
        for path, target, words in UPWARD:
            with self.subTest(path=path, target=target):
                files = dict(BASE)
                files[path] = '// one line first\n#include "%s"\n' % target
                status, report = run(files)
                self.assertEqual(status, 1, report)
                self.assertIn('%s:2: #include "%s"' % (path, target), report)
                self.assertIn(words, report)
                self.assertIn("1 include(s) point from a lower layer to a higher one", report)


if __name__ == "__main__":
    unittest.main()
