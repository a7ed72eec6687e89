#!/usr/bin/python3
"""Draws the client's pictures as SVG under assets/images/.

Run from anywhere: /usr/bin/python3 assets/tools/make_images.py
Needs python3-fonttools and the Noto fonts (fonts-noto-core) for the letters,
which are stored as outlines so the SVGs carry no font dependency. The
output is committed; the build only copies it.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import (FELT, GOLD, GOLD_H, SANS, SERIF, SUITS, Doc, Font, clip_convex,  # noqa: E402
                    clip_segment, crown, diamond_d, f, heart_d, pol, rrect_d, rrect_poly, spade_d,
                    star_pts)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images")


def out(area, name):
    return os.path.join(ROOT, area, name + ".svg")


def fit(s, size, maxw, font=SANS, spacing=0.0):
    """The size at which s is at most maxw wide."""
    w = Font.get(font).width(s, size, spacing)
    return size if w <= maxw else size * maxw / w


def gold_text(d, s, x, y, size, font=SERIF, anchor="middle", spacing=0.0, outline="#2b1405", ow=None,
              stops=GOLD, maxw=None):
    """Gold letters with a dark outline and a drop shadow, readable on any
    background. The gradient runs over the cap height."""
    if maxw:
        size = fit(s, size, maxw, font, spacing)
    cap = Font.get(font).cap_height(size)
    grad = d.lin(stops, 0, y - cap, 0, y + size * 0.05, user=True)
    ow = ow if ow is not None else max(2.0, size * 0.09)
    return d.text(s, x, y, size, grad, font=font, anchor=anchor, spacing=spacing, stroke=outline,
                  stroke_width=ow, shadow="#000000", shadow_dy=size * 0.06)


def white_text(d, s, x, y, size, font=SANS, anchor="middle", spacing=0.0, outline="#1a0a10", ow=None,
               fill="#ffffff", maxw=None):
    if maxw:
        size = fit(s, size, maxw, font, spacing)
    ow = ow if ow is not None else max(1.5, size * 0.1)
    return d.text(s, x, y, size, fill, font=font, anchor=anchor, spacing=spacing, stroke=outline,
                  stroke_width=ow, shadow="#000000", shadow_dy=size * 0.05)


def sector_d(cx, cy, r1, r2, a1, a2):
    """Annular sector between radii r1 < r2 and angles a1 < a2 (degrees)."""
    x1, y1 = pol(cx, cy, r2, a1)
    x2, y2 = pol(cx, cy, r2, a2)
    x3, y3 = pol(cx, cy, r1, a2)
    x4, y4 = pol(cx, cy, r1, a1)
    large = 1 if a2 - a1 > 180 else 0
    return (f"M{f(x1)} {f(y1)}A{f(r2)} {f(r2)} 0 {large} 1 {f(x2)} {f(y2)}L{f(x3)} {f(y3)}"
            f"A{f(r1)} {f(r1)} 0 {large} 0 {f(x4)} {f(y4)}Z")


def shade(hex_colour, k):
    """Lighter (k > 0) or darker (k < 0) version of a colour."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if k >= 0:
        r, g, b = (int(c + (255 - c) * k) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + k)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def chip(d, cx, cy, R, colour, label=None, insert="#ffffff", text_fill="#ffffff", centre=None):
    """A clay casino chip seen from above."""
    d.circle(cx, cy + R * 0.06, R, fill="#000000", opacity=0.35)  # contact shadow
    d.circle(cx, cy, R, fill=d.rad([(0, shade(colour, 0.25)), (0.75, colour), (1, shade(colour, -0.45))],
                                   0.45, 0.4, 0.65))
    for i in range(6):
        a = i * 60 - 90
        d.path(sector_d(cx, cy, R * 0.74, R * 0.985, a - 11, a + 11), fill=insert)
        d.path(sector_d(cx, cy, R * 0.74, R * 0.985, a + 19, a + 26), fill=insert, opacity=0.55)
        d.path(sector_d(cx, cy, R * 0.74, R * 0.985, a - 26, a - 19), fill=insert, opacity=0.55)
    d.circle(cx, cy, R * 0.985, fill="none", stroke=shade(colour, -0.55), stroke_width=R * 0.03)
    d.circle(cx, cy, R * 0.7, fill="none", stroke=insert, stroke_width=R * 0.035, stroke_dasharray=
             f"{f(R * 0.12)} {f(R * 0.07)}")
    cfill = centre or d.rad([(0, shade(colour, 0.45)), (1, shade(colour, -0.15))], 0.4, 0.35, 0.7)
    d.circle(cx, cy, R * 0.6, fill=cfill, stroke=shade(colour, -0.5), stroke_width=R * 0.025)
    if label:
        size = R * (0.62 if len(label) <= 2 else 0.5 if len(label) == 3 else 0.4)
        cap = Font.get(SANS).cap_height(size)
        white_text(d, label, cx, cy + cap / 2, size, fill=text_fill, ow=size * 0.14)
    # glossy highlight on the upper left
    d.ellipse(cx - R * 0.22, cy - R * 0.35, R * 0.55, R * 0.3,
              fill=d.rad([(0, "#ffffff", 0.45), (1, "#ffffff", 0)]))


def glow(d, cx, cy, rx, ry, colour, op=0.7):
    # a bell-shaped fall-off, so the glow has no visible rim
    d.ellipse(cx, cy, rx, ry, fill=d.rad([(0, colour, op), (0.3, colour, op * 0.62), (0.6, colour, op * 0.25),
                                          (0.85, colour, op * 0.06), (1, colour, 0)]))


def badge_circle(d, cx, cy, r, body, rim=GOLD_H):
    """Round button body with a gold rim and a gloss highlight."""
    d.circle(cx, cy + r * 0.06, r, fill="#000000", opacity=0.35)
    d.circle(cx, cy, r, fill=d.lin(rim, 0, 0, 1, 1))
    d.circle(cx, cy, r * 0.86, fill=body)
    d.ellipse(cx, cy - r * 0.38, r * 0.62, r * 0.36, fill=d.lin([(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))


# ---------------------------------------------------------------------------
# common
# ---------------------------------------------------------------------------

def emblem(d, cx, cy, r):
    """Round badge: crown over a spade with a heart and a diamond."""
    glow(d, cx, cy, r * 1.35, r * 1.35, "#ffcf5a", 0.35)
    d.circle(cx, cy, r, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(cx, cy, r * 0.9, fill=d.rad([(0, "#5a1a78"), (0.7, "#2a0a3c"), (1, "#12041c")], 0.5, 0.4, 0.6))
    d.circle(cx, cy, r * 0.84, fill="none", stroke="#e8b84a", stroke_width=r * 0.02,
             stroke_dasharray=f"{f(r * 0.05)} {f(r * 0.05)}")
    gold = d.lin(GOLD, 0, 0, 0, 1)
    crown(d, cx, cy - r * 0.42, r * 0.78, gold)
    d.path(spade_d(cx, cy + r * 0.2, r * 0.78), fill=gold, stroke="#3a1d05", stroke_width=r * 0.03)
    red = d.lin([(0, "#ff6a6a"), (1, "#a3000f")], 0, 0, 0, 1)
    d.path(heart_d(cx - r * 0.52, cy + r * 0.3, r * 0.32), fill=red, stroke="#3a0006", stroke_width=r * 0.02)
    d.path(diamond_d(cx + r * 0.52, cy + r * 0.3, r * 0.32), fill=red, stroke="#3a0006", stroke_width=r * 0.02)
    d.ellipse(cx, cy - r * 0.45, r * 0.6, r * 0.32, fill=d.lin([(0, "#ffffff", 0.28), (1, "#ffffff", 0)]))


def make_common():
    # logo: emblem and the wordmark, gold on dark, on a transparent ground
    d = Doc(640, 240)
    glow(d, 400, 120, 260, 100, "#2a0838", 0.85)
    emblem(d, 112, 120, 92)
    gold_text(d, "TAVORIN", 424, 146, 100, spacing=2, maxw=396)
    line = d.lin([(0, "#e8b84a", 0), (0.2, "#e8b84a"), (0.8, "#e8b84a"), (1, "#e8b84a", 0)], 0, 0, 1, 0)
    d.rect(236, 166, 92, 3, fill=line)
    d.rect(520, 166, 92, 3, fill=line)
    gold_text(d, "CASINO", 424, 181, 26, font=SANS, spacing=9, ow=3)
    for x in (236, 612):
        d.path(diamond_d(x, 167.5, 12), fill="#f7d36b")
    d.save(out("common", "logo"))

    # busy overlay spinner: the client turns it; brightest bar leads
    d = Doc(128, 128)
    for i in range(12):
        a = i * 30 - 90
        op = 0.12 + 0.88 * (i + 1) / 12
        x1, y1 = pol(64, 64, 34, a)
        x2, y2 = pol(64, 64, 56, a)
        d.line(x1, y1, x2, y2, stroke="#3a1d05", stroke_width=12.0, stroke_linecap="round", opacity=op)
        d.line(x1, y1, x2, y2, stroke=d.lin(GOLD, x1, y1, x2, y2, user=True), stroke_width=8.0,
               stroke_linecap="round", opacity=op)
    d.path(spade_d(64, 64, 30), fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#3a1d05", stroke_width=1.5)
    d.save(out("common", "spinner"))

    # message toast
    d = Doc(640, 120)
    d.rect(6, 10, 628, 104, rx=26, fill="#000000", opacity=0.4)
    d.rect(4, 4, 632, 106, rx=26, fill=d.lin(GOLD_H, 0, 0, 1, 0))
    d.rect(8, 8, 624, 98, rx=22, fill=d.lin([(0, "#3b1152"), (1, "#15061f")]), opacity=0.96)
    d.rect(14, 14, 612, 86, rx=18, fill="none", stroke="#e8b84a", stroke_width=1.2, opacity=0.5)
    d.rect(20, 16, 600, 34, rx=14, fill=d.lin([(0, "#ffffff", 0.16), (1, "#ffffff", 0)]))
    d.save(out("common", "toast_panel"))

    # buttons
    for name, body in (("button_gold", [(0, "#ffe38a"), (0.45, "#f0b429"), (0.55, "#d8941a"), (1, "#8f5409")]),
                       ("button_green", [(0, "#5fe38f"), (0.45, "#1ea355"), (0.55, "#148a45"), (1, "#075227")]),
                       ("button_red", [(0, "#ff7a7a"), (0.45, "#d92632"), (0.55, "#b81622"), (1, "#650810")])):
        d = Doc(320, 96)
        d.rect(4, 10, 312, 84, rx=30, fill="#000000", opacity=0.35)
        rim = GOLD_H if name != "button_gold" else [(0, "#fff3c0"), (0.5, "#b87a18"), (1, "#5a3505")]
        d.rect(2, 2, 316, 86, rx=30, fill=d.lin(rim, 0, 0, 0, 1))
        d.rect(7, 7, 306, 76, rx=26, fill=d.lin(body, 0, 0, 0, 1))
        d.rect(16, 10, 288, 30, rx=15, fill=d.lin([(0, "#ffffff", 0.55), (1, "#ffffff", 0.05)], 0, 0, 0, 1))
        d.rect(24, 74, 272, 4, rx=2, fill="#000000", opacity=0.18)
        d.save(out("common", name))

    # panel: dark translucent card with a double gold border and corner gems
    d = Doc(800, 520)
    d.rect(8, 14, 784, 500, rx=30, fill="#000000", opacity=0.45)
    d.rect(4, 4, 792, 508, rx=30, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.rect(10, 10, 780, 496, rx=25, fill=d.lin([(0, "#2c0c3e"), (0.5, "#1a0728"), (1, "#0e0416")]), opacity=0.93)
    d.rect(22, 22, 756, 472, rx=18, fill="none", stroke="#e8b84a", stroke_width=1.5, opacity=0.55)
    d.ellipse(400, 30, 360, 40, fill=d.rad([(0, "#ffd86a", 0.22), (1, "#ffd86a", 0)]))
    for x, y in ((22, 22), (778, 22), (22, 494), (778, 494)):
        d.path(diamond_d(x, y, 22), fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#3a1d05", stroke_width=1.2)
    d.save(out("common", "panel"))

    # close: red round button with a white cross
    d = Doc(80, 80)
    badge_circle(d, 40, 39, 36, d.rad([(0, "#ff6b6b"), (0.7, "#c0141f"), (1, "#6a050b")], 0.5, 0.35, 0.7))
    for a in (45, 135):
        x1, y1 = pol(40, 39, 15, a)
        x2, y2 = pol(40, 39, 15, a + 180)
        d.line(x1, y1, x2, y2, stroke="#4a0208", stroke_width=10.0, stroke_linecap="round")
    for a in (45, 135):
        x1, y1 = pol(40, 39, 15, a)
        x2, y2 = pol(40, 39, 15, a + 180)
        d.line(x1, y1, x2, y2, stroke="#ffffff", stroke_width=6.5, stroke_linecap="round")
    d.save(out("common", "close"))

    # back: purple round button with a left arrow
    d = Doc(80, 80)
    badge_circle(d, 40, 39, 36, d.rad([(0, "#9b59d0"), (0.7, "#4b1670"), (1, "#20072f")], 0.5, 0.35, 0.7))
    arrow = "M22 39L38 23L38 32L56 32L56 46L38 46L38 55Z"
    d.path(arrow, fill="#2a0a3c", stroke="#2a0a3c", stroke_width=5.0, stroke_linejoin="round")
    d.path(arrow, fill="#ffffff", stroke="#ffffff", stroke_width=1.5, stroke_linejoin="round")
    d.save(out("common", "back"))

    # coin: the chip icon beside balances
    d = Doc(64, 64)
    chip(d, 32, 31, 29, "#d99a0b", insert="#fff4cc",
         centre=d.rad([(0, "#fff0a8"), (0.6, "#f2c230"), (1, "#b07a05")], 0.4, 0.35, 0.7))
    d.poly(star_pts(32, 31, 11, 4.6), fill="#8a5200", stroke="#fff3c0", stroke_width=0.8)
    d.save(out("common", "coin"))

    # default avatar: head and shoulders on a purple disc
    d = Doc(200, 200)
    d.circle(100, 100, 98, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(100, 100, 92, fill=d.rad([(0, "#7b3aa8"), (0.7, "#3d1358"), (1, "#1e0830")], 0.5, 0.3, 0.75))
    sil = d.lin([(0, "#e7d4f5"), (1, "#a98cc4")], 0, 0, 0, 1)
    x1, y1 = pol(100, 100, 92, 135)
    x2, y2 = pol(100, 100, 92, 45)
    d.path(f"M{f(x1)} {f(y1)}C{f(x1 + 6)} 128 62 122 100 122C138 122 {f(x2 - 6)} 128 {f(x2)} {f(y2)}"
           f"A92 92 0 0 1 {f(x1)} {f(y1)}Z", fill=sil)
    d.circle(100, 84, 33, fill=sil)
    d.ellipse(100, 50, 60, 30, fill=d.lin([(0, "#ffffff", 0.22), (1, "#ffffff", 0)]))
    d.save(out("common", "avatar_default"))


# ---------------------------------------------------------------------------
# scenery shared by the backgrounds and tiles
# ---------------------------------------------------------------------------

SUIT_COLOUR = {"heart": "#d0142a", "diamond": "#d0142a", "spade": "#16121c", "club": "#16121c"}


def card(d, cx, cy, w, rot, rank, suit, op=1.0):
    """A face-up playing card, w wide (5:7), centred at (cx, cy), turned rot degrees."""
    h = w * 1.4
    d.g(f"translate({f(cx)} {f(cy)}) rotate({f(rot)})", opacity=op if op != 1 else None)
    d.rect(-w / 2 + w * 0.03, -h / 2 + w * 0.05, w, h, rx=w * 0.08, fill="#000000", opacity=0.35)
    d.rect(-w / 2, -h / 2, w, h, rx=w * 0.08, fill=d.lin([(0, "#ffffff"), (1, "#efe6d2")]),
           stroke="#b89a5a", stroke_width=w * 0.015)
    col = SUIT_COLOUR[suit]
    d.path(SUITS[suit](0, h * 0.06, w * 0.5), fill=col)
    d.text(rank, -w * 0.33, -h / 2 + w * 0.26, w * 0.24, col, anchor="middle")
    d.path(SUITS[suit](-w * 0.33, -h / 2 + w * 0.38, w * 0.14), fill=col)
    d.end()


def chip_stack(d, cx, base_y, r, n, colour, insert="#ffffff"):
    """Side view of n chips stacked, each r wide (radius) and r*0.22 thick."""
    t = r * 0.22
    ry = r * 0.38
    for i in range(n):
        y = base_y - i * t
        body = d.lin([(0, shade(colour, -0.5)), (0.35, colour), (0.7, shade(colour, 0.2)), (1, shade(colour, -0.55))],
                     0, 0, 1, 0)
        d.path(f"M{f(cx - r)} {f(y - t)}L{f(cx - r)} {f(y)}A{f(r)} {f(ry)} 0 0 0 {f(cx + r)} {f(y)}"
               f"L{f(cx + r)} {f(y - t)}Z", fill=body)
        for k in (-0.75, -0.25, 0.25, 0.75):
            x = cx + r * k
            d.rect(x - r * 0.08, y - t * 0.95 + ry * (1 - math.sqrt(max(0, 1 - k * k))) * 0 + ry * math.sqrt(1 - k * k) * 0.0,
                   r * 0.16, t * 0.9 + ry * math.sqrt(1 - k * k), fill=insert, opacity=0.85)
        d.ellipse(cx, y - t, r, ry, fill=d.rad([(0, shade(colour, 0.3)), (1, colour)]), stroke=shade(colour, -0.4),
                  stroke_width=r * 0.02)
    top = base_y - (n - 1) * t - t
    d.ellipse(cx, top, r * 0.62, ry * 0.62, fill="none", stroke=insert, stroke_width=r * 0.04,
              stroke_dasharray=f"{f(r * 0.14)} {f(r * 0.08)}")


def vignette(d, w, h, op=0.75):
    d.rect(0, 0, w, h, fill=d.rad([(0, "#000000", 0), (0.62, "#000000", 0), (1, "#000000", op)], 0.5, 0.5, 0.75))


def lattice(d, w, h, step, colour, op, width=1.0, clip=None):
    """Diagonal diamond grid over the whole picture, or inside the convex
    polygon clip."""
    parts = []
    for k in range(-h, w + h, step):
        for p1, p2 in (((k, 0), (k + h, h)), ((k, h), (k + h, 0))):
            if clip:
                seg = clip_segment(p1, p2, clip)
                if not seg:
                    continue
                p1, p2 = seg
            parts.append(f"M{f(p1[0])} {f(p1[1])}L{f(p2[0])} {f(p2[1])}")
    d.path("".join(parts), fill="none", stroke=colour, stroke_width=width, opacity=op)


def rays(d, cx, cy, n, length, colour, op, width_deg=None, clip=None):
    """Sun rays from (cx, cy); clip keeps them inside a convex polygon."""
    wd = width_deg or 180 / n
    for i in range(n):
        a = i * 360 / n
        x1, y1 = pol(cx, cy, length, a - wd / 2)
        x2, y2 = pol(cx, cy, length, a + wd / 2)
        pts = [(cx, cy), (x1, y1), (x2, y2)]
        if clip:
            pts = clip_convex(pts, clip)
            if len(pts) < 3:
                continue
        d.poly(pts, fill=colour, opacity=op)


def bokeh(d, w, h, n, seed, colours, rmin=6, rmax=40, op=(0.05, 0.22), margin=0):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(margin, w - margin), rnd.uniform(margin, h - margin)
        r = rnd.uniform(rmin, rmax)
        c = rnd.choice(colours)
        o = rnd.uniform(*op)
        d.circle(x, y, r, fill=d.rad([(0, c, o), (0.7, c, o * 0.6), (1, c, 0)]))


def felt_arc(d, cx, cy, rx, ry):
    """The curved edge of a green table with a padded gold-trimmed rail."""
    d.ellipse(cx, cy, rx + 26, ry + 26, fill=d.lin([(0, "#6b2a0c"), (0.5, "#3a1405"), (1, "#1a0802")]))
    d.ellipse(cx, cy, rx + 22, ry + 22, fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=4.0)
    d.ellipse(cx, cy, rx, ry, fill=d.rad(FELT, 0.5, 0.2, 0.6))
    d.ellipse(cx, cy, rx - 18, ry - 18, fill="none", stroke="#f7d36b", stroke_width=2.0, opacity=0.6,
              stroke_dasharray="14 8")


# ---------------------------------------------------------------------------
# splash, login, lobby backgrounds
# ---------------------------------------------------------------------------

def make_splash():
    W, H = 1280, 720
    d = Doc(W, H)
    d.rect(0, 0, W, H, fill=d.rad([(0, "#7a1f62"), (0.35, "#3d0b4a"), (0.75, "#17041f"), (1, "#08010c")],
                                  0.5, 0.42, 0.7))
    rays(d, 640, 300, 36, 900, "#ffd36b", 0.045)
    lattice(d, W, H, 48, "#f7d36b", 0.07)
    bokeh(d, W, H, 40, 7, ["#ffd36b", "#ff5fa2", "#b07cff"], 4, 28)
    glow(d, 640, 300, 420, 220, "#ffcf5a", 0.28)
    felt_arc(d, 640, 1010, 900, 380)
    # cards fanned at the upper left, chip stacks at the lower right
    card(d, 150, 200, 120, -24, "A", "spade")
    card(d, 215, 175, 120, -8, "K", "heart")
    card(d, 285, 170, 120, 8, "Q", "diamond")
    card(d, 1130, 190, 110, 18, "J", "club")
    card(d, 1060, 175, 110, 4, "A", "heart")
    chip_stack(d, 1050, 640, 56, 6, "#c4161c")
    chip_stack(d, 1160, 655, 56, 9, "#1e63d6")
    chip_stack(d, 1105, 690, 56, 4, "#222228", insert="#f7d36b")
    chip_stack(d, 170, 660, 56, 7, "#7b2cbf")
    chip_stack(d, 270, 690, 56, 3, "#0f9d8a")
    d.g("translate(120 600) rotate(-15)")
    chip(d, 0, 0, 44, "#d3202a", "100")
    d.end()
    d.g("translate(360 640) rotate(20)")
    chip(d, 0, 0, 40, "#e6a800", "500", insert="#fff4cc")
    d.end()
    vignette(d, W, H, 0.8)
    d.save(out("splash", "background"))


def curtain(d, w, h, folds, dark, mid, light):
    fw = w / folds
    for i in range(folds):
        x = i * fw
        d.rect(x - 1, 0, fw + 2, h, fill=d.lin([(0, dark), (0.3, mid), (0.5, light), (0.7, mid), (1, dark)],
                                              0, 0, 1, 0))


def roulette_wheel(d, cx, cy, r, op=1.0, ball=True):
    """A single-zero wheel seen from above."""
    order = [0, 32, 15, 19, 4, 21, 2, 25, 17, 34, 6, 27, 13, 36, 11, 30, 8, 23, 10, 5, 24, 16, 33, 1, 20, 14,
             31, 9, 22, 18, 29, 7, 28, 12, 35, 3, 26]
    reds = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36}
    d.g(opacity=op if op != 1 else None)
    d.circle(cx, cy + r * 0.04, r, fill="#000000", opacity=0.4)
    d.circle(cx, cy, r, fill=d.lin([(0, "#8a4a1c"), (0.5, "#4a2108"), (1, "#250e02")], 0, 0, 1, 1))
    d.circle(cx, cy, r * 0.95, fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=r * 0.03)
    step = 360 / 37
    for i, n in enumerate(order):
        a = -90 + i * step - step / 2
        col = "#0d8a3e" if n == 0 else ("#c4161c" if n in reds else "#141414")
        d.path(sector_d(cx, cy, r * 0.62, r * 0.9, a, a + step), fill=col, stroke="#d9a530",
               stroke_width=r * 0.006)
        if r >= 120:
            tx, ty = pol(cx, cy, r * 0.82, a + step / 2)
            size = r * 0.075
            cap = Font.get(SANS).cap_height(size)
            d.g(f"rotate({f(a + step / 2 + 90)} {f(tx)} {f(ty)})")
            d.text(str(n), tx, ty + cap / 2, size, "#ffffff")
            d.end()
    d.circle(cx, cy, r * 0.62, fill=d.rad([(0, "#b06a2a"), (1, "#4a2108")]), stroke="#d9a530",
             stroke_width=r * 0.012)
    d.circle(cx, cy, r * 0.5, fill="none", stroke="#2a1005", stroke_width=r * 0.01)
    for i in range(8):
        x, y = pol(cx, cy, r * 0.4, i * 45)
        d.line(cx, cy, x, y, stroke=d.lin(GOLD, 0, 0, 1, 1), stroke_width=r * 0.035, stroke_linecap="round")
    d.circle(cx, cy, r * 0.12, fill=d.rad(GOLD, 0.4, 0.35, 0.6), stroke="#5a3505", stroke_width=r * 0.01)
    if ball:
        bx, by = pol(cx, cy, r * 0.7, -60)
        d.circle(bx, by, r * 0.045, fill=d.rad([(0, "#ffffff"), (0.6, "#e0e0e0"), (1, "#8a8a8a")], 0.35, 0.3, 0.7))
    d.ellipse(cx - r * 0.3, cy - r * 0.45, r * 0.5, r * 0.25, fill=d.rad([(0, "#ffffff", 0.18), (1, "#ffffff", 0)]))
    d.end()


def deco_band(d, y, w, flip=False):
    """Art-deco gold band: a line with stepped fans."""
    gold = d.lin(GOLD_H, 0, 0, 1, 0)
    d.rect(0, y - 2, w, 4, fill=gold)
    d.rect(0, y + (8 if not flip else -10), w, 1.5, fill="#e8b84a", opacity=0.6)
    s = -1 if flip else 1
    for x in range(40, w, 80):
        d.poly([(x - 14, y), (x, y + s * 14), (x + 14, y)], fill=gold)
        d.circle(x, y + s * 20, 3, fill="#f7d36b")


def make_login():
    W, H = 1280, 720
    d = Doc(W, H)
    curtain(d, W, H, 18, "#2a0207", "#6e0a14", "#a3162a")
    d.rect(0, 0, W, H, fill=d.rad([(0, "#3d0b4a", 0.85), (0.55, "#1a0424", 0.55), (1, "#000000", 0.2)],
                                  0.5, 0.5, 0.6))
    lattice(d, W, H, 56, "#f7d36b", 0.05)
    glow(d, 640, 360, 460, 300, "#ffcf5a", 0.16)
    deco_band(d, 36, W)
    deco_band(d, H - 36, W, flip=True)
    roulette_wheel(d, 120, 650, 260, op=0.95)
    card(d, 1150, 560, 130, 14, "A", "spade")
    card(d, 1080, 600, 130, -6, "K", "heart")
    chip_stack(d, 1190, 705, 50, 5, "#1e63d6")
    chip_stack(d, 1010, 715, 50, 3, "#e6a800", insert="#fff4cc")
    d.g("translate(1180 120) rotate(12)")
    chip(d, 0, 0, 48, "#7b2cbf", "1000")
    d.end()
    d.g("translate(90 110) rotate(-18)")
    chip(d, 0, 0, 44, "#d3202a", "50")
    d.end()
    vignette(d, W, H, 0.7)
    d.save(out("login", "background"))

    # round icons for the two login buttons
    d = Doc(96, 96)
    badge_circle(d, 48, 47, 44, d.rad([(0, "#3ddc84"), (0.7, "#12804a"), (1, "#064022")], 0.5, 0.35, 0.7))
    sil = "#ffffff"
    x1, y1 = pol(48, 47, 37.8, 140)
    x2, y2 = pol(48, 47, 37.8, 40)
    d.path(f"M{f(x1)} {f(y1)}C{f(x1 + 3)} 64 34 60 48 60C62 60 {f(x2 - 3)} 64 {f(x2)} {f(y2)}"
           f"A37.8 37.8 0 0 1 {f(x1)} {f(y1)}Z", fill=sil)
    d.circle(48, 39, 13.5, fill=sil)
    d.save(out("login", "guest_icon"))

    d = Doc(96, 96)
    badge_circle(d, 48, 47, 44, d.rad([(0, "#ff8a3d"), (0.7, "#c4461c"), (1, "#5e1a05")], 0.5, 0.35, 0.7))
    d.rect(33, 20, 30, 52, rx=6, fill="#ffffff")
    d.rect(36.5, 27, 23, 36, rx=2, fill="#2a2f45")
    d.rect(43, 22.5, 10, 2, rx=1, fill="#8a8fa5")
    d.circle(48, 67.5, 2.6, fill="#8a8fa5")
    for i, yy in enumerate((34, 41, 48)):
        d.rect(40, yy, 16 - i * 4, 3, rx=1.5, fill="#6ad1ff")
    d.save(out("login", "phone_icon"))

    flag_in(out("login", "flag_in"))


# ---------------------------------------------------------------------------
# flags (3:2, 96 x 64, rounded corners and a soft gloss)
# ---------------------------------------------------------------------------

FW, FH = 96, 64


def flag_frame(d):
    d.rect(0, 0, FW, FH, rx=6, fill="none", stroke="#000000", stroke_width=1.5, opacity=0.35)
    d.rect(2, 2, FW - 4, FH / 2 - 2, rx=5, fill=d.lin([(0, "#ffffff", 0.28), (1, "#ffffff", 0)]))


def flag_in(path, badge=None):
    d = Doc(FW, FH)
    d.path(rrect_d(0, 0, FW, FH, 6), fill="#ffffff")
    d.path(f"M6 0H90A6 6 0 0 1 96 6V{f(FH / 3)}H0V6A6 6 0 0 1 6 0Z", fill="#ff9933")
    d.path(f"M0 {f(2 * FH / 3)}H96V58A6 6 0 0 1 90 64H6A6 6 0 0 1 0 58Z", fill="#138808")
    cx, cy, r = 48, 32, 9.2
    d.circle(cx, cy, r, fill="none", stroke="#000080", stroke_width=1.3)
    d.circle(cx, cy, 1.6, fill="#000080")
    spokes = []
    for i in range(24):
        x, y = pol(cx, cy, r, i * 15)
        spokes.append(f"M{f(cx)} {f(cy)}L{f(x)} {f(y)}")
    d.path("".join(spokes), stroke="#000080", stroke_width=0.6)
    if badge:
        font, letter = badge
        d.circle(80, 50, 13, fill="#4b1670", stroke="#f7d36b", stroke_width=2.0)
        fnt = Font.get(font)
        size = 17
        dd, w = fnt.path(letter, size, 80, 56)
        d.path(dd, fill="#ffffff")
    flag_frame(d)
    d.save(path)


def flag_gb(path):
    d = Doc(FW, FH)
    d.path(rrect_d(0, 0, FW, FH, 6), fill="#012169")
    # white and red diagonals, kept inside the rounded corners by clipping by hand
    for w_, c in ((13.0, "#ffffff"), (4.5, "#c8102e")):
        d.line(3, 2, 93, 62, stroke=c, stroke_width=w_)
        d.line(93, 2, 3, 62, stroke=c, stroke_width=w_)
    d.rect(38, 0, 20, FH, fill="#ffffff")
    d.rect(0, 22, FW, 20, fill="#ffffff")
    d.rect(42, 0, 12, FH, fill="#c8102e")
    d.rect(0, 26, FW, 12, fill="#c8102e")
    flag_frame(d)
    d.save(path)


def flag_pk(path):
    d = Doc(FW, FH)
    d.path(rrect_d(0, 0, FW, FH, 6), fill="#ffffff")
    d.path("M24 0H90A6 6 0 0 1 96 6V58A6 6 0 0 1 90 64H24Z", fill="#01411c")
    # crescent: a white disc with a green disc bitten out of it, and a star
    d.circle(58, 32, 17, fill="#ffffff")
    d.circle(63.5, 28, 15, fill="#01411c")
    d.poly(star_pts(68, 24, 6.5, 2.6, 5, -54), fill="#ffffff")
    flag_frame(d)
    d.save(path)


def flag_bd(path):
    d = Doc(FW, FH)
    d.path(rrect_d(0, 0, FW, FH, 6), fill="#006a4e")
    d.circle(43, 32, 19, fill="#f42a41")
    flag_frame(d)
    d.save(path)


def flag_np(path):
    """Nepal's double pennant on a transparent 96 x 64 field (height-led)."""
    d = Doc(FW, FH)
    # outline: hoist at x = 26, pennant tips to the right
    pts = [(26, 2), (70, 30), (42, 30), (70, 62), (26, 62)]
    d.poly(pts, fill="#003893", stroke="#003893", stroke_width=5.0, stroke_linejoin="miter")
    d.poly(pts, fill="#dc143c")
    # moon: crescent over a disc, sun: a twelve-point star
    d.circle(39, 21, 6.5, fill="#ffffff")
    d.circle(39, 18, 6.5, fill="#dc143c")
    d.poly(star_pts(39, 22.5, 5.5, 3.4, 8, -90), fill="#ffffff")
    d.circle(39, 21.5, 3.0, fill="#ffffff")
    d.poly(star_pts(39, 48, 8, 4.8, 12, -90), fill="#ffffff")
    d.circle(39, 48, 4.6, fill="#ffffff")
    d.save(path)


# ---------------------------------------------------------------------------
# dragon and tiger artwork (200 x 200 design box, scaled into place)
# ---------------------------------------------------------------------------

def dragon_art(d, x, y, size):
    """A red oriental dragon's head in profile, facing right, with gold horns,
    mane and whiskers; drawn in a 200-unit box at (x, y), size wide."""
    k = size / 200
    d.g(f"translate({f(x)} {f(y)}) scale({f(k)})")
    gold = d.lin(GOLD, 0, 0, 0, 1)
    ink = "#3a0505"
    # mane: flames behind the head
    mane = []
    for i, a in enumerate(range(110, 290, 18)):
        r1, r2 = 46, 84 + (i % 2) * 12
        x1, y1 = pol(78, 104, r1, a - 9)
        x2, y2 = pol(78, 104, r2, a)
        x3, y3 = pol(78, 104, r1, a + 9)
        mane.append(f"M{f(x1)} {f(y1)}Q{f((x1 + x2) / 2 - 6)} {f((y1 + y2) / 2)} {f(x2)} {f(y2)}"
                    f"Q{f((x3 + x2) / 2 + 6)} {f((y3 + y2) / 2)} {f(x3)} {f(y3)}Z")
    d.path("".join(mane), fill=d.lin([(0, "#ffd36b"), (1, "#e0671a")], 0, 0, 0, 1), stroke=ink, stroke_width=2.5,
           stroke_linejoin="round")
    # horns
    for dx in (0, 14):
        d.path(f"M{92 + dx} 66C{80 + dx} 40 {62 + dx} 26 {40 + dx} 14C{58 + dx} 30 {70 + dx} 50 {78 + dx} 72Z",
               fill=gold, stroke=ink, stroke_width=2.5, stroke_linejoin="round")
    # neck with scales
    d.path("M52 96C56 130 70 160 96 190L140 190C116 160 104 136 104 112Z",
           fill=d.lin([(0, "#e5303a"), (1, "#7a0a10")], 0, 0, 1, 0), stroke=ink, stroke_width=2.5)
    sc = []
    for row in range(5):
        for col in range(3):
            cx = 70 + col * 13 + row * 6
            cy = 124 + row * 14
            sc.append(f"M{cx - 6} {cy}Q{cx} {cy + 9} {cx + 6} {cy}")
    d.path("".join(sc), fill="none", stroke="#ffb347", stroke_width=2.0, opacity=0.8)
    # lower jaw (open mouth) and teeth
    d.path("M100 118L168 128C174 132 172 140 164 141L108 138C92 140 82 132 82 122Z",
           fill=d.lin([(0, "#d21f2a"), (1, "#6e080e")], 0, 0, 0, 1), stroke=ink, stroke_width=2.5,
           stroke_linejoin="round")
    d.path("M104 120L166 127L160 134L108 131Z", fill="#5a0208")
    d.path("M118 121l4 7l4-6zM134 123l4 7l4-6zM150 125l4 6l3-5z", fill="#fff6e0")
    # upper head: brow, snout and nose
    head = d.lin([(0, "#ff5a50"), (0.5, "#d0141f"), (1, "#7a0a10")], 0, 0, 0, 1)
    d.path("M66 84C74 58 104 50 132 60C146 65 156 72 166 76L184 80C192 84 192 98 184 104L150 112"
           "C136 114 118 116 100 118C84 120 70 110 66 96Z", fill=head, stroke=ink, stroke_width=3.0,
           stroke_linejoin="round")
    d.path("M150 112l5 7l5-8zM164 109l4 7l4-8z", fill="#fff6e0", stroke=ink, stroke_width=1.0)
    # brow ridge, eye and nostril
    d.path("M104 70C116 60 134 60 146 70C134 66 118 68 106 76Z", fill=gold, stroke=ink, stroke_width=1.5)
    d.ellipse(126, 80, 11, 7.5, fill="#ffe14d", stroke=ink, stroke_width=2.0)
    d.ellipse(128, 80, 2.6, 6.5, fill="#1a0000")
    d.circle(124, 77, 1.8, fill="#ffffff")
    d.ellipse(178, 86, 4, 3, fill="#3a0505")
    # whiskers
    d.path("M180 98C196 120 176 150 150 160C176 146 186 124 172 104Z", fill=gold, stroke=ink, stroke_width=1.5)
    d.path("M170 76C182 56 200 50 198 30C206 50 194 66 176 80Z", fill=gold, stroke=ink, stroke_width=1.5)
    # chin beard
    d.path("M96 136C100 152 96 166 84 176C104 168 116 154 112 138Z", fill=gold, stroke=ink, stroke_width=1.5)
    # gloss on the snout
    d.path("M110 66C128 58 150 66 170 78C150 72 128 68 110 72Z", fill="#ffffff", opacity=0.35)
    d.end()


def tiger_art(d, x, y, size):
    """A tiger's face, front view, in a 200-unit box at (x, y), size wide."""
    k = size / 200
    d.g(f"translate({f(x)} {f(y)}) scale({f(k)})")
    ink = "#1a0d05"
    fur = d.rad([(0, "#ffb347"), (0.6, "#f07f12"), (1, "#a84a05")], 0.5, 0.45, 0.6)
    # ears
    for ex in (44, 156):
        d.circle(ex, 46, 26, fill=fur, stroke=ink, stroke_width=3.0)
        d.circle(ex, 48, 14, fill="#fde6c8", stroke=ink, stroke_width=1.5)
    # head with cheek ruffs
    d.path("M100 28C150 28 178 58 184 96L196 118L180 124L190 140L170 146C158 170 132 186 100 186"
           "C68 186 42 170 30 146L10 140L20 124L4 118L16 96C22 58 50 28 100 28Z",
           fill=fur, stroke=ink, stroke_width=3.5, stroke_linejoin="round")
    # white cheeks and muzzle
    d.path("M40 130C52 112 80 112 100 126C120 112 148 112 160 130C160 158 134 176 100 176C66 176 40 158 40 130Z",
           fill="#fff8ec", stroke=ink, stroke_width=2.0)
    # eyes with white brows
    for ex, sgn in ((68, -1), (132, 1)):
        d.path(f"M{ex - 24} {84}C{ex - 10} {70} {ex + 10} {70} {ex + 24} {84}C{ex + 10} {78} {ex - 10} {78} {ex - 24} {84}Z",
               fill="#fff8ec")
        d.path(f"M{ex - 18} 96C{ex - 8} 84 {ex + 8} 84 {ex + 18} 96C{ex + 8} 104 {ex - 8} 104 {ex - 18} 96Z",
               fill="#c9e03a", stroke=ink, stroke_width=3.0, stroke_linejoin="round")
        d.ellipse(ex, 96, 4, 7, fill=ink)
        d.circle(ex - 3, 92, 2, fill="#ffffff")
    # stripes: forehead, temples and cheeks
    strokes = [
        "M100 34L94 50L100 62L106 50Z", "M80 40L86 54L92 46Z", "M120 40L114 54L108 46Z",
        "M76 60L98 66L76 70Z", "M124 60L102 66L124 70Z",
        "M30 80L56 88L32 92Z", "M170 80L144 88L168 92Z",
        "M18 104L48 108L22 114Z", "M182 104L152 108L178 114Z",
        "M34 150L56 140L46 156Z", "M166 150L144 140L154 156Z",
    ]
    d.path("".join(strokes), fill=ink)
    # nose, mouth and whisker dots
    d.path("M84 120C92 114 108 114 116 120C112 130 104 134 100 136C96 134 88 130 84 120Z",
           fill="#d0687a", stroke=ink, stroke_width=2.5, stroke_linejoin="round")
    d.path("M100 136L100 148M100 148C94 156 84 156 78 150M100 148C106 156 116 156 122 150",
           fill="none", stroke=ink, stroke_width=3.0, stroke_linecap="round")
    for sx in (-1, 1):
        for i, (dx, dy) in enumerate(((18, 140), (26, 146), (20, 152))):
            d.circle(100 + sx * dx, dy, 1.8, fill=ink)
    d.path("M40 60C60 44 84 40 100 40C84 46 60 52 46 66Z", fill="#ffffff", opacity=0.3)
    d.end()


def medallion(d, cx, cy, r, body):
    d.circle(cx, cy + r * 0.05, r, fill="#000000", opacity=0.4)
    d.circle(cx, cy, r, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(cx, cy, r * 0.9, fill=body)
    d.circle(cx, cy, r * 0.84, fill="none", stroke="#f7d36b", stroke_width=r * 0.02,
             stroke_dasharray=f"{f(r * 0.06)} {f(r * 0.04)}", opacity=0.8)


# ---------------------------------------------------------------------------
# lobby
# ---------------------------------------------------------------------------

TW, TH = 300, 400


def tile_frame(d, inner_fill):
    d.rect(6, 12, TW - 8, TH - 10, rx=26, fill="#000000", opacity=0.45)
    d.rect(2, 2, TW - 4, TH - 4, rx=26, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.rect(8, 8, TW - 16, TH - 16, rx=21, fill=inner_fill)


def tile_name(d, name, plate):
    d.path(f"M8 318H292V371A21 21 0 0 1 271 392H29A21 21 0 0 1 8 371Z", fill=plate)
    d.rect(8, 316, TW - 16, 4, fill=d.lin(GOLD_H, 0, 0, 1, 0))
    gold_text(d, name, 150, 368, 40, font=SANS, maxw=250, ow=4)


def tile_gloss(d):
    d.path("M8 29A21 21 0 0 1 29 8H271A21 21 0 0 1 292 29V120C200 96 100 150 8 132Z",
           fill=d.lin([(0, "#ffffff", 0.22), (1, "#ffffff", 0)]))


def make_tiles():
    # Dragon Tiger: red against blue, both emblems, two cards
    d = Doc(TW, TH)
    tile_frame(d, "#1a0a14")
    d.path("M8 29A21 21 0 0 1 29 8H190L110 318H8Z", fill=d.rad([(0, "#e0303a"), (1, "#5a0408")], 0.3, 0.4, 0.7))
    d.path("M190 8H271A21 21 0 0 1 292 29V318H110Z", fill=d.rad([(0, "#2f7ad6"), (1, "#08224f")], 0.7, 0.4, 0.7))
    d.line(190, 8, 110, 318, stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=5.0)
    medallion(d, 88, 110, 70, d.rad([(0, "#5a0a10"), (1, "#240205")]))
    dragon_art(d, 28, 50, 120)
    medallion(d, 212, 200, 70, d.rad([(0, "#0f3a7a"), (1, "#041633")]))
    tiger_art(d, 154, 143, 116)
    card(d, 70, 258, 62, -12, "K", "heart")
    card(d, 232, 82, 62, 12, "Q", "spade")
    gold_text(d, "VS", 150, 175, 58, font=SERIF, ow=5)
    tile_gloss(d)
    tile_name(d, "DRAGON TIGER", d.lin([(0, "#5a0a10"), (1, "#240205")]))
    d.save(out("lobby", "tile_dragon_tiger"))

    # Roulette: the wheel on green felt, chips around it
    d = Doc(TW, TH)
    tile_frame(d, d.rad(FELT, 0.5, 0.4, 0.7))
    lattice(d, TW, 320, 30, "#ffffff", 0.05, clip=rrect_poly(8, 8, TW - 16, 310, 21))
    glow(d, 150, 160, 150, 140, "#ffe38a", 0.3)
    roulette_wheel(d, 150, 160, 128)
    d.g("translate(56 282) rotate(-14)")
    chip(d, 0, 0, 30, "#d3202a", "50")
    d.end()
    d.g("translate(250 276) rotate(10)")
    chip(d, 0, 0, 30, "#222228", "100", insert="#f7d36b")
    d.end()
    tile_gloss(d)
    tile_name(d, "ROULETTE", d.lin([(0, "#0a4a2a"), (1, "#03200f")]))
    d.save(out("lobby", "tile_roulette"))

    # Crash: a rocket on a rising curve in a night sky, the multiplier in green
    d = Doc(TW, TH)
    tile_frame(d, d.lin([(0, "#0a0a3a"), (0.6, "#3a0f5c"), (1, "#7a1a5a")]))
    rnd = random.Random(3)
    for _ in range(45):
        d.circle(rnd.uniform(14, 286), rnd.uniform(14, 300), rnd.uniform(0.6, 1.8), fill="#ffffff",
                 opacity=rnd.uniform(0.3, 0.9))
    d.path("M8 318L8 300C90 296 170 250 236 120L236 318Z", fill=d.lin([(0, "#ff7a1a", 0.55), (1, "#ff7a1a", 0.05)]))
    d.path("M8 300C90 296 170 250 236 120", fill="none", stroke="#ffb347", stroke_width=6.0, stroke_linecap="round")
    for gx in range(58, 300, 50):
        d.line(gx, 20, gx, 316, stroke="#ffffff", stroke_width=1.0, opacity=0.08)
    for gy in range(40, 316, 50):
        d.line(10, gy, 290, gy, stroke="#ffffff", stroke_width=1.0, opacity=0.08)
    # rocket pointing along the curve's end
    d.g("translate(240 112) rotate(30)")
    d.path("M-7 26C-12 40 -4 54 0 62C4 54 12 40 7 26Z", fill=d.lin([(0, "#fff36b"), (1, "#ff3a1a", 0)]))
    d.path("M0 -34C14 -20 16 4 12 26H-12C-16 4 -14 -20 0 -34Z", fill=d.lin([(0, "#ffffff"), (1, "#b8c2d8")], 0, 0, 1, 0),
           stroke="#1a1a3a", stroke_width=2.0)
    d.path("M-12 8L-24 30L-12 26ZM12 8L24 30L12 26Z", fill="#d0142a", stroke="#1a1a3a", stroke_width=1.5)
    d.circle(0, -6, 6, fill="#3ab0ff", stroke="#1a1a3a", stroke_width=2.0)
    d.path("M0 -34C6 -28 9 -22 10 -18H-10C-9 -22 -6 -28 0 -34Z", fill="#d0142a")
    d.end()
    white_text(d, "2.45x", 118, 120, 58, fill=d.lin([(0, "#b6ff9a"), (1, "#2ecc40")]), outline="#0a2a0a", ow=5)
    tile_gloss(d)
    tile_name(d, "CRASH", d.lin([(0, "#3a0f5c"), (1, "#14052a")]))
    d.save(out("lobby", "tile_crash"))

    # Slots: a cabinet with three reels showing 7, cherries and BAR
    d = Doc(TW, TH)
    tile_frame(d, d.rad([(0, "#8a2fb8"), (0.7, "#3a0f5c"), (1, "#14052a")], 0.5, 0.4, 0.7))
    rays(d, 150, 150, 24, 300, "#ffd36b", 0.07, clip=rrect_poly(8, 8, TW - 16, 310, 21))
    d.rect(40, 50, 212, 240, rx=22, fill=d.lin([(0, "#e0303a"), (1, "#6a050b")]), stroke="#3a0205", stroke_width=3.0)
    d.rect(40, 50, 212, 240, rx=22, fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=5.0)
    for i in range(7):
        d.circle(62 + i * 28, 68, 6, fill=d.rad([(0, "#ffffff"), (0.4, "#ffe14d"), (1, "#e08a00")]))
    gold_text(d, "JACKPOT", 146, 104, 26, font=SANS, ow=3)
    d.rect(54, 118, 184, 100, rx=10, fill="#1a0a14")
    for i in range(3):
        x = 58 + i * 60
        d.rect(x, 122, 56, 92, rx=6, fill=d.lin([(0, "#9a9a9a"), (0.2, "#ffffff"), (0.8, "#ffffff"), (1, "#9a9a9a")]))
    # reel 1: seven
    white_text(d, "7", 86, 190, 64, fill=d.lin([(0, "#ff5a5f"), (1, "#a3000f")]), outline="#4a0006", ow=4)
    # reel 2: cherries
    d.path("M142 150C146 164 140 176 134 186M142 150C148 166 156 174 160 184", fill="none", stroke="#2a7a1a",
           stroke_width=3.0, stroke_linecap="round")
    d.path("M142 150C150 140 162 142 166 150C158 154 150 154 142 150Z", fill="#3aa02a")
    for cx_, cy_ in ((132, 190), (160, 188)):
        d.circle(cx_, cy_, 11, fill=d.rad([(0, "#ff8a8a"), (0.6, "#d0142a"), (1, "#6a050b")], 0.35, 0.35, 0.7),
                 stroke="#4a0006", stroke_width=1.5)
    # reel 3: BAR
    d.rect(212 - 24, 156, 48, 28, rx=5, fill="#1a1a1a", stroke="#f7d36b", stroke_width=2.0)
    white_text(d, "BAR", 212, 177, 17, ow=2)
    d.rect(54, 166, 184, 3, fill="#d0142a", opacity=0.7)
    d.rect(64, 230, 164, 40, rx=8, fill="#2a0a14")
    gold_text(d, "777", 146, 262, 30, font=SANS, ow=3)
    # lever
    d.rect(252, 150, 14, 60, rx=4, fill="#8a8a9a", stroke="#2a2a3a", stroke_width=2.0)
    d.line(259, 150, 268, 82, stroke="#c8c8d8", stroke_width=6.0, stroke_linecap="round")
    d.circle(268, 78, 13, fill=d.rad([(0, "#ff8a8a"), (0.6, "#d0142a"), (1, "#6a050b")], 0.35, 0.35, 0.7),
             stroke="#4a0006", stroke_width=1.5)
    tile_gloss(d)
    tile_name(d, "SLOTS", d.lin([(0, "#3a0f5c"), (1, "#14052a")]))
    d.save(out("lobby", "tile_slots"))


def banner_base(d, body, accent):
    W, H = 600, 250
    d.rect(6, 12, W - 8, H - 14, rx=24, fill="#000000", opacity=0.4)
    d.rect(2, 2, W - 4, H - 6, rx=24, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.rect(7, 7, W - 14, H - 16, rx=20, fill=body)
    return rrect_poly(7, 7, W - 14, H - 16, 20)


def make_banners():
    # banner_1 ("ad_1" in the lobby, opens VIP): crown and VIP CLUB
    d = Doc(600, 250)
    inner = banner_base(d, d.rad([(0, "#8a2fb8"), (0.6, "#3a0f5c"), (1, "#12041c")], 0.25, 0.5, 0.8), "#ffd36b")
    rays(d, 140, 125, 28, 420, "#ffd36b", 0.08, clip=inner)
    glow(d, 140, 125, 150, 120, "#ffcf5a", 0.45)
    crown(d, 140, 118, 170, d.lin(GOLD, 0, 0, 0, 1))
    bokeh(d, 600, 250, 14, 11, ["#ffd36b", "#ff9ad6"], 3, 12, (0.2, 0.5), margin=24)
    gold_text(d, "VIP CLUB", 420, 118, 74, maxw=320)
    white_text(d, "Exclusive rewards", 420, 160, 28, maxw=320)
    white_text(d, "at every level", 420, 194, 28, maxw=320)
    for x, y, r in ((560, 40, 9), (290, 212, 7), (60, 220, 6)):
        d.poly(star_pts(x, y, r, r * 0.4, 4, -90), fill="#fff3c0")
    d.save(out("lobby", "banner_1"))

    # banner_2: refer and earn, a gift and two friends
    d = Doc(600, 250)
    inner = banner_base(d, d.rad([(0, "#1ec07a"), (0.6, "#0a6a42"), (1, "#03281a")], 0.75, 0.5, 0.8), "#ffd36b")
    rays(d, 470, 125, 28, 420, "#ffffff", 0.06, clip=inner)
    glow(d, 470, 130, 150, 120, "#ffe38a", 0.4)
    gift(d, 470, 140, 130, "#d0142a")
    for px, col in ((368, "#2f7ad6"), (572, "#e67e22")):
        person(d, px, 176, 44, col)
    gold_text(d, "REFER & EARN", 200, 112, 56, font=SANS, maxw=340, ow=5)
    white_text(d, "Invite friends,", 200, 158, 28, maxw=330)
    white_text(d, "win a bonus for each", 200, 192, 28, maxw=330)
    d.save(out("lobby", "banner_2"))

    # banner_3: lucky spin
    d = Doc(600, 250)
    inner = banner_base(d, d.rad([(0, "#ff5a50"), (0.6, "#a3101a"), (1, "#3a0205")], 0.25, 0.5, 0.8), "#ffd36b")
    rays(d, 140, 125, 28, 420, "#ffd36b", 0.08, clip=inner)
    lucky_wheel(d, 140, 128, 100)
    for x, y, r in ((270, 60, 16), (300, 200, 14), (40, 210, 12)):
        chip(d, x, y, r, "#e6a800", insert="#fff4cc")
    gold_text(d, "LUCKY SPIN", 420, 118, 64, font=SANS, maxw=300, ow=5)
    white_text(d, "Spin every day", 420, 160, 28, maxw=300)
    white_text(d, "for free chips", 420, 194, 28, maxw=300)
    d.save(out("lobby", "banner_3"))


def gift(d, cx, cy, w, colour):
    h = w * 0.8
    ink = "#3a0205"
    d.rect(cx - w / 2, cy - h * 0.25, w, h * 0.75, rx=6, fill=d.lin([(0, shade(colour, 0.2)), (1, shade(colour, -0.4))]),
           stroke=ink, stroke_width=2.5)
    d.rect(cx - w * 0.56, cy - h * 0.45, w * 1.12, h * 0.24, rx=6, fill=d.lin([(0, shade(colour, 0.35)), (1, colour)]),
           stroke=ink, stroke_width=2.5)
    gold = d.lin(GOLD, 0, 0, 1, 0)
    d.rect(cx - w * 0.09, cy - h * 0.45, w * 0.18, h * 0.95, fill=gold, stroke=ink, stroke_width=1.5)
    d.path(f"M{f(cx)} {f(cy - h * 0.45)}C{f(cx - w * 0.5)} {f(cy - h * 0.95)} {f(cx - w * 0.45)} {f(cy - h * 0.3)} {f(cx)} {f(cy - h * 0.45)}Z"
           f"M{f(cx)} {f(cy - h * 0.45)}C{f(cx + w * 0.5)} {f(cy - h * 0.95)} {f(cx + w * 0.45)} {f(cy - h * 0.3)} {f(cx)} {f(cy - h * 0.45)}Z",
           fill=gold, stroke=ink, stroke_width=2.0)
    d.rect(cx - w * 0.5, cy - h * 0.2, w * 0.5, h * 0.1, fill="#ffffff", opacity=0.2)


def person(d, cx, cy, s, colour):
    """Head and shoulders, s tall above cy (the shoulders' base line)."""
    k = s / 100
    ink = "#0a0a1a"
    d.path(f"M{f(cx - 48 * k)} {f(cy)}C{f(cx - 48 * k)} {f(cy - 40 * k)} {f(cx - 26 * k)} {f(cy - 52 * k)} {f(cx)} {f(cy - 52 * k)}"
           f"C{f(cx + 26 * k)} {f(cy - 52 * k)} {f(cx + 48 * k)} {f(cy - 40 * k)} {f(cx + 48 * k)} {f(cy)}Z",
           fill=d.lin([(0, shade(colour, 0.3)), (1, shade(colour, -0.4))]), stroke=ink, stroke_width=max(1.0, 3 * k))
    d.circle(cx, cy - 76 * k, 26 * k, fill=d.lin([(0, "#ffe0c0"), (1, "#e0a070")]), stroke=ink,
             stroke_width=max(1.0, 3 * k))


def lucky_wheel(d, cx, cy, r):
    cols = ["#d0142a", "#ffd36b", "#2f7ad6", "#ffffff", "#1ea355", "#ffd36b", "#7b2cbf", "#ffffff"]
    d.circle(cx, cy + r * 0.05, r * 1.08, fill="#000000", opacity=0.4)
    d.circle(cx, cy, r * 1.08, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    for i, c in enumerate(cols):
        d.path(sector_d(cx, cy, 0.01, r * 0.94, -90 + i * 45, -45 + i * 45), fill=c, stroke="#8a5a12",
               stroke_width=r * 0.015)
    for i in range(16):
        x, y = pol(cx, cy, r * 1.01, i * 22.5)
        d.circle(x, y, r * 0.035, fill="#fff6c8")
    d.circle(cx, cy, r * 0.2, fill=d.rad(GOLD, 0.4, 0.35, 0.6), stroke="#5a3505", stroke_width=r * 0.02)
    d.poly([(cx - r * 0.12, cy - r * 1.16), (cx + r * 0.12, cy - r * 1.16), (cx, cy - r * 0.86)], fill="#d0142a",
           stroke="#ffffff", stroke_width=r * 0.025, stroke_linejoin="round")


def make_lobby():
    W, H = 1280, 720
    d = Doc(W, H)
    d.rect(0, 0, W, H, fill=d.lin([(0, "#1a0630"), (0.5, "#2c0b47"), (1, "#0c0318")]))
    rays(d, 640, -60, 40, 1100, "#ffd36b", 0.035)
    glow(d, 640, 120, 620, 300, "#b45ad8", 0.28)
    lattice(d, W, H, 64, "#f7d36b", 0.04)
    bokeh(d, W, H, 55, 21, ["#ffd36b", "#d07cff", "#ff6ab0"], 4, 34)
    # floor: a dark stage with a gold edge where the tiles stand
    d.path("M0 560C300 530 980 530 1280 560V720H0Z", fill=d.lin([(0, "#2a0a3c"), (1, "#08020e")]))
    d.path("M0 560C300 530 980 530 1280 560", fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=3.0)
    glow(d, 640, 556, 600, 40, "#ffd36b", 0.25)
    vignette(d, W, H, 0.6)
    d.save(out("lobby", "background"))

    # header bar: dark glass with a gold lower trim and a bevel
    d = Doc(1280, 110)
    d.rect(0, 0, 1280, 104, fill=d.lin([(0, "#3d1358"), (0.55, "#22082f"), (1, "#12041c")]), opacity=0.97)
    d.rect(0, 0, 1280, 44, fill=d.lin([(0, "#ffffff", 0.12), (1, "#ffffff", 0)]))
    d.rect(0, 100, 1280, 6, fill=d.lin(GOLD_H, 0, 0, 1, 0))
    d.rect(0, 106, 1280, 4, fill="#000000", opacity=0.5)
    for x in range(40, 1280, 80):
        d.path(diamond_d(x, 103, 10), fill="#fff3c0")
    d.path("M470 0H810L780 40H500Z", fill=d.lin([(0, "#5a1a78"), (1, "#2a0a3c")]), stroke="#e8b84a",
           stroke_width=2.0)
    d.save(out("lobby", "header_bar"))

    make_tiles()
    make_banners()
    make_icons()
    flag_gb(out("lobby", "flag_gb"))
    flag_np(out("lobby", "flag_np"))
    flag_pk(out("lobby", "flag_pk"))
    flag_bd(out("lobby", "flag_bd"))
    flag_in(out("lobby", "flag_in"))
    flag_in(out("lobby", "flag_in_mr"), ("NotoSansDevanagari-Bold.ttf", "म"))
    flag_in(out("lobby", "flag_in_te"), ("NotoSansTelugu-Bold.ttf", "త"))


def icon_doc():
    return Doc(96, 96)


def make_icons():
    ink = "#2a1005"
    gold = None

    # shop: a red shopping bag with a gold coin
    d = icon_doc()
    d.path("M34 34C34 18 62 18 62 34", fill="none", stroke=ink, stroke_width=8.0, stroke_linecap="round")
    d.path("M34 34C34 18 62 18 62 34", fill="none", stroke="#f7d36b", stroke_width=4.0, stroke_linecap="round")
    d.path("M18 32H78L84 84C84 88 81 90 78 90H18C15 90 12 88 12 84Z", fill=d.lin([(0, "#ff5a5f"), (1, "#8a0a12")]),
           stroke=ink, stroke_width=3.0, stroke_linejoin="round")
    d.rect(14, 32, 68, 10, fill="#ffffff", opacity=0.2)
    chip(d, 48, 64, 17, "#d99a0b", insert="#fff4cc")
    d.save(out("lobby", "shop"))

    # spin: lucky wheel
    d = icon_doc()
    lucky_wheel(d, 48, 52, 36)
    d.save(out("lobby", "spin"))

    # vip: crown over a red ribbon with VIP
    d = icon_doc()
    crown(d, 48, 36, 76, d.lin(GOLD, 0, 0, 0, 1))
    d.path("M8 62H88L80 74L88 86H8L16 74Z", fill=d.lin([(0, "#ff5a5f"), (1, "#8a0a12")]), stroke=ink,
           stroke_width=2.5, stroke_linejoin="round")
    white_text(d, "VIP", 48, 82, 20, ow=2.5)
    d.save(out("lobby", "vip"))

    # mail: envelope with a wax seal
    d = icon_doc()
    d.rect(10, 24, 76, 54, rx=6, fill=d.lin([(0, "#ffffff"), (1, "#e6dcc8")]), stroke=ink, stroke_width=3.0)
    d.path("M12 28L48 56L84 28", fill="none", stroke="#b8a888", stroke_width=3.0, stroke_linejoin="round")
    d.path("M12 76L38 50M84 76L58 50", fill="none", stroke="#d8ccb4", stroke_width=2.5)
    d.circle(48, 56, 10, fill=d.rad([(0, "#ff6a6a"), (1, "#a3000f")]), stroke=ink, stroke_width=2.0)
    d.path(heart_d(48, 56, 10), fill="#ffd36b")
    d.save(out("lobby", "mail"))

    # profile: person in a blue disc
    d = icon_doc()
    d.circle(48, 48, 40, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(48, 48, 35, fill=d.rad([(0, "#5aa8ff"), (1, "#0a3a8a")], 0.5, 0.35, 0.7))
    x1, y1 = pol(48, 48, 35, 140)
    x2, y2 = pol(48, 48, 35, 40)
    d.path(f"M{f(x1)} {f(y1)}C{f(x1 + 3)} 62 36 58 48 58C60 58 {f(x2 - 3)} 62 {f(x2)} {f(y2)}"
           f"A35 35 0 0 1 {f(x1)} {f(y1)}Z", fill="#ffffff")
    d.circle(48, 40, 12, fill="#ffffff")
    d.save(out("lobby", "profile"))

    # safe: steel box with a gold dial
    d = icon_doc()
    d.rect(12, 14, 72, 68, rx=8, fill=d.lin([(0, "#c8cdd8"), (0.5, "#7a8294"), (1, "#3a4050")], 0, 0, 1, 1),
           stroke=ink, stroke_width=3.0)
    d.rect(20, 22, 56, 52, rx=5, fill="none", stroke="#2a2f3a", stroke_width=2.0)
    d.circle(46, 48, 15, fill=d.rad(GOLD, 0.4, 0.35, 0.6), stroke=ink, stroke_width=2.5)
    for a in range(0, 360, 45):
        x, y = pol(46, 48, 11, a)
        d.line(46, 48, x, y, stroke="#5a3505", stroke_width=2.0)
    d.circle(46, 48, 4, fill="#5a3505")
    d.rect(68, 38, 5, 20, rx=2, fill="#2a2f3a")
    d.rect(18, 82, 12, 6, rx=2, fill="#3a4050")
    d.rect(66, 82, 12, 6, rx=2, fill="#3a4050")
    d.save(out("lobby", "safe"))

    # refer: two friends and a plus
    d = icon_doc()
    person(d, 34, 84, 58, "#e67e22")
    person(d, 58, 88, 64, "#2f7ad6")
    d.circle(76, 26, 16, fill=d.rad([(0, "#5fe38f"), (1, "#0a7a3a")]), stroke=ink, stroke_width=2.5)
    d.path("M76 18V34M68 26H84", stroke="#ffffff", stroke_width=4.5, stroke_linecap="round")
    d.save(out("lobby", "refer"))

    # records: clipboard with lines and a coin
    d = icon_doc()
    d.rect(16, 14, 60, 76, rx=7, fill=d.lin([(0, "#c88a4a"), (1, "#7a4a1a")]), stroke=ink, stroke_width=3.0)
    d.rect(22, 22, 48, 62, rx=3, fill="#fffaf0")
    d.rect(32, 8, 28, 14, rx=4, fill=d.lin(GOLD, 0, 0, 0, 1), stroke=ink, stroke_width=2.5)
    for i, yy in enumerate((34, 46, 58, 70)):
        d.rect(28, yy, 34 - (i % 2) * 10, 4, rx=2, fill="#8a7a6a")
        d.circle(26, yy + 2, 0.1, fill="#8a7a6a")
    chip(d, 72, 74, 15, "#1ea355")
    d.save(out("lobby", "records"))

    # share: three linked nodes
    d = icon_doc()
    pts = [(70, 22), (26, 48), (70, 74)]
    d.path("M70 22L26 48L70 74", fill="none", stroke=ink, stroke_width=9.0, stroke_linejoin="round")
    d.path("M70 22L26 48L70 74", fill="none", stroke="#f7d36b", stroke_width=5.0, stroke_linejoin="round")
    for x, y in pts:
        d.circle(x, y, 14, fill=d.rad([(0, "#6ad1ff"), (1, "#0a6aa8")], 0.4, 0.35, 0.7), stroke=ink, stroke_width=3.0)
        d.circle(x - 4, y - 4, 4, fill="#ffffff", opacity=0.5)
    d.save(out("lobby", "share"))

    # bonus: purple gift box
    d = icon_doc()
    gift(d, 48, 58, 66, "#7b2cbf")
    d.save(out("lobby", "bonus"))

    # download: green disc with an arrow into a tray
    d = Doc(64, 64)
    badge_circle(d, 32, 31, 29, d.rad([(0, "#5fe38f"), (0.7, "#12804a"), (1, "#064022")], 0.5, 0.35, 0.7))
    d.path("M26 14H38V29H45L32 42L19 29H26Z", fill="#ffffff", stroke="#064022", stroke_width=1.5, stroke_linejoin="round")
    d.path("M17 40V47H47V40", fill="none", stroke="#ffffff", stroke_width=4.0, stroke_linecap="round",
           stroke_linejoin="round")
    d.save(out("lobby", "download"))

    # settings: gear
    d = Doc(64, 64)
    teeth = []
    for i in range(8):
        a = i * 45
        teeth.append(pol(32, 32, 28, a - 9))
        teeth.append(pol(32, 32, 28, a + 9))
        teeth.append(pol(32, 32, 21, a + 18))
        teeth.append(pol(32, 32, 21, a + 27))
    d.poly(teeth, fill=d.lin(GOLD, 0, 0, 1, 1), stroke=ink, stroke_width=2.5, stroke_linejoin="round")
    d.circle(32, 32, 20, fill=d.lin(GOLD, 0, 0, 1, 1))
    d.circle(32, 32, 9, fill="#2a0a3c", stroke=ink, stroke_width=2.5)
    d.circle(29, 28, 3, fill="#ffffff", opacity=0.3)
    d.save(out("lobby", "settings"))

    # music and sound switches: lit gold plate when on, grey with a red slash when off
    def plate(on):
        d = Doc(64, 64)
        body = (d.rad([(0, "#9b59d0"), (0.7, "#4b1670"), (1, "#20072f")], 0.5, 0.35, 0.7) if on else
                d.rad([(0, "#8a8a94"), (0.7, "#4a4a54"), (1, "#2a2a30")], 0.5, 0.35, 0.7))
        badge_circle(d, 32, 31, 29, body, rim=GOLD_H if on else [(0, "#d8d8d8"), (1, "#6a6a6a")])
        return d

    def slash(d):
        d.line(14, 50, 50, 12, stroke="#2a0205", stroke_width=8.0, stroke_linecap="round")
        d.line(14, 50, 50, 12, stroke="#ff3a3a", stroke_width=4.5, stroke_linecap="round")

    note = "M26 44C26 40 22 38 18.5 39C15 40 13 43 14 46C15 49 19 50 22.5 49C25 48 27 46 27 44V22L45 18V38" \
           "C45 34 41 32 37.5 33C34 34 32 37 33 40C34 43 38 44 41.5 43C44 42 46 40 46 38V13L26 17Z"
    speaker = "M14 25H22L33 15V49L22 39H14Z"
    waves = "M38 24C42 28 42 36 38 40M42 19C49 26 49 38 42 45"
    for on in (True, False):
        d = plate(on)
        d.path(note, fill="#ffffff" if on else "#c8c8d0", stroke="#1a0a20", stroke_width=1.2)
        if not on:
            slash(d)
        d.save(out("lobby", "music_on" if on else "music_off"))
        d = plate(on)
        d.path(speaker, fill="#ffffff" if on else "#c8c8d0", stroke="#1a0a20", stroke_width=1.2, stroke_linejoin="round")
        if on:
            d.path(waves, fill="none", stroke="#ffffff", stroke_width=3.5, stroke_linecap="round")
        else:
            d.path("M39 26L49 38M49 26L39 38", stroke="#c8c8d0", stroke_width=3.5, stroke_linecap="round")
            slash(d)
        d.save(out("lobby", "sound_on" if on else "sound_off"))

    # toggle switches
    for on in (True, False):
        d = Doc(120, 60)
        d.rect(2, 6, 116, 52, rx=26, fill="#000000", opacity=0.35)
        d.rect(2, 2, 116, 52, rx=26, fill=d.lin(GOLD_H if on else [(0, "#d8d8d8"), (1, "#5a5a5a")], 0, 0, 0, 1))
        d.rect(6, 6, 108, 44, rx=22, fill=d.lin([(0, "#0a6a32"), (1, "#2ecc71")] if on else [(0, "#2a2a30"), (1, "#5a5a64")]))
        if on:
            white_text(d, "ON", 40, 36, 18, ow=2)
        else:
            white_text(d, "OFF", 80, 36, 18, fill="#c8c8d0", ow=2)
        kx = 90 if on else 30
        d.circle(kx, 30, 19, fill="#000000", opacity=0.3)
        d.circle(kx, 28, 19, fill=d.rad([(0, "#ffffff"), (0.7, "#e8e8e8"), (1, "#a8a8a8")], 0.4, 0.35, 0.7),
                 stroke="#5a5a5a", stroke_width=1.0)
        d.save(out("lobby", "toggle_on" if on else "toggle_off"))


# ---------------------------------------------------------------------------
# Dragon Tiger
# ---------------------------------------------------------------------------

# Table layout in table.svg pixels; the scene layout places its nodes here.
DT_CARD_W, DT_CARD_H = 110, 154
DT_DRAGON_CARD = (520, 150)   # centre of the dragon card spot
DT_TIGER_CARD = (760, 150)    # centre of the tiger card spot
DT_AREAS = {                  # x, y, w, h of the three betting areas
    "dragon": (190, 262, 370, 258),
    "tie": (575, 262, 130, 258),
    "tiger": (720, 262, 370, 258),
}
CHIP_COLOURS = {10: ("#1e63d6", "#ffffff"), 50: ("#d3202a", "#ffffff"), 100: ("#222228", "#f7d36b"),
                500: ("#7b2cbf", "#ffffff"), 1000: ("#e6a800", "#fff4cc"), 5000: ("#0f9d8a", "#ffffff")}


def dt_area(d, key, tint, name, pays, glow_col):
    x, y, w, h = DT_AREAS[key]
    d.rect(x + 3, y + 6, w, h, rx=22, fill="#000000", opacity=0.35)
    d.rect(x, y, w, h, rx=22, fill=tint, opacity=0.9)
    d.rect(x, y, w, h, rx=22, fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=4.0)
    d.rect(x + 9, y + 9, w - 18, h - 18, rx=15, fill="none", stroke="#f7d36b", stroke_width=1.5, opacity=0.55,
           stroke_dasharray="10 6")
    glow(d, x + w / 2, y + h * 0.62, w * 0.45, h * 0.35, glow_col, 0.25)
    # room at the top for the area total the client writes
    d.rect(x + w / 2 - min(110, w * 0.4), y + 18, 2 * min(110, w * 0.4), 40, rx=20, fill="#000000", opacity=0.35)
    size, spacing = (64, 0.0) if w > 200 else (40, 3.0)
    gold_text(d, name, x + w / 2, y + h * 0.64, size, font=SERIF, spacing=spacing, maxw=w - 24, ow=5)
    white_text(d, pays, x + w / 2, y + h * 0.64 + 48, 28, fill="#fff3c0", ow=3)
    return x, y, w, h


def card_spot(d, cx, cy):
    w, h = DT_CARD_W + 16, DT_CARD_H + 16
    d.rect(cx - w / 2, cy - h / 2, w, h, rx=14, fill="#000000", opacity=0.25)
    d.rect(cx - w / 2, cy - h / 2, w, h, rx=14, fill="none", stroke="#f7d36b", stroke_width=3.0, opacity=0.8,
           stroke_dasharray="12 7")


def make_dragon_tiger():
    W, H = 1280, 720
    d = Doc(W, H)
    # felt with a darker rim and a lamp-lit centre
    d.rect(0, 0, W, H, fill=d.rad([(0, "#1a9a5e"), (0.45, "#0c6b40"), (0.8, "#053d24"), (1, "#021a0f")],
                                  0.5, 0.38, 0.75))
    lattice(d, W, H, 40, "#ffffff", 0.025)
    # table edge: a padded rail around an arc, gold trimmed
    d.path("M0 0H1280V70C1100 40 900 28 640 28C380 28 180 40 0 70Z", fill=d.lin([(0, "#4a1a08"), (1, "#1a0802")]))
    d.path("M0 70C180 40 380 28 640 28C900 28 1100 40 1280 70", fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 0),
           stroke_width=4.0)
    # dragon red and tiger blue haze behind their halves
    glow(d, 330, 390, 420, 320, "#ff2a2a", 0.16)
    glow(d, 950, 390, 420, 320, "#2a7aff", 0.16)
    # dealer strip with the two card spots
    d.path("M330 54H950C960 54 968 62 966 72L940 232C938 242 930 248 920 248H360C350 248 342 242 340 232L314 72"
           "C312 62 320 54 330 54Z", fill="#000000", opacity=0.22)
    d.path("M330 54H950C960 54 968 62 966 72L940 232C938 242 930 248 920 248H360C350 248 342 242 340 232L314 72"
           "C312 62 320 54 330 54Z", fill="none", stroke="#f7d36b", stroke_width=2.0, opacity=0.6)
    card_spot(d, *DT_DRAGON_CARD)
    card_spot(d, *DT_TIGER_CARD)
    d.path(diamond_d(640, 150, 40), fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#3a1d05", stroke_width=2.0, opacity=0.85)
    # small emblems beside the spots
    medallion(d, 384, 150, 46, d.rad([(0, "#5a0a10"), (1, "#240205")]))
    dragon_art(d, 344, 110, 80)
    medallion(d, 896, 150, 46, d.rad([(0, "#0f3a7a"), (1, "#041633")]))
    tiger_art(d, 858, 112, 76)
    # betting areas
    dt_area(d, "dragon", d.lin([(0, "#b3121c"), (1, "#4a0206")]), "DRAGON", "1 : 1", "#ff5a5a")
    dt_area(d, "tie", d.lin([(0, "#1e9a5a"), (1, "#064022")]), "TIE", "8 : 1", "#ffe38a")
    dt_area(d, "tiger", d.lin([(0, "#1a5ac4"), (1, "#061e4f")]), "TIGER", "1 : 1", "#5aa8ff")
    # the player's strip along the bottom: chips and balance sit here
    d.path("M0 570C300 556 980 556 1280 570V720H0Z", fill=d.lin([(0, "#2a0a3c", 0.9), (1, "#0a0210", 0.97)]))
    d.path("M0 570C300 556 980 556 1280 570", fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=3.0)
    vignette(d, W, H, 0.45)
    d.save(out("dragon_tiger", "table"))

    # card back: red lattice inside a white border, gold emblem in the middle
    cw, ch = DT_CARD_W, DT_CARD_H
    d = Doc(cw, ch)
    d.rect(0, 0, cw, ch, rx=9, fill="#fdfaf2", stroke="#b89a5a", stroke_width=1.0)
    d.rect(7, 7, cw - 14, ch - 14, rx=6, fill=d.rad([(0, "#d0202a"), (0.7, "#8a0a12"), (1, "#4a0206")], 0.5, 0.5, 0.7))
    lattice(d, cw, ch, 12, "#f7d36b", 0.45, width=1.0, clip=rrect_poly(9, 9, cw - 18, ch - 18, 5))
    d.rect(12, 12, cw - 24, ch - 24, rx=4, fill="none", stroke="#f7d36b", stroke_width=1.5)
    d.ellipse(cw / 2, ch / 2, 30, 38, fill=d.rad([(0, "#5a0a10"), (1, "#240205")]), stroke=d.lin(GOLD_H, 0, 0, 1, 1),
              stroke_width=3.0)
    crown(d, cw / 2, ch / 2 - 14, 30, d.lin(GOLD, 0, 0, 0, 1))
    d.path(spade_d(cw / 2, ch / 2 + 12, 26), fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#3a1d05", stroke_width=1.0)
    d.save(out("dragon_tiger", "card_back"))

    # dragon and tiger emblems
    d = Doc(256, 256)
    glow(d, 128, 128, 128, 128, "#ff3a2a", 0.5)
    medallion(d, 128, 128, 112, d.rad([(0, "#7a0a12"), (0.8, "#2a0205"), (1, "#140102")]))
    dragon_art(d, 38, 36, 180)
    d.save(out("dragon_tiger", "dragon"))
    d = Doc(256, 256)
    glow(d, 128, 128, 128, 128, "#3a8aff", 0.5)
    medallion(d, 128, 128, 112, d.rad([(0, "#0f3a7a"), (0.8, "#041633"), (1, "#020a1a")]))
    tiger_art(d, 43, 40, 170)
    d.save(out("dragon_tiger", "tiger"))

    # VS with a lightning bolt
    d = Doc(320, 220)
    glow(d, 110, 110, 130, 100, "#ff3a2a", 0.55)
    glow(d, 210, 110, 130, 100, "#3a8aff", 0.55)
    bolt = "M178 8L118 116H156L130 212L214 88H170L200 8Z"
    d.path(bolt, fill=d.lin([(0, "#ffffff"), (0.5, "#fff36b"), (1, "#ff9a1a")]), stroke="#5a2a05", stroke_width=4.0,
           stroke_linejoin="round")
    gold_text(d, "V", 112, 156, 150, font=SERIF, ow=8)
    gold_text(d, "S", 214, 156, 150, font=SERIF, ow=8)
    d.save(out("dragon_tiger", "vs"))

    # start and stop banners: a ribbon with folded tails
    for name, text, body, tail in (("start_bet", "PLACE YOUR BETS", [(0, "#3ddc84"), (0.5, "#12804a"), (1, "#064022")], "#064022"),
                                   ("stop_bet", "STOP BETTING", [(0, "#ff6b6b"), (0.5, "#c0141f"), (1, "#5a050b")], "#4a0206")):
        d = Doc(720, 150)
        for sx in (1, -1):
            x0 = 360 + sx * 300
            d.poly([(x0, 40), (x0 + sx * 56, 40), (x0 + sx * 36, 80), (x0 + sx * 56, 120), (x0, 120)], fill=tail,
                   stroke="#2a1005", stroke_width=3.0, stroke_linejoin="round")
            d.poly([(x0, 120), (x0 - sx * 20, 104), (x0, 104)], fill="#000000", opacity=0.5)
        d.rect(52, 24, 616, 84, rx=14, fill="#000000", opacity=0.4)
        d.rect(50, 18, 620, 84, rx=14, fill=d.lin(GOLD_H, 0, 0, 1, 0))
        d.rect(56, 24, 608, 72, rx=10, fill=d.lin(body))
        d.rect(64, 27, 592, 26, rx=10, fill=d.lin([(0, "#ffffff", 0.4), (1, "#ffffff", 0)]))
        gold_text(d, text, 360, 78, 50, font=SANS, maxw=560, ow=5)
        for x in (90, 630):
            d.poly(star_pts(x, 60, 13, 5.5), fill="#fff3c0", stroke="#5a3505", stroke_width=1.5)
        d.save(out("dragon_tiger", name))

    # fire: three flame layers, for the face-down cards while bets are open
    d = Doc(160, 220)
    glow(d, 80, 150, 80, 70, "#ff6a1a", 0.55)
    d.path("M80 4C96 40 140 64 138 126C136 180 110 214 80 216C50 214 24 180 22 126C20 84 44 70 52 30"
           "C60 58 66 70 74 76C76 50 72 28 80 4Z", fill=d.lin([(0, "#ff3a1a", 0.95), (1, "#a30a05", 0.9)]))
    d.path("M82 46C94 78 122 94 120 136C118 176 100 206 80 208C58 206 40 180 40 140C40 110 58 98 62 72"
           "C68 92 72 100 78 104C80 84 78 66 82 46Z", fill=d.lin([(0, "#ffa31a"), (1, "#ff5a1a")]))
    d.path("M80 98C88 120 104 132 102 160C100 186 92 202 80 204C66 202 58 188 58 164C58 146 66 136 70 122"
           "C74 134 76 138 78 140C80 126 78 112 80 98Z", fill=d.lin([(0, "#fff6a0"), (1, "#ffd31a")]))
    d.ellipse(80, 186, 14, 16, fill="#ffffff", opacity=0.7)
    d.save(out("dragon_tiger", "fire"))

    # light: soft golden glow laid over the winning area or card
    d = Doc(400, 300)
    d.ellipse(200, 150, 200, 150, fill=d.rad([(0, "#fff6c8", 0.95), (0.25, "#ffd36b", 0.7), (0.55, "#ffb31a", 0.3),
                                              (0.8, "#ff8a1a", 0.08), (1, "#ff8a1a", 0)]))
    rays(d, 200, 150, 16, 150, "#fff6c8", 0.12, clip=rrect_poly(40, 30, 320, 240, 110))
    d.save(out("dragon_tiger", "light"))

    # chips, one per value; the scene names chip sprites by their amount
    for value, (colour, insert) in CHIP_COLOURS.items():
        d = Doc(120, 120)
        chip(d, 60, 58, 56, colour, str(value), insert=insert,
             text_fill="#ffffff" if value != 1000 else "#fff8dc")
        d.save(out("dragon_tiger", f"chip_{value}"))

    # seat: round picture slot over a name plate, shown empty
    d = Doc(140, 170)
    d.rect(8, 120, 124, 46, rx=12, fill="#000000", opacity=0.35)
    d.rect(6, 116, 128, 46, rx=12, fill=d.lin([(0, "#2c0c3e"), (1, "#12041c")]), opacity=0.92,
           stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=2.5)
    d.circle(70, 60, 56, fill="#000000", opacity=0.35)
    d.circle(70, 58, 56, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(70, 58, 50, fill=d.rad([(0, "#3d1358"), (1, "#12041c")], 0.5, 0.35, 0.7))
    x1, y1 = pol(70, 58, 50, 140)
    x2, y2 = pol(70, 58, 50, 40)
    d.path(f"M{f(x1)} {f(y1)}C{f(x1 + 4)} 80 54 76 70 76C86 76 {f(x2 - 4)} 80 {f(x2)} {f(y2)}"
           f"A50 50 0 0 1 {f(x1)} {f(y1)}Z", fill="#6a4a8a", opacity=0.7)
    d.circle(70, 48, 17, fill="#6a4a8a", opacity=0.7)
    d.circle(98, 90, 14, fill=d.rad([(0, "#5fe38f"), (1, "#0a7a3a")]), stroke="#fff3c0", stroke_width=2.0)
    d.path("M98 83V97M91 90H105", stroke="#ffffff", stroke_width=3.5, stroke_linecap="round")
    d.save(out("dragon_tiger", "seat"))

    # history markers
    for name, label, body in (("history_dragon", "D", [(0, "#ff6b6b"), (0.7, "#c0141f"), (1, "#5a050b")]),
                              ("history_tiger", "T", [(0, "#6ab0ff"), (0.7, "#1a5ac4"), (1, "#061e4f")]),
                              ("history_tie", "TIE", [(0, "#5fe38f"), (0.7, "#12804a"), (1, "#064022")])):
        d = Doc(48, 48)
        d.circle(24, 25, 22, fill="#000000", opacity=0.35)
        d.circle(24, 24, 22, fill=d.lin(GOLD_H, 0, 0, 1, 1))
        d.circle(24, 24, 19, fill=d.rad(body, 0.5, 0.35, 0.7))
        size = 24 if len(label) == 1 else 14
        cap = Font.get(SANS).cap_height(size)
        white_text(d, label, 24, 24 + cap / 2, size, ow=2.5)
        d.ellipse(24, 14, 12, 6, fill="#ffffff", opacity=0.25)
        d.save(out("dragon_tiger", name))


AREAS = {"common": make_common, "splash": make_splash, "login": make_login, "lobby": make_lobby,
         "dragon_tiger": make_dragon_tiger}

if __name__ == "__main__":
    wanted = sys.argv[1:] or list(AREAS)
    for area in wanted:
        AREAS[area]()
        print("drew", area)
