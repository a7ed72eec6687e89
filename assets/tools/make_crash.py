#!/usr/bin/python3
"""Draws the Crash game's pictures as SVG under assets/images/crash/.

Run from anywhere: /usr/bin/python3 assets/tools/make_crash.py
Same needs as make_images.py (python3-fonttools, fonts-noto-core), whose
helpers it borrows; the output is committed and goes into the "crash"
package the server builds.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_images import CHIP_COLOURS, chip, glow, shade, white_text  # noqa: E402
from svglib import GOLD_H, Doc, f, pol, rrect_d, star_pts  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images", "crash")
NIGHT = [(0, "#07072a"), (0.55, "#2a0c4a"), (1, "#5a1450")]


def out(name):
    return os.path.join(ROOT, name + ".svg")


def sky():
    """The flight screen's night sky, 1240x430: the axes and grid are drawn by the client and scroll."""
    w, h = 1240, 430
    d = Doc(w, h)
    d.rect(0, 0, w, h, fill=d.lin(NIGHT))
    # nebulae: soft round glows, and the warm haze of the horizon
    for x, y, r, col, op in ((260, 110, 230, "#5a2a9a", 0.32), (470, 170, 170, "#4a2a9a", 0.18),
                             (860, 250, 250, "#b03a8a", 0.2), (1060, 300, 180, "#b03a8a", 0.14)):
        d.circle(x, y, r, fill=d.rad([(0, col, op), (0.4, col, op * 0.6), (0.75, col, op * 0.18), (1, col, 0)]))
    d.rect(0, h - 150, w, 150, fill=d.lin([(0, "#ff7a3a", 0), (1, "#ff7a3a", 0.22)]))
    rnd = random.Random(11)
    for _ in range(170):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h - 30)
        r = rnd.choice([0.6, 0.8, 1.0, 1.2, 1.6])
        d.circle(x, y, r, fill="#ffffff", opacity=rnd.uniform(0.25, 0.85))
    for _ in range(9):  # a few bright ones with a glint
        x, y = rnd.uniform(20, w - 20), rnd.uniform(10, h - 60)
        glow(d, x, y, 9, 9, "#cfe0ff", 0.6)
        d.path(f"M{f(x - 7)} {f(y)}H{f(x + 7)}M{f(x)} {f(y - 7)}V{f(y + 7)}", stroke="#ffffff", stroke_width=1.0,
               opacity=0.7)
    # a ringed planet on the right, half in the frame: the ring's far half behind it, the near half before
    cx, cy, r = 1150, 70, 58
    d.circle(cx, cy, r * 1.8, fill=d.rad([(0, "#7ab0ff", 0.3), (0.5, "#7ab0ff", 0.1), (1, "#7ab0ff", 0)]))
    rx, ry = r * 1.75, r * 0.42
    arc = lambda sweep: f"M{f(cx - rx)} {f(cy)}A{f(rx)} {f(ry)} 0 0 {sweep} {f(cx + rx)} {f(cy)}"
    rot = f"rotate(-18 {cx} {cy})"
    d.path(arc(1), fill="none", stroke="#e8d0ff", stroke_width=6.0, opacity=0.4, transform=rot)
    d.circle(cx, cy, r, fill=d.rad([(0, "#8ac4ff"), (0.6, "#3a5ab0"), (1, "#1a1a5a")], 0.35, 0.3, 0.75))
    for k, op in ((-18, 0.16), (2, 0.1), (20, 0.14)):
        d.ellipse(cx, cy + k, r * 0.93, 5, fill="#ffffff", opacity=op)
    d.path(arc(0), fill="none", stroke="#f3e6ff", stroke_width=6.0, opacity=0.7, transform=rot)
    # a far moon on the left
    d.circle(120, 60, 16, fill=d.rad([(0, "#fff4d8"), (1, "#c8b48a")], 0.4, 0.35, 0.7), opacity=0.8)
    d.save(out("sky"))


def rocket():
    """The rocket, 160x80, nose to the right: it is turned to face its way of travel."""
    d = Doc(160, 80)
    d.g("translate(82 40)")
    # engine glow at the nozzle
    glow(d, -62, 0, 26, 16, "#ffb347", 0.8)
    d.path("M-52 -9L-66 -13L-66 13L-52 9Z", fill=d.lin([(0, "#8a8fa8"), (1, "#3a3f58")], 0, 0, 0, 1),
           stroke="#1a1a3a", stroke_width=1.5)
    # fins
    d.path("M-34 -14L-52 -34L-40 -34L-14 -16Z", fill=d.lin([(0, "#ff5a5f"), (1, "#a0101a")]), stroke="#1a1a3a",
           stroke_width=1.5)
    d.path("M-34 14L-52 34L-40 34L-14 16Z", fill=d.lin([(0, "#c4161c"), (1, "#5e0509")]), stroke="#1a1a3a",
           stroke_width=1.5)
    # body
    d.path("M-52 -16C-20 -22 28 -22 48 -10C60 -4 66 0 70 0C66 0 60 4 48 10C28 22 -20 22 -52 16Z",
           fill=d.lin([(0, "#ffffff"), (0.5, "#e4e8f4"), (1, "#9aa4c0")], 0, 0, 0, 1), stroke="#1a1a3a",
           stroke_width=2.0)
    # nose cone
    d.path("M34 -17C46 -12 60 -4 70 0C60 4 46 12 34 17C38 6 38 -6 34 -17Z",
           fill=d.lin([(0, "#ff6a6a"), (1, "#a3000f")], 0, 0, 0, 1), stroke="#1a1a3a", stroke_width=1.5)
    # gold band and window
    d.path("M-30 -19C-28 -6 -28 6 -30 19", fill="none", stroke=d.lin(GOLD_H, 0, 0, 0, 1), stroke_width=5.0)
    d.circle(8, 0, 9.5, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(8, 0, 7, fill=d.rad([(0, "#bff0ff"), (0.6, "#3ab0ff"), (1, "#0a4a9a")], 0.35, 0.35, 0.7))
    d.ellipse(5.5, -2.5, 3, 2, fill="#ffffff", opacity=0.8)
    # gloss along the top
    d.path("M-44 -11C-10 -16 24 -16 42 -8", fill="none", stroke="#ffffff", stroke_width=3.0, opacity=0.6,
           stroke_linecap="round")
    d.end()
    d.save(out("rocket"))


def blast():
    """The explosion at the crash, 260x260."""
    d = Doc(260, 260)
    c = 130
    glow(d, c, c, 130, 130, "#ff6a1a", 0.75)
    d.poly(star_pts(c, c, 118, 48, 12, -90), fill=d.rad([(0, "#fff6a0"), (0.5, "#ffb31a"), (1, "#e0400a")]),
           opacity=0.9)
    d.poly(star_pts(c, c, 88, 40, 9, -70), fill=d.rad([(0, "#ffffff"), (0.4, "#fff08a"), (1, "#ff8a1a")]))
    d.circle(c, c, 34, fill=d.rad([(0, "#ffffff"), (1, "#fff6c8", 0)]))
    rnd = random.Random(5)
    for _ in range(14):
        a = rnd.uniform(0, 360)
        x, y = pol(c, c, rnd.uniform(70, 112), a)
        d.circle(x, y, rnd.uniform(3, 7), fill=rnd.choice(["#fff6a0", "#ffb31a", "#ff6a1a"]), opacity=0.9)
    d.save(out("blast"))


def ring():
    """The countdown ring (filled radially by the client) and its track, 220x220."""
    d = Doc(220, 220)
    d.circle(110, 110, 100, fill="none", stroke=d.lin([(0, "#b6ff9a"), (0.5, "#2ecc71"), (1, "#0a8a4a")], 0, 0, 1, 1),
             stroke_width=14.0)
    d.circle(110, 110, 107, fill="none", stroke="#ffffff", stroke_width=1.0, opacity=0.4)
    d.save(out("ring"))
    d = Doc(220, 220)
    d.circle(110, 110, 100, fill="none", stroke="#000000", stroke_width=16.0, opacity=0.45)
    d.circle(110, 110, 100, fill="none", stroke="#ffffff", stroke_width=14.0, opacity=0.08)
    d.save(out("ring_track"))


def history_boxes():
    """Boxes of the full history: empty, a result of 2x or more, any other result (100x46)."""
    for name, body, rim in (("hist_box", [(0, "#1c1234", 0.9), (1, "#0c0818", 0.9)], "#6a5a8a"),
                            ("hist_high", [(0, "#5fe38f"), (0.6, "#12804a"), (1, "#064022")], "#d8ffe6"),
                            ("hist_low", [(0, "#8a90a8"), (0.6, "#4a4f68"), (1, "#262a3a")], "#c8cce0")):
        d = Doc(100, 46)
        d.rect(2, 4, 96, 40, rx=20, fill="#000000", opacity=0.35)
        d.rect(2, 2, 96, 40, rx=20, fill=d.lin(body), stroke=rim, stroke_width=2.0)
        if name != "hist_box":
            d.rect(10, 6, 80, 12, rx=6, fill="#ffffff", opacity=0.18)
        d.save(out(name))


def button(name, body, w=240, h=96):
    """A big glossy button without text (the client writes its caption)."""
    d = Doc(w, h)
    d.path(rrect_d(4, 8, w - 8, h - 10, 22), fill="#000000", opacity=0.4)
    d.path(rrect_d(2, 2, w - 4, h - 8, 22), fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.path(rrect_d(6, 6, w - 12, h - 16, 18), fill=d.lin(body))
    d.path(rrect_d(12, 9, w - 24, (h - 16) * 0.42, 14), fill=d.lin([(0, "#ffffff", 0.45), (1, "#ffffff", 0.05)]))
    d.save(out(name))


def buttons():
    button("btn_bet", [(0, "#5fe38f"), (0.5, "#18a050"), (1, "#0a5a2a")])
    # pressed: darker, the gloss gone, a tick in the corner
    w, h = 240, 96
    d = Doc(w, h)
    d.path(rrect_d(2, 6, w - 4, h - 8, 22), fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.path(rrect_d(6, 10, w - 12, h - 16, 18), fill=d.lin([(0, "#0a4a22"), (0.5, "#107a3c"), (1, "#18a050")]))
    d.path(rrect_d(6, 10, w - 12, 10, 6), fill="#000000", opacity=0.25)
    d.circle(w - 28, 30, 13, fill="#ffffff", opacity=0.9)
    d.path(f"M{w - 35} 30L{w - 30} 35L{w - 21} 24", fill="none", stroke="#107a3c", stroke_width=3.5,
           stroke_linecap="round", stroke_linejoin="round")
    d.save(out("btn_bet_pressed"))
    button("btn_cashout", [(0, "#ffd36b"), (0.45, "#ff8a1a"), (1, "#b8400a")])
    button("btn_auto", [(0, "#6ab0ff"), (0.5, "#1a5ac4"), (1, "#0a2a6a")])


def mode_tabs():
    for name, fill, rim in (("mode_active", [(0, "#5cf59a"), (0.5, "#18a050"), (1, "#0a5a2a")], "#ffe39a"),
                            ("mode_inactive", [(0, "#3a1458"), (1, "#14051f")], "#c8912a")):
        d = Doc(150, 50)
        d.rect(2, 2, 146, 46, rx=23, fill=d.lin(fill), stroke=rim, stroke_width=2.0)
        d.save(out(name))


def icons():
    def base(d, c=32):
        d.circle(c, c, 30, fill=d.lin(GOLD_H, 0, 0, 1, 1))
        d.circle(c, c, 26.5, fill=d.rad([(0, "#5a1a78"), (0.7, "#2a0a3c"), (1, "#12041c")], 0.5, 0.35, 0.7))

    d = Doc(64, 64)
    base(d)
    for y in (22, 32, 42):
        d.rect(19, y - 2.5, 26, 5, rx=2.5, fill="#ffe39a")
    d.save(out("icon_menu"))

    d = Doc(64, 64)
    base(d)
    d.circle(32, 32, 14, fill="none", stroke="#ffe39a", stroke_width=3.5)
    d.path("M32 23V32L38 36", fill="none", stroke="#ffe39a", stroke_width=3.5, stroke_linecap="round",
           stroke_linejoin="round")
    d.path("M15 27L18 32L22 28", fill="none", stroke="#ffe39a", stroke_width=3.0, stroke_linecap="round",
           stroke_linejoin="round")
    d.save(out("icon_history"))

    d = Doc(64, 64)
    base(d)
    for i in range(3):
        for j in range(3):
            d.rect(19 + i * 9.5, 18 + j * 9.5, 7, 7, rx=1.5, fill="#ffe39a")
    d.rect(28.5, 46.5, 7, 5, rx=1.5, fill="#ffe39a")
    d.save(out("icon_keypad"))

    d = Doc(64, 64)
    d.path("M22 28V21A10 10 0 0 1 42 21V28", fill="none", stroke="#ffe39a", stroke_width=5.0)
    d.rect(16, 27, 32, 26, rx=5, fill=d.lin(GOLD_H, 0, 0, 1, 1), stroke="#5a3505", stroke_width=1.5)
    d.circle(32, 38, 4, fill="#3a1d00")
    d.rect(30.5, 39, 3, 8, rx=1.5, fill="#3a1d00")
    d.save(out("icon_lock"))


def sparkle():
    """A four-pointed glint that draws the eye to a control (96x96)."""
    d = Doc(96, 96)
    glow(d, 48, 48, 46, 46, "#fff6c8", 0.55)
    pts = []
    for i in range(8):
        r = 46 if i % 2 == 0 else 9
        pts.append(pol(48, 48, r, i * 45 - 90))
    d.poly(pts, fill=d.rad([(0, "#ffffff"), (0.5, "#fff3b8"), (1, "#ffd36b", 0.2)]))
    d.save(out("sparkle"))


def chips():
    for value, (colour, insert) in CHIP_COLOURS.items():
        d = Doc(120, 120)
        chip(d, 60, 58, 56, colour, str(value), insert=insert, text_fill="#ffffff" if value != 1000 else "#fff8dc")
        d.save(out(f"chip_{value}"))


if __name__ == "__main__":
    for part in (sky, rocket, blast, ring, history_boxes, buttons, mode_tabs, icons, sparkle, chips):
        part()
    print("drew crash")
