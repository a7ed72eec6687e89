'use strict';

const { RequestError } = require('../realtime');
const { moneyStore } = require('./money_store');
const { toPaise, toRupees } = require('./money');

// The engagement screens' part of the accounts database: spins of the lucky wheel, collected VIP and
// daily bonuses, collected referral bonuses, and the mails. Amounts are whole paise, as on the money
// screens. A reward and the row that grants it are written in one transaction, so a wallet never
// moves without its record, and a reward is never granted twice (the rows carry the unique keys that
// say "once a day", "once a week", "once per level").
//
// Rewards go to the bonus chips: they are given, not earned, so they are played and never paid out
// (the withdrawal counts only deposits and game winnings), like the extra of a deposit pack.

const SCHEMA = `
CREATE TABLE IF NOT EXISTS spins (
  spin_id     INTEGER PRIMARY KEY,
  record_id   TEXT NOT NULL REFERENCES accounts(record_id),
  wheel       TEXT NOT NULL,
  win_index   INTEGER NOT NULL,
  cost        INTEGER NOT NULL CHECK (cost > 0),
  prize       INTEGER NOT NULL CHECK (prize >= 0),
  created_at  TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS spins_player ON spins (record_id, spin_id);
CREATE INDEX IF NOT EXISTS spins_prize ON spins (prize, spin_id);
CREATE TABLE IF NOT EXISTS bonus_claims (
  record_id   TEXT NOT NULL REFERENCES accounts(record_id),
  kind        TEXT NOT NULL CHECK (kind IN ('daily', 'weekly', 'monthly', 'level')),
  period      TEXT NOT NULL,
  day_no      INTEGER NOT NULL DEFAULT 0,
  amount      INTEGER NOT NULL CHECK (amount >= 0),
  created_at  TEXT NOT NULL,
  PRIMARY KEY (record_id, kind, period)
);
CREATE TABLE IF NOT EXISTS refer_claims (
  claim_id    INTEGER PRIMARY KEY,
  record_id   TEXT NOT NULL REFERENCES accounts(record_id),
  amount      INTEGER NOT NULL CHECK (amount > 0),
  week        TEXT NOT NULL,
  created_at  TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS refer_claims_player ON refer_claims (record_id, claim_id);
CREATE TABLE IF NOT EXISTS mails (
  mail_id     INTEGER PRIMARY KEY,
  record_id   TEXT REFERENCES accounts(record_id),
  folder      TEXT NOT NULL CHECK (folder IN ('system', 'personal', 'Channel')),
  tag         TEXT NOT NULL DEFAULT '',
  title       TEXT NOT NULL,
  body        TEXT NOT NULL,
  bonus       INTEGER NOT NULL DEFAULT 0 CHECK (bonus >= 0),
  created_at  TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS mails_folder ON mails (folder, record_id, mail_id);
CREATE TABLE IF NOT EXISTS mail_state (
  mail_id     INTEGER NOT NULL REFERENCES mails(mail_id),
  record_id   TEXT NOT NULL REFERENCES accounts(record_id),
  read_at     TEXT,
  claimed_at  TEXT,
  removed_at  TEXT,
  PRIMARY KEY (mail_id, record_id)
);
`;

// ---- the reward calendar ----
//
// Days, weeks and months are the server's local calendar. The admin control /admin/clock moves the
// calendar of the rewards (not the tables' round clocks) forward, so that "tomorrow" can be tested.

const two = (n) => String(n).padStart(2, '0');

/** "2026-12-24": the local calendar day of a Date. */
function dayKey(d) {
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

/** "2026-12": the local calendar month. */
function monthKey(d) {
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}`;
}

/** "2026-W52": the ISO week (Monday to Sunday) of the local day. */
function weekKey(d) {
  const t = new Date(Date.UTC(d.getFullYear(), d.getMonth(), d.getDate()));
  const weekday = t.getUTCDay() || 7;
  t.setUTCDate(t.getUTCDate() + 4 - weekday); // the Thursday of the week names its year
  const yearStart = new Date(Date.UTC(t.getUTCFullYear(), 0, 1));
  const week = Math.ceil(((t - yearStart) / 86400000 + 1) / 7);
  return `${t.getUTCFullYear()}-W${two(week)}`;
}

/** The local day `n` days after `d` (calendar days, whatever the clock changes do). */
function addDays(d, n) {
  const r = new Date(d);
  r.setDate(r.getDate() + n);
  return r;
}

/** Paise as the plain rupee text the lobby shows: "2500", "2500.5", "0.05". */
function plainRupees(paise) {
  const neg = paise < 0;
  const abs = Math.abs(paise);
  let text = String(Math.floor(abs / 100));
  const cents = abs % 100;
  if (cents) text += `.${two(cents)}`.replace(/0$/, '');
  return neg ? `-${text}` : text;
}

class EngageStore {
  constructor(ctx) {
    // The money store makes the deposits and ledger tables this store reads and writes.
    this.money = moneyStore(ctx);
    this.accounts = ctx.accounts;
    this.db = ctx.accounts.db;
    this.db.exec(SCHEMA);
    this.shiftMs = 0;
    const q = (sql) => this.db.prepare(sql);
    this.q = {
      wallet: q('SELECT chips, bonus_chips FROM accounts WHERE record_id = ?'),
      setBonus: q('UPDATE accounts SET bonus_chips = ? WHERE record_id = ?'),
      ledger: q('INSERT INTO money_ledger (record_id, amount, type_txt, created_at) VALUES (?, ?, ?, ?)'),
      deposited: q("SELECT COALESCE(SUM(amount), 0) AS s FROM deposits WHERE record_id = ? AND status = 'Success'"),
    };
  }

  /** Now on the reward calendar. */
  now() {
    return new Date(Date.now() + this.shiftMs);
  }

  nowIso() {
    return this.now().toISOString();
  }

  /** Successful deposits of a player, in paise. */
  depositedPaise(recordId) {
    return this.q.deposited.get(recordId).s;
  }

  /**
   * Credits `amount` paise to the bonus chips with its line in the player's records. Call inside a
   * transaction together with the row that grants it.
   */
  grant(recordId, amount, why) {
    if (!Number.isInteger(amount) || amount < 0) throw new Error(`bad reward ${amount}`);
    if (amount === 0) return;
    const w = this.q.wallet.get(recordId);
    if (!w) throw new RequestError('Account not found');
    this.q.setBonus.run(toRupees(toPaise(w.bonus_chips) + amount), recordId);
    this.q.ledger.run(recordId, amount, why, this.nowIso());
  }

  transaction(fn) {
    return this.db.transaction(fn)();
  }
}

/** The one store of a server, shared by the engagement screens' installers (ctx.engage). */
function engageStore(ctx) {
  if (ctx.engage) return ctx.engage;
  const store = new EngageStore(ctx);
  ctx.engage = store;
  // Moves the reward calendar: {"days": 1} makes it tomorrow for the daily, weekly and monthly bonuses
  // and the referral earnings. {"days": 0} sets it back to the real day.
  ctx.admin.route('POST', '/admin/clock', (body) => {
    const days = body.days;
    if (!Number.isInteger(days) || days < 0 || days > 3660) throw new ctx.http.HttpError(400, 'days must be a whole number from 0 to 3660');
    store.shiftMs = days * 86400000;
    return { ok: true, now: store.nowIso() };
  });
  return store;
}

module.exports = { engageStore, EngageStore, dayKey, weekKey, monthKey, addDays, plainRupees };
