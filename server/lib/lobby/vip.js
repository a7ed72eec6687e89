'use strict';

const { RequestError } = require('../realtime');
const { engageStore, dayKey, weekKey, monthKey, addDays, plainRupees } = require('./engage_store');

// VIP levels and the bonuses that come with them, and the daily bonus calendar.
//
// A player's level is the highest whose "upgrade_amount" the successful deposits reach. Each level
// has a daily, weekly, monthly and one-time level bonus (whole rupees): the weekly bonus once per
// ISO week, the monthly once per calendar month, each level bonus once. The daily bonus is a
// calendar of seven days: collecting on consecutive days walks it forward (day 7 is followed by day
// 1), missing a day starts it again at day 1; a day's bonus is its calendar amount plus the level's
// daily bonus. Everything goes to the bonus chips.

const LEVELS = 22; // 0 to 21
const UPGRADE = [0, 1000, 3000, 6000, 10000, 20000, 35000, 50000, 75000, 100000, 150000, 200000, 300000, 400000, 500000,
  750000, 1000000, 1500000, 2000000, 3000000, 4000000, 5000000];
const DAILY = [0, 5, 10, 15, 20, 30, 40, 50, 60, 80, 100, 120, 150, 180, 200, 250, 300, 400, 500, 600, 800, 1000];
const CALENDAR = [10, 20, 30, 50, 80, 120, 200]; // the seven days' own amounts, rupees
const CALENDAR_DAYS = CALENDAR.length;

/** The configuration of a level, all in whole rupees. */
function levelConfig(level) {
  return {
    name: `VIP${level}`,
    upgrade_amount: UPGRADE[level],
    daily: DAILY[level],
    weekly: DAILY[level] * 5,
    monthly: DAILY[level] * 20,
    level: Math.floor(UPGRADE[level] / 50), // 2% of what it takes to get there
  };
}

/** The level that `depositedPaise` reaches. */
function levelFor(depositedPaise) {
  let level = 0;
  for (let l = 0; l < LEVELS; l++) if (depositedPaise >= UPGRADE[l] * 100) level = l;
  return level;
}

/**
 * Where the daily calendar stands today, from the player's last daily claim ({ period, day_no } or
 * null): { day, available }.
 */
function dailyState(last, today) {
  if (!last) return { day: 1, available: true };
  if (last.period === dayKey(today)) return { day: last.day_no, available: false };
  if (last.period === dayKey(addDays(today, -1))) return { day: (last.day_no % CALENDAR_DAYS) + 1, available: true };
  return { day: 1, available: true };
}

function install(ctx) {
  const store = engageStore(ctx);
  const { db, accounts } = store;
  const q = {
    claim: db.prepare(`INSERT INTO bonus_claims (record_id, kind, period, day_no, amount, created_at)
      VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING`),
    lastDaily: db.prepare("SELECT period, day_no FROM bonus_claims WHERE record_id = ? AND kind = 'daily' ORDER BY period DESC LIMIT 1"),
    levelsTaken: db.prepare("SELECT period FROM bonus_claims WHERE record_id = ? AND kind = 'level'"),
  };

  /** The player's level, raised in the account when deposits have taken it higher. */
  function currentLevel(recordId) {
    const a = accounts.get(recordId);
    const reached = levelFor(store.depositedPaise(recordId));
    if (reached > a.vip_level) accounts.setVipLevel(recordId, reached);
    return Math.min(LEVELS - 1, Math.max(reached, a.vip_level));
  }

  // The login answer carries the level, so it is brought up to date before the answer is written.
  ctx.sessions.on('login', (socket, recordId) => {
    try {
      currentLevel(recordId);
    } catch (e) {
      ctx.log.warn(`VIP level of ${recordId} not updated: ${e.message}`);
    }
  });

  ctx.on('VIP_INFO', (req) => {
    const id = req.user.record_id;
    const level = currentLevel(id);
    req.reply({
      vip_level: level,
      deposit_amount: plainRupees(store.depositedPaise(id)),
      level_configs: Array.from({ length: LEVELS }, (_, l) => {
        const c = levelConfig(l);
        return {
          name: c.name,
          upgrade_amount: c.upgrade_amount,
          daily_bouns: String(c.daily),
          weekly_bonus: String(c.weekly),
          monthly_bonus: String(c.monthly),
          level_bonus: String(c.level),
        };
      }),
    });
  });

  function collected(req, en, rupees, what) {
    req.reply({ bonus: plainRupees(rupees * 100) }, `${what} collected`);
    ctx.wallet.notify(req.user.record_id);
    ctx.log.info(`${en}: ${req.user.player_id} collected ${rupees}`);
  }

  // The weekly and monthly bonuses: once per period, at the level the player has when collecting.
  for (const [en, kind, periodOf, what] of [
    ['WEEKLY_BONUS_COLLECT', 'weekly', weekKey, 'Weekly bonus'],
    ['MONTHLY_BONUS_COLLECT', 'monthly', monthKey, 'Monthly bonus'],
  ]) {
    ctx.on(en, (req) => {
      const id = req.user.record_id;
      const level = currentLevel(id);
      const rupees = levelConfig(level)[kind];
      if (rupees <= 0) throw new RequestError(`VIP${level} has no ${kind} bonus yet: deposit to reach VIP1`);
      store.transaction(() => {
        const period = periodOf(store.now());
        if (q.claim.run(id, kind, period, 0, rupees * 100, store.nowIso()).changes !== 1) {
          throw new RequestError(`The ${kind} bonus was already collected this ${kind === 'weekly' ? 'week' : 'month'}`);
        }
        store.grant(id, rupees * 100, `${what} (VIP${level})`);
      });
      collected(req, en, rupees, what);
    });
  }

  // Every level reached and not yet rewarded pays its level bonus once.
  ctx.on('LEVEL_BONUS_COLLECT', (req) => {
    const id = req.user.record_id;
    const level = currentLevel(id);
    const rupees = store.transaction(() => {
      const taken = new Set(q.levelsTaken.all(id).map((r) => r.period));
      let sum = 0;
      for (let l = 1; l <= level; l++) {
        const amount = levelConfig(l).level;
        if (taken.has(`VIP${l}`) || amount <= 0) continue;
        q.claim.run(id, 'level', `VIP${l}`, 0, amount * 100, store.nowIso());
        sum += amount;
      }
      if (sum <= 0) {
        throw new RequestError(level === 0 ? 'Reach VIP1 to collect a level bonus' : 'Your level bonuses were already collected');
      }
      store.grant(id, sum * 100, `Level bonus (up to VIP${level})`);
      return sum;
    });
    collected(req, 'LEVEL_BONUS_COLLECT', rupees, 'Level bonus');
  });

  ctx.on('DAILY_BONUS_INFO', (req) => {
    const s = dailyState(q.lastDaily.get(req.user.record_id), store.now());
    req.reply({
      day_bonus_availble: s.available,
      day_curr: s.day,
      days: CALENDAR.map((c, i) => ({ day: i + 1, bonus: String(c) })),
    });
  });

  ctx.on('DAILY_BONUS_COLLECT', (req) => {
    const id = req.user.record_id;
    const level = currentLevel(id);
    const rupees = store.transaction(() => {
      const today = store.now();
      const s = dailyState(q.lastDaily.get(id), today);
      const amount = CALENDAR[s.day - 1] + levelConfig(level).daily;
      if (!s.available || q.claim.run(id, 'daily', dayKey(today), s.day, amount * 100, store.nowIso()).changes !== 1) {
        throw new RequestError("Today's bonus was already collected, come back tomorrow");
      }
      store.grant(id, amount * 100, `Daily bonus, day ${s.day}`);
      return amount;
    });
    collected(req, 'DAILY_BONUS_COLLECT', rupees, 'Daily bonus');
  });
}

module.exports = install;
Object.assign(module.exports, { LEVELS, UPGRADE, CALENDAR, levelConfig, levelFor, dailyState });
