'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, device, login, ask } = require('./helpers');
const spinner = require('../lib/lobby/spinner');
const vip = require('../lib/lobby/vip');
const refer = require('../lib/lobby/refer');
const { dayKey, weekKey, plainRupees } = require('../lib/lobby/engage_store');

async function admin(server, path, body) {
  const res = await fetch(`${server.url}${path}`, { method: 'POST', body: JSON.stringify(body) });
  const json = await res.json();
  assert.equal(res.status, 200, JSON.stringify(json));
  return json;
}

const deposit = (c, plan, code = '') => ask(c, 'SUCCESS_DEPOSIT', { deposit_id: 'store-upi', plan_id: plan, refferal_code: code });

test('reward rules', async (t) => {
  await t.test('wheel segments follow their weights and labels read short', () => {
    const w = { weights: [1, 2, 1] };
    for (const [u, index] of [[0, 0], [0.24, 0], [0.25, 1], [0.74, 1], [0.75, 2], [0.999, 2]]) assert.equal(spinner.pickSegment(w, u), index, String(u));
    for (const [rupees, label] of [[10, '10'], [500, '500'], [1000, '1K'], [2500, '2.5K'], [20000, '20K']]) assert.equal(spinner.prizeLabel(rupees), label);
    for (const wheel of Object.values(spinner.WHEELS)) {
      assert.equal(wheel.prizes.length, 12);
      assert.equal(wheel.weights.length, 12);
    }
  });

  await t.test('the daily calendar walks on consecutive days and starts again after a gap', () => {
    const today = new Date(2026, 11, 24, 9);
    const day = (offset) => dayKey(new Date(2026, 11, 24 + offset, 12));
    for (const [last, expected] of [
      [null, { day: 1, available: true }],
      [{ period: day(0), day_no: 3 }, { day: 3, available: false }],
      [{ period: day(-1), day_no: 3 }, { day: 4, available: true }],
      [{ period: day(-1), day_no: 7 }, { day: 1, available: true }],
      [{ period: day(-2), day_no: 5 }, { day: 1, available: true }],
    ]) assert.deepEqual(vip.dailyState(last, today), expected, JSON.stringify(last));
  });

  await t.test('periods, levels and amounts', () => {
    for (const [d, key] of [[new Date(2026, 11, 24), '2026-W52'], [new Date(2027, 0, 1), '2026-W53'], [new Date(2027, 0, 4), '2027-W01']]) assert.equal(weekKey(d), key);
    for (const [paise, level] of [[0, 0], [99999, 0], [100000, 1], [299999, 1], [300000, 2], [500000000, 21], [900000000, 21]]) {
      assert.equal(vip.levelFor(paise), level, String(paise));
    }
    assert.equal(vip.LEVELS, 22);
    for (const [paise, s] of [[0, '0'], [250000, '2500'], [250050, '2500.5'], [5, '0.05'], [-150, '-1.5']]) assert.equal(plainRupees(paise), s);
    // A referral share is rounded down to the paisa, deposit by deposit.
    for (const [paise, got] of [[50000, 2500], [12345, 617], [1, 0]]) assert.equal(refer.share(paise), got);
  });
});

test('engagement screens against the server', async (t) => {
  const server = await startServer(['--seed', '5', '--admin', '--fast', '--guest-limit', 'off']);
  t.after(() => server.stop());

  await t.test('the spinner takes points, pays the prize once the wheel stops and tells every player', async () => {
    const { c, user } = await login(server, 'eng-spin');
    const watcher = await login(server, 'eng-spin-watch');
    const other = await login(server, 'eng-spin-other'); // never opens the records screen
    t.after(() => {
      c.close();
      watcher.c.close();
      other.c.close();
    });
    const info = await ask(c, 'SPINNER_INFO', { type: 'silver' });
    assert.equal(info.err, false);
    assert.equal(info.data.spinner_points, String(spinner.START_POINTS));
    assert.equal(info.data.spin_slot.length, 12);
    assert.equal((await ask(c, 'SPINNER_INFO', { type: 'bronze' })).err, true);

    assert.equal((await ask(watcher.c, 'SPINNER_BIG_WINS', null)).err, false);
    const before = user.total_wallet;
    const spin = await ask(c, 'SPINNER_START', { type: 'silver' });
    assert.equal(spin.err, false, spin.msg);
    assert.ok(Number.isInteger(spin.data.win_index) && spin.data.win_index >= 0 && spin.data.win_index < 12);
    assert.equal(spin.data.win_nu, info.data.spin_slot[spin.data.win_index]);
    assert.equal(spin.data.user_points, String(spinner.START_POINTS - 100));
    const prize = spinner.WHEELS.silver.prizes[spin.data.win_index];
    const wallet = await c.next('UPDATED_WALLET');
    assert.equal(wallet.data.total_wallet, before + prize);
    assert.equal(wallet.data.chips, user.chips); // the prize is bonus chips
    for (const who of [watcher.c, other.c, c]) {
      const live = await who.next('SPINNER_CURRENT_WINS');
      assert.equal(live.data.win_amount, String(prize));
      assert.match(live.data.msg, new RegExp(`^${user.user_name} won on the Silver wheel$`));
    }

    const mine = await ask(c, 'SPINNER_RECORDS', null);
    assert.equal(mine.data.record_lists.length, 1);
    assert.deepEqual(Object.keys(mine.data.record_lists[0]), ['create_date', 'name', 'type', 'win_amount']);
    assert.equal(mine.data.record_lists[0].type, 'Silver');

    // Four more silver spins use up the start points; the sixth is refused and takes nothing.
    for (let k = 0; k < 4; k++) assert.equal((await ask(c, 'SPINNER_START', { type: 'silver' })).err, false);
    for (const who of [watcher.c, other.c]) for (let k = 0; k < 4; k++) await who.next('SPINNER_CURRENT_WINS');
    const refused = await ask(c, 'SPINNER_START', { type: 'silver' });
    assert.equal(refused.err, true);
    assert.match(refused.msg, /100 spinner points/);
    assert.equal((await ask(c, 'SPINNER_INFO', { type: 'gold' })).data.spinner_points, '0');
    // A deposit brings a point a rupee.
    await deposit(c, 'UPI_500');
    assert.equal((await ask(c, 'SPINNER_INFO', { type: 'gold' })).data.spinner_points, '500');

    // Each spin is one row of the feed for every player, and closing the records screen does not
    // stop it (the feed runs beside the lobby, not inside the screen).
    for (const who of [watcher.c, other.c]) who.received.length = 0;
    watcher.c.send('SPINNER_RECORD_CLOSE', null);
    const gold = await ask(c, 'SPINNER_START', { type: 'gold' });
    await c.next('UPDATED_WALLET');
    for (const who of [watcher.c, other.c]) {
      const live = await who.next('SPINNER_CURRENT_WINS');
      assert.equal(live.data.win_amount, String(spinner.WHEELS.gold.prizes[gold.data.win_index]));
      assert.match(live.data.msg, /won on the Gold wheel$/);
      await new Promise((r) => setTimeout(r, 100));
      assert.equal(who.received.filter((e) => e.en === 'SPINNER_CURRENT_WINS').length, 0, 'one row a spin');
    }
    assert.equal(watcher.c.received.filter((e) => e.en === 'SPINNER_RECORD_CLOSE').length, 0, 'closing is not answered');
  });

  await t.test('VIP levels follow deposits and each bonus is collected once per period', async () => {
    const { c } = await login(server, 'eng-vip');
    t.after(() => c.close());
    let info = await ask(c, 'VIP_INFO', null);
    assert.equal(info.data.level_configs.length, 22);
    assert.equal(info.data.deposit_amount, '0');
    assert.deepEqual(Object.keys(info.data.level_configs[1]), ['name', 'upgrade_amount', 'daily_bouns', 'weekly_bonus', 'monthly_bonus', 'level_bonus']);
    const weekly0 = await ask(c, 'WEEKLY_BONUS_COLLECT', null);
    assert.equal(weekly0.err, true);
    assert.match(weekly0.msg, /VIP0/);

    await deposit(c, 'UPI_1000');
    info = await ask(c, 'VIP_INFO', null);
    assert.equal(info.data.vip_level, 1);
    assert.equal(info.data.deposit_amount, '1000');
    const weekly = await ask(c, 'WEEKLY_BONUS_COLLECT', null);
    assert.equal(weekly.err, false, weekly.msg);
    assert.equal(weekly.data.bonus, info.data.level_configs[1].weekly_bonus);
    assert.equal((await ask(c, 'WEEKLY_BONUS_COLLECT', null)).err, true);
    assert.equal((await ask(c, 'MONTHLY_BONUS_COLLECT', null)).data.bonus, info.data.level_configs[1].monthly_bonus);
    assert.equal((await ask(c, 'LEVEL_BONUS_COLLECT', null)).data.bonus, info.data.level_configs[1].level_bonus);
    assert.match((await ask(c, 'LEVEL_BONUS_COLLECT', null)).msg, /already/);

    // The next login answer carries the level.
    const again = await login(server, 'eng-vip');
    t.after(() => again.c.close());
    assert.equal(again.user.vip_level, 1);
  });

  await t.test('the daily bonus: once a day, walking the calendar on consecutive days', async () => {
    const { c } = await login(server, 'eng-daily');
    t.after(() => c.close());
    try {
      assert.deepEqual((await ask(c, 'DAILY_BONUS_INFO', null)).data.day_bonus_availble, true);
      const first = await ask(c, 'DAILY_BONUS_COLLECT', null);
      assert.equal(first.err, false, first.msg);
      assert.equal(first.data.bonus, String(vip.CALENDAR[0]));
      const w = await c.next('UPDATED_WALLET');
      assert.equal(w.data.total_wallet, 10000 + vip.CALENDAR[0]);
      const after = await ask(c, 'DAILY_BONUS_INFO', null);
      assert.deepEqual([after.data.day_bonus_availble, after.data.day_curr], [false, 1]);
      assert.equal((await ask(c, 'DAILY_BONUS_COLLECT', null)).err, true);

      await admin(server, '/admin/clock', { days: 1 });
      const tomorrow = await ask(c, 'DAILY_BONUS_INFO', null);
      assert.deepEqual([tomorrow.data.day_bonus_availble, tomorrow.data.day_curr], [true, 2]);
      assert.equal((await ask(c, 'DAILY_BONUS_COLLECT', null)).data.bonus, String(vip.CALENDAR[1]));
      await admin(server, '/admin/clock', { days: 4 });
      assert.equal((await ask(c, 'DAILY_BONUS_INFO', null)).data.day_curr, 1);
    } finally {
      await admin(server, '/admin/clock', { days: 0 });
    }
  });

  await t.test('a referral deposits and the referrer earns, collects once, and sees the records', async () => {
    const owner = await login(server, 'eng-owner');
    const friend = await login(server, 'eng-friend');
    t.after(() => {
      owner.c.close();
      friend.c.close();
    });
    const code = owner.user.refferal_code;
    let rules = await ask(owner.c, 'REFER_RULE_INFO', null);
    assert.deepEqual([rules.data.user_counter, rules.data.bonus], ['0', '0']);
    assert.equal(rules.data.rules_image, refer.RULES_IMAGE);
    assert.match((await ask(owner.c, 'REFER_BONUS_CLAIM', null)).msg, /No referral bonus/);

    await deposit(friend.c, 'UPI_500', code);
    const info = await ask(owner.c, 'REFER_INFO', null);
    assert.equal(info.data.refferal_code, code);
    assert.equal(info.data.user_counter, '1');
    assert.match(info.data.refer_info.whatsapp_link, /^https:\/\/api\.whatsapp\.com\/send\?text=Tavorin%20is/);
    rules = await ask(owner.c, 'REFER_RULE_INFO', null);
    assert.deepEqual([rules.data.user_counter, rules.data.bonus], ['1', '25']);
    const list = await ask(owner.c, 'REFER_REFERREL_LISTS', { page: 1 });
    assert.deepEqual(list.data.referrel_info_lists, [
      { user_id: friend.user.id, user_name: friend.user.user_name, today_bonus: '25', total_bonus: '25' },
    ]);
    const week = await ask(owner.c, 'GET_BONUS_ERN_LIST', { filter: 'last_7_days', page: 1 });
    assert.equal(week.data.referrel_info_lists.length, 7);
    assert.equal(week.data.referrel_info_lists[0].total_amount, '25');
    assert.equal((await ask(owner.c, 'GET_BONUS_ERN_LIST', { filter: 'last_month', page: 1 })).data.referrel_info_lists.length, 30);
    assert.equal((await ask(owner.c, 'GET_BONUS_ERN_LIST', { filter: 'ever', page: 1 })).err, true);

    const claim = await ask(owner.c, 'REFER_BONUS_CLAIM', null);
    assert.equal(claim.err, false, claim.msg);
    assert.match(claim.data.msg, /25 collected/);
    assert.equal((await ask(owner.c, 'REFER_BONUS_CLAIM', null)).err, true);
    const records = await ask(owner.c, 'GET_BONUS_RECORD', { page: 1 });
    assert.equal(records.data.bonus_records.length, 1);
    assert.equal(records.data.bonus_records[0].amount, '25');
    assert.match(records.data.bonus_records[0].week_format, /^Week \d+, \d{4}$/);
  });

  await t.test('the ranking lists the richest wallets and the asking player', async () => {
    const rich = await login(server, 'eng-rich');
    t.after(() => rich.c.close());
    await admin(server, '/admin/wallet', { id: rich.user.id, chips: 9000000 });
    const rank = await ask(rich.c, 'RANK_LISTS', null);
    assert.equal(rank.data.rank_lists[0]._id, rich.user._id);
    assert.equal(rank.data.rank_lists[0].chips, 9000000);
    assert.equal(rank.data.user_in_list, true);
    const chips = rank.data.rank_lists.map((r) => r.chips);
    assert.deepEqual(chips, [...chips].sort((a, b) => b - a));
    assert.deepEqual(Object.keys(rank.data.user_info), ['user_name', 'chips', 'profile_url', 'level']);
  });

  await t.test('mail: welcome mails, reading, claiming once, no deletion of an unclaimed bonus', async () => {
    const { c, user } = await login(server, 'eng-mail');
    t.after(() => c.close());
    const system = await ask(c, 'MAIL_LISTS', { type: 'system' });
    assert.equal(system.data.mail_lists.length, 2);
    const welcome = system.data.mail_lists.find((m) => m.is_bonus);
    assert.equal(welcome.is_readed, false);
    assert.equal(welcome.bonus, '100');
    assert.equal((await ask(c, 'MAIL_LISTS', { type: 'channel' })).err, true); // the folder is "Channel"
    assert.ok((await ask(c, 'MAIL_LISTS', { type: 'Channel' })).data.mail_lists.length >= 2);

    assert.match((await ask(c, 'MAIL_REMOVE', { mail_id: welcome._id })).msg, /Claim the bonus/);
    const read = await ask(c, 'MAIL_INFO', { mail_id: welcome._id });
    assert.equal(read.data.discription.length > 0, true);
    assert.deepEqual([read.data.is_bonus, read.data.is_claim], [true, false]);
    const claim = await ask(c, 'MAIL_BONUS_CLAIM', { mail_id: welcome._id });
    assert.equal(claim.err, false, claim.msg);
    assert.equal((await c.next('UPDATED_WALLET')).data.total_wallet, user.total_wallet + 100);
    assert.match((await ask(c, 'MAIL_BONUS_CLAIM', { mail_id: welcome._id })).msg, /already claimed/);
    const listed = (await ask(c, 'MAIL_LISTS', { type: 'system' })).data.mail_lists.find((m) => m._id === welcome._id);
    assert.deepEqual([listed.is_readed, listed.is_claim], [true, true]);

    assert.equal((await ask(c, 'MAIL_REMOVE', { mail_id: welcome._id })).data.msg, 'Mail deleted');
    assert.equal((await ask(c, 'MAIL_LISTS', { type: 'system' })).data.mail_lists.length, 1);
    for (const bad of [welcome._id, '999999', 'x; DROP', '']) assert.equal((await ask(c, 'MAIL_INFO', { mail_id: bad })).err, true, bad);

    // Another player's personal mail is not found for this one.
    const other = await login(server, 'eng-mail-2');
    t.after(() => other.c.close());
    const sent = await admin(server, '/admin/mail', { id: other.user.id, type: 'personal', title: 'Hi', discription: 'Just you', bonus: '5' });
    assert.equal((await ask(c, 'MAIL_INFO', { mail_id: sent.mail_id })).err, true);
    assert.equal((await ask(other.c, 'MAIL_INFO', { mail_id: sent.mail_id })).data.bonus, '5');
  });

  await t.test('notices name their pictures, which are served', async () => {
    const { c } = await login(server, 'eng-notice');
    t.after(() => c.close());
    const hot = await ask(c, 'NOTICE_LISTS', { title: '', header: 'hot' });
    assert.deepEqual(Object.keys(hot.data.panel), ['Official channel', 'VIP event bonus', 'National agency', 'First deposit Bonus', 'UTR (12 Digits)', 'VIP level activites']);
    const notice = await ask(c, 'NOTICE_LISTS', { title: '', header: 'notice' });
    assert.deepEqual(Object.keys(notice.data.panel), ['Agency Guide', 'IOS Download', 'Q&A need to know', 'Hindi Q&A']);
    for (const p of [hot.data.panel['UTR (12 Digits)'], notice.data.panel['Hindi Q&A']]) {
      const res = await fetch(`${server.url}/files/${p}`);
      assert.equal(res.status, 200, p);
      assert.equal(res.headers.get('content-type'), 'image/png');
    }
    assert.equal((await fetch(`${server.url}/${refer.RULES_IMAGE}`)).status, 200);
    assert.equal((await ask(c, 'NOTICE_LISTS', { title: '', header: 'other' })).err, true);
  });

  await t.test('a winner pop-up reaches everyone logged in', async () => {
    const a = await login(server, 'eng-pop-a');
    const b = await login(server, 'eng-pop-b');
    t.after(() => {
      a.c.close();
      b.c.close();
    });
    await admin(server, '/admin/winner_popup', { user_name: 'Asha', cta: 'Dragon Tiger', winning_amount: '12000', vip_level: 3 });
    for (const p of [a, b]) {
      const pop = await p.c.next('USER_WINNER_POPUP');
      assert.deepEqual(pop.data, { user_name: 'Asha', cta: 'Dragon Tiger', winning_amount: '12000', profile_url: 'images/avatars/1.png', vip_level: 3 });
    }
  });
});

test("a player's big win at the Dragon Tiger table is announced to everyone, a robot's never", async (t) => {
  const server = await startServer(['--fast', '--admin', '--seed', '3', '--guest-limit', 'off']);
  t.after(() => server.stop());
  const player = await login(server, 'pop-player');
  const lobby = await login(server, 'pop-lobby');
  t.after(() => {
    player.c.close();
    lobby.c.close();
  });
  await admin(server, '/admin/dragon_tiger/deal', { first_card: 'heart-7', second_card: 'spade-7' });
  player.c.send('DRAGON_TIGER_GAME_INFO', '');
  await player.c.next('DRAGON_TIGER_GAME_INFO');
  await player.c.next('DRAGON_TIGER_GAME_TIMER_START');
  player.c.send('DRAGON_TIGER_PLACE_BET', { card_details: { tie: 200 } });
  assert.equal((await player.c.next('DRAGON_TIGER_PLACE_BET')).err, false);
  const pop = await lobby.c.next('USER_WINNER_POPUP', 15000);
  assert.deepEqual(pop.data, {
    user_name: player.user.user_name, cta: 'Dragon Tiger', winning_amount: '1600', profile_url: player.user.profile_url, vip_level: 0,
  });
  // The robots at the table won and lost too: none of it was announced.
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(lobby.c.received.filter((e) => e.en === 'USER_WINNER_POPUP').length, 0);
});

test('big wins at a table become winner pop-ups, one at a time', async () => {
  const install = require('../lib/lobby/winners');
  const sent = [];
  const timers = [];
  const ctx = {
    options: { fast: false },
    log: { info() {} },
    broadcast: (en, data) => sent.push(data),
    admin: { route() {} },
    onClose() {},
  };
  install(ctx);
  const realSetTimeout = global.setTimeout;
  global.setTimeout = (fn, ms) => {
    timers.push({ fn, ms });
    return timers.length;
  };
  try {
    const win = (name, net) => ({ player: { user_name: name, profile_url: 'images/avatars/2.png', vip_level: 1 }, title: 'Dragon Tiger', net });
    ctx.wins.report(win('small', 999));
    ctx.wins.report(win('first', 1800));
    ctx.wins.report(win('second', 1600));
    ctx.wins.report(win('largest', 5000));
    assert.deepEqual(sent.map((s) => s.user_name), ['first']);
    assert.deepEqual(sent[0], { user_name: 'first', cta: 'Dragon Tiger', winning_amount: '1800', profile_url: 'images/avatars/2.png', vip_level: 1 });
    assert.equal(timers.length, 1);
    timers[0].fn();
    assert.deepEqual(sent.map((s) => s.user_name), ['first', 'largest']);
  } finally {
    global.setTimeout = realSetTimeout;
  }
});

test('the social network stand-in speaks the device-login protocol', async (t) => {
  const server = await startServer(['--fast']);
  t.after(() => server.stop());
  const graph = `${server.url}/graph/v19.0`;
  const form = (o) => new URLSearchParams(o).toString();
  const post = (path, body) => fetch(`${graph}/${path}`, { method: 'POST', body: form(body), headers: { 'content-type': 'application/x-www-form-urlencoded' } });

  assert.equal((await post('device/login', { access_token: 'no-pipe' })).status, 400);
  const start = await (await post('device/login', { access_token: 'tavorin-dev|token1', scope: 'public_profile,email' })).json();
  assert.match(start.user_code, /^[A-Z2-9]{6}$/);
  assert.equal(start.verification_uri, `${server.url}/social/device`);
  assert.equal(start.interval, 1);

  const poll = async () => (await post('device/login_status', { access_token: 'tavorin-dev|token1', code: start.code })).json();
  assert.equal((await poll()).error.error_subcode, 1349174);
  assert.equal((await poll()).error.error_subcode, 1349172); // too soon
  const wrongApp = await (await post('device/login_status', { access_token: 'other|token1', code: start.code })).json();
  assert.equal(wrongApp.error.code, 100);

  const bad = await fetch(`${server.url}/social/device`, { method: 'POST', body: form({ user_code: 'ZZZZZZ' }) });
  assert.equal(bad.status, 400);
  const ok = await fetch(`${server.url}/social/device`, { method: 'POST', body: form({ user_code: start.user_code.toLowerCase(), name: '<Ravi>' }) });
  assert.equal(ok.status, 200);
  assert.match(await ok.text(), /&lt;Ravi&gt;/);
  await new Promise((r) => setTimeout(r, 1000));
  const done = await poll();
  assert.ok(done.access_token, JSON.stringify(done));

  const me = await (await fetch(`${graph}/me?fields=id,name,email&access_token=${done.access_token}`)).json();
  assert.equal(me.name, '<Ravi>');
  assert.match(me.email, /@social\.test$/);
  const tokenInfo = await fetch(`${server.url}/graph/oauth/access_token_info?client_id=tavorin-dev&access_token=${done.access_token}`);
  assert.equal((await tokenInfo.json()).token_type, 'bearer');
  assert.equal((await fetch(`${graph}/oauth/access_token_info?client_id=other&access_token=${done.access_token}`)).status, 400);
  assert.equal((await fetch(`${graph}/me?access_token=nope`)).status, 400);
  assert.deepEqual(await (await post('tavorin-dev/activities', { event: 'CUSTOM_APP_EVENTS' })).json(), { success: true });
});
