'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startServer, login, ask } = require('./helpers');
const { parseAmount, paiseText } = require('../lib/lobby/money');
const { parseMultipart } = require('../lib/lobby/multipart');
const { encode } = require('../lib/lobby/qr');
const { encodePng } = require('../lib/png');

function tinyPng(w = 4, h = 3) {
  return encodePng(w, h, Buffer.alloc(w * h * 4, 200));
}

// The form the client sends: one file part "photos", "screenShot.png", image/png.
function upload(url, bytes, { field = 'photos', filename = 'screenShot.png', type = 'image/png' } = {}) {
  const form = new FormData();
  form.append(field, new Blob([bytes], { type }), filename);
  return fetch(`${url}/paymentSSUplolad`, { method: 'POST', body: form });
}

function hasZbar() {
  try {
    execFileSync('zbarimg', ['--version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

test('typed amounts become whole paise or a refusal', () => {
  for (const [typed, paise] of [['500', 50000], [' 500 ', 50000], ['0.5', 50], ['1234.56', 123456], [250, 25000]]) {
    assert.equal(parseAmount(typed), paise, String(typed));
  }
  for (const bad of ['', '  ', 'abc', '-5', '1,000', '1.234', '1e3', '0', '0.00', null, {}, '12345678901']) {
    assert.throws(() => parseAmount(bad), /valid amount|more than 0/, JSON.stringify(bad));
  }
  assert.equal(paiseText(123456), '1234.56');
  assert.equal(paiseText(-5), '-0.05');
  assert.equal(paiseText(700, { sign: true }), '+7.00');
});

test('the log shows payout details by their last four characters', () => {
  const { redact } = require('../lib/log');
  const shown = redact({ account_no: '123456789012', ifsc_code: 'HDFC0001234', bank: { upi_id: 'asha@okicici' }, email: 'a@b.in' });
  assert.deepEqual({ ...shown, bank: { ...shown.bank } }, {
    account_no: '********9012', ifsc_code: '*******1234', bank: { upi_id: '********cici' }, email: 'a@b.in',
  });
});

test('multipart bodies are split into their parts', () => {
  const body = Buffer.from(
    '--XyZ\r\nContent-Disposition: form-data; name="note"\r\n\r\nhi\r\n' +
      '--XyZ\r\nContent-Disposition: form-data; name="photos"; filename="screenShot.png"\r\nContent-Type: image/png\r\n\r\n\x89PNG\r\n\r\n--XyZ--\r\n',
    'latin1',
  );
  const parts = parseMultipart(body, 'multipart/form-data; boundary=XyZ');
  assert.deepEqual(parts.map((p) => [p.name, p.filename, p.contentType]), [['note', null, 'text/plain'], ['photos', 'screenShot.png', 'image/png']]);
  assert.equal(parts[1].data.toString('latin1'), '\x89PNG\r\n');
  assert.throws(() => parseMultipart(body.subarray(0, 60), 'multipart/form-data; boundary=XyZ'), /cut short/);
  assert.throws(() => parseMultipart(body, 'application/json'), /multipart/);
});

test('QR codes carry their text', { skip: !hasZbar() && 'zbarimg is not installed' }, () => {
  const { qrPng } = require('../lib/lobby/qr');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-qr-'));
  try {
    // One text per size class: a single block, several blocks, and the version-information area.
    for (const t of ['upi://pay?pa=tavorin.payments@okaxis&pn=Tavorin%20Casino&cu=INR', 'x'.repeat(110), 'y'.repeat(180)]) {
      const file = path.join(dir, 'q.png');
      fs.writeFileSync(file, qrPng(t, { scale: 4 }));
      const read = execFileSync('zbarimg', ['-q', '--raw', file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
      assert.equal(read.trim(), t);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  assert.equal(encode('x'.repeat(180)).length, 4 * 9 + 17);
});

test('money screens', async (t) => {
  const server = await startServer(['--admin', '--seed', '5']);
  t.after(() => server.stop());
  const admin = async (route, body) => {
    const res = await fetch(`${server.url}/admin/${route}`, { method: 'POST', body: JSON.stringify(body) });
    return { status: res.status, body: await res.json() };
  };

  await t.test('deposit packs per method, and a deposit grows the wallet', async () => {
    const { c, user } = await login(server, 'dev-shop');
    t.after(() => c.close());
    const first = await ask(c, 'DEPOSIT_LISTS', { title: '' });
    assert.equal(first.err, false);
    assert.deepEqual(first.data.titles, ['UPI', 'PAYTM', 'PHONEPE', 'GPAY']);
    assert.equal(first.data.store_details._id, 'store-upi');
    assert.equal(first.data.refferal_code, '');
    const pack = first.data.store_details.stores.find((s) => s.amount === '500');
    assert.deepEqual(pack, { pack_name: 'UPI_500', amount: '500', extra_per: '10' });
    const paytm = await ask(c, 'DEPOSIT_LISTS', { title: 'PAYTM' });
    assert.equal(paytm.data.store_details._id, 'store-paytm');
    assert.equal((await ask(c, 'DEPOSIT_LISTS', { title: 'Cash' })).err, true);

    // A pack of another store, an unknown pack and a bad referral code change nothing.
    for (const bad of [
      { deposit_id: 'store-paytm', plan_id: 'UPI_500', refferal_code: '' },
      { deposit_id: 'store-upi', plan_id: 'UPI_7', refferal_code: '' },
      { deposit_id: 'store-upi', plan_id: 'UPI_500', refferal_code: 'NOPE00' },
      { deposit_id: 'store-upi', plan_id: 'UPI_500', refferal_code: user.refferal_code },
    ]) {
      const res = await ask(c, 'SUCCESS_DEPOSIT', bad);
      assert.equal(res.err, true, JSON.stringify(bad));
    }
    const ok = await ask(c, 'SUCCESS_DEPOSIT', { deposit_id: 'store-upi', plan_id: 'UPI_500', refferal_code: '' });
    assert.equal(ok.err, false, ok.msg);
    assert.deepEqual(ok.data.stores, [pack]);
    const wallet = await c.next('UPDATED_WALLET');
    // The pack's 500 is playable, its 10 % comes as bonus chips.
    assert.deepEqual(wallet.data, { chips: 10500, total_wallet: 10550 });
  });

  await t.test('a referral code typed with a deposit binds the player once', async () => {
    const { c: owner, user: o } = await login(server, 'dev-referrer');
    owner.close();
    const { c } = await login(server, 'dev-referred');
    t.after(() => c.close());
    const ok = await ask(c, 'SUCCESS_DEPOSIT', { deposit_id: 'store-upi', plan_id: 'UPI_100', refferal_code: o.refferal_code });
    assert.equal(ok.err, false, ok.msg);
    assert.equal((await ask(c, 'DEPOSIT_LISTS', { title: '' })).data.refferal_code, o.refferal_code);
  });

  await t.test('support rows and the payee details with real QR pictures', async () => {
    const { c } = await login(server, 'dev-payee');
    t.after(() => c.close());
    assert.equal((await ask(c, 'SUPPORTS', null)).data.lists.length, 2);
    const info = (await ask(c, 'MANUAL_PAYMENT_INFO', null)).data;
    assert.match(info.bank_info.ifsc_code, /^[A-Z]{4}0[A-Z0-9]{6}$/);
    for (const p of [info.qr_code_url, info.crypto_qr_code_url]) {
      const res = await fetch(`${server.url}/files/${p}`);
      assert.equal(res.status, 200, p);
      assert.equal(res.headers.get('content-type'), 'image/png');
    }
  });

  await t.test('a screenshot upload is stored under its own name and claimed by a manual payment', async () => {
    const { c } = await login(server, 'dev-manual');
    t.after(() => c.close());
    const png = tinyPng();
    const res = await upload(server.url, png, { filename: '../../evil.png' });
    assert.equal(res.status, 200);
    const { image } = await res.json();
    assert.match(image, /^payments\/[0-9a-f]{32}\.png$/);
    assert.deepEqual(fs.readFileSync(path.join(server.data, 'files', image)), png);
    assert.ok(!fs.existsSync(path.join(server.data, 'evil.png')));
    assert.equal((await fetch(`${server.url}/files/${image}`)).status, 200);

    // Only PNG or JPEG in the field "photos", and not too large.
    assert.equal((await upload(server.url, Buffer.from('GIF89a not a screenshot'))).status, 415);
    assert.equal((await upload(server.url, png, { field: 'other' })).status, 400);
    assert.equal((await upload(server.url, Buffer.alloc(6 * 1024 * 1024, 1))).status, 413);
    const jpeg = await upload(server.url, Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a, 0x46]), { type: 'image/jpeg' });
    assert.match((await jpeg.json()).image, /\.jpg$/);

    const pay = { ss_url: image, deposit_id: 'store-upi', plan_id: 'UPI_500', referal_code: '', amount: '500' };
    assert.equal((await ask(c, 'MANUAL_PAYMENT', { ...pay, amount: '550' })).err, true);
    assert.equal((await ask(c, 'MANUAL_PAYMENT', { ...pay, ss_url: 'payments/0000.png' })).err, true);
    const ok = await ask(c, 'MANUAL_PAYMENT', pay);
    assert.equal(ok.err, false, ok.msg);
    assert.equal(ok.data.status, 'Pending');
    assert.equal((await ask(c, 'MANUAL_PAYMENT', pay)).err, true, 'a screenshot proves one payment');
    const records = await ask(c, 'RECORDS', { filter: 'deposit', page: 1 });
    assert.deepEqual(records.data.record_lists.map((r) => [r.amount, r.status]), [['500.00', 'Pending (manual)']]);

    // Nothing is credited until the operator approves it, then once.
    assert.equal(c.received.some((e) => e.en === 'UPDATED_WALLET'), false);
    const approved = await admin('manual_payment', { deposit_id: Number(ok.data.deposit_id), approve: true });
    assert.equal(approved.body.status, 'Success');
    assert.deepEqual((await c.next('UPDATED_WALLET')).data, { chips: 10500, total_wallet: 10550 });
    assert.equal((await admin('manual_payment', { deposit_id: Number(ok.data.deposit_id), approve: true })).status, 409);
  });

  await t.test('withdrawals: accounts, the withdrawable limit, and a refusal that changes nothing', async () => {
    const { c } = await login(server, 'dev-withdraw');
    t.after(() => c.close());
    let info = (await ask(c, 'WITHDRAW_INFO', { type: 'bank' })).data;
    assert.deepEqual([info.type, info.chips, info.withdrawable_chips, info.bank_info.account_no], ['bank', 10000, 0, '']);
    assert.equal((await ask(c, 'WITHDRAW_PLACE', { via_withdraw: 'bank', amount: '200' })).msg, 'Please add a bank account first');

    const bank = { account_no: '123456789012', bank_user_name: 'Asha Rao', ifsc_code: 'hdfc0001234', bank_name: 'HDFC Bank', email: 'asha@example.com' };
    for (const [key, bad] of [['account_no', '12ab'], ['ifsc_code', 'HDFC1234'], ['email', 'asha@'], ['bank_user_name', '']]) {
      const res = await ask(c, 'BANK_ADD', { ...bank, [key]: bad });
      assert.equal(res.err, true, key);
    }
    assert.equal((await ask(c, 'BANK_ADD', bank)).data.msg, 'Bank account saved');
    assert.equal((await ask(c, 'UPI_ADD', { name: 'Asha Rao', upi_id: 'asha@', mobile: '9876543210' })).err, true);
    for (const [mobile, refused] of [['+91 98765 43210', false], ['919876543210', false], ['09876543210', false],
      ['+91 98765 4321', true], ['98765432101', true], ['5876543210', true]]) {
      const res = await ask(c, 'UPI_ADD', { name: 'Asha Rao', upi_id: 'asha.rao@okicici', mobile });
      assert.equal(res.err, refused, mobile);
    }
    assert.equal((await ask(c, 'UPI_ADD', { name: 'Asha Rao', upi_id: 'asha.rao@okicici', mobile: '9876543210' })).err, false);
    info = (await ask(c, 'WITHDRAW_INFO', { type: 'bank' })).data;
    assert.deepEqual([info.bank_info.account_no, info.bank_info.bank_name, info.bank_info.ifsc_code], ['123456789012', 'HDFC Bank', 'HDFC0001234']);
    assert.equal((await ask(c, 'WITHDRAW_INFO', { type: 'upi' })).data.upi_info.upi_id, 'asha.rao@okicici');

    // The start chips are not withdrawable: only deposits (and winnings) are.
    await ask(c, 'SUCCESS_DEPOSIT', { deposit_id: 'store-upi', plan_id: 'UPI_500', refferal_code: '' });
    await c.next('UPDATED_WALLET');
    for (const amount of ['500.01', '  ', 'abc', '50']) {
      const res = await ask(c, 'WITHDRAW_PLACE', { via_withdraw: 'bank', amount });
      assert.equal(res.err, true, amount);
    }
    assert.equal((await ask(c, 'WITHDRAW_PLACE', { via_withdraw: 'bank', amount: '500.01' })).msg, 'You can withdraw at most Rs.500.00');
    info = (await ask(c, 'WITHDRAW_INFO', { type: 'bank' })).data;
    assert.deepEqual([info.chips, info.withdrawable_chips], [10500, 500]);

    const placed = await ask(c, 'WITHDRAW_PLACE', { via_withdraw: 'upi', amount: '200.50' });
    assert.equal(placed.err, false, placed.msg);
    assert.match(placed.data.msg, /200\.50/);
    assert.deepEqual((await c.next('UPDATED_WALLET')).data, { chips: 10299.5, total_wallet: 10349.5 });
    info = (await ask(c, 'WITHDRAW_INFO', { type: 'upi' })).data;
    assert.deepEqual([info.chips, info.withdrawable_chips], [10299.5, 299.5]);

    // Rejected by the operator: the chips come back.
    const rejected = await admin('withdraw', { withdraw_id: Number(placed.data.withdraw_id), approve: false });
    assert.equal(rejected.body.status, 'Rejected');
    assert.deepEqual((await c.next('UPDATED_WALLET')).data, { chips: 10500, total_wallet: 10550 });
    const rows = (await ask(c, 'RECORDS', { filter: 'withdraw', page: 1 })).data.record_lists;
    assert.deepEqual(rows.map((r) => [r.trnx_amount, r.trnx_type_txt]), [['200.50', 'UPI asha.rao@okicici: Rejected']]);
  });

  await t.test('the safe moves chips both ways and the total stays to the paisa', async () => {
    const { c } = await login(server, 'dev-safe');
    t.after(() => c.close());
    assert.deepEqual((await ask(c, 'SAFE_INFO', null)).data, { chips: 10000, safe_wallet: 0 });
    const moves = [['SAFE_TAKE_IN', 'take_in_amount', '1234.56'], ['SAFE_TAKE_OUT', 'take_out_amount', '0.56'], ['SAFE_TAKE_IN', 'take_in_amount', '0.01']];
    for (const [en, key, amount] of moves) {
      const res = await ask(c, en, { [key]: amount });
      assert.equal(res.err, false, res.msg);
      assert.equal(Math.round((res.data.chips + res.data.safe_wallet) * 100), 1000000);
      await c.next('UPDATED_WALLET');
    }
    assert.deepEqual((await ask(c, 'SAFE_INFO', null)).data, { chips: 8765.99, safe_wallet: 1234.01 });
    for (const [en, key, amount] of [['SAFE_TAKE_OUT', 'take_out_amount', '1234.02'], ['SAFE_TAKE_IN', 'take_in_amount', '8766'], ['SAFE_TAKE_IN', 'take_in_amount', '']]) {
      assert.equal((await ask(c, en, { [key]: amount })).err, true, `${en} ${amount}`);
    }
    assert.equal((await ask(c, 'SAFE_TAKE_OUT', { take_out_amount: '1234.01' })).data.chips, 10000);
    const other = (await ask(c, 'RECORDS', { filter: 'other', page: 1 })).data;
    assert.deepEqual(other.record_lists.map((r) => r.trnx_amount), ['+1234.01', '-0.01', '+0.56', '-1234.56']);
    assert.equal(other.record_lists[0].trnx_type_txt, 'Taken out of the safe');
  });

  await t.test('records come in pages of ten, newest first', async () => {
    const { c } = await login(server, 'dev-records');
    t.after(() => c.close());
    for (let i = 1; i <= 12; i++) {
      await ask(c, 'SAFE_TAKE_IN', { take_in_amount: String(i) });
      await c.next('UPDATED_WALLET');
    }
    const p1 = (await ask(c, 'RECORDS', { filter: 'other', page: 1 })).data;
    assert.deepEqual([p1.total_page, p1.page, p1.filter, p1.record_lists.length], [2, 1, 'other', 10]);
    assert.equal(p1.record_lists[0].trnx_amount, '-12.00');
    const p2 = (await ask(c, 'RECORDS', { filter: 'other', page: 2 })).data;
    assert.deepEqual(p2.record_lists.map((r) => r.trnx_amount), ['-2.00', '-1.00']);
    assert.equal((await ask(c, 'RECORDS', { filter: 'other', page: 9 })).data.page, 2);
    assert.deepEqual((await ask(c, 'RECORDS', { filter: 'deposit', page: 1 })).data, { total_page: 1, page: 1, filter: 'deposit', record_lists: [] });
    assert.equal((await ask(c, 'RECORDS', { filter: 'bonus', page: 1 })).err, true);
  });

});
