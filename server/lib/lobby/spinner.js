'use strict';

const { RequestError } = require('../realtime');
const { dataObject, text } = require('./fields');
const { recordDate } = require('./money');
const { engageStore, plainRupees } = require('./engage_store');

// The lucky spinner: three wheels of twelve prizes, paid for with spinner points. The server picks
// the segment by weight, credits the prize (to the bonus chips) and answers with the segment; the
// client turns the wheel onto it. Every player starts with START_POINTS and earns a point for every
// rupee deposited, so the points a player has are always what the records say (nothing to drift).
//
// The wallet push and the live feed wait until the wheel has stopped on the client, so neither gives
// the prize away while the wheel still turns. The prize itself is in the database at once. The live
// feed goes to every logged-in player: the client keeps the rows for when its records screen opens.

const START_POINTS = 500;
const BIG_WIN = 500 * 100; // paise: a prize this large is a big win

// Segment i of a wheel: its label, its prize in rupees and its weight.
const WHEELS = {
  silver: { title: 'Silver', cost: 100, prizes: [10, 50, 20, 100, 15, 500, 25, 200, 30, 1000, 40, 75], weights: [180, 80, 160, 50, 180, 15, 120, 20, 100, 5, 80, 60] },
  gold: { title: 'Gold', cost: 500, prizes: [50, 250, 100, 500, 75, 2500, 125, 1000, 150, 5000, 200, 375], weights: [180, 80, 160, 50, 180, 15, 120, 20, 100, 5, 80, 60] },
  diamond: { title: 'Diamond', cost: 2000, prizes: [200, 1000, 400, 2000, 300, 10000, 500, 4000, 600, 20000, 800, 1500], weights: [180, 80, 160, 50, 180, 15, 120, 20, 100, 5, 80, 60] },
};

/** The label of a prize: "500", "1K", "2.5K", "10K". */
function prizeLabel(rupees) {
  if (rupees >= 1000) return `${rupees / 1000}K`;
  return String(rupees);
}

/** The segment a draw u in [0, 1) lands on, by the wheel's weights. */
function pickSegment(wheel, u) {
  const total = wheel.weights.reduce((a, b) => a + b, 0);
  let at = u * total;
  for (let i = 0; i < wheel.weights.length; i++) {
    at -= wheel.weights[i];
    if (at < 0) return i;
  }
  return wheel.weights.length - 1;
}

function wheelOf(data) {
  const type = text(data, 'type', { required: true, max: 20, label: 'wheel' });
  const wheel = WHEELS[type];
  if (!wheel) throw new RequestError('Unknown wheel');
  return { type, wheel };
}

function install(ctx) {
  const store = engageStore(ctx);
  const { db } = store;
  const rng = ctx.rng.fork('spinner');
  const revealMs = ctx.options.fast ? 300 : 6500;
  const timers = new Set();

  const q = {
    spent: db.prepare('SELECT COALESCE(SUM(cost), 0) AS s FROM spins WHERE record_id = ?'),
    insert: db.prepare('INSERT INTO spins (record_id, wheel, win_index, cost, prize, created_at) VALUES (?, ?, ?, ?, ?, ?)'),
    mine: db.prepare(`SELECT s.*, a.user_name FROM spins s JOIN accounts a ON a.record_id = s.record_id
      WHERE s.record_id = ? ORDER BY s.spin_id DESC LIMIT 50`),
    big: db.prepare(`SELECT s.*, a.user_name FROM spins s JOIN accounts a ON a.record_id = s.record_id
      WHERE s.prize >= ? ORDER BY s.spin_id DESC LIMIT 30`),
  };

  function points(recordId) {
    return START_POINTS + Math.floor(store.depositedPaise(recordId) / 100) - q.spent.get(recordId).s;
  }

  function later(ms, fn) {
    const t = setTimeout(() => {
      timers.delete(t);
      fn();
    }, ms);
    timers.add(t);
  }
  ctx.onClose(() => {
    for (const t of timers) clearTimeout(t);
    timers.clear();
  });

  ctx.on('SPINNER_INFO', (req) => {
    const { type, wheel } = wheelOf(dataObject(req.data));
    req.reply({
      type,
      spinner_points: String(points(req.user.record_id)),
      spin_cost: String(wheel.cost),
      spin_slot: wheel.prizes.map(prizeLabel),
    });
  });

  ctx.on('SPINNER_START', (req) => {
    const { type, wheel } = wheelOf(dataObject(req.data));
    const id = req.user.record_id;
    const index = pickSegment(wheel, rng.next());
    const prize = wheel.prizes[index] * 100;
    const left = store.transaction(() => {
      const have = points(id);
      if (have < wheel.cost) throw new RequestError(`You need ${wheel.cost} spinner points for the ${wheel.title} wheel`);
      q.insert.run(id, type, index, wheel.cost, prize, store.nowIso());
      store.grant(id, prize, `${wheel.title} wheel prize`);
      return have - wheel.cost;
    });
    req.reply({ type, win_index: index, win_nu: prizeLabel(wheel.prizes[index]), user_points: String(left) });
    const name = req.user.user_name;
    later(revealMs, () => {
      ctx.wallet.notify(id);
      const live = { msg: `${name} won on the ${wheel.title} wheel`, win_amount: plainRupees(prize) };
      ctx.broadcast('SPINNER_CURRENT_WINS', live);
    });
  });

  const row = (s) => ({
    create_date: recordDate(s.created_at),
    name: s.user_name,
    type: WHEELS[s.wheel]?.title ?? s.wheel,
    win_amount: plainRupees(s.prize),
  });

  ctx.on('SPINNER_BIG_WINS', (req) => {
    req.reply({ record_lists: q.big.all(BIG_WIN).map(row) });
  });

  ctx.on('SPINNER_RECORDS', (req) => {
    req.reply({ record_lists: q.mine.all(req.user.record_id).map(row) });
  });

  // The client expects no answer to closing the records screen, and the live feed goes on regardless.
  ctx.on('SPINNER_RECORD_CLOSE', () => {});
}

module.exports = install;
Object.assign(module.exports, { WHEELS, START_POINTS, BIG_WIN, pickSegment, prizeLabel });
