"""Small SVG writer shared by the picture generators.

The client decodes SVG with SDL2_image, whose parser (nanosvg) knows paths,
basic shapes, groups with transforms, opacity and linear/radial gradients,
but no <text>, <use>, patterns, filters, masks or clip paths. Everything
here keeps to that subset: letters are glyph outlines taken from the Noto
fonts and turned into path data, glows are radial gradients that fade to
transparent, and patterns are repeated shapes.
"""

import math
import os

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

NOTO = os.environ.get("NOTO_DIR", "/usr/share/fonts/truetype/noto")


def f(v):
    """Number text with at most two decimals and no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Font:
    _cache = {}

    def __init__(self, name):
        self.tt = TTFont(os.path.join(NOTO, name))
        self.gs = self.tt.getGlyphSet()
        self.cmap = self.tt.getBestCmap()
        self.upm = self.tt["head"].unitsPerEm
        self.hmtx = self.tt["hmtx"]
        os2 = self.tt["OS/2"]
        self.cap = getattr(os2, "sCapHeight", 0) or self.upm * 0.7

    @classmethod
    def get(cls, name):
        if name not in cls._cache:
            cls._cache[name] = Font(name)
        return cls._cache[name]

    def width(self, s, size, spacing=0.0):
        w = 0.0
        for ch in s:
            g = self.cmap.get(ord(ch), ".notdef")
            w += self.hmtx[g][0] * size / self.upm + spacing
        return w - spacing if s else 0.0

    def path(self, s, size, x, y, anchor="middle", spacing=0.0):
        """Path data of s with its baseline at y. anchor: start, middle, end.
        Returns (d, width)."""
        w = self.width(s, size, spacing)
        if anchor == "middle":
            x -= w / 2
        elif anchor == "end":
            x -= w
        k = size / self.upm
        pen = SVGPathPen(self.gs, ntos=f)
        for ch in s:
            g = self.cmap.get(ord(ch), ".notdef")
            self.gs[g].draw(TransformPen(pen, (k, 0, 0, -k, x, y)))
            x += self.hmtx[g][0] * k + spacing
        return pen.getCommands(), w

    def cap_height(self, size):
        return self.cap * size / self.upm


SANS = "NotoSans-Bold.ttf"
SERIF = "NotoSerifDisplay-Bold.ttf"


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append(f'{k}="{v}"')
    return (" " + " ".join(out)) if out else ""


class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    # ---- paint servers -------------------------------------------------
    def _id(self, kind):
        self.n += 1
        return f"{kind}{self.n}"

    @staticmethod
    def _stops(stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            extra = f' stop-opacity="{f(op)}"' if op != 1 else ""
            out.append(f'<stop offset="{f(off)}" stop-color="{col}"{extra}/>')
        return "".join(out)

    # Coordinates of box-relative gradients are written as percentages:
    # nanosvg reads plain numbers there as pixels, not fractions of the box.
    @staticmethod
    def _c(v, user):
        return f(v) if user else f(v * 100) + "%"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = self._id("l")
        c = lambda v: self._c(v, user)
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{c(x1)}" y1="{c(y1)}" x2="{c(x2)}" y2="{c(y2)}"{units}>'
            f"{self._stops(stops)}</linearGradient>")
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, user=False, fx=None, fy=None):
        gid = self._id("r")
        c = lambda v: self._c(v, user)
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        foc = ""
        if fx is not None:
            foc = f' fx="{c(fx)}" fy="{c(fy)}"'
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{c(cx)}" cy="{c(cy)}" r="{c(r)}"{foc}{units}>'
            f"{self._stops(stops)}</radialGradient>")
        return f"url(#{gid})"

    # ---- shapes --------------------------------------------------------
    def add(self, s):
        self.body.append(s)
        return self

    def rect(self, x, y, w, h, rx=0, **kw):
        self.add(f'<rect{attrs(x=float(x), y=float(y), width=float(w), height=float(h), rx=float(rx) if rx else None, **kw)}/>')

    def circle(self, cx, cy, r, **kw):
        self.add(f'<circle{attrs(cx=float(cx), cy=float(cy), r=float(r), **kw)}/>')

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add(f'<ellipse{attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw)}/>')

    def path(self, d, **kw):
        self.add(f'<path d="{d}"{attrs(**kw)}/>')

    def poly(self, pts, **kw):
        self.add(f'<polygon points="{" ".join(f"{f(x)},{f(y)}" for x, y in pts)}"{attrs(**kw)}/>')

    def line(self, x1, y1, x2, y2, **kw):
        self.add(f'<line{attrs(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **kw)}/>')

    def g(self, transform=None, **kw):
        self.add(f"<g{attrs(transform=transform, **kw)}>")

    def end(self):
        self.add("</g>")

    def text(self, s, x, y, size, fill, font=SANS, anchor="middle", spacing=0.0,
             stroke=None, stroke_width=0, shadow=None, shadow_dy=None, **kw):
        """Letters as outlines. stroke draws an outline under the fill;
        shadow draws a dark copy shifted down."""
        fnt = Font.get(font)
        d, w = fnt.path(s, size, x, y, anchor, spacing)
        if shadow:
            dy = shadow_dy if shadow_dy is not None else max(1.5, size * 0.06)
            sd, _ = fnt.path(s, size, x, y + dy, anchor, spacing)
            self.path(sd, fill=shadow, stroke=shadow if stroke_width else None,
                      stroke_width=float(stroke_width) if stroke_width else None,
                      stroke_linejoin="round", opacity=0.6)
        if stroke and stroke_width:
            self.path(d, fill=stroke, stroke=stroke, stroke_width=float(stroke_width),
                      stroke_linejoin="round")
        self.path(d, fill=fill, **kw)
        return w

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n')
        defs = ("<defs>" + "\n".join(self.defs) + "</defs>\n") if self.defs else ""
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(head + defs + "\n".join(self.body) + "\n</svg>\n")


# ---- colour sets --------------------------------------------------------

GOLD = [(0, "#fff6c8"), (0.35, "#f7d36b"), (0.6, "#d9a530"), (1, "#8a5a12")]
GOLD_H = [(0, "#8a5a12"), (0.25, "#e8b84a"), (0.5, "#fff3b8"), (0.75, "#e0ab3a"), (1, "#8a5a12")]
FELT = [(0, "#17925a"), (0.55, "#0c6b40"), (1, "#04331d")]
RED = [(0, "#ff5a5f"), (0.5, "#c4161c"), (1, "#5e0509")]
PURPLE = [(0, "#8a3fb8"), (0.5, "#4b1670"), (1, "#1c0730")]
DARK = "#14081f"


# ---- geometry -----------------------------------------------------------

def pol(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        pts.append(pol(cx, cy, r, rot + i * 180 / n))
    return pts


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{f(x + r)} {f(y)}H{f(x + w - r)}A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + r)}"
            f"V{f(y + h - r)}A{f(r)} {f(r)} 0 0 1 {f(x + w - r)} {f(y + h)}H{f(x + r)}"
            f"A{f(r)} {f(r)} 0 0 1 {f(x)} {f(y + h - r)}V{f(y + r)}A{f(r)} {f(r)} 0 0 1 {f(x + r)} {f(y)}Z")


def ring_d(cx, cy, r1, r2):
    """An annulus as one path (even-odd)."""
    def c(r):
        return (f"M{f(cx - r)} {f(cy)}A{f(r)} {f(r)} 0 1 0 {f(cx + r)} {f(cy)}"
                f"A{f(r)} {f(r)} 0 1 0 {f(cx - r)} {f(cy)}Z")
    return c(r1) + c(r2)


def heart_d(cx, cy, s):
    """Heart of width about s centred at (cx, cy)."""
    k = s / 100
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    return (f"M{P(0, 45)}C{P(-10, 32)} {P(-50, 8)} {P(-50, -18)}C{P(-50, -40)} {P(-30, -50)} {P(-20, -50)}"
            f"C{P(-8, -50)} {P(0, -40)} {P(0, -30)}C{P(0, -40)} {P(8, -50)} {P(20, -50)}"
            f"C{P(30, -50)} {P(50, -40)} {P(50, -18)}C{P(50, 8)} {P(10, 32)} {P(0, 45)}Z")


def spade_d(cx, cy, s):
    k = s / 100
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    return (f"M{P(0, -50)}C{P(10, -32)} {P(50, -10)} {P(50, 14)}C{P(50, 32)} {P(34, 40)} {P(22, 40)}"
            f"C{P(12, 40)} {P(5, 34)} {P(3, 28)}C{P(5, 40)} {P(10, 46)} {P(18, 52)}L{P(-18, 52)}"
            f"C{P(-10, 46)} {P(-5, 40)} {P(-3, 28)}C{P(-5, 34)} {P(-12, 40)} {P(-22, 40)}"
            f"C{P(-34, 40)} {P(-50, 32)} {P(-50, 14)}C{P(-50, -10)} {P(-10, -32)} {P(0, -50)}Z")


def diamond_d(cx, cy, s):
    k = s / 100
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    return (f"M{P(0, -52)}Q{P(18, -22)} {P(40, 0)}Q{P(18, 22)} {P(0, 52)}"
            f"Q{P(-18, 22)} {P(-40, 0)}Q{P(-18, -22)} {P(0, -52)}Z")


def club_d(cx, cy, s):
    k = s / 100
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    r = 21 * k

    def circ(x, y):
        x0, y0 = cx + x * k, cy + y * k
        return (f"M{f(x0 - r)} {f(y0)}A{f(r)} {f(r)} 0 1 0 {f(x0 + r)} {f(y0)}"
                f"A{f(r)} {f(r)} 0 1 0 {f(x0 - r)} {f(y0)}Z")
    stem = (f"M{P(-4, 5)}C{P(-4, 30)} {P(-10, 44)} {P(-20, 52)}L{P(20, 52)}"
            f"C{P(10, 44)} {P(4, 30)} {P(4, 5)}Z")
    return circ(0, -27) + circ(-24, 10) + circ(24, 10) + f"M{P(-10, -10)}L{P(10, -10)}L{P(10, 14)}L{P(-10, 14)}Z" + stem


SUITS = {"heart": heart_d, "spade": spade_d, "diamond": diamond_d, "club": club_d}


CROWN_TIPS = [(-52, -18), (-22, -30), (0, -40), (22, -30), (52, -18)]


def crown_d(cx, cy, w):
    """A five-point crown w wide; (cx, cy) is its middle, base at cy + w/4."""
    k = w / 100
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    return (f"M{P(-44, 25)}L{P(-52, -18)}L{P(-30, 0)}L{P(-22, -30)}L{P(-8, -4)}L{P(0, -40)}"
            f"L{P(8, -4)}L{P(22, -30)}L{P(30, 0)}L{P(52, -18)}L{P(44, 25)}Z")


def crown(doc, cx, cy, w, fill, stroke="#5a3505", gem="#d0142a"):
    """Crown with balls on its tips, a band and three gems."""
    k = w / 100
    doc.path(crown_d(cx, cy, w), fill=fill, stroke=stroke, stroke_width=max(1.0, 2.5 * k),
             stroke_linejoin="round")
    for x, y in CROWN_TIPS:
        doc.circle(cx + x * k, cy + y * k, 6 * k, fill=fill, stroke=stroke, stroke_width=max(0.8, 2 * k))
    doc.rect(cx - 46 * k, cy + 14 * k, 92 * k, 13 * k, rx=3 * k, fill=fill, stroke=stroke,
             stroke_width=max(0.8, 2 * k))
    for x, c in ((-26, "#1f7ad6"), (0, gem), (26, "#1f9d4f")):
        doc.circle(cx + x * k, cy + 20.5 * k, 4.2 * k, fill=c, stroke="#fff3c0", stroke_width=max(0.5, 1 * k))


# ---- clipping by hand (nanosvg has no clip paths) -------------------------

def rrect_poly(x, y, w, h, r, steps=6):
    """Convex polygon close to a rounded rectangle."""
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(steps + 1):
            pts.append(pol(cx, cy, r, a0 + 90 * i / steps))
    return pts


def _side(a, b, p, sign):
    return sign * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0


def _orient(poly):
    area = sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly)))
    return 1 if area > 0 else -1


def clip_convex(subject, clip):
    """Sutherland-Hodgman: the part of polygon subject inside convex clip."""
    sign = _orient(clip)
    outp = list(subject)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        inp, outp = outp, []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if _side(a, b, e, sign):
                if not _side(a, b, s, sign):
                    outp.append(_cross(s, e, a, b))
                outp.append(e)
            elif _side(a, b, s, sign):
                outp.append(_cross(s, e, a, b))
            s = e
    return outp


def _cross(p1, p2, a, b):
    x1, y1 = p1
    x2, y2 = p2
    x3, y3 = a
    x4, y4 = b
    den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    if den == 0:
        return p2
    t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
    return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))


def clip_segment(p1, p2, clip):
    """Cyrus-Beck: the part of segment p1-p2 inside convex clip, or None."""
    sign = _orient(clip)
    t0, t1 = 0.0, 1.0
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        # inside when sign * cross(b - a, p - a) >= 0
        ex, ey = b[0] - a[0], b[1] - a[1]
        num = sign * (ex * (p1[1] - a[1]) - ey * (p1[0] - a[0]))
        den = sign * (ex * dy - ey * dx)
        if den == 0:
            if num < 0:
                return None
            continue
        t = -num / den
        if den > 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    return ((p1[0] + t0 * dx, p1[1] + t0 * dy), (p1[0] + t1 * dx, p1[1] + t1 * dy))
