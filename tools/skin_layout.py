"""layout.cfg, the text description of a skin: `key = 'value';` lines.

Writing: values are escaped the way the program's configuration writer does
(\\1, \\t, \\n, \\r, \\' and \\\\). Reading: the forgiving tokenizer of the
configuration format (white space, // and /* */ comments, "=", "," and ";" as
mere separators, a key is any other run of bytes, a quoted value applies to the
key before it), enough for the checks to see what the program will see.
"""

ESCAPES = {1: b'\\1', 9: b'\\t', 10: b'\\n', 13: b'\\r', 39: b"\\'", 92: b'\\\\'}
UNESCAPES = {ord("'"): 39, ord('\\'): 92, ord('n'): 10, ord('r'): 13, ord('t'): 9, ord('1'): 1}
SPACE = b' \t\r\n'
SEPARATORS = b'=,;'


def escape(value):
    out = bytearray()
    for b in value.encode('utf-8'):
        out += ESCAPES.get(b, bytes((b,)))
    return bytes(out)


def write(entries, header=''):
    """entries: (key, value) pairs in order; header: comment lines put first."""
    out = bytearray()
    for line in header.splitlines():
        out += b'// ' + line.encode('utf-8') + b'\r\n'
    for key, value in entries:
        out += key.encode('ascii') + b" = '" + escape(str(value)) + b"';\r\n"
    return bytes(out)


def read(data):
    """Parses layout.cfg bytes into [(key, value)] in file order (keys and values
    as bytes decoded from UTF-8). Several values after one key are all listed."""
    entries, key, i, n = [], b'', 0, len(data)
    while i < n:
        c = data[i]
        if c in SPACE or c in SEPARATORS:
            i += 1
        elif data.startswith(b'//', i):
            end = data.find(b'\n', i)
            i = n if end < 0 else end + 1
        elif data.startswith(b'/*', i):
            end = data.find(b'*/', i + 2)
            i = n if end < 0 else end + 2
        elif c == 39:
            value, i = bytearray(), i + 1
            while i < n and data[i] != 39:
                if data[i] == 92 and i + 1 < n:
                    value.append(UNESCAPES.get(data[i + 1], 32))
                    i += 2
                else:
                    value.append(data[i])
                    i += 1
            i += 1
            entries.append((key.decode('utf-8'), value.decode('utf-8')))
        else:
            start = i
            while i < n and data[i] not in SPACE and data[i] not in SEPARATORS:
                i += 1
            key = data[start:i]
    return entries


def lookup(entries):
    """Keys compared case-insensitively; the later of two equal keys wins."""
    return {k.lower(): v for k, v in entries}
