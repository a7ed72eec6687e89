'use strict';

const { engageStore } = require('./engage_store');
const { money } = require('../accounts');

// The ranking of the richest players: the hundred largest wallets (playable and bonus chips together),
// blocked accounts left out, and the asking player's own line when they are not among them.

const LIST_SIZE = 100;

function install(ctx) {
  const { db } = engageStore(ctx);
  const top = db.prepare(`SELECT record_id, user_name, profile_url, vip_level, chips + bonus_chips AS wallet FROM accounts
    WHERE is_blocked = 0 ORDER BY wallet DESC, player_id ASC LIMIT ?`);

  ctx.on('RANK_LISTS', (req) => {
    const me = req.user;
    const rows = top.all(LIST_SIZE);
    const inList = rows.some((r) => r.record_id === me.record_id);
    req.reply({
      rank_lists: rows.map((r) => ({
        _id: r.record_id,
        user_name: r.user_name,
        chips: money(r.wallet),
        profile_url: r.profile_url,
        level: r.vip_level,
      })),
      user_in_list: inList,
      user_info: {
        user_name: me.user_name,
        chips: money(me.chips + me.bonus_chips),
        profile_url: me.profile_url,
        level: me.vip_level,
      },
    });
  });
}

module.exports = install;
module.exports.LIST_SIZE = LIST_SIZE;
