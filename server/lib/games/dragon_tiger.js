'use strict';

const { RequestError } = require('../realtime');
const { dataObject } = require('../lobby/fields');
const { createTable, netByUser, sumAreas } = require('./table');

// The Dragon Tiger table: one card to Dragon, one to Tiger, bets on dragon, tie or tiger.
//
// A round is: set-up ("DRAGON_TIGER_INIT_GAME"), betting ("DRAGON_TIGER_GAME_TIMER_START"), reveal
// ("DRAGON_TIGER_START_SPIN"), result ("DRAGON_TIGER_WINNER_DECLARE") and payout
// ("DRAGON_TIGER_WINNERS_INFO"). The clock, the seats and robots, joining, leaving, rejoining and the
// wallet are the shared table's (table.js); this file holds the rules, as pure functions, and the
// events' contents. The cards are drawn, and journalled, at the reveal: from then on a round cut short
// by a stopped server is settled from them at the next start, before that its stakes are refunded.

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
  normal: { setup: 2000, betting: 15000, reveal: 3000, result: 2000, payout: 3000 },
  fast: { setup: 500, betting: 3000, reveal: 2000, result: 1000, payout: 1000 },
};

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
  const b = { dragon: 0, tie: 0, tiger: 0, ...bet };
  if (win === 'dragon') return b.dragon * 2;
  if (win === 'tiger') return b.tiger * 2;
  return b.tie * 9 + b.dragon / 2 + b.tiger / 2;
}

function fullDeck() {
  const deck = [];
  for (const suit of SUITS) for (let rank = 1; rank <= 13; rank++) deck.push(`${suit}-${rank}`);
  return deck;
}

const DECK = new Set(fullDeck());

/** The round's cards and winner: the next forced pair if any, else the top two of a shuffled deck. */
function deal(rng, forced = null) {
  const cards = forced || (([first_card, second_card]) => ({ first_card, second_card }))(rng.shuffle(fullDeck()));
  return { first_card: cards.first_card, second_card: cards.second_card, win: winnerOf(cards.first_card, cards.second_card) };
}

function resultEntry(h) {
  return `${h.win}|${h.first_card}&${h.second_card}`;
}

/** The history with one more result, the oldest dropped past what the board shows. */
function withResult(history, h) {
  return [...history, { win: h.win, first_card: h.first_card, second_card: h.second_card }].slice(-HISTORY_KEEP);
}

/** Recent results for the strip, newest first. */
function lastWinCards(history) {
  return history.slice(-STRIP_KEEP).reverse().map(resultEntry);
}

function percent(part, whole) {
  return whole ? String(Math.round((part * 10000) / whole) / 100) : '0';
}

/** The "DRAGON_TIGER_RESULT_HISTORY" answer for a history, oldest first. */
function historyReply(history) {
  const count = { dragon: 0, tie: 0, tiger: 0 };
  for (const h of history) count[h.win]++;
  const n = history.length;
  const annal = [];
  for (let i = 0; i < n; i += 6) annal.push({ result: history.slice(i, i + 6).map((h) => h.win) });
  return {
    summanry: { dragon_per: percent(count.dragon, n), tiger_per: percent(count.tiger, n), tie_per: percent(count.tie, n) },
    result_sums: [{ dragon: String(count.dragon), tie: String(count.tie), tiger: String(count.tiger), total: String(n) }],
    figth: history.slice(-STRIP_KEEP).map(resultEntry),
    annal,
  };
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
  if (sumAreas(bet) <= 0) throw new RequestError('Choose a chip before betting');
  return bet;
}

/** A robot's bet: mostly dragon or tiger, now and then the tie. */
function robotBet(rng) {
  const roll = rng.next();
  const side = roll < 0.46 ? 'dragon' : roll < 0.92 ? 'tiger' : 'tie';
  return { [side]: rng.pick(ROBOT_CHIPS) };
}

function install(ctx) {
  const deckRng = ctx.rng.fork('dragon_tiger/deck');
  const forcedDeals = []; // admin: cards for the next reveals
  let history = []; // oldest first: { win, first_card, second_card }

  const zero = () => ({ dragon: 0, tie: 0, tiger: 0 });
  const cardsOf = (round) => ({ first_card: round.result.first_card, second_card: round.result.second_card });

  const table = createTable(ctx, {
    gameType: GAME_TYPE,
    title: 'Dragon Tiger',
    prefix: 'DRAGON_TIGER',
    seats: SEATS,
    timings: TIMINGS,
    robots: { bet: robotBet },
    parseBet,
    returns: (bet, result) => returns(bet, result.win),
    newRound(round) {
      round.totals = zero();
    },
    phases: [
      {
        name: 'setup',
        enter: (round) => table.toTable('DRAGON_TIGER_INIT_GAME', { game_id: round.id, user_lists: table.seated() }),
      },
      {
        name: 'betting',
        bets: true,
        enter: (round) => table.toTable('DRAGON_TIGER_GAME_TIMER_START', { game_id: round.id, timer: round.phaseMs / 1000 }),
      },
      {
        name: 'reveal',
        draw: () => deal(deckRng, forcedDeals.shift()),
        enter: (round) => table.toTable('DRAGON_TIGER_START_SPIN', { game_id: round.id, win_info: cardsOf(round) }),
      },
      {
        name: 'result',
        enter(round) {
          history = withResult(history, round.result);
          table.toTable('DRAGON_TIGER_WINNER_DECLARE', {
            game_id: round.id,
            win_card: round.result.win,
            win_info: cardsOf(round),
            last_win_cards: lastWinCards(history),
          });
        },
      },
      {
        name: 'payout',
        settle: true,
        enter(round, settlement) {
          table.toTable('DRAGON_TIGER_WINNERS_INFO', { game_id: round.id, win_card: round.result.win, users_bets: netByUser(settlement) });
        },
      },
    ],
    betReply: (round, bet) => ({ game_id: round.id, card_details: Object.fromEntries(SIDES.filter((s) => bet[s]).map((s) => [s, bet[s]])) }),
    onBet(round, id, bet) {
      for (const side of SIDES) {
        if (!bet[side]) continue;
        round.totals[side] += bet[side];
        table.toTable('DRAGON_TIGER_BET_INFO', { game_id: round.id, user_id: id, side, user_total_bet: bet[side], ...round.totals });
      }
    },
    gameInfo: (round, id) => ({
      game_id: round ? round.id : '',
      status: round ? round.phase : 'idle',
      timer: round && round.phase === 'betting' ? table.secondsLeft() : 0,
      dis_total_bet_on_cards: round ? { ...round.totals } : zero(),
      join_robots: table.seated(id),
      user_info: table.playerObject(id),
      last_win_cards: lastWinCards(history),
    }),
  });

  ctx.on('DRAGON_TIGER_RESULT_HISTORY', (req) => req.reply(historyReply(history)));

  ctx.admin.route('POST', '/admin/dragon_tiger/deal', (body) => {
    const cards = { first_card: body.first_card, second_card: body.second_card };
    if (!DECK.has(cards.first_card) || !DECK.has(cards.second_card) || cards.first_card === cards.second_card) {
      throw new ctx.http.HttpError(400, 'first_card and second_card must be two different cards such as "heart-7"');
    }
    forcedDeals.push(cards);
    return { ok: true, queued: forcedDeals.length };
  });

  return table;
}

module.exports = install;
Object.assign(module.exports, { winnerOf, returns, deal, parseBet, historyReply, withResult, lastWinCards, robotBet, TIMINGS, GAME_TYPE });
