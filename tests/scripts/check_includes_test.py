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


def run(files, ui_sources=None):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        command = [sys.executable, SCRIPT, root]
        if ui_sources is not None:
            listing = os.path.join(root, "ui_sources.txt")
            with open(listing, "w", encoding="utf-8") as out:
                out.write("".join(path + "\n" for path in ui_sources))
            command[2:2] = ["--ui-sources", listing]
        done = subprocess.run(command, capture_output=True, text=True)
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

    def test_a_file_the_build_compiles_into_a_ui_target_is_qt_code(self):
        # The window's header includes no Qt header itself, but its source sits in a UI target.
        files = dict(BASE)
        files["Module/Login/LoginWindow.h"] = '#pragma once\n#include "Common/Tools/Toast.h"\n'
        files["Module/Login/LoginWindow.cpp"] = '#include "Module/Login/LoginWindow.h"\n'
        status, report = run(files)
        self.assertEqual(status, 1, report)
        self.assertIn("core code (rank 7) includes Qt code", report)
        status, report = run(files, ui_sources=["Module/Login/LoginWindow.cpp"])
        self.assertEqual(status, 0, report)

    def test_a_header_without_a_source_is_what_it_includes(self):
        files = dict(BASE)
        files["Common/Tools/ToastStyle.h"] = '#pragma once\n#include "Common/Tools/Toast.h"\n'
        files["Common/Storage/Theme.cpp"] = '#include "Common/Tools/ToastStyle.h"\n'
        status, report = run(files)
        self.assertEqual(status, 1, report)
        self.assertIn('Common/Storage/Theme.cpp:1: #include "Common/Tools/ToastStyle.h"', report)


if __name__ == "__main__":
    unittest.main()
