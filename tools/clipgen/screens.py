"""Screens and their decor: the menu, the level selection, the level-finish screen, the filler
strips, the credits and the closing-scene frame."""
import math
import random
from svgkit import *
import ui

W, H = 640, 445
LEAF, LEAF_DARK, LEAF_LIGHT = '#4cb83a', '#2e7d24', '#8fe05a'

def sky_defs():
    return (lin('sky', [(0, '#5cc8ff'), (0.6, '#bfeaff'), (1, '#fff6d8')]) +
            lin('sea', [(0, '#2bb7e6'), (1, '#1a7fc4')]) + lin('sand', [(0, '#ffe3a1'), (1, '#f2c46b')]) +
            rad('sun', [(0, '#fffbe0'), (0.5, '#ffe86a'), (1, '#ffe86a', 0)]))

def cloud(x, y, k):
    s = ''.join(ellipse(x + dx * k, y + dy * k, rx * k, ry * k, fill='#ffffff', opacity=0.9)
                for dx, dy, rx, ry in ((0, 0, 30, 14), (-22, 4, 18, 10), (22, 4, 20, 11), (6, -9, 16, 11)))
    return s

def island_backdrop(horizon=250, beach=330):
    s = rect(0, 0, W, H, fill='url(#sky)')
    s += circle(520, 70, 60, fill='url(#sun)')
    s += cloud(120, 60, 1.0) + cloud(400, 40, 0.8) + cloud(600, 120, 0.6) + cloud(250, 130, 0.5)
    s += path(f'M0 {horizon} L{W} {horizon} L{W} {H} L0 {H} Z', fill='url(#sea)')
    for y in (horizon + 14, horizon + 34, horizon + 58):
        s += path(' '.join(f'M{x} {y} q8 -4 16 0' for x in range(10 + (y * 7) % 40, W, 60)), fill='none', stroke='#ffffff',
                  stroke_width=1.6, opacity=0.55, stroke_linecap='round')
    s += path(f'M0 {beach} Q160 {beach - 22} 320 {beach - 6} T{W} {beach - 10} L{W} {H} L0 {H} Z', fill='url(#sand)')
    s += path(f'M0 {beach} Q160 {beach - 22} 320 {beach - 6} T{W} {beach - 10}', fill='none', stroke='#ffffff', stroke_width=3, opacity=0.6)
    return s

def bush(cx, cy, r, seed=1, dark=LEAF_DARK, mid=LEAF, light=LEAF_LIGHT):
    rnd = random.Random(seed)
    blobs = [(cx + rnd.uniform(-r, r), cy + rnd.uniform(-r * 0.4, r * 0.3), r * rnd.uniform(0.45, 0.7)) for _ in range(6)]
    s = ''.join(circle(x, y, rr + 2.5, fill=OUT) for x, y, rr in blobs)
    s += ''.join(circle(x, y, rr, fill=dark) for x, y, rr in blobs)
    s += ''.join(circle(x - rr * 0.15, y - rr * 0.2, rr * 0.78, fill=mid) for x, y, rr in blobs)
    s += ''.join(ellipse(x - rr * 0.3, y - rr * 0.45, rr * 0.35, rr * 0.2, fill=light, opacity=0.8) for x, y, rr in blobs)
    return s

def eyes_open(cx, cy, iris):
    s = ''
    for dx in (-9, 9):
        s += ellipse(cx + dx, cy, 7, 9, fill='#ffffff', stroke=OUT, stroke_width=2)
        s += circle(cx + dx + 1, cy + 1, 4.2, fill=iris) + circle(cx + dx + 1, cy + 1, 2.2, fill=OUT)
        s += circle(cx + dx - 0.5, cy - 1.5, 1.2, fill='#ffffff')
    return s

def eyes_closed_overlay(lid):
    """Closed lids that cover the open eyes drawn beneath at the same point (origin = their centre)."""
    s = ''
    for dx in (-9, 9):
        s += ellipse(dx, 0, 8, 10, fill=lid, stroke=OUT, stroke_width=2)
        s += path(f'M{dx - 6} 1 Q{dx} 6 {dx + 6} 1', fill='none', stroke=OUT, stroke_width=2, stroke_linecap='round')
    return svg((-20, -13, 40, 26), s)

def palm(length, bend, crown_dx, crown_dy, frond=78, seed=2, flip=1):
    """A palm whose trunk starts at the origin; the crown sits at (crown_dx, crown_dy)."""
    cx, cy = crown_dx, crown_dy
    mx, my = cx * 0.5 + bend, cy * 0.5
    trunk = f'M-9 4 Q{fmt(mx - 8)} {fmt(my)} {fmt(cx - 5)} {fmt(cy)} L{fmt(cx + 5)} {fmt(cy + 2)} Q{fmt(mx + 8)} {fmt(my + 4)} 9 4 Z'
    s = path(trunk, fill='#b5773c', stroke=OUT, stroke_width=2.5, stroke_linejoin='round')
    for i in range(1, 7):
        t = i / 7
        x = (1 - t) ** 2 * 0 + 2 * (1 - t) * t * mx + t * t * cx
        y = (1 - t) ** 2 * 0 + 2 * (1 - t) * t * my + t * t * cy
        s += path(f'M{fmt(x - 7)} {fmt(y + 2)} Q{fmt(x)} {fmt(y - 3)} {fmt(x + 7)} {fmt(y + 2)}', fill='none', stroke='#7a4a1e', stroke_width=1.6)
    for k, a in enumerate((-160, -120, -80, -40, -5, 30, 200)):
        ar = math.radians(a)
        ex, ey = cx + frond * math.cos(ar), cy + frond * math.sin(ar) * 0.8 + frond * 0.25
        qx, qy = cx + frond * 0.55 * math.cos(ar), cy + frond * 0.55 * math.sin(ar) - 18
        nx, ny = -math.sin(ar) * 10, math.cos(ar) * 10
        d = (f'M{fmt(cx)} {fmt(cy)} Q{fmt(qx + nx)} {fmt(qy + ny)} {fmt(ex)} {fmt(ey)} '
             f'Q{fmt(qx - nx)} {fmt(qy - ny)} {fmt(cx)} {fmt(cy)} Z')
        s += path(d, fill=LEAF if k % 2 else LEAF_DARK, stroke=OUT, stroke_width=2.2, stroke_linejoin='round')
        s += path(f'M{fmt(cx)} {fmt(cy)} Q{fmt(qx)} {fmt(qy)} {fmt(ex)} {fmt(ey)}', fill='none', stroke=LEAF_LIGHT, stroke_width=1.4, opacity=0.8)
    s += circle(cx - 4, cy + 4, 5, fill='#7a4a1e', stroke=OUT, stroke_width=1.5) + circle(cx + 5, cy + 5, 5, fill='#8a5a2a', stroke=OUT, stroke_width=1.5)
    return s

def sunburst():
    defs = rad('core', [(0, '#fffbe0', 0.95), (0.6, '#ffe86a', 0.6), (1, '#ffe86a', 0)])
    s = ''
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
        s += poly([(0, 0), (78 * math.cos(a0), 78 * math.sin(a0)), (78 * math.cos(a1), 78 * math.sin(a1))],
                  fill='#fff3a0' if i % 2 else '#ffffff', opacity=0.45)
    s += circle(0, 0, 40, fill='url(#core)')
    s += star(0, 0, 24, sw=2.5)
    return svg((-80, -80, 160, 160), s, defs)

def game_name():
    s = group(lettering('CORVILANE', 0, 0, 56, fill=OUT, outline=OUT, weight=2.2, border=1.4), 'translate(3 4)', opacity=0.35)
    s += lettering('CORVILANE', 0, 0, 56, fill='#ffd21f', outline=OUT, weight=2.2, border=1.4)
    s += group(lettering('CORVILANE', 0, -1.5, 56, fill='#fff6a8', outline=None, weight=0.7), '', opacity=0.8)
    return svg((-200, -40, 400, 80), s)

def menu_background():
    s = island_backdrop()
    s += bush(560, 20, 50, seed=4)  # foliage hanging into the top-right corner
    s += bush(620, 60, 40, seed=5)
    s += eyes_open(544, 30, '#5a3bd6')
    s += bush(190, 268, 34, seed=6)
    s += eyes_open(195, 263, '#d63b3b')
    return svg((0, 0, W, H), s, sky_defs())

def menu_front():
    defs = lin('gr', [(0, '#7fd65a'), (1, '#3f9a2c')])
    d = 'M0 -100 Q60 -110 110 -80 Q180 -40 260 -48 Q320 -54 380 -46 Q460 -36 520 -70 Q580 -104 640 -92 L640 0 L0 0 Z'
    s = path(d, fill='url(#gr)', stroke=OUT, stroke_width=3, stroke_linejoin='round')
    rnd = random.Random(9)
    for i in range(22):
        x = rnd.uniform(10, 630)
        s += path(f'M{fmt(x)} -4 q2 -14 6 -20 M{fmt(x + 4)} -4 q1 -10 -3 -16', fill='none', stroke='#2e7d24', stroke_width=1.8, stroke_linecap='round')
    for x, y, c in ((60, -70, '#ff6b9a'), (150, -40, '#ffd21f'), (540, -60, '#ff6b9a'), (600, -74, '#ffffff'), (250, -26, '#ffffff')):
        s += ''.join(circle(x + 4 * math.cos(a), y + 4 * math.sin(a), 3.2, fill=c, stroke=OUT, stroke_width=1) for a in (0, 1.26, 2.51, 3.77, 5.03))
        s += circle(x, y, 2.4, fill='#ffb020')
    return svg((0, -112, W, 112), s, defs)

def menu_tree_left_top():
    return svg((-20, -150, 200, 170), palm(0, -10, 62, -78, frond=80, seed=1))

def menu_tree_down_right():
    s = path('M-7 2 Q-4 -40 -2 -70 L8 -70 Q10 -40 9 2 Z', fill='#a86a34', stroke=OUT, stroke_width=2.5)
    s += bush(2, -100, 52, seed=11)
    for x, y in ((-20, -110), (25, -95), (0, -130)):
        s += circle(x, y, 6, fill='#ff5a3c', stroke=OUT, stroke_width=1.6) + circle(x - 2, y - 2, 1.8, fill='#ffffff', opacity=0.7)
    return svg((-70, -170, 145, 180), s)

def credits_panel():
    defs = lin('cp', [(0, '#fff7e0'), (1, '#f5d99a')])
    s = rect(-166, -116, 332, 236, 24, fill='#000000', opacity=0.25)
    s += rect(-170, -120, 340, 236, 24, fill='url(#cp)', stroke=OUT, stroke_width=3)
    s += lettering('CREDITS', 0, -84, 22, fill='#ffd21f', weight=2.2, border=1.3)
    lines = [('GAME ART AND SOUND', '#ffffff'), ('THE CORVILANE TEAM', '#8fe05a'), ('FONT UNDER THE OFL 1.1', '#ffffff'),
             ('THANK YOU FOR PLAYING!', '#7fd3ff')]
    for i, (t, c) in enumerate(lines):
        s += lettering(t, 0, -36 + 34 * i, 13, fill=c, weight=2, border=1.2)
    return svg((-172, -122, 344, 242), s, defs)

def level_tile(x, y, n, world):
    if world == 1:
        top, bot, edge = '#ffe6a0', '#f5b94a', OUT
    else:
        top, bot, edge = '#b9a3ff', '#6a4fc8', OUT
    gid = f'tile{world}'
    s = rect(x - 24, y - 22, 48, 46, 11, fill='#000000', opacity=0.25, transform='translate(2 3)')
    s += rect(x - 24, y - 23, 48, 46, 11, fill=f'url(#{gid})', stroke=edge, stroke_width=2.5)
    s += rect(x - 18, y - 19, 36, 8, 4, fill='#ffffff', opacity=0.3)
    s += rect(x - 21, y + 8, 42, 12, 6, fill='#000000', opacity=0.12)  # bed for the stars
    # The three star places, where the icon puts its stars (x - 12, x + 1, x + 14 at y + 15), so that a tile with
    # one or two stars shows the ones missing.
    place = '#b8741c' if world == 1 else '#2c1d66'
    for k in range(3):
        s += poly(star_points(x - 12 + 13 * k, y + 15, 6, 3), fill=place, opacity=0.75, stroke=OUT,
                  stroke_width=1.1, stroke_opacity=0.45, stroke_linejoin='round')
    s += lettering(str(n), x, y - 5, 15, fill='#ffffff', weight=2.3, border=1.3)
    return s

def icon_centre(n):
    i = n - 1
    if n <= 15:
        return 135 + 62 * (i % 3), int(150 + 53.5 * (i // 3))
    return 367 + 64 * (i % 3), 149 + 54 * ((i - 15) // 3)

def level_select_background():
    defs = (sky_defs() + lin('tile1', [(0, '#ffe6a0'), (1, '#f5b94a')]) + lin('tile2', [(0, '#b9a3ff'), (1, '#6a4fc8')]) +
            lin('board1', [(0, '#8fdcff'), (1, '#4cb8a0')]) + lin('board2', [(0, '#3a2f5c'), (1, '#1c1630')]))
    s = island_backdrop()
    s += rect(92, 92, 210, 300, 22, fill='url(#board1)', stroke=OUT, stroke_width=3, opacity=0.95)
    s += rect(326, 92, 210, 300, 22, fill='url(#board2)', stroke=OUT, stroke_width=3, opacity=0.97)
    # a few crystals on the cave board
    for cx, cy, c in ((344, 380, '#7ff6ff'), (520, 378, '#ff8af0'), (518, 110, '#7ff6ff')):
        s += poly([(cx, cy - 16), (cx + 6, cy - 4), (cx + 3, cy + 4), (cx - 3, cy + 4), (cx - 6, cy - 4)], fill=c, stroke=OUT, stroke_width=1.8, opacity=0.9)
    s += lettering('WORLD 1', 197, 72, 18, fill='#ffd21f', weight=2.2, border=1.3)
    s += lettering('WORLD 2', 431, 72, 18, fill='#c9b8ff', weight=2.2, border=1.3)
    for n in range(1, 31):
        x, y = icon_centre(n)
        s += level_tile(x, y, n, 1 if n <= 15 else 2)
    return svg((0, 0, W, H), s, defs)

def level_finish_background():
    defs = sky_defs().replace('#5cc8ff', '#ff9f6b').replace('#bfeaff', '#ffd1a0')
    s = island_backdrop(horizon=260, beach=340)
    s += bush(40, 250, 40, seed=21) + eyes_open(45, 240, '#2f7fe0')
    s += bush(530, 336, 36, seed=22) + eyes_open(535, 327, '#f0c020')
    return svg((0, 0, W, H), s, defs)

def finish_left_palm():
    return svg((-20, -200, 200, 220), palm(0, 10, 80, -150, frond=70, seed=3))

def finish_right_palm():
    return svg((-190, -200, 210, 220), group(palm(0, 10, 80, -140, frond=70, seed=4), 'scale(-1 1)'))

def finish_bush_left():
    s = bush(50, -40, 50, seed=31) + bush(110, -20, 35, seed=32)
    return svg((-10, -110, 170, 120), s)

def finish_bush_right():
    s = bush(-60, -38, 48, seed=33) + bush(-125, -18, 32, seed=34)
    return svg((-170, -100, 180, 110), s)

def strip(view, horizontal):
    x, y, w, h = view
    defs = lin('st', [(0, '#1f5a2a'), (1, '#2f7d34')], 0, 0, 1 if not horizontal else 0, 1 if horizontal else 0)
    s = rect(x, y, w, h, fill='url(#st)')
    rnd = random.Random(int(abs(x) + abs(y) + w))
    for _ in range(int(w * h / 2600)):
        px, py = rnd.uniform(x, x + w), rnd.uniform(y, y + h)
        a = rnd.uniform(0, 360)
        s += ellipse(px, py, 18, 7, fill=rnd.choice(['#2e7d24', '#3f9a2c', '#1c4f22']), transform=f'rotate({fmt(a)} {fmt(px)} {fmt(py)})', opacity=0.9)
    return svg(view, s, defs)

def finish_animation():
    rnd = random.Random(41)
    s = ''
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        if 40 < x < 600 and 90 < y < 400:
            continue
        if y > 385 and (x < 135 or x > 462):  # the in-level bar's buttons stay clear
            continue
        c = rnd.choice(['#ff3b30', '#ffd60a', '#34c759', '#32ade6', '#af52de', '#ff9500'])
        if rnd.random() < 0.35:
            s += star(x, y, rnd.uniform(5, 9), fill=c, sw=1.5, shine=False)
        else:
            s += rect(x, y, 7, 4, 1, fill=c, stroke=OUT, stroke_width=1, transform=f'rotate({fmt(rnd.uniform(0, 180))} {fmt(x)} {fmt(y)})')
    s += path('M150 14 L490 14 L476 40 L490 66 L150 66 L164 40 Z', fill='#e0492a', stroke=OUT, stroke_width=3, stroke_linejoin='round')
    s += lettering('THE END', 320, 40, 30, fill='#ffd21f', weight=2.2, border=1.3)
    s += lettering('THANK YOU FOR PLAYING!', 320, 420, 16, fill='#ffffff', weight=2.2, border=1.3)
    return svg((0, 0, W, H), s)

def CLIPS():
    return []

def build(root):
    write(root, 'gfx_backgroundMenu.svg', menu_background())
    write(root, 'gfx_menuStar.svg', sunburst())
    write(root, 'gfx_menuFront.svg', menu_front())
    write(root, 'gfx_menuRightTopTree.svg', menu_tree_left_top())
    write(root, 'gfx_menuTreeDownRight.svg', menu_tree_down_right())
    write(root, 'gfx_menuGrobbleRightEye.svg', eyes_closed_overlay(LEAF_DARK))
    write(root, 'gfx_menuGrobbleLeftEye.svg', eyes_closed_overlay(LEAF_DARK))
    write(root, 'gfx_gameName.svg', game_name())
    write(root, 'gfx_panelCredits.svg', credits_panel())
    write(root, 'gfx_backgroundScreenLevels.svg', level_select_background())
    write(root, 'gfx_backgroundLevelFinish.svg', level_finish_background())
    write(root, 'gfx_levelFinishScreenLeftPalm.svg', finish_left_palm())
    write(root, 'gfx_levelFinishScreenRightPalm.svg', finish_right_palm())
    write(root, 'gfx_levelFinishScreenPalmDown.svg', finish_bush_left())
    write(root, 'gfx_levelFinishScreenBushRight.svg', finish_bush_right())
    write(root, 'gfx_levelFinishScreenEyeBlue.svg', eyes_closed_overlay(LEAF_DARK))
    write(root, 'gfx_levelFinishScreenEyeYellow.svg', eyes_closed_overlay(LEAF_DARK))
    write(root, 'gfx_panelLeft.svg', strip((-240, 0, 240, H), False))
    write(root, 'gfx_panelRight.svg', strip((0, 0, 240, H), False))
    write(root, 'gfx_panelTop.svg', strip((0, -240, W, 240), True))
    write(root, 'gfx_panelBottom.svg', strip((0, 0, W, 240), True))
    write(root, 'gfx_finishAnimation.svg', finish_animation())
