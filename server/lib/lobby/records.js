'use strict';

const { RequestError } = require('../realtime');
const { dataObject } = require('./fields');
const { moneyStore } = require('./money_store');
const { paiseText, recordDate } = require('./money');

// The player's transaction records, page by page: deposits, withdrawals, and the other transactions
// (safe moves and every finished game round).

const PER_PAGE = 10;

const GAME_NAMES = { dragon_tiger: 'Dragon Tiger', roulette: 'Roulette', crash_game: 'Crash', slot: 'Slots', slots: 'Slots' };

function gameName(type) {
  return GAME_NAMES[type] || String(type).replace(/_/g, ' ').replace(/\b\w/g, (c) => c.toUpperCase());
}

function withdrawText(row) {
  return `${row.via === 'bank' ? 'Bank' : 'UPI'} ${row.payee}: ${row.status}`;
}

function otherText(row) {
  if (row.source !== 'round') return row.type_txt;
  if (row.state === 'refunded') return `${gameName(row.game_type)}: stake refunded`;
  return `${gameName(row.game_type)}: ${row.amount > 0 ? 'won' : row.amount < 0 ? 'lost' : 'even'}`;
}

function install(ctx) {
  const money = moneyStore(ctx);

  ctx.on('RECORDS', (req) => {
    const data = dataObject(req.data);
    const filter = String(data.filter ?? '');
    if (!['deposit', 'withdraw', 'other'].includes(filter)) throw new RequestError('Unknown record type');
    const asked = Number(data.page ?? 1);
    if (!Number.isInteger(asked) || asked < 1) throw new RequestError('Invalid page');
    const p = money.page(req.user.record_id, filter, asked, PER_PAGE);
    let lists;
    if (filter === 'deposit') {
      lists = p.rows.map((r) => ({
        create_date: recordDate(r.created_at),
        amount: paiseText(r.amount),
        status: r.kind === 'manual' ? `${r.status} (manual)` : r.status,
        pack_name: r.pack_name,
        bonus: paiseText(r.bonus),
      }));
    } else if (filter === 'withdraw') {
      lists = p.rows.map((r) => ({ create_date: recordDate(r.created_at), trnx_amount: paiseText(r.amount), trnx_type_txt: withdrawText(r) }));
    } else {
      lists = p.rows.map((r) => ({
        create_date: recordDate(r.created_at),
        trnx_amount: paiseText(r.amount, { sign: true }),
        trnx_type_txt: otherText(r),
      }));
    }
    req.reply({ total_page: p.total, page: p.page, filter, record_lists: lists });
  });
}

module.exports = install;
module.exports.PER_PAGE = PER_PAGE;
