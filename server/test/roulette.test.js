'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { startServer, login, admin: adminPost, walletInDb: dbWallet, seededRounds } = require('./helpers');
const { winningSlots, returns, parseBet, betId, WHEEL } = require('../lib/games/roulette');

const REDS = [1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36];

// The rules stated the way a croupier pays them: a winning straight bet earns 35 times its stake,
// a dozen or a column twice, an even chance once; a losing bet loses its stake.
function gain(bet, n) {
  let g = 0;
  for (const [id, amount] of Object.entries(bet)) {
    const num = Number(id);
    let pays = -1;
    if (/^\d+$/.test(id)) pays = num === n ? 35 : -1;
    else if (n !== 0) {
      const wins = {
        '1st12': n <= 12, '2nd12': n >= 13 && n <= 24, '3rd12': n >= 25,
        col1: [1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34].includes(n),
        col2: [2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35].includes(n),
        col3: [3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36].includes(n),
        red: REDS.includes(n), black: !REDS.includes(n), odd: n % 2 === 1, even: n % 2 === 0,
        '1to18': n <= 18, '19to36': n >= 19,
      }[id];
      const pay = ['1st12', '2nd12', '3rd12', 'col1', 'col2', 'col3'].includes(id) ? 2 : 1;
      pays = wins ? pay : -1;
    }
    g += amount * pays;
  }
  return g;
}

test('payouts of every kind of bet, by the rule', () => {
  const everyId = [...Array(37).keys()].map(String).concat(
    ['1st12', '2nd12', '3rd12', 'col1', 'col2', 'col3', 'red', 'black', 'odd', 'even', '1to18', '19to36']);
  for (const n of WHEEL) {
    for (const id of everyId) {
      const bet = { [id]: 10 };
      assert.equal(returns(bet, n) - 10, gain(bet, n), `${id} on ${n}`);
    }
  }
  assert.deepEqual(winningSlots(0), ['0']);
  assert.deepEqual(winningSlots(7).sort(), ['1st12', '1to18', '7', 'col1', 'odd', 'red'].sort());
  assert.deepEqual(winningSlots(36).sort(), ['19to36', '36', '3rd12', 'col3', 'even', 'red'].sort());
  assert.deepEqual(winningSlots(26).sort(), ['19to36', '26', '3rd12', 'black', 'col2', 'even'].sort());
  assert.equal(returns({ 17: 100, red: 50, '1st12': 20 }, 17), 3600);
  assert.deepEqual([...WHEEL].sort((a, b) => a - b), [...Array(37).keys()]);
});

test('bet ids: numbers as written, outside ids of three or more characters', () => {
  for (const [key, want] of [['0', '0'], ['36', '36'], ['7', '7'], ['07', null], ['37', null], ['-1', null],
    ['red', 'red'], ['1st12', '1st12'], ['RED', null], ['__proto__', null], ['constructor', null], ['', null]]) {
    assert.equal(betId(key), want, key);
  }
  assert.deepEqual(parseBet({ card_details: { 7: 10 } }), { 7: 10 });
  assert.deepEqual(parseBet({ card_details: { red: '50', '3rd12': 20 } }), { red: 50, '3rd12': 20 });
  for (const [details, msg] of [[null, /chip/], [{ 37: 10 }, /spot/], [{ red: -5 }, /amount/], [{ red: 1.5 }, /amount/],
    [{ odd: '1e3' }, /amount/], [{ even: 0 }, /chip/], [[10], /Invalid bet/], ['red', /Invalid bet/]]) {
    assert.throws(() => parseBet({ card_details: details }), msg, JSON.stringify(details));
  }
});

test('the sounds script makes the same 43 clips, byte for byte, every time', (t) => {
  const script = path.join(__dirname, '..', '..', 'assets', 'tools', 'make_roulette_sounds.sh');
  const have = (tool) => {
    try {
      execFileSync('sh', ['-c', `command -v ${tool}`], { stdio: 'ignore' });
      return true;
    } catch {
      return false;
    }
  };
  if (!have('sox') || !have('espeak-ng')) {
    t.skip('sox or espeak-ng is not installed');
    return;
  }
  const hashes = [0, 1].map(() => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-rl-sounds-'));
    try {
      execFileSync('bash', [script, dir], { stdio: 'ignore' });
      return Object.fromEntries(fs.readdirSync(dir).sort().map((f) => [f, crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, f))).digest('hex')]));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
  const clips = Object.keys(hashes[0]).map((f) => f.replace(/\.(ogg|wav)$/, ''));
  assert.deepEqual(clips.sort(), ['rl_music', ...[...Array(42).keys()].map((i) => `rl_sfx_${i}`)].sort());
  assert.deepEqual(hashes[1], hashes[0]);
});

test('roulette table', { concurrency: true }, async (t) => {
  const main = t.test('rounds, bets, payouts and rejoin', async (t) => {
    const server = await startServer(['--fast', '--admin', '--seed', '31']);
    t.after(() => server.stop());
    const walletInDb = (recordId) => dbWallet(server, recordId);
    const admin = (p, body) => adminPost(server, p, body);
    const bet = async (c, details) => {
      c.send('ROULETTE_PLACE_BET', { card_details: details });
      return c.next('ROULETTE_PLACE_BET');
    };

    const { c: a, user } = await login(server, 'rl-player-a');
    t.after(() => a.close());

    await t.test('a round with a straight bet and outside bets pays by the rule, in the database too', async () => {
      assert.equal((await admin('roulette/spin', { number: 37 })).status, 400);
      assert.equal((await admin('roulette/spin', { number: 17 })).status, 200);
      a.send('ROULETTE_GAME_INFO', '');
      const info = (await a.next('ROULETTE_GAME_INFO')).data;
      assert.equal(info.game_state, 'winner_declare_done'); // the table was idle: open time first
      assert.equal(info.win_card, 0);
      assert.equal(info.disp_user_total_bet, '0');
      assert.deepEqual(info.last_win_cards, []);
      assert.deepEqual({ _id: info.user_info._id, wallet: info.user_info.wallet }, { _id: user._id, wallet: 10000 });
      assert.equal(info.join_robots.length, 5);
      const robotIds = new Set(info.join_robots.map((r) => r._id));

      const init = (await a.next('ROULETTE_INIT_GAME')).data;
      assert.equal(init.timer, 0.5);
      assert.deepEqual(init.user_lists.map((p) => p._id).sort(), [user._id, ...robotIds].sort());
      const timer = (await a.next('ROULETTE_GAME_TIMER_START')).data;
      assert.deepEqual(timer, { game_id: info.game_id, timer: 3 });

      const broadcasts = [];
      const watch = (env) => {
        if (env.en === 'ROULETTE_BET_INFO' && env.data.game_id === info.game_id) broadcasts.push(env.data);
      };
      a.socket.on('res', watch);
      const mine = { 17: 100, red: 50, '3rd12': 30, 0: 10 };
      for (const [id, amount] of Object.entries(mine)) a.send('ROULETTE_PLACE_BET', { card_details: { [id]: amount } });
      a.send('ROULETTE_PLACE_BET', { card_details: { black: 20000 } });
      for (const total of [9990, 9890, 9840, 9810]) {
        const r = await a.next('ROULETTE_PLACE_BET');
        assert.equal(r.err, false, r.msg);
        assert.equal((await a.next('UPDATED_WALLET')).data.total_wallet, total);
      }
      const short = await a.next('ROULETTE_PLACE_BET');
      assert.deepEqual([short.err, short.msg], [true, 'Insufficient balance']);
      const unknown = await bet(a, { 99: 10 });
      assert.deepEqual([unknown.err, unknown.msg], [true, 'Invalid bet spot']);
      assert.equal(walletInDb(user._id), 9810);

      // Every accepted bet is broadcast with the table's running total.
      const spin = (await a.next('ROULETTE_START_SPIN', 8000)).data;
      a.socket.off('res', watch);
      const byUser = {};
      for (const b of broadcasts) {
        byUser[b.user_id] ??= {};
        byUser[b.user_id][b.side] = (byUser[b.user_id][b.side] || 0) + b.user_total_bet;
      }
      assert.deepEqual(byUser[user._id], mine);
      const staked = broadcasts.reduce((s, b) => s + b.user_total_bet, 0);
      assert.equal(broadcasts.at(-1).total_bet, String(staked));
      assert.equal(spin.win_card, 17);
      assert.equal(spin.game_id, info.game_id);
      // Counted down until betting opens again: spin 8 s, result 1 s, payout 3.5 s, open 0.5 s.
      assert.equal(spin.timer, 13);
      const late = await bet(a, { 5: 10 });
      assert.equal(late.err, true);
      assert.match(late.msg, /closed/);

      const declared = (await a.next('ROULETTE_WINNER_DECLARE', 10000)).data;
      assert.deepEqual(declared.all_winner_slots.sort(), ['17', '1to18', '2nd12', 'black', 'col2', 'odd'].sort());
      assert.deepEqual(declared.last_win_cards, ['17']);

      const winners = (await a.next('ROULETTE_WINNERS_INFO')).data;
      const expected = Object.fromEntries(Object.entries(byUser).map(([id, b]) => [id, gain(b, 17)]));
      assert.deepEqual(winners.users_bets, expected);
      assert.equal(winners.users_bets[user._id], 3500 - 50 - 30 - 10);
      assert.equal((await a.next('UPDATED_WALLET')).data.total_wallet, 10000 + 3410);
      assert.equal(walletInDb(user._id), 13410);
    });

    await t.test('joining in every phase tells the phase and its time', async () => {
      const seen = {};
      const deadline = Date.now() + 20000;
      while (Object.keys(seen).length < 3 && Date.now() < deadline) {
        a.send('ROULETTE_GAME_INFO', '');
        const info = (await a.next('ROULETTE_GAME_INFO')).data;
        seen[info.game_state] ??= info;
        await new Promise((r) => setTimeout(r, 250));
      }
      assert.deepEqual(Object.keys(seen).sort(), ['game_timer_start', 'start_spin', 'winner_declare_done']);
      assert.ok(seen.game_timer_start.timer <= 3);
      assert.ok(seen.start_spin.timer > 0 && seen.start_spin.timer <= 13, String(seen.start_spin.timer));
      assert.ok(Number.isInteger(seen.start_spin.win_card) && seen.start_spin.win_card >= 0 && seen.start_spin.win_card <= 36);
      assert.ok(seen.winner_declare_done.last_win_cards.length >= 1);
    });

    await t.test('a player who drops mid-spin is asked back and still paid', async () => {
      // Forced in the open time, when the last spin is drawn and the next one not yet.
      a.received.length = 0;
      await a.next('ROULETTE_INIT_GAME', 20000);
      assert.equal((await admin('roulette/spin', { number: 0 })).status, 200);
      await a.next('ROULETTE_GAME_TIMER_START', 5000);
      const before = walletInDb(user._id);
      assert.equal((await bet(a, { 0: 100 })).err, false);
      assert.equal((await bet(a, { even: 40 })).err, false);
      const spin = (await a.next('ROULETTE_START_SPIN', 8000)).data;
      assert.equal(spin.win_card, 0);
      a.close();

      const back = await login(server, 'rl-player-a');
      t.after(() => back.c.close());
      assert.equal(back.launch.rejoin, true);
      assert.equal(back.launch.game_type, 'roulette');
      back.c.send('ROULETTE_GAME_INFO', '');
      const info = (await back.c.next('ROULETTE_GAME_INFO')).data;
      assert.equal(info.game_id, spin.game_id);
      assert.equal(info.game_state, 'start_spin');
      assert.equal(info.win_card, 0);
      const winners = (await back.c.next('ROULETTE_WINNERS_INFO', 12000)).data;
      assert.equal(winners.users_bets[user._id], 3500 - 40);
      assert.equal(walletInDb(user._id), before + 3460);

      back.c.send('ROULETTE_CLOSE_GAME', '');
      assert.equal((await back.c.next('ROULETTE_CLOSE_GAME')).err, false);
      const again = await login(server, 'rl-player-a');
      t.after(() => again.c.close());
      assert.equal(again.launch.rejoin, false);
    });
  });

  const lose = t.test('a losing player hears of it, with two underscores', async (t) => {
    const server = await startServer(['--fast', '--admin', '--seed', '3']);
    t.after(() => server.stop());
    const { c } = await login(server, 'rl-loser');
    t.after(() => c.close());
    await fetch(`${server.url}/admin/roulette/spin`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: '{"number": 2}' });
    c.send('ROULETTE_GAME_INFO', '');
    await c.next('ROULETTE_GAME_TIMER_START', 8000);
    c.send('ROULETTE_PLACE_BET', { card_details: { red: 100 } });
    assert.equal((await c.next('ROULETTE_PLACE_BET')).err, false);
    assert.deepEqual((await c.next('ROULETTE__LOSE', 15000)).data.amount, 100);
  });

  const seeded = t.test('the seed fixes the numbers of every round', async () => {
    const rounds = await seededRounds('rl', 'ROULETTE_GAME_INFO', 'ROULETTE_START_SPIN', 20000);
    const spins = rounds.map((r) => r.map((d) => d.win_card));
    assert.deepEqual(spins[0], spins[1]);
    assert.notDeepEqual(spins[0], spins[2]);
  });

  await Promise.all([main, lose, seeded]);
});
