'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { createApp } = require('../lib/server');
const { parseArgs } = require('../lib/args');
const { createLogger } = require('../lib/log');
const { createTable } = require('../lib/games/table');
const { connect, device } = require('./helpers');

// A coin table built on the shared table, the way a game file builds one: heads or tails, pays 1:1.
// Short phases, so a round takes about half a second.
const TIMINGS = { open: 120, betting: 400, flip: 80, pay: 80 };

async function coinServer(t, timings = TIMINGS) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-table-'));
  const app = createApp(parseArgs(['--port', '0', '--data', data, '--seed', '4', '--admin']), { log: createLogger({ quiet: true, stream: { write() {} } }) });
  app.use(require('../lib/lobby/login'));
  const flips = []; // the side of each coming flip
  let table;
  app.use((ctx) => {
    table = createTable(ctx, {
      gameType: 'coin',
      prefix: 'COIN',
      seats: 3,
      timings: { normal: timings, fast: timings },
      parseBet: (data) => ({ heads: Number(data?.heads) || 0, tails: Number(data?.tails) || 0 }),
      returns: (bet, side) => bet[side] * 2,
      phases: [
        { name: 'open', enter: (r) => table.toTable('COIN_INIT', { game_id: r.id, user_lists: table.seated() }) },
        { name: 'betting', bets: true, enter: (r) => table.toTable('COIN_TIMER', { game_id: r.id, timer: r.phaseMs / 1000 }) },
        {
          name: 'flip',
          draw() {
            const side = flips.shift() || 'heads';
            if (side === 'edge') throw new Error('the coin stood on its edge');
            return side;
          }, enter: (r) => table.toTable('COIN_FLIP', { game_id: r.id, side: r.result }) },
        {
          name: 'pay',
          settle: true,
          enter: (r, settlement) => table.toTable('COIN_PAID', { game_id: r.id, users_bets: Object.fromEntries([...settlement].map(([id, s]) => [id, s.net])) }),
        },
      ],
      betReply: (r, bet) => ({ game_id: r.id, ...bet }),
      onBet: (r, id, bet) => table.toTable('COIN_BET_INFO', { game_id: r.id, user_id: id, ...bet }),
      gameInfo: (r, id) => ({ game_id: r ? r.id : '', status: r ? r.phase : 'idle', user_info: table.playerObject(id), join_robots: table.seated(id) }),
    });
  });
  const { url } = await app.start();
  t.after(async () => {
    await app.stop();
    fs.rmSync(data, { recursive: true, force: true });
  });
  const login = async (deviceId) => {
    const c = await connect(url);
    t.after(() => c.close());
    c.send('PLAY_AS_GUEST', device(deviceId));
    const launch = await c.next('AppLunchDetails');
    assert.equal(launch.err, false, launch.msg);
    return { c, user: launch.data };
  };
  const admin = async (control, body) => {
    const r = await fetch(`${url}/admin/coin/${control}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
    return { status: r.status, body: await r.json() };
  };
  return { table: () => table, flips, login, admin };
}

const ask = async (c, en, data = '') => {
  c.send(en, data);
  return c.next(en);
};

test('shared table', { concurrency: true }, async (t) => {
  await t.test('the clock runs its phases in order only while someone sits, and pays by the rules', async (t) => {
    const { table, flips, login } = await coinServer(t);
    const { c, user } = await login('coin-a');
    assert.equal(table().round, null, 'nobody has joined: no round, no timer');

    flips.push('tails');
    const order = [];
    c.socket.on('res', (e) => order.push(e.en));
    c.send('COIN_GAME_INFO', '');
    const info = (await c.next('COIN_GAME_INFO')).data;
    assert.equal(info.status, 'open');
    assert.equal(info.join_robots.length, 2); // three seats, one the player's
    assert.ok(info.join_robots.every((r) => r.is_robot));
    const init = (await c.next('COIN_INIT')).data;
    assert.equal(init.game_id, info.game_id);
    assert.deepEqual(order, ['COIN_GAME_INFO', 'COIN_INIT'], 'the join answer comes before the first phase');

    const early = await ask(c, 'COIN_PLACE_BET', { heads: 10 });
    assert.deepEqual([early.err, early.msg], [true, 'Betting is closed, please wait for the next round']);
    assert.deepEqual((await c.next('COIN_TIMER')).data, { game_id: info.game_id, timer: TIMINGS.betting / 1000 });
    for (const bet of [{ heads: 100 }, { tails: 40 }, { tails: 20000 }]) c.send('COIN_PLACE_BET', bet);
    assert.equal((await c.next('COIN_PLACE_BET')).err, false);
    assert.equal((await c.next('UPDATED_WALLET')).data.total_wallet, 9900);
    assert.equal((await c.next('COIN_PLACE_BET')).err, false);
    assert.equal((await c.next('UPDATED_WALLET')).data.total_wallet, 9860);
    assert.deepEqual(((r) => [r.err, r.msg])(await c.next('COIN_PLACE_BET')), [true, 'Insufficient balance']);
    assert.deepEqual((await c.next('COIN_BET_INFO')).data, { game_id: info.game_id, user_id: user._id, heads: 100, tails: 0 });

    assert.equal((await c.next('COIN_FLIP')).data.side, 'tails');
    const late = await ask(c, 'COIN_PLACE_BET', { heads: 10 });
    assert.equal(late.err, true);
    assert.deepEqual((await c.next('COIN_PAID')).data.users_bets, { [user._id]: -60 });
    assert.equal((await c.next('UPDATED_WALLET')).data.total_wallet, 9940);
    assert.deepEqual((await c.next('COIN_LOSE')).data, { game_id: info.game_id, amount: 60 });

    // The next round follows by itself; the player leaves during its betting, after a bet: that round
    // is still paid, then the table stops.
    await c.next('COIN_INIT');
    await c.next('COIN_TIMER');
    flips.push('heads');
    assert.equal((await ask(c, 'COIN_PLACE_BET', { heads: 30 })).err, false);
    assert.equal((await c.next('UPDATED_WALLET')).data.total_wallet, 9910);
    const left = await ask(c, 'COIN_CLOSE_GAME');
    assert.deepEqual([left.err, left.msg], [false, 'You left the table']);
    const settled = table().round;
    await new Promise((r) => setTimeout(r, TIMINGS.betting + TIMINGS.flip + TIMINGS.pay + 300));
    assert.equal(settled.settled, true);
    assert.equal(table().round, null);
    assert.deepEqual((await c.next('UPDATED_WALLET')).data, { chips: 9970, total_wallet: 9970 });
    assert.ok(!c.received.some((e) => e.en === 'COIN_PAID'), 'no table events after leaving');

    // A round whose result cannot be drawn gives every stake back, and the table deals on.
    flips.push('edge');
    c.send('COIN_GAME_INFO', '');
    const broken = (await c.next('COIN_GAME_INFO')).data.game_id;
    assert.equal((await c.next('COIN_INIT')).data.game_id, broken);
    await c.next('COIN_TIMER');
    assert.equal((await ask(c, 'COIN_PLACE_BET', { tails: 70 })).err, false);
    assert.equal((await c.next('UPDATED_WALLET')).data.total_wallet, 9900);
    assert.equal((await c.next('UPDATED_WALLET')).data.total_wallet, 9970);
    assert.notEqual((await c.next('COIN_INIT')).data.game_id, broken);
    assert.ok(!c.received.some((e) => e.en === 'COIN_FLIP' || e.en === 'COIN_PAID'));
  });

  await t.test('a lost connection mid-round is asked back until that round is paid', async (t) => {
    const { login } = await coinServer(t, { ...TIMINGS, betting: 2500 });
    const watcher = await login('coin-watcher');
    watcher.c.send('COIN_GAME_INFO', '');
    const { game_id: roundId } = (await watcher.c.next('COIN_TIMER')).data;
    const { c } = await login('coin-b');
    c.send('COIN_GAME_INFO', '');
    assert.equal((await c.next('COIN_GAME_INFO')).data.status, 'betting');
    assert.equal((await ask(c, 'COIN_PLACE_BET', { heads: 50 })).err, false);
    // Every seat was taken: a robot stands up for the player.
    assert.notEqual((await watcher.c.next('COIN_LEAVE_USERS')).data._id, undefined);
    const self = (await watcher.c.next('COIN_JOIN_USERS')).data._id;
    c.close();
    assert.deepEqual((await watcher.c.next('COIN_LEAVE_USERS')).data, { _id: self });

    const back = await login('coin-b');
    assert.deepEqual([back.user.rejoin, back.user.game_type], [true, 'coin']);
    back.c.send('COIN_GAME_INFO', '');
    assert.equal((await back.c.next('COIN_GAME_INFO')).data.game_id, roundId);
    // A login again on the same connection (the client reconnected) takes the player off the table,
    // and the round is still running: asked back once more.
    back.c.send('PLAY_AS_GUEST', device('coin-b'));
    assert.equal((await back.c.next('AppLunchDetails')).data.rejoin, true);
    assert.equal((await watcher.c.next('COIN_LEAVE_USERS')).data._id, self);
    // Once that round is paid there is nothing to come back to.
    assert.equal((await watcher.c.next('COIN_PAID', 5000)).data.game_id, roundId);
    back.c.send('PLAY_AS_GUEST', device('coin-b'));
    assert.deepEqual((({ rejoin, game_type: g }) => [rejoin, g])((await back.c.next('AppLunchDetails')).data), [false, '']);
  });

  await t.test('a held phase stays open past its time until the test lets it go', async (t) => {
    const { table, login, admin } = await coinServer(t);
    const pastItsTime = () => new Promise((r) => setTimeout(r, TIMINGS.betting + 200));
    assert.equal((await admin('hold', { phase: 'shuffle' })).status, 400);
    assert.equal((await admin('hold', { phase: 'betting', until: 'later' })).status, 400);
    assert.deepEqual((await admin('hold', { phase: 'betting', until: 'stakes' })).body, { ok: true, hold: { phase: 'betting', until: 'stakes' } });

    // Until every real player at the table has a stake: the second one's bet lets the round go on.
    const a = await login('coin-hold-a');
    const b = await login('coin-hold-b');
    a.c.send('COIN_GAME_INFO', '');
    b.c.send('COIN_GAME_INFO', '');
    const { game_id: first } = (await a.c.next('COIN_TIMER')).data;
    assert.equal((await ask(a.c, 'COIN_PLACE_BET', { heads: 10 })).err, false);
    await pastItsTime();
    assert.equal(table().round.phase, 'betting');
    assert.equal((await ask(b.c, 'COIN_PLACE_BET', { tails: 20 })).err, false, 'a bet past the time is taken');
    assert.equal((await a.c.next('COIN_FLIP')).data.game_id, first);

    // Until released, one round at a time; a player leaving does not let it go.
    assert.equal((await admin('hold', { phase: 'betting' })).status, 200);
    const { game_id: second } = (await a.c.next('COIN_TIMER')).data;
    assert.equal((await ask(a.c, 'COIN_PLACE_BET', { heads: 10 })).err, false);
    assert.equal((await ask(b.c, 'COIN_CLOSE_GAME')).err, false);
    await pastItsTime();
    assert.equal(table().round.phase, 'betting');
    assert.deepEqual((await admin('release', {})).body, { ok: true, held: true });
    assert.equal((await a.c.next('COIN_FLIP')).data.game_id, second);
    const { game_id: third } = (await a.c.next('COIN_TIMER')).data;
    await pastItsTime();
    assert.deepEqual([table().round.id, table().round.phase], [third, 'betting']);
    // No hold at all: the overdue phase ends at once.
    assert.deepEqual((await admin('hold', { phase: null })).body, { ok: true, hold: null });
    assert.equal((await a.c.next('COIN_FLIP')).data.game_id, third);
  });
});
