'use strict';

const { RequestError } = require('../realtime');
const { HttpError } = require('../http');
const { dataObject, text } = require('./fields');
const { moneyStore } = require('./money_store');
const { parseAmount, paiseText, toRupees, lastFour } = require('./money');

// Withdrawals and the payout accounts they go to. The client passes every entry on as typed, so all
// the checks are here. A withdrawal takes the chips out of the wallet at once and stays pending
// until the operator pays it (or rejects it, which gives the chips back).

const MIN_WITHDRAW = 100 * 100; // paise

const ACCOUNT_NO = /^\d{9,18}$/;
const IFSC = /^[A-Z]{4}0[A-Z0-9]{6}$/;
const EMAIL = /^[^\s@]{1,64}@[^\s@]{1,190}\.[^\s@]{2,63}$/;
const UPI_ID = /^[a-zA-Z0-9._-]{2,64}@[a-zA-Z][a-zA-Z0-9]{1,63}$/;
const MOBILE = /^[6-9]\d{9}$/;
// A number is typed as it is written or pasted ("+91 98765 43210", "098765
// 43210"): the country code or trunk prefix goes, never a digit of the number.
function tenDigitMobile(typed) {
  let s = typed.replace(/[ -]/g, '');
  if (s.startsWith('+91')) s = s.slice(3);
  else if (s.length === 12 && s.startsWith('91')) s = s.slice(2);
  else if (s.length === 11 && s.startsWith('0')) s = s.slice(1);
  return s;
}
const NAME = /^[\p{L}][\p{L} .'-]{1,59}$/u;

function kindOf(value) {
  const kind = String(value ?? '').trim().toLowerCase();
  if (kind !== 'bank' && kind !== 'upi') throw new RequestError('Please choose bank or UPI');
  return kind;
}

function validBankAccount(data) {
  const account = {
    account_no: text(data, 'account_no', { max: 40, label: 'account number' }).trim(),
    bank_user_name: text(data, 'bank_user_name', { max: 80, label: 'account holder name' }).trim(),
    ifsc_code: text(data, 'ifsc_code', { max: 20, label: 'IFSC code' }).trim().toUpperCase(),
    bank_name: text(data, 'bank_name', { max: 80, label: 'bank name' }).trim(),
    email: text(data, 'email', { max: 254, label: 'e-mail' }).trim(),
  };
  if (!ACCOUNT_NO.test(account.account_no)) throw new RequestError('Please enter a valid account number (9 to 18 digits)');
  if (!NAME.test(account.bank_user_name)) throw new RequestError('Please enter the account holder name');
  if (!IFSC.test(account.ifsc_code)) throw new RequestError('Please enter a valid IFSC code (like HDFC0001234)');
  if (!NAME.test(account.bank_name)) throw new RequestError('Please enter the bank name');
  if (!EMAIL.test(account.email)) throw new RequestError('Please enter a valid e-mail address');
  return account;
}

function validUpiAccount(data) {
  const account = {
    name: text(data, 'name', { max: 80, label: 'name' }).trim(),
    upi_id: text(data, 'upi_id', { max: 130, label: 'UPI id' }).trim(),
    mobile: tenDigitMobile(text(data, 'mobile', { max: 20, label: 'mobile number' })),
  };
  if (!NAME.test(account.name)) throw new RequestError('Please enter the name of the UPI account');
  if (!UPI_ID.test(account.upi_id)) throw new RequestError('Please enter a valid UPI id (like name@bank)');
  if (!MOBILE.test(account.mobile)) throw new RequestError('Please enter a valid 10-digit mobile number');
  return account;
}

function install(ctx) {
  const { log } = ctx;
  const money = moneyStore(ctx);

  ctx.on('WITHDRAW_INFO', (req) => {
    const kind = kindOf(dataObject(req.data).type);
    const { chips, withdrawable } = money.withdrawable(req.user.record_id);
    const bank = money.payoutAccount(req.user.record_id, 'bank');
    const upi = money.payoutAccount(req.user.record_id, 'upi');
    req.reply({
      type: kind,
      chips: toRupees(chips),
      withdrawable_chips: toRupees(withdrawable),
      min_withdraw: toRupees(MIN_WITHDRAW),
      bank_info: bank
        ? { account_no: bank.account_no, bank_name: bank.bank_name, bank_user_name: bank.bank_user_name, ifsc_code: bank.ifsc_code }
        : { account_no: '', bank_name: '' },
      upi_info: upi ? { upi_id: upi.upi_id, name: upi.name } : {},
    });
  });

  ctx.on('WITHDRAW_PLACE', (req) => {
    const data = dataObject(req.data);
    const via = kindOf(data.via_withdraw);
    const amount = parseAmount(data.amount);
    if (amount < MIN_WITHDRAW) throw new RequestError(`The smallest withdrawal is Rs.${paiseText(MIN_WITHDRAW)}`);
    const account = money.payoutAccount(req.user.record_id, via);
    if (!account) throw new RequestError(via === 'bank' ? 'Please add a bank account first' : 'Please add a UPI id first');
    const payee = via === 'bank' ? `${account.bank_name} ${lastFour(account.account_no)}` : account.upi_id;
    const w = money.placeWithdrawal(req.user.record_id, via, amount, payee);
    log.info(`withdrawal ${w.withdraw_id}: ${req.user.player_id} asks ${paiseText(amount)} to ${via} ${lastFour(via === 'bank' ? account.account_no : account.upi_id)}`);
    const wallet = ctx.accounts.balance(req.user.record_id);
    req.reply(
      { msg: `Your withdrawal of Rs.${paiseText(amount)} was placed and will be paid shortly`, withdraw_id: String(w.withdraw_id), ...wallet },
      'Withdrawal placed',
    );
    ctx.pushUser(req.user.record_id, 'UPDATED_WALLET', wallet);
  });

  ctx.on('BANK_ADD', (req) => {
    const account = validBankAccount(dataObject(req.data));
    money.savePayoutAccount(req.user.record_id, 'bank', account);
    log.info(`bank account ${lastFour(account.account_no)} saved for ${req.user.player_id}`);
    req.reply({ msg: 'Bank account saved' }, 'Bank account saved');
  });

  ctx.on('UPI_ADD', (req) => {
    const account = validUpiAccount(dataObject(req.data));
    money.savePayoutAccount(req.user.record_id, 'upi', account);
    log.info(`UPI id ${lastFour(account.upi_id)} saved for ${req.user.player_id}`);
    req.reply({ msg: 'UPI id saved' }, 'UPI id saved');
  });

  ctx.admin.route('POST', '/admin/withdraw', (body) => {
    const id = Number(body.withdraw_id);
    if (!Number.isInteger(id) || typeof body.approve !== 'boolean') throw new HttpError(400, 'withdraw_id and approve are required');
    let w;
    try {
      w = money.settleWithdrawal(id, body.approve);
    } catch (e) {
      if (e instanceof RequestError) throw new HttpError(409, e.message);
      throw e;
    }
    if (w.status === 'Rejected') ctx.wallet.notify(w.record_id);
    return { withdraw_id: w.withdraw_id, status: w.status, amount: toRupees(w.amount) };
  });
}

module.exports = install;
module.exports.validBankAccount = validBankAccount;
module.exports.validUpiAccount = validUpiAccount;
