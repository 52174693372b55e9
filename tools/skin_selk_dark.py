"""Selk Dark (Selk Dark.osk): Selk's shapes and cell layouts in a night palette,
deep slate panes with light text, the same amber accent and blue selection.

Drawn by skin_selk's functions from its palette with the roles recoloured; the
title buttons, the window-menu mark and the icons are Selk's own, which read on
the dark caption band and menus as they are. Every colour that text is written
in stands out from what it is written on by at least the 4.5 contrast that small
text needs (tests/unit/skins_check.py measures it).
"""
import skin_selk
from skin_canvas import hexcolor as hx

FOLDER = 'SelkDark/'
INFO = dict(en='Selk Dark', ru='Selk Dark — тёмная тема')

DARK = dict(
    skin_selk.LIGHT,
    ink=hx('#DCE3EC'), ink_disabled=hx('#6B7788'), ink_quiet=hx('#B4C0CF'),
    ink_marked=hx('#FF8F80'), ink_marked_down=hx('#F47A6A'), ink_on_selection=hx('#FFFFFF'),
    caption_active=hx('#FFFFFF'), caption_inactive=hx('#A3ADBA'),
    body=hx('#151A22'), panel_edge=hx('#3A4658'), panel=hx('#1B212C'), dialog=hx('#222934'),
    selection=hx('#3D5F91'),
    hover=hx('#2A3444'), hover_edge=hx('#4A5D78'), hover_top=hx('#323E50'),
    chosen=(hx('#1A2638'), hx('#4E6C99'), hx('#3A5379')),
    popup_edge=hx('#4A5A70'), popup_face=hx('#222934'),
    tab_plain=(hx('#3A4658'), hx('#283140'), hx('#202833')),
    tab_plain_hover_top=hx('#334052'),
    tab_pressed=(hx('#4A5A70'), hx('#1A212B'), hx('#222A36')),
    tab_current=(hx('#5A6B84'), hx('#34415A'), hx('#2C3749')),
    tab_current_pressed=(hx('#5A6B84'), hx('#2A3548'), hx('#34415A')),
    tab_marked=(hx('#B07A3A'), hx('#3D3222'), hx('#33291C')),
    tab_marked_hover=(hx('#4A3D2A'), hx('#3D3222')),
    tab_marked_pressed=(hx('#9A6A30'), hx('#2E251A'), hx('#3D3222')),
    push=[(hx('#4A5A70'), hx('#384558'), hx('#2E3948'), hx('#263040')),
          (hx('#6A8CC0'), hx('#3E4E66'), hx('#33425A'), hx('#2A3850')),
          (hx('#2E4466'), hx('#1C2431'), hx('#222B38'), hx('#283241')),
          (hx('#333C49'), hx('#262D38'), hx('#242B35'), hx('#222832'))],
    check=[(hx('#5A6B84'), hx('#2A3342'), hx('#222A36'), hx('#8FB4EA')),
           (hx('#6A8CC0'), hx('#2E3848'), hx('#263040'), hx('#8FB4EA')),
           (hx('#3A5379'), hx('#1C2431'), hx('#222B38'), hx('#6A8CC0')),
           (hx('#333C49'), hx('#262D38'), hx('#242B35'), hx('#4A5463'))],
    active=dict(outline=hx('#0A0E14'), band_top=hx('#2C3A52'), band_bottom=hx('#1C2636'),
                gloss=hx('#44587A'), border=hx('#1C2636'), border_light=hx('#2C3A52'),
                inner=hx('#0E141E')),
    inactive=dict(outline=hx('#1A1E24'), band_top=hx('#3A424E'), band_bottom=hx('#2C333D'),
                  gloss=hx('#4C5562'), border=hx('#2C333D'), border_light=hx('#3A424E'),
                  inner=hx('#1E232A')),
    messages=['#DCE3EC', '#F08A8A', '#7CCF7F', '#D19BEA', '#B9A4E6', '#8DB6F0', '#E0B060',
              '#F09AD0', '#8E9BAC'],
)


def layout():
    return skin_selk.layout(DARK, INFO)


def bitmaps():
    return skin_selk.bitmaps(DARK)
