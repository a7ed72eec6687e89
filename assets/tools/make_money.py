#!/usr/bin/python3
"""Draws the pictures of the lobby's money screens under assets/images/lobby/.
Run: /usr/bin/python3 assets/tools/make_money.py

safe_arrow_left.svg, safe_arrow_right.svg (200 x 90): the safe's direction
arrow, into the safe (the "left" one) and out of it.
records_tab_deposit.svg, records_tab_withdraw.svg, records_tab_other.svg
(720 x 64): the records' tab strip with one of its three tabs lit; the
captions are the client's (they follow the language).
withdraw.svg (96 x 96): the lobby bar's withdrawal button, a coin leaving.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import GOLD, PURPLE, Doc, rrect_d  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images", "lobby")


def out(name):
    return os.path.join(ROOT, name + ".svg")


def arrow(name, left):
    w, h = 200, 90
    d = Doc(w, h)
    # Shaft and head pointing right; the left arrow is the mirror image.
    pts = [(14, 30), (120, 30), (120, 8), (190, 45), (120, 82), (120, 60), (14, 60)]
    if left:
        pts = [(w - x, y) for x, y in pts]
    shadow = [(x + 2, y + 4) for x, y in pts]
    d.poly(shadow, fill="#000000", opacity=0.35)
    d.poly(pts, fill=d.lin(GOLD), stroke="#6a4208", stroke_width=3.0, stroke_linejoin="round")
    # A glint along the top of the shaft.
    gx0, gx1 = (24, 116) if not left else (w - 116, w - 24)
    d.rect(gx0, 34, gx1 - gx0, 6, rx=3, fill="#fff8d8", opacity=0.55)
    d.save(out(name))


def tabs(name, lit):
    w, h, n = 720, 64, 3
    d = Doc(w, h)
    d.path(rrect_d(1, 1, w - 2, h - 2, 30), fill=d.lin(PURPLE), stroke="#c8912a", stroke_width=2.0)
    seg = (w - 12) / n
    x = 6 + seg * lit
    d.path(rrect_d(x + 3, 6, seg - 6, h - 12, 24), fill=d.lin(GOLD), stroke="#8a5a0c", stroke_width=2.0)
    d.rect(x + 20, 10, seg - 40, 8, rx=4, fill="#ffffff", opacity=0.35)
    for k in range(1, n):
        if k != lit and k != lit + 1:
            d.rect(6 + seg * k - 1, 14, 2, h - 28, fill="#c8912a", opacity=0.6)
    d.save(out(name))


def withdraw_icon():
    d = Doc(96, 96)
    d.circle(48, 60, 28, fill=d.lin(GOLD), stroke="#6a4208", stroke_width=3.0)
    d.circle(48, 60, 18, fill="none", stroke="#8a5a12", stroke_width=3.0)
    d.rect(44, 50, 8, 20, rx=2, fill="#8a5a12")
    # The arrow up and out.
    d.poly([(48, 4), (72, 28), (58, 28), (58, 40), (38, 40), (38, 28), (24, 28)], fill="#5cf59a",
           stroke="#0e6a38", stroke_width=3.0, stroke_linejoin="round")
    d.save(out("withdraw"))


def main():
    arrow("safe_arrow_left", True)
    arrow("safe_arrow_right", False)
    for i, name in enumerate(["deposit", "withdraw", "other"]):
        tabs("records_tab_" + name, i)
    withdraw_icon()


if __name__ == "__main__":
    main()
