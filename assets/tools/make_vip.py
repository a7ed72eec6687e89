#!/usr/bin/python3
"""Draws the VIP avatar rings and level badges, levels 0 to 21, under
assets/images/vip/. Run: /usr/bin/python3 assets/tools/make_vip.py

ring_N.svg (280 x 280): a frame laid over the player's picture; the picture
is a circle of diameter 184 at the centre, which the ring leaves open.
level_N.svg (160 x 64): a badge reading "VIP N".

Levels climb through tiers, each richer than the last: iron (0), bronze
(1-3), silver (4-7), gold (8-11), platinum (12-15), diamond (16-19) and
legend (20-21). Within a tier, studs, gems, a crown, wings and laurels are
added level by level.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_images import glow, gold_text, shade, white_text  # noqa: E402
from svglib import SANS, Doc, crown, diamond_d, f, pol, ring_d, star_pts  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images", "vip")
LEVELS = 22
C = 140          # centre of the ring picture
HOLE = 92        # radius left open for the picture

# name, metal gradient (light to dark), accent (gems), first level
TIERS = [
    ("iron", ["#d0d4da", "#8a9099", "#4a4f57", "#2a2d33"], "#8a9099", 0),
    ("bronze", ["#ffd2a0", "#d08a4a", "#8a4a1a", "#4a2208"], "#2fa36b", 1),
    ("silver", ["#ffffff", "#d8dde6", "#9aa3b2", "#566070"], "#2f7ad6", 4),
    ("gold", ["#fff6c8", "#f7d36b", "#d9a530", "#8a5a12"], "#d0142a", 8),
    ("platinum", ["#ffffff", "#e6f0ff", "#a8bcd8", "#5a6a8a"], "#7b2cbf", 12),
    ("diamond", ["#e8ffff", "#7fe8ff", "#1aa3d8", "#0a3a7a"], "#ff4fd8", 16),
    ("legend", ["#ffe0f0", "#ff5a8a", "#b0103a", "#4a0220"], "#ffd31a", 20),
]


def tier_of(level):
    t = 0
    for i, tier in enumerate(TIERS):
        if level >= tier[3]:
            t = i
    return t


def metal(d, stops, diagonal=True):
    st = [(0, stops[1]), (0.25, stops[0]), (0.5, stops[2]), (0.75, stops[1]), (1, stops[3])]
    return d.lin(st, 0, 0, 1, 1) if diagonal else d.lin(st, 0, 0, 0, 1)


def wing(d, side, size, stops, ink):
    """Feathered wing beside the ring; side -1 left, 1 right."""
    feathers = []
    n = 4 + size
    for i in range(n):
        a = -60 + i * (100 / (n - 1))
        r_out = 150 + 10 * size - abs(i - n / 3) * 4
        x0, y0 = pol(C, C, 104, 180 + side * 0 if side < 0 else 0)
        ang = (180 - a) if side < 0 else a
        x1, y1 = pol(C, C, 100, ang - 6)
        x2, y2 = pol(C, C, min(r_out, 139), ang)
        x3, y3 = pol(C, C, 100, ang + 6)
        feathers.append([(x1, y1), (x2, y2), (x3, y3)])
    body = metal(d, stops)
    for pts in feathers:
        (x1, y1), (x2, y2), (x3, y3) = pts
        d.path(f"M{f(x1)} {f(y1)}Q{f((x1 + x2) / 2 + side * 4)} {f((y1 + y2) / 2 - 6)} {f(x2)} {f(y2)}"
               f"Q{f((x3 + x2) / 2 + side * 2)} {f((y3 + y2) / 2 + 4)} {f(x3)} {f(y3)}Z",
               fill=body, stroke=ink, stroke_width=1.5, stroke_linejoin="round")


def laurel(d, count, colour, ink):
    """Leaves climbing both sides from the bottom."""
    for side in (-1, 1):
        for i in range(count):
            a = 90 + side * (28 + i * 13)
            x, y = pol(C, C, 118, a)
            rot = a + (90 if side > 0 else -90) + side * 30
            d.g(f"translate({f(x)} {f(y)}) rotate({f(rot)})")
            d.path("M0 -11C6 -6 6 6 0 11C-6 6 -6 -6 0 -11Z", fill=colour, stroke=ink, stroke_width=1.2)
            d.end()


def ring(level):
    t = tier_of(level)
    name, stops, accent, first = TIERS[t]
    sub = level - first                  # 0, 1, 2, 3 within the tier
    ink = shade(stops[3], -0.5)
    d = Doc(2 * C, 2 * C)
    outer = HOLE + 14 + min(t, 4) + (2 if t >= 5 else 0)

    # behind the ring: legend rays, glow, wings
    # (every layer keeps the picture's circle open: glow and spikes are
    # drawn as rings with the hole cut out by the even-odd rule)
    if t >= 5:
        op = 0.45 + 0.1 * sub
        k = HOLE / 140
        d.path(ring_d(C, C, 140, HOLE), fill_rule="evenodd",
               fill=d.rad([(0, stops[1], 0), (k, stops[1], 0), (k + 0.08, stops[1], op), (0.8, stops[1], op * 0.4),
                           (1, stops[1], 0)], C, C, 140, user=True))
    if t == 6:
        spikes = star_pts(C, C, 139, outer + 2, 16 + 4 * sub, -90)
        hole = ring_d(C, C, HOLE + 1, HOLE)[:ring_d(C, C, HOLE + 1, HOLE).index("Z") + 1]
        d.path("M" + "L".join(f"{f(x)} {f(y)}" for x, y in spikes) + "Z" + hole, fill_rule="evenodd",
               fill=metal(d, TIERS[3][1]), stroke=ink, stroke_width=1.5, stroke_linejoin="round")
    if t >= 4 and (t > 4 or sub >= 1):
        size = (sub if t == 4 else 2 + sub // 2) if t < 6 else 4
        for side in (-1, 1):
            wing(d, side, min(size, 4), TIERS[3][1] if t >= 5 else stops, ink)

    # the band itself: an annulus, with a bevel and, from silver on, an inner line
    d.path(ring_d(C, C + 3, outer, HOLE), fill="#000000", opacity=0.35, fill_rule="evenodd")
    d.path(ring_d(C, C, outer, HOLE), fill=metal(d, stops), fill_rule="evenodd", stroke=ink, stroke_width=1.5)
    d.circle(C, C, (outer + HOLE) / 2, fill="none", stroke=stops[0], stroke_width=1.2, opacity=0.6)
    if t >= 2:
        d.circle(C, C, HOLE + 2.5, fill="none", stroke=shade(stops[3], -0.2), stroke_width=2.0)
    if t >= 3:
        d.path(ring_d(C, C, outer + 6, outer + 1), fill=metal(d, TIERS[3][1]), fill_rule="evenodd", stroke=ink,
               stroke_width=1.0)
        outer += 6

    # studs: more with each level of the tier (none on iron and on the first bronze)
    studs = 0 if level == 0 else 4 * (sub + 1) if t == 1 else 8 + 4 * sub
    mid = (outer + HOLE) / 2
    for i in range(studs):
        x, y = pol(C, C, mid, -90 + (i + 0.5) * 360 / studs)
        d.circle(x, y, 3.2, fill=stops[0], stroke=ink, stroke_width=1.0)

    # gems at the four quarters from silver on; more and bigger higher up
    if t >= 2:
        n = 4 if t < 4 else 6 if t < 5 else 8
        size = 9 + t + sub
        for i in range(n):
            x, y = pol(C, C, mid, i * 360 / n)
            if t >= 5:
                d.path(diamond_d(x, y, size * 1.5), fill=d.lin([(0, "#ffffff"), (0.5, accent), (1, shade(accent, -0.5))],
                                                               0, 0, 1, 1), stroke=ink, stroke_width=1.2)
            else:
                d.circle(x, y, size * 0.5, fill=d.rad([(0, "#ffffff"), (0.45, accent), (1, shade(accent, -0.5))],
                                                      0.35, 0.35, 0.7), stroke=stops[0], stroke_width=1.5)

    # laurels from gold on
    if t >= 3:
        laurel(d, 2 + sub + (t - 3), "#3aa02a" if t == 3 else TIERS[3][1][1], ink)

    # crown: from the third bronze level a small one, growing with the tier
    if level >= 3:
        w = 40 + 8 * t + 4 * sub
        crown(d, C, 28 - t, min(w, 110), metal(d, TIERS[3][1] if t != 4 else stops, diagonal=False),
              stroke=ink, gem=accent)

    # ribbon with the level, from level 1
    if level >= 1:
        body = metal(d, stops, diagonal=False) if t != 0 else "#4a4f57"
        rw = 96 + 4 * t
        y = C + outer - 10
        for side in (-1, 1):
            x0 = C + side * rw / 2
            d.poly([(x0 - side * 6, y + 4), (x0 + side * 18, y + 4), (x0 + side * 10, y + 14), (x0 + side * 18, y + 24),
                    (x0 - side * 6, y + 24)], fill=shade(stops[2], -0.3), stroke=ink, stroke_width=1.2)
        d.rect(C - rw / 2, y, rw, 26, rx=6, fill=body, stroke=ink, stroke_width=1.5)
        label = f"VIP {level}"
        dark_text = t in (2, 3, 4)
        if dark_text:
            d.text(label, C, y + 20, 19, shade(stops[3], -0.6), font=SANS)
        else:
            white_text(d, label, C, y + 20, 19, ow=2.5)
    d.save(os.path.join(ROOT, f"ring_{level}.svg"))


def badge(level):
    t = tier_of(level)
    name, stops, accent, first = TIERS[t]
    sub = level - first
    ink = shade(stops[3], -0.5)
    d = Doc(160, 64)
    d.rect(4, 8, 154, 54, rx=27, fill="#000000", opacity=0.35)
    d.rect(2, 4, 156, 54, rx=27, fill=metal(d, TIERS[3][1] if t >= 3 else stops, diagonal=False), stroke=ink,
           stroke_width=1.5)
    d.rect(7, 9, 146, 44, rx=22, fill=d.lin([(0, shade(stops[1], -0.1)), (1, shade(stops[3], -0.2))]))
    d.rect(14, 11, 132, 16, rx=8, fill="#ffffff", opacity=0.25)
    # emblem disc at the left: a gem coloured by the tier
    d.circle(31, 31, 19, fill=metal(d, stops), stroke=ink, stroke_width=1.5)
    if t >= 5:
        d.path(diamond_d(31, 31, 24), fill=d.lin([(0, "#ffffff"), (0.5, accent), (1, shade(accent, -0.5))], 0, 0, 1, 1),
               stroke=ink, stroke_width=1.0)
    elif level >= 3:
        crown(d, 31, 31, 26, metal(d, TIERS[3][1], diagonal=False), stroke=ink, gem=accent)
    else:
        d.poly(star_pts(31, 32, 11, 4.6), fill=stops[0], stroke=ink, stroke_width=1.0)
    gold_text(d, "VIP", 72, 41, 20, font=SANS, ow=2.5)
    white_text(d, str(level), 122, 44, 30, ow=3.5, fill="#ffffff" if t != 0 else "#e0e4ea")
    # stars along the top for the higher levels of a tier
    for i in range(sub):
        x = 100 + i * 14
        d.poly(star_pts(x, 8, 5, 2.1), fill="#fff3c0", stroke=ink, stroke_width=0.8)
    d.save(os.path.join(ROOT, f"level_{level}.svg"))


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    for lv in range(LEVELS):
        ring(lv)
        badge(lv)
    print(f"drew {LEVELS} rings and badges")
