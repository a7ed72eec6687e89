'use strict';

const { RequestError } = require('../realtime');
const { money } = require('../accounts');

// What every live table shares: the round clock and its phases, the seats and the robots who fill
// them, the players at the table with their join and leave broadcasts, leaving and coming back after
// a lost connection, and the money: each real stake is taken from the wallet and journalled in one
// transaction when the bet is accepted (ctx.rounds, journal.js), the result is journalled when drawn,
// and the returns are credited at settlement with "UPDATED_WALLET". A game file gives its rules and
// its events as a policy record (see createTable); dragon_tiger.js is the worked example.
//
// The table deals only while at least one real player sits at it (joined with the info request, not
// yet left with the close request or a lost connection). A round that has begun is always played to
// its settlement, then the table goes quiet, no timer at all, until someone joins again: a seeded
// server deals the same rounds in the same order however long it idles first.

const DEFAULT_ROBOT_NAMES = [
  'Aarav_07', 'Priya Sharma', 'Rohit88', 'Sneha K', 'Vikram Raj', 'Ananya', 'Kabir Singh', 'Meera22',
  'Arjun Das', 'Pooja V', 'Rahul_King', 'Diya Patel',
];

/** A settlement as the winners' broadcast names it: recordId/robotId -> net result, in the settlement's order. */
function netByUser(settlement) {
  return Object.fromEntries([...settlement].map(([id, s]) => [id, s.net]));
}

/** Sum of an area -> amount record, e.g. { dragon: 100, tie: 0, tiger: 50 } -> 150. */
function sumAreas(detail) {
  let total = 0;
  for (const v of Object.values(detail || {})) if (typeof v === 'number') total += v;
  return total;
}

/** Adds an area -> amount record into another (per-player or whole-table totals). */
function addAreas(into, detail) {
  for (const [k, v] of Object.entries(detail || {})) if (typeof v === 'number') into[k] = (into[k] || 0) + v;
  return into;
}

const eventNames = (prefix, overrides = {}) => ({
  info: `${prefix}_GAME_INFO`,
  bet: `${prefix}_PLACE_BET`,
  users: `${prefix}_JOINED_USER_LISTS`,
  close: `${prefix}_CLOSE_GAME`,
  join: `${prefix}_JOIN_USERS`,
  leave: `${prefix}_LEAVE_USERS`,
  lose: `${prefix}_LOSE`,
  ...overrides,
});

/**
 * Builds a table on the server context and registers its request handlers. The policy:
 *
 *   gameType   text: the journal's game type and the login answer's "game_type" for a rejoin
 *   prefix     text: event names default to PREFIX_GAME_INFO, _PLACE_BET, _JOINED_USER_LISTS,
 *              _CLOSE_GAME, _JOIN_USERS, _LEAVE_USERS, _LOSE
 *   events     { info, bet, users, close, join, leave, lose }: other names; null leaves one out (and
 *              for info, bet, users, close registers no handler, so the game may register its own)
 *   phases     [{ name, enter(round, settlement), bets, draw(round), settle }], in order. `enter`
 *              announces the phase. A phase with `bets: true` takes stakes and robot bets; `draw(round)`
 *              returns the round's result, which is journalled with each stake's due before `enter`
 *              (round.result); `settle: true` pays the round before `enter`, which then receives the
 *              settlement (recordId/robotId -> { staked, back, net }, in order of the first bet).
 *              Exactly one phase draws and one, the same or a later one, settles; not the first
 *   timings    { normal: { phaseName: ms }, fast: { ... } } (--fast picks the second); a value may be
 *              a function (round) => ms, called after the phase's draw
 *   seats      number of seats (default 6); robots fill those real players leave free. 0: no seats
 *   robots     { names, bet(rng, round) => detail | null, idle (chance a seated robot sits a round
 *              out, 0.35), maxBets (3) }; no `bet` function: robots sit but never bet
 *   parseBet(data, req) => detail     the bet request's stake record; throws RequestError when bad
 *   staked(detail) => amount          what the stake costs (default: sum of the record's numbers)
 *   returns(detail, result) => amount what a stake brings back, stake included, 0 when lost
 *   betReply(round, detail, id) => data   answer to an accepted bet request
 *   onBet(round, id, detail)          a stake (a player's or a robot's) has been recorded: tell the table
 *   newRound(round)                   sets the game's own fields on a new round (e.g. area totals)
 *   gameInfo(round | null, id) => data    answer to the info (join) request
 *   usersReply(list) => data          answer to the user list request (default { user_joins: list })
 *   leaveMessage                      "msg" of the close answer (default 'You left the table')
 */
function checkPolicy(policy) {
  const fail = (what) => {
    throw new Error(`table ${policy.gameType}: ${what}`);
  };
  if (typeof policy.gameType !== 'string' || !policy.gameType) fail('gameType is required');
  if (!Array.isArray(policy.phases) || !policy.phases.length) fail('phases are required');
  if (typeof policy.returns !== 'function') fail('returns(detail, result) is required');
  const [first] = policy.phases;
  if (first.draw || first.settle) fail('the first phase cannot draw or settle');
  const drawAt = policy.phases.findIndex((p) => p.draw);
  const settleAt = policy.phases.findIndex((p) => p.settle);
  const count = (key) => policy.phases.filter((p) => p[key]).length;
  if (count('draw') !== 1 || count('settle') !== 1 || settleAt < drawAt) {
    fail('one phase draws and a later one (or the same) settles');
  }
  for (const speed of ['normal', 'fast']) {
    for (const p of policy.phases) {
      const v = policy.timings?.[speed]?.[p.name];
      if (typeof v !== 'function' && !(Number.isFinite(v) && v >= 0)) fail(`no ${speed} timing for phase ${p.name}`);
    }
  }
}

function createTable(ctx, policy) {
  checkPolicy(policy);
  const { accounts, sessions, log } = ctx;
  const gameType = policy.gameType;
  const ev = eventNames(policy.prefix, policy.events);
  const phases = policy.phases;
  const timing = ctx.options.fast ? policy.timings.fast : policy.timings.normal;
  const seatCount = policy.seats ?? 6;
  const staked = policy.staked || sumAreas;
  const robotPolicy = { idle: 0.35, maxBets: 3, names: DEFAULT_ROBOT_NAMES, ...policy.robots };
  // Independent streams: robots and round ids never shift a game's own draws.
  const robotRng = ctx.rng.fork(`${gameType}/robots`);
  const idRng = ctx.rng.fork(`${gameType}/ids`);

  const avatars = ctx.pictures.list('/images/avatars/');
  const robots = seatCount > 0 ? robotPolicy.names.map((name, i) => ({
    _id: robotRng.hex(24),
    user_name: name,
    profile_url: avatars[i % avatars.length],
    vip_level: robotRng.int(0, 8),
    wallet: robotRng.int(30, 600) * 100,
  })) : [];
  const robotById = new Map(robots.map((r) => [r._id, r]));

  const players = new Map(); // record id -> { socket } of the real players at the table
  const seats = new Array(seatCount).fill(null); // record ids or robot ids
  const departed = new Map(); // record id -> id of the round it left by losing its connection
  const timers = new Set();
  let round = null;
  let closed = false;
  // Admin: { phase, until: 'release' | 'stakes' } keeps that phase of every round open past its time, so
  // that a test on a loaded machine gets the state it waits for however late it comes (see holding()).
  let hold = null;

  function later(ms, fn) {
    const t = setTimeout(() => {
      timers.delete(t);
      try {
        fn();
      } catch (e) {
        log.error(`${gameType} table step failed:`, e);
      }
    }, ms);
    t.unref();
    timers.add(t);
    return t;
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
  const msLeft = () => (round ? Math.max(0, round.endsAt - Date.now()) : 0);
  const phaseOf = () => (round ? phases[round.phaseIndex] : null);
  const bettingOpen = () => Boolean(round && phaseOf().bets && (Date.now() < round.endsAt || holding(round)));

  // Whether the hold keeps round `r` in its phase now that the phase's time is up: until the round is
  // released, or with "stakes" until every real player at the table has a stake in it (nobody at the
  // table: nothing to wait for).
  function holding(r) {
    if (!hold || r.abandoned || r.released || phases[r.phaseIndex].name !== hold.phase) return false;
    return hold.until !== 'stakes' || [...players.keys()].some((id) => !r.bets.has(id));
  }

  // A round kept past its time goes on as soon as nothing holds it any more.
  function letGo() {
    if (round?.overdue && !holding(round)) {
      round.overdue = false;
      advance(round);
    }
  }

  // A real player takes a free seat, or the seat of a robot, which then stands up.
  function seatPlayer(id) {
    if (!seatCount) return;
    let i = seats.indexOf(null);
    if (i < 0) {
      const robotSeats = seats.map((s, k) => (robotById.has(s) ? k : -1)).filter((k) => k >= 0);
      if (!robotSeats.length) return;
      i = robotSeats.find((k) => !round?.bets.has(seats[k])) ?? robotSeats[0];
      if (ev.leave) toTable(ev.leave, { _id: seats[i] }, id);
    }
    seats[i] = id;
  }

  function fillSeatsWithRobots() {
    const free = robots.filter((r) => !seats.includes(r._id));
    for (let i = 0; i < seatCount; i++) {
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
    if (ev.leave) toTable(ev.leave, { _id: id });
    letGo();
  }

  function durationOf(phase) {
    const v = timing[phase.name];
    return typeof v === 'function' ? v(round) : v;
  }

  // Creates the round in its first phase without announcing it, so that a player whose join starts
  // the table gets the join answer before the first phase's event.
  function beginRound() {
    fillSeatsWithRobots();
    const id = idRng.hex(24);
    round = {
      id,
      phase: phases[0].name,
      phaseIndex: 0,
      endsAt: 0,
      bets: new Map(), // user or robot id -> [{ detail, amount, betId, paid }] in the order placed
      result: null,
      settled: false,
      journal: ctx.rounds.round(gameType, id),
    };
    policy.newRound?.(round);
    const ms = durationOf(phases[0]);
    round.phaseMs = ms;
    round.endsAt = Date.now() + ms;
    later(ms, () => advance(round));
  }

  // The phase's announcement, then the robots' bets of a betting phase and the wallet pushes of a paid
  // round. A failing announcement is logged and the clock goes on: the money never depends on it.
  function enter(phase, paid = null) {
    try {
      phase.enter?.(round, paid?.settlement);
    } catch (e) {
      log.error(`${gameType}: announcing ${phase.name} of round ${round.id} failed:`, e);
    }
    if (phase.bets) scheduleRobotBets();
    if (paid) afterSettle(paid);
  }

  function nextRound() {
    if (closed) return;
    if (!players.size) {
      round = null;
      log.info(`${gameType}: table empty, dealing stops`);
      return;
    }
    beginRound();
    enter(phases[0]);
  }

  // The next phase of `r`, or the next round after the last one. The result is drawn and the round
  // paid here, before the game's announcement, so that no announcement can leave stakes unpaid.
  function advance(r) {
    if (closed || r !== round) return;
    if (holding(r)) {
      r.overdue = true;
      return;
    }
    const index = r.phaseIndex + 1;
    if (index >= phases.length || r.abandoned) {
      nextRound();
      return;
    }
    const phase = phases[index];
    r.phaseIndex = index;
    r.phase = phase.name;
    let paid = null;
    try {
      if (phase.draw) drawResult(phase);
      if (phase.settle) paid = settle();
    } catch (e) {
      abandon(e);
    }
    const ms = durationOf(phase);
    r.phaseMs = ms;
    r.endsAt = Date.now() + ms;
    later(ms, () => advance(r));
    if (!r.abandoned) enter(phase, paid);
  }

  function drawResult(phase) {
    round.result = phase.draw(round);
    round.journal.draw(round.result, (bet) => policy.returns(bet.detail, round.result));
  }

  // The round cannot go on (its result could not be drawn or written): every stake goes back.
  function abandon(error) {
    log.error(`${gameType}: round ${round.id} abandoned, stakes refunded:`, error);
    round.abandoned = true;
    round.settled = true;
    let refunded = new Map();
    try {
      if (round.journal.state !== 'settled' && round.journal.state !== 'refunded') refunded = round.journal.refund();
    } catch (e) {
      // Still open in the journal: refunded when the server next starts.
      log.error(`${gameType}: refunding round ${round.id} failed:`, e);
    }
    for (const [id, stakes] of round.bets) {
      const robot = robotById.get(id);
      if (robot) robot.wallet = money(robot.wallet + stakes.reduce((sum, s) => sum + (s.paid === null ? s.amount : 0), 0));
    }
    for (const id of refunded.keys()) ctx.wallet.notify(id);
    clearDeparted();
  }

  function clearDeparted() {
    for (const [id, roundId] of departed) if (roundId === round.id) departed.delete(id);
  }

  // Wallets first, so that a client that reads its balance on the payout event already finds it; the
  // "UPDATED_WALLET" pushes follow that event (afterSettle), as the client expects.
  function settle() {
    const settlement = new Map();
    for (const [id, stakes] of round.bets) {
      let stakedSum = 0;
      let back = 0;
      let dueNow = 0;
      for (const s of stakes) {
        stakedSum += s.amount;
        if (s.paid !== null) {
          back += s.paid;
        } else {
          const due = money(policy.returns(s.detail, round.result));
          back += due;
          dueNow += due;
        }
      }
      settlement.set(id, { staked: money(stakedSum), back: money(back), net: money(back - stakedSum) });
      const robot = robotById.get(id);
      if (robot) robot.wallet = money(robot.wallet + dueNow);
    }
    let paid = new Map();
    try {
      paid = round.journal.settle();
    } catch (e) {
      // Left drawn in the journal, so the next start pays it; the players are told then.
      log.error(`${gameType}: paying round ${round.id} failed:`, e);
    }
    round.settled = true;
    clearDeparted();
    return { settlement, credited: [...paid].filter(([, p]) => p.back > 0).map(([id]) => id) };
  }

  function afterSettle({ settlement, credited }) {
    for (const id of credited) ctx.wallet.notify(id);
    // Players' big wins are told to everyone (lobby/winners.js); robots' are not, they win nothing real.
    if (ctx.wins) {
      for (const [id, s] of settlement) {
        if (s.net > 0 && !robotById.has(id)) ctx.wins.report({ player: playerObject(id), title: policy.title ?? gameType, net: s.net });
      }
    }
    if (!ev.lose) return;
    for (const [id, s] of settlement) {
      if (s.net < 0 && players.has(id)) ctx.pushUser(id, ev.lose, { game_id: round.id, amount: -s.net });
    }
  }

  function scheduleRobotBets() {
    if (!robotPolicy.bet) return;
    const betting = round.phaseMs;
    const first = Math.min(300, betting / 4);
    const last = Math.max(first, betting - 600);
    for (const id of seats) {
      if (!robotById.has(id) || robotRng.next() < robotPolicy.idle) continue;
      const count = robotRng.int(1, robotPolicy.maxBets);
      for (let k = 0; k < count; k++) {
        const at = robotRng.int(first, last);
        const detail = robotPolicy.bet(robotRng, round);
        if (!detail) continue;
        const r = round;
        later(at, () => robotBet(id, detail, r));
      }
    }
  }

  function robotBet(id, detail, r) {
    const robot = robotById.get(id);
    const amount = staked(detail);
    if (r !== round || !bettingOpen() || !seats.includes(id) || robot.wallet < amount) return;
    robot.wallet -= amount;
    record(id, { detail, amount, betId: null, paid: null });
    announceBet(id, detail);
  }

  function record(id, stake) {
    const mine = round.bets.get(id) || [];
    mine.push(stake);
    round.bets.set(id, mine);
  }

  /**
   * Takes a real player's stake: the player must be at the table and betting open; the wallet is
   * debited and the stake journalled as one transaction (WalletError "Insufficient balance" takes
   * nothing), then "UPDATED_WALLET" goes out. Returns the stake { detail, amount, betId, paid }.
   */
  function stake(id, detail) {
    if (!players.has(id)) throw new RequestError('Please join the table first');
    if (!bettingOpen()) throw new RequestError('Betting is closed, please wait for the next round');
    const amount = staked(detail);
    const { betId, wallet } = round.journal.stake(id, amount, detail);
    ctx.pushUser(id, 'UPDATED_WALLET', wallet);
    const s = { detail, amount, betId, paid: null };
    record(id, s);
    if (round.overdue) later(0, letGo); // after the bet's answer and its announcement
    return s;
  }

  function announceBet(id, detail) {
    policy.onBet?.(round, id, detail);
  }

  /**
   * Pays one stake of the running round now (a cash-out), before settlement leaves it out; a robot's
   * stake goes to its pretend wallet. Pushes "UPDATED_WALLET" to a real player.
   */
  function payStake(id, s, amount) {
    if (s.paid !== null) throw new RequestError('Already paid');
    const robot = robotById.get(id);
    if (robot) {
      robot.wallet = money(robot.wallet + amount);
    } else {
      const { wallet } = round.journal.pay(s.betId, amount);
      ctx.pushUser(id, 'UPDATED_WALLET', wallet);
    }
    s.paid = money(amount);
  }

  if (ev.info) {
    ctx.on(ev.info, (req) => {
      const id = req.user.record_id;
      const fresh = !players.has(id);
      players.set(id, { socket: req.socket });
      departed.delete(id);
      if (fresh) {
        seatPlayer(id);
        if (ev.join) toTable(ev.join, playerObject(id), id);
      }
      const starting = !round && !closed;
      if (starting) beginRound();
      req.reply(policy.gameInfo(round, id));
      if (starting) enter(phases[0]);
    });
  }

  if (ev.bet) {
    ctx.on(ev.bet, (req) => {
      const id = req.user.record_id;
      const detail = policy.parseBet(req.data, req);
      stake(id, detail);
      req.reply(policy.betReply(round, detail, id));
      announceBet(id, detail);
    });
  }

  if (ev.users) {
    ctx.on(ev.users, (req) => {
      const ids = [...players.keys(), ...seats.filter((s) => robotById.has(s))];
      const list = ids.map(playerObject).filter(Boolean);
      req.reply(policy.usersReply ? policy.usersReply(list) : { user_joins: list });
    });
  }

  if (ev.close) {
    ctx.on(ev.close, (req) => {
      leaveTable(req.user.record_id, { rejoin: false });
      req.reply({}, policy.leaveMessage ?? 'You left the table');
    });
  }

  sessions.on('leave', (socket, id) => {
    if (players.get(id)?.socket === socket) leaveTable(id, { rejoin: true });
  });
  // A login while still at the table (the client reconnected on the same connection) takes the
  // player back to the lobby: they are no longer watching the table.
  sessions.on('login', (socket, id) => {
    if (players.has(id)) leaveTable(id, { rejoin: true });
  });

  const phaseNames = phases.map((p) => p.name);
  ctx.admin.route('POST', `/admin/${gameType}/hold`, (body) => {
    if (body.phase === null) {
      hold = null;
    } else {
      if (!phaseNames.includes(body.phase)) throw new ctx.http.HttpError(400, `phase must be one of ${phaseNames.join(', ')} or null`);
      const until = body.until ?? 'release';
      if (until !== 'release' && until !== 'stakes') throw new ctx.http.HttpError(400, 'until must be "release" or "stakes"');
      hold = { phase: body.phase, until };
    }
    letGo();
    return { ok: true, hold };
  });
  ctx.admin.route('POST', `/admin/${gameType}/release`, () => {
    const held = Boolean(round?.overdue);
    if (round) round.released = true;
    letGo();
    return { ok: true, held };
  });

  ctx.addRejoinCheck((id) => (round && !round.settled && departed.get(id) === round.id ? gameType : null));

  ctx.onClose(() => {
    closed = true;
    for (const t of timers) clearTimeout(t);
    timers.clear();
  });

  return {
    gameType,
    events: ev,
    timing,
    /** The running round ({ id, phase, phaseIndex, endsAt, bets, result, settled, ... }) or null. */
    get round() {
      return round;
    },
    players,
    isRobot: (id) => robotById.has(id),
    playerObject,
    seated,
    toTable,
    msLeft,
    /** Whole seconds left in the running phase, rounded down. */
    secondsLeft: () => Math.floor(msLeft() / 1000),
    bettingOpen,
    stake,
    announceBet,
    payStake,
    later,
  };
}

module.exports = { createTable, sumAreas, addAreas, netByUser, eventNames, DEFAULT_ROBOT_NAMES };
