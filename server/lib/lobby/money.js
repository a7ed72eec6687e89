'use strict';

const { RequestError } = require('../realtime');

// Money on the lobby's money screens is counted in whole paise (integers), so no amount a player types
// or a pack names is ever rounded through a binary fraction. The wallet columns of the accounts table
// are rupees with two decimals; they are converted at the edge.

const MAX_RUPEES = 1e9; // far above any pack or wallet, far below 2^53 paise

/**
 * A typed amount ("500", "500.5", "1,000.25" is refused) as paise. Surrounding spaces are forgiven;
 * anything else that is not a plain positive decimal with at most two decimals is refused with the
 * player's message.
 */
function parseAmount(value, { label = 'amount' } = {}) {
  if (value === null || value === undefined || (typeof value !== 'string' && typeof value !== 'number')) {
    throw new RequestError(`Please enter a valid ${label}`);
  }
  const s = String(value).trim();
  const m = /^(\d{1,10})(?:\.(\d{1,2}))?$/.exec(s);
  if (!m) throw new RequestError(`Please enter a valid ${label}`);
  const rupees = Number(m[1]);
  const paise = rupees * 100 + Number((m[2] || '').padEnd(2, '0'));
  if (rupees > MAX_RUPEES) throw new RequestError(`Please enter a valid ${label}`);
  if (paise <= 0) throw new RequestError(`The ${label} must be more than 0`);
  return paise;
}

/** Rupees as stored in the wallet columns -> paise. */
function toPaise(rupees) {
  return Math.round(Number(rupees) * 100);
}

/** Paise -> rupees as a JSON number (exact to the paisa for every amount below 2^53 paise). */
function toRupees(paise) {
  return paise / 100;
}

/** Paise -> "1234.50": two decimals, no grouping, the form records show. */
function paiseText(paise, { sign = false } = {}) {
  const neg = paise < 0;
  const abs = Math.abs(paise);
  const text = `${Math.floor(abs / 100)}.${String(abs % 100).padStart(2, '0')}`;
  if (neg) return `-${text}`;
  return sign ? `+${text}` : text;
}

/** "24 Dec 2026, 12:30" in the server's time zone: the date line of a record. */
function recordDate(iso) {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return String(iso);
  const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
  const two = (n) => String(n).padStart(2, '0');
  return `${two(d.getDate())} ${months[d.getMonth()]} ${d.getFullYear()}, ${two(d.getHours())}:${two(d.getMinutes())}`;
}

/** The last four characters, the rest as "*": how account numbers and ids appear in logs. */
function lastFour(value) {
  const s = String(value ?? '');
  if (s.length <= 4) return s;
  return `${'*'.repeat(s.length - 4)}${s.slice(-4)}`;
}

module.exports = { parseAmount, toPaise, toRupees, paiseText, recordDate, lastFour };
