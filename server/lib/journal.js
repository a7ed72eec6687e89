'use strict';

const { WalletError, money } = require('./accounts');

// The round journal: every stake a player puts on a round, from the moment it leaves the wallet to the
// moment the round pays it back, lives in the accounts database next to the wallet it came from.
//
//   stake   the debit and the bet's row are one transaction: no stake is taken without its record;
//   draw    the round's result and what each open stake is due are written when the result is drawn;
//   pay     one stake paid on its own before the round ends (a cash-out), credit and mark together;
//   settle  every stake still open is credited its due and the round marked settled, one transaction;
//   refund  every stake still open is credited back and the round marked refunded, one transaction.
//
// A server that stops between two of these (killed, crashed, power gone) finds the round still open at
// its next start: a round whose result was drawn is settled from what was written at the draw, any
// other is refunded, and each player concerned is told at their next login (wallet_notices). Since the
// dues are written at the draw, recovery needs no game's rules: it only pays what the journal says.
//
// Robots' pretend chips never come here. Rounds appear in the journal with their first real stake, so
// a table that deals to robots only writes nothing.

const SCHEMA = `
CREATE TABLE IF NOT EXISTS rounds (
  round_key  INTEGER PRIMARY KEY,
  game_type  TEXT NOT NULL,
  game_id    TEXT NOT NULL,
  state      TEXT NOT NULL CHECK (state IN ('open', 'drawn', 'settled', 'refunded')),
  result     TEXT,
  opened_at  TEXT NOT NULL,
  drawn_at   TEXT,
  closed_at  TEXT
);
CREATE INDEX IF NOT EXISTS rounds_unsettled ON rounds (state) WHERE state IN ('open', 'drawn');
CREATE TABLE IF NOT EXISTS round_bets (
  bet_id     INTEGER PRIMARY KEY,
  round_key  INTEGER NOT NULL REFERENCES rounds(round_key),
  record_id  TEXT NOT NULL REFERENCES accounts(record_id),
  amount     REAL NOT NULL CHECK (amount > 0),
  detail     TEXT NOT NULL,
  due        REAL,
  paid       REAL,
  placed_at  TEXT NOT NULL,
  paid_at    TEXT
);
CREATE INDEX IF NOT EXISTS round_bets_round ON round_bets (round_key);
CREATE TABLE IF NOT EXISTS wallet_notices (
  notice_id    INTEGER PRIMARY KEY,
  record_id    TEXT NOT NULL REFERENCES accounts(record_id),
  game_type    TEXT NOT NULL,
  game_id      TEXT NOT NULL,
  kind         TEXT NOT NULL CHECK (kind IN ('refund', 'settle')),
  amount       REAL NOT NULL,
  bet          REAL NOT NULL,
  created_at   TEXT NOT NULL,
  delivered_at TEXT
);
CREATE INDEX IF NOT EXISTS wallet_notices_waiting ON wallet_notices (record_id) WHERE delivered_at IS NULL;
`;

class JournalError extends Error {}

const now = () => new Date().toISOString();

function amountOf(v, what) {
  if (typeof v !== 'number' || !Number.isFinite(v) || v < 0) throw new JournalError(`${what} must be a number >= 0, not ${v}`);
  return money(v);
}

class RoundJournal {
  /** Shares the accounts store's database, so a debit and its record commit together. */
  constructor(accounts, log) {
    this.accounts = accounts;
    this.db = accounts.db;
    this.log = log;
    this.db.exec(SCHEMA);
    const q = (sql) => this.db.prepare(sql);
    this.q = {
      insertRound: q("INSERT INTO rounds (game_type, game_id, state, opened_at) VALUES (?, ?, 'open', ?)"),
      round: q('SELECT * FROM rounds WHERE round_key = ?'),
      unsettled: q("SELECT * FROM rounds WHERE state IN ('open', 'drawn') ORDER BY round_key"),
      drawRound: q("UPDATE rounds SET state = 'drawn', result = ?, drawn_at = ? WHERE round_key = ? AND state = 'open'"),
      closeRound: q('UPDATE rounds SET state = ?, closed_at = ? WHERE round_key = ?'),
      insertBet: q('INSERT INTO round_bets (round_key, record_id, amount, detail, placed_at) VALUES (?, ?, ?, ?, ?)'),
      bet: q('SELECT * FROM round_bets WHERE bet_id = ?'),
      openBets: q('SELECT * FROM round_bets WHERE round_key = ? AND paid IS NULL ORDER BY bet_id'),
      setDue: q('UPDATE round_bets SET due = ? WHERE bet_id = ?'),
      setPaid: q('UPDATE round_bets SET paid = ?, paid_at = ? WHERE bet_id = ?'),
      insertNotice: q(`INSERT INTO wallet_notices (record_id, game_type, game_id, kind, amount, bet, created_at)
        VALUES (?, ?, ?, ?, ?, ?, ?)`),
      waitingNotices: q('SELECT * FROM wallet_notices WHERE record_id = ? AND delivered_at IS NULL ORDER BY notice_id'),
      deliverNotice: q('UPDATE wallet_notices SET delivered_at = ? WHERE notice_id = ?'),
    };
  }

  /**
   * A round of `gameType` called `gameId` by its table. Nothing is written until its first stake; game
   * ids need not be unique across restarts (a seeded table deals the same ids again).
   */
  round(gameType, gameId) {
    return new JournalRound(this, String(gameType), String(gameId));
  }

  // Pays every open stake of a round, with the round's new state, in the caller's transaction.
  // Returns recordId -> { staked, back } of the stakes paid now; a player's credit is one wallet entry.
  closeRound(roundKey, state, dueOf) {
    const byPlayer = new Map();
    for (const bet of this.q.openBets.all(roundKey)) {
      const due = money(dueOf(bet));
      this.q.setPaid.run(due, now(), bet.bet_id);
      const p = byPlayer.get(bet.record_id) || { staked: 0, back: 0 };
      p.staked = money(p.staked + bet.amount);
      p.back = money(p.back + due);
      byPlayer.set(bet.record_id, p);
    }
    for (const [recordId, p] of byPlayer) {
      if (p.back > 0) this.accounts.credit(recordId, p.back, { winning: Math.max(0, money(p.back - p.staked)) });
    }
    this.q.closeRound.run(state, now(), roundKey);
    return byPlayer;
  }

  /**
   * Start-up: settles every round left drawn from its journalled dues and refunds every round left open.
   * Each player concerned gets a wallet notice. Returns the notices written.
   */
  recover() {
    const written = [];
    for (const round of this.q.unsettled.all()) {
      const kind = round.state === 'drawn' ? 'settle' : 'refund';
      // A stake without its due in a drawn round (only a hand-edited database has one) is paid back
      // rather than nothing.
      const dueOf = kind === 'settle' ? (b) => (b.due === null ? b.amount : b.due) : (b) => b.amount;
      this.db.transaction(() => {
        const paid = this.closeRound(round.round_key, kind === 'settle' ? 'settled' : 'refunded', dueOf);
        for (const [recordId, p] of paid) {
          this.q.insertNotice.run(recordId, round.game_type, round.game_id, kind, p.back, p.staked, now());
          written.push({ record_id: recordId, game_type: round.game_type, game_id: round.game_id, kind, amount: p.back, bet: p.staked });
        }
      })();
      this.log.warn(`journal: ${round.game_type} round ${round.game_id} was left ${round.state}: ${kind === 'settle' ? 'settled from its draw' : 'stakes refunded'}`);
    }
    return written;
  }

  /** The recovery notices a player has not been told about yet, marked as told. */
  takeNotices(recordId) {
    return this.db.transaction(() => {
      const rows = this.q.waitingNotices.all(String(recordId));
      for (const r of rows) this.q.deliverNotice.run(now(), r.notice_id);
      return rows.map((r) => ({ game_type: r.game_type, game_id: r.game_id, kind: r.kind, amount: r.amount, bet: r.bet }));
    })();
  }
}

class JournalRound {
  constructor(journal, gameType, gameId) {
    this.journal = journal;
    this.gameType = gameType;
    this.gameId = gameId;
    this.key = null; // rounds.round_key once the first stake is written
    this.state = 'open';
  }

  get label() {
    return `${this.gameType} round ${this.gameId}`;
  }

  /**
   * Takes `amount` from the wallet and records it against this round, as one transaction. `detail` is
   * whatever the game needs to know later (JSON). Throws WalletError when the wallet is short, or when
   * the round no longer takes stakes. Returns { betId, wallet }.
   */
  stake(recordId, amount, detail = null) {
    const j = this.journal;
    if (this.state !== 'open') throw new WalletError('Betting is closed, please wait for the next round');
    if (typeof amount !== 'number' || !Number.isFinite(amount) || amount <= 0) throw new WalletError('amount must be positive');
    return j.db.transaction(() => {
      if (this.key === null) this.key = Number(j.q.insertRound.run(this.gameType, this.gameId, now()).lastInsertRowid);
      const wallet = j.accounts.debit(recordId, amount);
      const betId = Number(j.q.insertBet.run(this.key, String(recordId), money(amount), JSON.stringify(detail), now()).lastInsertRowid);
      return { betId, wallet };
    })();
  }

  /**
   * The result is drawn: writes it and, for every stake not paid yet, what it is due:
   * `dueOf({ bet_id, record_id, amount, detail })` (detail parsed back) returns the amount to credit,
   * stake included (0 for a lost stake). From now on the round takes no stakes and, should the server
   * stop, is settled from these dues.
   */
  draw(result, dueOf) {
    const j = this.journal;
    if (this.state !== 'open') throw new JournalError(`${this.label} is already ${this.state}`);
    if (this.key !== null) {
      j.db.transaction(() => {
        for (const bet of j.q.openBets.all(this.key)) {
          j.q.setDue.run(amountOf(dueOf({ ...bet, detail: JSON.parse(bet.detail) }), 'a due'), bet.bet_id);
        }
        j.q.drawRound.run(JSON.stringify(result ?? null), now(), this.key);
      })();
    }
    this.state = 'drawn';
  }

  /** Pays one stake now (a cash-out), before the round ends; it is then left out of the settlement. */
  pay(betId, amount) {
    const j = this.journal;
    const paid = amountOf(amount, 'a payment');
    return j.db.transaction(() => {
      const bet = j.q.bet.get(betId);
      if (!bet || bet.round_key !== this.key) throw new JournalError(`no stake ${betId} in ${this.label}`);
      if (bet.paid !== null) throw new JournalError(`stake ${betId} of ${this.label} is already paid`);
      j.q.setPaid.run(paid, now(), betId);
      const wallet = paid > 0 ? j.accounts.credit(bet.record_id, paid, { winning: Math.max(0, money(paid - bet.amount)) }) : j.accounts.balance(bet.record_id);
      return { recordId: bet.record_id, wallet };
    })();
  }

  /**
   * Credits every stake still open its due from the draw and marks the round settled, as one
   * transaction. Returns recordId -> { staked, back } for the stakes settled now.
   */
  settle() {
    if (this.state !== 'drawn') throw new JournalError(`${this.label} is ${this.state}, not drawn`);
    return this.close('settled', (b) => (b.due === null ? b.amount : b.due));
  }

  /** Gives every stake still open back and marks the round refunded, as one transaction. */
  refund() {
    if (this.state === 'settled' || this.state === 'refunded') throw new JournalError(`${this.label} is already ${this.state}`);
    return this.close('refunded', (b) => b.amount);
  }

  close(state, dueOf) {
    const j = this.journal;
    let paid = new Map();
    if (this.key !== null) paid = j.db.transaction(() => j.closeRound(this.key, state, dueOf))();
    this.state = state;
    return paid;
  }
}

module.exports = { RoundJournal, JournalError };
