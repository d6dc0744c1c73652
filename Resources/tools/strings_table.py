"""Reading of the text table shared by the generators: "key" = "text"; pairs with C-style comments."""

import re

_ESCAPES = {'"': '"', '\\': '\\', 'n': '\n', 't': '\t', 'r': '\r'}


def _unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == '\\':
            if i + 1 >= len(text) or text[i + 1] not in _ESCAPES:
                raise ValueError(f'{where}: unknown escape in "{text}"')
            out.append(_ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


_TOKEN = re.compile(r'\s+|/\*.*?\*/|//[^\n]*|"((?:[^"\\]|\\.)*)"|=|;', re.S)


def read_table(path):
    """Returns the (key, text) pairs of a table in file order; fails on any malformed or repeated entry."""
    with open(path, encoding='utf-8') as f:
        source = f.read()
    strings = []
    expect = 'key'
    pairs = []
    pos = 0
    while pos < len(source):
        m = _TOKEN.match(source, pos)
        line = source.count('\n', 0, pos) + 1
        where = f'{path}:{line}'
        if not m:
            raise ValueError(f'{where}: unexpected text')
        pos = m.end()
        token = m.group(0)
        if token.isspace() or token.startswith('/*') or token.startswith('//'):
            continue
        if m.group(1) is not None:
            if expect not in ('key', 'text'):
                raise ValueError(f'{where}: misplaced string')
            strings.append(_unescape(m.group(1), where))
            expect = '=' if expect == 'key' else ';'
        elif token == '=' and expect == '=':
            expect = 'text'
        elif token == ';' and expect == ';':
            pairs.append((strings[0], strings[1]))
            strings = []
            expect = 'key'
        else:
            raise ValueError(f'{where}: unexpected "{token}"')
    if expect != 'key':
        raise ValueError(f'{path}: unterminated entry at the end')
    seen = set()
    for key, _ in pairs:
        if key in seen:
            raise ValueError(f'{path}: key "{key}" appears twice')
        seen.add(key)
    return pairs


def placeholders(text):
    """Counts the argument placeholders of a text; fails on a percent sign that is neither %@ nor %%."""
    count = 0
    i = 0
    while i < len(text):
        if text[i] == '%':
            nxt = text[i + 1] if i + 1 < len(text) else ''
            if nxt == '@':
                count += 1
            elif nxt != '%':
                raise ValueError(f'stray percent sign in "{text}" (write %% for a literal one)')
            i += 2
        else:
            i += 1
    return count


def cpp_string(text):
    """A C++ string literal holding the UTF-8 bytes of text."""
    out = ['"']
    for byte in text.encode('utf-8'):
        ch = chr(byte)
        if ch == '"':
            out.append('\\"')
        elif ch == '\\':
            out.append('\\\\')
        elif ch == '\n':
            out.append('\\n')
        elif 0x20 <= byte < 0x7f and ch != '?':
            out.append(ch)
        else:
            # Octal escapes cannot swallow a following hex digit the way \x escapes do.
            out.append('\\%03o' % byte)
    out.append('"')
    return ''.join(out)
