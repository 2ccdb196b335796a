"""Terrain materials: the repeating wood and hot-surface tiles, their primitive pictures
(square and triangle drawn at three quarters of the picture, the circle filling it),
the finish-line rainbow bands and the splash burst."""
import math
import random
from svgkit import *

WOOD_LIGHT, WOOD_MID, WOOD_DARK = '#e0a463', '#c27f43', '#8a5226'
HOT_LIGHT, HOT_MID, HOT_DARK = '#ffd23a', '#ff6a13', '#b3140c'

def wave_line(y0, amp, phase, x0=0, x1=60, period=60, n=24):
    pts = []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        pts.append((x, y0 + amp * math.sin(2 * math.pi * x / period + phase)))
    return 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in pts)

def wood_tile():
    defs = lin('p', [(0, WOOD_LIGHT), (1, WOOD_MID)])
    s = rect(0, 0, 60, 30, fill='url(#p)') + rect(0, 30, 60, 30, fill='url(#p)')
    for y0, a, ph, w in [(7, 1.5, 0.3, 1.2), (14, 2, 1.9, 1.0), (22, 1.2, 4.0, 1.2), (37, 1.8, 2.5, 1.2),
                         (44, 1.4, 5.1, 1.0), (52, 2.2, 0.9, 1.2)]:
        s += path(wave_line(y0, a, ph), fill='none', stroke=WOOD_DARK, stroke_width=w, opacity=0.55)
    s += ellipse(40, 45, 4, 2.2, fill='none', stroke=WOOD_DARK, stroke_width=1.2, opacity=0.7)
    s += ellipse(40, 45, 1.5, 0.8, fill=WOOD_DARK, opacity=0.7)
    # plank seams: one at the top edge (the tile above closes it) and one in the middle
    s += rect(0, 0, 60, 1.5, fill='#6b3b18', opacity=0.8) + rect(0, 29.25, 60, 1.5, fill='#6b3b18', opacity=0.8)
    s += rect(0, 1.5, 60, 1.2, fill='#ffffff', opacity=0.18) + rect(0, 30.75, 60, 1.2, fill='#ffffff', opacity=0.18)
    # the short end seam of each plank (offset between the planks)
    s += rect(17, 1, 1.4, 29, fill='#6b3b18', opacity=0.6) + rect(47, 30, 1.4, 30, fill='#6b3b18', opacity=0.6)
    return svg((0, 0, 60, 60), s, defs)

def hot_tile():
    rnd = random.Random(7)
    defs = rad('b', [(0, HOT_LIGHT, 0.95), (0.45, HOT_MID, 0.7), (1, HOT_MID, 0)])
    s = rect(0, 0, 60, 60, fill=HOT_DARK)
    blobs = [(rnd.uniform(0, 60), rnd.uniform(0, 60), rnd.uniform(7, 13)) for _ in range(7)]
    for bx, by, r in blobs:
        for dx in (-60, 0, 60):
            for dy in (-60, 0, 60):
                x, y = bx + dx, by + dy
                if -r < x < 60 + r and -r < y < 60 + r:
                    s += circle(x, y, r, fill='url(#b)')
    # glowing cracks that run across the tile and continue on the next one
    for y0, a, ph in [(12, 4, 0.4), (41, 5, 2.8)]:
        s += path(wave_line(y0, a, ph), fill='none', stroke=HOT_MID, stroke_width=2.6, stroke_linecap='round')
        s += path(wave_line(y0, a, ph), fill='none', stroke=HOT_LIGHT, stroke_width=1.0, stroke_linecap='round')
    return svg((0, 0, 60, 60), s, defs)

def chords_in(shape, ys):
    """Horizontal grain lines clipped by hand to a primitive (nanosvg has no clip paths)."""
    out = []
    for y in ys:
        if shape == 'square':
            out.append((-20.5, y, 20.5))
        elif shape == 'circle':
            h = 27 ** 2 - y ** 2
            if h > 4:
                w = math.sqrt(h)
                out.append((-w, y, w))
        else:  # triangle apex (0, -22.5), base at 22.5
            f = (y + 22.5) / 45
            if 0.1 < f < 0.95:
                w = 22.5 * f - 2.5
                out.append((-w, y, w))
    return out

def primitive(shape, material):
    if material == 'wood':
        defs = lin('g', [(0, WOOD_LIGHT), (1, WOOD_MID)])
        stroke, sw = OUT, 2
    else:
        defs = rad('g', [(0, HOT_LIGHT), (0.55, HOT_MID), (1, HOT_DARK)], 0.45, 0.4, 0.65)
        stroke, sw = '#880000', 2
    if shape == 'square':
        base = rect(-22.5, -22.5, 45, 45, 3, fill='url(#g)', stroke=stroke, stroke_width=sw)
    elif shape == 'circle':
        base = circle(0, 0, 29, fill='url(#g)', stroke=stroke, stroke_width=sw)
    else:
        base = poly([(0, -22.5), (22.5, 22.5), (-22.5, 22.5)], fill='url(#g)', stroke=stroke, stroke_width=sw,
                    stroke_linejoin='round')
    s = ''
    if material == 'wood':
        # a soft shadow in the transparent margin, then the piece with its grain
        if shape != 'circle':
            s += group(base.replace('url(#g)', '#000000'), 'translate(1.5 2)', opacity=0.18)
        s += base
        ys = [-14, -6, 3, 11, 18] if shape != 'circle' else [-18, -9, 0, 9, 18]
        for i, (x0, y, x1) in enumerate(chords_in(shape, ys)):
            s += path(wave_line(y, 1.2, i * 1.7, x0, x1, 30, 10), fill='none', stroke=WOOD_DARK, stroke_width=1, opacity=0.6)
        if shape == 'circle':
            s += circle(0, 0, 6, fill='none', stroke=WOOD_DARK, stroke_width=1.2, opacity=0.6)
            s += circle(0, 0, 13, fill='none', stroke=WOOD_DARK, stroke_width=1, opacity=0.4)
            s += circle(0, 0, 20, fill='none', stroke=WOOD_DARK, stroke_width=1, opacity=0.35)
    else:
        if shape != 'circle':
            s += group(base.replace('url(#g)', '#ff4000'), 'scale(1.12)', opacity=0.25)  # heat glow around it
        s += base
        for x0, y, x1 in chords_in(shape, [-6, 10]):
            s += path(wave_line(y, 2, y, x0 + 2, x1 - 2, 20, 10), fill='none', stroke=HOT_LIGHT, stroke_width=1.4,
                      stroke_linecap='round', opacity=0.9)
    return svg((-30, -30, 60, 60), s, defs)

BANDS = ['#ff3b30', '#ff9500', '#ffd60a', '#34c759', '#32ade6', '#af52de']

# The filled part of the finish band glows: the same hues, lit up (each at least as light and as saturated as its
# band), at full opacity, in a warm halo.
BANDS_LIT = ['#ff5a3c', '#ffb52e', '#fff23d', '#52f07a', '#4dd2ff', '#cf70ff']

def rainbow(bright):
    s = defs = ''
    if bright:
        defs = lin('halo', [(0, '#fff07a', 0.15), (0.2, '#fff07a', 0.95), (0.8, '#fff07a', 0.95), (1, '#fff07a', 0.15)])
        s += rect(-320, -8, 640, 16, 0, fill='url(#halo)')
        cols = BANDS_LIT
    else:
        cols = BANDS
    for i, c in enumerate(cols):
        s += rect(-320, -6 + 2 * i, 640, 2.1, fill=c, opacity=1 if bright else 0.85)
    s += rect(-320, -6, 640, 1, fill='#ffffff', opacity=0.55 if bright else 0.3)
    if bright:
        s += rect(-320, -0.5, 640, 1, fill='#ffffff', opacity=0.35)  # a lit core
    return svg((-320, -8, 640, 16), s, defs)

def splash(frame, n):
    t = (frame + 1) / n
    rnd = random.Random(3)
    s = ''
    s += circle(0, 0, 6 + 14 * t, fill=HOT_LIGHT, opacity=max(0, 0.9 - t))
    s += circle(0, 0, 3 + 8 * t, fill='#ffffff', opacity=max(0, 0.8 - 1.2 * t))
    for i in range(9):
        a = 2 * math.pi * i / 9 + rnd.uniform(-0.2, 0.2)
        d = (5 + 22 * t) * rnd.uniform(0.8, 1.1)
        r = max(0.8, (4.5 - 3.2 * t) * rnd.uniform(0.8, 1.2))
        x, y = d * math.cos(a), d * math.sin(a)
        tail = f'M{fmt(x * 0.6)} {fmt(y * 0.6)} L{fmt(x)} {fmt(y)}'
        s += path(tail, stroke=HOT_MID, stroke_width=r * 1.2, stroke_linecap='round', opacity=0.8)
        s += circle(x, y, r, fill=HOT_LIGHT if i % 2 else HOT_MID, stroke='#880000', stroke_width=0.8)
    for i in range(4):  # smoke puffs
        a = 2 * math.pi * (i + 0.5) / 4
        d = 8 + 12 * t
        s += circle(d * math.cos(a), d * math.sin(a) - 6 * t, 3 + 5 * t, fill='#888888', opacity=0.35 * (1 - t))
    return svg((-32, -32, 64, 64), s)

SPLASH_FRAMES = 5

def CLIPS():
    return ['gfx_splash']

def build(root):
    write(root, 'gfx_wood.svg', wood_tile())
    write(root, 'gfx_eraser.svg', hot_tile())
    for shape, cap in (('square', 'Square'), ('circle', 'Circle'), ('triangle', 'Triangle')):
        write(root, f'gfx_wood{cap}.svg', primitive(shape, 'wood'))
        write(root, f'gfx_eraser{cap}.svg', primitive(shape, 'hot'))
    write(root, 'gfx_rainbow.svg', rainbow(False))
    write(root, 'gfx_rainbowProgress.svg', rainbow(True))
    for i in range(SPLASH_FRAMES):
        write(root, f'gfx_splash/{i + 1:02d}.svg', splash(i, SPLASH_FRAMES))
