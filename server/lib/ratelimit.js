'use strict';

// Token buckets per key: `burst` actions at once, then one more every 60 / perMinute seconds. Used to
// keep one address from creating accounts without end. Full buckets are forgotten, so the map only
// holds keys that acted recently.

/** "10/6" -> { burst: 10, perMinute: 6 }; "off" or "0" -> null (no limit). Throws on anything else. */
function parseLimit(text) {
  const s = String(text).trim();
  if (s === 'off' || s === '0') return null;
  const m = /^(\d{1,6})\/(\d{1,6}(?:\.\d+)?)$/.exec(s);
  if (!m || Number(m[1]) < 1 || Number(m[2]) <= 0) throw new Error(`bad limit "${text}", expected BURST/PER_MINUTE such as 10/6, or off`);
  return { burst: Number(m[1]), perMinute: Number(m[2]) };
}

// One key per host: an IPv4 address, or the /64 network of an IPv6 one (a host gets a whole /64, so
// counting single IPv6 addresses would count nothing). IPv4-mapped IPv6 addresses count as IPv4.
function addressKey(address) {
  const a = String(address || '');
  if (a.startsWith('::ffff:') && a.includes('.')) return a.slice(7);
  if (!a.includes(':')) return a;
  const [head, tail = ''] = a.split('::');
  const left = head ? head.split(':') : [];
  const right = tail ? tail.split(':') : [];
  const groups = a.includes('::') ? [...left, ...new Array(Math.max(0, 8 - left.length - right.length)).fill('0'), ...right] : left;
  return `${groups.slice(0, 4).map((g) => parseInt(g || '0', 16).toString(16)).join(':')}::/64`;
}

function createRateLimiter(limit, { now = Date.now } = {}) {
  let current = limit;
  const buckets = new Map(); // key -> { tokens, at }

  function refill(b, t) {
    const rate = current.perMinute / 60000;
    b.tokens = Math.min(current.burst, b.tokens + (t - b.at) * rate);
    b.at = t;
  }

  function sweep(t) {
    for (const [k, b] of buckets) {
      refill(b, t);
      if (b.tokens >= current.burst) buckets.delete(k);
    }
  }

  return {
    get limit() {
      return current;
    },
    /** New limits (null: none); every key starts afresh. */
    set(limit2) {
      current = limit2;
      buckets.clear();
    },
    /**
     * Takes one token for `key`. Returns { ok: true } or { ok: false, retryMs } (time until the next
     * token), and `first` true on the first refusal since the key last succeeded, to log once.
     */
    take(key) {
      if (!current) return { ok: true };
      const t = now();
      if (buckets.size > 10000) sweep(t);
      let b = buckets.get(key);
      if (!b) {
        b = { tokens: current.burst, at: t, refused: false };
        buckets.set(key, b);
      }
      refill(b, t);
      if (b.tokens >= 1) {
        b.tokens -= 1;
        b.refused = false;
        return { ok: true };
      }
      const first = !b.refused;
      b.refused = true;
      return { ok: false, first, retryMs: Math.ceil((1 - b.tokens) / (current.perMinute / 60000)) };
    },
  };
}

module.exports = { createRateLimiter, parseLimit, addressKey };
