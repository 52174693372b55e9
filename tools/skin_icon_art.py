"""The 16 x 16 pictures of the icon strip, as letter grids independent of colour.

A grid is 16 strings of 16 letters: '.' is transparent, 'w' white, 'k' the
darkest ink; any other lower-case letter is the fill of a hue (shaded from the
top-left to the bottom-right when painted) and its upper-case form the hue's
outline. Hues: b blue, c teal, g green, y yellow, o orange, r red, s silver,
n brown, e skin, m metal, q paper (a near-white fill); '+' and '-' are a highlight and a
shadow of the picture's main hue. Each skin gives the hues their
colours (skin_icons.py), so one drawing serves both skins.

Pictures with curves are built from masks (circles, rings, rounded boxes) and
outlined ring by ring; the rest is drawn letter by letter.
"""
import math

import skin_shapes

SIZE = 16


def blank():
    return [['.'] * SIZE for _ in range(SIZE)]


def grid(rows):
    g = [list(r) for r in rows]
    if len(g) != SIZE or any(len(r) != SIZE for r in g):
        bad = [i for i, r in enumerate(g) if len(r) != SIZE]
        raise ValueError(f'icon grid must be 16 x 16 (rows {bad} are not)')
    return g


def overlay(base, top, dx=0, dy=0):
    """Letters of top ('.' excepted) written over base at (dx, dy)."""
    out = [list(r) for r in base]
    for y, row in enumerate(top):
        for x, c in enumerate(row):
            if c != '.' and 0 <= x + dx < SIZE and 0 <= y + dy < SIZE:
                out[y + dy][x + dx] = c
    return out


def from_mask(mask, hue, ox=0, oy=0, base=None):
    """A filled shape: outline letter on its outer ring, fill letter inside."""
    out = [list(r) for r in base] if base else blank()
    d = skin_shapes.depths(mask)
    for y in range(len(mask)):
        for x in range(len(mask[0])):
            if d[y][x] and 0 <= x + ox < SIZE and 0 <= y + oy < SIZE:
                out[y + oy][x + ox] = hue.upper() if d[y][x] == 1 else hue
    return out


def mask_of(w, h, inside):
    return [[inside(x, y) for x in range(w)] for y in range(h)]


def disc(cx, cy, r):
    return lambda x, y: (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def circle_icon(hue):
    return from_mask(skin_shapes.rounded(SIZE, SIZE, 5), hue)


# --- glyphs laid over coloured bases ----------------------------------------------

QUESTION = ['.wwww.',
            'ww..ww',
            '....ww',
            '...ww.',
            '..ww..',
            '..ww..',
            '......',
            '..ww..',
            '..ww..']

INFO = ['.ww.',
        '.ww.',
        '....',
        'www.',
        '.ww.',
        '.ww.',
        '.ww.',
        '.ww.',
        'wwww']

CROSS = ['ww....ww',
         'www..www',
         '.wwwwww.',
         '..wwww..',
         '..wwww..',
         '.wwwwww.',
         'www..www',
         'ww....ww']

HASH = ['..ww..ww..',
        '..ww..ww..',
        'wwwwwwwwww',
        'wwwwwwwwww',
        '..ww..ww..',
        '..ww..ww..',
        'wwwwwwwwww',
        'wwwwwwwwww',
        '..ww..ww..',
        '..ww..ww..']

# The program's letter, for the emblem at 16 and at 32 pixels.
LETTER_S = ['.wwww.',
            'ww..ww',
            'ww....',
            '.wwww.',
            '....ww',
            'ww..ww',
            '.wwww.']

LETTER_S_BIG = ['...wwwwww...',
                '.wwwwwwwwww.',
                'wwww....wwww',
                'www......ww.',
                'www.........',
                'wwww........',
                '.wwwwwww....',
                '..wwwwwwww..',
                '....wwwwwww.',
                '........wwww',
                '.........www',
                '.ww......www',
                'wwww....wwww',
                '.wwwwwwwwww.',
                '...wwwwww...']


def help_icon():
    return overlay(circle_icon('b'), QUESTION, 5, 3)


def about_icon():
    return overlay(circle_icon('c'), INFO, 6, 3)


def close_icon():
    return overlay(circle_icon('r'), CROSS, 4, 4)


GEAR = grid([
    '......MMMM......',
    '......MmmM......',
    '..MM.MmmmmM.MM..',
    '..MmMMmmmmMMmM..',
    '..MmmmmmmmmmmM..',
    '...MmmmMMmmmM...',
    '.MMmmmM..MmmmMM.',
    '.MmmmmM..MmmmmM.',
    '.MmmmmM..MmmmmM.',
    '.MMmmmM..MmmmMM.',
    '...MmmmMMmmmM...',
    '..MmmmmmmmmmmM..',
    '..MmMMmmmmMMmM..',
    '..MM.MmmmmM.MM..',
    '......MmmM......',
    '......MMMM......'])

DOCUMENT = grid([
    '..SSSSSSSSS.....',
    '..SqqqqqqqSS....',
    '..SqqqqqqqSqS...',
    '..SqbbbbqqSSSS..',
    '..SqqqqqqqqqqS..',
    '..SqbbbbbbbbqS..',
    '..SqqqqqqqqqqS..',
    '..SqbbbbbbbbqS..',
    '..SqqqqqqqqqqS..',
    '..SqbbbbbbbbqS..',
    '..SqqqqqqqqqqS..',
    '..SqbbbbbbqqqS..',
    '..SqqqqqqqqqqS..',
    '..SqqqqqqqqqqS..',
    '..SSSSSSSSSSSS..',
    '................'])

STAR = grid([
    '.......YY.......',
    '......YyyY......',
    '......YyyY......',
    '.....YyyyyY.....',
    'YYYYYYyyyyYYYYYY',
    '.YyyyyyyyyyyyyY.',
    '..YyyyyyyyyyyY..',
    '...YyyyyyyyyY...',
    '....YyyyyyyY....',
    '...YyyyyyyyyY...',
    '...YyyyYYyyyY...',
    '..YyyyY..YyyyY..',
    '..YyyY....YyyY..',
    '.YYY........YYY.',
    '................',
    '................'])

PLUG = [
    '....SS....SS....',
    '....SS....SS....',
    '....SS....SS....',
    '..XXXXXXXXXXXX..',
    '..XxxxxxxxxxxX..',
    '..XxxxxxxxxxxX..',
    '..XxxxxxxxxxxX..',
    '..XxxxxxxxxxxX..',
    '...XxxxxxxxxX...',
    '....XxxxxxxX....',
    '.....XxxxxX.....',
    '......XXXX......',
    '.......nn.......',
    '.......nn.......',
    '........nn......',
    '.........nn.....']


def plug(hue):
    return grid([r.replace('X', hue.upper()).replace('x', hue) for r in PLUG])


def connect_icon():
    return plug('g')


def disconnect_icon():
    """The plug in grey, struck through by a red bar."""
    g = plug('s')
    for y in range(SIZE):
        x = SIZE - 1 - y
        for dx, c in ((-2, 'R'), (-1, 'r'), (0, 'r'), (1, 'R')):
            if 0 <= x + dx < SIZE and 1 <= y <= 14:
                g[y][x + dx] = c
    return g


def moon_icon():
    outer = disc(7.5, 8, 7)
    inner = disc(11.5, 5, 6)
    crescent = mask_of(SIZE, SIZE, lambda x, y: outer(x, y) and not inner(x, y))
    g = from_mask(crescent, 'y')
    # a small star beside the moon
    return overlay(g, ['..Y..', '.YyY.', '..Y..'], 10, 9)


TERMINAL = grid([
    '................',
    '................',
    '.SSSSSSSSSSSSSS.',
    '.SssssssssssssS.',
    '.SSSSSSSSSSSSSS.',
    '.SkkkkkkkkkkkkS.',
    '.SkgkkkkkkkkkkS.',
    '.SkkgkkkkkkkkkS.',
    '.SkkkgkkkkkkkkS.',
    '.SkkgkkkkkkkkkS.',
    '.SkgkkkggggkkkS.',
    '.SkkkkkkkkkkkkS.',
    '.SkkkkkkkkkkkkS.',
    '.SSSSSSSSSSSSSS.',
    '................',
    '................'])

GLOBE_LINES = [
    '................',
    '................',
    '.......cc.......',
    '.....c.cc.c.....',
    '....c..cc..c....',
    '....c..cc..c....',
    '...c...cc...c...',
    '.cccccccccccccc.',
    '...c...cc...c...',
    '....c..cc..c....',
    '....c..cc..c....',
    '.....c.cc.c.....',
    '.......cc.......',
    '................',
    '................',
    '................']


def globe_icon():
    g = circle_icon('b')
    lines = [r.replace('c', 'w') for r in GLOBE_LINES]
    # the lines stay inside the outline ring
    out = overlay(g, lines)
    for y in range(SIZE):
        for x in range(SIZE):
            if g[y][x] in '.B':
                out[y][x] = g[y][x]
    return out


WINDOW = grid([
    '................',
    '................',
    '.BBBBBBBBBBBBBB.',
    '.BbbbbbbbbwbwbB.',
    '.BBBBBBBBBBBBBB.',
    '.BqqqqqqqqqqqqB.',
    '.BqqqqqqqqqqqqB.',
    '.BqqqqqqqqqqqqB.',
    '.BqqqqqqqqqqqqB.',
    '.BqqqqqqqqqqqqB.',
    '.BqqqqqqqqqqqqB.',
    '.BqqqqqqqqqqqqB.',
    '.BqqqqqqqqqqqqB.',
    '.BBBBBBBBBBBBBB.',
    '................',
    '................'])

JOIN = grid([
    '................',
    '........NNNNNNN.',
    '........NnnnnnN.',
    '........NnnnnnN.',
    '....GG..NnnnnnN.',
    '....GgG.NnnnnnN.',
    'GGGGGggGNnnnnnN.',
    'GggggggggGnnnnN.',
    'GggggggggGnnnnN.',
    'GGGGGggGNnnnnnN.',
    '....GgG.NnnnnnN.',
    '....GG..NnnnnnN.',
    '........NnnnnnN.',
    '........NnnnnnN.',
    '........NNNNNNN.',
    '................'])


def person(cx, top, scale=1.0):
    """Masks of a head and shoulders, positioned in a 16 x 16 frame."""
    head = mask_of(SIZE, SIZE, disc(cx, top + 3 * scale, 3 * scale))
    w = 5.5 * scale

    def torso(x, y):
        yy = y + 0.5 - (top + 6.5 * scale)
        if yy < 0:
            return False
        xx = abs(x + 0.5 - cx)
        # rounded shoulders: a circle of radius w over the top of the body
        return xx <= w and (yy >= w * 0.6 or xx * xx + (w * 0.6 - yy) ** 2 * 2.2 <= w * w)
    body = mask_of(SIZE, SIZE, torso)
    return head, body


def pencil(g, start):
    """A yellow pencil along the diagonal from the top right (eraser) down to
    its point at the bottom left; start shifts it along the other diagonal."""
    out = [list(r) for r in g]
    for y in range(SIZE):
        for x in range(SIZE):
            u, v = x + y - start, x - y
            if not -3 <= u - 15 <= 2:
                continue
            side = u - 15
            if -4 <= v <= 11:
                edge = side in (-3, 2) or v == 11
                if edge:
                    c = 'K' if v <= -4 else ('O' if v >= 8 else 'Y')
                elif v >= 8:
                    c = 'o'
                elif v == 7:
                    c = 's'
                else:
                    c = 'y'
                out[y][x] = c
            elif -9 <= v < -4:
                # the sharpened end narrows to its point
                half = (v + 9) / 5 * 2.5
                if abs(side + 0.5) <= half + 0.01:
                    out[y][x] = 'k' if v <= -7 else 'n'
    return out


def nick_icon():
    head, body = person(6, 0)
    g = from_mask(body, 'b')
    g = from_mask(head, 'e', base=g)
    return pencil(g, 6)


def badge_icon(sign_hue, sign):
    """A person with a round badge: '+' gives a channel right, '-' takes it."""
    head, body = person(6, 0)
    g = from_mask(body, 'b')
    g = from_mask(head, 'e', base=g)
    badge = mask_of(7, 7, disc(3.5, 3.5, 3.6))
    g = from_mask(badge, sign_hue, 9, 9, base=g)
    marks = {'+': ['..w..', '.www.', '..w..'], '-': ['.....', '.www.', '.....']}
    return overlay(g, marks[sign], 10, 11)


FISH = grid([
    '................',
    '................',
    '................',
    '.....CCCCC......',
    '...CCcccccCC..CC',
    '..CcwkcccccCCCcC',
    '.CccccccccccCccC',
    'CkcccccccccccccC',
    '.CccccccccccCccC',
    '..CcccccccccCCcC',
    '...CCcccccCC..CC',
    '.....CCCCC......',
    '................',
    '................',
    '................',
    '................'])

MINIMISE = grid([
    '................',
    '................',
    '......BBBB......',
    '......BbbB......',
    '......BbbB......',
    '......BbbB......',
    '...BBBBbbBBBB...',
    '....BbbbbbbB....',
    '.....BbbbbB.....',
    '......BbbB......',
    '.......BB.......',
    '................',
    '..BBBBBBBBBBBB..',
    '..BbbbbbbbbbbB..',
    '..BBBBBBBBBBBB..',
    '................'])


def edit_icon():
    return pencil(blank(), 0)


def refresh_icon():
    """Two arrows chasing each other round a circle."""
    cx = cy = 7.5

    def ring(x, y):
        r = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        a = math.degrees(math.atan2(y + 0.5 - cy, x + 0.5 - cx)) % 360
        return 3.6 <= r <= 6.6 and not (300 <= a <= 345 or 120 <= a <= 165)
    g = from_mask(mask_of(SIZE, SIZE, ring), 'g')
    head_a = ['GGGGGGG', '.GgggG.', '..GgG..', '...G...']
    head_b = ['...G...', '..GgG..', '.GgggG.', 'GGGGGGG']
    g = overlay(g, head_a, 9, 5)
    g = overlay(g, head_b, 0, 7)
    return g


MONITOR = grid([
    '................',
    '.SSSSSSSSSSSSSS.',
    '.SBBBBBBBBBBBBS.',
    '.SBbbbbbbbbbbBS.',
    '.SBbwwwwwbbbbBS.',
    '.SBbbbbbbbbbbBS.',
    '.SBbwwwwwwwbbBS.',
    '.SBbbbbbbbbbbBS.',
    '.SBbwwwwbbbbbBS.',
    '.SBbbbbbbbbbbBS.',
    '.SBBBBBBBBBBBBS.',
    '.SSSSSSSSSSSSSS.',
    '......SssS......',
    '....SSSSSSSS....',
    '....SssssssS....',
    '....SSSSSSSS....'])


def channel_icon():
    g = from_mask(skin_shapes.rounded(SIZE, SIZE, 3), 'c')
    return overlay(g, HASH, 3, 3)


def query_icon():
    box = skin_shapes.rounded(SIZE, 12, 4)
    mask = [[False] * SIZE for _ in range(SIZE)]
    for y in range(12):
        mask[y] = list(box[y])
    # the tail under the left side
    for y, (x0, x1) in zip(range(11, 16), ((3, 8), (3, 7), (3, 6), (3, 5), (3, 4))):
        for x in range(x0, x1):
            mask[y][x] = True
    g = from_mask(mask, 'q')
    for y in range(SIZE):
        for x in range(SIZE):
            if g[y][x] == 'Q':
                g[y][x] = 'B'
    return overlay(g, ['BB..BB..BB', 'BB..BB..BB'], 3, 5)


CHANNEL_LIST = grid([
    '................',
    '.SSSSSSSSSSSSSS.',
    '.SqqqqqqqqqqqqS.',
    '.SqCCqssssssqqS.',
    '.SqCCqssssssqqS.',
    '.SqqqqqqqqqqqqS.',
    '.SqCCqsssssssqS.',
    '.SqCCqsssssssqS.',
    '.SqqqqqqqqqqqqS.',
    '.SqCCqsssssqqqS.',
    '.SqCCqsssssqqqS.',
    '.SqqqqqqqqqqqqS.',
    '.SqCCqssssssqqS.',
    '.SqCCqssssssqqS.',
    '.SSSSSSSSSSSSSS.',
    '................'])


USERS = grid([
    '..........EEE...',
    '.........EeeeE..',
    '.........EeeeE..',
    '....EEE..EeeeE..',
    '...EeeeE..EEE...',
    '...EeeeE.GGGGGG.',
    '...EeeeEGggggggG',
    '....EEE.GggggggG',
    '..BBBBBBBBgggggG',
    '.BbbbbbbbbBggggG',
    'BbbbbbbbbbbBgggG',
    'BbbbbbbbbbbBgggG',
    'BbbbbbbbbbbBgggG',
    'BbbbbbbbbbbBGGGG',
    'BbbbbbbbbbbB....',
    'BBBBBBBBBBBB....'])


def emblem(hue):
    """The program's mark at 16 pixels: a speech bubble carrying the letter S."""
    box = skin_shapes.rounded(SIZE, 13, 4)
    mask = [list(r) for r in box] + [[False] * SIZE for _ in range(3)]
    for y, (x0, x1) in zip(range(12, 16), ((2, 7), (2, 6), (2, 5), (2, 4))):
        for x in range(x0, x1):
            mask[y][x] = True
    return overlay(from_mask(mask, hue), LETTER_S, 5, 3)


def emblem32(hue):
    """The same mark at 32 pixels, outlined twice for weight."""
    size = 32
    box = skin_shapes.rounded(size, 26, 6)
    mask = [list(r) for r in box] + [[False] * size for _ in range(6)]
    for y, (x0, x1) in zip(range(24, 32), ((4, 15), (4, 14), (4, 12), (4, 11),
                                            (4, 9), (4, 8), (4, 6), (4, 5))):
        for x in range(x0, x1):
            mask[y][x] = True
    d = skin_shapes.depths(mask)
    out = [['.'] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if d[y][x]:
                out[y][x] = hue.upper() if d[y][x] == 1 else ('+' if d[y][x] == 2 and y < 8 else hue)
    for dx, dy, c in ((1, 1, '-'), (0, 0, 'w')):
        for y, row in enumerate(LETTER_S_BIG):
            for x, letter in enumerate(row):
                if letter == 'w':
                    out[5 + y + dy][10 + x + dx] = c
    return out
