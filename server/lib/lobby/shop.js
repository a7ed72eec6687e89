'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const { RequestError } = require('../realtime');
const { readBody, HttpError } = require('../http');
const { createRateLimiter, addressKey } = require('../ratelimit');
const { dataObject, text } = require('./fields');
const { parseMultipart } = require('./multipart');
const { qrPng } = require('./qr');
const { moneyStore } = require('./money_store');
const { paiseText, toRupees } = require('./money');

// The shop: deposit packs per payment method, the direct deposit, the support contacts, and the
// manual payment (the operator's payee details with their QR codes, the screenshot upload and the
// payment report, kept pending until the operator looks at it).

// Each payment method is a store of packs. "amount" is whole rupees and "extra_per" the bonus in
// percent, both as texts; every bonus here is a whole number of rupees.
const METHODS = [
  { title: 'UPI', _id: 'store-upi', packs: [['100', '0'], ['300', '5'], ['500', '10'], ['1000', '10'], ['2000', '15'], ['5000', '20'], ['10000', '25']] },
  { title: 'PAYTM', _id: 'store-paytm', packs: [['200', '0'], ['500', '10'], ['1000', '10'], ['2500', '12'], ['5000', '20']] },
  { title: 'PHONEPE', _id: 'store-phonepe', packs: [['100', '0'], ['500', '10'], ['1500', '10'], ['3000', '15']] },
  { title: 'GPAY', _id: 'store-gpay', packs: [['500', '10'], ['1000', '10'], ['2000', '15'], ['4000', '20'], ['8000', '25']] },
].map((m) => ({
  title: m.title,
  _id: m._id,
  stores: m.packs.map(([amount, extra]) => ({ pack_name: `${m.title}_${amount}`, amount, extra_per: extra })),
}));

const SUPPORT = [
  { title: 'Telegram Personal Support', link: 'https://t.me/tavorin_support' },
  { title: 'Telegram Group', link: 'https://t.me/+tavorin_players' },
];

// The operator's payee details: the development server takes no money, but the codes are real
// QR codes of these texts, so a phone reads them.
const PAYEE = {
  bank_info: { account_number: '50200012345678', bank_name: 'HDFC Bank', ifsc_code: 'HDFC0001234', user_name: 'Tavorin Gaming Pvt Ltd' },
  upi_id: 'tavorin.payments@okaxis',
  crypto_id: 'TQ7pZk2Lw3bV9hXr5cN8mD4fJ6gY1sA2eU',
};
const QR_UPI = 'qr/upi.png';
const QR_CRYPTO = 'qr/crypto.png';

const UPLOAD_LIMIT = 5 * 1024 * 1024;
const UPLOAD_DIR = 'payments';

function methodByTitle(title) {
  if (!title) return METHODS[0];
  return METHODS.find((m) => m.title.toLowerCase() === String(title).trim().toLowerCase()) || null;
}

/** The store and pack a deposit names, refused when either is unknown. */
function packOf(depositId, planId) {
  const method = METHODS.find((m) => m._id === depositId);
  if (!method) throw new RequestError('Please choose a payment method');
  const pack = method.stores.find((s) => s.pack_name === planId);
  if (!pack) throw new RequestError('Please choose a pack');
  const amount = Number(pack.amount) * 100;
  // Whole rupees times a whole percent: exact in paise.
  const bonus = (amount * Number(pack.extra_per)) / 100;
  return { method, pack, amount, bonus };
}

/** PNG or JPEG by their signatures, with the picture's size read from its header. */
function pictureKind(data) {
  if (data.length > 24 && data.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))) {
    if (data.subarray(12, 16).toString('latin1') !== 'IHDR') return null;
    const w = data.readUInt32BE(16);
    const h = data.readUInt32BE(20);
    return w > 0 && h > 0 && w <= 8192 && h <= 8192 ? { type: 'image/png', ext: '.png' } : null;
  }
  if (data.length > 4 && data[0] === 0xff && data[1] === 0xd8 && data[2] === 0xff) return { type: 'image/jpeg', ext: '.jpg' };
  return null;
}

function install(ctx) {
  const { accounts, log } = ctx;
  const money = moneyStore(ctx);
  const uploads = createRateLimiter({ burst: 20, perMinute: 10 });
  const uploadDir = path.join(ctx.filesDir, UPLOAD_DIR);
  fs.mkdirSync(uploadDir, { recursive: true });

  ctx.pictures.add(`/files/${QR_UPI}`, () => qrPng(`upi://pay?pa=${PAYEE.upi_id}&pn=Tavorin%20Casino&cu=INR`));
  ctx.pictures.add(`/files/${QR_CRYPTO}`, () => qrPng(PAYEE.crypto_id));

  function referrerCode(account) {
    const ref = account.referred_by ? accounts.get(account.referred_by) : null;
    return ref ? ref.referral_code : '';
  }

  // A code typed with a deposit binds the player to its owner, once. A player already bound keeps
  // the binding whatever is typed.
  function referrerFor(account, code) {
    if (account.referred_by || !code) return null;
    const owner = accounts.findByReferral(code.trim());
    if (!owner || owner.record_id === account.record_id) throw new RequestError('Invalid referral code');
    return owner.record_id;
  }

  ctx.on('DEPOSIT_LISTS', (req) => {
    const data = dataObject(req.data);
    const method = methodByTitle(text(data, 'title', { max: 40 }));
    if (!method) throw new RequestError('This payment method is not available');
    req.reply({
      refferal_code: referrerCode(req.user),
      store_details: { _id: method._id, title: method.title, stores: method.stores },
      titles: METHODS.map((m) => m.title),
    });
  });

  ctx.on('SUCCESS_DEPOSIT', (req) => {
    const data = dataObject(req.data);
    const { method, pack, amount, bonus } = packOf(text(data, 'deposit_id', { max: 64 }), text(data, 'plan_id', { max: 64 }));
    const code = text(data, 'refferal_code', { max: 20, label: 'referral code' });
    const d = money.creditDeposit({
      recordId: req.user.record_id, method: method.title, storeId: method._id, packName: pack.pack_name, amount, bonus,
      referrerId: referrerFor(req.user, code), referralCode: code,
    });
    const wallet = accounts.balance(req.user.record_id);
    log.info(`deposit ${d.deposit_id}: ${req.user.player_id} bought ${pack.pack_name} (${paiseText(amount)} + ${paiseText(bonus)})`);
    req.reply({ stores: [pack], deposit_id: String(d.deposit_id), ...wallet }, 'Deposit successful');
    ctx.pushUser(req.user.record_id, 'UPDATED_WALLET', wallet);
  });

  ctx.on('SUPPORTS', (req) => {
    req.reply({ lists: SUPPORT });
  });

  ctx.on('MANUAL_PAYMENT_INFO', (req) => {
    req.reply({ ...PAYEE, qr_code_url: QR_UPI, crypto_qr_code_url: QR_CRYPTO });
  });

  ctx.on('MANUAL_PAYMENT', (req) => {
    const data = dataObject(req.data);
    const ss = text(data, 'ss_url', { required: true, max: 200, label: 'screenshot' });
    const { method, pack, amount, bonus } = packOf(text(data, 'deposit_id', { max: 64 }), text(data, 'plan_id', { max: 64 }));
    // The amount is the pack's, as the shop showed it: anything else is a client out of step.
    const typed = text(data, 'amount', { required: true, max: 20 });
    if (!/^\d{1,10}(\.\d{1,2})?$/.test(typed) || Math.round(Number(typed) * 100) !== amount) {
      throw new RequestError('The amount does not match the chosen pack');
    }
    const upload = money.upload(ss.replace(/^.*?(?=payments\/)/, ''));
    if (!upload) throw new RequestError('Please upload the payment screenshot again');
    const code = text(data, 'referal_code', { max: 20, label: 'referral code' });
    const d = money.addManualPayment({
      recordId: req.user.record_id, method: method.title, storeId: method._id, packName: pack.pack_name, amount, bonus,
      ssName: upload.name, referrerId: referrerFor(req.user, code), referralCode: code,
    });
    log.info(`manual payment ${d.deposit_id}: ${req.user.player_id} reports ${pack.pack_name} with ${upload.name}, pending`);
    req.reply({ deposit_id: String(d.deposit_id), status: d.status }, 'Your payment was received and will be credited once it is checked');
  });

  // The screenshot upload comes without the socket's login: it is bounded by size and per address,
  // and the file is claimed by the player's "MANUAL_PAYMENT" afterwards.
  ctx.http.route('POST', '/paymentSSUplolad', async ({ req, res }) => {
    const address = req.socket.remoteAddress;
    if (!uploads.take(addressKey(address)).ok) throw new HttpError(429, 'too many uploads, please wait a minute');
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > UPLOAD_LIMIT) throw new HttpError(413, 'the picture is too large');
    const body = await readBody(req, UPLOAD_LIMIT);
    const part = parseMultipart(body, req.headers['content-type']).find((p) => p.name === 'photos' && p.filename !== null);
    if (!part) throw new HttpError(400, 'expected a file in the field "photos"');
    const kind = pictureKind(part.data);
    if (!kind) throw new HttpError(415, 'only PNG and JPEG pictures are accepted');
    // The name is ours: nothing the client sent reaches the file system.
    const name = `${UPLOAD_DIR}/${crypto.randomBytes(16).toString('hex')}${kind.ext}`;
    await fs.promises.writeFile(path.join(ctx.filesDir, name), part.data, { flag: 'wx' });
    money.addUpload(name, part.data.length, kind.type, String(address));
    log.info(`payment screenshot ${name} (${part.data.length} bytes, ${kind.type}) from ${address}`);
    ctx.http.sendJson(res, 200, { image: name });
  });

  ctx.admin.route('POST', '/admin/manual_payment', (body) => {
    const id = Number(body.deposit_id);
    if (!Number.isInteger(id) || typeof body.approve !== 'boolean') throw new HttpError(400, 'deposit_id and approve are required');
    let d;
    try {
      d = money.settleManualPayment(id, body.approve);
    } catch (e) {
      if (e instanceof RequestError) throw new HttpError(409, e.message);
      throw e;
    }
    if (d.status === 'Success') ctx.wallet.notify(d.record_id);
    return { deposit_id: d.deposit_id, status: d.status, amount: toRupees(d.amount), bonus: toRupees(d.bonus) };
  });
}

module.exports = install;
module.exports.METHODS = METHODS;
module.exports.packOf = packOf;
module.exports.pictureKind = pictureKind;
