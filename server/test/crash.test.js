'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { startServer, connect, device, login, admin, walletInDb } = require('./helpers');
const crash = require('../lib/games/crash');

/** The wallet in the database, to the cent. */
const walletCents = (server, recordId) => Math.round(walletInDb(server, recordId) * 100) / 100;

/** The next "res" with this "en" that `pred` accepts; the others of that name are passed over. */
async function nextWhere(c, en, pred, timeoutMs = 8000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const e = await c.next(en, Math.max(1, deadline - Date.now()));
    if (pred(e.data)) return e;
  }
}

test('crash rules', async (t) => {
  await t.test('the crash point is a function of the seed, committed to by its hash', () => {
    const seed = 'a'.repeat(64);
    assert.equal(crash.crashPoint(seed), crash.crashPoint(seed));
    assert.equal(crash.hashOf(seed), crypto.createHash('sha256').update(seed).digest('hex'));
    // The formula written out: r from 52 bits of HMAC-SHA256(seed, "tavorin-crash").
    const h = crypto.createHmac('sha256', seed).update('tavorin-crash').digest('hex');
    const r = parseInt(h.slice(0, 13), 16) / 2 ** 52;
    assert.equal(crash.crashPoint(seed, 1000), Math.max(1, Math.floor(97 / (1 - r)) / 100));
  });

  await t.test('points follow (1 - edge) / m, about 4 % crash at 1.00, the cap holds', () => {
    const n = 40000;
    let atOne = 0;
    let reach2 = 0;
    let reach10 = 0;
    let maxSeen = 0;
    let back = 0; // a 1.5x target on every flight, in stakes
    for (let i = 0; i < n; i++) {
      const p = crash.crashPoint(`seed-${i}`, 20);
      maxSeen = Math.max(maxSeen, p);
      if (p === 1) atOne++;
      if (p >= 2) reach2++;
      if (p >= 10) reach10++;
      if (p >= 1.5) back += 1.5;
      assert.ok(Math.abs(p * 100 - Math.round(p * 100)) < 1e-9, String(p)); // whole hundredths
    }
    const near = (x, want, tol) => assert.ok(Math.abs(x - want) < tol, `${x} not near ${want}`);
    near(atOne / n, 1 - 0.97 / 1.01, 0.006);
    near(reach2 / n, 0.97 / 2, 0.01);
    near(reach10 / n, 0.097, 0.006);
    near(back / n, 0.97, 0.02); // the house edge, whatever the target
    assert.equal(maxSeen, 20);
  });

  await t.test('dues, wins and the multiplier', () => {
    for (const [bet, point, due] of [
      [{ amount: 100, flee: 1.5 }, 2, 150],
      [{ amount: 100, flee: 1.5 }, 1.5, 150], // reached at the very end
      [{ amount: 100, flee: 1.51 }, 1.5, 0],
      [{ amount: 100, flee: 0 }, 50, 0], // no target: only a cash-out wins
      [{ amount: 33, flee: 1.07 }, 3, 35.31],
    ]) assert.equal(crash.returns(bet, point), due, JSON.stringify([bet, point]));
    assert.equal(crash.winOf(100, crash.multiplierAt(3.2)), 125.6);
    assert.equal(crash.winOf(7, 1.333), 9.33); // rounded down to the paisa
    assert.equal(crash.secondsTo(2), 12.5);
  });

  await t.test('bet requests are checked', () => {
    assert.deepEqual(crash.parseBet({ amount: 500, flee_condition: 2.5, profit_on_stop: 20, loss_on_stop: 10, mode: 'auto' }),
      { amount: 500, flee: 2.5, mode: 'auto', profit_on_stop: 20, loss_on_stop: 10 });
    // A target below 1.01 is none; a manual bet carries no stops.
    assert.deepEqual(crash.parseBet({ amount: '100', flee_condition: 0.5, profit_on_stop: 20, loss_on_stop: 10, mode: 'manual' }),
      { amount: 100, flee: 0, mode: 'manual', profit_on_stop: 0, loss_on_stop: 0 });
    for (const [data, msg] of [
      [{ amount: 0, mode: 'manual' }, /Increase/],
      [{ amount: -5, mode: 'manual' }, /amount/],
      [{ amount: 10.5, mode: 'manual' }, /amount/],
      [{ amount: 10, mode: 'turbo' }, /mode/],
      [{ amount: 10, mode: 'auto', profit_on_stop: 101 }, /profit/],
      [{ amount: 10, mode: 'manual', flee_condition: 'soon' }, /target/],
      ['text', /Invalid/],
    ]) assert.throws(() => crash.parseBet(data), (e) => msg.test(e.message), JSON.stringify(data));
    assert.throws(() => crash.parseCashOut({ time: -1 }), /time/);
    assert.equal(crash.parseCashOut({ time: '3.25' }), 3.25);
  });

  await t.test('automatic runs stop on their profit or loss', () => {
    const bet = { amount: 100, flee: 2, mode: 'auto', profit_on_stop: 5, loss_on_stop: 2 };
    let c = crash.configAfterBet(null, bet, 10000);
    assert.deepEqual([c.profit_win_amount, c.profit_loss_amount, c.auto_remove], [500, 200, false]);
    c = crash.configAfterResult(c, -100);
    assert.equal(c.auto_remove, false);
    c = crash.configAfterBet(c, bet, 9900); // the run goes on: its base stays
    assert.equal(c.profit_loss_amount, 200);
    c = crash.configAfterResult(c, -100);
    assert.equal(c.auto_remove, true);
    // The next automatic bet starts a new run from the wallet of that moment.
    c = crash.configAfterBet(c, { ...bet, profit_on_stop: 1, loss_on_stop: 0 }, 9800);
    assert.deepEqual([c.auto_remove, c.net, c.profit_win_amount], [false, 0, 98]);
    assert.equal(crash.configAfterResult(c, 98).auto_remove, true);
    assert.equal(crash.configAfterResult(c, 97.99).auto_remove, false);
    assert.deepEqual(Object.keys(crash.wireConfig(c)),
      ['flee_condition', 'profit_on_stop', 'profit_win_amount', 'loss_on_stop', 'profit_loss_amount', 'auto_remove', 'bet_amount', 'mode']);
  });

  await t.test('history: the strip newest first, the full history in rows of five', () => {
    const h = Array.from({ length: 12 }, (_, i) => ({ crash: 1 + i / 10, id: `r${i}` }));
    assert.deepEqual(crash.lastWinCards(h).slice(0, 2), ['1.00|r0', '1.10|r1']);
    const rows = crash.historyReply(h).report;
    assert.deepEqual(rows.map((r) => r.result.length), [5, 5, 2]);
  });
});

test('crash table', { concurrency: true }, async (t) => {
  const flights = t.test('bets, cash-outs, targets and stops, to the paisa', async (t) => {
    const server = await startServer(['--fast', '--admin', '--seed', '3']);
    t.after(() => server.stop());
    // Rounds 1 to 4, in order.
    for (const p of [2, 1, 1.6, 1]) assert.equal((await admin(server, 'crash/next', { crash_reward: p })).status, 200);
    assert.equal((await admin(server, 'crash/next', { crash_reward: 0.5 })).status, 400);

    const { c: a, user } = await login(server, 'crash-a');
    const { c: b } = await login(server, 'crash-b');
    t.after(() => { a.close(); b.close(); });
    const cashIn = async (c, data) => {
      c.send('CRASH_CASH_IN', data);
      return c.next('CRASH_CASH_IN');
    };
    const cashOut = async (c, time) => {
      c.send('CRASH_CASH_OUT', { time });
      return c.next('CRASH_CASH_OUT');
    };

    a.send('CRASH_GAME_INFO', '');
    const info = (await a.next('CRASH_GAME_INFO')).data;
    assert.equal(info.game_state, 'init_game');
    assert.equal(info.total_wallet, 10000);
    assert.deepEqual(info.last_win_cards, []);
    b.send('CRASH_GAME_INFO', '');
    await b.next('CRASH_GAME_INFO');

    await t.test('a manual bet cashed out at 1.10x; the others see it; late requests are refused', async () => {
      assert.equal((await a.next('CRASH_INIT_GAME')).data.hash, ''); // a forced point is not a seeded one
      assert.deepEqual((await a.next('CRASH_GAME_TIMER_START')).data, { game_id: info.game_id, timer: 3, hash: '' });
      const r = await cashIn(a, { amount: 100, flee_condition: 0, profit_on_stop: 0, loss_on_stop: 0, mode: 'manual' });
      assert.equal(r.err, false, r.msg);
      assert.deepEqual(r.data, { game_id: info.game_id, user_name: user.user_name, start_point: 1, total_bet_amount: 100, status: 'pendding' });
      assert.equal((await a.next('UPDATED_WALLET')).data.total_wallet, 9900);
      const twice = await cashIn(a, { amount: 10, mode: 'manual' });
      assert.deepEqual([twice.err, twice.msg], [true, 'You already have a bet in this round']);
      const early = await cashOut(a, 0.5);
      assert.deepEqual([early.err, early.data.status], [true, 'refused']);

      const start = (await a.next('CRASH_PLAN_START', 6000)).data;
      assert.deepEqual(start, { game_id: info.game_id, timer: 12.5, win_info: { sec: 0, crash_reward: 2 } });
      // Joining now: the flight resumes where it is.
      const { c: late } = await login(server, 'crash-late');
      late.send('CRASH_GAME_INFO', '');
      const mid = (await late.next('CRASH_GAME_INFO')).data;
      late.close();
      assert.equal(mid.game_state, 'start_plan');
      assert.equal(mid.win_card, 12.5);
      assert.ok(mid.timer > 11 && mid.timer <= 12.5 && mid.win_info.crash_reward === 2, JSON.stringify(mid));

      await new Promise((r2) => setTimeout(r2, 1400));
      const out = await cashOut(a, 1.25);
      assert.equal(out.err, false, out.msg);
      assert.deepEqual(out.data, { game_id: info.game_id, user_name: user.user_name, start_point: 1.1, status: 'complete', total_win_amount: 110 });
      assert.equal((await a.next('UPDATED_WALLET')).data.total_wallet, 10010);
      const seen = (await nextWhere(b, 'CRASH_USER_CASH_OUT', (d) => d.name === user.user_name)).data;
      assert.deepEqual(seen, { name: user.user_name, crash_reward: 1.1 });
      assert.equal((await cashOut(a, 2)).msg, 'Already cashed out');

      const crashed = (await a.next('CRASH_PLAN_CRASH', 14000)).data;
      assert.equal(crashed.crash_reward, 2);
      assert.equal(crashed.last_win_cards[0], `2.00|${info.game_id}`);
      assert.equal((await cashOut(a, 1)).msg, 'The rocket has already crashed');
      assert.equal(walletCents(server, user._id), 10010);
    });

    await t.test('a bet left in at a 1.00x crash is lost', async () => {
      await a.next('CRASH_GAME_TIMER_START', 6000);
      assert.equal((await cashIn(a, { amount: 50, flee_condition: 1.5, mode: 'manual' })).err, false);
      await a.next('CRASH_PLAN_START', 6000);
      const crashed = (await a.next('CRASH_PLAN_CRASH', 2000)).data;
      assert.equal(crashed.crash_reward, 1);
      assert.equal(walletCents(server, user._id), 9960);
    });

    await t.test('an automatic bet is cashed out at its target and its profit stop ends the run', async () => {
      await a.next('CRASH_GAME_TIMER_START', 6000);
      // 1 % of 9960 is 99.60: a 200 bet cashed out at 1.5x makes 100.
      const r = await cashIn(a, { amount: 200, flee_condition: 1.5, profit_on_stop: 1, loss_on_stop: 5, mode: 'auto' });
      assert.equal(r.err, false, r.msg);
      await a.next('CRASH_PLAN_START', 6000);
      const won = await a.next('CRASH_CASH_OUT', 8000);
      assert.equal(won.data.total_win_amount, 300);
      assert.deepEqual(won.data.crash_config, {
        flee_condition: 1.5, profit_on_stop: 1, profit_win_amount: 99.6, loss_on_stop: 5, profit_loss_amount: 498, auto_remove: true, bet_amount: 200, mode: 'auto',
      });
      assert.deepEqual((await nextWhere(b, 'CRASH_USER_CASH_OUT', (d) => d.name === user.user_name)).data, { name: user.user_name, crash_reward: 1.5 });
      await a.next('CRASH_PLAN_CRASH', 6000);
      assert.equal(walletCents(server, user._id), 10060);
    });

    await t.test('a new automatic run stops on its loss, told by CRASH_AUTO_REMOVE; the join tells the settings', async () => {
      await a.next('CRASH_GAME_TIMER_START', 6000);
      assert.equal((await cashIn(a, { amount: 150, flee_condition: 2, profit_on_stop: 0, loss_on_stop: 1, mode: 'auto' })).err, false);
      const removed = (await a.next('CRASH_AUTO_REMOVE', 8000)).data.crash_config;
      assert.deepEqual([removed.mode, removed.auto_remove, removed.profit_loss_amount, removed.bet_amount], ['auto', true, 100.6, 150]);
      assert.equal(walletCents(server, user._id), 9910);
      a.send('CRASH_GAME_INFO', '');
      const again = (await a.next('CRASH_GAME_INFO')).data;
      assert.deepEqual(again.user_info.crash_config, removed);
      assert.equal(again.total_wallet, 9910);
      assert.deepEqual(again.last_win_cards.map((e) => e.split('|')[0]), ['1.00', '1.60', '1.00', '2.00']);
      a.send('CRASH_RESULT_HISTORY', '');
      assert.deepEqual((await a.next('CRASH_RESULT_HISTORY')).data.report.map((row) => row.result.length), [4]);
    });
  });

  const fair = t.test('seeded rounds commit to their seed and reveal it at the crash', async (t) => {
    const server = await startServer(['--fast', '--seed', '9']);
    t.after(() => server.stop());
    const { c } = await login(server, 'crash-fair');
    t.after(() => c.close());
    c.send('CRASH_GAME_INFO', '');
    await c.next('CRASH_GAME_INFO');
    for (let k = 0; k < 2; k++) {
      const { hash } = (await c.next('CRASH_INIT_GAME', 40000)).data;
      assert.match(hash, /^[0-9a-f]{64}$/);
      const start = (await c.next('CRASH_PLAN_START', 8000)).data;
      const end = (await c.next('CRASH_PLAN_CRASH', 30000)).data;
      assert.equal(crypto.createHash('sha256').update(end.seed).digest('hex'), hash);
      assert.equal(end.crash_reward, crash.crashPoint(end.seed, crash.CAP.fast));
      assert.equal(start.win_info.crash_reward, end.crash_reward);
    }
  });

  const restart = t.test('a server killed mid-flight pays the target the flight was to reach', async (t) => {
    const first = await startServer(['--fast', '--admin', '--seed', '4']);
    const dataDir = first.data;
    assert.equal((await admin(first, 'crash/next', { crash_reward: 3 })).status, 200);
    const { c, user } = await login(first, 'crash-restart');
    c.send('CRASH_GAME_INFO', '');
    await c.next('CRASH_GAME_INFO');
    await c.next('CRASH_GAME_TIMER_START', 6000);
    c.send('CRASH_CASH_IN', { amount: 120, flee_condition: 2.5, mode: 'manual' });
    assert.equal((await c.next('CRASH_CASH_IN')).err, false);
    const gameId = (await c.next('CRASH_PLAN_START', 6000)).data.game_id;
    first.child.kill('SIGKILL');
    await new Promise((r) => first.child.once('exit', r));
    c.close();

    const second = await startServer(['--fast'], { dataDir });
    t.after(async () => {
      await second.stop();
      require('node:fs').rmSync(dataDir, { recursive: true, force: true });
    });
    const back = await connect(second.url);
    t.after(() => back.close());
    back.send('PLAY_AS_GUEST', device('crash-restart'));
    assert.equal((await back.next('AppLunchDetails')).data.total_wallet, 10180);
    assert.deepEqual((await back.next('UPDATED_WALLET')).data.recovered,
      [{ game_type: 'crash_game', game_id: gameId, kind: 'settle', amount: 300, bet: 120 }]);
    assert.equal(walletCents(second, user._id), 10180);
  });

  await Promise.all([flights, fair, restart]);
});
