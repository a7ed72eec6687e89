'use strict';

const { RequestError } = require('../realtime');
const { dataObject } = require('../lobby/fields');
const { money } = require('../accounts');

// The Dragon Tiger table: one card to Dragon, one to Tiger, bets on dragon, tie or tiger.
//
// A round is: set-up ("DRAGON_TIGER_INIT_GAME"), betting ("DRAGON_TIGER_GAME_TIMER_START"), reveal
// ("DRAGON_TIGER_START_SPIN"), result ("DRAGON_TIGER_WINNER_DECLARE") and payout
// ("DRAGON_TIGER_WINNERS_INFO"). The table deals only while at least one real player sits at it: a
// round that has begun is always played to its settlement, then the table goes quiet (no timer at
// all) until someone joins again. So a seeded server deals the same cards in the same order however
// long it idles before the first player arrives.
//
// Stakes are taken from the wallet when the bet is accepted and the returns credited at settlement,
// also for a player who left mid-round. Robots fill the six seats that real players leave free; their
// chips are pretend and never touch the database.

const GAME_TYPE = 'dragon_tiger';
const SIDES = ['dragon', 'tie', 'tiger'];
const SUITS = ['heart', 'diamond', 'club', 'spade'];
const SEATS = 6;
const MAX_BET = 10000000;
const HISTORY_KEEP = 96; // 16 columns of 6 in the history panel's board
const STRIP_KEEP = 20;
const ROBOT_CHIPS = [10, 10, 50, 50, 100, 100, 500, 1000];

// Milliseconds of each phase. The client takes every duration from "timer", so only the betting time
// is shown; the others leave room for its animations (card turns 0.7 s, roar 1.8 s, chip flights 1.5 s).
const TIMINGS = {
  normal: { setup: 2000, betting: 15000, reveal: 3000, declare: 2000, payout: 3000 },
  fast: { setup: 500, betting: 3000, reveal: 2000, declare: 1000, payout: 1000 },
};

const ROBOT_NAMES = [
  'Aarav_07', 'Priya Sharma', 'Rohit88', 'Sneha K', 'Vikram Raj', 'Ananya', 'Kabir Singh', 'Meera22',
  'Arjun Das', 'Pooja V', 'Rahul_King', 'Diya Patel',
];

function cardRank(card) {
  return Number(String(card).split('-')[1]);
}

/** Ace is low and suits do not count: equal ranks are a tie. */
function winnerOf(dragonCard, tigerCard) {
  const d = cardRank(dragonCard);
  const t = cardRank(tigerCard);
  if (d > t) return 'dragon';
  if (t > d) return 'tiger';
  return 'tie';
}

/** What a player's stakes bring back: dragon and tiger 1:1, tie 8:1, half of dragon and tiger on a tie. */
function returns(bet, win) {
  if (win === 'dragon') return bet.dragon * 2;
  if (win === 'tiger') return bet.tiger * 2;
  return bet.tie * 9 + bet.dragon / 2 + bet.tiger / 2;
}

function staked(bet) {
  return bet.dragon + bet.tie + bet.tiger;
}

function fullDeck() {
  const deck = [];
  for (const suit of SUITS) for (let rank = 1; rank <= 13; rank++) deck.push(`${suit}-${rank}`);
  return deck;
}

const DECK = new Set(fullDeck());

function resultEntry(h) {
  return `${h.win}|${h.first_card}&${h.second_card}`;
}

function percent(part, whole) {
  return whole ? String(Math.round((part * 10000) / whole) / 100) : '0';
}

/** "card_details" of a place-bet request: positive whole amounts on known areas, at least one. */
function parseBet(data) {
  const details = dataObject(data).card_details;
  if (details === null || details === undefined || details === '') throw new RequestError('Choose a chip before betting');
  if (typeof details !== 'object' || Array.isArray(details)) throw new RequestError('Invalid bet');
  const bet = { dragon: 0, tie: 0, tiger: 0 };
  for (const [side, raw] of Object.entries(details)) {
    if (!SIDES.includes(side)) throw new RequestError('Invalid bet area');
    const amount = typeof raw === 'string' && /^\s*\d{1,9}\s*$/.test(raw) ? Number(raw) : raw;
    if (!Number.isInteger(amount) || amount < 0 || amount > MAX_BET) throw new RequestError('Invalid bet amount');
    bet[side] += amount;
  }
  if (staked(bet) <= 0) throw new RequestError('Choose a chip before betting');
  return bet;
}

function install(ctx) {
  const { accounts, sessions, log } = ctx;
  const timing = ctx.options.fast ? TIMINGS.fast : TIMINGS.normal;
  // Independent streams: robots and round ids never shift the cards.
  const deckRng = ctx.rng.fork('dragon_tiger/deck');
  const robotRng = ctx.rng.fork('dragon_tiger/robots');
  const idRng = ctx.rng.fork('dragon_tiger/ids');

  const avatars = ctx.pictures.list('/images/avatars/');
  const robots = ROBOT_NAMES.map((name, i) => ({
    _id: robotRng.hex(24),
    user_name: name,
    profile_url: avatars[i % avatars.length],
    vip_level: robotRng.int(0, 8),
    wallet: robotRng.int(30, 600) * 100,
  }));
  const robotById = new Map(robots.map((r) => [r._id, r]));

  const players = new Map(); // record id -> { socket } of the real players at the table
  const seats = new Array(SEATS).fill(null); // record ids or robot ids
  const departed = new Map(); // record id -> id of the round it left by losing its connection
  const history = []; // oldest first: { win, first_card, second_card }
  const forcedDeals = []; // admin: cards for the next reveals
  const timers = new Set();
  let round = null;
  let closed = false;

  function later(ms, fn) {
    const t = setTimeout(() => {
      timers.delete(t);
      try {
        fn();
      } catch (e) {
        log.error('dragon tiger table step failed:', e);
      }
    }, ms);
    t.unref();
    timers.add(t);
  }

  function stopTimers() {
    for (const t of timers) clearTimeout(t);
    timers.clear();
  }

  const toTable = (en, data, except = null) => ctx.broadcast(en, data, (id) => players.has(id) && id !== except);

  function playerObject(id) {
    const robot = robotById.get(id);
    if (robot) {
      return { _id: robot._id, user_name: robot.user_name, wallet: robot.wallet, is_robot: true, profile_url: robot.profile_url, vip_level: robot.vip_level };
    }
    const a = accounts.get(id);
    if (!a) return null;
    return {
      _id: a.record_id,
      user_name: a.user_name,
      wallet: accounts.balance(id).total_wallet,
      is_robot: false,
      profile_url: a.profile_url,
      vip_level: a.vip_level,
    };
  }

  const seated = (except = null) => seats.filter((id) => id && id !== except).map(playerObject).filter(Boolean);
  const lastWinCards = () => history.slice(-STRIP_KEEP).reverse().map(resultEntry);
  const totals = () => (round ? { ...round.totals } : { dragon: 0, tie: 0, tiger: 0 });
  const secondsLeft = () => (round && round.phase === 'betting' ? Math.max(0, Math.floor((round.endsAt - Date.now()) / 1000)) : 0);

  // A real player takes a free seat, or the seat of a robot, which then stands up.
  function seatPlayer(id) {
    let i = seats.indexOf(null);
    if (i < 0) {
      const robotSeats = seats.map((s, k) => (robotById.has(s) ? k : -1)).filter((k) => k >= 0);
      if (!robotSeats.length) return;
      i = robotSeats.find((k) => !round?.bets.has(seats[k])) ?? robotSeats[0];
      toTable('DRAGON_TIGER_LEAVE_USERS', { _id: seats[i] }, id);
    }
    seats[i] = id;
  }

  function fillSeatsWithRobots() {
    const free = robots.filter((r) => !seats.includes(r._id));
    for (let i = 0; i < SEATS; i++) {
      if (seats[i] || !free.length) continue;
      const [robot] = free.splice(robotRng.int(0, free.length - 1), 1);
      if (robot.wallet < 1000) robot.wallet += robotRng.int(50, 300) * 100;
      seats[i] = robot._id;
    }
  }

  // Off the table: the seat frees up and the others see the player go. Someone who lost the
  // connection (or logged in again) while a round was unsettled is told at the next login to come back.
  function leaveTable(id, { rejoin }) {
    if (!players.has(id)) return;
    players.delete(id);
    const i = seats.indexOf(id);
    if (i >= 0) seats[i] = null;
    if (rejoin && round && !round.settled) departed.set(id, round.id);
    else departed.delete(id);
    toTable('DRAGON_TIGER_LEAVE_USERS', { _id: id });
  }

  // Creates the round without announcing it, so that a player whose join starts the table gets the
  // join answer before the set-up event.
  function beginRound() {
    fillSeatsWithRobots();
    round = {
      id: idRng.hex(24),
      phase: 'setup',
      endsAt: Date.now() + timing.setup,
      bets: new Map(), // user or robot id -> { dragon, tie, tiger }
      totals: { dragon: 0, tie: 0, tiger: 0 },
      cards: null,
      win: null,
      settled: false,
    };
    later(timing.setup, openBetting);
  }

  const announceRound = () => toTable('DRAGON_TIGER_INIT_GAME', { game_id: round.id, user_lists: seated() });

  function nextRound() {
    if (closed) return;
    if (!players.size) {
      round = null;
      log.info('dragon tiger: table empty, dealing stops');
      return;
    }
    beginRound();
    announceRound();
  }

  function openBetting() {
    round.phase = 'betting';
    round.endsAt = Date.now() + timing.betting;
    toTable('DRAGON_TIGER_GAME_TIMER_START', { game_id: round.id, timer: timing.betting / 1000 });
    scheduleRobotBets();
    later(timing.betting, reveal);
  }

  function scheduleRobotBets() {
    const first = Math.min(300, timing.betting / 4);
    const last = Math.max(first, timing.betting - 600);
    for (const id of seats) {
      if (!robotById.has(id) || robotRng.next() < 0.35) continue;
      const count = robotRng.int(1, 3);
      for (let k = 0; k < count; k++) {
        const at = robotRng.int(first, last);
        const roll = robotRng.next();
        const side = roll < 0.46 ? 'dragon' : roll < 0.92 ? 'tiger' : 'tie';
        const amount = robotRng.pick(ROBOT_CHIPS);
        const roundId = round.id;
        later(at, () => robotBet(id, side, amount, roundId));
      }
    }
  }

  function robotBet(id, side, amount, roundId) {
    const robot = robotById.get(id);
    if (!round || round.id !== roundId || round.phase !== 'betting' || !seats.includes(id) || robot.wallet < amount) return;
    robot.wallet -= amount;
    recordBet(id, { dragon: 0, tie: 0, tiger: 0, [side]: amount });
  }

  function recordBet(id, bet) {
    const mine = round.bets.get(id) || { dragon: 0, tie: 0, tiger: 0 };
    for (const side of SIDES) {
      if (!bet[side]) continue;
      mine[side] += bet[side];
      round.totals[side] += bet[side];
      toTable('DRAGON_TIGER_BET_INFO', {
        game_id: round.id,
        user_id: id,
        side,
        user_total_bet: bet[side],
        ...round.totals,
      });
    }
    round.bets.set(id, mine);
  }

  function deal() {
    const forced = forcedDeals.shift();
    if (forced) return forced;
    const [first_card, second_card] = deckRng.shuffle(fullDeck());
    return { first_card, second_card };
  }

  function reveal() {
    round.phase = 'reveal';
    round.cards = deal();
    toTable('DRAGON_TIGER_START_SPIN', { game_id: round.id, win_info: { ...round.cards } });
    later(timing.reveal, declare);
  }

  function declare() {
    round.phase = 'result';
    round.win = winnerOf(round.cards.first_card, round.cards.second_card);
    history.push({ win: round.win, ...round.cards });
    if (history.length > HISTORY_KEEP) history.splice(0, history.length - HISTORY_KEEP);
    toTable('DRAGON_TIGER_WINNER_DECLARE', {
      game_id: round.id,
      win_card: round.win,
      win_info: { ...round.cards },
      last_win_cards: lastWinCards(),
    });
    later(timing.declare, settle);
  }

  // Wallets first, so that a client that reads its balance on "DRAGON_TIGER_WINNERS_INFO" already
  // finds it; the "UPDATED_WALLET" pushes follow the payout event, as the client expects.
  function settle() {
    round.phase = 'payout';
    const usersBets = {};
    const credited = [];
    const losers = [];
    for (const [id, bet] of round.bets) {
      const back = money(returns(bet, round.win));
      const net = money(back - staked(bet));
      usersBets[id] = net;
      const robot = robotById.get(id);
      if (robot) {
        robot.wallet = money(robot.wallet + back);
        continue;
      }
      if (net < 0) losers.push([id, -net]);
      if (back <= 0) continue;
      try {
        ctx.wallet.credit(id, back, { winning: Math.max(0, net), notify: false });
        credited.push(id);
      } catch (e) {
        log.error(`dragon tiger: paying ${back} to ${id} for round ${round.id} failed:`, e);
      }
    }
    round.settled = true;
    for (const [id, roundId] of departed) if (roundId === round.id) departed.delete(id);
    toTable('DRAGON_TIGER_WINNERS_INFO', { game_id: round.id, win_card: round.win, users_bets: usersBets });
    for (const id of credited) ctx.wallet.notify(id);
    for (const [id, amount] of losers) {
      if (players.has(id)) ctx.pushUser(id, 'DRAGON_TIGER_LOSE', { game_id: round.id, amount });
    }
    later(timing.payout, nextRound);
  }

  function gameInfo(id) {
    const user = playerObject(id);
    return {
      game_id: round ? round.id : '',
      status: round ? round.phase : 'idle',
      timer: secondsLeft(),
      dis_total_bet_on_cards: totals(),
      join_robots: seated(id),
      user_info: user,
      last_win_cards: lastWinCards(),
    };
  }

  ctx.on('DRAGON_TIGER_GAME_INFO', (req) => {
    const id = req.user.record_id;
    const fresh = !players.has(id);
    players.set(id, { socket: req.socket });
    departed.delete(id);
    if (fresh) {
      seatPlayer(id);
      const me = playerObject(id);
      toTable('DRAGON_TIGER_JOIN_USERS', me, id);
    }
    const starting = !round && !closed;
    if (starting) beginRound();
    req.reply(gameInfo(id));
    if (starting) announceRound();
  });

  ctx.on('DRAGON_TIGER_PLACE_BET', (req) => {
    const id = req.user.record_id;
    const bet = parseBet(req.data);
    if (!players.has(id)) throw new RequestError('Please join the table first');
    if (!round || round.phase !== 'betting' || Date.now() >= round.endsAt) {
      throw new RequestError('Betting is closed, please wait for the next round');
    }
    ctx.wallet.debit(id, staked(bet)); // refuses the whole bet when the wallet is short
    req.reply({ game_id: round.id, card_details: Object.fromEntries(SIDES.filter((s) => bet[s]).map((s) => [s, bet[s]])) });
    recordBet(id, bet);
  });

  ctx.on('DRAGON_TIGER_JOINED_USER_LISTS', (req) => {
    const ids = [...players.keys(), ...seats.filter((s) => robotById.has(s))];
    req.reply({ user_joins: ids.map(playerObject).filter(Boolean) });
  });

  ctx.on('DRAGON_TIGER_RESULT_HISTORY', (req) => {
    const count = { dragon: 0, tie: 0, tiger: 0 };
    for (const h of history) count[h.win]++;
    const n = history.length;
    const annal = [];
    for (let i = 0; i < n; i += 6) annal.push({ result: history.slice(i, i + 6).map((h) => h.win) });
    req.reply({
      summanry: { dragon_per: percent(count.dragon, n), tiger_per: percent(count.tiger, n), tie_per: percent(count.tie, n) },
      result_sums: [{ dragon: String(count.dragon), tie: String(count.tie), tiger: String(count.tiger), total: String(n) }],
      figth: history.slice(-STRIP_KEEP).map(resultEntry),
      annal,
    });
  });

  ctx.on('DRAGON_TIGER_CLOSE_GAME', (req) => {
    leaveTable(req.user.record_id, { rejoin: false });
    req.reply({}, 'You left the table');
  });

  sessions.on('leave', (socket, id) => {
    if (players.get(id)?.socket === socket) leaveTable(id, { rejoin: true });
  });
  // A login while still at the table (the client reconnected on the same connection) takes the
  // player back to the lobby: they are no longer watching the table.
  sessions.on('login', (socket, id) => {
    if (players.has(id)) leaveTable(id, { rejoin: true });
  });

  ctx.addRejoinCheck((id) => (round && !round.settled && departed.get(id) === round.id ? GAME_TYPE : null));

  ctx.admin.route('POST', '/admin/dragon_tiger/deal', (body) => {
    const cards = { first_card: body.first_card, second_card: body.second_card };
    if (!DECK.has(cards.first_card) || !DECK.has(cards.second_card) || cards.first_card === cards.second_card) {
      throw new ctx.http.HttpError(400, 'first_card and second_card must be two different cards such as "heart-7"');
    }
    forcedDeals.push(cards);
    return { ok: true, queued: forcedDeals.length };
  });

  ctx.onClose(() => {
    closed = true;
    stopTimers();
  });
}

module.exports = install;
module.exports.winnerOf = winnerOf;
module.exports.returns = returns;
module.exports.parseBet = parseBet;
module.exports.TIMINGS = TIMINGS;
