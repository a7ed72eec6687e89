#!/usr/bin/env node
'use strict';

// The slot machine's return to player, computed exactly over every combination of reel stops
// (32^5 = 33,554,432 of them, nine lines each; about 5 s), and checked against the quicker count of
// symbols per reel that the server's tests use.
//
//   node tools/slot_rtp.js

const rules = require('../lib/games/slot_rules');

const t0 = Date.now();
const all = rules.returnToPlayer({ all: true });
const ms = Date.now() - t0;
const counted = rules.returnToPlayer();
const same = ['lines', 'scatter', 'free', 'base'].every((k) => all[k].n * counted[k].d === counted[k].n * all[k].d);

const pct = (f) => `${rules.decimal({ n: f.n * 100n, d: f.d }, 4)} %`;
const show = (label, f) => process.stdout.write(`${label.padEnd(34)} ${pct(f).padStart(11)}   (${f.n} / ${f.d})\n`);

process.stdout.write(`every stop of every reel: ${all.combos} combinations in ${ms} ms\n`);
show('paylines (any number played)', all.lines);
show('scatter pays', all.scatter);
process.stdout.write(`${'free spins granted per paid spin'.padEnd(34)} ${rules.decimal(all.free, 6).padStart(11)}\n`);
show('return of a paid spin, free spins in', all.base);
process.stdout.write(`jackpot pool: 1 % of every stake, won back with five sevens on a played line\n`);
if (!same) {
  process.stderr.write('the count of symbols per reel gives other figures: the rules are inconsistent\n');
  process.exit(1);
}
