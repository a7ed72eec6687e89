#!/usr/bin/python3
"""Draws the Slots machine's pictures as SVG under assets/images/slots/.

Run from anywhere: /usr/bin/python3 assets/tools/make_slots.py
(python3-fonttools and fonts-noto-core, as make_images.py). The output is
committed; running it again gives the same files.

Symbols are named as the server names them (cherry, lemon, orange, grapes,
watermelon, bell, bar, seven, wild, scatter): NAME.svg is the symbol on the
reels and in the win banner, glow/NAME.svg the same symbol lit in a gold
frame for a winning line, blur/NAME.svg the symbol smeared downwards for a
spinning strip. The rest is the machine around them.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_images import badge_circle, bokeh, glow, gold_text, rays, shade, vignette, white_text  # noqa: E402
from svglib import GOLD, GOLD_H, SANS, SERIF, Doc, Font, crown, f, pol, rrect_d, star_pts  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images", "slots")

# A symbol's picture: the cell's symbol area (the client draws it 132 x 116).
SW, SH = 240, 210


def out(name):
    return os.path.join(ROOT, name + ".svg")


def rad(d, stops, cx=0.5, cy=0.5, r=0.5):
    return d.rad(stops, cx, cy, r)


def shine(d, cx, cy, rx, ry, op=0.55):
    """The gloss of a rounded fruit: a soft white highlight."""
    d.ellipse(cx, cy, rx, ry, fill=d.rad([(0, "#ffffff", op), (0.6, "#ffffff", op * 0.35), (1, "#ffffff", 0)]))


def leaf(d, x, y, length, angle, fill="#3aa02a", vein="#1d5e12"):
    a = math.radians(angle)
    ex, ey = x + length * math.cos(a), y + length * math.sin(a)
    nx, ny = -math.sin(a) * length * 0.32, math.cos(a) * length * 0.32
    mx, my = (x + ex) / 2, (y + ey) / 2
    d.path(f"M{f(x)} {f(y)}Q{f(mx + nx)} {f(my + ny)} {f(ex)} {f(ey)}Q{f(mx - nx)} {f(my - ny)} {f(x)} {f(y)}Z",
           fill=d.lin([(0, shade(fill, 0.3)), (1, shade(fill, -0.3))], 0, 0, 1, 1), stroke=vein, stroke_width=2.0)
    d.path(f"M{f(x)} {f(y)}L{f(ex)} {f(ey)}", fill="none", stroke=vein, stroke_width=1.6, opacity=0.8)


# ---- the symbols, each drawn around (cx, cy) at scale k (1: the 240 x 210 picture) --------------------

def cherry(d, cx, cy, k):
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    d.path(f"M{P(4, -70)}C{P(-8, -40)} {P(-30, -10)} {P(-40, 22)}M{P(4, -70)}C{P(18, -36)} {P(34, -6)} {P(42, 28)}",
           fill="none", stroke="#2f6b14", stroke_width=7 * k, stroke_linecap="round")
    leaf(d, cx + 4 * k, cy - 70 * k, 58 * k, -25)
    for x, y, r in ((-42, 42, 40), (44, 46, 40)):
        d.circle(cx + x * k, cy + (y + 5) * k, r * k, fill="#000000", opacity=0.25)
        d.circle(cx + x * k, cy + y * k, r * k,
                 fill=rad(d, [(0, "#ff8a8a"), (0.45, "#e3122a"), (0.85, "#8a0515"), (1, "#4a000a")], 0.38, 0.35, 0.7),
                 stroke="#3a0008", stroke_width=3 * k)
        shine(d, cx + (x - 13) * k, cy + (y - 14) * k, 13 * k, 9 * k, 0.7)


def lemon(d, cx, cy, k):
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    body = (f"M{P(-92, 4)}C{P(-80, -56)} {P(-30, -72)} {P(6, -70)}C{P(50, -68)} {P(86, -40)} {P(94, 0)}"
            f"C{P(86, 46)} {P(44, 72)} {P(0, 70)}C{P(-40, 70)} {P(-82, 52)} {P(-92, 4)}Z")
    d.path(body, fill="#000000", opacity=0.22, transform=f"translate(0 {f(6 * k)})")
    d.path(body, fill=rad(d, [(0, "#fff9a8"), (0.45, "#ffe02e"), (0.85, "#e0a800"), (1, "#8a6000")], 0.4, 0.35, 0.75),
           stroke="#6a4a00", stroke_width=3 * k)
    for x, y in ((-60, -20), (-30, 30), (10, -40), (40, 20), (60, -10), (-10, 5)):
        d.circle(cx + x * k, cy + y * k, 2.2 * k, fill="#c89400", opacity=0.6)
    d.path(f"M{P(-92, 4)}L{P(-104, 0)}M{P(94, 0)}L{P(104, -4)}", stroke="#8a6a00", stroke_width=6 * k,
           stroke_linecap="round")
    leaf(d, cx - 10 * k, cy - 66 * k, 46 * k, -150, fill="#4aa02a")
    shine(d, cx - 30 * k, cy - 32 * k, 34 * k, 14 * k, 0.6)


def orange(d, cx, cy, k):
    d.circle(cx, cy + 8 * k, 80 * k, fill="#000000", opacity=0.22)
    d.circle(cx, cy + 4 * k, 80 * k,
             fill=rad(d, [(0, "#ffd08a"), (0.4, "#ff9a1a"), (0.85, "#d25a00"), (1, "#7a2e00")], 0.4, 0.35, 0.75),
             stroke="#5a2200", stroke_width=3 * k)
    rnd = random.Random(7)
    for _ in range(26):
        a = rnd.uniform(0, 360)
        r = rnd.uniform(10, 68)
        x, y = pol(cx, cy + 4 * k, r * k, a)
        d.circle(x, y, 2.2 * k, fill="#b04a00", opacity=0.45)
    d.ellipse(cx, cy - 72 * k, 12 * k, 7 * k, fill="#5a3a10")
    leaf(d, cx + 4 * k, cy - 74 * k, 52 * k, -30, fill="#3aa02a")
    shine(d, cx - 28 * k, cy - 30 * k, 30 * k, 20 * k, 0.55)


def grapes(d, cx, cy, k):
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    d.path(f"M{P(0, -52)}C{P(2, -70)} {P(10, -80)} {P(22, -88)}", fill="none", stroke="#5a3a10",
           stroke_width=7 * k, stroke_linecap="round")
    leaf(d, cx + 4 * k, cy - 70 * k, 58 * k, -160, fill="#4aa02a")
    berries = [(-48, -34), (-16, -40), (16, -40), (48, -34), (-32, -4), (0, -8), (32, -4), (-16, 26), (16, 26), (0, 56)]
    for x, y in berries:
        d.circle(cx + x * k, cy + (y + 5) * k, 21 * k, fill="#000000", opacity=0.2)
    for x, y in berries:
        d.circle(cx + x * k, cy + y * k, 21 * k,
                 fill=rad(d, [(0, "#d8a0ff"), (0.45, "#8a2ad0"), (0.85, "#4a0a80"), (1, "#22003a")], 0.38, 0.35, 0.7),
                 stroke="#1a0030", stroke_width=2.5 * k)
        shine(d, cx + (x - 7) * k, cy + (y - 8) * k, 7 * k, 5 * k, 0.75)


def watermelon(d, cx, cy, k):
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    # A slice: the flat cut on top, the rind round the bottom.
    r = 96
    slice_d = lambda rr, dy=0: (f"M{P(-rr, -30 + dy)}L{P(rr, -30 + dy)}A{f(rr * k)} {f(rr * k)} 0 0 1 {P(-rr, -30 + dy)}Z")
    d.path(slice_d(r, 6), fill="#000000", opacity=0.22)
    d.path(slice_d(r), fill=d.lin([(0, "#5fd04a"), (1, "#0f5a12")], 0, 0, 0, 1), stroke="#0a3a0a", stroke_width=3 * k)
    d.path(slice_d(r - 10), fill="#f4ffe0")
    d.path(slice_d(r - 16), fill=rad(d, [(0, "#ff8a8a"), (0.6, "#f0283a"), (1, "#b0101f")], 0.5, 0.1, 0.9))
    for x, y, a in ((-46, -2, 20), (-18, 18, 5), (14, 20, -5), (44, 0, -20), (-2, -8, 0), (-64, -20, 35), (62, -20, -35),
                    (-28, 44, 12), (26, 44, -12)):
        d.ellipse(0, 0, 5 * k, 9 * k, fill="#1a0a0a", transform=f"translate({f(cx + x * k)} {f(cy + y * k)}) rotate({a})")
    d.path(f"M{P(-r, -30)}L{P(r, -30)}", stroke="#ffd0d0", stroke_width=3 * k, opacity=0.7)


def bell(d, cx, cy, k):
    P = lambda x, y: f"{f(cx + x * k)} {f(cy + y * k)}"
    body = (f"M{P(-10, -78)}C{P(-52, -74)} {P(-62, -30)} {P(-64, 10)}C{P(-66, 40)} {P(-84, 52)} {P(-90, 62)}"
            f"L{P(90, 62)}C{P(84, 52)} {P(66, 40)} {P(64, 10)}C{P(62, -30)} {P(52, -74)} {P(10, -78)}Z")
    d.circle(cx, cy - 84 * k, 12 * k, fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#5a3505", stroke_width=3 * k)
    d.path(body, fill="#000000", opacity=0.22, transform=f"translate(0 {f(6 * k)})")
    d.path(body, fill=d.lin([(0, "#8a5a12"), (0.2, "#e8b84a"), (0.45, "#fff3b8"), (0.7, "#e0ab3a"), (1, "#8a5a12")],
                            0, 0, 1, 0), stroke="#5a3505", stroke_width=3 * k)
    d.rect(cx - 92 * k, cy + 58 * k, 184 * k, 16 * k, rx=8 * k, fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#5a3505",
           stroke_width=3 * k)
    d.circle(cx, cy + 84 * k, 15 * k, fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#5a3505", stroke_width=3 * k)
    d.path(f"M{P(-34, -40)}C{P(-42, -10)} {P(-44, 20)} {P(-50, 44)}", fill="none", stroke="#ffffff",
           stroke_width=9 * k, stroke_linecap="round", opacity=0.55)


def bar(d, cx, cy, k):
    w, h = 200 * k, 96 * k
    d.rect(cx - w / 2, cy - h / 2 + 6 * k, w, h, rx=16 * k, fill="#000000", opacity=0.25)
    d.rect(cx - w / 2, cy - h / 2, w, h, rx=16 * k, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.rect(cx - w / 2 + 7 * k, cy - h / 2 + 7 * k, w - 14 * k, h - 14 * k, rx=11 * k,
           fill=d.lin([(0, "#3a3a4a"), (0.5, "#101018"), (1, "#000000")], 0, 0, 0, 1))
    size = 66 * k
    cap = Font.get(SANS).cap_height(size)
    white_text(d, "BAR", cx, cy + cap / 2, size, fill=d.lin([(0, "#ffffff"), (1, "#c8d0e0")], 0, 0, 0, 1),
               ow=5 * k, spacing=2 * k)
    d.rect(cx - w / 2 + 10 * k, cy - h / 2 + 10 * k, w - 20 * k, 14 * k, rx=7 * k, fill="#ffffff", opacity=0.15)


def seven(d, cx, cy, k):
    # A heavy seven leaning forward: gold rim, dark edge, red face.
    size = 190 * k
    fnt = Font.get(SANS)
    cap = fnt.cap_height(size)
    y = cy + cap / 2
    lean = f"translate({f(cx)} {f(cy)}) skewX(-10) translate({f(-cx)} {f(-cy)})"
    pd, _ = fnt.path("7", size, cx, y)
    d.g(transform=lean)
    d.path(pd, fill="#000000", opacity=0.3, stroke="#000000", stroke_width=22 * k, stroke_linejoin="round",
           transform=f"translate(0 {f(7 * k)})")
    d.path(pd, fill=d.lin(GOLD_H, 0, 0, 1, 1), stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=22 * k,
           stroke_linejoin="round")
    d.path(pd, fill="#5a0008", stroke="#5a0008", stroke_width=11 * k, stroke_linejoin="round")
    red = d.lin([(0, "#ff7a7a"), (0.45, "#e3122a"), (1, "#7a0010")], 0, y - cap, 0, y, user=True)
    d.path(pd, fill=red, stroke=red, stroke_width=4 * k, stroke_linejoin="round")
    hd, _ = fnt.path("7", size * 0.94, cx - 3 * k, y - 8 * k)
    d.path(hd, fill="#ffffff", opacity=0.14)
    d.end()


def wild(d, cx, cy, k):
    d.circle(cx, cy + 6 * k, 92 * k, fill="#000000", opacity=0.25)
    d.circle(cx, cy, 92 * k, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(cx, cy, 82 * k, fill=rad(d, [(0, "#6a4aff"), (0.6, "#2a12a0"), (1, "#0a0440")], 0.5, 0.35, 0.7))
    rays(d, cx, cy, 16, 82 * k, "#ffffff", 0.08)
    d.poly(star_pts(cx, cy - 4 * k, 62 * k, 26 * k), fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#5a3505",
           stroke_width=3 * k, stroke_linejoin="round")
    d.rect(cx - 88 * k, cy + 20 * k, 176 * k, 54 * k, rx=14 * k, fill=d.lin([(0, "#ff4a5a"), (1, "#8a0010")], 0, 0, 0, 1),
           stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=4 * k)
    size = 44 * k
    cap = Font.get(SANS).cap_height(size)
    gold_text(d, "WILD", cx, cy + 47 * k + cap / 2, size, font=SANS, ow=3.5 * k, spacing=3 * k)


def scatter(d, cx, cy, k):
    glow(d, cx, cy - 8 * k, 100 * k, 90 * k, "#ff7ad8", 0.55)
    pts = star_pts(cx, cy - 10 * k, 86 * k, 40 * k, n=8, rot=-90)
    d.poly(pts, fill="#000000", opacity=0.25, transform=f"translate(0 {f(6 * k)})")
    d.poly(pts, fill=d.lin([(0, "#ffe0ff"), (0.4, "#ff5ad0"), (1, "#8a0a9a")], 0, 0, 1, 1), stroke="#4a0050",
           stroke_width=3 * k, stroke_linejoin="round")
    d.poly(star_pts(cx, cy - 10 * k, 48 * k, 24 * k, n=8, rot=-90), fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#5a3505",
           stroke_width=2 * k)
    d.circle(cx, cy - 10 * k, 16 * k, fill="#ffffff", opacity=0.85)
    d.rect(cx - 100 * k, cy + 36 * k, 200 * k, 50 * k, rx=25 * k, fill=d.lin([(0, "#2ad0ff"), (1, "#0a4aa0")], 0, 0, 0, 1),
           stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=4 * k)
    size = 34 * k
    cap = Font.get(SANS).cap_height(size)
    white_text(d, "SCATTER", cx, cy + 61 * k + cap / 2, size, ow=3.5 * k, spacing=1.5 * k)


SYMBOLS = {"cherry": cherry, "lemon": lemon, "orange": orange, "grapes": grapes, "watermelon": watermelon,
           "bell": bell, "bar": bar, "seven": seven, "wild": wild, "scatter": scatter}
# What each one lights up with on a winning line.
GLOW = {"cherry": "#ff4a5a", "lemon": "#fff04a", "orange": "#ffa83a", "grapes": "#c87aff", "watermelon": "#7aff6a",
        "bell": "#ffd84a", "bar": "#ffffff", "seven": "#ff3a3a", "wild": "#7a9aff", "scatter": "#ff7ad8"}


def make_symbols():
    for name, draw in SYMBOLS.items():
        d = Doc(SW, SH)
        draw(d, SW / 2, SH / 2, 0.92)
        d.save(out(name))

        # Lit: a gold frame round the cell, light behind the symbol, sparkles.
        d = Doc(SW, SH)
        c = GLOW[name]
        d.rect(4, 4, SW - 8, SH - 8, rx=22, fill=d.rad([(0, c, 0.55), (0.7, c, 0.18), (1, c, 0.05)]))
        d.path(rrect_d(4, 4, SW - 8, SH - 8, 22), fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=8.0)
        d.path(rrect_d(10, 10, SW - 20, SH - 20, 17), fill="none", stroke="#fff6c8", stroke_width=2.0, opacity=0.8)
        draw(d, SW / 2, SH / 2, 0.92)
        for x, y, r in ((30, 30, 13), (SW - 32, 40, 9), (SW - 40, SH - 34, 12), (40, SH - 40, 8)):
            d.poly(star_pts(x, y, r, r * 0.3, n=4), fill="#ffffff", opacity=0.9)
        d.save(out(os.path.join("glow", name)))

        # Spinning: smeared downwards, the strip's motion.
        d = Doc(SW, SH)
        for dy, op in ((-36, 0.12), (-18, 0.2), (0, 0.34), (18, 0.2), (36, 0.12)):
            d.g(transform=f"translate(0 {dy}) scale(1 1.12) translate(0 {f(-SH * 0.06)})", opacity=op)
            draw(d, SW / 2, SH / 2, 0.86)
            d.end()
        d.save(out(os.path.join("blur", name)))


# ---- the machine -------------------------------------------------------------------------------------

def bulbs(d, x0, x1, y, n, r, on_every=2):
    for i in range(n):
        x = x0 + (x1 - x0) * i / (n - 1)
        lit = i % on_every == 0
        glow(d, x, y, r * 2.6, r * 2.6, "#ffd84a", 0.5 if lit else 0.18)
        d.circle(x, y, r, fill=d.rad([(0, "#ffffff"), (0.4, "#ffe14d" if lit else "#e0b040"), (1, "#e08a00" if lit else "#8a5a12")]))


def make_machine():
    # Background: a casino hall in purple with a stage of light behind the machine.
    W, H = 1280, 720
    d = Doc(W, H)
    d.rect(0, 0, W, H, fill=d.rad([(0, "#6a1a8a"), (0.5, "#2a0a4a"), (1, "#0c0318")], 0.5, 0.42, 0.75))
    rays(d, W / 2, 300, 28, 900, "#ffd36b", 0.05)
    bokeh(d, W, H, 70, 11, ["#ff7ad8", "#ffd36b", "#7a9aff", "#ffffff"], 6, 36, (0.05, 0.2))
    # columns of light either side
    for x in (90, 1190):
        d.rect(x - 60, 0, 120, H, fill=d.lin([(0, "#ffffff", 0), (0.5, "#ffd36b", 0.07), (1, "#ffffff", 0)], 0, 0, 1, 0))
    d.rect(0, 560, W, 160, fill=d.lin([(0, "#000000", 0), (1, "#000000", 0.55)], 0, 0, 0, 1))
    vignette(d, W, H, 0.7)
    d.save(out("background"))

    # The cabinet round the reels: 900 x 470, the window 750 x 390 in its middle.
    W, H = 900, 470
    wx, wy, ww, wh = 75, 40, 750, 390
    d = Doc(W, H)
    d.rect(8, 14, W - 16, H - 16, rx=40, fill="#000000", opacity=0.45)
    frame = rrect_d(4, 4, W - 8, H - 12, 40) + rrect_d(wx - 6, wy - 6, ww + 12, wh + 12, 14)
    d.path(frame, fill=d.lin([(0, "#ff3a4a"), (0.45, "#c00a1f"), (1, "#5a0008")], 0, 0, 0, 1), fill_rule="evenodd")
    d.path(rrect_d(4, 4, W - 8, H - 12, 40), fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=7.0)
    d.path(rrect_d(14, 14, W - 28, H - 32, 32), fill="none", stroke="#ffd36b", stroke_width=1.6, opacity=0.6)
    d.path(rrect_d(wx - 8, wy - 8, ww + 16, wh + 16, 16), fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 1),
           stroke_width=6.0)
    bulbs(d, 60, W - 60, 21, 19, 6.5)
    bulbs(d, 60, W - 60, H - 29, 19, 6.5, on_every=3)
    # side rails for the line numbers
    for x in (14, W - 58):
        d.rect(x, wy + 8, 44, wh - 16, rx=18, fill="#3a0008", opacity=0.55)
    # a sheen across the top of the cabinet
    d.path(rrect_d(20, 8, W - 40, 24, 12), fill="#ffffff", opacity=0.12)
    d.save(out("machine"))

    # Behind the reels: five white reels with shaded edges.
    d = Doc(ww, wh)
    d.rect(0, 0, ww, wh, fill="#1a0a14")
    for i in range(5):
        x = 3 + i * 150
        d.rect(x, 0, 144, wh, rx=8,
               fill=d.lin([(0, "#8a8a9a"), (0.12, "#f2f2f6"), (0.5, "#ffffff"), (0.88, "#f2f2f6"), (1, "#8a8a9a")], 0, 0, 1, 0))
    d.save(out("reels"))
    # Over the reels: their roundness, dark at the top and the bottom.
    for name, stops in (("reel_shade_top", [(0, "#000000", 0.55), (1, "#000000", 0)]),
                        ("reel_shade_bottom", [(0, "#000000", 0), (1, "#000000", 0.55)])):
        d = Doc(ww, 70)
        d.rect(0, 0, ww, 70, fill=d.lin(stops, 0, 0, 0, 1))
        d.save(out(name))

    # The jackpot marquee: a caption band over a dark well for the amount.
    W, H = 480, 110
    d = Doc(W, H)
    d.rect(6, 10, W - 12, H - 12, rx=26, fill="#000000", opacity=0.45)
    d.rect(4, 4, W - 8, H - 10, rx=26, fill=d.lin([(0, "#ff3a4a"), (1, "#6a0010")], 0, 0, 0, 1),
           stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=5.0)
    bulbs(d, 30, W - 30, 14, 15, 4.2)
    d.rect(40, 46, W - 80, 50, rx=14, fill="#12040c", stroke="#ffd36b", stroke_width=2.0, opacity=0.95)
    gold_text(d, "JACKPOT", W / 2, 42, 26, font=SANS, ow=3, spacing=4)
    d.save(out("jackpot_plate"))

    # The spin control and the stop control that takes its place in an automatic run.
    # Their hints below the word ("hold: auto", "auto spin") are the client's, in the player's language.
    for name, body, word in (("spin", [(0, "#7aff8a"), (0.55, "#12a040"), (1, "#044a1a")], "SPIN"),
                             ("stop", [(0, "#ff8a8a"), (0.55, "#d0142a"), (1, "#5a0008")], "STOP")):
        d = Doc(180, 180)
        glow(d, 90, 90, 90, 90, body[1][1], 0.45)
        badge_circle(d, 90, 90, 78, d.rad(body, 0.5, 0.35, 0.7))
        # a circular arrow round the word
        a0, a1 = -60, 230
        x0, y0 = pol(90, 90, 58, a0)
        x1, y1 = pol(90, 90, 58, a1)
        d.path(f"M{f(x0)} {f(y0)}A58 58 0 1 1 {f(x1)} {f(y1)}", fill="none", stroke="#ffffff", stroke_width=6.0,
               opacity=0.55, stroke_linecap="round")
        hx, hy = pol(90, 90, 58, a0)
        d.poly([(hx + 12, hy - 4), (hx - 8, hy - 12), (hx - 2, hy + 10)], fill="#ffffff", opacity=0.55)
        size = 40
        cap = Font.get(SANS).cap_height(size)
        white_text(d, word, 90, 84 + cap / 2, size, ow=4)
        d.save(out(name))

    # Plus and minus.
    for name, vertical in (("plus", True), ("minus", False)):
        d = Doc(64, 64)
        badge_circle(d, 32, 32, 28, d.rad([(0, "#ffe39a"), (0.6, "#e0a020"), (1, "#8a5a12")], 0.5, 0.35, 0.7))
        d.rect(18, 29, 28, 7, rx=3, fill="#3a1d00")
        if vertical:
            d.rect(28.5, 18.5, 7, 28, rx=3, fill="#3a1d00")
        d.save(out(name))

    # The lucky players' button: a cup with a star.
    d = Doc(72, 72)
    cup = "M18 14H54V26C54 40 46 48 36 48C26 48 18 40 18 26Z"
    d.path("M18 20C8 20 8 36 20 36M54 20C64 20 64 36 52 36", fill="none", stroke="#c8912a", stroke_width=4.0)
    d.path(cup, fill=d.lin(GOLD_H, 0, 0, 1, 0), stroke="#5a3505", stroke_width=2.5)
    d.rect(31, 47, 10, 9, fill=d.lin(GOLD, 0, 0, 0, 1))
    d.rect(22, 56, 28, 8, rx=3, fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#5a3505", stroke_width=2.0)
    d.poly(star_pts(36, 29, 9, 4), fill="#fff6c8")
    d.save(out("trophy"))

    # Crowns of places 1 to 3, and the badges of a row.
    for n, metal in ((1, GOLD), (2, [(0, "#ffffff"), (0.5, "#c8d0e0"), (1, "#6a7080")]),
                     (3, [(0, "#ffd0a0"), (0.5, "#c87a3a"), (1, "#6a3a10")])):
        d = Doc(64, 52)
        crown(d, 32, 28, 54, d.lin(metal, 0, 0, 0, 1))
        size = 14
        cap = Font.get(SANS).cap_height(size)
        white_text(d, str(n), 32, 25 + cap / 2, size, ow=2)
        d.save(out(f"crown_{n}"))
    for name, word, body in (("badge_big_win", "BIG WIN", [(0, "#ffb04a"), (1, "#c04a00")]),
                             ("badge_jackpot", "JACKPOT", [(0, "#ff4a5a"), (1, "#7a0010")])):
        d = Doc(130, 42)
        d.rect(2, 2, 126, 38, rx=19, fill=d.lin(body, 0, 0, 0, 1), stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=3.0)
        size = 19
        cap = Font.get(SANS).cap_height(size)
        white_text(d, word, 65, 21 + cap / 2, size, ow=2.2)
        d.save(out(name))

    # The lucky players' two tabs, one lit; their words are the client's (they follow the language).
    for name, lit in (("tabs_new", 0), ("tabs_history", 1)):
        W, H = 460, 64
        d = Doc(W, H)
        d.rect(2, 2, W - 4, H - 4, rx=30, fill="#12041c", stroke="#c8912a", stroke_width=2.5)
        x = 6 + lit * (W / 2 - 6)
        d.rect(x, 6, W / 2 - 6, H - 12, rx=26, fill=d.lin([(0, "#ff5a5f"), (1, "#8a0010")], 0, 0, 0, 1),
               stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=3.0)
        d.rect(x + 10, 10, W / 2 - 26, 14, rx=7, fill="#ffffff", opacity=0.18)
        d.save(out(name))

    # The free spins badge beside the reels (the count is the client's).
    W, H = 220, 190
    d = Doc(W, H)
    d.rect(6, 12, W - 12, H - 16, rx=26, fill="#000000", opacity=0.45)
    d.rect(4, 4, W - 8, H - 12, rx=26, fill=d.lin([(0, "#2ad0ff"), (0.6, "#0a5ab0"), (1, "#041e4a")], 0, 0, 0, 1),
           stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=5.0)
    gold_text(d, "FREE", W / 2, 46, 34, font=SANS, ow=3)
    gold_text(d, "SPINS", W / 2, 80, 30, font=SANS, ow=3)
    d.rect(40, 96, W - 80, 66, rx=16, fill="#041024", stroke="#ffd36b", stroke_width=2.0)
    d.save(out("free_spins"))

    # Titles of the banner.
    for name, word, body in (("title_big_win", "BIG WIN", GOLD), ("title_jackpot", "JACKPOT", GOLD),
                             ("title_free_spins", "FREE SPINS", GOLD)):
        W, H = 640, 150
        d = Doc(W, H)
        ribbon = [(40, 40), (600, 40), (630, 95), (600, 150 - 14), (40, 150 - 14), (10, 95)]
        colour = {"title_big_win": ("#ff7a1a", "#8a2a00"), "title_jackpot": ("#ff3a4a", "#6a0010"),
                  "title_free_spins": ("#2ad0ff", "#0a3a8a")}[name]
        d.poly(ribbon, fill=d.lin([(0, colour[0]), (1, colour[1])], 0, 0, 0, 1), stroke=d.lin(GOLD_H, 0, 0, 1, 0),
               stroke_width=5.0, stroke_linejoin="round")
        gold_text(d, word, W / 2, 116, 82, font=SERIF, stops=body, maxw=540, ow=6)
        for x, y, r in ((44, 26, 16), (596, 26, 14), (320, 12, 10)):
            d.poly(star_pts(x, y, r, r * 0.35, n=4), fill="#fff6c8")
        d.save(out(name))

    # Light behind a big win's title (the client lets it breathe).
    d = Doc(640, 340)
    rays(d, 320, 170, 22, 330, "#ffd36b", 0.2, clip=[(0, 0), (640, 0), (640, 340), (0, 340)])
    glow(d, 320, 170, 310, 160, "#ffd36b", 0.4)
    d.save(out("rays"))

    # The banner's panel, a marquee at the foot of the reels.
    W, H = 700, 150
    d = Doc(W, H)
    d.rect(8, 14, W - 16, H - 18, rx=30, fill="#000000", opacity=0.5)
    d.rect(4, 4, W - 8, H - 12, rx=30, fill=d.lin([(0, "#5a1a78"), (0.6, "#2a0a3c"), (1, "#12041c")], 0, 0, 0, 1),
           stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=5.0)
    d.path(rrect_d(14, 14, W - 28, H - 32, 22), fill="none", stroke="#ffd36b", stroke_width=1.5, opacity=0.5)
    bulbs(d, 40, W - 40, 10, 18, 3.4)
    bulbs(d, 40, W - 40, H - 16, 18, 3.4, on_every=3)
    d.save(out("win_panel"))

    # A gold coin for the coin showers.
    d = Doc(48, 48)
    d.circle(24, 24, 22, fill=d.lin(GOLD_H, 0, 0, 1, 1), stroke="#8a5a12", stroke_width=2.0)
    d.circle(24, 24, 16, fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#c8912a", stroke_width=1.5)
    d.poly(star_pts(24, 24, 10, 4.5), fill="#fff6c8", opacity=0.9)
    d.save(out("coin"))

    # The intro picture.
    W, H = 1280, 720
    d = Doc(W, H)
    d.rect(0, 0, W, H, fill=d.rad([(0, "#8a1a4a"), (0.5, "#3a0a3a"), (1, "#0c0318")], 0.5, 0.45, 0.75))
    rays(d, W / 2, 330, 36, 1000, "#ffd36b", 0.08)
    bokeh(d, W, H, 60, 5, ["#ffd36b", "#ff7ad8", "#ffffff"], 6, 40, (0.05, 0.22))
    for x, name in ((W / 2 - 250, "cherry"), (W / 2, "seven"), (W / 2 + 250, "bar")):
        d.circle(x, 300, 118, fill=d.lin(GOLD_H, 0, 0, 1, 1))
        d.circle(x, 300, 108, fill=d.lin([(0, "#ffffff"), (1, "#d8d8e0")], 0, 0, 0, 1))
        SYMBOLS[name](d, x, 300, 0.82)
    gold_text(d, "SLOTS", W / 2, 560, 140, font=SERIF, ow=8)
    white_text(d, "FIVE REELS  \u2022  NINE LINES  \u2022  JACKPOT", W / 2, 620, 30, fill="#fff6c8", ow=3)
    vignette(d, W, H, 0.6)
    d.save(out("intro"))


if __name__ == "__main__":
    make_symbols()
    make_machine()
    print("drew slots")
