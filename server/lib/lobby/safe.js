'use strict';

const { dataObject } = require('./fields');
const { moneyStore } = require('./money_store');
const { parseAmount, toRupees } = require('./money');

// The safe: a second balance beside the playable chips. Chips in the safe cannot be staked; a move
// in either direction is one transaction, so the two balances always add up to what they held.

function install(ctx) {
  const money = moneyStore(ctx);

  function reply(req, chips, safe) {
    req.reply({ chips: toRupees(chips), safe_wallet: toRupees(safe) });
  }

  ctx.on('SAFE_INFO', (req) => {
    const w = money.walletPaise(req.user.record_id);
    reply(req, w.chips, w.safe);
  });

  for (const [en, key, into] of [['SAFE_TAKE_IN', 'take_in_amount', true], ['SAFE_TAKE_OUT', 'take_out_amount', false]]) {
    ctx.on(en, (req) => {
      const amount = parseAmount(dataObject(req.data)[key]);
      const { chips, safe } = money.moveSafe(req.user.record_id, amount, into);
      reply(req, chips, safe);
      ctx.wallet.notify(req.user.record_id);
    });
  }
}

module.exports = install;
