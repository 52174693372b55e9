"""Arbor, the built-in skin (RCDATA 4610): light sage and moss green, drawn at
the sizes and cell layouts its description gives. Its three title buttons for
closing, zooming and minimising name bitmaps that the archive does not hold, so
only the window-menu button at the top left is drawn and can be clicked.

Eleven bitmaps and layout.cfg, all stored uncompressed under "Arbor/".
"""
import skin_icon_art as art
import skin_icons
import skin_parts
from skin_canvas import Canvas, hexcolor as hx, mix

FOLDER = 'Arbor/'

BODY = hx('#F0F0F0')
BAR_FACE, BAR_BOTTOM, BAR_LINE = hx('#EFF3E8'), hx('#E1E8D4'), hx('#B3C39B')
MOSS = (hx('#3B5E28'), hx('#76A35A'), hx('#4B7834'))           # edge, top, bottom
MOSS_DOWN = (hx('#2F4C20'), hx('#42692E'), hx('#5B8842'))

ACTIVE = dict(outline=hx('#4E5D3A'), band_top=hx('#EEF3E6'), band_bottom=hx('#C6D5AF'),
              gloss=hx('#FAFCF6'), border=hx('#B9CA9E'), border_light=hx('#D8E4C6'),
              inner=hx('#809664'), body=BODY)
INACTIVE = dict(outline=hx('#8A8C84'), band_top=hx('#EFEFEC'), band_bottom=hx('#D4D5CF'),
                gloss=hx('#FAFAF8'), border=hx('#CFD0C9'), border_light=hx('#E2E3DE'),
                inner=hx('#A3A59C'), body=BODY)

HUES = {
    'b': (hx('#A9C8E0'), hx('#3F6F96'), hx('#284A66')),
    'c': (hx('#A6D9B8'), hx('#3C8E5C'), hx('#24603C')),
    'g': (hx('#B5DD8E'), hx('#4C8A30'), hx('#2E5A1C')),
    'y': (hx('#FBE8A0'), hx('#D9A536'), hx('#86631A')),
    'o': (hx('#F9C690'), hx('#D6782E'), hx('#844418')),
    'r': (hx('#F2A08E'), hx('#B94A32'), hx('#74281A')),
    's': (hx('#F3F3EF'), hx('#AEB0A6'), hx('#62645B')),
    'm': (hx('#CDD0C6'), hx('#676B5F'), hx('#393C33')),
    'n': (hx('#D8AE80'), hx('#8A5E34'), hx('#573A1C')),
    'e': (hx('#FCE0C4'), hx('#DDA777'), hx('#875834')),
    'q': (hx('#FFFFFF'), hx('#E6EDDD'), hx('#6E7A60')),
}

# The window-menu box at (5, 5) of the frame, under the title button that
# draws over it on hover and press.
BOX = 5


def leaf(canvas, x, y, colour, vein):
    rows = ['.......##.',
            '.....####.',
            '...######.',
            '..#######.',
            '.#######..',
            '.######...',
            '.#####....',
            '#.###.....',
            '#.........']
    skin_parts.glyph(canvas, x, y, rows, colour)
    for i in range(6):
        canvas.put(x + 2 + i, y + 6 - i, vein)


def box(canvas, x, y, edge, top, bottom, leaf_colour, vein):
    skin_parts.pill(canvas, x, y, 16, 16, edge, top, bottom, radius=2)
    leaf(canvas, x + 3, y + 3, leaf_colour, vein)


BOX_LOOKS = [
    (hx('#93A67A'), hx('#F4F7EE'), hx('#DCE5CE'), hx('#5E8A44'), hx('#A8C98E')),
    (hx('#4B7834'), hx('#FFFFFF'), hx('#E6F0DA'), hx('#4B7834'), hx('#B5DD8E')),
    (hx('#2F4C20'), hx('#C3D3AD'), hx('#DCE5CE'), hx('#3B5E28'), hx('#8FB573')),
    (hx('#A3A59C'), hx('#F4F4F1'), hx('#DEDFD9'), hx('#A3A59C'), hx('#D0D2CA')),
]


def main_frame():
    """64 x 64 cells (active, inactive), margins 4, 26, 4, 4, the box in the
    top-left corner piece (top.left 24)."""
    canvas = Canvas(64, 128)
    for row, look in enumerate((ACTIVE, INACTIVE)):
        skin_parts.frame(canvas, row * 64, 64, 64, (4, 26, 4, 4), look, 4, 2)
        box(canvas, BOX, row * 64 + BOX, *BOX_LOOKS[0 if row == 0 else 3])
    return canvas


def system_button():
    canvas = Canvas(16, 64)
    for row, look in enumerate(BOX_LOOKS):
        box(canvas, 0, row * 16, *look)
    return canvas


def bar():
    """Menu bar and tab bar, 32 x 22, margins 2. The middle is one colour, so a
    bar grown to several rows of tabs shows no seams."""
    canvas = Canvas(32, 22, BAR_FACE)
    canvas.fill(0, 0, 32, 1, hx('#FFFFFF'))
    canvas.fill(0, 1, 32, 2, mix(BAR_FACE, hx('#FFFFFF'), 0.5))
    canvas.fill(0, 20, 32, 21, BAR_BOTTOM)
    canvas.fill(0, 21, 32, 22, BAR_LINE)
    return canvas


def entry_cells():
    """button.bmp: 3 x 5 cells of 20 x 18 (slices 4, 6, 1, 2) shared by menu bar,
    popup and tab entries. Columns: plain, current tab, marked tab; rows: plain,
    pointer over, pressed, pressed with pointer."""
    canvas = Canvas(60, 90)
    shadow = mix(BAR_BOTTOM, (0, 0, 0), 0.16)
    current = (hx('#8AA070'), hx('#FFFFFF'), hx('#E8F0DC'))
    marked = (hx('#D2A66A'), hx('#FFF8EC'), hx('#FBE9CC'))
    marked_hover = (hx('#C98F45'), hx('#FFFDF7'), hx('#FFEFD3'))
    marked_down = (hx('#B98340'), hx('#F5DEB8'), hx('#FFF2DE'))
    looks = {(0, 1): MOSS, (0, 2): MOSS_DOWN, (0, 3): MOSS_DOWN,
             (1, 0): current, (1, 1): MOSS, (1, 2): MOSS_DOWN, (1, 3): MOSS_DOWN,
             (2, 0): marked, (2, 1): marked_hover, (2, 2): marked_down, (2, 3): marked_down}
    for (col, row), (edge, top, bottom) in looks.items():
        x, y = col * 20, row * 18
        for i in range(2, 17):
            canvas.put(x + 17, y + i + 1, shadow)
            canvas.put(x + i + 1, y + 17, shadow)
        skin_parts.pill(canvas, x + 1, y + 1, 16, 16, edge, top, bottom, radius=2,
                        gloss=mix(top, (255, 255, 255), 0.4))
    return canvas


def popup_frame():
    canvas = Canvas(24, 24)
    skin_parts.pill(canvas, 0, 0, 24, 24, hx('#6F8452'), hx('#FCFDFA'), hx('#FCFDFA'), radius=2,
                    gloss=hx('#FFFFFF'), shade=hx('#E4EBD9'))
    return canvas


def push_button():
    """btn.bmp: 20 x 20 cells, margins 3, states normal, hover, pressed, disabled."""
    canvas = Canvas(20, 80)
    looks = [
        (hx('#7F9464'), hx('#FFFFFF'), hx('#EEF2E7'), hx('#D3DCC6')),
        (hx('#4B7834'), hx('#FFFFFF'), hx('#F2F8EA'), hx('#D7E6C6')),
        (hx('#3B5E28'), hx('#C4D3AE'), hx('#D8E2CA'), hx('#E6ECDD')),
        (hx('#C4C8BC'), hx('#F6F6F4'), hx('#EFEFEC'), hx('#E6E7E2')),
    ]
    for row, (edge, top, face, bottom) in enumerate(looks):
        skin_parts.flat_button(canvas, row * 20, 20, 20, 3, edge, top, face, bottom, BODY)
    return canvas


def check_box():
    """checkbox.bmp: columns checked and unchecked, four state rows, 13 x 13."""
    canvas = Canvas(26, 52)
    looks = [
        (hx('#7F9464'), hx('#FFFFFF'), hx('#E9EFE0'), hx('#3B6E26')),
        (hx('#4B7834'), hx('#FFFFFF'), hx('#E2EDD5'), hx('#3B6E26')),
        (hx('#3B5E28'), hx('#CCD9BA'), hx('#DFE7D4'), hx('#2F4C20')),
        (hx('#C4C8BC'), hx('#F6F6F4'), hx('#ECEDE8'), hx('#B4B8AC')),
    ]
    for row, (edge, top, bottom, mark) in enumerate(looks):
        for col in (0, 1):
            skin_parts.pill(canvas, col * 13, row * 13, 13, 13, edge, top, bottom, radius=1)
        skin_parts.glyph(canvas, 3, row * 13 + 4, skin_parts.CHECK, mark)
    return canvas


def pane(margin, edge, corner, inner=None):
    """Opaque frame of a text area or list: its edge, and inside it white (with
    an optional soft inner line); the corner pixels take the colour round it."""
    size = 16
    canvas = Canvas(size, size, hx('#FFFFFF'))
    canvas.fill(0, 0, size, 1, edge)
    canvas.fill(0, size - 1, size, size, edge)
    canvas.fill(0, 0, 1, size, edge)
    canvas.fill(size - 1, 0, size, size, edge)
    if inner:
        for i in range(1, margin):
            canvas.fill(i, i, size - i, i + 1, inner)
            canvas.fill(i, i, i + 1, size - i, inner)
    for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        canvas.put(x, y, corner)
    return canvas


def icon_strip():
    """icons.bmp, 256 x 48: the pictures its description's indices name."""
    paint = skin_icons.painter(HUES, ink=hx('#20261A'))
    pictures = {
        0: art.help_icon(), 1: art.GEAR, 2: art.DOCUMENT, 3: art.STAR,
        5: art.connect_icon(), 6: art.disconnect_icon(), 8: art.TERMINAL,
        9: art.about_icon(), 10: art.globe_icon(), 11: art.WINDOW,
        16: art.MONITOR, 17: art.channel_icon(), 18: art.query_icon(),
        19: art.CHANNEL_LIST, 20: art.USERS,
        32: art.emblem('g'), 34: art.emblem('o'),
    }
    return skin_icons.strip({i: paint(g, 'g') for i, g in pictures.items()}, {})


def states(prefix, colours):
    return [(f'{prefix}.state.{s}.text', c) for s, c in enumerate(colours)]


ENTRY_TEXT = ['#000000', '#FFFFFF', '#FFFFFF', '#FFFFFF', '#000000']
TAB_TEXT = ENTRY_TEXT * 2 + ['#FF0000'] * 5
CONTROL_TEXT = ['#000000', '#000000', '#000000', '#C0C0C0']

COMMAND_ICONS = [('mpfi', 2), ('mpco', 8), ('mpqu', 3), ('mpwi', 11), ('mphe', 0),
                 ('fiop', 1), ('fico', 5), ('fidi', 6), ('heto', 9), ('hewe', 10),
                 ('cous', 19), ('coli', 20), ('channels', 20), ('users', 19),
                 ('private', 18), ('public', 17), ('status', 16), ('systray', 32),
                 ('default', -1)]


def layout():
    e = [
        ('info.format', 2),
        ('info.en.desc', 'Arbor'),
        ('info.author', 'Selk IRC team'),
        ('info.email', 'selk@example.org'),
        ('info.web', 'http://selk.example.org'),
        ('fullscreen', 4),
        ('main.layout', 'menu:tab:channel:input'),
        ('main.bitmap', 'main.bmp'), ('main.transparent', '#FF00FF'),
        ('main.width', 64), ('main.height', 64),
        ('main.left', 4), ('main.top', 26), ('main.right', 4), ('main.bottom', 4),
        ('main.top.left', 24),
        ('main.active', '#404040'), ('main.inactive', '#808080'),
        ('main.x', 24), ('main.y', 5), ('main.align', 'left'),
    ]
    buttons = [('sc_close.bmp', -16, 3, 13, 'WICL'), ('sc_zoom.bmp', -36, 6, 15, 'WIZO'),
               ('sc_reduce.bmp', -51, 6, 15, None), ('sc_sysmenu.bmp', 5, 5, 16, 'WISM')]
    for i, (bitmap, x, y, size, action) in enumerate(buttons):
        p = f'main.Button.{i}'
        e += [(p + '.bitmap', bitmap), (p + '.transparent', '#FF00FF'),
              (p + '.width', size), (p + '.height', size), (p + '.x', x), (p + '.y', y)]
        if action:
            e.append((p + '.action', action))
    e += [
        ('dialog.bitmap', 'main.bmp'), ('dialog.transparent', '#FF00FF'),
        ('dialog.width', 64), ('dialog.height', 64),
        ('dialog.left', 4), ('dialog.top', 26), ('dialog.right', 4), ('dialog.bottom', 4),
        ('dialog.top.left', 24),
        ('dialog.active', '#404040'), ('dialog.inactive', '#808080'),
        ('dialog.x', 24), ('dialog.y', 5), ('dialog.align', 'left'),
        ('Menu.bitmap', 'Menubar.bmp'), ('Menu.width', 32), ('Menu.height', 22),
        ('Menu.left', 2), ('Menu.top', 2), ('Menu.right', 2), ('Menu.bottom', 2),
        ('Menu.linebreak', 1),
        ('Tab.bitmap', 'menubar.bmp'), ('Tab.width', 32), ('Tab.height', 22),
        ('Tab.left', 2), ('Tab.top', 2), ('Tab.right', 2), ('Tab.bottom', 2),
        ('Tab.linebreak', 1),
        ('popup.bitmap', 'Popup.bmp'), ('popup.transparent', '#FF00FF'),
        ('popup.width', 24), ('popup.height', 24),
        ('popup.left', 3), ('popup.top', 3), ('popup.right', 3), ('popup.bottom', 3),
    ]
    for name in ('MenuItem', 'PopupItem', 'TabItem'):
        e += [(name + '.bitmap', 'button.bmp'), (name + '.transparent', '#FF00FF'),
              (name + '.width', 20), (name + '.height', 18),
              (name + '.left', 4), (name + '.right', 6), (name + '.top', 1), (name + '.bottom', 2)]
    e += states('MenuItem', ENTRY_TEXT) + states('PopupItem', ENTRY_TEXT)
    e += states('TabItem', TAB_TEXT)
    e += [('Button.bitmap', 'btn.bmp'), ('Button.width', 20), ('Button.height', 20),
          ('Button.left', 3), ('Button.top', 3), ('Button.right', 3), ('Button.bottom', 3)]
    e += states('Button', CONTROL_TEXT)
    e += [('checkbox.bitmap', 'checkbox.bmp'), ('checkbox.transparent', '#FF00FF'),
          ('checkbox.width', 13), ('checkbox.height', 13)]
    e += states('checkbox', CONTROL_TEXT)
    e += [('input.bitmap', 'wnd_input.bmp'), ('input.width', 16), ('input.height', 16),
          ('input.left', 3), ('input.top', 3), ('input.right', 3), ('input.bottom', 3)]
    for name, bitmap in (('swnd', 'wnd_server.bmp'), ('cwnd', 'wnd_server.bmp'),
                         ('lwnd', 'wnd_server.bmp'), ('pwnd', 'wnd_person.bmp')):
        e += [(name + '.bitmap', bitmap), (name + '.width', 16), (name + '.height', 16),
              (name + '.left', 2), (name + '.top', 2), (name + '.right', 2), (name + '.bottom', 2)]
    e += [('icons.bitmap', 'icons.bmp'), ('icons.transparent', '#FF00FF')]
    e += [(f'icons.commands.{code}', index) for code, index in COMMAND_ICONS]
    e += [('icons.systray.disconnected', '32,34')]
    e += [
        ('base.color.text', '#000000'), ('base.color.background', '#F0F0F0'),
        ('dialog.color.background', '#F0F0F0'),
    ]
    for group in ('input', 'cwnd', 'swnd', 'lwnd', 'pwnd'):
        e += [(group + '.color.text', '#000000'), (group + '.color.background', '#FFFFFF')]
    e += [('message', '#000000'), ('message.system', '#800000'), ('message.ctcp', '#008000'),
          ('message.intern', '#FF00FF'), ('message.event', '#800080'),
          ('message.motd', '#000080'), ('message.notice', '#808000'),
          ('message.font', 'Courier New')]
    return e


def bitmaps():
    edge = hx('#9DB083')
    return [
        ('main.bmp', main_frame()),
        ('sc_sysmenu.bmp', system_button()),
        ('Menubar.bmp', bar()),
        ('button.bmp', entry_cells()),
        ('Popup.bmp', popup_frame()),
        ('btn.bmp', push_button()),
        ('checkbox.bmp', check_box()),
        ('wnd_input.bmp', pane(3, edge, hx('#C9D6B6'), inner=hx('#EEF3E8'))),
        ('wnd_server.bmp', pane(2, edge, hx('#C9D6B6'))),
        ('wnd_person.bmp', pane(2, edge, hx('#C9D6B6'), inner=hx('#F1F5EC'))),
        ('icons.bmp', icon_strip()),
    ]
