'use strict';

// Log lines go to stderr: stdout carries only the "listening" line that scripts read the port from.

// "device_id" as well: a device that verified a number logs in again with it alone.
const SECRET_KEYS = new Set(['token_id', 'idToken', 'id_token', 'code', 'otp', 'sessionInfo', 'refreshToken', 'device_id']);
// Payout details are shown by their last four characters only, enough to tell accounts apart.
const FINANCIAL_KEYS = new Set(['account_no', 'ifsc_code', 'upi_id']);

function lastFour(v) {
  const s = String(v);
  return s.length <= 4 ? s : `${'*'.repeat(s.length - 4)}${s.slice(-4)}`;
}

// A copy of a request payload that can be written to the log without leaking identity tokens.
function redact(value, depth = 0) {
  if (depth > 8 || value === null || typeof value !== 'object') return value;
  if (Array.isArray(value)) return value.map((v) => redact(v, depth + 1));
  const out = Object.create(null); // a "__proto__" key stays a plain key
  for (const [k, v] of Object.entries(value)) {
    const filled = v !== '' && v !== null && v !== undefined;
    if (SECRET_KEYS.has(k) && filled) out[k] = '***';
    else if (FINANCIAL_KEYS.has(k) && filled && typeof v !== 'object') out[k] = lastFour(v);
    else out[k] = redact(v, depth + 1);
  }
  return out;
}

function createLogger({ quiet = false, stream = process.stderr } = {}) {
  const write = (level, args) => {
    const text = args
      .map((a) => (typeof a === 'string' ? a : a instanceof Error ? a.stack || a.message : safeJson(a)))
      .join(' ');
    stream.write(`${new Date().toISOString()} ${level} ${text}\n`);
  };
  return {
    info: (...args) => { if (!quiet) write('info', args); },
    warn: (...args) => write('warn', args),
    error: (...args) => write('error', args),
  };
}

function safeJson(v) {
  try {
    const s = JSON.stringify(v);
    return s === undefined ? String(v) : s;
  } catch {
    return String(v);
  }
}

module.exports = { createLogger, redact, safeJson };
