'use strict';

const crypto = require('crypto');
const { RequestError } = require('../realtime');
const { dataObject } = require('../lobby/fields');
const { createTable } = require('./table');

// The Crash table: a betting countdown, then a rocket whose multiplier grows as 1 + 0.08 x seconds
// until it crashes at a point drawn for the round. A bet cashed out before the crash wins bet x the
// multiplier of that moment; a bet still in play at the crash is lost.
//
// A round is: set-up ("CRASH_INIT_GAME"), betting ("CRASH_GAME_TIMER_START"), a second of launch, the
// flight ("CRASH_PLAN_START", as long as the crash point takes to reach) and the crash
// ("CRASH_PLAN_CRASH"). Clock, robots, joining, leaving, rejoining and the money are the shared
// table's (table.js); this file holds the rules, as pure functions, and the events' contents.
//
// Provably fair: every round has a secret seed whose SHA-256 is announced with the round before any
// bet ("hash"); the crash point is a fixed function of the seed (crashPoint), and the seed is revealed
// at the crash ("seed"), so anyone can check that the point was fixed before the bets.
//
// Money: a stake is taken when the bet is accepted. The crash point is drawn (and journalled with each
// stake's due) when the flight starts: a stake with a cash-out target the flight reaches is due bet x
// target, any other stake 0. A manual cash-out is paid on the spot (payStake) and left out of the
// settlement; a target cash-out is paid when the flight passes it. A server stopped during the flight
// therefore settles the round as if the rocket had crashed then: targets below the crash point are
// paid, bets without one are lost.

const GAME_TYPE = 'crash_game';
const GROWTH = 0.08; // multiplier per second
const HOUSE_EDGE = 0.03;
const MIN_TARGET = 1.01;
const MAX_BET = 10000000;
const HISTORY_KEEP = 50;
const STRIP_KEEP = 20;
const REPORT_ROW = 5; // results per row of the full history
const ROBOT_CHIPS = [10, 10, 50, 50, 100, 100, 500, 1000];
const ROBOT_TARGETS = [1.2, 1.3, 1.5, 1.5, 1.8, 2, 2, 2.5, 3, 4, 5, 10];

// The longest flights: 100x flies 20.6 minutes; --fast caps the point at 3x (25 s) so that test
// rounds stay short.
const CAP = { normal: 100, fast: 3 };

/** Seconds the multiplier takes to reach `m`. */
const secondsTo = (m) => (m - 1) / GROWTH;
const flightMs = (round) => Math.round(secondsTo(round.result.crash) * 1000);

// Milliseconds of each phase. The client's countdown ends the betting and starts the flight one
// second later (its StartNewGame), so the launch phase is that second.
const TIMINGS = {
  normal: { setup: 2000, betting: 10000, launch: 1000, flight: flightMs, crashed: 4000 },
  fast: { setup: 500, betting: 3000, launch: 1000, flight: flightMs, crashed: 1500 },
};

/** The multiplier after `seconds` of flight. */
function multiplierAt(seconds) {
  return 1 + GROWTH * seconds;
}

/** What a stake of `amount` brings back cashed out at `multiplier`, rounded down to the paisa. */
function winOf(amount, multiplier) {
  return Math.floor(amount * multiplier * 100 + 1e-6) / 100;
}

const hashOf = (seed) => crypto.createHash('sha256').update(seed).digest('hex');

/**
 * The crash point of a seed: r in [0, 1) from the first 52 bits of HMAC-SHA256(seed, "tavorin-crash"),
 * then (1 - edge) / (1 - r) rounded down to the hundredth, at least 1.00 and at most `cap`. The
 * chance that the flight reaches a multiplier m is (1 - edge) / m, so a cash-out at any target
 * returns 97 % of the stakes on average, and about 4 % of flights crash at 1.00.
 */
function crashPoint(seed, cap = CAP.normal) {
  const h = crypto.createHmac('sha256', seed).update('tavorin-crash').digest('hex');
  const r = parseInt(h.slice(0, 13), 16) / 2 ** 52;
  const point = Math.floor((100 * (1 - HOUSE_EDGE)) / (1 - r)) / 100;
  return Math.min(cap, Math.max(1, point));
}

/** A stake's due at a crash point: bet x target when the flight reaches the target, else 0. */
function returns(bet, crash) {
  if (!(bet.flee >= MIN_TARGET) || bet.flee > crash) return 0;
  return winOf(bet.amount, bet.flee);
}

function wholeNumber(raw, label, { min, max }) {
  const v = typeof raw === 'string' && /^\s*-?\d{1,10}\s*$/.test(raw) ? Number(raw) : raw;
  if (!Number.isInteger(v) || v < min || v > max) throw new RequestError(`Invalid ${label}`);
  return v;
}

function decimal(raw, label) {
  const v = typeof raw === 'string' && /^\s*\d{1,7}(\.\d{1,6})?\s*$/.test(raw) ? Number(raw) : raw;
  if (typeof v !== 'number' || !Number.isFinite(v) || v < 0 || v > 1e6) throw new RequestError(`Invalid ${label}`);
  return v;
}

/**
 * "CRASH_CASH_IN": a whole amount, the cash-out target (below 1.01: none), the profit and loss stops
 * in percent (0 to 100, used in automatic mode) and the mode.
 */
function parseBet(data) {
  const d = dataObject(data);
  const amount = wholeNumber(d.amount, 'bet amount', { min: 0, max: MAX_BET });
  if (amount <= 0) throw new RequestError('Please Increase Bet Amount');
  const target = d.flee_condition === undefined || d.flee_condition === '' ? 0 : decimal(d.flee_condition, 'cash-out target');
  const mode = d.mode === 'auto' || d.mode === 'manual' ? d.mode : null;
  if (!mode) throw new RequestError('Invalid mode');
  const percent = (key) => (d[key] === undefined || d[key] === '' ? 0 : wholeNumber(d[key], key.replace(/_/g, ' '), { min: 0, max: 100 }));
  return {
    amount,
    flee: target >= MIN_TARGET ? Math.round(target * 100) / 100 : 0,
    mode,
    profit_on_stop: mode === 'auto' ? percent('profit_on_stop') : 0,
    loss_on_stop: mode === 'auto' ? percent('loss_on_stop') : 0,
  };
}

/** "CRASH_CASH_OUT": seconds since the flight started, as the client counts them. */
function parseCashOut(data) {
  const d = dataObject(data);
  return decimal(d.time, 'time');
}

/** One result text: the crash point, "|", the round's id. */
const resultEntry = (h) => `${h.crash.toFixed(2)}|${h.id}`;

/** Recent results for the strip, newest first. */
function lastWinCards(history) {
  return history.slice(0, STRIP_KEEP).map(resultEntry);
}

/** The "CRASH_RESULT_HISTORY" answer: rows of five results, newest first. */
function historyReply(history) {
  const report = [];
  for (let i = 0; i < history.length; i += REPORT_ROW) report.push({ result: history.slice(i, i + REPORT_ROW).map(resultEntry) });
  return { report };
}

/** A robot's bet: a chip and a target to cash out at. */
function robotBet(rng) {
  return { amount: rng.pick(ROBOT_CHIPS), flee: rng.pick(ROBOT_TARGETS), mode: 'manual', profit_on_stop: 0, loss_on_stop: 0 };
}

// ---- automatic betting ----------------------------------------------------------------------------

/**
 * A player's saved crash settings, as "crash_config" carries them. A run of automatic bets starts with
 * the first "auto" bet after manual play or after a stop; its profit and loss stops are percentages of
 * the wallet before that first bet: profit_win_amount and profit_loss_amount are those amounts, and the
 * run stops (auto_remove) once its net result reaches either.
 */
function freshConfig() {
  return { flee_condition: 0, profit_on_stop: 0, profit_win_amount: 0, loss_on_stop: 0, profit_loss_amount: 0, auto_remove: false, bet_amount: 0, mode: 'manual', net: 0 };
}

/** The settings after a bet, given the wallet before it. */
function configAfterBet(config, bet, walletBefore) {
  const c = { ...freshConfig(), ...config, flee_condition: bet.flee, bet_amount: bet.amount, mode: bet.mode };
  c.profit_on_stop = bet.profit_on_stop;
  c.loss_on_stop = bet.loss_on_stop;
  if (bet.mode === 'manual') return { ...c, auto_remove: false, net: 0, profit_win_amount: 0, profit_loss_amount: 0 };
  const starting = !config || config.mode !== 'auto' || config.auto_remove;
  const base = starting ? walletBefore : config.base;
  return {
    ...c,
    auto_remove: false,
    base,
    net: starting ? 0 : config.net,
    profit_win_amount: Math.round(base * bet.profit_on_stop) / 100,
    profit_loss_amount: Math.round(base * bet.loss_on_stop) / 100,
  };
}

/** The settings once an automatic stake has come back with `net` (negative: lost). */
function configAfterResult(config, net) {
  if (!config || config.mode !== 'auto' || config.auto_remove) return config;
  const c = { ...config, net: Math.round((config.net + net) * 100) / 100 };
  const profitHit = c.profit_on_stop > 0 && c.net >= c.profit_win_amount;
  const lossHit = c.loss_on_stop > 0 && -c.net >= c.profit_loss_amount;
  if (profitHit || lossHit) c.auto_remove = true;
  return c;
}

/** "crash_config" as the client reads it (the server's own bookkeeping left out). */
function wireConfig(c) {
  return {
    flee_condition: c.flee_condition,
    profit_on_stop: c.profit_on_stop,
    profit_win_amount: c.profit_win_amount,
    loss_on_stop: c.loss_on_stop,
    profit_loss_amount: c.profit_loss_amount,
    auto_remove: c.auto_remove,
    bet_amount: c.bet_amount,
    mode: c.mode,
  };
}

// ---- the table ------------------------------------------------------------------------------------

function install(ctx) {
  const seedRng = ctx.rng.fork('crash_game/seeds');
  const cap = ctx.options.fast ? CAP.fast : CAP.normal;
  const forced = []; // admin: crash points of the next rounds
  const configs = new Map(); // record id -> settings
  let history = []; // newest first: { crash, id }

  // The one stake a player has in a round.
  const stakeOf = (round, id) => round?.bets.get(id)?.[0] || null;
  const nameOf = (id) => table.playerObject(id)?.user_name || '';

  const table = createTable(ctx, {
    gameType: GAME_TYPE,
    title: 'Crash',
    prefix: 'CRASH',
    // Crash shows no seats; the robots sit unseen and fly along.
    seats: 10,
    events: { bet: null, users: null, join: null, leave: null, lose: null },
    timings: TIMINGS,
    robots: { bet: robotBet, maxBets: 1, idle: 0.2 },
    staked: (bet) => bet.amount,
    returns: (bet, result) => returns(bet, result.crash),
    newRound(round) {
      const point = forced.shift();
      round.seed = point === undefined ? seedRng.hex(64) : '';
      round.hash = round.seed ? hashOf(round.seed) : '';
      round.forcedPoint = point;
    },
    phases: [
      {
        name: 'setup',
        enter: (round) => table.toTable('CRASH_INIT_GAME', { game_id: round.id, hash: round.hash }),
      },
      {
        name: 'betting',
        bets: true,
        enter: (round) => table.toTable('CRASH_GAME_TIMER_START', { game_id: round.id, timer: round.phaseMs / 1000, hash: round.hash }),
      },
      { name: 'launch' },
      {
        name: 'flight',
        draw: (round) => ({ crash: round.forcedPoint ?? crashPoint(round.seed, cap) }),
        enter(round) {
          round.flightStart = Date.now();
          const { crash } = round.result;
          table.toTable('CRASH_PLAN_START', { game_id: round.id, timer: round.phaseMs / 1000, win_info: { sec: 0, crash_reward: crash } });
          scheduleTargets(round);
        },
      },
      {
        name: 'crashed',
        settle: true,
        enter(round) {
          const { crash } = round.result;
          history = [{ crash, id: round.id }, ...history].slice(0, HISTORY_KEEP);
          table.toTable('CRASH_PLAN_CRASH', {
            game_id: round.id,
            crash_reward: crash,
            hash: round.hash,
            seed: round.seed,
            last_win_cards: lastWinCards(history),
          });
          // Stakes still open at the crash were just settled from their dues: a target the flight
          // reached at its very end is a win, anything else a loss.
          for (const [id, stakes] of round.bets) {
            if (table.isRobot(id)) continue;
            for (const s of stakes) if (s.paid === null) settledAtCrash(round, id, s);
          }
        },
      },
    ],
    gameInfo: (round, id) => gameInfo(round, id),
  });

  // Target cash-outs, each when the flight passes its target (a target equal to the crash point a
  // millisecond before the crash).
  function scheduleTargets(round) {
    const { crash } = round.result;
    for (const [id, stakes] of round.bets) {
      for (const s of stakes) {
        if (!(s.detail.flee >= MIN_TARGET) || s.detail.flee > crash) continue;
        const at = Math.min(Math.round(secondsTo(s.detail.flee) * 1000), round.phaseMs - 1);
        table.later(Math.max(0, at), () => cashOut(round, id, s, s.detail.flee, { byTarget: true }));
      }
    }
  }

  // Pays a stake at `multiplier` and tells the table; returns the player's answer. A target cash-out
  // is the server's own: the player hears of it as of a cash-out of theirs.
  function cashOut(round, id, s, multiplier, { byTarget = false } = {}) {
    if (round !== table.round || round.phase !== 'flight' || s.paid !== null) return null;
    const win = winOf(s.amount, multiplier);
    table.payStake(id, s, win);
    const name = nameOf(id);
    table.toTable('CRASH_USER_CASH_OUT', { name, crash_reward: multiplier }, id);
    if (table.isRobot(id)) return null;
    const answer = cashOutAnswer(round, id, s, multiplier, win);
    if (byTarget) ctx.pushUser(id, 'CRASH_CASH_OUT', answer);
    return answer;
  }

  function cashOutAnswer(round, id, s, multiplier, win) {
    const answer = { game_id: round.id, user_name: nameOf(id), start_point: multiplier, status: 'complete', total_win_amount: win };
    const c = afterResult(id, s, win - s.amount);
    if (c) answer.crash_config = wireConfig(c);
    return answer;
  }

  // An automatic stake has come back with `net`; returns the new settings (null for a manual stake).
  function afterResult(id, s, net) {
    if (s.detail.mode !== 'auto') return null;
    const c = configAfterResult(configs.get(id), net);
    configs.set(id, c);
    return c;
  }

  function settledAtCrash(round, id, s) {
    const due = returns(s.detail, round.result.crash);
    if (due > 0) {
      ctx.pushUser(id, 'CRASH_CASH_OUT', cashOutAnswer(round, id, s, s.detail.flee, due));
      return;
    }
    const before = configs.get(id);
    const c = afterResult(id, s, -s.amount);
    if (c && c.auto_remove && !before.auto_remove) ctx.pushUser(id, 'CRASH_AUTO_REMOVE', { crash_config: wireConfig(c) });
  }

  function gameStateOf(round) {
    if (!round) return 'init_game';
    return { setup: 'init_game', betting: 'bet_timer_start', launch: 'bet_timer_start', flight: 'start_plan', crashed: 'crash_plan' }[round.phase];
  }

  function gameInfo(round, id) {
    const state = gameStateOf(round);
    const mine = stakeOf(round, id);
    const user = table.playerObject(id);
    const config = configs.get(id);
    const info = {
      game_id: round ? round.id : '',
      game_state: state,
      hash: round ? round.hash : '',
      timer: 0,
      total_wallet: user ? user.wallet : 0,
      user_total_bet_amount: mine ? mine.amount : 0,
      user_info: { ...user, ...(config ? { crash_config: wireConfig(config) } : {}) },
      last_win_cards: lastWinCards(history),
    };
    if (state === 'bet_timer_start') info.timer = round.phase === 'betting' ? table.msLeft() / 1000 : 0;
    if (state === 'start_plan') {
      info.win_card = round.phaseMs / 1000;
      info.timer = table.msLeft() / 1000;
      info.win_info = { crash_reward: round.result.crash, sec: (Date.now() - round.flightStart) / 1000 };
      info.bet_info = { status: mine && mine.paid === null ? 'pendding' : mine ? 'complete' : '' };
    }
    return info;
  }

  ctx.on('CRASH_CASH_IN', (req) => {
    const id = req.user.record_id;
    const bet = parseBet(req.data);
    if (stakeOf(table.round, id)) throw new RequestError('You already have a bet in this round');
    const walletBefore = ctx.wallet.balance(id).total_wallet;
    const s = table.stake(id, bet);
    configs.set(id, configAfterBet(configs.get(id), bet, walletBefore));
    req.reply({ game_id: table.round.id, user_name: req.user.user_name, start_point: 1, total_bet_amount: s.amount, status: 'pendding' });
  });

  ctx.on('CRASH_CASH_OUT', (req) => {
    const id = req.user.record_id;
    const time = parseCashOut(req.data);
    const round = table.round;
    const refused = (msg) => new RequestError(msg, { status: 'refused' });
    if (!round || round.phase !== 'flight') throw refused('The rocket has already crashed');
    const s = stakeOf(round, id);
    if (!s) throw refused('You have no bet in this flight');
    if (s.paid !== null) throw refused('Already cashed out');
    // The client counts from when the flight's start reached it, so its time is a little behind the
    // table's; a time ahead of the table's is taken as the table's.
    const seconds = Math.min(time, (Date.now() - round.flightStart) / 1000);
    const multiplier = Math.round(multiplierAt(seconds) * 1e6) / 1e6;
    if (multiplier > round.result.crash) throw refused('The rocket has already crashed');
    req.reply(cashOut(round, id, s, multiplier));
  });

  ctx.on('CRASH_RESULT_HISTORY', (req) => req.reply(historyReply(history)));

  ctx.admin.route('POST', '/admin/crash/next', (body) => {
    const v = body.crash_reward;
    if (typeof v !== 'number' || !Number.isFinite(v) || v < 1 || v > 1000 || Math.round(v * 100) !== v * 100) {
      throw new ctx.http.HttpError(400, 'crash_reward must be a multiplier from 1.00 to 1000 with at most two decimals');
    }
    forced.push(v);
    return { ok: true, queued: forced.length };
  });

  return table;
}

module.exports = install;
Object.assign(module.exports, {
  crashPoint, hashOf, returns, winOf, multiplierAt, secondsTo, parseBet, parseCashOut, historyReply, lastWinCards,
  robotBet, configAfterBet, configAfterResult, wireConfig, freshConfig, TIMINGS, GAME_TYPE, GROWTH, HOUSE_EDGE, CAP,
});
