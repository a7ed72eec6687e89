'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, login, admin: adminPost, walletInDb: dbWallet, seededRounds } = require('./helpers');
const { winnerOf } = require('../lib/games/dragon_tiger');

const rank = (card) => Number(card.split('-')[1]);
const winnerByRank = ({ first_card: d, second_card: t }) => (rank(d) > rank(t) ? 'dragon' : rank(t) > rank(d) ? 'tiger' : 'tie');

// The payout rule stated as the player's gain: the winning side earns its stake once; on a tie the tie
// stake earns eight times and dragon and tiger each lose half.
function gain(bet, win) {
  const b = { dragon: 0, tie: 0, tiger: 0, ...bet };
  if (win === 'tie') return 8 * b.tie - b.dragon / 2 - b.tiger / 2;
  const other = win === 'dragon' ? 'tiger' : 'dragon';
  return b[win] - b[other] - b.tie;
}

/** Every bet broadcast of one round, by user, until the payout of that round. */
function watchBets(c, gameId) {
  const byUser = {};
  const seen = [];
  const onRes = (env) => {
    if (env.en !== 'DRAGON_TIGER_BET_INFO' || env.data.game_id !== gameId) return;
    const { user_id: id, side, user_total_bet: amount } = env.data;
    byUser[id] ??= { dragon: 0, tie: 0, tiger: 0 };
    byUser[id][side] += amount;
    seen.push(env.data);
  };
  c.socket.on('res', onRes);
  return { byUser, seen, stop: () => c.socket.off('res', onRes) };
}

test('card order: ace is low, suits do not count', () => {
  for (const [d, t, win] of [
    ['heart-1', 'club-13', 'tiger'],
    ['spade-13', 'diamond-12', 'dragon'],
    ['club-4', 'heart-4', 'tie'],
    ['diamond-2', 'spade-1', 'dragon'],
  ]) assert.equal(winnerOf(d, t), win, `${d} vs ${t}`);
});

test('dragon tiger table', { concurrency: true }, async (t) => {
  const main = t.test('rounds, bets, payouts and rejoin', async (t) => {
    const server = await startServer(['--fast', '--admin', '--seed', '21']);
    t.after(() => server.stop());
    const walletInDb = (recordId) => dbWallet(server, recordId);
    const admin = (p, body) => adminPost(server, p, body);
    const bet = async (c, details) => {
      c.send('DRAGON_TIGER_PLACE_BET', { card_details: details });
      return c.next('DRAGON_TIGER_PLACE_BET');
    };

    const { c: a, user } = await login(server, 'dt-player-a');
    t.after(() => a.close());
    // Each betting phase stays open until the test lets it go: on a busy machine what the test does
    // in it may take longer than the fast table's three seconds.
    assert.equal((await admin('dragon_tiger/hold', { phase: 'betting' })).status, 200);

    await t.test('a tie round with bets on every area pays by the rule, in the database too', async () => {
      assert.equal((await admin('dragon_tiger/deal', { first_card: 'heart-7', second_card: 'spade-7' })).status, 200);
      a.send('DRAGON_TIGER_GAME_INFO', '');
      const info = (await a.next('DRAGON_TIGER_GAME_INFO')).data;
      // Watched from the join on: the robots may bet while the test still looks at their pictures.
      const bets = watchBets(a, info.game_id);
      assert.equal(typeof info.game_id, 'string');
      assert.equal(info.timer, 0); // the table was idle: the round is only being set up
      assert.deepEqual(info.dis_total_bet_on_cards, { dragon: 0, tie: 0, tiger: 0 });
      assert.deepEqual(info.last_win_cards, []);
      assert.deepEqual(
        { _id: info.user_info._id, wallet: info.user_info.wallet, is_robot: info.user_info.is_robot },
        { _id: user._id, wallet: 10000, is_robot: false },
      );
      assert.equal(info.join_robots.length, 5); // six seats, one of them the player's own
      const robotIds = new Set(info.join_robots.map((r) => r._id));
      for (const r of info.join_robots) {
        assert.equal(r.is_robot, true);
        assert.ok(r.user_name && typeof r.wallet === 'number' && Number.isInteger(r.vip_level), JSON.stringify(r));
        assert.equal((await fetch(`${server.url}/${r.profile_url}`)).status, 200);
      }

      const init = (await a.next('DRAGON_TIGER_INIT_GAME')).data;
      assert.deepEqual(init.user_lists.map((p) => p._id).sort(), [user._id, ...robotIds].sort());

      const timer = (await a.next('DRAGON_TIGER_GAME_TIMER_START')).data;
      assert.deepEqual(timer, { game_id: info.game_id, timer: 3 });

      // Requests of one connection are answered in order.
      const mine = { dragon: 100, tie: 50, tiger: 30 };
      for (const side of ['dragon', 'tie', 'tiger']) a.send('DRAGON_TIGER_PLACE_BET', { card_details: { [side]: mine[side] } });
      a.send('DRAGON_TIGER_PLACE_BET', { card_details: { tie: 20000 } });
      for (const total of [9900, 9850, 9820]) {
        const r = await a.next('DRAGON_TIGER_PLACE_BET');
        assert.equal(r.err, false, r.msg);
        assert.equal((await a.next('UPDATED_WALLET')).data.total_wallet, total);
      }
      const short = await a.next('DRAGON_TIGER_PLACE_BET');
      assert.deepEqual([short.err, short.msg], [true, 'Insufficient balance']);
      for (const [details, msg] of [
        [null, /chip/],
        [{ joker: 10 }, /area/],
        [{ dragon: -5 }, /amount/],
        [{ tie: '1e3' }, /amount/],
      ]) {
        const r = await bet(a, details);
        assert.equal(r.err, true, JSON.stringify(details));
        assert.match(r.msg, msg);
      }
      assert.equal(walletInDb(user._id), 9820);

      // A second player sits down (a robot stands up for them), looks around and leaves again.
      const { c: b, user: userB } = await login(server, 'dt-player-b');
      t.after(() => b.close());
      b.send('DRAGON_TIGER_GAME_INFO', '');
      const infoB = (await b.next('DRAGON_TIGER_GAME_INFO')).data;
      assert.equal(infoB.game_id, info.game_id);
      assert.ok(infoB.timer >= 0 && infoB.timer <= 3, String(infoB.timer));
      assert.ok(infoB.dis_total_bet_on_cards.dragon >= 100 && infoB.dis_total_bet_on_cards.tie >= 50);
      assert.ok(infoB.join_robots.some((p) => p._id === user._id));
      const standsUp = (await a.next('DRAGON_TIGER_LEAVE_USERS')).data._id;
      assert.ok(robotIds.has(standsUp));
      assert.deepEqual((({ _id, is_robot }) => ({ _id, is_robot }))((await a.next('DRAGON_TIGER_JOIN_USERS')).data), { _id: userB._id, is_robot: false });
      b.send('DRAGON_TIGER_JOINED_USER_LISTS', '');
      const joins = (await b.next('DRAGON_TIGER_JOINED_USER_LISTS')).data.user_joins.map((p) => p._id);
      assert.ok(joins.includes(user._id) && joins.includes(userB._id) && !joins.includes(standsUp));
      b.send('DRAGON_TIGER_CLOSE_GAME', '');
      assert.equal((await b.next('DRAGON_TIGER_CLOSE_GAME')).err, false);
      assert.deepEqual((await a.next('DRAGON_TIGER_LEAVE_USERS')).data, { _id: userB._id });

      assert.equal((await admin('dragon_tiger/release', {})).status, 200);
      const spin = (await a.next('DRAGON_TIGER_START_SPIN')).data;
      assert.deepEqual(spin.win_info, { first_card: 'heart-7', second_card: 'spade-7' });
      const late = await bet(a, { dragon: 10 });
      assert.equal(late.err, true);
      assert.match(late.msg, /closed/);

      const declared = (await a.next('DRAGON_TIGER_WINNER_DECLARE')).data;
      assert.equal(declared.win_card, 'tie');
      assert.deepEqual(declared.last_win_cards, ['tie|heart-7&spade-7']);

      const winners = (await a.next('DRAGON_TIGER_WINNERS_INFO')).data;
      bets.stop();
      assert.deepEqual(bets.byUser[user._id], mine);
      assert.ok(Object.keys(bets.byUser).some((id) => robotIds.has(id)), 'the robots bet too');
      // Every bettor, robots included, with its gain or loss; the area totals add up.
      const expected = Object.fromEntries(Object.entries(bets.byUser).map(([id, b]) => [id, gain(b, 'tie')]));
      assert.deepEqual(winners.users_bets, expected);
      assert.equal(winners.users_bets[user._id], 335);
      const last = bets.seen.at(-1);
      for (const side of ['dragon', 'tie', 'tiger']) {
        assert.equal(last[side], Object.values(bets.byUser).reduce((s, b) => s + b[side], 0), side);
      }
      assert.equal((await a.next('UPDATED_WALLET')).data.total_wallet, 10335);
      assert.equal(walletInDb(user._id), 10335);

      a.send('DRAGON_TIGER_RESULT_HISTORY', '');
      assert.deepEqual((await a.next('DRAGON_TIGER_RESULT_HISTORY')).data, {
        summanry: { dragon_per: '0', tiger_per: '0', tie_per: '100' },
        result_sums: [{ dragon: '0', tie: '1', tiger: '0', total: '1' }],
        figth: ['tie|heart-7&spade-7'],
        annal: [{ result: ['tie'] }],
      });
    });

    await t.test('a player who drops mid-round is asked back and still paid', async () => {
      const timer = (await a.next('DRAGON_TIGER_GAME_TIMER_START', 8000)).data;
      const bet2 = { dragon: 200, tiger: 100 };
      for (const side of ['dragon', 'tiger']) assert.equal((await bet(a, { [side]: bet2[side] })).err, false);
      a.close();

      const back = await login(server, 'dt-player-a');
      t.after(() => back.c.close());
      assert.equal(back.launch.rejoin, true);
      assert.equal(back.launch.game_type, 'dragon_tiger');
      assert.equal(back.launch.total_wallet, 10035);

      back.c.send('DRAGON_TIGER_GAME_INFO', '');
      const info = (await back.c.next('DRAGON_TIGER_GAME_INFO')).data;
      assert.equal(info.game_id, timer.game_id);
      assert.equal((await admin('dragon_tiger/release', {})).status, 200);
      const declared = (await back.c.next('DRAGON_TIGER_WINNER_DECLARE', 8000)).data;
      assert.equal(declared.win_card, winnerByRank(declared.win_info));
      const winners = (await back.c.next('DRAGON_TIGER_WINNERS_INFO')).data;
      const g = gain(bet2, declared.win_card);
      assert.equal(winners.users_bets[user._id], g);
      assert.equal(walletInDb(user._id), 10335 + g);

      // Left through the exit dialog: nothing to come back to.
      back.c.send('DRAGON_TIGER_CLOSE_GAME', '');
      await back.c.next('DRAGON_TIGER_CLOSE_GAME');
      const again = await login(server, 'dt-player-a');
      t.after(() => again.c.close());
      assert.equal(again.launch.rejoin, false);
      assert.equal(again.launch.game_type, '');

      // SIGTERM ends the server at once while a round is running.
      again.c.send('DRAGON_TIGER_GAME_INFO', '');
      await again.c.next('DRAGON_TIGER_INIT_GAME', 8000);
      assert.equal(await server.stop(), 0);
    });
  });

  const seeded = t.test('the seed fixes the cards of every round', async () => {
    const rounds = await seededRounds('dt', 'DRAGON_TIGER_GAME_INFO', 'DRAGON_TIGER_START_SPIN', 12000);
    const deals = rounds.map((r) => r.map((d) => d.win_info));
    assert.deepEqual(deals[0], deals[1]);
    assert.notDeepEqual(deals[0], deals[2]);
    for (const { first_card: d, second_card: t2 } of deals.flat()) {
      assert.match(d, /^(heart|diamond|club|spade)-([1-9]|1[0-3])$/);
      assert.notEqual(d, t2);
    }
  });

  await Promise.all([main, seeded]);
});
