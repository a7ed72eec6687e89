'use strict';

const fs = require('fs');
const path = require('path');
const Database = require('better-sqlite3');
const { avatarPath, AVATAR_COUNT } = require('./pictures');

// Player accounts and wallets in SQLite. Every query takes its values as bound parameters; no text
// from a client is ever spliced into SQL.

const START_CHIPS = 10000;
const FIRST_PLAYER_ID = 100000;
// 2: the round journal's tables (journal.js) live in the same database.
const SCHEMA_VERSION = 2;

const SCHEMA = `
CREATE TABLE IF NOT EXISTS accounts (
  record_id      TEXT PRIMARY KEY,
  player_id      INTEGER NOT NULL UNIQUE,
  user_type      TEXT NOT NULL CHECK (user_type IN ('guest', 'mobile_number')),
  guest_device   TEXT UNIQUE,
  mobile_number  TEXT UNIQUE,
  user_name      TEXT NOT NULL,
  profile_url    TEXT NOT NULL,
  chips          REAL NOT NULL DEFAULT 0,
  bonus_chips    REAL NOT NULL DEFAULT 0,
  safe_wallet    REAL NOT NULL DEFAULT 0,
  game_winning   REAL NOT NULL DEFAULT 0,
  vip_level      INTEGER NOT NULL DEFAULT 0,
  referral_code  TEXT NOT NULL UNIQUE,
  referred_by    TEXT REFERENCES accounts(record_id),
  is_blocked     INTEGER NOT NULL DEFAULT 0,
  block_message  TEXT NOT NULL DEFAULT '',
  device_type    TEXT NOT NULL DEFAULT '',
  app_version    TEXT NOT NULL DEFAULT '',
  created_at     TEXT NOT NULL,
  last_login_at  TEXT
);
-- Devices that completed a verified phone sign-in for an account: the automatic re-login of a
-- mobile account carries no token and is accepted only from one of these.
CREATE TABLE IF NOT EXISTS account_devices (
  record_id  TEXT NOT NULL REFERENCES accounts(record_id) ON DELETE CASCADE,
  device_id  TEXT NOT NULL,
  verified_at TEXT NOT NULL,
  PRIMARY KEY (record_id, device_id)
);
`;

// Its texts are fit for the player ("Insufficient balance"), so handlers may pass them on.
class WalletError extends Error {}
WalletError.prototype.expose = true;

function money(v) {
  return Math.round(v * 100) / 100;
}

class AccountStore {
  constructor(dataDir, rng) {
    fs.mkdirSync(dataDir, { recursive: true });
    this.file = path.join(dataDir, 'accounts.sqlite');
    this.db = new Database(this.file);
    this.db.pragma('journal_mode = WAL');
    this.db.pragma('foreign_keys = ON');
    this.db.pragma('busy_timeout = 2000');
    this.rng = rng;
    this.migrate();
    this.prepare();
  }

  migrate() {
    const version = this.db.pragma('user_version', { simple: true });
    if (version > SCHEMA_VERSION) {
      throw new Error(`accounts database ${this.file} is from a newer server (schema ${version})`);
    }
    this.db.exec(SCHEMA);
    this.db.pragma(`user_version = ${SCHEMA_VERSION}`);
  }

  prepare() {
    const q = (sql) => this.db.prepare(sql);
    this.q = {
      byRecord: q('SELECT * FROM accounts WHERE record_id = ?'),
      byPlayer: q('SELECT * FROM accounts WHERE player_id = ?'),
      byGuest: q('SELECT * FROM accounts WHERE guest_device = ?'),
      byMobile: q('SELECT * FROM accounts WHERE mobile_number = ?'),
      byReferral: q('SELECT * FROM accounts WHERE referral_code = ?'),
      maxPlayer: q('SELECT MAX(player_id) AS m FROM accounts'),
      insert: q(`INSERT INTO accounts (record_id, player_id, user_type, guest_device, mobile_number, user_name,
        profile_url, chips, referral_code, referred_by, device_type, app_version, created_at)
        VALUES (@record_id, @player_id, @user_type, @guest_device, @mobile_number, @user_name, @profile_url,
        @chips, @referral_code, @referred_by, @device_type, @app_version, @created_at)`),
      touch: q('UPDATE accounts SET last_login_at = ?, device_type = ?, app_version = ? WHERE record_id = ?'),
      setName: q('UPDATE accounts SET user_name = ? WHERE record_id = ?'),
      setPicture: q('UPDATE accounts SET profile_url = ? WHERE record_id = ?'),
      linkMobile: q("UPDATE accounts SET mobile_number = ?, user_type = 'mobile_number' WHERE record_id = ?"),
      setBlock: q('UPDATE accounts SET is_blocked = ?, block_message = ? WHERE record_id = ?'),
      setWallet: q('UPDATE accounts SET chips = ?, bonus_chips = ? WHERE record_id = ?'),
      addWinning: q('UPDATE accounts SET game_winning = game_winning + ? WHERE record_id = ?'),
      setVip: q('UPDATE accounts SET vip_level = ? WHERE record_id = ?'),
      addDevice: q(`INSERT INTO account_devices (record_id, device_id, verified_at) VALUES (?, ?, ?)
        ON CONFLICT (record_id, device_id) DO UPDATE SET verified_at = excluded.verified_at`),
      hasDevice: q('SELECT 1 FROM account_devices WHERE record_id = ? AND device_id = ?'),
      count: q('SELECT COUNT(*) AS n FROM accounts'),
    };
  }

  close() {
    if (this.db.open) this.db.close();
  }

  get(recordId) {
    return this.q.byRecord.get(String(recordId)) || null;
  }

  /** By the short numeric player id or by the record id, as the admin controls accept either. */
  find(id) {
    if (typeof id === 'number' || /^\d{1,15}$/.test(String(id))) {
      const a = this.q.byPlayer.get(Number(id));
      if (a) return a;
    }
    return typeof id === 'string' ? this.get(id) : null;
  }

  findGuest(deviceId) {
    return this.q.byGuest.get(deviceId) || null;
  }

  findMobile(number) {
    return this.q.byMobile.get(number) || null;
  }

  findByReferral(code) {
    return this.q.byReferral.get(String(code).toUpperCase()) || null;
  }

  count() {
    return this.q.count.get().n;
  }

  unique(make, exists) {
    for (let i = 0; i < 100; i++) {
      const v = make();
      if (!exists(v)) return v;
    }
    throw new Error('could not find a free identifier');
  }

  create({ userType, guestDevice = null, mobileNumber = null, referredBy = null, deviceType = '', appVersion = '' }) {
    return this.db.transaction(() => {
      const playerId = Math.max(FIRST_PLAYER_ID, this.q.maxPlayer.get().m || 0) + 1;
      const row = {
        record_id: this.unique(() => this.rng.hex(24), (v) => this.q.byRecord.get(v)),
        player_id: playerId,
        user_type: userType,
        guest_device: guestDevice,
        mobile_number: mobileNumber,
        user_name: userType === 'guest' ? `Guest${playerId}` : `Player${playerId}`,
        profile_url: avatarPath(this.rng.int(1, AVATAR_COUNT)),
        chips: START_CHIPS,
        referral_code: this.unique(() => this.rng.code(6), (v) => this.q.byReferral.get(v)),
        referred_by: referredBy,
        device_type: deviceType,
        app_version: appVersion,
        created_at: new Date().toISOString(),
      };
      this.q.insert.run(row);
      return this.get(row.record_id);
    })();
  }

  touchLogin(recordId, deviceType, appVersion) {
    this.q.touch.run(new Date().toISOString(), deviceType, appVersion, recordId);
  }

  addVerifiedDevice(recordId, deviceId) {
    this.q.addDevice.run(recordId, deviceId, new Date().toISOString());
  }

  isVerifiedDevice(recordId, deviceId) {
    return Boolean(this.q.hasDevice.get(recordId, deviceId));
  }

  setName(recordId, name) {
    this.q.setName.run(name, recordId);
  }

  setPicture(recordId, url) {
    this.q.setPicture.run(url, recordId);
  }

  linkMobile(recordId, number) {
    this.q.linkMobile.run(number, recordId);
  }

  setBlocked(recordId, blocked, message = '') {
    this.q.setBlock.run(blocked ? 1 : 0, message, recordId);
  }

  setVipLevel(recordId, level) {
    this.q.setVip.run(level, recordId);
  }

  /** Playable chips, and the total that also counts bonus chips. */
  balance(recordId) {
    const a = this.get(recordId);
    if (!a) throw new WalletError(`no account ${recordId}`);
    return { chips: money(a.chips), total_wallet: money(a.chips + a.bonus_chips) };
  }

  setWallet(recordId, chips, totalWallet = chips) {
    if (!Number.isFinite(chips) || !Number.isFinite(totalWallet) || chips < 0 || totalWallet < chips) {
      throw new WalletError('chips must be >= 0 and total_wallet >= chips');
    }
    this.q.setWallet.run(money(chips), money(totalWallet - chips), recordId);
    return this.balance(recordId);
  }

  // Stakes come out of the playable chips first and the bonus chips after; an amount larger than
  // the whole wallet is refused as one, so a bet is never half taken.
  debit(recordId, amount) {
    if (!Number.isFinite(amount) || amount <= 0) throw new WalletError('amount must be positive');
    return this.db.transaction(() => {
      const a = this.get(recordId);
      if (!a) throw new WalletError(`no account ${recordId}`);
      if (a.chips + a.bonus_chips + 1e-9 < amount) throw new WalletError('Insufficient balance');
      const fromChips = Math.min(a.chips, amount);
      this.q.setWallet.run(money(a.chips - fromChips), money(a.bonus_chips - (amount - fromChips)), recordId);
      return this.balance(recordId);
    })();
  }

  credit(recordId, amount, { winning = 0 } = {}) {
    if (!Number.isFinite(amount) || amount < 0) throw new WalletError('amount must not be negative');
    return this.db.transaction(() => {
      const a = this.get(recordId);
      if (!a) throw new WalletError(`no account ${recordId}`);
      this.q.setWallet.run(money(a.chips + amount), a.bonus_chips, recordId);
      if (winning) this.q.addWinning.run(money(winning), recordId);
      return this.balance(recordId);
    })();
  }
}

module.exports = { AccountStore, WalletError, START_CHIPS, money };
