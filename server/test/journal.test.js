'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { AccountStore, WalletError } = require('../lib/accounts');
const { RoundJournal } = require('../lib/journal');
const { createRng } = require('../lib/rng');
const { createLogger } = require('../lib/log');
const { startServer, connect, device } = require('./helpers');

const quiet = createLogger({ quiet: true, stream: { write() {} } });

function open(dir) {
  const accounts = new AccountStore(dir, createRng(2));
  return { accounts, journal: new RoundJournal(accounts, quiet) };
}

const wallet = (accounts, id) => accounts.balance(id).total_wallet;

// A round with two players, stopped after each step in turn: the database is closed as a crash
// would leave it (nothing after the last commit) and opened again, as the next start does.
// A stakes 100 on "a" and 50 on "b", B 30 on "b"; "a" wins and pays double.
const STEPS = ['staked', 'cashed out', 'drawn', 'settled'];
const CASES = [
  // stopped after      A's wallet                      B's wallet    what each is told
  ['nothing', 10000, 10000, {}],
  ['staked', 10000, 10000, { A: ['refund', 150, 150], B: ['refund', 30, 30] }],
  // A's 100 on "a" was cashed out at 1.8x before the stop; only the rest is refunded.
  ['cashed out', 10000 - 150 + 180 + 50, 10000, { A: ['refund', 50, 50], B: ['refund', 30, 30] }],
  ['drawn', 10000 - 150 + 180 + 0, 9970, { A: ['settle', 0, 50], B: ['settle', 0, 30] }],
  ['settled', 10030, 9970, {}],
];

test('a round cut short at any step is paid from its journal at the next start', async (t) => {
  for (const [stoppedAfter, walletA, walletB, told] of CASES) {
    await t.test(`stopped after: ${stoppedAfter}`, () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-journal-'));
      t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
      let { accounts, journal } = open(dir);
      const A = accounts.create({ userType: 'guest', guestDevice: 'a' }).record_id;
      const B = accounts.create({ userType: 'guest', guestDevice: 'b' }).record_id;
      const round = journal.round('coin', 'R1');
      const steps = STEPS.slice(0, STEPS.indexOf(stoppedAfter) + 1);
      let cashOut;
      if (steps.includes('staked')) {
        cashOut = round.stake(A, 100, { a: 100 }).betId;
        round.stake(A, 50, { b: 50 });
        round.stake(B, 30, { b: 30 });
        assert.throws(() => round.stake(B, 10000, { a: 10000 }), WalletError); // short: nothing taken
        assert.equal(wallet(accounts, A), 9850);
      }
      if (steps.includes('cashed out')) round.pay(cashOut, 180);
      if (steps.includes('drawn')) round.draw('a', (bet) => (bet.detail.a || 0) * 2);
      if (steps.includes('settled')) {
        // The cash-out above left the "a" stake out: only A's and B's "b" stakes are settled, both lost.
        assert.deepEqual(Object.fromEntries(round.settle()), { [A]: { staked: 50, back: 0 }, [B]: { staked: 30, back: 0 } });
      }
      accounts.close(); // the crash

      ({ accounts, journal } = open(dir));
      t.after(() => accounts.close());
      journal.recover();
      assert.equal(wallet(accounts, A), walletA);
      assert.equal(wallet(accounts, B), walletB);
      const notices = (id) => journal.takeNotices(id).map((n) => [n.game_type, n.game_id, n.kind, n.amount, n.bet]);
      for (const [who, id] of [['A', A], ['B', B]]) {
        assert.deepEqual(notices(id), told[who] ? [['coin', 'R1', ...told[who]]] : [], who);
        assert.deepEqual(notices(id), [], `${who} is told once`);
      }
      // Recovery is done once: a second start pays nothing more.
      assert.deepEqual(journal.recover(), []);
      assert.equal(wallet(accounts, A), walletA);
      const left = accounts.db.prepare("SELECT COUNT(*) AS n FROM rounds WHERE state IN ('open', 'drawn')").get().n;
      assert.equal(left, 0);
    });
  }
});

test('a drawn or closed round takes no more stakes; a round without real stakes writes nothing', (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-journal-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const { accounts, journal } = open(dir);
  t.after(() => accounts.close());
  const A = accounts.create({ userType: 'guest', guestDevice: 'a' }).record_id;
  const robotsOnly = journal.round('coin', 'R0');
  robotsOnly.draw('a', () => 0);
  robotsOnly.settle();
  const r = journal.round('coin', 'R1');
  r.stake(A, 10, { a: 10 });
  r.draw('a', () => 20);
  assert.throws(() => r.stake(A, 10, { a: 10 }), /closed/);
  assert.equal(wallet(accounts, A), 9990);
  r.settle();
  assert.throws(() => r.refund(), /already settled/);
  assert.equal(wallet(accounts, A), 10010);
  assert.equal(accounts.db.prepare('SELECT COUNT(*) AS n FROM rounds').get().n, 1);
});

// The real server killed at each phase of a Dragon Tiger round with a tie dealt: 100 on dragon, 50 on
// the tie and 30 on tiger stake 180 and bring back 515 (tie 8:1 plus the stake, half of the others).
test('the server killed at each phase of a round: the wallet after the restart is right to the cent', { concurrency: true }, async (t) => {
  const PHASES = [
    // killed once this arrived       signal     wallet   told
    ['DRAGON_TIGER_PLACE_BET', 'SIGKILL', 10000, ['refund', 180]],
    ['DRAGON_TIGER_START_SPIN', 'SIGKILL', 10335, ['settle', 515]],
    ['DRAGON_TIGER_WINNER_DECLARE', 'SIGKILL', 10335, ['settle', 515]],
    ['DRAGON_TIGER_WINNERS_INFO', 'SIGKILL', 10335, null],
    ['DRAGON_TIGER_PLACE_BET', 'SIGTERM', 10000, ['refund', 180]],
  ];
  await Promise.all(PHASES.map(([killAfter, signal, expected, told]) => t.test(`${signal} after ${killAfter}`, async (t) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-kill-'));
    t.after(() => fs.rmSync(data, { recursive: true, force: true }));
    const args = ['--fast', '--admin', '--seed', '8'];
    const first = await startServer(args, { dataDir: data });
    t.after(() => first.stop());
    const deal = await fetch(`${first.url}/admin/dragon_tiger/deal`, {
      method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ first_card: 'club-9', second_card: 'heart-9' }),
    });
    assert.equal(deal.status, 200);
    const c = await connect(first.url);
    t.after(() => c.close());
    c.send('PLAY_AS_GUEST', device('killed-mid-round'));
    await c.next('AppLunchDetails');
    c.send('DRAGON_TIGER_GAME_INFO', '');
    const gameId = (await c.next('DRAGON_TIGER_GAME_TIMER_START')).data.game_id;
    for (const [side, amount] of [['dragon', 100], ['tie', 50], ['tiger', 30]]) c.send('DRAGON_TIGER_PLACE_BET', { card_details: { [side]: amount } });
    for (let i = 0; i < 3; i++) assert.equal((await c.next('DRAGON_TIGER_PLACE_BET')).err, false);
    if (killAfter !== 'DRAGON_TIGER_PLACE_BET') await c.next(killAfter, 8000);
    const exited = new Promise((r) => first.child.once('exit', r));
    first.child.kill(signal);
    await exited;

    const second = await startServer(args, { dataDir: data });
    t.after(() => second.stop());
    const back = await connect(second.url);
    t.after(() => back.close());
    back.send('PLAY_AS_GUEST', device('killed-mid-round'));
    const launch = (await back.next('AppLunchDetails')).data;
    assert.equal(launch.total_wallet, expected);
    assert.equal(launch.rejoin, false);
    if (told) {
      const w = (await back.next('UPDATED_WALLET')).data;
      assert.deepEqual(w, {
        chips: expected,
        total_wallet: expected,
        recovered: [{ game_type: 'dragon_tiger', game_id: gameId, kind: told[0], amount: told[1], bet: 180 }],
      });
    }
    // Told once only, and never when nothing was left unpaid.
    back.send('PLAY_AS_GUEST', device('killed-mid-round'));
    await back.next('AppLunchDetails');
    back.send('PROFILE_INFO', null);
    assert.equal((await back.next('PROFILE_INFO')).data.total_wallet, expected);
    assert.ok(!back.received.some((e) => e.en === 'UPDATED_WALLET'), JSON.stringify(back.received));
  })));
});
