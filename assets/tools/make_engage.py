#!/usr/bin/python3
"""Draws the pictures of the lobby's engagement screens under assets/images/engage/:
the three lucky wheels and their pointer, hub and backgrounds, the wheel
buttons, the daily bonus tiles, the ranking crowns and rows, and the small
icons of the mail, profile and share screens, and the card the share screen
hands out with an invitation ("ShareWithCode").

Run from anywhere: /usr/bin/python3 assets/tools/make_engage.py
(python3-fonttools and fonts-noto-core, like make_images.py). The wheels carry
no prize texts: the server names the prizes and the client writes them on.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import GOLD, GOLD_H, SERIF, Doc, crown, pol, rrect_d, star_pts  # noqa: E402
from make_images import chip, glow, sector_d, shade, white_text  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images", "engage")


def out(name):
    return os.path.join(ROOT, name + ".svg")


INK = "#2a1005"

# Segment colours of each wheel, in pairs that alternate round it.
WHEELS = {
    "silver": {"a": "#5b6b82", "b": "#e9eef5", "rim": [(0, "#4a5260"), (0.3, "#d8dee8"), (0.5, "#ffffff"),
                                                      (0.7, "#b8c0cc"), (1, "#4a5260")], "bulb": "#ffffff"},
    "gold": {"a": "#c4161c", "b": "#ffd36b", "rim": GOLD_H, "bulb": "#fff6c8"},
    "diamond": {"a": "#1c3f9e", "b": "#7fe3ff", "rim": [(0, "#1a2a6a"), (0.3, "#8fd8ff"), (0.5, "#ffffff"),
                                                        (0.7, "#5ab0f0"), (1, "#1a2a6a")], "bulb": "#e8fbff"},
}


def wheel(kind):
    """A 440-unit wheel; segment i is centred 30 x i degrees clockwise from the top."""
    c = WHEELS[kind]
    S = 440
    cx = cy = S / 2
    R = 212
    d = Doc(S, S)
    d.circle(cx, cy + 6, R + 4, fill="#000000", opacity=0.45)
    d.circle(cx, cy, R + 4, fill=d.lin(c["rim"], 0, 0, 1, 1))
    d.circle(cx, cy, R - 16, fill="#14081f")
    for i in range(12):
        mid = -90 + 30 * i
        col = c["a"] if i % 2 == 0 else c["b"]
        d.path(sector_d(cx, cy, 1, R - 20, mid - 15, mid + 15),
               fill=d.rad([(0, shade(col, 0.25)), (0.7, col), (1, shade(col, -0.35))], 0.5, 0.5, 0.5),
               stroke=shade(c["a"], -0.5), stroke_width=2.0)
        # a thin gold divider between segments
        x1, y1 = pol(cx, cy, 40, mid + 15)
        x2, y2 = pol(cx, cy, R - 20, mid + 15)
        d.line(x1, y1, x2, y2, stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=3.0)
    # light bulbs round the rim, one on each divider and one in each segment
    for i in range(24):
        x, y = pol(cx, cy, R - 6, -90 + 15 * i)
        d.circle(x, y, 6.5, fill=c["bulb"], stroke=shade(c["a"], -0.4), stroke_width=1.2)
        d.circle(x - 1.5, y - 1.5, 2.2, fill="#ffffff", opacity=0.9)
    # gloss over the upper half
    d.ellipse(cx, cy - R * 0.45, R * 0.75, R * 0.42, fill=d.lin([(0, "#ffffff", 0.22), (1, "#ffffff", 0)]))
    d.save(out(f"wheel_{kind}"))


def pointer():
    d = Doc(80, 100)
    d.path("M40 96L12 30A30 30 0 1 1 68 30Z", fill="#000000", opacity=0.35, transform="translate(0 4)")
    d.path("M40 96L12 30A30 30 0 1 1 68 30Z", fill=d.lin([(0, "#ff6a6f"), (0.6, "#c4161c"), (1, "#6e0a0e")]),
           stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=5.0, stroke_linejoin="round")
    d.circle(40, 30, 12, fill=d.rad(GOLD, 0.4, 0.35, 0.6), stroke="#5a3505", stroke_width=2.0)
    d.save(out("wheel_pointer"))


def hub():
    d = Doc(140, 140)
    glow(d, 70, 70, 70, 70, "#ffd36b", 0.5)
    d.circle(70, 74, 54, fill="#000000", opacity=0.4)
    d.circle(70, 70, 54, fill=d.lin(GOLD_H, 0, 0, 1, 1))
    d.circle(70, 70, 46, fill=d.rad([(0, "#ff6a6f"), (0.7, "#c4161c"), (1, "#6e0a0e")], 0.45, 0.35, 0.7))
    d.ellipse(70, 50, 32, 16, fill=d.lin([(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    d.save(out("wheel_hub"))


def spin_background(kind, colour):
    d = Doc(560, 560)
    glow(d, 280, 280, 280, 280, colour, 0.55)
    for i in range(24):
        a = i * 15
        x1, y1 = pol(280, 280, 60, a - 3)
        x2, y2 = pol(280, 280, 280, a - 6)
        x3, y3 = pol(280, 280, 280, a + 6)
        x4, y4 = pol(280, 280, 60, a + 3)
        d.poly([(x1, y1), (x2, y2), (x3, y3), (x4, y4)], fill=colour, opacity=0.08 if i % 2 else 0.14)
    d.save(out(f"spin_bg_{kind}"))


def kind_button(name, top, bottom, rim):
    d = Doc(220, 92)
    d.path(rrect_d(2, 6, 216, 84, 20), fill="#000000", opacity=0.35)
    d.path(rrect_d(2, 2, 216, 84, 20), fill=d.lin([(0, top), (1, bottom)]), stroke=rim, stroke_width=3.0)
    d.path(rrect_d(10, 8, 200, 30, 14), fill=d.lin([(0, "#ffffff", 0.3), (1, "#ffffff", 0)]))
    d.save(out(name))


def daily_tile(name, top, bottom, rim):
    d = Doc(132, 172)
    d.path(rrect_d(2, 6, 128, 164, 18), fill="#000000", opacity=0.35)
    d.path(rrect_d(2, 2, 128, 164, 18), fill=d.lin([(0, top), (1, bottom)]), stroke=rim, stroke_width=3.0)
    d.path(rrect_d(10, 8, 112, 42, 14), fill=d.lin([(0, "#ffffff", 0.28), (1, "#ffffff", 0)]))
    # the day's reward: a small pile of chips
    chip(d, 52, 104, 22, "#d99a0b", insert="#fff4cc")
    chip(d, 80, 96, 22, "#d0142a")
    d.save(out(name))


def check():
    d = Doc(96, 96)
    d.circle(48, 51, 40, fill="#000000", opacity=0.35)
    d.circle(48, 48, 40, fill=d.lin([(0, "#5cf59a"), (1, "#0b7a3c")]), stroke="#ffffff", stroke_width=5.0)
    d.path("M28 50L42 64L70 34", fill="none", stroke="#ffffff", stroke_width=10.0, stroke_linecap="round",
           stroke_linejoin="round")
    d.save(out("check"))


def crowns():
    tints = {
        1: [(0, "#fff6c8"), (0.4, "#f7d36b"), (1, "#8a5a12")],
        2: [(0, "#ffffff"), (0.4, "#d8dee8"), (1, "#5a6270")],
        3: [(0, "#ffe0c0"), (0.4, "#d98a4a"), (1, "#6a3410")],
    }
    for rank, stops in tints.items():
        d = Doc(96, 80)
        glow(d, 48, 44, 48, 38, stops[1][1], 0.45)
        crown(d, 48, 40, 76, d.lin(stops, 0, 0, 0, 1), gem="#d0142a" if rank == 1 else "#2f7ad6")
        d.save(out(f"crown_{rank}"))


def rank_rows():
    looks = {
        1: ("#6a4a08", "#2a1c02", GOLD_H),
        2: ("#4a5260", "#1c2028", [(0, "#4a5260"), (0.5, "#ffffff"), (1, "#4a5260")]),
        3: ("#5a2e10", "#24110a", [(0, "#6a3410"), (0.5, "#ffd0a0"), (1, "#6a3410")]),
        4: ("#3a1458", "#14051f", [(0, "#8a5ab0"), (1, "#8a5ab0")]),
    }
    for rank, (top, bottom, rim) in looks.items():
        d = Doc(760, 76)
        d.path(rrect_d(2, 2, 756, 72, 22), fill=d.lin([(0, top), (1, bottom)]),
               stroke=d.lin(rim, 0, 0, 1, 0), stroke_width=3.0)
        d.path(rrect_d(10, 6, 740, 26, 12), fill=d.lin([(0, "#ffffff", 0.16), (1, "#ffffff", 0)]))
        d.save(out(f"rank_row_{rank}"))


def arrow():
    d = Doc(72, 96)
    d.path("M22 10L62 48L22 86L12 76L40 48L12 20Z", fill="#000000", opacity=0.35, transform="translate(0 4)")
    d.path("M22 10L62 48L22 86L12 76L40 48L12 20Z", fill=d.lin(GOLD, 0, 0, 0, 1), stroke=INK, stroke_width=3.0,
           stroke_linejoin="round")
    d.save(out("arrow_right"))


def icons():
    # WhatsApp: a green speech bubble with a white handset
    d = Doc(96, 96)
    d.circle(48, 48, 42, fill="#25d366", stroke="#ffffff", stroke_width=5.0)
    d.poly([(16, 88), (22, 66), (34, 78)], fill="#ffffff")
    d.path("M34 30C30 34 30 42 36 52C42 62 52 68 60 68C64 68 68 64 68 60L60 54L54 58C48 56 42 50 40 44L44 38L38 30Z",
           fill="#ffffff")
    d.save(out("whatsapp"))

    # Facebook: the blue disc with a white f
    d = Doc(96, 96)
    d.circle(48, 48, 44, fill="#1877f2")
    d.path("M52 90V58H62L64 46H52V38C52 34 54 32 58 32H64V22C62 22 58 21 54 21C45 21 40 26 40 36V46H30V58H40V90Z",
           fill="#ffffff")
    d.save(out("facebook"))

    # Copy: two sheets
    d = Doc(96, 96)
    d.path(rrect_d(30, 14, 50, 60, 8), fill="#ffffff", opacity=0.55, stroke=INK, stroke_width=3.0)
    d.path(rrect_d(16, 26, 50, 60, 8), fill="#ffffff", stroke=INK, stroke_width=3.0)
    for y in (42, 54, 66):
        d.line(26, y, 56, y, stroke="#8a8fa0", stroke_width=4.0, stroke_linecap="round")
    d.save(out("copy"))

    # Share: three linked dots
    d = Doc(96, 96)
    d.line(28, 48, 68, 24, stroke="#ffffff", stroke_width=7.0)
    d.line(28, 48, 68, 72, stroke="#ffffff", stroke_width=7.0)
    for x, y in ((28, 48), (68, 24), (68, 72)):
        d.circle(x, y, 14, fill=d.lin(GOLD, 0, 0, 0, 1), stroke=INK, stroke_width=3.0)
    d.save(out("share_all"))

    # Edit: a pencil
    d = Doc(96, 96)
    d.path("M20 76L24 58L62 20L76 34L38 72Z", fill=d.lin(GOLD, 0, 0, 1, 1), stroke=INK, stroke_width=3.0,
           stroke_linejoin="round")
    d.path("M20 76L24 58L38 72Z", fill="#f6ecd6", stroke=INK, stroke_width=3.0, stroke_linejoin="round")
    d.path("M56 26L70 40", stroke=INK, stroke_width=3.0)
    d.save(out("edit"))

    # Phone: a handset in a green disc (the mobile binding)
    d = Doc(96, 96)
    d.circle(48, 48, 40, fill=d.lin([(0, "#49e38a"), (1, "#0b7a3c")]), stroke="#ffffff", stroke_width=4.0)
    d.path(rrect_d(34, 20, 28, 56, 6), fill="#ffffff")
    d.path(rrect_d(38, 26, 20, 38, 2), fill="#0b7a3c")
    d.circle(48, 70, 3, fill="#0b7a3c")
    d.save(out("phone"))

    # Gift box: the claim of a bonus
    d = Doc(120, 120)
    glow(d, 60, 60, 60, 60, "#ffd36b", 0.5)
    d.path(rrect_d(22, 54, 76, 52, 8), fill=d.lin([(0, "#ff5a5f"), (1, "#8a0a12")]), stroke=INK, stroke_width=3.0)
    d.path(rrect_d(16, 40, 88, 18, 6), fill=d.lin([(0, "#ff7a7f"), (1, "#b0141c")]), stroke=INK, stroke_width=3.0)
    d.rect(53, 40, 14, 66, fill=d.lin(GOLD, 0, 0, 0, 1))
    d.path("M60 40C50 20 30 22 36 36C40 42 52 40 60 40C68 40 80 42 84 36C90 22 70 20 60 40Z",
           fill=d.lin(GOLD, 0, 0, 0, 1), stroke=INK, stroke_width=2.5)
    for x, y in ((18, 24), (100, 30), (104, 90)):
        d.poly(star_pts(x, y, 7, 3), fill="#fff6c8")
    d.save(out("gift"))

    # A trophy for the ranking
    d = Doc(96, 96)
    d.path("M28 16H68V38C68 52 58 60 48 60C38 60 28 52 28 38Z", fill=d.lin(GOLD, 0, 0, 1, 1), stroke=INK,
           stroke_width=3.0)
    d.path("M28 22H14C14 36 20 42 30 44M68 22H82C82 36 76 42 66 44", fill="none", stroke=d.lin(GOLD, 0, 0, 1, 1),
           stroke_width=5.0)
    d.rect(42, 60, 12, 14, fill="#c8912a")
    d.path(rrect_d(28, 74, 40, 12, 4), fill=d.lin(GOLD, 0, 0, 0, 1), stroke=INK, stroke_width=3.0)
    d.save(out("trophy"))

    # Notice: a megaphone
    d = Doc(96, 96)
    d.path("M16 40H30L66 18V78L30 56H16Z", fill=d.lin(GOLD, 0, 0, 1, 1), stroke=INK, stroke_width=3.0,
           stroke_linejoin="round")
    d.path("M30 56L38 82H48L42 58", fill="#f6ecd6", stroke=INK, stroke_width=3.0, stroke_linejoin="round")
    for r in (14, 22):
        d.path(f"M74 {48 - r}A{r} {r} 0 0 1 74 {48 + r}", fill="none", stroke="#ffffff", stroke_width=4.0,
               stroke_linecap="round", transform="translate(-4 0)")
    d.save(out("notice"))

    # Daily bonus: a calendar page
    d = Doc(96, 96)
    d.path(rrect_d(14, 18, 68, 66, 8), fill="#ffffff", stroke=INK, stroke_width=3.0)
    d.path("M14 26A8 8 0 0 1 22 18H74A8 8 0 0 1 82 26V38H14Z", fill=d.lin([(0, "#ff5a5f"), (1, "#b0141c")]),
           stroke=INK, stroke_width=3.0)
    for x in (30, 66):
        d.rect(x - 3, 10, 6, 16, rx=3, fill="#5a3505")
    white_text(d, "7", 48, 76, 34, fill="#2a1005", outline="#2a1005", ow=0.1)
    d.save(out("daily"))


def notice_heads():
    """The notice board's group switch: the chosen half lit gold."""
    for name, lit in (("notice_head_hot", 0), ("notice_head_notice", 1)):
        d = Doc(320, 60)
        d.path(rrect_d(2, 4, 316, 54, 27), fill="#000000", opacity=0.35)
        d.path(rrect_d(2, 2, 316, 54, 27), fill=d.lin([(0, "#4b1670"), (1, "#22082f")]), stroke="#c8912a",
               stroke_width=2.5)
        x = 6 if lit == 0 else 162
        d.path(rrect_d(x, 6, 152, 46, 23), fill=d.lin(GOLD, 0, 0, 0, 1), stroke="#8a5a0c", stroke_width=2.0)
        d.save(out(name))


def notice_placeholder():
    """What a notice box shows until the server's picture has come."""
    d = Doc(640, 320)
    d.path(rrect_d(4, 4, 632, 312, 26), fill=d.lin([(0, "#3a1458"), (1, "#14051f")]), stroke="#c8912a",
           stroke_width=5.0)
    glow(d, 470, 160, 170, 130, "#b45ad8", 0.35)
    chip(d, 470, 160, 70, "#7b2cbf", insert="#ffe39a")
    d.save(out("notice_placeholder"))


def share_card():
    """The invitation's picture: the brand over chips and a gift, in the lobby's velvet and gold. It
    carries no code of its own: the code travels in the text beside it."""
    W, H = 1200, 630
    d = Doc(W, H)
    d.rect(0, 0, W, H, fill=d.lin([(0, "#5a1d86"), (0.55, "#2c0b45"), (1, "#12041d")], 0, 0, 0.3, 1))
    glow(d, 600, 250, 620, 300, "#b45ad8", 0.45)
    for i in range(36):
        a = i * 10
        x1, y1 = pol(600, 260, 120, a - 2)
        x2, y2 = pol(600, 260, 900, a - 4)
        x3, y3 = pol(600, 260, 900, a + 4)
        x4, y4 = pol(600, 260, 120, a + 2)
        d.poly([(x1, y1), (x2, y2), (x3, y3), (x4, y4)], fill="#ffd36b", opacity=0.035 if i % 2 else 0.07)
    d.path(rrect_d(14, 14, W - 28, H - 28, 34), fill="none", stroke=d.lin(GOLD_H, 0, 0, 1, 1), stroke_width=10.0)
    d.path(rrect_d(30, 30, W - 60, H - 60, 24), fill="none", stroke="#c8912a", stroke_width=2.0, opacity=0.7)
    # chips fanned round the gift
    for cx, cy, r, col in ((235, 440, 92, "#c4161c"), (330, 500, 70, "#1c3f9e"), (965, 440, 92, "#0c6b40"),
                           (870, 500, 70, "#7b2cbf")):
        chip(d, cx, cy, r, col, insert="#ffe39a")
    glow(d, 600, 430, 190, 140, "#ffd36b", 0.55)
    d.path(rrect_d(520, 410, 160, 120, 14), fill=d.lin([(0, "#ff5a5f"), (1, "#8a0a12")]), stroke=INK,
           stroke_width=5.0)
    d.path(rrect_d(505, 378, 190, 40, 10), fill=d.lin([(0, "#ff7a7f"), (1, "#b0141c")]), stroke=INK,
           stroke_width=5.0)
    d.rect(584, 378, 32, 152, fill=d.lin(GOLD, 0, 0, 0, 1))
    d.path("M600 378C580 336 540 340 552 368C560 382 584 378 600 378C616 378 640 382 648 368C660 340 620 336 600 378Z",
           fill=d.lin(GOLD, 0, 0, 0, 1), stroke=INK, stroke_width=4.0)
    for x, y, r in ((470, 360, 14), (735, 350, 12), (760, 520, 10), (440, 530, 9)):
        d.poly(star_pts(x, y, r, r * 0.42), fill="#fff6c8")
    d.text("TAVORIN", 600, 168, 120, d.lin(GOLD, 0, 0, 0, 1), font=SERIF, spacing=6.0, stroke="#3a1a02",
           stroke_width=6.0, shadow="#000000", shadow_dy=7.0)
    white_text(d, "REFER & WIN", 600, 250, 54, outline="#2a1005", spacing=3.0)
    white_text(d, "Play with my referral code and get a bonus", 600, 584, 34, outline="#2a1005", fill="#ffe39a")
    d.save(out("ShareWithCode"))


def main():
    for kind in WHEELS:
        wheel(kind)
    pointer()
    hub()
    spin_background("silver", "#d8e4ff")
    spin_background("gold", "#ffd36b")
    spin_background("diamond", "#7fe3ff")
    kind_button("kind_on", "#5aa8ff", "#0a4a9a", "#ffe39a")
    kind_button("kind_off", "#b4488a", "#4b1670", "#c8912a")
    daily_tile("daily_green", "#49e38a", "#0b5a2c", "#d8ffe6")
    daily_tile("daily_gold", "#ffe39a", "#a8701a", "#fff6c8")
    check()
    crowns()
    rank_rows()
    arrow()
    icons()
    notice_heads()
    notice_placeholder()
    share_card()


if __name__ == "__main__":
    main()
