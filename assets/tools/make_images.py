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
from svglib import (DARK, FELT, GOLD, GOLD_H, PURPLE, RED, SANS, SERIF, SUITS, Doc, Font,  # noqa: E402
                    club_d, crown, crown_d, diamond_d, f, heart_d, pol, ring_d, rrect_d, spade_d,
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
    d.ellipse(cx, cy, rx, ry, fill=d.rad([(0, colour, op), (0.5, colour, op * 0.35), (1, colour, 0)]))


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


def lattice(d, w, h, step, colour, op, width=1.0):
    """Diagonal diamond grid over the whole picture."""
    parts = []
    for k in range(-h, w + h, step):
        parts.append(f"M{k} 0L{k + h} {h}")
        parts.append(f"M{k} {h}L{k + h} 0")
    d.path("".join(parts), fill="none", stroke=colour, stroke_width=width, opacity=op)


def rays(d, cx, cy, n, length, colour, op, width_deg=None):
    wd = width_deg or 180 / n
    for i in range(n):
        a = i * 360 / n
        x1, y1 = pol(cx, cy, length, a - wd / 2)
        x2, y2 = pol(cx, cy, length, a + wd / 2)
        d.poly([(cx, cy), (x1, y1), (x2, y2)], fill=colour, opacity=op)


def bokeh(d, w, h, n, seed, colours, rmin=6, rmax=40, op=(0.05, 0.22)):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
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


AREAS = {"common": make_common, "splash": make_splash, "login": make_login}

if __name__ == "__main__":
    wanted = sys.argv[1:] or list(AREAS)
    for area in wanted:
        AREAS[area]()
        print("drew", area)
