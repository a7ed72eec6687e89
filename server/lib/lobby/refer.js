'use strict';

const { RequestError } = require('../realtime');
const { dataObject } = require('./fields');
const { recordDate } = require('./money');
const { engageStore, dayKey, weekKey, addDays, plainRupees } = require('./engage_store');

// Refer and earn. A player who joins with someone's referral code (at the phone login, or typed with
// a deposit) is that player's referral from then on. The referrer earns REFER_PERCENT of every
// successful deposit of each referral, counted on the day the deposit succeeded, and collects what
// has been earned and not yet collected with "REFER_BONUS_CLAIM" (to the bonus chips). Earnings are
// computed from the deposits themselves, so they always match them; a share is rounded down to the
// paisa, per deposit.

const REFER_PERCENT = 5;
const RULES_IMAGE = 'images/refer/rules.png';

const share = (paise) => Math.floor((paise * REFER_PERCENT) / 100);

/** "Week 52, 2026" from "2026-W52". */
function weekText(key) {
  const [year, week] = key.split('-W');
  return `Week ${Number(week)}, ${year}`;
}

/** "24 Dec 2026" for a day key. */
function dayText(key) {
  const [y, m, d] = key.split('-').map(Number);
  const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
  return `${String(d).padStart(2, '0')} ${months[m - 1]} ${y}`;
}

function pageOf(data) {
  const page = Number(dataObject(data).page ?? 1);
  if (!Number.isInteger(page) || page < 1) throw new RequestError('Invalid page');
  return page;
}

function install(ctx) {
  const store = engageStore(ctx);
  const { db } = store;
  const q = {
    referrals: db.prepare('SELECT record_id, player_id, user_name, created_at FROM accounts WHERE referred_by = ? ORDER BY player_id'),
    count: db.prepare('SELECT COUNT(*) AS n FROM accounts WHERE referred_by = ?'),
    // Successful deposits of a player's referrals, with the day they succeeded.
    earnings: db.prepare(`SELECT d.record_id, d.amount, COALESCE(d.settled_at, d.created_at) AS at FROM deposits d
      JOIN accounts a ON a.record_id = d.record_id WHERE a.referred_by = ? AND d.status = 'Success'`),
    claimed: db.prepare('SELECT COALESCE(SUM(amount), 0) AS s FROM refer_claims WHERE record_id = ?'),
    claims: db.prepare('SELECT * FROM refer_claims WHERE record_id = ? ORDER BY claim_id DESC LIMIT 10 OFFSET ?'),
    claimCount: db.prepare('SELECT COUNT(*) AS n FROM refer_claims WHERE record_id = ?'),
    insertClaim: db.prepare('INSERT INTO refer_claims (record_id, amount, week, created_at) VALUES (?, ?, ?, ?)'),
  };

  /** Each earning of a referrer: { from (referral's record id), day (key), amount (paise) }. */
  function earnings(recordId) {
    return q.earnings.all(recordId).map((e) => ({ from: e.record_id, day: dayKey(new Date(e.at)), amount: share(e.amount) }));
  }

  function summary(recordId) {
    const all = earnings(recordId);
    const today = dayKey(store.now());
    const yesterday = dayKey(addDays(store.now(), -1));
    const sumOf = (list) => list.reduce((s, e) => s + e.amount, 0);
    const total = sumOf(all);
    return {
      all,
      today: sumOf(all.filter((e) => e.day === today)),
      yesterday: sumOf(all.filter((e) => e.day === yesterday)),
      claimable: Math.max(0, total - q.claimed.get(recordId).s),
    };
  }

  ctx.on('REFER_INFO', (req) => {
    const a = req.user;
    const download = `${ctx.urls.base()}download`;
    const text = `Tavorin is the most popular and trusted game.\nUse referalCode=${a.referral_code} Download now and get bonus. ${download}`;
    req.reply({
      refferal_code: a.referral_code,
      user_counter: String(q.count.get(a.record_id).n),
      date: dayText(dayKey(new Date(a.created_at))),
      refer_info: {
        whatsapp_link: `https://api.whatsapp.com/send?text=${encodeURIComponent(text)}`,
        facebook_link: `https://www.facebook.com/sharer/sharer.php?u=${encodeURIComponent(download)}`,
      },
    });
  });

  ctx.on('REFER_RULE_INFO', (req) => {
    const id = req.user.record_id;
    const s = summary(id);
    req.reply({
      user_counter: String(q.count.get(id).n),
      yesterday_bonus: plainRupees(s.yesterday),
      bonus: plainRupees(s.claimable),
      refer_percent: String(REFER_PERCENT),
      rules_image: RULES_IMAGE,
    });
  });

  ctx.on('REFER_REFERREL_LISTS', (req) => {
    const page = pageOf(req.data);
    const id = req.user.record_id;
    const today = dayKey(store.now());
    const all = earnings(id);
    const rows = q.referrals.all(id).map((r) => {
      const mine = all.filter((e) => e.from === r.record_id);
      return {
        user_id: String(r.player_id),
        user_name: r.user_name,
        today_bonus: plainRupees(mine.filter((e) => e.day === today).reduce((s, e) => s + e.amount, 0)),
        total_bonus: plainRupees(mine.reduce((s, e) => s + e.amount, 0)),
      };
    });
    const total = Math.max(1, Math.ceil(rows.length / 10));
    const p = Math.min(page, total);
    req.reply({ total_page: total, page: p, referrel_info_lists: rows.slice((p - 1) * 10, p * 10) });
  });

  // One row per day of the period, today first, days without earnings included.
  ctx.on('GET_BONUS_ERN_LIST', (req) => {
    const data = dataObject(req.data);
    const filter = String(data.filter ?? '');
    if (filter !== 'last_7_days' && filter !== 'last_month') throw new RequestError('Unknown period');
    pageOf(data);
    const days = filter === 'last_7_days' ? 7 : 30;
    const byDay = new Map();
    for (const e of earnings(req.user.record_id)) byDay.set(e.day, (byDay.get(e.day) || 0) + e.amount);
    const rows = [];
    for (let i = 0; i < days; i++) {
      const key = dayKey(addDays(store.now(), -i));
      rows.push({ date: dayText(key), total_amount: plainRupees(byDay.get(key) || 0) });
    }
    req.reply({ filter, total_page: 1, page: 1, referrel_info_lists: rows });
  });

  ctx.on('GET_BONUS_RECORD', (req) => {
    const page = pageOf(req.data);
    const id = req.user.record_id;
    const total = Math.max(1, Math.ceil(q.claimCount.get(id).n / 10));
    const p = Math.min(page, total);
    req.reply({
      total_page: total,
      page: p,
      bonus_records: q.claims.all(id, (p - 1) * 10).map((c) => ({
        week_format: weekText(c.week),
        collect_date: recordDate(c.created_at),
        amount: plainRupees(c.amount),
        type_txt: 'Referral bonus',
      })),
    });
  });

  ctx.on('REFER_BONUS_CLAIM', (req) => {
    const id = req.user.record_id;
    const amount = store.transaction(() => {
      const { claimable } = summary(id);
      if (claimable <= 0) throw new RequestError('No referral bonus to collect yet: invite friends to earn');
      q.insertClaim.run(id, claimable, weekKey(store.now()), store.nowIso());
      store.grant(id, claimable, 'Referral bonus');
      return claimable;
    });
    req.reply({ msg: `Referral bonus of ${plainRupees(amount)} collected`, bonus: plainRupees(amount) });
    ctx.wallet.notify(id);
  });

}

module.exports = install;
Object.assign(module.exports, { REFER_PERCENT, RULES_IMAGE, share, weekText, dayText });
