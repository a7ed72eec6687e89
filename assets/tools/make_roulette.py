#!/usr/bin/python3
"""Draws the Roulette table's pictures under assets/images/roulette/.

Run from anywhere: /usr/bin/python3 assets/tools/make_roulette.py
Needs python3-fonttools and the Noto fonts, like make_images.py, whose helpers
it shares. The output is committed; the server packs it into the "roulette"
package.

The wheel is drawn in wheel units: its outer rim has radius 100 and the
scene's wheel (rl_layout_wheel.cpp) places its pockets, ball and turning
parts in the same units. Pocket i of the wheel order lies i * 360/37 degrees
counter-clockwise from the top, its centre at radius POCKET_R.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_images import chip, glow, gold_text, lattice, sector_d, shade, vignette, white_text  # noqa: E402
from svglib import GOLD, GOLD_H, SANS, SERIF, Doc, Font, f, pol, star_pts  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images", "roulette")

WHEEL = [0, 32, 15, 19, 4, 21, 2, 25, 17, 34, 6, 27, 13, 36, 11, 30, 8, 23, 10, 5, 24, 16, 33, 1, 20, 14, 31, 9,
         22, 18, 29, 7, 28, 12, 35, 3, 26]
REDS = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36}
STEP = 360 / 37

# Radii in wheel units (the rim is 100).
RIM_R, TRACK_R, APRON_R, HEAD_R = 100, 92, 77, 66
NUMBERS_IN = 55   # the number ring runs from here to HEAD_R
POCKETS_IN = 42   # the pockets run from here to NUMBERS_IN
POCKET_R = 48.51  # where a ball lies in its pocket
K = 2.0           # SVG pixels per wheel unit

RED_FILL = [(0, "#e8343c"), (0.6, "#b8121a"), (1, "#6a060b")]
BLACK_FILL = [(0, "#3a3a42"), (0.6, "#16161a"), (1, "#050507")]
GREEN_FILL = [(0, "#2fc46f"), (0.6, "#0c8a44"), (1, "#034a22")]


def out(name):
    return os.path.join(ROOT, name + ".svg")


def colour_of(n):
    return "#0d8a3e" if n == 0 else ("#c4161c" if n in REDS else "#151518")


def screen_deg(a):
    """pol() degrees (clockwise from +x) of an angle counter-clockwise from the top."""
    return -90 - a


# ---------------------------------------------------------------------------
# the wheel: a static bowl, the turning head, a static gloss, the ball
# ---------------------------------------------------------------------------

def make_bowl():
    S = 2 * RIM_R * K
    c = S / 2
    d = Doc(S, S)
    d.circle(c, c + 6, RIM_R * K, fill="#000000", opacity=0.45)
    # the wooden rim, gold trimmed
    d.circle(c, c, RIM_R * K, fill=d.lin([(0, "#9a5a24"), (0.5, "#5a2a0a"), (1, "#2a1003")], 0, 0, 1, 1))
    d.circle(c, c, RIM_R * K - 3, fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=4.0)
    # the ball track: dark polished wood the ball runs on
    d.circle(c, c, TRACK_R * K, fill=d.rad([(0, "#1a0a04"), (0.8, "#3a1a08"), (0.93, "#6a3a14"), (1, "#2a1204")]))
    d.circle(c, c, TRACK_R * K, fill="none", stroke="#f7d36b", stroke_width=2.0, opacity=0.8)
    # the apron sloping down to the head, with its eight deflectors
    d.circle(c, c, APRON_R * K, fill=d.rad([(0, "#2a1206"), (0.86, "#5a2c10"), (1, "#8a5424")]))
    d.circle(c, c, APRON_R * K, fill="none", stroke="#d9a530", stroke_width=1.6)
    for i in range(8):
        a = i * 45 + 22.5
        x, y = pol(c, c, 71.5 * K, screen_deg(a))
        r = 4.2 * K
        ang = math.radians(screen_deg(a))
        ux, uy = math.cos(ang), math.sin(ang)  # outwards
        vx, vy = -uy, ux                       # along the rim
        pts = [(x + ux * r * 1.5, y + uy * r * 1.5), (x + vx * r * 0.7, y + vy * r * 0.7),
               (x - ux * r * 1.5, y - uy * r * 1.5), (x - vx * r * 0.7, y - vy * r * 0.7)]
        d.poly(pts, fill=d.lin(GOLD, 0, 0, 1, 1), stroke="#5a3505", stroke_width=1.0)
    # the shadow the head casts on the apron
    d.circle(c, c, (HEAD_R + 1.5) * K, fill="#000000", opacity=0.5)
    d.save(out("wheel_bowl"))


def make_head():
    S = 2 * HEAD_R * K
    c = S / 2
    d = Doc(S, S)
    d.circle(c, c, HEAD_R * K, fill="#2a1204")
    grad = {"r": d.lin(RED_FILL, 0, 0, 0, 1), "b": d.lin(BLACK_FILL, 0, 0, 0, 1), "g": d.lin(GREEN_FILL, 0, 0, 0, 1)}
    for i, n in enumerate(WHEEL):
        a0 = screen_deg(i * STEP) - STEP / 2
        key = "g" if n == 0 else ("r" if n in REDS else "b")
        # the number ring
        d.path(sector_d(c, c, NUMBERS_IN * K, HEAD_R * K, a0, a0 + STEP), fill=grad[key])
        # the pocket: the same colour, deeper
        d.path(sector_d(c, c, POCKETS_IN * K, NUMBERS_IN * K, a0, a0 + STEP), fill=shade(colour_of(n), -0.45))
        d.path(sector_d(c, c, POCKETS_IN * K, (POCKETS_IN + 3) * K, a0, a0 + STEP), fill="#000000", opacity=0.35)
    # the numbers, reading outwards
    for i, n in enumerate(WHEEL):
        a = i * STEP
        tx, ty = pol(c, c, 60.5 * K, screen_deg(a))
        size = 7.4 * K if n < 10 else 6.6 * K
        cap = Font.get(SANS).cap_height(size)
        d.g(f"rotate({f(-a)} {f(tx)} {f(ty)})")
        d.text(str(n), tx, ty + cap / 2, size, "#ffffff")
        d.end()
    # frets between the pockets and the rings' edges, in gold
    for i in range(37):
        a = screen_deg(i * STEP) + STEP / 2
        x1, y1 = pol(c, c, POCKETS_IN * K, a)
        x2, y2 = pol(c, c, HEAD_R * K, a)
        d.line(x1, y1, x2, y2, stroke="#e8c060", stroke_width=1.2)
    for r, w in ((HEAD_R, 2.0), (NUMBERS_IN, 1.6), (POCKETS_IN, 2.0)):
        d.circle(c, c, r * K - w / 2, fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=w)
    # the cone and its turret
    d.circle(c, c, (POCKETS_IN - 1) * K, fill=d.rad([(0, "#c07a34"), (0.55, "#7a3e12"), (1, "#3a1806")]))
    d.circle(c, c, 30 * K, fill="none", stroke="#f7d36b", stroke_width=1.4, opacity=0.7)
    for i in range(4):
        a = i * 90 + 45
        x, y = pol(c, c, 27 * K, screen_deg(a))
        d.line(c, c, x, y, stroke=d.lin(GOLD, 0, 0, 1, 1), stroke_width=3.2 * K, stroke_linecap="round")
        d.circle(x, y, 3.4 * K, fill=d.rad(GOLD, 0.4, 0.35, 0.6), stroke="#5a3505", stroke_width=1.0)
    d.circle(c, c, 9 * K, fill=d.rad(GOLD, 0.4, 0.35, 0.6), stroke="#5a3505", stroke_width=1.2)
    d.circle(c, c, 4 * K, fill=d.rad([(0, "#fff6c8"), (1, "#d9a530")]))
    d.save(out("wheel_head"))


def make_gloss():
    """Light from above the table, laid over the turning head so it stays put."""
    S = 2 * RIM_R * K
    c = S / 2
    d = Doc(S, S)
    d.ellipse(c - 34 * K, c - 60 * K, 50 * K, 20 * K, fill=d.rad([(0, "#ffffff", 0.12), (1, "#ffffff", 0)]))
    d.ellipse(c + 40 * K, c + 62 * K, 36 * K, 12 * K, fill=d.rad([(0, "#ffffff", 0.05), (1, "#ffffff", 0)]))
    d.circle(c, c, (RIM_R - 1) * K, fill="none", stroke="#ffffff", stroke_width=1.0, opacity=0.15)
    d.save(out("wheel_gloss"))


def make_ball():
    d = Doc(48, 48)
    d.circle(25, 27, 20, fill="#000000", opacity=0.4)
    d.circle(24, 24, 20, fill=d.rad([(0, "#ffffff"), (0.55, "#e6e6ea"), (1, "#8a8a94")], 0.36, 0.32, 0.72))
    d.ellipse(18, 16, 7, 4.5, fill="#ffffff", opacity=0.9)
    d.save(out("ball"))


def make_icon():
    """The menu's rules row: a small wheel."""
    d = Doc(64, 64)
    c, r = 32, 28
    d.circle(c, c + 1.5, r, fill="#000000", opacity=0.35)
    d.circle(c, c, r, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    for i in range(12):
        a0 = i * 30 - 90
        d.path(sector_d(c, c, r * 0.45, r * 0.88, a0, a0 + 30), fill="#c4161c" if i % 2 else "#151518")
    d.circle(c, c, r * 0.45, fill=d.rad(GOLD, 0.4, 0.35, 0.6), stroke="#5a3505", stroke_width=1.0)
    d.circle(c + r * 0.62, c - r * 0.2, 3.2, fill="#ffffff")
    d.save(out("icon_wheel"))


# ---------------------------------------------------------------------------
# the result plate's numbers and the recent numbers' balls
# ---------------------------------------------------------------------------

def fill_of(d, n):
    return d.rad(GREEN_FILL if n == 0 else RED_FILL if n in REDS else BLACK_FILL, 0.45, 0.35, 0.75)


def make_numbers():
    for n in range(37):
        d = Doc(200, 200)
        d.circle(100, 106, 92, fill="#000000", opacity=0.45)
        d.circle(100, 100, 92, fill=d.lin(GOLD_H, 0, 0, 1, 1))
        d.circle(100, 100, 82, fill=fill_of(d, n))
        d.circle(100, 100, 74, fill="none", stroke="#f7d36b", stroke_width=2.0, opacity=0.7,
                 stroke_dasharray="7 5")
        size = 92 if n < 10 else 80
        cap = Font.get(SANS).cap_height(size)
        white_text(d, str(n), 100, 100 + cap / 2, size, ow=7)
        d.ellipse(86, 52, 48, 20, fill=d.rad([(0, "#ffffff", 0.35), (1, "#ffffff", 0)]))
        d.save(out(f"number_{n}"))


def make_plate_glow():
    """Warm light behind the result plate."""
    d = Doc(320, 320)
    glow(d, 160, 160, 160, 160, "#ffc94a", 0.6)
    d.save(out("plate_glow"))


def make_last3():
    """The badge the last three seconds of betting pop up on."""
    d = Doc(140, 140)
    d.circle(70, 74, 66, fill="#000000", opacity=0.4)
    d.circle(70, 70, 66, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(70, 70, 58, fill=d.rad([(0, "#c81e26"), (0.7, "#8a0c12"), (1, "#3a0206")], 0.45, 0.35, 0.75))
    d.circle(70, 70, 52, fill="none", stroke="#f7d36b", stroke_width=2.0, opacity=0.7, stroke_dasharray="6 5")
    d.ellipse(62, 36, 34, 13, fill=d.rad([(0, "#ffffff", 0.3), (1, "#ffffff", 0)]))
    d.save(out("last3"))


def make_history_balls():
    for name, stops in (("ball_green", GREEN_FILL), ("ball_red", RED_FILL), ("ball_black", BLACK_FILL)):
        d = Doc(48, 48)
        d.circle(24, 25.5, 22, fill="#000000", opacity=0.35)
        d.circle(24, 24, 22, fill=d.lin(GOLD_H, 0, 0, 1, 1))
        d.circle(24, 24, 19.5, fill=d.rad(stops, 0.45, 0.35, 0.75))
        d.ellipse(20, 14, 10, 5, fill="#ffffff", opacity=0.22)
        d.save(out(name))


# ---------------------------------------------------------------------------
# chips, banners, seat, table
# ---------------------------------------------------------------------------

CHIPS = {10: ("#2a7ad6", "#ffffff"), 50: ("#d3202a", "#ffffff"), 100: ("#15955a", "#ffffff"),
         500: ("#7b2cbf", "#ffffff"), 1000: ("#1c1c22", "#f7d36b"), 5000: ("#e07a10", "#fff4cc")}


def make_chips():
    for value, (colour, insert) in CHIPS.items():
        d = Doc(120, 120)
        label = {1000: "1K", 5000: "5K"}.get(value, str(value))
        chip(d, 60, 58, 56, colour, label, insert=insert)
        d.save(out(f"chip_{value}"))
    d = Doc(120, 120)
    chip(d, 60, 58, 56, "#8a8a94", None, insert="#f4f4f8")
    d.save(out("chip_blank"))


def make_banners():
    for name, text, body, tail in (("start_bet", "PLACE YOUR BETS", [(0, "#3ddc84"), (0.5, "#12804a"), (1, "#064022")],
                                    "#064022"),
                                   ("stop_bet", "NO MORE BETS", [(0, "#ff6b6b"), (0.5, "#c0141f"), (1, "#5a050b")],
                                    "#4a0206")):
        d = Doc(720, 150)
        d.rect(42, 28, 636, 94, rx=47, fill="#000000", opacity=0.4)
        d.rect(40, 20, 640, 94, rx=47, fill=d.lin(GOLD_H, 0, 0, 1, 0))
        d.rect(47, 27, 626, 80, rx=40, fill=d.lin(body))
        d.rect(70, 30, 580, 28, rx=14, fill=d.lin([(0, "#ffffff", 0.35), (1, "#ffffff", 0)]))
        gold_text(d, text, 360, 86, 50, font=SANS, maxw=500, ow=5)
        for x in (88, 632):  # a small wheel at each end
            d.circle(x, 67, 30, fill=d.lin(GOLD_H, 0, 0, 1, 1), stroke="#3a1d05", stroke_width=2.0)
            for i in range(10):
                a0 = i * 36 - 90
                d.path(sector_d(x, 67, 12, 26, a0, a0 + 36), fill="#c4161c" if i % 2 else "#151518")
            d.circle(x, 67, 12, fill=d.rad(GOLD, 0.4, 0.35, 0.6), stroke="#5a3505", stroke_width=1.0)
            d.poly(star_pts(x, 67, 6, 2.5), fill="#fff3c0")
        d.save(out(name))


def make_seat():
    d = Doc(140, 170)
    d.rect(8, 120, 124, 46, rx=12, fill="#000000", opacity=0.35)
    d.rect(6, 116, 128, 46, rx=12, fill=d.lin([(0, "#0f3a26"), (1, "#04160d")]), opacity=0.94,
           stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=2.5)
    d.circle(70, 60, 56, fill="#000000", opacity=0.35)
    d.circle(70, 58, 56, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(70, 58, 50, fill=d.rad([(0, "#175a3a"), (1, "#04160d")], 0.5, 0.35, 0.7))
    d.circle(70, 48, 17, fill="#4a8a6a", opacity=0.7)
    x1, y1 = pol(70, 58, 50, 140)
    x2, y2 = pol(70, 58, 50, 40)
    d.path(f"M{f(x1)} {f(y1)}C{f(x1 + 4)} 80 54 76 70 76C86 76 {f(x2 - 4)} 80 {f(x2)} {f(y2)}"
           f"A50 50 0 0 1 {f(x1)} {f(y1)}Z", fill="#4a8a6a", opacity=0.7)
    d.save(out("seat"))


# The betting felt, in layout pixels (rl_layout_felt.cpp places its spots on
# the same grid): the zero, twelve columns of three numbers, the column bets,
# then the dozens and the six even chances under them, inside a gold frame.
FELT_ZERO_W, FELT_CELL_W, FELT_COLUMN_W = 44, 45, 44
FELT_ROW_H, FELT_OUTSIDE_H = 66, 46
FELT_MARGIN = 6
FELT_W = FELT_ZERO_W + 12 * FELT_CELL_W + FELT_COLUMN_W
FELT_H = 3 * FELT_ROW_H + 2 * FELT_OUTSIDE_H


def make_felt():
    W, H = FELT_W + 2 * FELT_MARGIN, FELT_H + 2 * FELT_MARGIN
    d = Doc(W, H)
    m = FELT_MARGIN
    d.rect(1, 3, W - 2, H - 2, rx=10, fill="#000000", opacity=0.35)
    d.rect(0, 0, W, H, rx=10, fill="#04160d", opacity=0.6)
    line = dict(stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.85)

    def cell(x, y, w, h, stops, rx=3):
        d.rect(x + 1, y + 1, w - 2, h - 2, rx=rx, fill=d.lin(stops, 0, 0, 0, 1), **line)

    felt = [(0, "#0f7044", 0.55), (1, "#063a24", 0.55)]
    red = [(0, "#d42a32"), (1, "#8a0c12")]
    black = [(0, "#2e2e36"), (1, "#0c0c10")]
    green = [(0, "#22b062"), (1, "#0a5a30")]
    x0 = m + FELT_ZERO_W
    cell(m, m, FELT_ZERO_W, 3 * FELT_ROW_H, green, rx=8)
    for c in range(12):
        for r in range(3):
            n = 3 * (c + 1) - r
            cell(x0 + c * FELT_CELL_W, m + r * FELT_ROW_H, FELT_CELL_W, FELT_ROW_H, red if n in REDS else black)
    for r in range(3):
        cell(x0 + 12 * FELT_CELL_W, m + r * FELT_ROW_H, FELT_COLUMN_W, FELT_ROW_H, felt)
    y = m + 3 * FELT_ROW_H
    for k in range(3):
        cell(x0 + k * 4 * FELT_CELL_W, y, 4 * FELT_CELL_W, FELT_OUTSIDE_H, felt)
    for k in range(6):
        cell(x0 + k * 2 * FELT_CELL_W, y + FELT_OUTSIDE_H, 2 * FELT_CELL_W, FELT_OUTSIDE_H, felt)
    # The red and the black spot show a diamond of their colour.
    for k, stops in ((2, red), (3, black)):
        cx, cy = x0 + (k + 0.5) * 2 * FELT_CELL_W, y + 1.5 * FELT_OUTSIDE_H
        d.poly([(cx, cy - 12), (cx + 21, cy), (cx, cy + 12), (cx - 21, cy)], fill=d.lin(stops, 0, 0, 0, 1),
               stroke="#ffffff", stroke_width=1.5, stroke_linejoin="round")
    d.rect(1.5, 1.5, W - 3, H - 3, rx=10, fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=3.0)
    d.save(out("felt"))


def make_table():
    W, H = 1280, 720
    d = Doc(W, H)
    d.rect(0, 0, W, H, fill=d.rad([(0, "#1a8a56"), (0.45, "#0b5e38"), (0.8, "#053a22"), (1, "#021a0f")],
                                  0.55, 0.4, 0.8))
    lattice(d, W, H, 36, "#ffffff", 0.022)
    # the padded rail along the top
    d.path("M0 0H1280V64C1100 38 900 26 640 26C380 26 180 38 0 64Z", fill=d.lin([(0, "#4a1a08"), (1, "#1a0802")]))
    d.path("M0 64C180 38 380 26 640 26C900 26 1100 38 1280 64", fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 0),
           stroke_width=4.0)
    # lamp light over the wheel and over the layout
    glow(d, 322, 300, 300, 260, "#fff2b0", 0.12)
    glow(d, 832, 220, 420, 220, "#fff2b0", 0.08)
    # the player's strip along the bottom: chips and balance sit here
    d.path("M0 570C300 556 980 556 1280 570V720H0Z", fill=d.lin([(0, "#05301c", 0.92), (1, "#010d07", 0.97)]))
    d.path("M0 570C300 556 980 556 1280 570", fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 0), stroke_width=3.0)
    gold_text(d, "ROULETTE", 322, 520, 26, font=SERIF, spacing=6, ow=2.5)
    vignette(d, W, H, 0.45)
    d.save(out("table"))


def main():
    for fn in (make_table, make_felt, make_bowl, make_head, make_gloss, make_ball, make_icon, make_numbers, make_plate_glow, make_last3, make_history_balls,
               make_chips, make_banners, make_seat):
        fn()
    print("drew roulette")


if __name__ == "__main__":
    main()
