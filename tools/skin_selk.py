"""Selk, the default skin (Selk.osk): a slate-blue frame with rounded corners,
light grey body, white panels and amber accents.

Inner panes (chat text, nick list, input line) are opaque rectangles whose
corners are painted in the body colour: the main window's outline is the union
of its children's shapes, so a transparent corner there would show the desktop.
Only top-level things (the main frame, dialogs, popups) and pieces drawn over a
background (title buttons, entries, check boxes) use the transparency colour.
"""
import skin_icon_art as art
import skin_icons
import skin_parts
from skin_canvas import Canvas, hexcolor as hx, mix, MAGENTA

FOLDER = 'Selk/'
INFO = dict(en='Selk', ru='Selk — стандартная тема')

# Every colour of the skin by its role; a variant (skin_selk_dark.py) is this
# palette with some roles recoloured, drawn by the same functions below.
LIGHT = dict(
    ink=hx('#1E2A3A'),            # text on light surfaces
    ink_disabled=hx('#98A2AE'),
    ink_quiet=hx('#3A4A5E'),      # a plain tab's caption
    ink_marked=hx('#C0392B'), ink_marked_down=hx('#A93226'),
    ink_on_selection=hx('#FFFFFF'),
    caption_active=hx('#FFFFFF'), caption_inactive=hx('#E1E6EC'),
    body=hx('#DCE2EA'),           # the main window's body between panels
    panel_edge=hx('#9AA8BA'),
    panel=hx('#FFFFFF'),          # chat text, nick list, input line, lists
    dialog=hx('#EEF1F5'),
    accent=hx('#E8A33D'), accent_dark=hx('#C98A2E'), accent_light=hx('#F4CB8A'),
    selection=hx('#4A6A99'),
    hover=hx('#E4ECF6'), hover_edge=hx('#A3B8D4'), hover_top=hx('#F2F6FB'),
    chosen=(hx('#2E4466'), hx('#4E6C99'), hx('#3A5379')),        # a menu entry pressed or open
    popup_hover=(hx('#3A5379'), hx('#6584B0'), hx('#4A6A99')),
    popup_chosen=(hx('#2E4466'), hx('#4A6A99'), hx('#3A5379')),
    popup_edge=hx('#5B6E88'), popup_face=hx('#FBFCFD'),
    tab_plain=(hx('#B3BFCE'), hx('#E9EEF4'), hx('#D3DBE5')),
    tab_plain_hover_top=hx('#F7FAFD'),
    tab_pressed=(hx('#8C9BB0'), hx('#C5D0DD'), hx('#D6DEE8')),
    tab_current=(hx('#8C9BB0'), hx('#FFFFFF'), hx('#F6F8FB')),
    tab_current_pressed=(hx('#8C9BB0'), hx('#EEF2F7'), hx('#FFFFFF')),
    tab_marked=(hx('#D9A05A'), hx('#FFF6E8'), hx('#FBE6C8')),
    tab_marked_hover=(hx('#FFFBF3'), hx('#FDEBD2')),
    tab_marked_pressed=(hx('#C48A45'), hx('#F6DDB8'), hx('#FFF1DC')),
    # push buttons: (edge, top, face, bottom) for normal, hover or focus, pressed, disabled
    push=[(hx('#8797AD'), hx('#FFFFFF'), hx('#F1F4F8'), hx('#DCE3EC')),
          (hx('#4A6A99'), hx('#FFFFFF'), hx('#E8F0FA'), hx('#C9D8EC')),
          (hx('#3A5379'), hx('#BCCADB'), hx('#CCD7E4'), hx('#DAE2EC')),
          (hx('#BCC4CE'), hx('#F2F4F7'), hx('#E9ECF0'), hx('#E3E7EC'))],
    # check boxes: (edge, top, bottom, mark) for the same four states
    check=[(hx('#7F90A6'), hx('#FFFFFF'), hx('#E7ECF2'), hx('#4A6A99')),
           (hx('#4A6A99'), hx('#FFFFFF'), hx('#DDE7F3'), hx('#4A6A99')),
           (hx('#3A5379'), hx('#C9D5E3'), hx('#DDE5EE'), hx('#2E4466')),
           (hx('#BCC4CE'), hx('#F2F4F7'), hx('#ECEFF3'), hx('#A9B2BE'))],
    icon_ink=hx('#1B2430'),
    active=dict(outline=hx('#1E2B3C'), band_top=hx('#5A78A6'), band_bottom=hx('#3A5379'),
                gloss=hx('#86A2CB'), border=hx('#3A5379'), border_light=hx('#56719B'),
                inner=hx('#22324A')),
    inactive=dict(outline=hx('#4A5463'), band_top=hx('#97A2B1'), band_bottom=hx('#7A8596'),
                  gloss=hx('#B4BDC9'), border=hx('#7A8596'), border_light=hx('#929DAC'),
                  inner=hx('#5B6676')),
    # the message kinds' colours: chat text, system, ctcp, intern, event, motd,
    # notice, action, timestamp
    messages=['#1E2A3A', '#9B2C2C', '#2E7D32', '#8E44AD', '#6A4C93', '#1F4E8C', '#A0651A',
              '#B03A8C', '#7A8797'],
)

HUES = {
    'b': (hx('#9CC0EC'), hx('#3A66A8'), hx('#22406E')),
    'c': (hx('#86D8CF'), hx('#23877D'), hx('#135A53')),
    'g': (hx('#A5DE84'), hx('#3F8E2C'), hx('#265A1B')),
    'y': (hx('#FFEB99'), hx('#E6AA22'), hx('#8C6410')),
    'o': (hx('#FFC78F'), hx('#E27B22'), hx('#8C4612')),
    'r': (hx('#F7A196'), hx('#C63B2D'), hx('#7C2119')),
    's': (hx('#F4F6F9'), hx('#A9B3BF'), hx('#5E6875')),
    'm': (hx('#C6CED8'), hx('#5C6878'), hx('#333C48')),
    'n': (hx('#DDAE7A'), hx('#8D5C2F'), hx('#5A3818')),
    'e': (hx('#FFE2C7'), hx('#E2AA7B'), hx('#8C5A38')),
    'q': (hx('#FFFFFF'), hx('#DCE5F0'), hx('#6A7A8E')),
}


def main_frame(p):
    """96 x 64 cells, active above inactive; the client area lies inside 5, 30, 5, 5."""
    canvas = Canvas(96, 128)
    for row, look in enumerate((p['active'], p['inactive'])):
        skin_parts.frame(canvas, row * 64, 96, 64, (5, 30, 5, 5), dict(look, body=p['body']), 5, 3)
    return canvas


def dialog_frame(p):
    """Dialogs: a slimmer band (28) over the dialog colour, which also fills their
    client area (the centre cell)."""
    canvas = Canvas(64, 128)
    for row, look in enumerate((p['active'], p['inactive'])):
        skin_parts.frame(canvas, row * 64, 64, 64, (5, 28, 5, 5), dict(look, body=p['dialog']), 5, 3)
    return canvas


# Title buttons: 24 x 18 cells, rows normal, hover, pressed, inactive.
BUTTON_W, BUTTON_H = 24, 18
BUTTON_LOOKS = {
    'plain': [
        (hx('#2A3D5A'), hx('#6683AE'), hx('#4A6690'), hx('#FFFFFF')),
        (hx('#2A3D5A'), hx('#86A3CE'), hx('#5C7AA6'), hx('#FFFFFF')),
        (hx('#1E2B3C'), hx('#34496B'), hx('#425C85'), hx('#E6ECF4')),
        (hx('#5B6676'), hx('#A3AEBC'), hx('#8793A3'), hx('#E8ECF1')),
    ],
    'close': [
        (hx('#2A3D5A'), hx('#6683AE'), hx('#4A6690'), hx('#FFFFFF')),
        (hx('#6E1A12'), hx('#F0806F'), hx('#CC3B2B'), hx('#FFFFFF')),
        (hx('#5A130D'), hx('#A82C1F'), hx('#C63B2D'), hx('#FFE4E0')),
        (hx('#5B6676'), hx('#A3AEBC'), hx('#8793A3'), hx('#E8ECF1')),
    ],
}


def title_button(glyphs, look):
    """One column per glyph (column 1 is the toggled look), four state rows."""
    canvas = Canvas(BUTTON_W * len(glyphs), BUTTON_H * 4)
    for col, rows in enumerate(glyphs):
        for row, (edge, top, bottom, ink) in enumerate(BUTTON_LOOKS[look]):
            x, y = col * BUTTON_W, row * BUTTON_H
            skin_parts.pill(canvas, x, y, BUTTON_W, BUTTON_H, edge, top, bottom, radius=3,
                            gloss=mix(top, (255, 255, 255), 0.35))
            gw, gh = len(rows[0]), len(rows)
            shift = 1 if row == 2 else 0
            skin_parts.glyph(canvas, x + (BUTTON_W - gw) // 2 + shift,
                             y + (BUTTON_H - gh) // 2 + shift, rows, ink)
    return canvas


def system_button():
    """The program mark at the left of the caption; opens the window menu."""
    paint = skin_icons.painter(HUES)
    looks = [art.emblem('b'), art.emblem('b'), art.emblem('b'), art.emblem('s')]
    canvas = Canvas(16, 64)
    for row, g in enumerate(looks):
        icon = paint(g, 'b')
        if row == 1:      # hover: a lighter mark
            for y in range(16):
                for x in range(16):
                    c = icon.get(x, y)
                    if c != MAGENTA:
                        icon.put(x, y, mix(c, (255, 255, 255), 0.25))
        canvas.blit(icon, 1 if row == 2 else 0, row * 16 + (1 if row == 2 else 0), key=MAGENTA)
    return canvas


def bar(p, height, line=None):
    """Menu bar and tab bar: the body colour, with an optional line at the bottom."""
    canvas = Canvas(16, height, p['body'])
    if line:
        canvas.fill(0, height - 1, 16, height, line)
    return canvas


def entry_cells(columns, w, h, looks, inset):
    """Menu, popup and tab entries: a grid of columns x 5 cells of w x h; looks
    maps (column, row) to pill colours (edge, top, bottom) or None (transparent).
    inset: (left, top, right, bottom) gap between the cell and its pill."""
    canvas = Canvas(w * columns, h * 5)
    l, t, r, b = inset
    for (col, row), look in looks.items():
        if look:
            edge, top, bottom = look[:3]
            gloss = look[3] if len(look) > 3 else None
            skin_parts.pill(canvas, col * w + l, row * h + t, w - l - r, h - t - b,
                            edge, top, bottom, radius=3, gloss=gloss)
    return canvas


def menu_items(p):
    looks = {
        (0, 1): (p['hover_edge'], p['hover_top'], p['hover']),
        (0, 2): p['chosen'],
        (0, 3): p['chosen'],
    }
    return entry_cells(1, 20, 22, looks, (1, 1, 1, 1))


def popup_items(p):
    looks = {
        (0, 1): p['popup_hover'],
        (0, 2): p['popup_chosen'],
        (0, 3): p['popup_chosen'],
    }
    return entry_cells(1, 20, 22, looks, (0, 0, 0, 0))


def tab_items(p):
    """Chips: plain tabs quiet, the current tab white with an amber edge, marked
    tabs warm so their red caption stands out."""
    plain = p['tab_plain']
    plain_hover = (p['hover_edge'], p['tab_plain_hover_top'], p['hover'])
    pressed = p['tab_pressed']
    current = p['tab_current']
    current_pressed = p['tab_current_pressed']
    marked = p['tab_marked']
    marked_pressed = p['tab_marked_pressed']
    looks = {}
    for col, (normal, hover, down) in enumerate((
            (plain, plain_hover, pressed),
            (current, current, current_pressed),
            (marked, (marked[0], *p['tab_marked_hover']), marked_pressed))):
        looks[(col, 0)] = normal
        looks[(col, 1)] = hover
        looks[(col, 2)] = down
        looks[(col, 3)] = down
    canvas = entry_cells(3, 24, 24, looks, (1, 1, 3, 1))
    # the current tab wears an amber cap along its rounded top edge
    for row in range(4):
        for dy, cap in ((1, p['accent_dark']), (2, p['accent']), (3, p['accent_light'])):
            y = row * 24 + dy
            for x in range(24, 48):
                if canvas.get(x, y) != MAGENTA:
                    canvas.put(x, y, cap)
    return canvas


def popup_frame(p):
    canvas = Canvas(16, 16)
    skin_parts.pill(canvas, 0, 0, 16, 16, p['popup_edge'], p['popup_face'], p['popup_face'], radius=3)
    return canvas


def push_button(p):
    """20 x 20 cells, margins 4: normal, hover or focus, pressed, disabled."""
    canvas = Canvas(20, 80)
    for row, (edge, top, face, bottom) in enumerate(p['push']):
        skin_parts.flat_button(canvas, row * 20, 20, 20, 4, edge, top, face, bottom, p['dialog'])
    return canvas


def check_box(p):
    """Two columns (checked, unchecked) by four states of 13 x 13."""
    canvas = Canvas(26, 52)
    for row, (edge, top, bottom, mark) in enumerate(p['check']):
        for col in (0, 1):
            skin_parts.pill(canvas, col * 13, row * 13, 13, 13, edge, top, bottom, radius=2)
            if col == 0:
                skin_parts.glyph(canvas, 3, row * 13 + 4, skin_parts.CHECK, mark)
    return canvas


def pane(p):
    """A panel frame of 16 x 16 for chat areas, lists and the input line: a ring
    of body colour, the panel's edge with softened corners, the panel colour
    inside (the margins in the description say how much of that is frame)."""
    edge, body, panel = p['panel_edge'], p['body'], p['panel']
    canvas = Canvas(16, 16, body)
    canvas.fill(1, 1, 15, 15, edge)
    canvas.fill(2, 2, 14, 14, panel)
    for x, y in ((1, 1), (14, 1), (1, 14), (14, 14)):
        canvas.put(x, y, mix(edge, body, 0.6))
    for x, y in ((2, 2), (13, 2), (2, 13), (13, 13)):
        canvas.put(x, y, mix(edge, panel, 0.5))
    return canvas


# Icon strip: which picture sits at which index.
def icon_strip(p):
    paint = skin_icons.painter(HUES, ink=p['icon_ink'])
    pictures = {
        0: art.help_icon(), 1: art.GEAR, 2: art.DOCUMENT, 3: art.STAR, 4: art.close_icon(),
        5: art.connect_icon(), 6: art.disconnect_icon(), 7: art.moon_icon(), 8: art.TERMINAL,
        9: art.about_icon(), 10: art.globe_icon(), 11: art.WINDOW, 12: art.JOIN,
        13: art.nick_icon(), 14: art.refresh_icon(), 15: art.edit_icon(),
        16: art.MONITOR, 17: art.channel_icon(), 18: art.query_icon(),
        19: art.CHANNEL_LIST, 20: art.USERS,
        21: art.badge_icon('g', '+'), 22: art.badge_icon('r', '-'), 23: art.FISH,
        25: art.MINIMISE,
        PROGRAM_SMALL: art.emblem('b'),
        32: art.emblem('b'), 34: art.emblem('o'), 36: art.emblem('s'),
    }
    small = {i: paint(g, 'b') for i, g in pictures.items()}
    big = {PROGRAM_BIG: paint(art.emblem32('b'), 'b')}
    return skin_icons.strip(small, big)


PROGRAM_SMALL = 24
PROGRAM_BIG = 8

# Command code -> icon index. 16 + kind are the tabs of the window kinds; 21 and
# up are pictures for the nick popup and the window menu beyond the first 21.
COMMAND_ICONS = [
    ('mphe', 0), ('mpfi', 2), ('mpqu', 3), ('mpco', 8), ('mpwi', 11),
    ('fiop', 1), ('fico', 5), ('fidi', 6), ('wicl', 4), ('chcl', 4),
    ('coaw', 7), ('cojo', 12), ('fajo', 12), ('boni', 13), ('coli', 19), ('cous', 20),
    ('faed', 15), ('chfa', 3), ('chmd', 1), ('chsw', 11), ('wizo', 11),
    ('updt', 14), ('hewe', 10), ('heab', 9), ('uscv', 9), ('uswi', 0),
    ('uscp', 8), ('uscf', 8), ('usct', 8), ('uski', 4),
    ('us+o', 21), ('us+v', 21), ('us-o', 22), ('us-v', 22), ('usas', 23), ('wire', 25),
    ('status', 16), ('channels', 19), ('users', 20), ('private', 18), ('public', 17),
    ('systray', 32), ('default', -1),
]


def text(colour):
    """A colour as the description writes it."""
    return '#%02X%02X%02X' % colour


def states(prefix, colours):
    return [(f'{prefix}.state.{s}.text', text(c)) for s, c in enumerate(colours)]


def layout(pal=LIGHT, info=INFO):
    ink, on_selection = pal['ink'], pal['ink_on_selection']
    e = [
        ('info.format', 2),
        ('info.en.desc', info['en']),
        ('info.ru.desc', info['ru']),
        ('info.author', 'Selk IRC team'),
        ('info.email', 'selk@example.org'),
        ('info.web', 'http://selk.example.org'),
        ('fullscreen', 5),
        ('main.layout', 'menu:tab:channel:input'),
        ('main.bitmap', 'main.bmp'), ('main.transparent', '#FF00FF'),
        ('main.width', 96), ('main.height', 64),
        ('main.left', 5), ('main.top', 30), ('main.right', 5), ('main.bottom', 5),
        ('main.active', text(pal['caption_active'])), ('main.inactive', text(pal['caption_inactive'])),
        ('main.x', 32), ('main.y', 7), ('main.align', 'left'),
    ]
    buttons = [('close.bmp', -32, 6, 24, 18, 'WICL'), ('maximize.bmp', -58, 6, 24, 18, 'WIZO'),
               ('minimize.bmp', -84, 6, 24, 18, 'WIRE'), ('sysmenu.bmp', 9, 7, 16, 16, 'WISM')]
    for i, (bitmap, x, y, w, h, action) in enumerate(buttons):
        p = f'main.Button.{i}'
        e += [(p + '.bitmap', bitmap), (p + '.transparent', '#FF00FF'), (p + '.width', w),
              (p + '.height', h), (p + '.x', x), (p + '.y', y), (p + '.action', action)]
    e += [
        ('dialog.bitmap', 'dialog.bmp'), ('dialog.transparent', '#FF00FF'),
        ('dialog.width', 64), ('dialog.height', 64),
        ('dialog.left', 5), ('dialog.top', 28), ('dialog.right', 5), ('dialog.bottom', 5),
        ('dialog.active', text(pal['caption_active'])), ('dialog.inactive', text(pal['caption_inactive'])),
        ('dialog.x', 12), ('dialog.y', 7), ('dialog.align', 'left'),
        ('menu.bitmap', 'menubar.bmp'), ('menu.left', 4), ('menu.top', 2),
        ('menu.right', 4), ('menu.bottom', 2), ('menu.entrybreak', 2), ('menu.linebreak', 2),
        ('Tab.bitmap', 'tabbar.bmp'), ('Tab.left', 4), ('Tab.top', 2), ('Tab.right', 4),
        ('Tab.bottom', 3),
        ('popup.bitmap', 'popup.bmp'), ('popup.transparent', '#FF00FF'),
        ('popup.left', 3), ('popup.top', 3), ('popup.right', 3), ('popup.bottom', 3),
    ]
    entries = [('MenuItem', 'menuitem.bmp', 20, 22, (6, 3, 6, 3)),
               ('PopupItem', 'popupitem.bmp', 20, 22, (5, 3, 10, 3)),
               ('TabItem', 'tabitem.bmp', 24, 24, (6, 4, 8, 4))]
    for name, bitmap, w, h, (l, t, r, b) in entries:
        e += [(name + '.bitmap', bitmap), (name + '.transparent', '#FF00FF'),
              (name + '.width', w), (name + '.height', h), (name + '.left', l),
              (name + '.top', t), (name + '.right', r), (name + '.bottom', b),
              (name + '.font', 'Tahoma'), (name + '.font.size', 12)]
    e += states('MenuItem', [ink, ink, on_selection, on_selection, ink])
    e += states('PopupItem', [ink, on_selection, on_selection, on_selection, ink])
    e += [('PopupItem.state.2.downshift', 1), ('PopupItem.state.3.downshift', 1),
          ('MenuItem.state.2.downshift', 1), ('MenuItem.state.3.downshift', 1),
          ('TabItem.state.2.downshift', 1), ('TabItem.state.3.downshift', 1),
          ('TabItem.state.7.downshift', 1), ('TabItem.state.8.downshift', 1),
          ('TabItem.state.12.downshift', 1), ('TabItem.state.13.downshift', 1)]
    quiet, marked, marked_down = pal['ink_quiet'], pal['ink_marked'], pal['ink_marked_down']
    e += states('TabItem', [quiet, ink, ink, ink, quiet] + [ink] * 5 +
                [marked, marked, marked_down, marked_down, marked])
    e += [
        ('Button.bitmap', 'btn.bmp'), ('Button.width', 20), ('Button.height', 20),
        ('Button.left', 4), ('Button.top', 4), ('Button.right', 4), ('Button.bottom', 4),
    ]
    e += states('Button', [ink, ink, ink, pal['ink_disabled']])
    e += [('checkbox.bitmap', 'checkbox.bmp'), ('checkbox.transparent', '#FF00FF'),
          ('checkbox.width', 13), ('checkbox.height', 13)]
    e += states('checkbox', [ink, ink, ink, pal['ink_disabled']])
    e += [('input.bitmap', 'input.bmp'), ('input.width', 16), ('input.height', 16),
          ('input.left', 4), ('input.top', 4), ('input.right', 4), ('input.bottom', 4)]
    for name in ('swnd', 'cwnd', 'lwnd', 'pwnd'):
        e += [(name + '.bitmap', 'pane.bmp'), (name + '.width', 16), (name + '.height', 16),
              (name + '.left', 3), (name + '.top', 3), (name + '.right', 3), (name + '.bottom', 3)]
    e += [('icons.bitmap', 'icons.bmp'), ('icons.transparent', '#FF00FF')]
    e += [(f'icons.commands.{code}', index) for code, index in COMMAND_ICONS]
    e += [('icons.program.small', PROGRAM_SMALL), ('icons.program.big', PROGRAM_BIG),
          ('icons.systray.normal', '32'), ('icons.systray.animated', '34,32'),
          ('icons.systray.disconnected', '36')]
    dialog, panel = text(pal['dialog']), text(pal['panel'])
    for group, background in (('base', dialog), ('dialog', dialog), ('static', dialog),
                              ('edit', panel), ('listbox', panel), ('swnd', panel),
                              ('cwnd', panel), ('input', panel), ('pwnd', panel)):
        e += [(group + '.color.text', text(ink)), (group + '.color.background', background)]
    e += [('pwnd.color.highlight', text(pal['selection'])),
          ('pwnd.color.highlighttext', text(on_selection))]
    for group in ('lwnd', 'channellist'):
        e += [(group + '.color.text', text(ink)), (group + '.color.background', panel)]
    kinds = ('', '.system', '.ctcp', '.intern', '.event', '.motd', '.notice', '.action', '.timestamp')
    e += [('message' + kind, colour) for kind, colour in zip(kinds, pal['messages'])]
    e += [
        ('message.font', 'Courier New'),
    ]
    return e


def bitmaps(p=LIGHT):
    """(file name, canvas) of every bitmap the description names."""
    return [
        ('main.bmp', main_frame(p)),
        ('dialog.bmp', dialog_frame(p)),
        ('close.bmp', title_button([skin_parts.CLOSE], 'close')),
        ('maximize.bmp', title_button([skin_parts.MAXIMISE, skin_parts.RESTORE], 'plain')),
        ('minimize.bmp', title_button([skin_parts.MINIMISE], 'plain')),
        ('sysmenu.bmp', system_button()),
        ('menubar.bmp', bar(p, 26)),
        ('tabbar.bmp', bar(p, 29, line=p['panel_edge'])),
        ('menuitem.bmp', menu_items(p)),
        ('popup.bmp', popup_frame(p)),
        ('popupitem.bmp', popup_items(p)),
        ('tabitem.bmp', tab_items(p)),
        ('btn.bmp', push_button(p)),
        ('checkbox.bmp', check_box(p)),
        ('input.bmp', pane(p)),
        ('pane.bmp', pane(p)),
        ('icons.bmp', icon_strip(p)),
    ]
