'use strict';

const crypto = require('crypto');

// One random source for the whole server. Seeded (--seed) it is a plain PRNG so that a test run can be
// replayed; unseeded it draws from the operating system.

function mulberry32(seed) {
  let a = seed >>> 0;
  return function next() {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function createRng(seed) {
  const next = seed === null || seed === undefined
    ? () => crypto.randomInt(0, 2 ** 32) / 2 ** 32
    : mulberry32(seed);
  const rng = {
    seeded: seed !== null && seed !== undefined,
    /** Float in [0, 1). */
    next,
    /** Integer in [min, max] inclusive. */
    int(min, max) {
      return min + Math.floor(next() * (max - min + 1));
    },
    pick(list) {
      return list[Math.floor(next() * list.length)];
    },
    shuffle(list) {
      const a = list.slice();
      for (let i = a.length - 1; i > 0; i--) {
        const j = Math.floor(next() * (i + 1));
        [a[i], a[j]] = [a[j], a[i]];
      }
      return a;
    },
    hex(length) {
      let s = '';
      while (s.length < length) s += Math.floor(next() * 16).toString(16);
      return s;
    },
    code(length, alphabet = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789') {
      let s = '';
      for (let i = 0; i < length; i++) s += alphabet[Math.floor(next() * alphabet.length)];
      return s;
    },
    /** An independent stream, so that one table's draws do not shift another's. */
    fork(label) {
      if (!rng.seeded) return createRng(null);
      let h = seed >>> 0;
      for (const ch of String(label)) h = Math.imul(h ^ ch.charCodeAt(0), 16777619) >>> 0;
      return createRng(h);
    },
  };
  return rng;
}

module.exports = { createRng };
