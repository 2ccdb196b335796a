"""The active objects: bodies (drawn for 90 x 90, origin at the centre) and their faces."""
import math
from svgkit import *

BODY_VIEW = (-45, -45, 90, 90)

BODIES = {
    # name: (shape, light, dark, id)
    'gfx_square30': ('square', '#ffc94a', '#f07d10'),
    'gfx_square30_2': ('square', '#a6e85a', '#46a11e'),
    'gfx_squareStretch': ('square', '#ff9fd0', '#d9468f'),
    'gfx_circle30': ('circle', '#7fdcff', '#1f8fdc'),
    'gfx_triangle30': ('triangle', '#cfa0ff', '#7a44d4'),
}

def body(shape, light, dark):
    defs = lin('g', [(0, light), (1, dark)]) + rad('h', [(0, '#ffffff', 0.75), (1, '#ffffff', 0)], 0.5, 0.5, 0.5)
    if shape == 'square':
        s = rect(-43.5, -43.5, 87, 87, 16, fill='url(#g)', stroke=OUT, stroke_width=3)
        s += rect(-36, 26, 72, 12, 6, fill=dark, opacity=0.35)
        s += ellipse(-20, -26, 16, 9, fill='url(#h)')
    elif shape == 'circle':
        s = circle(0, 0, 43.5, fill='url(#g)', stroke=OUT, stroke_width=3)
        s += path('M-30 26 Q0 44 30 26 Q0 36 -30 26 Z', fill=dark, opacity=0.35)
        s += ellipse(-17, -24, 15, 9, fill='url(#h)', transform='rotate(-25 -17 -24)')
    else:
        pts = [(0, -42), (43, 43.5), (-43, 43.5)]
        s = poly(pts, fill='url(#g)', stroke=OUT, stroke_width=3, stroke_linejoin='round')
        s += poly([(-36, 36), (36, 36), (39, 41), (-39, 41)], fill=dark, opacity=0.35)
        s += ellipse(-8, -14, 7, 12, fill='url(#h)', transform='rotate(25 -8 -14)')
    return svg(BODY_VIEW, s, defs)

# Face layout per character: vertical centre, size, style.
KINDS = {
    'square1': dict(dy=-2, k=1.0, style='round'),
    'square2': dict(dy=-2, k=1.0, style='brows'),
    'stretch': dict(dy=-2, k=1.0, style='oval'),
    'circle': dict(dy=0, k=0.95, style='round'),
    'triangle': dict(dy=16, k=0.72, style='brows'),
}

def eye_open(x, y, look=(1, 1), r=(9, 11)):
    s = ellipse(x, y, r[0], r[1], fill='#ffffff', stroke=OUT, stroke_width=2.2)
    s += circle(x + look[0] * 2, y + look[1] * 2, 5, fill=OUT)
    s += circle(x + look[0] * 2 - 1.8, y + look[1] * 2 - 2, 1.7, fill='#ffffff')
    return s

def eye_closed(x, y):
    return path(f'M{x-8} {y} Q{x} {y+6} {x+8} {y}', fill='none', stroke=OUT, stroke_width=2.6, stroke_linecap='round')

def eye_happy(x, y):
    return path(f'M{x-8} {y+3} Q{x} {y-8} {x+8} {y+3}', fill='none', stroke=OUT, stroke_width=3, stroke_linecap='round')

def eye_strain(x, y, side):
    d = 1 if side < 0 else -1
    return path(f'M{x-7*d} {y-6} L{x+6*d} {y} L{x-7*d} {y+6}', fill='none', stroke=OUT, stroke_width=3,
                stroke_linecap='round', stroke_linejoin='round')

def eye_cross(x, y):
    return path(f'M{x-6} {y-6} L{x+6} {y+6} M{x+6} {y-6} L{x-6} {y+6}', fill='none', stroke=OUT, stroke_width=3.2,
                stroke_linecap='round')

def brows(y, angry=0):
    return path(f'M-23 {y-14+angry} L-9 {y-17-angry} M23 {y-14+angry} L9 {y-17-angry}', fill='none', stroke=OUT,
                stroke_width=3, stroke_linecap='round')

def mouth_smile(y, w=10):
    return path(f'M{-w} {y} Q0 {y+9} {w} {y}', fill='none', stroke=OUT, stroke_width=2.8, stroke_linecap='round')

def mouth_open(y, w, h, tongue=True):
    s = path(f'M{-w} {y} Q0 {y+2*h} {w} {y} Z', fill='#7a1d12', stroke=OUT, stroke_width=2.4, stroke_linejoin='round')
    if tongue and h > 4:
        s += ellipse(0, y + h * 0.85, w * 0.45, h * 0.3, fill='#ff7b8a')
    return s

def mouth_talk(y, open_):
    if open_ < 0.15:
        return path(f'M-7 {y+2} L7 {y+2}', stroke=OUT, stroke_width=2.8, stroke_linecap='round')
    return ellipse(0, y + 2, 6 + 2 * open_, 2 + 7 * open_, fill='#7a1d12', stroke=OUT, stroke_width=2.4) + \
        (ellipse(0, y + 2 + 5 * open_, 4 * open_ + 1, 2 * open_ + 0.5, fill='#ff7b8a') if open_ > 0.4 else '')

def mouth_grit(y):
    s = rect(-12, y - 3, 24, 10, 4, fill='#ffffff', stroke=OUT, stroke_width=2.4)
    s += path(f'M-12 {y+2} L12 {y+2} M-4 {y-3} L-4 {y+7} M4 {y-3} L4 {y+7}', stroke=OUT, stroke_width=1.4)
    return s

def mouth_wavy(y):
    return path(f'M-12 {y} Q-8 {y-4} -4 {y} T4 {y} T12 {y}', fill='none', stroke=OUT, stroke_width=2.8, stroke_linecap='round') + \
        path(f'M2 {y+1} Q5 {y+9} 9 {y+2}', fill='#ff7b8a', stroke=OUT, stroke_width=1.8)

def face(kind, expr, t=0.0):
    """One frame of a face; t in [0, 1) is the frame's place in its animation."""
    K = KINDS[kind]
    st = K['style']
    ey = -6
    ex = 14 if st == 'oval' else 16
    er = (7, 11) if st == 'oval' else (9, 11)
    s = ''
    ox, oy = 0, 0
    if expr == 'normal':
        closed = t >= 0.92
        for x in (-ex, ex):
            s += eye_closed(x, ey) if closed else eye_open(x, ey, (1, 1), er)
        if st == 'brows':
            s += brows(ey)
        s += ellipse(0, 16, 5, 4, fill='#7a1d12', stroke=OUT, stroke_width=2.2) if st == 'oval' else mouth_smile(12)
        s += ellipse(-27, 10, 6, 3.5, fill='#ff6b6b', opacity=0.35) + ellipse(27, 10, 6, 3.5, fill='#ff6b6b', opacity=0.35)
    elif expr == 'high':
        ox = [0, 1, -1, 1, 0, -1][int(t * 6) % 6] * 0.8
        s += eye_strain(-ex, ey, -1) + eye_strain(ex, ey, 1)
        if st == 'brows':
            s += brows(ey, 3)
        s += mouth_grit(12)
        s += path('M30 -26 Q35 -17 30 -13 Q25 -17 30 -26 Z', fill='#9be3ff', stroke=OUT, stroke_width=1.6)
    elif expr == 'happy':
        phase = math.sin(t * 2 * math.pi)
        oy = -3 * abs(phase)
        for x in (-ex, ex):
            s += eye_happy(x, ey)
        s += mouth_open(9, 14, 8 + 3 * abs(phase))
        s += ellipse(-27, 8, 7, 4, fill='#ff6b6b', opacity=0.45) + ellipse(27, 8, 7, 4, fill='#ff6b6b', opacity=0.45)
    elif expr == 'talk':
        open_ = abs(math.sin(t * 2 * math.pi))
        for x in (-ex, ex):
            s += eye_open(x, ey, (0, -1), er)
        if st == 'brows':
            s += brows(ey, -2)
        s += mouth_talk(10, open_)
    elif expr == 'dying':
        for x in (-ex, ex):
            s += eye_cross(x, ey)
        s += mouth_wavy(14)
    k = K['k']
    return svg(BODY_VIEW, group(s, f'translate({fmt(ox)} {fmt(K["dy"] + oy)}) scale({fmt(k)})'))

FACES = {
    # name: (kind, expression, frames)
    'gfx_grobbleSquareFaceNormal_1': ('square1', 'normal', 40),
    'gfx_grobbleSquareFaceNormal_2': ('square2', 'normal', 44),
    'gfx_grobbleSquareFaceNormal_Stretch': ('stretch', 'normal', 48),
    'gfx_grobbleCircleFaceNormal_1': ('circle', 'normal', 42),
    'gfx_grobbleTriangleFaceNormal_1': ('triangle', 'normal', 46),
    'gfx_grobbleSquareFaceHigh_1': ('square1', 'high', 6),
    'gfx_grobbleSquareFaceHigh_2': ('square2', 'high', 6),
    'gfx_grobbleSquareFaceHigh_Stretch': ('stretch', 'high', 6),
    'gfx_grobbleCircleFaceHigh_1': ('circle', 'high', 6),
    'gfx_grobbleTriangleFaceHigh_1': ('triangle', 'high', 6),
    'gfx_faceHappySquare': ('square1', 'happy', 10),
    'gfx_faceHappyCircle': ('circle', 'happy', 10),
    'gfx_faceHappyTriangle': ('triangle', 'happy', 10),
    'gfx_faceSquare1Talk': ('square1', 'talk', 6),
    'gfx_faceSquare2Talk': ('square2', 'talk', 6),
    'gfx_faceSquare3Talk': ('stretch', 'talk', 6),
    'gfx_faceCircleTalk': ('circle', 'talk', 6),
    'gfx_faceTriangleTalk': ('triangle', 'talk', 6),
}
DYING = {
    'gfx_faceDyingSquare': 'square1',
    'gfx_faceDyingSquare_2': 'square2',
    'gfx_faceDyingSquare_Stretch': 'stretch',
    'gfx_faceDyingCircle': 'circle',
    'gfx_faceDyingTriangle': 'triangle',
}

def build(root):
    for name, (shape, light, dark) in BODIES.items():
        write(root, name + '.svg', body(shape, light, dark))
    for name, (kind, expr, n) in FACES.items():
        for i in range(n):
            write(root, f'{name}/{i + 1:02d}.svg', face(kind, expr, i / n))
    for name, kind in DYING.items():
        write(root, name + '.svg', face(kind, 'dying'))

def CLIPS():
    return list(FACES)
