"""Puts a skin's elements together into pictures of a main window and a dialog,
with the program's own arithmetic: slice sizes and their defaults, the tiled
nine-slice frame, the grid of entry states and the stacking of the layout, so a
preview shows what the program will show. Text is shown as bars in the text
colour of its state (there is no font here).
"""
import skin_canvas
import skin_layout
from skin_canvas import MAGENTA, Canvas, hexcolor

DESKTOP = (58, 110, 165)


def colour(keys, key, default=(0, 0, 0)):
    v = keys.get(key.lower(), '')
    return hexcolor(v) if len(v) >= 7 and v.startswith('#') else default


class Element:
    """A loaded element: its bitmap and sizes, defaults as the program computes them."""

    def __init__(self, keys, files, name):
        self.name = name
        bitmap = keys.get(f'{name}.bitmap'.lower())
        data = files.get(bitmap.lower()) if bitmap else None
        self.loaded = data is not None
        self.image = skin_canvas.from_bmp(data) if data else Canvas(0, 0)
        self.transparent = keys.get(f'{name}.transparent'.lower(), '').startswith('#')

        def size(key, default):
            v = keys.get(f'{name}.{key}'.lower())
            return int(v) if v is not None and v.lstrip('-').isdigit() else default
        self.width = size('width', self.image.width)
        self.height = size('height', self.image.height)
        self.left, self.right = size('left', 0), size('right', 0)
        self.center = size('center', self.width - self.left - self.right)
        self.top, self.bottom = size('top', 0), size('bottom', 0)
        self.middle = size('middle', self.height - self.top - self.bottom)
        self.bottom_left = size('bottom.left', self.left)
        self.bottom_right = size('bottom.right', self.right)
        self.bottom_center = size('bottom.center', self.width - self.bottom_left - self.bottom_right)
        self.top_left = size('top.left', self.left)
        self.top_right = size('top.right', self.right)
        self.top_center = size('top.center', self.width - self.top_left - self.top_right)
        self.left_top, self.left_bottom = size('left.top', 0), size('left.bottom', 0)
        self.left_middle = size('left.middle', self.height - self.top - self.left_top
                                - self.left_bottom - self.bottom)
        self.right_top, self.right_bottom = size('right.top', 0), size('right.bottom', 0)
        self.right_middle = size('right.middle', self.height - self.top - self.right_top
                                 - self.right_bottom - self.bottom)

    def part(self, target, x, y, sx, sy, w, h):
        """drawPart: a rectangle of the bitmap, transparent pixels kept out."""
        for j in range(h):
            for i in range(w):
                if 0 <= sx + i < self.image.width and 0 <= sy + j < self.image.height:
                    c = self.image.get(sx + i, sy + j)
                    if not (self.transparent and c == MAGENTA):
                        target.put(x + i, y + j, c)

    def tiled(self, target, x0, x1, step, y, sx, sy, h, along_x=True):
        if step <= 0:
            return
        p = x0
        while p < x1:
            n = min(step, x1 - p)
            if along_x:
                self.part(target, p, y, sx, sy, n, h)
            else:
                self.part(target, y, p, sx, sy, h, n)
            p += step

    def frame(self, target, rect, fill, row=0):
        """drawFrame over (l, t, r, b) in state row `row`."""
        if not self.loaded:
            return
        l, t, r, b = rect
        o = row * self.height
        self.tiled(target, l + self.top_left, r - self.top_right, self.top_center, t,
                   self.top_left, o, self.top)
        self.tiled(target, l + self.bottom_left, r - self.bottom_right, self.bottom_center,
                   b - self.bottom, self.bottom_left, o + self.top + self.middle, self.bottom)
        self.tiled(target, t + self.top + self.left_top, b - self.bottom - self.left_bottom,
                   self.left_middle, l, 0, o + self.top + self.left_top, self.left, along_x=False)
        self.tiled(target, t + self.top + self.right_top, b - self.bottom - self.right_bottom,
                   self.right_middle, r - self.right, self.left + self.center,
                   o + self.top + self.right_top, self.right, along_x=False)
        self.part(target, l, t, 0, o, self.top_left, self.top)
        self.part(target, r - self.top_right, t, self.top_left + self.top_center, o,
                  self.top_right, self.top)
        self.part(target, l, b - self.bottom, 0, o + self.top + self.middle,
                  self.bottom_left, self.bottom)
        self.part(target, r - self.bottom_right, b - self.bottom,
                  self.bottom_left + self.bottom_center, o + self.top + self.middle,
                  self.bottom_right, self.bottom)
        if fill:
            self.centre(target, (l + self.left, t + self.top, r - self.right, b - self.bottom), o)

    def centre(self, target, rect, o=0):
        l, t, r, b = rect
        if self.center <= 0 or self.middle <= 0:
            return
        for x in range(l, r, self.center):
            for y in range(t, b, self.middle):
                self.part(target, x, y, self.left, o + self.top,
                          min(self.center, r - x), min(self.middle, b - y))


def text_bar(target, x, y, width, ink, height=7):
    """Stands for a line of text: a bar with cut corners where the letters would be."""
    for j in range(height):
        for i in range(width):
            if i in (0, width - 1) and j in (0, height - 1):
                continue
            target.put(x + i, y + 3 + j, ink)


def icon(target, icons, index, x, y):
    if icons.loaded and index >= 0:
        icons.part(target, x, y, index % 16 * 16, index // 16 * 16, 16, 16)


def entry(target, bar, item, keys, kind, rect, state, icon_index, icons, text_width):
    """drawEntry: the state's cell nine-sliced with the basic sizes, then the
    icon and the text."""
    l, t, r, b = rect
    e = item
    if e.transparent:
        for x in range(l, r, max(1, bar.center)):
            for y in range(t, b, max(1, bar.middle)):
                bar.part(target, x, y, bar.left, bar.top, min(bar.center, r - x), min(bar.middle, b - y))
    cx, cy = state // 5 * e.width, state % 5 * e.height
    for x in range(l + e.left, r - e.right, e.center):
        w = min(e.center, r - e.right - x)
        for y in range(t + e.top, b - e.bottom, e.middle):
            e.part(target, x, y, cx + e.left, cy + e.top, w, min(e.middle, b - e.bottom - y))
        e.part(target, x, t, cx + e.left, cy, w, e.top)
        e.part(target, x, b - e.bottom, cx + e.left, cy + e.top + e.middle, w, e.bottom)
    for y in range(t + e.top, b - e.bottom, e.middle):
        h = min(e.middle, b - e.bottom - y)
        e.part(target, l, y, cx, cy + e.top, e.left, h)
        e.part(target, r - e.right, y, cx + e.left + e.center, cy + e.top, e.right, h)
    e.part(target, l, t, cx, cy, e.left, e.top)
    e.part(target, r - e.right, t, cx + e.left + e.center, cy, e.right, e.top)
    e.part(target, r - e.right, b - e.bottom, cx + e.left + e.center, cy + e.top + e.middle,
           e.right, e.bottom)
    e.part(target, l, b - e.bottom, cx, cy + e.top + e.middle, e.left, e.bottom)
    shift = int(keys.get(f'{kind}Item.state.{state}.downshift'.lower(), '0') or 0)
    x, y = l + e.left + shift, t + e.top + shift
    if icon_index >= 0:
        icon(target, icons, icon_index, x, y)
        x += 16
    text_bar(target, x + 2, y + 1, text_width, colour(keys, f'{kind}Item.state.{state}.text'))


def entry_width(item, text_width):
    return text_width + item.left + item.right + 16 + 2


def command_icon(keys, code):
    v = keys.get(f'icons.commands.{code}'.lower(), keys.get('icons.commands.default', '-1'))
    return int(v)


def main_window(files, width=520, height=340):
    keys = skin_layout.lookup(skin_layout.read(files['layout.cfg']))
    el = {n: Element(keys, files, n) for n in
          ('main', 'menu', 'MenuItem', 'popup', 'PopupItem', 'Tab', 'TabItem', 'input',
           'cwnd', 'pwnd', 'icons')}
    main, icons = el['main'], el['icons']
    out = Canvas(width, height, DESKTOP)
    window = Canvas(width, height, (0, 0, 0))
    # The main frame is drawn opaque, but its transparent pixels lie outside the
    # window's outline, where the desktop shows.
    main.transparent = False
    main.frame(window, (0, 0, width, height), False)
    for y in range(height):
        for x in range(width):
            if window.get(x, y) != MAGENTA:
                out.put(x, y, window.get(x, y))
    # caption and title buttons
    cap_x = int(keys.get('main.x', '0'))
    cap_y = int(keys.get('main.y', '0'))
    text_bar(out, cap_x, cap_y, 70, colour(keys, 'main.active'), 9)
    for i in range(16):
        if f'main.button.{i}.x' not in keys:
            break
        b = Element(keys, files, f'main.Button.{i}')
        x, y = int(keys[f'main.button.{i}.x']), int(keys[f'main.button.{i}.y'])
        x, y = x + width if x < 0 else x, y + height if y < 0 else y
        b.part(out, x, y, 0, 0, b.width, b.height)
    # client area, stacked as main.layout says
    left, top, right = main.left, main.top, width - main.right
    bottom = height - main.bottom
    menu_h = el['MenuItem'].height + el['menu'].top + el['menu'].bottom
    el['menu'].frame(out, (left, top, right, top + menu_h), True)
    x = left + el['menu'].left
    entrybreak = int(keys.get('menu.entrybreak', '0') or 0)
    menu_rects = []
    for n, (code, w) in enumerate((('mpfi', 26), ('mpco', 44), ('mpqu', 52), ('mpwi', 30), ('mphe', 38))):
        ew = entry_width(el['MenuItem'], w)
        rect = (x, top + el['menu'].top, x + ew, top + el['menu'].top + el['MenuItem'].height)
        menu_rects.append(rect)
        entry(out, el['menu'], el['MenuItem'], keys, 'Menu', rect, (0, 0, 2, 1, 0)[n],
              command_icon(keys, code), icons, w)
        x += ew + entrybreak
    top += menu_h
    tab_h = el['TabItem'].height + el['Tab'].top + el['Tab'].bottom
    el['Tab'].frame(out, (left, top, right, top + tab_h), True)
    x = left + el['Tab'].left
    for kind, state, w in ((0, 5, 36), (1, 0, 30), (1, 10, 40), (2, 1, 34), (3, 0, 50), (4, 2, 44)):
        ew = entry_width(el['TabItem'], w)
        rect = (x, top + el['Tab'].top, x + ew, top + el['Tab'].top + el['TabItem'].height)
        entry(out, el['Tab'], el['TabItem'], keys, 'Tab', rect, state, 16 + kind, icons, w)
        x += ew + entrybreak
    top += tab_h
    input_h = el['input'].top + el['input'].bottom + 16
    el['input'].frame(out, (left, bottom - input_h, right, bottom), False)
    out.fill(left + el['input'].left, bottom - input_h + el['input'].top, right - el['input'].right,
             bottom - el['input'].bottom, colour(keys, 'input.color.background', (255, 255, 255)))
    bottom -= input_h
    split = right - 120
    for name, rect in (('cwnd', (left, top, split, bottom)), ('pwnd', (split, top, right, bottom))):
        e = el[name]
        e.frame(out, rect, False)
        out.fill(rect[0] + e.left, rect[1] + e.top, rect[2] - e.right, rect[3] - e.bottom,
                 colour(keys, f'{name}.color.background', (255, 255, 255)))
    kinds = ['message.timestamp', 'message', 'message.system', 'message.event', 'message',
             'message.notice', 'message.action', 'message.motd', 'message.ctcp']
    for n, kind in enumerate(kinds):
        y = top + el['cwnd'].top + 4 + n * 14
        if y + 12 < bottom:
            text_bar(out, left + el['cwnd'].left + 4, y, 40 + (n * 37) % 160, colour(keys, kind))
    highlight = colour(keys, 'pwnd.color.highlight', (10, 36, 106))
    for n in range(8):
        y = top + el['pwnd'].top + 2 + n * 13
        if n == 2:
            out.fill(split + el['pwnd'].left, y, right - el['pwnd'].right, y + 13, highlight)
        ink = colour(keys, 'pwnd.color.highlighttext', (255, 255, 255)) if n == 2 else \
            colour(keys, 'pwnd.color.text')
        text_bar(out, split + el['pwnd'].left + 2, y - 1, 30 + (n * 23) % 50, ink, 7)
    # the popup of the open menu entry, over everything
    popup, item = el['popup'], el['PopupItem']
    l = menu_rects[2][0]
    t = menu_rects[2][3]
    widths = (70, 54, 90, 62, 40)
    inner = max(entry_width(item, w) for w in widths)
    pw = popup.left + inner + popup.right
    ph = popup.top + item.height * len(widths) + popup.bottom
    sheet = Canvas(pw, ph, MAGENTA)
    popup.frame(sheet, (0, 0, pw, ph), False)
    for n, (w, code) in enumerate(zip(widths, ('coaw', 'cojo', 'boni', 'coli', 'cous'))):
        rect = (popup.left, popup.top + n * item.height, popup.left + inner,
                popup.top + (n + 1) * item.height)
        entry(sheet, popup, item, keys, 'Popup', rect, 1 if n == 1 else 0,
              command_icon(keys, code), icons, w)
    out.blit(sheet, l, t, key=MAGENTA)
    return out


def dialog_window(files, width=300, height=170):
    """A dialog with push buttons in their four states and two check boxes."""
    keys = skin_layout.lookup(skin_layout.read(files['layout.cfg']))
    dialog = Element(keys, files, 'dialog')
    button = Element(keys, files, 'Button')
    box = Element(keys, files, 'checkbox')
    out = Canvas(width, height, DESKTOP)
    client = (dialog.left, dialog.top, width - dialog.right, height - dialog.bottom)
    dialog.centre(out, client)
    dialog.frame(out, (0, 0, width, height), False)
    text_bar(out, int(keys.get('dialog.x', '0')), int(keys.get('dialog.y', '0')), 90,
             colour(keys, 'dialog.active'), 8)
    x0, y0 = client[0] + 12, client[1] + 12
    for n, (checked, state) in enumerate(((True, 0), (False, 1), (True, 3))):
        y = y0 + n * 20
        column = 0 if checked else 1
        box.part(out, x0, y, column * box.width, state * box.height, box.width, box.height)
        text_bar(out, x0 + box.width + 4, y - 2, 60 + 20 * n,
                 colour(keys, f'checkbox.state.{state}.text'))
    bw, bh = 75, 23
    for n in range(4):
        x = x0 + (n % 2) * (bw + 10) + 100
        y = y0 + (n // 2) * (bh + 10)
        rect = (x, y, x + bw, y + bh)
        button.frame(out, rect, True, row=n)
        shift = 1 if n == 2 else 0
        text_bar(out, x + 20 + shift, y + 4 + shift, bw - 40, colour(keys, f'Button.state.{n}.text'))
    return out
