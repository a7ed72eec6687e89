'use strict';

// The slot machine's rules as pure functions: five reels of 32 stops, three rows, nine paylines, a
// paytable in multiples of the line bet, wilds, scatters that pay anywhere and grant free spins, and
// the jackpot line. Symbol names are the client's picture names.
//
// Cells are numbered in reading order: cell = row * 5 + reel (0..4 the top row, 5..9 the middle,
// 10..14 the bottom). A reel stopped at `stop` shows strip[stop], strip[stop + 1], strip[stop + 2]
// (wrapping) from the top down.
//
// Money is counted in whole paise here: a line bet of Rs.10 is 1000, so every win is an integer.

const SYMBOLS = ['cherry', 'lemon', 'orange', 'grapes', 'watermelon', 'bell', 'bar', 'seven', 'wild', 'scatter'];
const REELS = 5;
const ROWS = 3;
const MAX_LINES = 9;

// Row of each reel, top row 0, for paylines 1 to 9.
const PAYLINES = [
  [1, 1, 1, 1, 1],
  [0, 0, 0, 0, 0],
  [2, 2, 2, 2, 2],
  [0, 1, 2, 1, 0],
  [2, 1, 0, 1, 2],
  [0, 0, 1, 2, 2],
  [2, 2, 1, 0, 0],
  [1, 0, 0, 0, 1],
  [1, 2, 2, 2, 1],
];

// Multiples of the line bet for 3, 4 and 5 in a row from the leftmost reel. A wild stands for any
// symbol but the scatter; a line of wilds alone pays as wilds.
const PAYTABLE = {
  cherry: { 3: 6, 4: 20, 5: 50 },
  lemon: { 3: 6, 4: 20, 5: 50 },
  orange: { 3: 10, 4: 30, 5: 75 },
  grapes: { 3: 15, 4: 40, 5: 100 },
  watermelon: { 3: 20, 4: 60, 5: 150 },
  bell: { 3: 30, 4: 80, 5: 250 },
  bar: { 3: 50, 4: 150, 5: 500 },
  seven: { 3: 80, 4: 300, 5: 1000 },
  wild: { 3: 100, 4: 400, 5: 2500 },
};

// Scatters anywhere on the reels: multiples of the total bet, and free spins.
const SCATTER_PAYS = { 3: 2, 4: 10, 5: 50 };
const FREE_SPINS = { 3: 10, 4: 15, 5: 20 };

// A big win is a spin that wins at least this many times its total bet.
const BIG_WIN_TIMES = 15;

const STRIPS = [
  ['cherry', 'lemon', 'grapes', 'seven', 'cherry', 'bar', 'watermelon', 'scatter', 'cherry', 'lemon', 'bell',
    'cherry', 'watermelon', 'lemon', 'grapes', 'orange', 'watermelon', 'bell', 'orange', 'grapes', 'cherry', 'lemon',
    'orange', 'cherry', 'lemon', 'bar', 'cherry', 'orange', 'wild', 'lemon', 'grapes', 'orange'],
  ['cherry', 'watermelon', 'lemon', 'grapes', 'orange', 'lemon', 'bell', 'cherry', 'orange', 'bar', 'lemon', 'bell',
    'cherry', 'wild', 'grapes', 'lemon', 'scatter', 'orange', 'cherry', 'watermelon', 'seven', 'lemon', 'cherry',
    'orange', 'watermelon', 'grapes', 'cherry', 'orange', 'bell', 'wild', 'lemon', 'grapes'],
  ['bell', 'grapes', 'orange', 'cherry', 'watermelon', 'lemon', 'orange', 'bell', 'cherry', 'watermelon', 'wild',
    'lemon', 'cherry', 'bar', 'lemon', 'grapes', 'cherry', 'lemon', 'watermelon', 'wild', 'orange', 'grapes',
    'scatter', 'bell', 'orange', 'lemon', 'cherry', 'orange', 'seven', 'grapes', 'lemon', 'cherry'],
  ['lemon', 'cherry', 'orange', 'bell', 'grapes', 'wild', 'cherry', 'bell', 'orange', 'scatter', 'lemon', 'cherry',
    'orange', 'watermelon', 'lemon', 'grapes', 'wild', 'watermelon', 'grapes', 'lemon', 'cherry', 'seven', 'lemon',
    'cherry', 'orange', 'bell', 'grapes', 'cherry', 'bar', 'lemon', 'watermelon', 'orange'],
  ['grapes', 'lemon', 'orange', 'cherry', 'bell', 'watermelon', 'bar', 'cherry', 'lemon', 'orange', 'bar', 'lemon',
    'cherry', 'orange', 'seven', 'grapes', 'cherry', 'orange', 'wild', 'bell', 'watermelon', 'lemon', 'orange',
    'grapes', 'cherry', 'lemon', 'watermelon', 'cherry', 'grapes', 'lemon', 'cherry', 'scatter'],
];

/** The fifteen cells for the reels' stops. */
function windowOf(stops, strips = STRIPS) {
  const cells = new Array(REELS * ROWS);
  for (let reel = 0; reel < REELS; reel++) {
    const strip = strips[reel];
    for (let row = 0; row < ROWS; row++) cells[row * REELS + reel] = strip[(stops[reel] + row) % strip.length];
  }
  return cells;
}

/** A stop on each reel, each equally likely. */
function spinStops(rng, strips = STRIPS) {
  return strips.map((s) => rng.int(0, s.length - 1));
}

/**
 * What five symbols on a line pay, in multiples of the line bet: { item, count, pay }, or null.
 * The run starts at the leftmost reel; wilds join any symbol but the scatter, and a run of wilds
 * alone pays as wilds when that pays more than the symbol they complete.
 */
function lineWin(symbols) {
  let wilds = 0;
  while (wilds < REELS && symbols[wilds] === 'wild') wilds++;
  const wildPay = wilds >= 3 ? PAYTABLE.wild[wilds] : 0;
  const first = wilds < REELS ? symbols[wilds] : 'wild';
  let best = wildPay ? { item: 'wild', count: wilds, pay: wildPay } : null;
  if (first !== 'wild' && first !== 'scatter') {
    let count = wilds;
    while (count < REELS && (symbols[count] === first || symbols[count] === 'wild')) count++;
    const pay = count >= 3 ? PAYTABLE[first][count] : 0;
    if (pay && pay >= wildPay) best = { item: first, count, pay };
  }
  return best;
}

function lineSymbols(cells, line) {
  return PAYLINES[line - 1].map((row, reel) => cells[row * REELS + reel]);
}

/**
 * The spin's wins for `lines` played lines (1..9) at `linePaise` a line: the paying lines (in line
 * order), the scatter count and pay, the free spins granted and the lines that hold the jackpot
 * (five sevens). Amounts in paise.
 */
function evaluate(cells, lines, linePaise) {
  const wins = [];
  const jackpotLines = [];
  for (let line = 1; line <= lines; line++) {
    const symbols = lineSymbols(cells, line);
    const w = lineWin(symbols);
    if (w) wins.push({ line, count: w.count, item: w.item, paise: w.pay * linePaise });
    if (symbols.every((s) => s === 'seven')) jackpotLines.push(line);
  }
  const scatters = cells.filter((s) => s === 'scatter').length;
  const scatterPaise = (SCATTER_PAYS[scatters] || 0) * linePaise * lines;
  const linesPaise = wins.reduce((sum, w) => sum + w.paise, 0);
  return {
    wins,
    scatters,
    scatterPaise,
    freeSpins: FREE_SPINS[scatters] || 0,
    jackpotLines,
    linesPaise,
    totalPaise: linesPaise + scatterPaise,
  };
}

/** A big win: at least BIG_WIN_TIMES the total bet. */
function isBigWin(winPaise, stakePaise) {
  return stakePaise > 0 && winPaise >= BIG_WIN_TIMES * stakePaise;
}

// ---- return to player --------------------------------------------------------------------------

// Exact fractions with BigInt: { n, d }, in lowest terms.
const gcd = (a, b) => (b === 0n ? a : gcd(b, a % b));
function frac(n, d = 1n) {
  const g = gcd(BigInt(n), BigInt(d)) || 1n;
  return { n: BigInt(n) / g, d: BigInt(d) / g };
}
const add = (a, b) => frac(a.n * b.d + b.n * a.d, a.d * b.d);
const mul = (a, b) => frac(a.n * b.n, a.d * b.d);
/** A fraction as a decimal text with `digits` decimals, rounded half up. */
function decimal(f, digits = 6) {
  const scale = 10n ** BigInt(digits);
  const q = (f.n * scale * 2n + f.d) / (2n * f.d);
  const s = q.toString().padStart(digits + 1, '0');
  return `${s.slice(0, -digits)}.${s.slice(-digits)}`;
}

/**
 * The return to player of the paytable over every stop of every reel, as exact fractions of the
 * total bet (the jackpot pool aside, which returns its contributions when won):
 *   lines   paylines: the same for every line played, since each cell of a line is every stop of its
 *           reel equally often, whatever the line's rows
 *   scatter scatter pays
 *   free    free spins granted per paid spin (played at the same bet, they cannot grant more)
 *   base    (lines + scatter) * (1 + free): what a paid spin returns with its free spins
 * `all: true` walks every combination of stops (32^5 of them; tools/slot_rtp.js) instead of counting
 * symbols per reel, which gives the same fractions much faster.
 */
function returnToPlayer({ strips = STRIPS, all = false } = {}) {
  const sizes = strips.map((s) => s.length);
  const combos = sizes.reduce((p, n) => p * BigInt(n), 1n);
  let lineSum = 0n; // line-bet multiples summed over every combination, for one line
  let scatterSum = 0n; // total-bet multiples
  let freeSum = 0n;
  if (all) {
    const sums = walkAllStops(strips);
    lineSum = sums.line;
    scatterSum = sums.scatter;
    freeSum = sums.free;
  } else {
    // A line's symbols: one per reel, independently, each strip symbol as often as it stands there.
    const counts = strips.map((s) => {
      const c = new Map();
      for (const sym of s) c.set(sym, (c.get(sym) || 0) + 1);
      return [...c];
    });
    const symbols = [];
    const walk = (reel, weight) => {
      if (reel === REELS) {
        const w = lineWin(symbols);
        if (w) lineSum += BigInt(w.pay) * weight;
        return;
      }
      for (const [sym, n] of counts[reel]) {
        symbols.push(sym);
        walk(reel + 1, weight * BigInt(n));
        symbols.pop();
      }
    };
    walk(0, 1n);
    // Scatters in view: a reel shows one wherever one of its scatters falls in the three rows.
    let dist = [1n];
    for (const s of strips) {
      const withOne = BigInt(scattersInView(s, 1));
      const withNone = BigInt(s.length) - withOne;
      if (scattersInView(s, 2)) throw new Error('a strip holds two scatters within three stops');
      const next = new Array(dist.length + 1).fill(0n);
      dist.forEach((ways, k) => {
        next[k] += ways * withNone;
        next[k + 1] += ways * withOne;
      });
      dist = next;
    }
    dist.forEach((ways, k) => {
      scatterSum += BigInt(SCATTER_PAYS[k] || 0) * ways;
      freeSum += BigInt(FREE_SPINS[k] || 0) * ways;
    });
  }
  const lines = frac(lineSum, combos);
  const scatter = frac(scatterSum, combos);
  const free = frac(freeSum, combos);
  const base = mul(add(lines, scatter), add(frac(1), free));
  return { combos, lines, scatter, free, base, decimal };
}

// Stops whose three rows hold at least `k` scatters.
function scattersInView(strip, k) {
  let n = 0;
  for (let stop = 0; stop < strip.length; stop++) {
    let c = 0;
    for (let row = 0; row < ROWS; row++) if (strip[(stop + row) % strip.length] === 'scatter') c++;
    if (c >= k) n++;
  }
  return n;
}

// Every combination of stops: the pays of each line summed (they come out equal: one line's sum is
// returned), the scatters' pays and the free spins.
function walkAllStops(strips) {
  const ids = new Map(SYMBOLS.map((s, i) => [s, i]));
  const views = strips.map((s) => {
    const v = [];
    for (let stop = 0; stop < s.length; stop++) v.push([0, 1, 2].map((row) => s[(stop + row) % s.length]));
    return v;
  });
  // The pay of a line depends on its five symbols only: a table over symbol ids.
  const n = SYMBOLS.length;
  const pay = new Uint16Array(n ** REELS);
  const syms = new Array(REELS);
  for (let code = 0; code < pay.length; code++) {
    let c = code;
    for (let reel = REELS - 1; reel >= 0; reel--) {
      syms[reel] = SYMBOLS[c % n];
      c = Math.floor(c / n);
    }
    pay[code] = lineWin(syms)?.pay || 0;
  }
  const scatterId = ids.get('scatter');
  const viewIds = views.map((v) => v.map((rows) => rows.map((s) => ids.get(s))));
  const perLine = new Array(PAYLINES.length).fill(0);
  let scatter = 0;
  let free = 0;
  const [v0, v1, v2, v3, v4] = viewIds;
  for (const a of v0) {
    for (const b of v1) {
      for (const c of v2) {
        for (const d of v3) {
          for (const e of v4) {
            const cols = [a, b, c, d, e];
            for (let l = 0; l < PAYLINES.length; l++) {
              const rows = PAYLINES[l];
              let code = 0;
              for (let reel = 0; reel < REELS; reel++) code = code * n + cols[reel][rows[reel]];
              perLine[l] += pay[code];
            }
            let k = 0;
            for (const col of cols) for (const id of col) if (id === scatterId) k++;
            scatter += SCATTER_PAYS[k] || 0;
            free += FREE_SPINS[k] || 0;
          }
        }
      }
    }
  }
  // Every line meets each combination of symbols equally often, whatever its rows.
  if (perLine.some((v) => v !== perLine[0])) throw new Error(`the nine lines did not pay alike: ${perLine}`);
  return { line: BigInt(perLine[0]), scatter: BigInt(scatter), free: BigInt(free) };
}

module.exports = {
  SYMBOLS,
  REELS,
  ROWS,
  MAX_LINES,
  PAYLINES,
  PAYTABLE,
  SCATTER_PAYS,
  FREE_SPINS,
  BIG_WIN_TIMES,
  STRIPS,
  windowOf,
  spinStops,
  lineWin,
  lineSymbols,
  evaluate,
  isBigWin,
  returnToPlayer,
  decimal,
};
