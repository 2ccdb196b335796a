"""Buttons, check boxes, the in-level bar, the star indicator, the level icons' parts and the
level-finish dialog."""
import math
from svgkit import *

# In-level bar buttons stand at y 435 on a 445-high screen: their circle sits 8 px above the
# origin so that it is whole on screen. Menu buttons are centred on their origin.
BAR_VIEW = (-18, -26, 36, 36)
BAR_CY = -8
MENU_VIEW = (-18, -18, 36, 36)

def icon_stroke(d, w=3.2, fill='none'):
    return (path(d, fill='none' if fill == 'none' else OUT, stroke=OUT, stroke_width=w + 2.6, stroke_linecap='round', stroke_linejoin='round') +
            path(d, fill=fill, stroke='#ffffff', stroke_width=w, stroke_linecap='round', stroke_linejoin='round'))

def icon_fill(d):
    return path(d, fill='#ffffff', stroke=OUT, stroke_width=2, stroke_linejoin='round')

ICONS = {
    'restart': lambda: icon_stroke('M6.5 -4.5 A7.5 7.5 0 1 0 7 3') + icon_fill('M2.5 -7.5 L9.5 -8 L8 -1 Z'),
    'levels': lambda: ''.join(icon_fill(f'M{x - 3.4} {y - 3.4} h6.8 v6.8 h-6.8 Z') for x in (-4.5, 4.5) for y in (-4.5, 4.5)),
    'walkthrough': lambda: icon_stroke('M-4.5 -3.5 C-4.5 -10 5 -10 5 -4 C5 -0.5 0 0 0 3.5') + icon_stroke('M0 8.3 L0 8.4', 3.8),
    'sound': lambda: icon_fill('M-9 -3.5 L-4.5 -3.5 L1 -8.5 L1 8.5 L-4.5 3.5 L-9 3.5 Z') +
        icon_stroke('M4.5 -4 Q7 0 4.5 4', 2.4) + icon_stroke('M7.5 -7.5 Q12 0 7.5 7.5', 2.4),
    'music': lambda: icon_stroke('M-3.5 6 L-3.5 -7 L7 -9 L7 4', 2.6) + icon_fill('M-3.5 6 m-4.2 0 a4.2 3.2 -20 1 0 8.4 0 a4.2 3.2 -20 1 0 -8.4 0') +
        icon_fill('M7 4 m-4.2 0 a4.2 3.2 -20 1 0 8.4 0 a4.2 3.2 -20 1 0 -8.4 0'),
    'close': lambda: icon_stroke('M-6 -6 L6 6 M6 -6 L-6 6', 3.6),
    'credits': lambda: icon_stroke('M0 -1.5 L0 7.5', 3.8) + icon_stroke('M0 -7.5 L0 -7.4', 4.4),
    'back': lambda: icon_stroke('M8 0 L-6 0 M-1 -6 L-7 0 L-1 6', 3.4),
    'people': lambda: icon_fill('M-6.5 -2.5 m-3.3 0 a3.3 3.3 0 1 0 6.6 0 a3.3 3.3 0 1 0 -6.6 0') +
        icon_fill('M-12 8 Q-12 1 -6.5 1 Q-1 1 -1 8 Z') + icon_fill('M4.5 -3.5 m-4 0 a4 4 0 1 0 8 0 a4 4 0 1 0 -8 0') +
        icon_fill('M-2.5 9 Q-2.5 1 4.5 1 Q11.5 1 11.5 9 Z'),
    'bubble': lambda: icon_fill('M-9 -7 h18 a3 3 0 0 1 3 3 v8 a3 3 0 0 1 -3 3 h-8 l-6 5 l1 -5 h-5 a3 3 0 0 1 -3 -3 v-8 a3 3 0 0 1 3 -3 Z') +
        ''.join(circle(x, 0, 1.6, fill=OUT) for x in (-5, 0, 5)),
}

def disc(cy, r, light, dark):
    defs = lin('bg', [(0, light), (1, dark)])
    s = circle(0, cy + 1.5, r, fill='#000000', opacity=0.25)
    s += circle(0, cy, r, fill='url(#bg)', stroke=OUT, stroke_width=2.5)
    s += ellipse(0, cy - r * 0.5, r * 0.62, r * 0.3, fill='#ffffff', opacity=0.35)
    return s, defs

def slash(cy):
    d = f'M-10 {cy + 10} L10 {cy - 10}'
    return (path(d, stroke=OUT, stroke_width=7, stroke_linecap='round') +
            path(d, stroke='#ff3b30', stroke_width=4, stroke_linecap='round'))

def round_button(icon, view, cy, light='#ffcf4d', dark='#f08a12', off=False, r=16):
    s, defs = disc(cy, r, light, dark)
    s += group(ICONS[icon](), f'translate(0 {fmt(cy)})')
    if off:
        s += slash(cy)
    return svg(view, s, defs)

def bar_panel():
    # Two wooden tabs behind the bar's button groups, bottom-left origin.
    defs = lin('w', [(0, '#d69a5a'), (1, '#a8652e')])
    s = ''
    for x0, x1 in ((28, 122), (475, 609)):
        d = f'M{x0} 0 L{x0} -28 Q{x0} -40 {x0 + 12} -40 L{x1 - 12} -40 Q{x1} -40 {x1} -28 L{x1} 0 Z'
        s += path(d, fill='url(#w)', stroke=OUT, stroke_width=2.5, stroke_linejoin='round')
        s += path(f'M{x0 + 8} -36 L{x1 - 8} -36', stroke='#ffffff', stroke_width=1.5, opacity=0.3, stroke_linecap='round')
    return svg((0, -40, 640, 40), s, defs)

def stars_panel():
    defs = lin('p', [(0, '#fff4d6'), (1, '#f3d79a')])
    s = rect(1.5, 1.5, 101, 29, 14, fill='url(#p)', stroke=OUT, stroke_width=2.5, opacity=0.92)
    for x in (20, 52, 84):
        s += poly(star_points(x, 16, 11, 5.5), fill='#c9a96a', opacity=0.55, stroke_linejoin='round')
    return svg((0, 0, 104, 32), s, defs)

def glow(color):
    defs = rad('gl', [(0, color, 0), (0.55, color, 0), (0.72, color, 0.85), (1, color, 0)])
    return svg((-34, -34, 68, 68), circle(0, 0, 34, fill='url(#gl)'), defs)

def lock():
    """A locked tile: a slate shutter over the tile's face (it hides the level's number and star places) with a
    padlock on it. Centred on the tile's centre; the tile's face is 48 x 46."""
    defs = lin('sh', [(0, '#a9b3c6'), (1, '#6c768c')]) + lin('lk', [(0, '#ffd75e'), (1, '#e39a12')])
    s = rect(-21, -20, 42, 40, 9, fill='url(#sh)', stroke=OUT, stroke_width=2.5)
    s += rect(-16, -17, 32, 6, 3, fill='#ffffff', opacity=0.25)
    for y in (-6, 5, 16):  # the shutter's slats
        s += path(f'M-18 {y} L18 {y}', stroke=OUT, stroke_width=1.2, opacity=0.3)
    shackle = 'M-6 0 L-6 -5.5 A6 6 0 0 1 6 -5.5 L6 0'
    s += path(shackle, fill='none', stroke=OUT, stroke_width=6)
    s += path(shackle, fill='none', stroke='#d9dce6', stroke_width=3)
    s += rect(-10, -1, 20, 15, 4, fill='url(#lk)', stroke=OUT, stroke_width=2.2)
    s += circle(0, 5, 2.4, fill=OUT) + path('M0 5 L0 9.5', stroke=OUT, stroke_width=2.2, stroke_linecap='round')
    return svg((-23, -22, 46, 44), s, defs)

def dialog():
    defs = lin('d', [(0, '#fff7e0'), (1, '#f5d99a')]) + lin('rb', [(0, '#ff8a5b'), (1, '#e0492a')])
    s = rect(-128, -104, 256, 196, 26, fill='#000000', opacity=0.25, transform='translate(3 4)')
    s += rect(-128, -104, 256, 196, 26, fill='url(#d)', stroke=OUT, stroke_width=3)
    s += rect(-118, -94, 236, 176, 20, fill='none', stroke='#e0b866', stroke_width=2)
    # ribbon behind the level label (the label's text box starts at y -70, the score's at -8)
    s += path('M-100 -69 L100 -69 L92 -47 L100 -25 L-100 -25 L-92 -47 Z', fill='url(#rb)', stroke=OUT, stroke_width=2.5,
              stroke_linejoin='round')
    s += rect(-80, -65, 160, 36, 12, fill='#fff7e0', stroke=OUT, stroke_width=2)
    # score plate
    s += rect(-70, -13, 140, 38, 14, fill='#ffffff', stroke=OUT, stroke_width=2.2, opacity=0.9)
    # star slots
    for x in (-35, 0, 35):
        s += poly(star_points(x, 58, 16, 8), fill='#d8b874', opacity=0.7, stroke_linejoin='round')
    return svg((-132, -108, 264, 204), s, defs)

def badge():
    defs = rad('bd', [(0, '#ff7a6b'), (1, '#d62f2f')], 0.4, 0.35, 0.7)
    s = ''
    for i in range(16):
        a = math.radians(i * 22.5)
        s += circle(24 * math.cos(a), 24 * math.sin(a), 7, fill='#d62f2f', stroke=OUT, stroke_width=2)
    s += circle(0, 0, 24, fill='url(#bd)', stroke='#d62f2f', stroke_width=1)
    s += circle(0, 0, 20, fill='none', stroke='#ffffff', stroke_width=1.5, opacity=0.7)
    s += lettering('NEW', 0, -6, 9, fill='#ffffff', weight=1.8, border=1.0)
    s += lettering('BEST', 0, 7, 9, fill='#ffe14d', weight=1.8, border=1.0)
    return svg((-33, -33, 66, 66), group(s, 'rotate(-12)'), defs)

def next_button():
    defs = lin('nb', [(0, '#8ee86a'), (1, '#2fa82a')])
    s = rect(-56, -20, 112, 44, 22, fill='#000000', opacity=0.25)
    s += rect(-56, -22, 112, 44, 22, fill='url(#nb)', stroke=OUT, stroke_width=3)
    s += rect(-44, -18, 88, 12, 6, fill='#ffffff', opacity=0.3)
    s += icon_fill('M-16 -11 L2 0 L-16 11 Z') + icon_fill('M2 -11 L20 0 L2 11 Z')
    return svg((-58, -24, 116, 50), s, defs)

def finale_button():
    """The level selection's way to the closing scene once the last level is won: a golden plate with a cup."""
    defs = lin('fb', [(0, '#ffe680'), (1, '#f09a0f')]) + lin('cup', [(0, '#fff7c2'), (1, '#ffd23a')])
    s = rect(-66, -18, 132, 40, 20, fill='#000000', opacity=0.25)
    s += rect(-66, -20, 132, 40, 20, fill='url(#fb)', stroke=OUT, stroke_width=3)
    s += rect(-54, -16, 108, 11, 5.5, fill='#ffffff', opacity=0.3)
    # the cup: bowl, handles, stem and foot, a star on the bowl
    cup = path('M-13 -5 Q-19 -5 -18 1 Q-17 6 -10 5 M13 -5 Q19 -5 18 1 Q17 6 10 5', fill='none', stroke=OUT,
               stroke_width=4.6, stroke_linecap='round')
    cup += path('M-13 -5 Q-19 -5 -18 1 Q-17 6 -10 5 M13 -5 Q19 -5 18 1 Q17 6 10 5', fill='none', stroke='#ffd23a',
                stroke_width=2, stroke_linecap='round')
    cup += path('M-12 -11 L12 -11 L11 -1 Q9 8 0 9 Q-9 8 -11 -1 Z', fill='url(#cup)', stroke=OUT, stroke_width=2.2,
                stroke_linejoin='round')
    cup += rect(-2.5, 8, 5, 4, 0, fill='#e0a020', stroke=OUT, stroke_width=1.8)
    cup += rect(-8, 11.5, 16, 4.5, 2, fill='#e0a020', stroke=OUT, stroke_width=2)
    cup += star(0, -2, 5.5, fill='#ff9f1a', sw=1.4, shine=False)
    s += group(cup, 'translate(-43 -2) scale(0.9)')
    s += lettering('THE END', 14, 0, 13, fill='#ffffff', weight=2.3, border=1.3)
    return svg((-68, -22, 136, 46), s, defs)

def play_button():
    defs = lin('pb', [(0, '#9cf07a'), (1, '#25a02a')])
    s = circle(0, 4, 50, fill='#000000', opacity=0.25)
    s += circle(0, 0, 50, fill='url(#pb)', stroke=OUT, stroke_width=4)
    s += circle(0, 0, 42, fill='none', stroke='#ffffff', stroke_width=3, opacity=0.35)
    s += ellipse(0, -27, 30, 12, fill='#ffffff', opacity=0.3)
    s += path('M-13 -22 L25 0 L-13 22 Z', fill='#ffffff', stroke=OUT, stroke_width=4, stroke_linejoin='round')
    return svg((-54, -54, 108, 110), s, defs)

def logo():
    defs = lin('lg', [(0, '#3b4f8f'), (1, '#1f2b57')])
    s = rect(1.5, 1.5, 97, 41, 12, fill='url(#lg)', stroke=OUT, stroke_width=2.5)
    # a little crow over a wake of waves
    s += path('M14 19 Q20 9 30 13 L36 11 L31 16 Q30 24 20 25 L16 29 L16 24 Z', fill='#111111', stroke='#ffffff', stroke_width=1)
    s += circle(28.5, 14.5, 1, fill='#ffffff')
    s += path('M8 33 Q13 29 18 33 T28 33 T38 33', fill='none', stroke='#7fd3ff', stroke_width=2, stroke_linecap='round')
    s += lettering('BRINDLE', 68, 15, 7.5, fill='#ffffff', weight=1.9, border=0)
    s += lettering('WAKE', 68, 29, 7.5, fill='#7fd3ff', weight=1.9, border=0)
    return svg((0, 0, 100, 44), s, defs)

def game_star(r):
    return svg((-r - 3, -r - 3, 2 * r + 6, 2 * r + 6), star(0, 0, r, sw=2))

def CLIPS():
    return ['gfx_btnGameSound', 'gfx_btnGameMusic', 'gfx_btnSoundsVolume', 'gfx_btnMusicVolume', 'gfx_btnCredits']

def build(root):
    yellow = ('#ffd65c', '#f0900f')
    blue = ('#8fd8ff', '#2a8fe0')
    write(root, 'gfx_btnRestart.svg', round_button('restart', BAR_VIEW, BAR_CY, *yellow))
    write(root, 'gfx_btnLevels.svg', round_button('levels', BAR_VIEW, BAR_CY, *yellow))
    write(root, 'gfx_btnWalktrough.svg', round_button('walkthrough', BAR_VIEW, BAR_CY, *blue))
    for name, icon, view, cy in (('gfx_btnGameSound', 'sound', BAR_VIEW, BAR_CY), ('gfx_btnGameMusic', 'music', BAR_VIEW, BAR_CY),
                                 ('gfx_btnSoundsVolume', 'sound', MENU_VIEW, 0), ('gfx_btnMusicVolume', 'music', MENU_VIEW, 0)):
        # frame 1: unchecked, the switch is on; frame 2: checked, the switch is off (crossed out)
        write(root, f'{name}/01.svg', round_button(icon, view, cy, *blue))
        write(root, f'{name}/02.svg', round_button(icon, view, cy, '#c7d3dc', '#7c8c99', off=True))
    # The credits box flips on each of its releases, whether the credits are open or closed, so both frames show
    # the one control that opens the credits (closed, they are reopened by it; open, the panel's own button closes
    # them): a frame that looked like a state would tell the player something untrue half of the time.
    for frame in ('01', '02'):
        write(root, f'gfx_btnCredits/{frame}.svg', round_button('credits', MENU_VIEW, 0, *blue))
    write(root, 'gfx_btnClose.svg', round_button('close', MENU_VIEW, 0, '#ff8a7a', '#d8322a'))
    write(root, 'gfx_btnLevelScreenBack.svg', round_button('back', MENU_VIEW, 0, *yellow))
    write(root, 'gfx_btnFacebook.svg', round_button('people', MENU_VIEW, 0, '#7d9cf0', '#3554b8'))
    write(root, 'gfx_btnTwitter.svg', round_button('bubble', MENU_VIEW, 0, '#8fe0ff', '#1f9be0'))
    write(root, 'gfx_btnMenuPlay.svg', play_button())
    write(root, 'gfx_btnGameFinish.svg', finale_button())
    write(root, 'gfx_levelFinishBtnNextLevel.svg', next_button())
    write(root, 'brindlewake_logo.svg', logo())
    write(root, 'gfx_menuPanel.svg', bar_panel())
    write(root, 'gfx_gameStarsPanel.svg', stars_panel())
    write(root, 'gfx_gameStar.svg', game_star(12))
    write(root, 'gfx_levelIconStarOne.svg', game_star(6.5))
    write(root, 'gfx_levelFinishScreenStar.svg', game_star(16))
    write(root, 'gfx_levelScreenLevelIconGlow_1.svg', glow('#fff06a'))
    write(root, 'gfx_levelScreenLevelIconGlow_2.svg', glow('#7ff6ff'))
    write(root, 'gfx_lock.svg', lock())
    write(root, 'gfx_levelFinishInfo.svg', dialog())
    write(root, 'gfx_panelImproved.svg', badge())
