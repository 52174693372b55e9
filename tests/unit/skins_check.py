#!/usr/bin/env python3
"""Checks the three skin files the build draws (builtin_skin.osk, Selk.osk and
Selk Dark.osk)
with tools from outside the program wherever there is one:

- the container: the "osk\\n" prefix, then a ZIP archive that Python's zipfile
  reads and Info-ZIP's `unzip -t` tests; walked record by record the way the
  program reads skins (local entries whose headers carry their sizes, central
  directory, end record, nothing after it);
- layout.cfg: read with a small reader of the `key = 'value';` format written
  here, not the generator's;
- every bitmap the description names: present, read by ImageMagick (identify
  for the format and size, convert for the pixels), a whole grid of state cells,
  slices that fit the cell, seamless tiling, no transparency where the program
  draws a pane opaque, every icon index in use painted;
- the values the built-in skin must carry, and Selk's completeness (Selk Dark's
  too), and that Selk Dark's text colours read on its dark panes and dialogs
  (the contrast ratio of the accessibility guidelines, computed here).

Usage: skins_check.py BUILTIN.osk SELK.osk SELK_DARK.osk
"""
import io
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

MAGENTA = (255, 0, 255)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


# --- layout.cfg ----------------------------------------------------------------

def read_layout(data):
    """key = 'value'; entries (keys lower-cased, the later one winning)."""
    keys, key, i = {}, None, 0
    escapes = {"'": "'", '\\': '\\', 'n': '\n', 'r': '\r', 't': '\t', '1': '\x01'}
    text = data.decode('utf-8')
    while i < len(text):
        c = text[i]
        if c in ' \t\r\n=,;':
            i += 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            i = len(text) if j < 0 else j + 1
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = len(text) if j < 0 else j + 2
        elif c == "'":
            j, value = i + 1, []
            while j < len(text) and text[j] != "'":
                if text[j] == '\\' and j + 1 < len(text):
                    value.append(escapes.get(text[j + 1], ' '))
                    j += 2
                else:
                    value.append(text[j])
                    j += 1
            check(j < len(text), f'unterminated value after {key}')
            check(key is not None, 'a value before any key')
            keys[(key or '').lower()] = ''.join(value)
            i = j + 1
        else:
            j = i
            while j < len(text) and text[j] not in " \t\r\n=,;'":
                j += 1
            key, i = text[i:j], j
    return keys


# --- the container, as the program walks it --------------------------------------

def walk(raw, name):
    """Records of the container from the front: returns the local entries as
    (name, method, flags, compressed size, uncompressed size) and the counts of
    central directory and end records."""
    pos, entries, central, ends = 0, [], 0, 0
    while pos < len(raw):
        sig = raw[pos:pos + 4]
        if sig == b'osk\n':
            pos += 4
        elif sig == b'PK\x03\x04':
            if not check(pos + 30 <= len(raw), f'{name}: local header cut at {pos}'):
                return entries, central, ends
            _, _, flags, method, _, _, _, csize, usize, nlen, xlen = struct.unpack_from(
                '<IHHHHHIIIHH', raw, pos)
            entry = raw[pos + 30:pos + 30 + nlen].decode('ascii')
            entries.append((entry, method, flags, csize, usize))
            pos += 30 + nlen + xlen + csize
            check(pos <= len(raw), f'{name}: {entry} runs past the end')
        elif sig == b'PK\x01\x02':
            nlen, xlen, clen = struct.unpack_from('<HHH', raw, pos + 28)
            pos += 46 + nlen + xlen + clen
            central += 1
        elif sig == b'PK\x05\x06':
            clen, = struct.unpack_from('<H', raw, pos + 20)
            check(clen == 0, f'{name}: the end record carries a comment')
            pos += 22 + clen
            ends += 1
        else:
            check(False, f'{name}: unknown record at {pos} ("Wrong File Format")')
            break
    check(pos == len(raw), f'{name}: the walk ends at {pos}, not at {len(raw)}')
    return entries, central, ends


def open_skin(path):
    name = os.path.basename(path)
    raw = open(path, 'rb').read()
    check(raw.startswith(b'osk\n'), f'{name}: no "osk\\n" prefix')
    try:
        archive = zipfile.ZipFile(io.BytesIO(raw[4:]))
        bad = archive.testzip()
    except (zipfile.BadZipFile, OSError, ValueError) as e:
        check(False, f'{name}: zipfile cannot read what follows the prefix: {e}')
        return {}, []
    check(bad is None, f'{name}: zipfile finds a bad CRC in {bad}')
    with tempfile.NamedTemporaryFile(suffix='.zip') as f:
        f.write(raw[4:])
        f.flush()
        run = subprocess.run(['unzip', '-t', f.name], capture_output=True, text=True)
        check(run.returncode == 0, f'{name}: unzip -t fails:\n{run.stdout}{run.stderr}')
    entries, central, ends = walk(raw, name)
    check(len(entries) == len(archive.namelist()) == central and ends == 1,
          f'{name}: {len(entries)} local entries, {central} central records, {ends} end records')
    for entry, method, flags, csize, usize in entries:
        check(not flags & 8, f'{name}: {entry} has a data descriptor the program cannot read')
        check(usize == archive.getinfo(entry).file_size, f'{name}: {entry} local size differs')
    files = {}
    for entry in archive.namelist():
        base = entry.rsplit('/', 1)[-1].lower()
        check(base not in files, f'{name}: two entries named {base}')
        try:
            files[base] = archive.read(entry)
        except (zipfile.BadZipFile, ValueError) as e:
            check(False, f'{name}: {entry}: {e}')
    return files, entries


# --- bitmaps, read by ImageMagick --------------------------------------------------

class Bitmap:
    def __init__(self, data, label):
        with tempfile.NamedTemporaryFile(suffix='.bmp') as f:
            f.write(data)
            f.flush()
            out = subprocess.run(['identify', '-format', '%m %w %h %z', f.name],
                                 capture_output=True, text=True)
            check(out.returncode == 0, f'{label}: identify cannot read it: {out.stderr}')
            fmt, w, h, depth = out.stdout.split()
            check(fmt.startswith('BMP') and depth == '8', f'{label}: identify says {out.stdout}')
            self.width, self.height = int(w), int(h)
            rgb = subprocess.run(['convert', f.name, '-depth', '8', 'rgb:-'],
                                 capture_output=True, check=True).stdout
        check(len(rgb) == self.width * self.height * 3, f'{label}: convert gives {len(rgb)} bytes')
        self.rows = [[tuple(rgb[(y * self.width + x) * 3:(y * self.width + x) * 3 + 3])
                      for x in range(self.width)] for y in range(self.height)]

    def region(self, x0, y0, w, h):
        return [row[x0:x0 + w] for row in self.rows[y0:y0 + h]]


def number(keys, key, default):
    v = keys.get(key.lower())
    return int(v) if v is not None else default


def slices(keys, name, w, h):
    """Cell and slice sizes with the program's defaults (in their order)."""
    s = {'width': number(keys, name + '.width', w), 'height': number(keys, name + '.height', h)}
    for k in ('left', 'right', 'top', 'bottom'):
        s[k] = number(keys, f'{name}.{k}', 0)
    s['center'] = number(keys, name + '.center', s['width'] - s['left'] - s['right'])
    s['middle'] = number(keys, name + '.middle', s['height'] - s['top'] - s['bottom'])
    s['top.left'] = number(keys, name + '.top.left', s['left'])
    s['top.right'] = number(keys, name + '.top.right', s['right'])
    s['top.center'] = number(keys, name + '.top.center', s['width'] - s['top.left'] - s['top.right'])
    return s


# Elements drawn stretched over any size: their tiled bands must repeat cleanly.
TILED = ['main', 'dialog', 'menu', 'Tab', 'popup', 'Button', 'input', 'swnd', 'cwnd', 'pwnd', 'lwnd']
# Drawn opaque inside the main window, whose outline is the union of its
# children's shapes: a transparent pixel there would show the desktop.
INNER = ['input', 'swnd', 'cwnd', 'pwnd', 'lwnd']
ELEMENTS = ['main', 'dialog', 'menu', 'MenuItem', 'popup', 'PopupItem', 'Tab', 'TabItem',
            'Button', 'checkbox', 'input', 'swnd', 'cwnd', 'pwnd', 'lwnd', 'icons']


def grid_of(keys, name):
    """(columns, rows) of state cells the program reads from the element."""
    if name in ('main', 'dialog'):
        return (1, 2)
    if name.lower().startswith('main.button.'):
        action = keys.get(name.lower() + '.action', '')
        return (2 if action[:4] in ('WIZO', 'COAT') else 1, 4)
    if name == 'TabItem':
        return (3, 5)
    if name in ('MenuItem', 'PopupItem'):
        return (None, 5)
    if name == 'Button':
        return (1, 4)
    if name == 'checkbox':
        return (2, 4)
    return (1, 1)


def check_element(keys, files, name, label):
    bitmap = keys.get(name.lower() + '.bitmap')
    if not check(bitmap and bitmap.lower() in files, f'{label}: {name}.bitmap {bitmap} is missing'):
        return None
    bmp = Bitmap(files[bitmap.lower()], f'{label}: {bitmap}')
    s = slices(keys, name, bmp.width, bmp.height)
    cols, rows = grid_of(keys, name)
    if name != 'icons':
        check(bmp.height == rows * s['height'], f'{label}: {bitmap} is {bmp.height} high, '
              f'not {rows} rows of {s["height"]}')
        if cols is not None:
            check(bmp.width == cols * s['width'], f'{label}: {bitmap} is {bmp.width} wide, '
                  f'not {cols} columns of {s["width"]}')
        else:
            check(bmp.width % s['width'] == 0 and bmp.width // s['width'] in (1, 3),
                  f'{label}: {bitmap} width {bmp.width} is not 1 or 3 cells of {s["width"]}')
    check(s['left'] + s['right'] <= s['width'] and s['top'] + s['bottom'] <= s['height']
          and s['top.left'] + s['top.right'] <= s['width'],
          f'{label}: slices of {name} do not fit its cell: {s}')
    transparent = keys.get(name.lower() + '.transparent', '')
    check(not transparent or transparent.upper() == '#FF00FF',
          f'{label}: {name}.transparent is {transparent}')
    if name in INNER:
        check(not transparent and all(c != MAGENTA for row in bmp.rows for c in row),
              f'{label}: {name} has transparent pixels, which would hole the main window')
    if name in TILED:
        for state in range(rows):
            y0 = state * s['height']
            cell = bmp.region(0, y0, s['width'], s['height'])
            band = range(s['top.left'], s['top.left'] + s['top.center'])
            columns = {tuple(cell[y][x] for y in range(s['height'])) for x in band}
            check(len(columns) <= 1, f'{label}: {name} state {state}: the top and bottom '
                  'bands change along x and would show seams when tiled')
            middle = range(s['top'], s['top'] + s['middle'])
            rows_seen = {tuple(cell[y][:s['left']] + cell[y][s['width'] - s['right']:])
                         for y in middle}
            check(len(rows_seen) <= 1, f'{label}: {name} state {state}: the side bands '
                  'change along y and would show seams when tiled')
    return bmp, s


def icon_painted(icons, index, size):
    x, y = index % 16 * size, index // 16 * size
    if x + size > icons.width or y + size > icons.height:
        return False
    return any(c != MAGENTA for row in icons.region(x, y, size, size) for c in row)


def check_colours(keys, label):
    for key, value in keys.items():
        last = key.rsplit('.', 1)[-1]
        if last in ('text', 'background', 'transparent', 'active', 'inactive', 'highlight',
                    'highlighttext') or key.startswith('message') and key != 'message.font':
            ok = len(value) == 7 and value[0] == '#' and all(c in '0123456789abcdefABCDEF'
                                                               for c in value[1:])
            check(ok, f'{label}: {key} = {value!r} is not a colour')


def check_skin(path):
    label = os.path.basename(path)
    files, entries = open_skin(path)
    if not check('layout.cfg' in files, f'{label}: no layout.cfg'):
        return None
    keys = read_layout(files['layout.cfg'])
    check(keys.get('info.format') == '2', f'{label}: info.format is not 2')
    check_colours(keys, label)
    loaded = {}
    for name in ELEMENTS:
        if name.lower() + '.bitmap' in keys:
            loaded[name] = check_element(keys, files, name, label)
    for i in range(16):
        name = f'main.Button.{i}'
        if name.lower() + '.x' in keys and keys.get(name.lower() + '.bitmap', '').lower() in files:
            loaded[name] = check_element(keys, files, name, label)
    dialog = loaded.get('dialog')
    if dialog:
        # Dialogs erase their client area with the centre cell while static texts
        # and check boxes fill theirs with the dialog colour: the two must agree.
        bmp, s = dialog
        expected = keys.get('dialog.color.background') or keys.get('base.color.background')
        centre = {c for row in bmp.region(s['left'], s['top'], s['center'], s['middle']) for c in row}
        check(expected and centre == {tuple(int(expected[i:i + 2], 16) for i in (1, 3, 5))},
              f'{label}: the dialog centre {centre} is not the dialog colour {expected}')
    icons = loaded.get('icons')
    if icons:
        bmp = icons[0]
        for key, value in keys.items():
            if key.startswith('icons.commands.') and int(value) >= 0:
                check(icon_painted(bmp, int(value), 16), f'{label}: {key} = {value} is an empty cell')
        for key, default in (('icons.systray.normal', '32'), ('icons.systray.animated', '34,32'),
                             ('icons.systray.disconnected', '36,32')):
            for index in (keys.get(key) or default).split(','):
                check(icon_painted(bmp, int(index), 16), f'{label}: tray frame {index} is empty')
        for key, size in (('icons.program.small', 16), ('icons.program.big', 32)):
            if number(keys, key, 0) > 0:
                check(icon_painted(bmp, number(keys, key, 0), size),
                      f'{label}: {key} names an empty {size}-pixel cell')
    return keys, files, entries, loaded


# --- what each of our skins must be --------------------------------------------------

BUILTIN_VALUES = [
    ('info.format', '2'), ('info.en.desc', 'Arbor'), ('fullscreen', '4'),
    ('main.layout', 'menu:tab:channel:input'),
    ('main.active', '#404040'), ('main.inactive', '#808080'), ('main.x', '24'), ('main.y', '5'),
    ('main.align', 'left'),
    ('dialog.left', '4'), ('dialog.top', '26'), ('dialog.right', '4'), ('dialog.bottom', '4'),
    ('dialog.bitmap', 'main.bmp'), ('main.bitmap', 'main.bmp'),
    ('main.button.0.bitmap', 'sc_close.bmp'), ('main.button.0.x', '-16'), ('main.button.0.y', '3'),
    ('main.button.0.width', '13'), ('main.button.0.height', '13'), ('main.button.0.action', 'WICL'),
    ('main.button.1.bitmap', 'sc_zoom.bmp'), ('main.button.1.x', '-36'), ('main.button.1.y', '6'),
    ('main.button.1.width', '15'), ('main.button.1.height', '15'), ('main.button.1.action', 'WIZO'),
    ('main.button.2.bitmap', 'sc_reduce.bmp'), ('main.button.2.x', '-51'), ('main.button.2.y', '6'),
    ('main.button.2.width', '15'), ('main.button.2.height', '15'),
    ('main.button.3.bitmap', 'sc_sysmenu.bmp'), ('main.button.3.x', '5'), ('main.button.3.y', '5'),
    ('main.button.3.width', '16'), ('main.button.3.height', '16'), ('main.button.3.action', 'WISM'),
    ('menu.bitmap', 'Menubar.bmp'), ('menuitem.bitmap', 'button.bmp'),
    ('popup.bitmap', 'Popup.bmp'), ('popupitem.bitmap', 'button.bmp'),
    ('tab.bitmap', 'menubar.bmp'), ('tabitem.bitmap', 'button.bmp'),
    ('button.bitmap', 'btn.bmp'), ('checkbox.bitmap', 'checkbox.bmp'),
    ('input.bitmap', 'wnd_input.bmp'), ('swnd.bitmap', 'wnd_server.bmp'),
    ('cwnd.bitmap', 'wnd_server.bmp'), ('pwnd.bitmap', 'wnd_person.bmp'),
    ('lwnd.bitmap', 'wnd_server.bmp'), ('icons.bitmap', 'icons.bmp'),
    ('tabitem.width', '20'), ('tabitem.height', '18'), ('tabitem.left', '4'),
    ('tabitem.right', '6'), ('tabitem.top', '1'), ('tabitem.bottom', '2'),
    ('button.width', '20'), ('button.height', '20'), ('button.left', '3'), ('button.top', '3'),
    ('button.right', '3'), ('button.bottom', '3'),
    ('checkbox.width', '13'), ('checkbox.height', '13'),
    ('menu.linebreak', '1'), ('tab.linebreak', '1'),
    ('base.color.text', '#000000'), ('base.color.background', '#F0F0F0'),
    ('dialog.color.background', '#F0F0F0'),
    ('message', '#000000'), ('message.system', '#800000'), ('message.ctcp', '#008000'),
    ('message.intern', '#FF00FF'), ('message.event', '#800080'), ('message.motd', '#000080'),
    ('message.notice', '#808000'), ('message.font', 'Courier New'),
    ('icons.systray.disconnected', '32,34'),
    ('icons.commands.mpfi', '2'), ('icons.commands.mpco', '8'), ('icons.commands.mpqu', '3'),
    ('icons.commands.mpwi', '11'), ('icons.commands.mphe', '0'), ('icons.commands.fiop', '1'),
    ('icons.commands.fico', '5'), ('icons.commands.fidi', '6'), ('icons.commands.heto', '9'),
    ('icons.commands.hewe', '10'), ('icons.commands.cous', '19'), ('icons.commands.coli', '20'),
    ('icons.commands.channels', '20'), ('icons.commands.users', '19'),
    ('icons.commands.private', '18'), ('icons.commands.public', '17'),
    ('icons.commands.status', '16'), ('icons.commands.systray', '32'),
    ('icons.commands.default', '-1'),
]
BUILTIN_ABSENT = ['main.button.2.action', 'message.action', 'message.timestamp',
                  'icons.systray.normal', 'icons.systray.animated']


def check_builtin(path):
    label = os.path.basename(path)
    result = check_skin(path)
    if not result:
        return
    keys, files, entries, loaded = result
    check(len(entries) == 12, f'{label}: {len(entries)} entries, not twelve')
    for entry, method, *_ in entries:
        check(entry.startswith('Arbor/') and method == 0, f'{label}: {entry} is not stored under Arbor/')
    for key, value in BUILTIN_VALUES:
        check(keys.get(key) == value, f'{label}: {key} is {keys.get(key)!r}, not {value!r}')
    for key in BUILTIN_ABSENT:
        check(key not in keys, f'{label}: {key} should not be set')
    for group in ('input', 'cwnd', 'swnd', 'lwnd', 'pwnd'):
        check(keys.get(group + '.color.text') == '#000000' and
              keys.get(group + '.color.background') == '#FFFFFF', f'{label}: {group} colours')
    tab = ['#000000', '#FFFFFF', '#FFFFFF', '#FFFFFF', '#000000'] * 2 + ['#FF0000'] * 5
    for s, c in enumerate(tab):
        check(keys.get(f'tabitem.state.{s}.text') == c, f'{label}: TabItem state {s} text')
    for kind in ('menuitem', 'popupitem'):
        for s, c in enumerate(tab[:5]):
            check(keys.get(f'{kind}.state.{s}.text') == c, f'{label}: {kind} state {s} text')
    for kind in ('button', 'checkbox'):
        for s, c in enumerate(['#000000'] * 3 + ['#C0C0C0']):
            check(keys.get(f'{kind}.state.{s}.text') == c, f'{label}: {kind} state {s} text')
    for bitmap in ('sc_close.bmp', 'sc_zoom.bmp', 'sc_reduce.bmp'):
        check(bitmap not in files, f'{label}: {bitmap} must not be in the built-in archive')
    tab_item = loaded.get('TabItem')
    if tab_item:
        check((tab_item[0].width, tab_item[0].height) == (60, 90), f'{label}: button.bmp is not 60 x 90')


def check_selk(path):
    label = os.path.basename(path)
    result = check_skin(path)
    if not result:
        return
    keys, files, entries, loaded = result
    for entry, method, *_ in entries:
        check(method == 8, f'{label}: {entry} is not deflated')
    for name in ELEMENTS:
        check(loaded.get(name), f'{label}: element {name} is not complete')
    for i, action in enumerate(('WICL', 'WIZO', 'WIRE')):
        check(keys.get(f'main.button.{i}.action') == action and loaded.get(f'main.Button.{i}'),
              f'{label}: title button {i} ({action}) is missing')
    icons = loaded.get('icons')
    if icons:
        for index in list(range(21)) + [32, 34, 36]:
            check(icon_painted(icons[0], index, 16), f'{label}: icon {index} is empty')
        for key in ('icons.program.small', 'icons.program.big'):
            check(number(keys, key, 0) > 0, f'{label}: {key} is not set')
        # every window kind's tab has its own picture
        pictures = [tuple(map(tuple, icons[0].region(i * 16 % 256, i // 16 * 16, 16, 16)))
                    for i in range(16, 21)]
        check(len(set(pictures)) == 5, f'{label}: the window kinds share icons')
    check(keys.get('info.ru.desc') or keys.get('info.en.desc'), f'{label}: no description')
    return keys


def luminance(value):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (int(value[i:i + 2], 16) for i in (1, 3, 5))
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def check_dark(path):
    """Selk Dark: dark chat panes and dialogs, and every text colour written on
    them at a contrast of at least 4.5."""
    label = os.path.basename(path)
    keys = check_selk(path)
    if not keys:
        return
    check(keys.get('info.en.desc') == 'Selk Dark', f'{label}: info.en.desc is not "Selk Dark"')
    for group in ('base', 'dialog', 'static', 'edit', 'listbox', 'swnd', 'cwnd', 'input', 'pwnd',
                  'lwnd', 'channellist'):
        text, background = keys.get(group + '.color.text'), keys.get(group + '.color.background')
        if not check(text and background, f'{label}: {group} colours are not set'):
            continue
        check(luminance(background) < 0.05, f'{label}: {group} background {background} is not dark')
        check(contrast(text, background) >= 4.5,
              f'{label}: {group} text {text} on {background}: contrast {contrast(text, background):.2f}')
    for pane in ('swnd', 'cwnd'):
        background = keys.get(pane + '.color.background')
        for key in ('message', 'message.system', 'message.ctcp', 'message.intern', 'message.event',
                    'message.motd', 'message.notice', 'message.action', 'message.timestamp'):
            value = keys.get(key)
            if check(value and background, f'{label}: {key} is not set'):
                check(contrast(value, background) >= 4.5,
                      f'{label}: {key} {value} on {pane}: contrast {contrast(value, background):.2f}')
    highlight, highlight_text = keys.get('pwnd.color.highlight'), keys.get('pwnd.color.highlighttext')
    check(contrast(highlight_text, highlight) >= 4.5, f'{label}: the selected nick does not read')


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    check_builtin(sys.argv[1])
    check_selk(sys.argv[2])
    check_dark(sys.argv[3])
    for message in failures:
        print('FAIL', message)
    print(f'{len(failures)} failure(s)')
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
