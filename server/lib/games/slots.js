'use strict';

const { RequestError } = require('../realtime');
const { WalletError } = require('../accounts');
const { dataObject } = require('../lobby/fields');
const { recordDate } = require('../lobby/money');
const rules = require('./slot_rules');

// The slot machine: every player has a machine of their own (no table, no rounds clock). A spin is
// a round of the journal of its own: the stake is debited and journalled, the outcome drawn and
// journalled with what it pays, and the round settled once the reels have stopped on the client
// (REEL_MS), so a server that stops in between pays the spin at its next start (journal.js).
//
// "SLOT_START_SPIN" with "auto_play" true keeps spinning at the same bet, one spin once the last one
// has been shown, until "SLOT_STOP_SPIN" (answered with "done") or a spin the wallet cannot pay. Free
// spins won by scatters are kept in the database and played out by the server, at the bet of the
// spin that won them, as soon as the player is at the machine. A jackpot pool grows by 1 % of every
// real stake and is won with five sevens on a played line ("SLOT_JACKPOT_AMOUNT_UPDATE" tells every
// player at a machine). Players' big wins and jackpots make the lucky players' lists (no robots: a
// robot's win is no one's money, so it is never shown as anyone's luck).
//
// Amounts are whole paise in here; the wallet and the journal take rupees with at most two decimals.

const GAME_TYPE = 'slots';
const BET_LIST = ['10', '20', '50', '100', '200', '500', '1000', '2000'];
const MAX_LINE_PAISE = Number(BET_LIST[BET_LIST.length - 1]) * 100;
const JACKPOT_SEED = 50000 * 100;
const LUCKY_LIST = 20;
const LUCKY_KEEP = 200;

// The client shows a result in 2.0 s (reels 0.9 s, lines at 1.9 s, banner at 2.0 s) and a win banner
// for 3 s more; an automatic run waits for both before the next spin. --fast is for tests of the
// server alone: the client's reels do not hurry, so play against it without --fast.
const TIMINGS = {
  normal: { reelMs: 2000, nextMs: 2300, nextAfterWinMs: 5400, freeStartMs: 1500 },
  fast: { reelMs: 100, nextMs: 150, nextAfterWinMs: 200, freeStartMs: 100 },
};

const SCHEMA = `
CREATE TABLE IF NOT EXISTS slot_jackpot (
  id    INTEGER PRIMARY KEY CHECK (id = 1),
  pool  INTEGER NOT NULL CHECK (pool >= 0)
);
CREATE TABLE IF NOT EXISTS slot_free_spins (
  record_id   TEXT PRIMARY KEY REFERENCES accounts(record_id),
  remaining   INTEGER NOT NULL CHECK (remaining >= 0),
  line_paise  INTEGER NOT NULL CHECK (line_paise > 0),
  lines       INTEGER NOT NULL CHECK (lines BETWEEN 1 AND 9),
  updated_at  TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS slot_lucky (
  lucky_id    INTEGER PRIMARY KEY,
  record_id   TEXT,
  user_name   TEXT NOT NULL,
  kind        TEXT NOT NULL CHECK (kind IN ('big_winner', 'jackpot_winner')),
  amount      INTEGER NOT NULL CHECK (amount > 0),
  created_at  TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS slot_lucky_amount ON slot_lucky (amount);
`;

/** "52,345.60" for 5234560 paise. */
function groupText(paise) {
  const whole = String(Math.floor(paise / 100)).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  return `${whole}.${String(paise % 100).padStart(2, '0')}`;
}

/** The spin request's bet and lines: a bet of the list and 1 to 9 lines, as texts or numbers. */
function parseSpin(data) {
  const d = dataObject(data);
  const bet = typeof d.bet === 'number' || typeof d.bet === 'string' ? String(d.bet).trim() : '';
  const entry = BET_LIST.find((b) => b === bet || (bet !== '' && Number(b) === Number(bet)));
  if (!entry) throw new RequestError('Choose a bet from the list');
  const linesText = typeof d.lines === 'number' || typeof d.lines === 'string' ? String(d.lines).trim() : '';
  const lines = /^\d$/.test(linesText) ? Number(linesText) : NaN;
  if (!(lines >= 1 && lines <= rules.MAX_LINES)) throw new RequestError('Play 1 to 9 lines');
  const auto = d.auto_play === true || d.auto_play === 'true';
  return { bet: entry, linePaise: Number(entry) * 100, lines, auto };
}

/** Jackpot share of a line bet: the pool in proportion to the largest line bet, in whole rupees. */
function jackpotShare(pool, linePaise) {
  return Math.floor((pool * linePaise) / MAX_LINE_PAISE / 100) * 100;
}

/**
 * The "SLOT_STOP_SPIN" data of a spin: the cells, one entry per paying line (line 0 for the scatter
 * pay and for the jackpot), which banner applies, the free spins and the jackpot.
 */
function resultData({ gameId, cells, ev, jackpot, granted, freeLeft, stakePaise, free }) {
  const entries = ev.wins.map((w) => ({ line: w.line, count: w.count, item: w.item, reward: groupText(w.paise), win_amount: w.paise / 100 }));
  if (ev.scatterPaise > 0) {
    entries.push({ line: 0, count: ev.scatters, item: 'scatter', reward: groupText(ev.scatterPaise), win_amount: ev.scatterPaise / 100 });
  }
  if (jackpot > 0) entries.push({ line: 0, count: 5, item: 'seven', reward: `JACKPOT ${groupText(jackpot)}`, win_amount: jackpot / 100 });
  const winPaise = ev.totalPaise + jackpot;
  return {
    game_id: gameId,
    win_line_data: cells,
    win_lines_infos: entries,
    best_reward: {
      big_winner: rules.isBigWin(ev.totalPaise, stakePaise),
      free_spin_winner: granted > 0,
      jackpot_winner: jackpot > 0,
    },
    free_spin_data: { free_spin_count: granted, free_spins_left: freeLeft },
    jackpot_data: { jackpot_win: jackpot / 100 },
    total_bet: stakePaise / 100,
    total_win: winPaise / 100,
    free_spin: free,
  };
}

function install(ctx) {
  const { accounts, log, sessions } = ctx;
  const timing = ctx.options.fast ? TIMINGS.fast : TIMINGS.normal;
  const db = accounts.db;
  db.exec(SCHEMA);
  const q = (sql) => db.prepare(sql);
  const sql = {
    pool: q('SELECT pool FROM slot_jackpot WHERE id = 1'),
    setPool: q('INSERT INTO slot_jackpot (id, pool) VALUES (1, ?) ON CONFLICT (id) DO UPDATE SET pool = excluded.pool'),
    free: q('SELECT * FROM slot_free_spins WHERE record_id = ?'),
    addFree: q(`INSERT INTO slot_free_spins (record_id, remaining, line_paise, lines, updated_at) VALUES (?, ?, ?, ?, ?)
      ON CONFLICT (record_id) DO UPDATE SET remaining = remaining + excluded.remaining, line_paise = excluded.line_paise,
      lines = excluded.lines, updated_at = excluded.updated_at`),
    useFree: q('UPDATE slot_free_spins SET remaining = remaining - 1, updated_at = ? WHERE record_id = ? AND remaining > 0'),
    dropFree: q('DELETE FROM slot_free_spins WHERE record_id = ? AND remaining = 0'),
    addLucky: q('INSERT INTO slot_lucky (record_id, user_name, kind, amount, created_at) VALUES (?, ?, ?, ?, ?)'),
    newest: q(`SELECT * FROM slot_lucky ORDER BY lucky_id DESC LIMIT ${LUCKY_LIST}`),
    largest: q(`SELECT * FROM slot_lucky ORDER BY amount DESC, lucky_id DESC LIMIT ${LUCKY_LIST}`),
    trimLucky: q(`DELETE FROM slot_lucky WHERE lucky_id NOT IN (SELECT lucky_id FROM slot_lucky ORDER BY lucky_id DESC LIMIT ${LUCKY_KEEP})
      AND lucky_id NOT IN (SELECT lucky_id FROM slot_lucky ORDER BY amount DESC, lucky_id DESC LIMIT ${LUCKY_LIST})`),
  };
  const now = () => new Date().toISOString();
  if (!sql.pool.get()) sql.setPool.run(JACKPOT_SEED);
  const pool = () => sql.pool.get().pool;
  const freeLeft = (id) => sql.free.get(id)?.remaining ?? 0;

  const rng = ctx.rng.fork('slots/reels');
  const idRng = ctx.rng.fork('slots/ids');
  const forced = []; // admin: stops of the next spins
  const machines = new Map(); // record id -> { socket, gameId, auto, timer, settleTimer, pending }
  let closed = false;

  const nextStops = () => forced.shift() || rules.spinStops(rng);
  const toMachines = (en, data) => ctx.broadcast(en, data, (id) => machines.has(id));
  const pushJackpot = () => toMachines('SLOT_JACKPOT_AMOUNT_UPDATE', { collected_jackpot_amount: groupText(pool()) });

  // ---- lucky players -------------------------------------------------------------------------------

  function luckyName() {
    return sql.newest.get()?.user_name ?? '';
  }

  function recordLucky(recordId, userName, kind, amount, at = now()) {
    db.transaction(() => {
      sql.addLucky.run(recordId, userName, kind, amount, at);
      sql.trimLucky.run();
    })();
  }

  function tellLucky(userName) {
    toMachines('SLOT_LUCKY_PLAYER', { user_name: userName });
  }

  const luckyRow = (r) => ({ user_name: r.user_name, createdAt: recordDate(r.created_at), amount: groupText(r.amount), result_card: r.kind });

  // ---- spins ---------------------------------------------------------------------------------------

  function later(m, key, ms, fn) {
    clearTimeout(m[key]);
    m[key] = setTimeout(() => {
      m[key] = null;
      if (closed) return;
      try {
        fn();
      } catch (e) {
        log.error(`slots: ${key} failed:`, e);
      }
    }, ms);
    m[key].unref();
  }

  // Pool changes of one spin, inside its transaction: the stake's share in, a jackpot out (the house
  // tops the pool up to its seed). Returns the jackpot in paise.
  function poolOf(stakePaise, ev, linePaise) {
    let p = pool() + Math.floor(stakePaise / 100);
    let jackpot = 0;
    if (ev.jackpotLines.length) {
      jackpot = jackpotShare(p, linePaise);
      p = Math.max(JACKPOT_SEED, p - jackpot);
    }
    sql.setPool.run(p);
    return jackpot;
  }

  /** A paid spin: stake, outcome and dues journalled; throws WalletError when the wallet is short. */
  function paidSpin(id, m, { bet, linePaise, lines }) {
    const stakePaise = linePaise * lines;
    const cells = rules.windowOf(nextStops());
    const ev = rules.evaluate(cells, lines, linePaise);
    const gameId = idRng.hex(24);
    const round = ctx.rounds.round(GAME_TYPE, gameId);
    let jackpot = 0;
    let wallet = null;
    db.transaction(() => {
      wallet = round.stake(id, stakePaise / 100, { bet, lines }).wallet;
      jackpot = poolOf(stakePaise, ev, linePaise);
      round.draw({ cells, lines, bet, jackpot: jackpot / 100 }, () => (ev.totalPaise + jackpot) / 100);
      if (ev.freeSpins) sql.addFree.run(id, ev.freeSpins, linePaise, lines, now());
    })();
    ctx.pushUser(id, 'UPDATED_WALLET', wallet);
    pushJackpot();
    m.pending = { round, stakePaise, winPaise: ev.totalPaise + jackpot, big: rules.isBigWin(ev.totalPaise, stakePaise), jackpot };
    return resultData({ gameId, cells, ev, jackpot, granted: ev.freeSpins, freeLeft: freeLeft(id), stakePaise, free: false });
  }

  /** One free spin of those waiting: its win credited and the count taken down together. */
  function freeSpin(id, m, row) {
    const stakePaise = row.line_paise * row.lines;
    const cells = rules.windowOf(nextStops());
    const ev = rules.evaluate(cells, row.lines, row.line_paise);
    let jackpot = 0;
    db.transaction(() => {
      if (sql.useFree.run(now(), id).changes !== 1) throw new Error('no free spin left');
      jackpot = poolOf(0, ev, row.line_paise);
      const win = ev.totalPaise + jackpot;
      if (win > 0) accounts.credit(id, win / 100, { winning: win / 100 });
      sql.dropFree.run(id);
    })();
    if (jackpot) pushJackpot();
    m.pending = { round: null, stakePaise: 0, winPaise: ev.totalPaise + jackpot, big: rules.isBigWin(ev.totalPaise, stakePaise), jackpot };
    return resultData({ gameId: idRng.hex(24), cells, ev, jackpot, granted: 0, freeLeft: freeLeft(id), stakePaise, free: true });
  }

  // The spin shown: paid out (a free spin's win is already in), the wallet told, the luck recorded.
  function settle(id, m) {
    const p = m.pending;
    if (!p) return;
    m.pending = null;
    clearTimeout(m.settleTimer);
    m.settleTimer = null;
    if (p.round) {
      try {
        p.round.settle();
      } catch (e) {
        // Left drawn in the journal: the next start pays it and tells the player.
        log.error(`slots: paying spin ${p.round.gameId} failed:`, e);
        return;
      }
    }
    if (p.winPaise > 0) ctx.wallet.notify(id);
    const a = accounts.get(id);
    if (!a) return;
    const net = (p.winPaise - p.stakePaise) / 100;
    if (net > 0) ctx.wins?.report({ player: { user_name: a.user_name, profile_url: a.profile_url, vip_level: a.vip_level }, title: 'Slots', net });
    if (p.jackpot || p.big) {
      recordLucky(id, a.user_name, p.jackpot ? 'jackpot_winner' : 'big_winner', p.winPaise);
      tellLucky(a.user_name);
    }
  }

  // Sends a result and times what follows it: the payout when the reels stop and, while a run goes
  // on (free spins waiting, then an automatic run), the next spin once this one has been shown.
  function show(id, m, data) {
    ctx.pushUser(id, 'SLOT_STOP_SPIN', data);
    later(m, 'settleTimer', timing.reelMs, () => settle(id, m));
    if (!m.auto && !freeLeft(id)) return;
    const won = data.win_lines_infos.length > 0;
    later(m, 'timer', won ? timing.nextAfterWinMs : timing.nextMs, () => step(id, m));
  }

  // No run any more: a spin asked for from now on is played at once.
  function endRun(m) {
    m.auto = null;
    clearTimeout(m.timer);
    m.timer = null;
  }

  function refuse(id, m, message) {
    endRun(m);
    const socket = sessions.socketOf(id);
    if (!socket) return;
    ctx.pushError(socket, 'SLOT_START_SPIN', message);
    ctx.pushError(socket, 'SLOT_PLACE_BET', message);
  }

  function step(id, m) {
    if (machines.get(id) !== m) return;
    settle(id, m);
    const row = sql.free.get(id);
    if (row && row.remaining > 0) {
      // An automatic run waits behind the free spins.
      show(id, m, freeSpin(id, m, row));
      return;
    }
    if (!m.auto) return;
    try {
      show(id, m, paidSpin(id, m, m.auto));
    } catch (e) {
      if (!(e instanceof WalletError || e instanceof RequestError)) throw e;
      refuse(id, m, e.message);
    }
  }

  function leave(id) {
    const m = machines.get(id);
    if (!m) return;
    machines.delete(id);
    endRun(m);
    settle(id, m);
  }

  // ---- requests ------------------------------------------------------------------------------------

  ctx.on('SLOT_GAME_INFO', (req) => {
    const id = req.user.record_id;
    let m = machines.get(id);
    if (!m) {
      m = { socket: req.socket, gameId: idRng.hex(24), auto: null, timer: null, settleTimer: null, pending: null };
      machines.set(id, m);
    }
    m.socket = req.socket;
    const a = accounts.get(id);
    const free = freeLeft(id);
    req.reply({
      _id: m.gameId,
      collected_jackpot_amount: groupText(pool()),
      luck_user_name: luckyName(),
      bet_list: BET_LIST,
      user_info: { user_name: a.user_name, wallet: accounts.balance(id).total_wallet, profile_url: a.profile_url },
      free_spins_left: free,
    });
    if (free > 0 && !m.timer && !m.pending) later(m, 'timer', timing.freeStartMs, () => step(id, m));
  });

  ctx.on('SLOT_START_SPIN', (req) => {
    const id = req.user.record_id;
    const m = machines.get(id);
    if (!m) throw new RequestError('Please open the slot machine first');
    let spin;
    try {
      spin = parseSpin(req.data);
      if (m.timer) {
        // A run is going on (free spins or an automatic run): it plays on; a held press takes it over.
        if (spin.auto) m.auto = spin;
        req.reply({ running: true });
        return;
      }
      settle(id, m);
      const data = paidSpin(id, m, spin);
      m.auto = spin.auto ? spin : null;
      req.reply({ game_id: data.game_id });
      show(id, m, data);
    } catch (e) {
      if (e instanceof WalletError || e instanceof RequestError) {
        m.auto = null;
        ctx.pushError(req.socket, 'SLOT_PLACE_BET', e.message);
      }
      throw e;
    }
  });

  ctx.on('SLOT_STOP_SPIN', (req) => {
    const id = req.user.record_id;
    const m = machines.get(id);
    // Free spins still play out; the automatic run ends.
    if (m && !freeLeft(id)) endRun(m);
    else if (m) m.auto = null;
    req.reply({ done: true });
  });

  ctx.on('SLOT_NEW_LUCKY_USERS', (req) => req.reply({ user_list: sql.newest.all().map(luckyRow) }));
  ctx.on('SLOT_LUCKY_USERS_HISTORY', (req) => req.reply({ user_list: sql.largest.all().map(luckyRow) }));

  ctx.on('SLOT_CLOSE_GAME', (req) => {
    leave(req.user.record_id);
    req.reply({}, 'You left the slot machine');
  });

  sessions.on('leave', (socket, id) => {
    if (machines.get(id)?.socket === socket) leave(id);
  });
  sessions.on('login', (socket, id) => {
    if (machines.has(id)) leave(id);
  });

  // {"stops": [s1, s2, s3, s4, s5]}: where the reels stop on the next spin (queued, one per call).
  ctx.admin.route('POST', '/admin/slots/stops', (body) => {
    const stops = body.stops;
    const ok = Array.isArray(stops) && stops.length === rules.REELS
      && stops.every((s, i) => Number.isInteger(s) && s >= 0 && s < rules.STRIPS[i].length);
    if (!ok) throw new ctx.http.HttpError(400, `stops must be ${rules.REELS} whole numbers, each below its strip's length (32)`);
    forced.push(stops);
    return { ok: true, queued: forced.length };
  });

  ctx.onClose(() => {
    closed = true;
    for (const m of machines.values()) {
      clearTimeout(m.timer);
      clearTimeout(m.settleTimer);
    }
    // Spins shown but not yet paid stay drawn in the journal: the stop pays them (server.js).
  });
}

module.exports = install;
Object.assign(module.exports, { GAME_TYPE, BET_LIST, JACKPOT_SEED, TIMINGS, groupText, parseSpin, jackpotShare, resultData });
