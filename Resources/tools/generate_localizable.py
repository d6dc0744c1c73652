#!/usr/bin/env python3
"""Generates the accessors of the text table: one function per key in the namespace Localizable.

A key is split at its dots; every component but the last becomes a nested namespace (first letter upper-cased), the
last becomes the function (first letter lower-cased, a trailing underscore when it is a C++ keyword). Texts with one
%@ get accessors that take an argument. Writes Localizable.h (declarations only), Localizable.cpp (the built-in
table and the accessors) and LocalizableIndex.cpp (every accessor with its key, for the tests).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from strings_table import cpp_string, placeholders, read_table  # noqa: E402

CPP_KEYWORDS = set('''
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t class compl
concept const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype default delete
do double dynamic_cast else enum explicit export extern false float for friend goto if inline int long mutable
namespace new noexcept not not_eq nullptr operator or or_eq private protected public register reinterpret_cast
requires return short signed sizeof static static_assert static_cast struct switch template this thread_local throw
true try typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq
'''.split())

# Names that system or Qt headers define as macros; an accessor may not collide with them.
MACRO_NAMES = set('emit signals slots foreach forever major minor makedev unix linux None Bool Status True False '
                  'Success Always Above Below Unsorted assert errno stdin stdout stderr'.split())


def split_key(key):
    parts = [p for p in key.split('.') if p]
    if not parts:
        raise ValueError(f'key "{key}" has no name')
    namespaces = [p[0].upper() + p[1:] for p in parts[:-1]]
    last = parts[-1]
    function = last[0].lower() + last[1:]
    if function in CPP_KEYWORDS:
        function += '_'
    for name in namespaces + [function]:
        if not (name[0].isalpha() and name.replace('_', 'a').isalnum()):
            raise ValueError(f'key "{key}" gives "{name}", which is not an identifier')
        if name in MACRO_NAMES:
            raise ValueError(f'key "{key}" gives "{name}", which clashes with a macro')
    return namespaces, function


def build(pairs):
    accessors = []  # (namespace path, function, key, is_format)
    functions = {}
    namespaces = set()
    for key, text in pairs:
        count = placeholders(text)
        if count > 1:
            raise ValueError(f'"{key}" has {count} placeholders; a text takes at most one argument')
        path, function = split_key(key)
        full = tuple(path) + (function,)
        if full in functions:
            raise ValueError(f'"{key}" and "{functions[full]}" give the same accessor')
        functions[full] = key
        for i in range(1, len(path) + 1):
            namespaces.add(tuple(path[:i]))
        accessors.append((tuple(path), function, key, count == 1))
    for full, key in functions.items():
        if full in namespaces:
            raise ValueError(f'the accessor of "{key}" has the name of a namespace')
    return accessors


def qualified(path, function):
    return '::'.join(('Localizable',) + path + (function,))


def by_namespace(accessors):
    groups = {}
    for path, function, key, is_format in accessors:
        groups.setdefault(path, []).append((function, key, is_format))
    return sorted(groups.items())


def write_if_changed(path, content):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path, 'w', encoding='utf-8') as f:
        f.write(content)


def header(accessors, table_name):
    lines = ['#pragma once', '',
             f'// Generated from {table_name}; edit the table, not this file.', '',
             '#include <cstdint>', '#include <string>', '#include <string_view>', '']
    for path, items in by_namespace(accessors):
        lines.append('namespace ' + '::'.join(('Localizable',) + path) + ' {')
        for function, key, is_format in items:
            if is_format:
                lines.append(f'[[nodiscard]] std::string {function}(std::string_view argument);')
                lines.append(f'[[nodiscard]] std::string {function}(std::int64_t argument);')
            else:
                lines.append(f'[[nodiscard]] std::string {function}();')
        lines.append('}')
        lines.append('')
    return '\n'.join(lines)


def source(pairs, accessors, table_name):
    lines = [f'// Generated from {table_name}; edit the table, not this file.', '',
             '#include "Resources/Localizable.h"', '',
             '#include "Resources/LocalizedTable.h"', '',
             'extern const LocalizedEntry kLocalizableEntries[];',
             'extern const std::size_t kLocalizableEntryCount;', '',
             f'const LocalizedEntry kLocalizableEntries[{len(pairs)}] = {{']
    for key, text in sorted(pairs, key=lambda p: p[0].encode('utf-8')):
        lines.append(f'    {{{cpp_string(key)}, {cpp_string(text)}}},')
    lines.append('};')
    lines.append(f'const std::size_t kLocalizableEntryCount = {len(pairs)};')
    lines.append('')
    for path, items in by_namespace(accessors):
        lines.append('namespace ' + '::'.join(('Localizable',) + path) + ' {')
        for function, key, is_format in items:
            k = cpp_string(key)
            if is_format:
                lines.append(f'std::string {function}(std::string_view argument) '
                             f'{{ return LocalizedTable::formatted({k}, argument); }}')
                lines.append(f'std::string {function}(std::int64_t argument) '
                             f'{{ return LocalizedTable::formatted({k}, std::to_string(argument)); }}')
            else:
                lines.append(f'std::string {function}() {{ return LocalizedTable::formatted({k}); }}')
        lines.append('}')
        lines.append('')
    return '\n'.join(lines)


def index(accessors, table_name):
    lines = [f'// Generated from {table_name}; edit the table, not this file.', '',
             '#include "Resources/LocalizableIndex.h"', '',
             '#include "Resources/Localizable.h"', '',
             'const std::vector<LocalizableAccessor>& localizableAccessors() {',
             '    static const std::vector<LocalizableAccessor> accessors = {']
    for path, function, key, is_format in accessors:
        name = qualified(path, function)
        if is_format:
            lines.append(f'        {{{cpp_string(key)}, nullptr, '
                         f'static_cast<std::string (*)(std::string_view)>(&{name}), '
                         f'static_cast<std::string (*)(std::int64_t)>(&{name})}},')
        else:
            lines.append(f'        {{{cpp_string(key)}, &{name}, nullptr, nullptr}},')
    lines.append('    };')
    lines.append('    return accessors;')
    lines.append('}')
    lines.append('')
    return '\n'.join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--table', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    table_name = os.path.join(os.path.basename(os.path.dirname(args.table)), os.path.basename(args.table))
    try:
        pairs = read_table(args.table)
        accessors = build(pairs)
    except ValueError as error:
        print(f'generate_localizable: {error}', file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    write_if_changed(os.path.join(args.out, 'Localizable.h'), header(accessors, table_name))
    write_if_changed(os.path.join(args.out, 'Localizable.cpp'), source(pairs, accessors, table_name))
    write_if_changed(os.path.join(args.out, 'LocalizableIndex.cpp'), index(accessors, table_name))
    return 0


if __name__ == '__main__':
    sys.exit(main())
