'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { AccountStore, WalletError } = require('../lib/accounts');
const { createRng } = require('../lib/rng');

function store(t, seed = 5) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-accounts-'));
  const s = new AccountStore(dir, createRng(seed));
  t.after(() => {
    s.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  return s;
}

test('wallet debits take chips first, then bonus chips, and never half a stake', (t) => {
  const s = store(t);
  const a = s.create({ userType: 'guest', guestDevice: 'd' });
  s.setWallet(a.record_id, 100, 150); // 100 chips + 50 bonus chips
  const cases = [
    [60, { chips: 40, total_wallet: 90 }],
    [70, { chips: 0, total_wallet: 20 }],
    [25, WalletError], // more than is left: nothing taken
    [20, { chips: 0, total_wallet: 0 }],
    [-5, WalletError],
    [Number.NaN, WalletError],
  ];
  for (const [amount, expected] of cases) {
    if (expected === WalletError) assert.throws(() => s.debit(a.record_id, amount), WalletError, String(amount));
    else assert.deepEqual(s.debit(a.record_id, amount), expected, String(amount));
  }
  assert.deepEqual(s.credit(a.record_id, 12.345, { winning: 12.345 }), { chips: 12.35, total_wallet: 12.35 });
  assert.equal(s.get(a.record_id).game_winning, 12.35);
});

test('the same seed gives the same accounts, and accounts survive a restart', (t) => {
  const make = (s) => ['a', 'b'].map((d) => s.create({ userType: 'guest', guestDevice: d }));
  const one = make(store(t, 9));
  const two = make(store(t, 9));
  assert.deepEqual(one.map((a) => [a.record_id, a.player_id, a.referral_code, a.profile_url]),
    two.map((a) => [a.record_id, a.player_id, a.referral_code, a.profile_url]));
  assert.deepEqual(one.map((a) => a.player_id), [100001, 100002]);

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-accounts-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const first = new AccountStore(dir, createRng(1));
  const created = first.create({ userType: 'mobile_number', mobileNumber: '9876543210' });
  first.addVerifiedDevice(created.record_id, 'dev-1');
  first.close();
  const reopened = new AccountStore(dir, createRng(1));
  t.after(() => reopened.close());
  assert.equal(reopened.findMobile('9876543210').record_id, created.record_id);
  assert.equal(reopened.isVerifiedDevice(created.record_id, 'dev-1'), true);
  assert.equal(reopened.isVerifiedDevice(created.record_id, 'dev-2'), false);
  // A new account after the restart does not reuse an id.
  assert.equal(reopened.create({ userType: 'guest', guestDevice: 'x' }).player_id, created.player_id + 1);
});
