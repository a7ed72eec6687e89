'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const Database = require('better-sqlite3');
const { startServer, connect, device } = require('./helpers');
const rules = require('../lib/games/slot_rules');
const { parseSpin, groupText } = require('../lib/games/slots');

// ---- rules --------------------------------------------------------------------------------------

test('a line pays the run from the leftmost reel, wilds standing in', () => {
  const cases = [
    [['cherry', 'cherry', 'cherry', 'lemon', 'bell'], { item: 'cherry', count: 3, pay: 6 }],
    [['wild', 'bar', 'bar', 'bar', 'seven'], { item: 'bar', count: 4, pay: 150 }],
    [['bar', 'wild', 'wild', 'wild', 'wild'], { item: 'bar', count: 5, pay: 500 }],
    // Three wilds pay more as wilds than as the lemons they would make.
    [['wild', 'wild', 'wild', 'lemon', 'bell'], { item: 'wild', count: 3, pay: 100 }],
    [['wild', 'wild', 'wild', 'wild', 'wild'], { item: 'wild', count: 5, pay: 2500 }],
    [['seven', 'seven', 'seven', 'seven', 'seven'], { item: 'seven', count: 5, pay: 1000 }],
    // The scatter breaks a line; two in a row pay nothing; the run must start on reel 1.
    [['bell', 'bell', 'scatter', 'bell', 'bell'], null],
    [['wild', 'scatter', 'wild', 'wild', 'wild'], null],
    [['lemon', 'lemon', 'orange', 'lemon', 'lemon'], null],
    [['orange', 'lemon', 'lemon', 'lemon', 'lemon'], null],
  ];
  for (const [symbols, want] of cases) assert.deepEqual(rules.lineWin(symbols), want, symbols.join(' '));
});

test('cells are read row by row and a spin pays its played lines, the scatters and the free spins', () => {
  // Reel r stopped at s shows strip[s], strip[s+1], strip[s+2] from the top, wrapping at the end.
  const cells = rules.windowOf([31, 0, 0, 0, 0]);
  assert.deepEqual([cells[0], cells[5], cells[10]], [rules.STRIPS[0][31], rules.STRIPS[0][0], rules.STRIPS[0][1]]);
  assert.deepEqual(cells.slice(1, 5), [1, 2, 3, 4].map((r) => rules.STRIPS[r][0]));

  const grid = [
    'seven', 'seven', 'seven', 'seven', 'seven',
    'bell', 'bell', 'bell', 'lemon', 'scatter',
    'scatter', 'orange', 'scatter', 'grapes', 'cherry',
  ];
  const ev = rules.evaluate(grid, 9, 1000);
  assert.deepEqual(ev.wins.map((w) => [w.line, w.item, w.count, w.paise]), [
    [1, 'bell', 3, 30 * 1000],
    [2, 'seven', 5, 1000 * 1000],
  ]);
  assert.deepEqual(ev.jackpotLines, [2]);
  assert.equal(ev.scatters, 3);
  assert.equal(ev.scatterPaise, 2 * 1000 * 9);
  assert.equal(ev.freeSpins, 10);
  assert.equal(ev.totalPaise, 30000 + 1000000 + 18000);
  // One line played: the top row is line 2, not played; the scatters still pay on the total bet.
  const one = rules.evaluate(grid, 1, 1000);
  assert.deepEqual(one.wins.map((w) => w.line), [1]);
  assert.deepEqual(one.jackpotLines, []);
  assert.equal(one.scatterPaise, 2000);
  assert.ok(rules.isBigWin(15 * 900, 900) && !rules.isBigWin(15 * 900 - 1, 900));
});

test('spin requests: a bet of the list, 1 to 9 lines, automatic play only when asked', () => {
  assert.deepEqual(parseSpin({ bet: '100', lines: '9', auto_play: false }), { bet: '100', linePaise: 10000, lines: 9, auto: false });
  assert.deepEqual(parseSpin({ bet: 2000, lines: 1, auto_play: true }), { bet: '2000', linePaise: 200000, lines: 1, auto: true });
  assert.equal(parseSpin({ bet: ' 50 ', lines: '3', auto_play: 'yes' }).auto, false);
  for (const bad of [{ bet: '15', lines: '9' }, { bet: '100', lines: '10' }, { bet: '100', lines: '0' }, { bet: '100', lines: '2.5' },
    { bet: [], lines: '9' }, { bet: '100' }, null, 'text']) {
    assert.throws(() => parseSpin(bad), /bet|lines|Invalid/, JSON.stringify(bad));
  }
  assert.equal(groupText(5234560), '52,345.60');
  assert.equal(groupText(5), '0.05');
});

test('the return to player: counting symbols per reel is exact, and it is the one the README states', () => {
  // On small strips every combination of stops can be walked here.
  const small = [
    ['cherry', 'wild', 'bell', 'scatter', 'lemon', 'seven'],
    ['bell', 'cherry', 'wild', 'lemon', 'scatter', 'bar'],
    ['lemon', 'seven', 'cherry', 'bell', 'wild', 'scatter'],
    ['scatter', 'bell', 'lemon', 'cherry', 'orange', 'wild'],
    ['bar', 'lemon', 'scatter', 'wild', 'cherry', 'bell'],
  ];
  const walked = rules.returnToPlayer({ strips: small, all: true });
  const counted = rules.returnToPlayer({ strips: small });
  for (const k of ['lines', 'scatter', 'free', 'base']) assert.deepEqual(walked[k], counted[k], k);

  const rtp = rules.returnToPlayer();
  const stated = rules.decimal({ n: rtp.base.n * 100n, d: rtp.base.d }, 4);
  const readme = fs.readFileSync(path.join(__dirname, '..', 'README.md'), 'utf8');
  assert.match(readme, new RegExp(`return to player[^\\n]*${stated.replace('.', '\\.')} %`, 'i'));
  assert.ok(Number(stated) > 92 && Number(stated) < 97, stated);
});

// Reel stops that show `want` (a list of [reel, row, symbol]) and no scatter elsewhere.
function stopsShowing(want, { avoidScatter = true } = {}) {
  return rules.STRIPS.map((strip, reel) => {
    for (let s = 0; s < strip.length; s++) {
      const rows = [0, 1, 2].map((r) => strip[(s + r) % strip.length]);
      const ok = want.filter(([r]) => r === reel).every(([, row, sym]) => rows[row] === sym);
      const needsScatter = want.some(([r, , sym]) => r === reel && sym === 'scatter');
      if (ok && (needsScatter || !avoidScatter || !rows.includes('scatter'))) return s;
    }
    throw new Error(`no stop on reel ${reel} for ${JSON.stringify(want)}`);
  });
}

// Stops with nothing won on nine lines.
function losingStops() {
  for (let k = 0; k < 32 ** 2; k++) {
    const stops = [k % 32, Math.floor(k / 32), 5, 9, 13];
    if (rules.evaluate(rules.windowOf(stops), 9, 100).totalPaise === 0) return stops;
  }
  throw new Error('no losing stops');
}

// ---- the machine, live -----------------------------------------------------------------------------

test('slot machine', async (t) => {
  const server = await startServer(['--fast', '--admin', '--seed', '7']);
  t.after(() => server.stop());
  const admin = (p, body) => fetch(`${server.url}/admin/${p}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  const dbRead = (fn) => {
    const db = new Database(path.join(server.data, 'accounts.sqlite'), { readonly: true, fileMustExist: true });
    try {
      return fn(db);
    } finally {
      db.close();
    }
  };

  const c = await connect(server.url);
  t.after(() => c.close());
  c.send('PLAY_AS_GUEST', device('slots-a'));
  const me = (await c.next('AppLunchDetails')).data;
  const recordId = me._id;
  const spin = async (bet, lines, auto = false) => {
    c.send('SLOT_START_SPIN', { bet, lines, auto_play: auto });
    return c.next('SLOT_START_SPIN');
  };
  const walletNow = async () => {
    const w = (await c.next('UPDATED_WALLET')).data;
    return w.total_wallet;
  };

  await t.test('a spin before the machine is opened is refused', async () => {
    const r = await spin('10', '9');
    assert.equal(r.err, true);
  });

  c.send('SLOT_GAME_INFO', '');
  const info = (await c.next('SLOT_GAME_INFO')).data;

  await t.test('joining gives the machine, the jackpot, the bet list and the player', () => {
    assert.equal(typeof info._id, 'string');
    assert.deepEqual(info.bet_list, ['10', '20', '50', '100', '200', '500', '1000', '2000']);
    assert.equal(info.collected_jackpot_amount, '50,000.00');
    assert.equal(info.user_info.wallet, 10000);
    // No one has been lucky yet (robots are no one).
    assert.equal(info.luck_user_name, '');
  });

  await t.test('a losing spin takes the stake, journalled and settled', async () => {
    assert.equal((await admin('slots/stops', { stops: losingStops() })).status, 200);
    const r = await spin('10', '9');
    assert.equal(r.err, false);
    assert.equal(await walletNow(), 10000 - 90);
    const result = (await c.next('SLOT_STOP_SPIN')).data;
    assert.equal(result.win_line_data.length, 15);
    assert.deepEqual(result.win_lines_infos, []);
    assert.deepEqual(result.best_reward, { big_winner: false, free_spin_winner: false, jackpot_winner: false });
    const jackpot = (await c.next('SLOT_JACKPOT_AMOUNT_UPDATE')).data.collected_jackpot_amount;
    assert.equal(jackpot, '50,000.90'); // 1 % of the stake
    await new Promise((r) => setTimeout(r, 300));
    const rounds = dbRead((db) => db.prepare("SELECT state, result FROM rounds WHERE game_type = 'slots'").all());
    assert.deepEqual(rounds.map((r) => r.state), ['settled']);
    assert.deepEqual(JSON.parse(rounds[0].result).cells, result.win_line_data);
  });

  await t.test('five sevens win the line, the jackpot share and a place among the lucky players', async () => {
    const sevens = stopsShowing([0, 1, 2, 3, 4].map((r) => [r, 1, 'seven']));
    await admin('slots/stops', { stops: sevens });
    const before = 10000 - 90;
    await spin('1000', '1');
    assert.equal(await walletNow(), before - 1000);
    const result = (await c.next('SLOT_STOP_SPIN')).data;
    assert.equal(result.best_reward.jackpot_winner, true);
    assert.equal(result.best_reward.big_winner, true);
    const line = result.win_lines_infos.find((e) => e.line === 1);
    assert.deepEqual(line, { line: 1, count: 5, item: 'seven', reward: '1,000,000.00', win_amount: 1000000 });
    // Half the pool (a line bet of 1000 of the largest 2000) in whole rupees: 50,000.90 after the
    // first spin, 10 more from this one.
    const pot = result.win_lines_infos.find((e) => e.line === 0 && e.item === 'seven');
    assert.equal(pot.win_amount, 25005);
    assert.equal(result.jackpot_data.jackpot_win, 25005);
    // The pool never falls below its seed.
    assert.equal((await c.next('SLOT_JACKPOT_AMOUNT_UPDATE')).data.collected_jackpot_amount, '50,000.00');
    assert.equal(await walletNow(), before - 1000 + 1000000 + 25005);
    assert.equal((await c.next('SLOT_LUCKY_PLAYER')).data.user_name, me.user_name);
    c.send('SLOT_NEW_LUCKY_USERS', '');
    const newest = (await c.next('SLOT_NEW_LUCKY_USERS')).data.user_list;
    assert.equal(newest.length, 1);
    assert.equal(newest[0].user_name, me.user_name);
    assert.equal(newest[0].result_card, 'jackpot_winner');
    assert.equal(newest[0].amount, '1,025,005.00');
    assert.match(newest[0].createdAt, /^\d\d [A-Z][a-z]{2} \d{4}, \d\d:\d\d$/);
    c.send('SLOT_LUCKY_USERS_HISTORY', '');
    assert.deepEqual((await c.next('SLOT_LUCKY_USERS_HISTORY')).data.user_list, newest);
  });

  await t.test('refused spins say why on both answers and take nothing', async () => {
    assert.equal((await (await admin('wallet', { id: recordId, chips: 50 })).json()).total_wallet, 50);
    await c.next('UPDATED_WALLET');
    for (const [bet, lines, msg] of [['100', '9', /Insufficient/], ['15', '9', /bet/], ['10', '12', /lines/]]) {
      const r = await spin(bet, lines);
      assert.equal(r.err, true, JSON.stringify(r));
      assert.match(r.msg, msg);
      const toast = await c.next('SLOT_PLACE_BET');
      assert.equal(toast.err, true);
      assert.equal(toast.msg, r.msg);
    }
    const w = dbRead((db) => db.prepare('SELECT chips + bonus_chips AS w FROM accounts WHERE record_id = ?').get(recordId).w);
    assert.equal(w, 50);
  });

  await t.test('an automatic run spins until it is stopped, then says done', async () => {
    await admin('wallet', { id: recordId, chips: 10000 });
    await c.next('UPDATED_WALLET');
    for (let i = 0; i < 3; i++) await admin('slots/stops', { stops: losingStops() });
    await spin('10', '1', true);
    for (let i = 0; i < 3; i++) await c.next('SLOT_STOP_SPIN', 3000);
    c.send('SLOT_STOP_SPIN', '');
    const done = await c.next('SLOT_STOP_SPIN');
    assert.deepEqual(done.data, { done: true });
    const seen = c.received.filter((e) => e.en === 'SLOT_STOP_SPIN').length;
    await new Promise((r) => setTimeout(r, 600));
    assert.equal(c.received.filter((e) => e.en === 'SLOT_STOP_SPIN').length, seen, 'no result after the stop');
    // The run ended: a tap spins at once.
    const r = await spin('10', '1');
    assert.equal(r.err, false);
    await c.next('SLOT_STOP_SPIN');
  });

  await t.test('three scatters grant free spins, which the server plays out at the same bet', async () => {
    await new Promise((r) => setTimeout(r, 300));
    c.received.length = 0;
    const walletInDb = () => dbRead((db) => db.prepare('SELECT chips + bonus_chips AS w FROM accounts WHERE record_id = ?').get(recordId).w);
    const w0 = walletInDb();
    const scatters = stopsShowing([[0, 0, 'scatter'], [1, 1, 'scatter'], [2, 2, 'scatter']]);
    await admin('slots/stops', { stops: scatters });
    await spin('20', '9');
    const first = (await c.next('SLOT_STOP_SPIN')).data;
    assert.equal(first.best_reward.free_spin_winner, true);
    assert.equal(first.free_spin_data.free_spin_count, 10);
    assert.equal(first.win_lines_infos.find((e) => e.item === 'scatter').win_amount, 2 * 20 * 9);
    const frees = [];
    for (let i = 0; i < 10; i++) frees.push((await c.next('SLOT_STOP_SPIN', 3000)).data);
    assert.deepEqual(frees.map((f) => f.free_spin_data.free_spins_left), [9, 8, 7, 6, 5, 4, 3, 2, 1, 0]);
    assert.ok(frees.every((f) => f.free_spin && f.total_bet === 180));
    await new Promise((r) => setTimeout(r, 400));
    assert.equal(c.received.filter((e) => e.en === 'SLOT_STOP_SPIN').length, 0, 'no eleventh free spin');
    // Every free spin's win is in the wallet: what the pushes said last is what the database holds.
    const w = walletInDb();
    const pushed = c.received.filter((e) => e.en === 'UPDATED_WALLET').pop()?.data.total_wallet;
    if (pushed !== undefined) assert.equal(pushed, w);
    const won = frees.reduce((sum, f) => sum + f.total_win, 0) + first.total_win;
    assert.equal(Math.round((w - w0) * 100), Math.round((won - 180) * 100));
  });

  await t.test('leaving ends the run', async () => {
    c.send('SLOT_CLOSE_GAME', '');
    const r = await c.next('SLOT_CLOSE_GAME');
    assert.equal(r.err, false);
    assert.equal((await spin('10', '9')).err, true);
  });
});

test('a spin shown but not yet paid is paid at the next start when the server dies', async () => {
  const data = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'tavorin-slots-'));
  let server = await startServer(['--admin', '--seed', '3'], { dataDir: data });
  try {
    const c = await connect(server.url);
    c.send('PLAY_AS_GUEST', device('slots-restart'));
    await c.next('AppLunchDetails');
    c.send('SLOT_GAME_INFO', '');
    await c.next('SLOT_GAME_INFO');
    const win = stopsShowing([[0, 1, 'bell'], [1, 1, 'bell'], [2, 1, 'bell']]);
    await fetch(`${server.url}/admin/slots/stops`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ stops: win }) });
    c.send('SLOT_START_SPIN', { bet: '10', lines: '1', auto_play: false });
    const result = (await c.next('SLOT_STOP_SPIN')).data;
    assert.ok(result.total_win >= 300, JSON.stringify(result.win_lines_infos));
    // Killed before the reels have stopped on the client (2 s), when the spin would be paid: the
    // journal holds it drawn, and the next start pays it and tells the player.
    const gone = new Promise((r) => server.child.once('exit', r));
    server.child.kill('SIGKILL');
    await gone;
    c.close();
    server = await startServer(['--seed', '3'], { dataDir: data });
    const again = await connect(server.url);
    again.send('PLAY_AS_GUEST', device('slots-restart'));
    assert.equal((await again.next('AppLunchDetails')).data.chips, 10000 - 10 + result.total_win);
    const told = (await again.next('UPDATED_WALLET')).data;
    assert.equal(told.total_wallet, 10000 - 10 + result.total_win);
    assert.deepEqual(told.recovered.map((r) => [r.game_type, r.kind, r.bet, r.amount]), [['slots', 'settle', 10, result.total_win]]);
    again.close();
  } finally {
    await server.stop();
    fs.rmSync(data, { recursive: true, force: true });
  }
});
