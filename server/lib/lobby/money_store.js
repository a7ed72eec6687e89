'use strict';

const { RequestError } = require('../realtime');
const { toPaise, toRupees, paiseText } = require('./money');

// The lobby's money in the accounts database, beside the wallets it moves: deposits (direct and
// manual), withdrawals, the payout accounts they go to, uploaded payment screenshots, and the other
// transactions a player sees in the records (safe moves). Amounts in these tables are whole paise.
// Every change of a wallet and the row that explains it are written in one transaction, so a
// wallet never moves without its record and no record claims money that did not move.

const SCHEMA = `
CREATE TABLE IF NOT EXISTS deposits (
  deposit_id    INTEGER PRIMARY KEY,
  record_id     TEXT NOT NULL REFERENCES accounts(record_id),
  kind          TEXT NOT NULL CHECK (kind IN ('direct', 'manual')),
  method        TEXT NOT NULL,
  store_id      TEXT NOT NULL,
  pack_name     TEXT NOT NULL,
  amount        INTEGER NOT NULL CHECK (amount > 0),
  bonus         INTEGER NOT NULL CHECK (bonus >= 0),
  status        TEXT NOT NULL CHECK (status IN ('Pending', 'Success', 'Rejected')),
  ss_url        TEXT,
  referral_code TEXT NOT NULL DEFAULT '',
  created_at    TEXT NOT NULL,
  settled_at    TEXT
);
CREATE INDEX IF NOT EXISTS deposits_player ON deposits (record_id, created_at);
CREATE TABLE IF NOT EXISTS withdrawals (
  withdraw_id  INTEGER PRIMARY KEY,
  record_id    TEXT NOT NULL REFERENCES accounts(record_id),
  via          TEXT NOT NULL CHECK (via IN ('bank', 'upi')),
  amount       INTEGER NOT NULL CHECK (amount > 0),
  payee        TEXT NOT NULL,
  status       TEXT NOT NULL CHECK (status IN ('Pending', 'Approved', 'Rejected')),
  created_at   TEXT NOT NULL,
  settled_at   TEXT
);
CREATE INDEX IF NOT EXISTS withdrawals_player ON withdrawals (record_id, created_at);
CREATE TABLE IF NOT EXISTS payout_accounts (
  record_id   TEXT NOT NULL REFERENCES accounts(record_id),
  kind        TEXT NOT NULL CHECK (kind IN ('bank', 'upi')),
  details     TEXT NOT NULL,
  updated_at  TEXT NOT NULL,
  PRIMARY KEY (record_id, kind)
);
CREATE TABLE IF NOT EXISTS money_ledger (
  entry_id    INTEGER PRIMARY KEY,
  record_id   TEXT NOT NULL REFERENCES accounts(record_id),
  amount      INTEGER NOT NULL,
  type_txt    TEXT NOT NULL,
  created_at  TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS money_ledger_player ON money_ledger (record_id, created_at);
CREATE TABLE IF NOT EXISTS payment_uploads (
  name        TEXT PRIMARY KEY,
  bytes       INTEGER NOT NULL,
  type        TEXT NOT NULL,
  address     TEXT NOT NULL,
  created_at  TEXT NOT NULL,
  deposit_id  INTEGER REFERENCES deposits(deposit_id)
);
`;

const now = () => new Date().toISOString();

class MoneyStore {
  /** Shares the accounts store's database, so a wallet and its record commit together. */
  constructor(accounts) {
    this.accounts = accounts;
    this.db = accounts.db;
    this.db.exec(SCHEMA);
    const q = (sql) => this.db.prepare(sql);
    this.q = {
      wallet: q('SELECT chips, bonus_chips, safe_wallet, game_winning FROM accounts WHERE record_id = ?'),
      setChips: q('UPDATE accounts SET chips = ?, bonus_chips = ? WHERE record_id = ?'),
      setSafe: q('UPDATE accounts SET chips = ?, safe_wallet = ? WHERE record_id = ?'),
      setReferrer: q('UPDATE accounts SET referred_by = ? WHERE record_id = ? AND referred_by IS NULL'),
      insertDeposit: q(`INSERT INTO deposits (record_id, kind, method, store_id, pack_name, amount, bonus, status, ss_url,
        referral_code, created_at, settled_at) VALUES (@record_id, @kind, @method, @store_id, @pack_name, @amount, @bonus,
        @status, @ss_url, @referral_code, @created_at, @settled_at)`),
      deposit: q('SELECT * FROM deposits WHERE deposit_id = ?'),
      settleDeposit: q("UPDATE deposits SET status = ?, settled_at = ? WHERE deposit_id = ? AND status = 'Pending'"),
      deposited: q("SELECT COALESCE(SUM(amount), 0) AS s FROM deposits WHERE record_id = ? AND status = 'Success'"),
      insertWithdraw: q(`INSERT INTO withdrawals (record_id, via, amount, payee, status, created_at)
        VALUES (?, ?, ?, ?, 'Pending', ?)`),
      withdrawal: q('SELECT * FROM withdrawals WHERE withdraw_id = ?'),
      settleWithdraw: q("UPDATE withdrawals SET status = ?, settled_at = ? WHERE withdraw_id = ? AND status = 'Pending'"),
      withdrawn: q("SELECT COALESCE(SUM(amount), 0) AS s FROM withdrawals WHERE record_id = ? AND status != 'Rejected'"),
      payout: q('SELECT details FROM payout_accounts WHERE record_id = ? AND kind = ?'),
      savePayout: q(`INSERT INTO payout_accounts (record_id, kind, details, updated_at) VALUES (?, ?, ?, ?)
        ON CONFLICT (record_id, kind) DO UPDATE SET details = excluded.details, updated_at = excluded.updated_at`),
      insertLedger: q('INSERT INTO money_ledger (record_id, amount, type_txt, created_at) VALUES (?, ?, ?, ?)'),
      insertUpload: q('INSERT INTO payment_uploads (name, bytes, type, address, created_at) VALUES (?, ?, ?, ?, ?)'),
      upload: q('SELECT * FROM payment_uploads WHERE name = ?'),
      claimUpload: q('UPDATE payment_uploads SET deposit_id = ? WHERE name = ? AND deposit_id IS NULL'),
      countDeposits: q('SELECT COUNT(*) AS n FROM deposits WHERE record_id = ?'),
      pageDeposits: q('SELECT * FROM deposits WHERE record_id = ? ORDER BY created_at DESC, deposit_id DESC LIMIT ? OFFSET ?'),
      countWithdrawals: q('SELECT COUNT(*) AS n FROM withdrawals WHERE record_id = ?'),
      pageWithdrawals: q('SELECT * FROM withdrawals WHERE record_id = ? ORDER BY created_at DESC, withdraw_id DESC LIMIT ? OFFSET ?'),
      // The other transactions: safe moves and the like from the ledger, and every finished game round
      // from the round journal, one line per round with what it brought back less what was staked.
      countOther: q(`SELECT (SELECT COUNT(*) FROM money_ledger WHERE record_id = @id)
        + (SELECT COUNT(DISTINCT b.round_key) FROM round_bets b JOIN rounds r ON r.round_key = b.round_key
           WHERE b.record_id = @id AND r.state IN ('settled', 'refunded')) AS n`),
      pageOther: q(`SELECT * FROM (
          SELECT 'ledger' AS source, entry_id AS ref, amount, type_txt, NULL AS game_type, NULL AS state, created_at
            FROM money_ledger WHERE record_id = @id
          UNION ALL
          SELECT 'round', r.round_key, CAST(ROUND(SUM(COALESCE(b.paid, 0)) * 100) AS INTEGER) - CAST(ROUND(SUM(b.amount) * 100) AS INTEGER),
            NULL, r.game_type, r.state, r.closed_at
            FROM round_bets b JOIN rounds r ON r.round_key = b.round_key
            WHERE b.record_id = @id AND r.state IN ('settled', 'refunded') GROUP BY r.round_key)
        ORDER BY created_at DESC, ref DESC LIMIT @limit OFFSET @offset`),
    };
  }

  walletPaise(recordId) {
    const w = this.q.wallet.get(recordId);
    if (!w) throw new RequestError('Account not found');
    return { chips: toPaise(w.chips), bonus: toPaise(w.bonus_chips), safe: toPaise(w.safe_wallet), winning: toPaise(w.game_winning) };
  }

  /** What the withdrawal screen shows: playable chips, and how much of them may be paid out. */
  withdrawable(recordId) {
    const w = this.walletPaise(recordId);
    // Chips a player was given (the start chips, bonuses) are played, not paid out: only deposits
    // and game winnings, less what was already asked for, can leave.
    const earned = this.q.deposited.get(recordId).s + w.winning - this.q.withdrawn.get(recordId).s;
    return { chips: w.chips, withdrawable: Math.max(0, Math.min(w.chips, earned)) };
  }

  // ---- deposits ----

  /** A deposit that the payment provider confirmed: the row and the credit in one transaction. */
  creditDeposit({ recordId, method, storeId, packName, amount, bonus, referrerId = null, referralCode = '' }) {
    return this.db.transaction(() => {
      const w = this.walletPaise(recordId);
      const t = now();
      const info = this.q.insertDeposit.run({
        record_id: recordId, kind: 'direct', method, store_id: storeId, pack_name: packName, amount, bonus,
        status: 'Success', ss_url: null, referral_code: referralCode, created_at: t, settled_at: t,
      });
      // The pack's amount is playable chips; its extra bonus goes with the bonus chips.
      this.q.setChips.run(toRupees(w.chips + amount), toRupees(w.bonus + bonus), recordId);
      if (referrerId) this.q.setReferrer.run(referrerId, recordId);
      return this.q.deposit.get(info.lastInsertRowid);
    })();
  }

  /** A manual payment waiting for the operator: the screenshot is claimed by it, nothing is credited. */
  addManualPayment({ recordId, method, storeId, packName, amount, bonus, ssName, referrerId = null, referralCode = '' }) {
    return this.db.transaction(() => {
      const info = this.q.insertDeposit.run({
        record_id: recordId, kind: 'manual', method, store_id: storeId, pack_name: packName, amount, bonus,
        status: 'Pending', ss_url: ssName, referral_code: referralCode, created_at: now(), settled_at: null,
      });
      if (this.q.claimUpload.run(info.lastInsertRowid, ssName).changes !== 1) {
        throw new RequestError('This screenshot was already submitted');
      }
      if (referrerId) this.q.setReferrer.run(referrerId, recordId);
      return this.q.deposit.get(info.lastInsertRowid);
    })();
  }

  /** The operator's verdict on a pending manual payment; approving credits it. */
  settleManualPayment(depositId, approve) {
    return this.db.transaction(() => {
      const d = this.q.deposit.get(depositId);
      if (!d) throw new RequestError(`no deposit ${depositId}`);
      if (this.q.settleDeposit.run(approve ? 'Success' : 'Rejected', now(), depositId).changes !== 1) {
        throw new RequestError(`deposit ${depositId} is ${d.status}, not pending`);
      }
      if (approve) {
        const w = this.walletPaise(d.record_id);
        this.q.setChips.run(toRupees(w.chips + d.amount), toRupees(w.bonus + d.bonus), d.record_id);
      }
      return this.q.deposit.get(depositId);
    })();
  }

  // ---- uploads ----

  addUpload(name, bytes, type, address) {
    this.q.insertUpload.run(name, bytes, type, address, now());
  }

  upload(name) {
    return this.q.upload.get(String(name)) || null;
  }

  // ---- payout accounts and withdrawals ----

  payoutAccount(recordId, kind) {
    const row = this.q.payout.get(recordId, kind);
    return row ? JSON.parse(row.details) : null;
  }

  savePayoutAccount(recordId, kind, details) {
    this.q.savePayout.run(recordId, kind, JSON.stringify(details), now());
  }

  /**
   * Takes `amount` paise out of the playable chips for a payout, refusing more than is withdrawable;
   * the check, the debit and the request's row are one transaction.
   */
  placeWithdrawal(recordId, via, amount, payee) {
    return this.db.transaction(() => {
      const { withdrawable } = this.withdrawable(recordId);
      if (amount > withdrawable) {
        throw new RequestError(
          withdrawable > 0 ? `You can withdraw at most Rs.${paiseText(withdrawable)}` : 'You have no withdrawable chips yet',
        );
      }
      const w = this.walletPaise(recordId);
      this.q.setChips.run(toRupees(w.chips - amount), toRupees(w.bonus), recordId);
      const info = this.q.insertWithdraw.run(recordId, via, amount, payee, now());
      return this.q.withdrawal.get(info.lastInsertRowid);
    })();
  }

  /** The operator's verdict on a pending withdrawal; a rejected one gives the chips back. */
  settleWithdrawal(withdrawId, approve) {
    return this.db.transaction(() => {
      const r = this.q.withdrawal.get(withdrawId);
      if (!r) throw new RequestError(`no withdrawal ${withdrawId}`);
      if (this.q.settleWithdraw.run(approve ? 'Approved' : 'Rejected', now(), withdrawId).changes !== 1) {
        throw new RequestError(`withdrawal ${withdrawId} is ${r.status}, not pending`);
      }
      if (!approve) {
        const w = this.walletPaise(r.record_id);
        this.q.setChips.run(toRupees(w.chips + r.amount), toRupees(w.bonus), r.record_id);
      }
      return this.q.withdrawal.get(withdrawId);
    })();
  }

  // ---- safe ----

  /** Moves `amount` paise between the playable chips and the safe: `into` true puts them in. */
  moveSafe(recordId, amount, into) {
    return this.db.transaction(() => {
      const w = this.walletPaise(recordId);
      if (into && amount > w.chips) throw new RequestError('You do not have that many chips');
      if (!into && amount > w.safe) throw new RequestError('The safe does not hold that many chips');
      const chips = into ? w.chips - amount : w.chips + amount;
      const safe = into ? w.safe + amount : w.safe - amount;
      this.q.setSafe.run(toRupees(chips), toRupees(safe), recordId);
      this.q.insertLedger.run(recordId, into ? -amount : amount, into ? 'Saved in the safe' : 'Taken out of the safe', now());
      return { chips, safe };
    })();
  }

  // ---- records ----

  page(recordId, filter, page, perPage) {
    const pageOf = (count) => {
      const total = Math.max(1, Math.ceil(count / perPage));
      const p = Math.min(Math.max(1, page), total);
      return { total, page: p, offset: (p - 1) * perPage };
    };
    if (filter === 'deposit') {
      const at = pageOf(this.q.countDeposits.get(recordId).n);
      return { ...at, rows: this.q.pageDeposits.all(recordId, perPage, at.offset) };
    }
    if (filter === 'withdraw') {
      const at = pageOf(this.q.countWithdrawals.get(recordId).n);
      return { ...at, rows: this.q.pageWithdrawals.all(recordId, perPage, at.offset) };
    }
    const at = pageOf(this.q.countOther.get({ id: recordId }).n);
    return { ...at, rows: this.q.pageOther.all({ id: recordId, limit: perPage, offset: at.offset }) };
  }
}

/** The one store of a server, shared by the money screens' installers (ctx.money). */
function moneyStore(ctx) {
  if (!ctx.money) ctx.money = new MoneyStore(ctx.accounts);
  return ctx.money;
}

module.exports = { MoneyStore, moneyStore };
