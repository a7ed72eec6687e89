'use strict';

const { Canvas, hsl } = require('../png');

// Pictures of the notice board and of the refer-and-earn rules, drawn for this server. They are
// illustrations only: the client's boxes carry the texts, so they read in every language.

const W = 640;
const H = 320;

const WHITE = [255, 255, 255, 255];
const GOLD = [244, 196, 72, 255];
const GOLD_DEEP = [196, 138, 40, 255];
const INK = [40, 24, 12, 255];

// Signed distance to a polygon (any simple polygon), after the usual winding-number method.
function polygonSdf(points) {
  return (px, py) => {
    let d = Infinity;
    let inside = false;
    for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
      const [ax, ay] = points[i];
      const [bx, by] = points[j];
      const ex = bx - ax;
      const ey = by - ay;
      const wx = px - ax;
      const wy = py - ay;
      const t = Math.max(0, Math.min(1, (wx * ex + wy * ey) / (ex * ex + ey * ey)));
      d = Math.min(d, Math.hypot(wx - ex * t, wy - ey * t));
      if ((ay > py) !== (by > py) && px < ((bx - ax) * (py - ay)) / (by - ay) + ax) inside = !inside;
    }
    return inside ? -d : d;
  };
}

function polygon(c, points, color) {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  return c.shape(polygonSdf(points), color, [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)]);
}

// A thick line with round ends.
function stroke(c, x0, y0, x1, y1, width, color) {
  const ex = x1 - x0;
  const ey = y1 - y0;
  const len2 = ex * ex + ey * ey || 1;
  return c.shape((px, py) => {
    const t = Math.max(0, Math.min(1, ((px - x0) * ex + (py - y0) * ey) / len2));
    return Math.hypot(px - x0 - ex * t, py - y0 - ey * t) - width / 2;
  }, color, [Math.min(x0, x1) - width, Math.min(y0, y1) - width, Math.max(x0, x1) + width, Math.max(y0, y1) + width]);
}

function star(c, cx, cy, r, color) {
  const pts = [];
  for (let k = 0; k < 10; k++) {
    const a = -Math.PI / 2 + (k * Math.PI) / 5;
    const rr = k % 2 ? r * 0.45 : r;
    pts.push([cx + Math.cos(a) * rr, cy + Math.sin(a) * rr]);
  }
  return polygon(c, pts, color);
}

function coin(c, cx, cy, r) {
  c.circle(cx, cy + r * 0.12, r, GOLD_DEEP);
  c.circle(cx, cy, r, GOLD);
  c.ring(cx, cy, r * 0.74, r * 0.08, [255, 236, 170, 255]);
  star(c, cx, cy, r * 0.42, [255, 244, 200, 255]);
}

function person(c, cx, cy, s, color) {
  c.circle(cx, cy - s * 0.55, s * 0.32, color);
  c.roundRect(cx - s * 0.5, cy - s * 0.15, s, s * 0.75, s * 0.35, color);
}

function sparkles(c, seed) {
  for (let k = 0; k < 14; k++) {
    const x = ((k * 97 + seed * 37) % 100) / 100;
    const y = ((k * 53 + seed * 11) % 100) / 100;
    c.circle(W * x, H * y, 3 + ((k + seed) % 4) * 2, [255, 255, 255, 46]);
  }
}

// The card every picture sits on: a gradient, a glow on the art's side and a gold frame.
function card(hue, seed) {
  const c = new Canvas(W, H);
  c.linearGradient(hsl(hue, 0.7, 0.46), hsl(hue + 30, 0.75, 0.2), 110);
  c.radialGradient(W * 0.68, H * 0.45, W * 0.42, [255, 255, 255, 70], [255, 255, 255, 0]);
  sparkles(c, seed);
  c.shape((x, y) => {
    const outer = rrDist(x, y, 6, 6, W - 12, H - 12, 26);
    const inner = rrDist(x, y, 13, 13, W - 26, H - 26, 20);
    return Math.max(outer, -inner);
  }, (x, y) => [240 - (y / H) * 50, 196 - (y / H) * 50, 84, 255], [0, 0, W, H]);
  return c;
}

function rrDist(px, py, x, y, w, h, r) {
  const qx = Math.abs(px - (x + w / 2)) - (w / 2 - r);
  const qy = Math.abs(py - (y + h / 2)) - (h / 2 - r);
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}

const ART = {
  // A paper plane: the messenger channel.
  channel(c) {
    c.circle(430, 160, 110, [255, 255, 255, 40]);
    polygon(c, [[330, 170], [540, 80], [470, 250]], WHITE);
    polygon(c, [[400, 190], [540, 80], [430, 215], [420, 260]], [200, 225, 250, 255]);
    for (let k = 0; k < 3; k++) stroke(c, 250 - k * 30, 200 + k * 22, 310 - k * 30, 185 + k * 22, 7, [255, 255, 255, 140]);
  },
  // A crown over a gift box.
  vipEvent(c) {
    c.roundRect(360, 170, 170, 110, 14, [220, 40, 70, 255]);
    c.rect(435, 170, 22, 110, GOLD);
    c.rect(360, 205, 170, 18, GOLD);
    polygon(c, [[360, 150], [375, 70], [415, 115], [445, 50], [475, 115], [515, 70], [530, 150]], GOLD);
    c.rect(360, 140, 170, 22, GOLD_DEEP);
    for (const x of [375, 445, 515]) c.circle(x, x === 445 ? 50 : 70, 10, [255, 90, 120, 255]);
  },
  // Three agents, linked.
  agency(c) {
    stroke(c, 360, 200, 450, 150, 8, [255, 255, 255, 150]);
    stroke(c, 450, 150, 540, 200, 8, [255, 255, 255, 150]);
    person(c, 360, 215, 80, [255, 220, 160, 255]);
    person(c, 540, 215, 80, [255, 220, 160, 255]);
    person(c, 450, 165, 100, WHITE);
  },
  // Coins and a "%" for the first deposit.
  firstDeposit(c) {
    for (let k = 0; k < 4; k++) coin(c, 380 + k * 8, 250 - k * 28, 48);
    coin(c, 500, 230, 44);
    c.ring(465, 80, 20, 9, WHITE);
    c.ring(545, 140, 20, 9, WHITE);
    stroke(c, 550, 65, 460, 155, 11, WHITE);
  },
  // A payment slip with its reference number lines.
  utr(c) {
    c.roundRect(370, 40, 190, 250, 16, WHITE);
    c.roundRect(370, 40, 190, 50, 16, [40, 150, 90, 255]);
    for (let k = 0; k < 5; k++) stroke(c, 395, 120 + k * 30, 535 - (k % 2) * 40, 120 + k * 30, 9, [180, 190, 200, 255]);
    c.circle(520, 255, 26, [40, 170, 100, 255]);
    stroke(c, 508, 256, 517, 266, 6, WHITE);
    stroke(c, 517, 266, 534, 244, 6, WHITE);
  },
  // Steps going up with a star on the top one.
  vipLevels(c) {
    for (let k = 0; k < 5; k++) {
      const h = 50 + k * 38;
      c.roundRect(330 + k * 52, 290 - h, 44, h, 8, hsl(40 + k * 8, 0.85, 0.55 + k * 0.04));
    }
    star(c, 560, 70, 38, WHITE);
  },
  // An open book.
  guide(c) {
    polygon(c, [[330, 90], [445, 110], [445, 270], [330, 250]], WHITE);
    polygon(c, [[560, 90], [445, 110], [445, 270], [560, 250]], [235, 240, 250, 255]);
    for (let k = 0; k < 4; k++) {
      stroke(c, 350, 130 + k * 28, 425, 144 + k * 28, 6, [170, 180, 200, 255]);
      stroke(c, 465, 144 + k * 28, 540, 130 + k * 28, 6, [170, 180, 200, 255]);
    }
  },
  // A phone with a download arrow.
  download(c) {
    c.roundRect(380, 30, 140, 260, 24, INK);
    c.roundRect(392, 56, 116, 200, 8, [120, 200, 255, 255]);
    c.circle(450, 272, 9, [90, 90, 90, 255]);
    stroke(c, 450, 90, 450, 190, 16, WHITE);
    polygon(c, [[410, 175], [490, 175], [450, 225]], WHITE);
  },
  // Two speech bubbles.
  qa(c, tint = WHITE) {
    c.roundRect(320, 60, 190, 110, 30, tint);
    polygon(c, [[360, 160], [400, 160], [350, 200]], tint);
    c.roundRect(420, 150, 190, 110, 30, [255, 214, 110, 255]);
    polygon(c, [[560, 250], [520, 250], [575, 290]], [255, 214, 110, 255]);
    for (let k = 0; k < 3; k++) c.circle(375 + k * 40, 115, 11, [90, 80, 120, 255]);
    for (let k = 0; k < 3; k++) c.circle(475 + k * 40, 205, 11, [120, 70, 20, 255]);
  },
  // Friends joining, each bringing a coin: the referral rules.
  refer(c) {
    person(c, 320, 200, 110, WHITE);
    for (const [x, y] of [[470, 110], [520, 220], [420, 250]]) {
      stroke(c, 340, 170, x, y, 6, [255, 255, 255, 120]);
      person(c, x, y + 20, 56, [255, 220, 160, 255]);
    }
    coin(c, 560, 90, 34);
  },
};

// Box order of the notice board: six hot panels, then four notice panels.
const NOTICES = [
  { panel: 'Official channel', path: 'notices/hot_1.png', hue: 200, art: 'channel' },
  { panel: 'VIP event bonus', path: 'notices/hot_2.png', hue: 330, art: 'vipEvent' },
  { panel: 'National agency', path: 'notices/hot_3.png', hue: 160, art: 'agency' },
  { panel: 'First deposit Bonus', path: 'notices/hot_4.png', hue: 280, art: 'firstDeposit' },
  { panel: 'UTR (12 Digits)', path: 'notices/hot_5.png', hue: 140, art: 'utr' },
  { panel: 'VIP level activites', path: 'notices/hot_6.png', hue: 20, art: 'vipLevels' },
  { panel: 'Agency Guide', path: 'notices/notice_1.png', hue: 230, art: 'guide' },
  { panel: 'IOS Download', path: 'notices/notice_2.png', hue: 190, art: 'download' },
  { panel: 'Q&A need to know', path: 'notices/notice_3.png', hue: 260, art: 'qa' },
  { panel: 'Hindi Q&A', path: 'notices/notice_4.png', hue: 15, art: 'qa' },
];

function drawPicture(art, hue, seed) {
  const c = card(hue, seed);
  ART[art](c);
  return c.toPng();
}

/** Adds the pictures to the server's store: notices under the file store, the rules picture under images. */
function addEngagePictures(pictures, rulesImage) {
  NOTICES.forEach((n, i) => pictures.add(`/files/${n.path}`, () => drawPicture(n.art, n.hue, i + 1)));
  pictures.add(`/${rulesImage}`, () => drawPicture('refer', 300, 11));
}

module.exports = { NOTICES, addEngagePictures, drawPicture };
