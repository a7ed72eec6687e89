'use strict';

const { Canvas, hsl } = require('./png');

// The pictures the server hands out by path: player avatars, lobby banners and notice pictures
// (the manual-payment QR codes are the shop's, lobby/shop.js). They are always the same, whatever
// --seed says.

const AVATAR_COUNT = 12;
const SKIN = [[255, 219, 172], [241, 194, 125], [224, 172, 105], [198, 134, 66], [141, 85, 36], [255, 205, 148]];
const HAIR = [[40, 26, 13], [90, 56, 37], [20, 20, 20], [180, 120, 60], [60, 40, 30], [120, 80, 40]];

function drawAvatar(index, size = 192) {
  const c = new Canvas(size, size);
  const hue = (index * 360) / AVATAR_COUNT + 15;
  c.radialGradient(size * 0.5, size * 0.35, size * 0.8, hsl(hue, 0.65, 0.62), hsl(hue + 25, 0.7, 0.28));
  const skin = SKIN[index % SKIN.length];
  const hair = HAIR[(index * 5) % HAIR.length];
  const shirt = hsl(hue + 180, 0.55, 0.45);
  const s = size / 192;
  c.ellipse(96 * s, 196 * s, 70 * s, 52 * s, shirt); // shoulders
  c.roundRect(82 * s, 110 * s, 28 * s, 36 * s, 10 * s, skin); // neck
  c.ellipse(96 * s, 78 * s, 44 * s, 48 * s, hair); // hair behind the face
  c.ellipse(96 * s, 88 * s, 38 * s, 42 * s, skin); // face
  c.ellipse(96 * s, 50 * s, 40 * s, 16 * s, hair); // fringe
  c.circle(81 * s, 88 * s, 4.5 * s, [40, 40, 50, 255]);
  c.circle(111 * s, 88 * s, 4.5 * s, [40, 40, 50, 255]);
  c.ellipse(96 * s, 110 * s, 11 * s, 4 * s, [190, 90, 90, 255]); // smile
  c.ring(96 * s, 96 * s, 92 * s, 5 * s, [232, 196, 92, 255]); // gold rim
  return c.toPng();
}

function drawChip(c, cx, cy, r, color) {
  c.circle(cx, cy, r, color);
  c.ring(cx, cy, r * 0.72, r * 0.1, [255, 255, 255, 230]);
  // Edge spots of a casino chip: short white wedges around the rim.
  for (let k = 0; k < 8; k++) {
    const a = (k * Math.PI) / 4;
    c.circle(cx + Math.cos(a) * r * 0.87, cy + Math.sin(a) * r * 0.87, r * 0.11, [255, 255, 255, 240]);
  }
  c.circle(cx, cy, r * 0.5, [255, 255, 255, 40]);
}

function drawBanner(index, width = 640, height = 280) {
  const c = new Canvas(width, height);
  const themes = [
    { from: [12, 92, 52, 255], to: [4, 40, 22, 255], accent: [220, 40, 60, 255] },
    { from: [40, 24, 96, 255], to: [12, 8, 40, 255], accent: [240, 170, 30, 255] },
    { from: [120, 20, 30, 255], to: [40, 6, 12, 255], accent: [30, 140, 220, 255] },
  ];
  const t = themes[(index - 1) % themes.length];
  c.linearGradient(t.from, t.to, 35);
  c.radialGradient(width * 0.7, height * 0.4, width * 0.5, [255, 255, 255, 60], [255, 255, 255, 0]);
  // Gold frame: an outer rounded rectangle minus an inner one.
  c.shape((x, y) => {
    const outer = rrDist(x, y, 8, 8, width - 16, height - 16, 22);
    const inner = rrDist(x, y, 16, 16, width - 32, height - 32, 16);
    return Math.max(outer, -inner);
  }, (x, y) => [232 - (y / height) * 60, 190 - (y / height) * 60, 80, 255], [0, 0, width, height]);
  drawChip(c, width * 0.2, height * 0.55, 62, t.accent);
  drawChip(c, width * 0.32, height * 0.68, 44, [30, 30, 30, 255]);
  drawChip(c, width * 0.12, height * 0.3, 30, [240, 240, 240, 255]);
  // A fanned pair of cards.
  c.roundRect(width * 0.56, height * 0.22, 90, 130, 10, [250, 250, 245, 255]);
  c.roundRect(width * 0.66, height * 0.26, 90, 130, 10, [255, 255, 255, 255]);
  c.circle(width * 0.66 + 45, height * 0.26 + 65, 20, [200, 30, 40, 255]);
  c.circle(width * 0.56 + 22, height * 0.22 + 24, 8, [20, 20, 20, 255]);
  for (let k = 0; k < 5; k++) c.circle(width * (0.84 + 0.025 * k), height * (0.3 + 0.1 * k), 4 + k, [255, 230, 140, 180]);
  return c.toPng();
}

function rrDist(px, py, x, y, w, h, r) {
  const qx = Math.abs(px - (x + w / 2)) - (w / 2 - r);
  const qy = Math.abs(py - (y + h / 2)) - (h / 2 - r);
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}

function drawNotice(index, width = 480, height = 240) {
  const c = new Canvas(width, height);
  const hue = 30 + index * 70;
  c.linearGradient(hsl(hue, 0.7, 0.5), hsl(hue + 40, 0.7, 0.25), 120);
  for (let k = 0; k < 7; k++) c.circle(width * (0.1 + 0.13 * k), height * (0.2 + 0.09 * ((k * 3) % 7)), 12 + 4 * k, [255, 255, 255, 50]);
  drawChip(c, width * 0.78, height * 0.55, 58, [240, 190, 40, 255]);
  c.roundRect(24, height - 70, width * 0.5, 40, 20, [255, 255, 255, 200]);
  return c.toPng();
}

// Pictures are drawn on first request and kept: drawing all of them up front would add seconds to
// every server start, and most test runs fetch only one or two.
class PictureStore {
  constructor() {
    this.files = new Map();
  }

  /** `png` is a Buffer or a function that draws it. */
  add(path, png) {
    this.files.set(key(path), png);
  }

  get(path) {
    let png = this.files.get(key(path));
    if (typeof png === 'function') {
      png = png();
      this.files.set(key(path), png);
    }
    return png;
  }

  has(path) {
    return this.files.has(key(path));
  }

  /** Relative paths (no leading "/") under `prefix`, in natural order. */
  list(prefix) {
    return [...this.files.keys()]
      .filter((p) => p.startsWith(key(prefix)))
      .sort(comparePaths)
      .map((p) => p.slice(1));
  }
}

// "/images/avatars/2.png" sorts before "/images/avatars/10.png".
function comparePaths(a, b) {
  return a.localeCompare(b, 'en', { numeric: true });
}

// Paths handed to clients are relative to the server's base address, which
// ends in "/": the client joins them as base + path.
function avatarPath(n) {
  return `images/avatars/${n}.png`;
}

const key = (path) => (path.startsWith('/') ? path : `/${path}`);

function createPictureStore() {
  const store = new PictureStore();
  for (let i = 1; i <= AVATAR_COUNT; i++) store.add(avatarPath(i), () => drawAvatar(i - 1));
  for (let i = 1; i <= 3; i++) store.add(`/images/banners/${i}.png`, () => drawBanner(i));
  for (let i = 1; i <= 3; i++) store.add(`/files/notices/${i}.png`, () => drawNotice(i));
  return store;
}

module.exports = { createPictureStore, avatarPath, AVATAR_COUNT, PictureStore };
