'use strict';

const { RequestError } = require('../realtime');
const { dataObject } = require('../lobby/fields');
const { createTable, netByUser } = require('./table');

// The single-zero Roulette table: bets on the numbers 0 to 36 and on the outside bets, one number a
// round.
//
// A round is: open time ("ROULETTE_INIT_GAME"), betting ("ROULETTE_GAME_TIMER_START"), the spin
// ("ROULETTE_START_SPIN", which names the winning number), the result ("ROULETTE_WINNER_DECLARE", with
// every winning bet id) and the payout ("ROULETTE_WINNERS_INFO"). The clock, the seats and robots,
// joining, leaving, rejoining and the wallet are the shared table's (table.js); this file holds the
// rules, as pure functions, and the events' contents. The number is drawn, and journalled, at the spin.
//
// The bets are the table's, shared with the client (assets/data/roulette_bets.json): a straight bet's
// id is the number in decimal ("0" to "36"), the outside bets have ids of three or more characters.
// A straight bet pays 35:1, dozens and columns 2:1, the even chances 1:1; on zero every outside bet
// loses.

const TABLE = require('../../../assets/data/roulette_bets.json');

const GAME_TYPE = 'roulette';
const SEATS = 6;
const MAX_BET = 10000000;
const HISTORY_KEEP = 20; // "last_win_cards", newest first
const ROBOT_CHIPS = [10, 10, 50, 50, 100, 100, 500, 1000];

/** The pockets around the wheel, starting at zero. */
const WHEEL = TABLE.wheel;
const REDS = new Set(TABLE.red);
const STRAIGHT_PAYS = TABLE.straight_pays;

/** Outside bets: id -> { pays (to one), wins (a Set of the numbers it wins on) }. */
const OUTSIDE = Object.fromEntries(TABLE.outside.map((b) => [b.id, { pays: b.pays, wins: new Set(b.numbers) }]));

// Milliseconds of each phase. The client takes every duration from "timer". The spin leaves room for the
// wheel (the ball lands 7.55 s in and the number shows until 9.75 s), the payout for the chip flights and
// the clean-up 3 s after it began.
const TIMINGS = {
  normal: { open: 3000, betting: 20000, spin: 11000, result: 3000, payout: 4000 },
  fast: { open: 500, betting: 3000, spin: 8000, result: 1000, payout: 3500 },
};

/** A bet id's canonical form, or null: numbers without leading zeros, outside ids as listed. */
function betId(key) {
  if (typeof key !== 'string') return null;
  if (/^(0|[1-9]\d?)$/.test(key) && Number(key) <= 36) return key;
  return Object.hasOwn(OUTSIDE, key) ? key : null;
}

/** Every bet id that wins when the ball lands on n: the number itself and the outside bets it makes. */
function winningSlots(n) {
  const slots = [String(n)];
  if (n === 0) return slots;
  for (const [id, { wins }] of Object.entries(OUTSIDE)) if (wins.has(n)) slots.push(id);
  return slots;
}

/** What a stake record (bet id -> amount) brings back when the ball lands on n, stakes included. */
function returns(bet, n) {
  const winners = new Set(winningSlots(n));
  let back = 0;
  for (const [id, amount] of Object.entries(bet || {})) {
    if (!winners.has(id) || typeof amount !== 'number') continue;
    const pays = Object.hasOwn(OUTSIDE, id) ? OUTSIDE[id].pays : STRAIGHT_PAYS;
    back += amount * (pays + 1);
  }
  return back;
}

/** "card_details" of a place-bet request: positive whole amounts on known bet ids, at least one. */
function parseBet(data) {
  const details = dataObject(data).card_details;
  if (details === null || details === undefined || details === '') throw new RequestError('Choose a chip before betting');
  if (typeof details !== 'object' || Array.isArray(details)) throw new RequestError('Invalid bet');
  const bet = {};
  for (const [key, raw] of Object.entries(details)) {
    const id = betId(key);
    if (!id) throw new RequestError('Invalid bet spot');
    const amount = typeof raw === 'string' && /^\s*\d{1,9}\s*$/.test(raw) ? Number(raw) : raw;
    if (!Number.isInteger(amount) || amount < 0 || amount > MAX_BET) throw new RequestError('Invalid bet amount');
    if (amount > 0) bet[id] = (bet[id] || 0) + amount;
  }
  if (!Object.keys(bet).length) throw new RequestError('Choose a chip before betting');
  return bet;
}

/** A robot's bet: a straight number about half the time, else an outside bet. */
function robotBet(rng) {
  const id = rng.next() < 0.5 ? String(rng.int(0, 36)) : rng.pick(Object.keys(OUTSIDE));
  return { [id]: rng.pick(ROBOT_CHIPS) };
}

/** The number of a spin: the next forced one if any, else a pocket of the wheel. */
function spin(rng, forced) {
  return forced !== undefined ? forced : rng.pick(WHEEL);
}

function install(ctx) {
  const wheelRng = ctx.rng.fork('roulette/wheel');
  const forced = []; // admin: the numbers of the next spins
  let history = []; // newest first, numbers

  const lastWinCards = () => history.map(String);

  const table = createTable(ctx, {
    gameType: GAME_TYPE,
    title: 'Roulette',
    prefix: 'ROULETTE',
    events: { lose: 'ROULETTE__LOSE' },
    seats: SEATS,
    timings: TIMINGS,
    robots: { bet: robotBet },
    parseBet,
    returns: (bet, result) => returns(bet, result.number),
    newRound(round) {
      round.total = 0;
    },
    phases: [
      {
        name: 'open',
        enter: (round) => table.toTable('ROULETTE_INIT_GAME', { game_id: round.id, timer: round.phaseMs / 1000, user_lists: table.seated() }),
      },
      {
        name: 'betting',
        bets: true,
        enter: (round) => table.toTable('ROULETTE_GAME_TIMER_START', { game_id: round.id, timer: round.phaseMs / 1000 }),
      },
      {
        name: 'spin',
        draw: () => ({ number: spin(wheelRng, forced.shift()) }),
        enter: (round) => table.toTable('ROULETTE_START_SPIN', { game_id: round.id, win_card: round.result.number, timer: untilBetting() }),
      },
      {
        name: 'result',
        enter(round) {
          history = [round.result.number, ...history].slice(0, HISTORY_KEEP);
          table.toTable('ROULETTE_WINNER_DECLARE', {
            game_id: round.id,
            win_card: round.result.number,
            all_winner_slots: winningSlots(round.result.number),
            last_win_cards: lastWinCards(),
          });
        },
      },
      {
        name: 'payout',
        settle: true,
        enter(round, settlement) {
          table.toTable('ROULETTE_WINNERS_INFO', { game_id: round.id, win_card: round.result.number, users_bets: netByUser(settlement) });
        },
      },
    ],
    betReply: (round, bet) => ({ game_id: round.id, card_details: bet }),
    onBet(round, id, bet) {
      for (const [side, amount] of Object.entries(bet)) {
        round.total += amount;
        table.toTable('ROULETTE_BET_INFO', { game_id: round.id, user_id: id, side, user_total_bet: amount, total_bet: String(round.total) });
      }
    },
    gameInfo: (round, id) => ({
      game_id: round ? round.id : '',
      game_state: stateOf(round),
      timer: timerOf(round),
      win_card: round && round.result ? round.result.number : (history[0] ?? 0),
      disp_user_total_bet: String(round ? round.total : 0),
      join_robots: table.seated(id),
      user_info: table.playerObject(id),
      last_win_cards: lastWinCards(),
    }),
  });

  // Seconds from now, to the nearest whole one, until betting opens again: what is left of the spin, then the result, the
  // payout and the next round's open time. The client counts it down through the spin.
  function untilBetting() {
    const t = table.timing;
    return Math.round((table.msLeft() + t.result + t.payout + t.open) / 1000);
  }

  // The phase as the joining client knows it. Open time counts as after the last result: the client
  // waits for the next betting.
  function stateOf(round) {
    if (!round) return 'winner_declare_done';
    if (round.phase === 'betting') return 'game_timer_start';
    if (round.phase === 'spin') return 'start_spin';
    return 'winner_declare_done';
  }

  function timerOf(round) {
    if (!round) return 0;
    if (round.phase === 'betting') return table.secondsLeft();
    if (round.phase === 'spin') return untilBetting();
    return table.secondsLeft();
  }

  ctx.admin.route('POST', '/admin/roulette/spin', (body) => {
    const n = body.number;
    if (!Number.isInteger(n) || n < 0 || n > 36) throw new ctx.http.HttpError(400, 'number must be a whole number from 0 to 36');
    forced.push(n);
    return { ok: true, queued: forced.length };
  });

  return table;
}

module.exports = install;
Object.assign(module.exports, { WHEEL, OUTSIDE, REDS, betId, winningSlots, returns, parseBet, robotBet, TIMINGS, GAME_TYPE });
