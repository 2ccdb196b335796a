"""Small helpers for writing the game's SVG pictures: shapes, stars, and a stroked lettering
used wherever a picture carries words or digits (the pictures hold no <text>)."""
import math
import os

OUT = '#331100'  # outline colour of the game's art

def svg(view, body, defs=''):
    x, y, w, h = view
    d = f'<defs>{defs}</defs>' if defs else ''
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="{fmt(x)} {fmt(y)} {fmt(w)} {fmt(h)}">{d}{body}</svg>\n')

def fmt(v):
    if isinstance(v, str):
        return v
    s = f'{v:.2f}'.rstrip('0').rstrip('.')
    return '0' if s == '-0' else s

def write(root, name, text):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)

def attrs(**kw):
    return ''.join(f' {k.replace("_", "-")}="{fmt(v)}"' for k, v in kw.items() if v is not None)

def rect(x, y, w, h, r=0, **kw):
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(r)}" ry="{fmt(r)}"{attrs(**kw)}/>'

def circle(cx, cy, r, **kw):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{attrs(**kw)}/>'

def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"{attrs(**kw)}/>'

def path(d, **kw):
    return f'<path d="{d}"{attrs(**kw)}/>'

def poly(points, close=True, **kw):
    d = 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in points) + (' Z' if close else '')
    return path(d, **kw)

def group(body, transform=None, **kw):
    t = f' transform="{transform}"' if transform else ''
    return f'<g{t}{attrs(**kw)}>{body}</g>'

def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = ''.join(f'<stop offset="{fmt(o)}" stop-color="{c}"' + (f' stop-opacity="{fmt(a)}"' if a is not None else '') + '/>'
                for o, c, *rest in stops for a in [rest[0] if rest else None])
    pc = lambda v: fmt(v * 100) + '%'
    return (f'<linearGradient id="{id_}" x1="{pc(x1)}" y1="{pc(y1)}" x2="{pc(x2)}" y2="{pc(y2)}">{s}</linearGradient>')

def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = ''.join(f'<stop offset="{fmt(o)}" stop-color="{c}"' + (f' stop-opacity="{fmt(a)}"' if a is not None else '') + '/>'
                for o, c, *rest in stops for a in [rest[0] if rest else None])
    pc = lambda v: fmt(v * 100) + '%'
    f = (f' fx="{pc(fx)}" fy="{pc(fy)}"' if fx is not None else '')
    return f'<radialGradient id="{id_}" cx="{pc(cx)}" cy="{pc(cy)}" r="{pc(r)}"{f}>{s}</radialGradient>'

def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

def star(cx, cy, ro, fill='#ffd21f', stroke=OUT, sw=2, ri=None, shine=True):
    ri = ri if ri is not None else ro * 0.5
    s = poly(star_points(cx, cy, ro, ri), fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin='round')
    if shine:
        s += poly(star_points(cx - ro * 0.08, cy - ro * 0.12, ro * 0.45, ri * 0.42), fill='#fff6b0', opacity=0.7)
    return s

# ---- stroked lettering: glyphs on a 6 x 10 box, y down ----
GLYPHS = {
    '0': 'M3 0 C-0.6 0 -0.6 10 3 10 C6.6 10 6.6 0 3 0 Z',
    '1': 'M1.2 2 L3.4 0 L3.4 10 M1.2 10 L5.4 10',
    '2': 'M0.6 2.4 C1 -0.6 6 -0.6 5.6 2.8 C5.3 5 1 7 0.4 10 L5.8 10',
    '3': 'M0.6 1 C3 -0.8 6.2 0.6 5.2 3 C4.6 4.4 3 4.7 2.2 4.8 C4.6 4.8 6.2 6.2 5.6 8.2 C4.8 10.6 1.6 10.6 0.4 9',
    '4': 'M4.4 10 L4.4 0 L0.2 6.8 L6 6.8',
    '5': 'M5.4 0.2 L1 0.2 L0.6 4.6 C3 3.4 6.2 4 5.8 7 C5.4 10.6 1.6 10.6 0.4 9',
    '6': 'M5 0.6 C2 -0.6 0.2 2.6 0.4 6.4 C0.6 10.8 5.8 10.6 5.8 7 C5.8 3.8 1.6 3.6 0.5 6',
    '7': 'M0.3 0.2 L5.8 0.2 L2.4 10',
    '8': 'M3 4.8 C-0.4 4.4 0.4 0 3 0 C5.6 0 6.4 4.4 3 4.8 C-0.6 5.2 0 10 3 10 C6 10 6.6 5.2 3 4.8 Z',
    '9': 'M5.5 4 C4.4 6.4 0.2 6.2 0.2 3 C0.2 -0.6 5.6 -0.8 5.6 3.6 C5.8 7.4 4 10.6 1 9.4',
    'A': 'M0.2 10 L3 0 L5.8 10 M1.2 6.6 L4.8 6.6',
    'B': 'M0.6 10 L0.6 0 L3.4 0 C6 0 6 4.8 3.4 4.8 L0.6 4.8 M3.4 4.8 C6.6 4.8 6.6 10 3.4 10 L0.6 10',
    'C': 'M5.6 1.6 C4 -0.6 0.2 -0.2 0.2 5 C0.2 10.2 4 10.6 5.6 8.4',
    'D': 'M0.6 0 L0.6 10 L2.6 10 C6.6 10 6.6 0 2.6 0 Z',
    'E': 'M5.4 0 L0.6 0 L0.6 10 L5.4 10 M0.6 4.9 L4.4 4.9',
    'F': 'M5.4 0 L0.6 0 L0.6 10 M0.6 4.9 L4.4 4.9',
    'G': 'M5.6 1.6 C4 -0.6 0.2 -0.2 0.2 5 C0.2 10.6 5.8 10.6 5.8 6 L3.4 6',
    'H': 'M0.6 0 L0.6 10 M5.4 0 L5.4 10 M0.6 5 L5.4 5',
    'I': 'M3 0 L3 10 M1.2 0 L4.8 0 M1.2 10 L4.8 10',
    'J': 'M4.6 0 L4.6 7 C4.6 10.6 0.4 10.6 0.4 7.6',
    'K': 'M0.6 0 L0.6 10 M5.4 0 L0.8 6 M2.4 4 L5.6 10',
    'L': 'M0.8 0 L0.8 10 L5.4 10',
    'M': 'M0.3 10 L0.8 0 L3 6 L5.2 0 L5.7 10',
    'N': 'M0.6 10 L0.6 0 L5.4 10 L5.4 0',
    'O': 'M3 0 C-0.8 0 -0.8 10 3 10 C6.8 10 6.8 0 3 0 Z',
    'P': 'M0.6 10 L0.6 0 L3.2 0 C6.2 0 6.2 5.4 3.2 5.4 L0.6 5.4',
    'Q': 'M3 0 C-0.8 0 -0.8 10 3 10 C6.8 10 6.8 0 3 0 Z M3.6 7 L5.8 10',
    'R': 'M0.6 10 L0.6 0 L3.2 0 C6.2 0 6.2 5.4 3.2 5.4 L0.6 5.4 M2.8 5.4 L5.6 10',
    'S': 'M5.4 1.4 C4 -0.6 0.4 0 0.6 2.6 C0.8 5 5.4 4.6 5.6 7.4 C5.8 10.4 1.6 10.6 0.4 8.6',
    'T': 'M0.2 0 L5.8 0 M3 0 L3 10',
    'U': 'M0.6 0 L0.6 7 C0.6 10.6 5.4 10.6 5.4 7 L5.4 0',
    'V': 'M0.2 0 L3 10 L5.8 0',
    'W': 'M0 0 L1.4 10 L3 3.6 L4.6 10 L6 0',
    'X': 'M0.4 0 L5.6 10 M5.6 0 L0.4 10',
    'Y': 'M0.2 0 L3 5 L5.8 0 M3 5 L3 10',
    'Z': 'M0.4 0 L5.6 0 L0.4 10 L5.6 10',
    '!': 'M3 0 L3 6.4 M3 9.6 L3 9.7',
    '-': 'M1.2 5 L4.8 5',
    '.': 'M3 9.6 L3 9.7',
    ' ': '',
}
ADVANCE = 7.6

def text_width(s, h):
    return (len(s) * ADVANCE - (ADVANCE - 6)) * h / 10

def lettering(s, x, y, h, fill='#ffffff', outline=OUT, weight=1.7, border=1.2, anchor='middle'):
    """Stroked letters of height h; (x, y) is the centre (anchor middle) or the left end of the
    text's vertical middle (anchor start)."""
    k = h / 10
    w = text_width(s, h)
    x0 = x - w / 2 if anchor == 'middle' else x
    glyphs = ''
    for i, ch in enumerate(s.upper()):
        d = GLYPHS[ch]
        if d:
            glyphs += f'<path transform="translate({fmt(i * ADVANCE)} 0)" d="{d}"/>'
    t = f'translate({fmt(x0)} {fmt(y - h / 2)}) scale({fmt(k)})'
    out = ''
    if outline:
        out += group(glyphs, t, fill='none', stroke=outline, stroke_width=weight + 2 * border,
                     stroke_linecap='round', stroke_linejoin='round')
    out += group(glyphs, t, fill='none', stroke=fill, stroke_width=weight,
                 stroke_linecap='round', stroke_linejoin='round')
    return out
