'use strict';

// Checks a phone sign-in with the identity service (Firebase Authentication; in development its
// local emulator). The game server trusts a mobile number only when the service confirms that the
// presented identity token belongs to a user signed in with exactly that number.

class IdentityUnavailable extends Error {}

function decodeJwtPayload(token) {
  const parts = token.split('.');
  if (parts.length !== 3 || !parts[1]) return null;
  try {
    const json = Buffer.from(parts[1].replace(/-/g, '+').replace(/_/g, '/'), 'base64').toString('utf8');
    const payload = JSON.parse(json);
    return payload && typeof payload === 'object' ? payload : null;
  } catch {
    return null;
  }
}

function createIdentity({ baseUrl, projectId, apiKey, timeoutMs = 4000, log }) {
  const root = baseUrl.replace(/\/+$/, '');

  /**
   * Resolves to { ok: true } when `token` is an identity token of the project whose user signed in
   * with `phoneNumber` (E.164, "+91..."), to { ok: false, reason } when it is not, and rejects with
   * IdentityUnavailable when the service cannot be asked.
   */
  async function verifyPhoneToken(token, phoneNumber) {
    if (typeof token !== 'string' || token.length > 8192) return { ok: false, reason: 'malformed token' };
    const payload = decodeJwtPayload(token);
    if (!payload) return { ok: false, reason: 'not an identity token' };
    if (payload.aud !== projectId) return { ok: false, reason: `token of another project (${payload.aud})` };

    let res;
    try {
      res = await fetch(`${root}/identitytoolkit.googleapis.com/v1/accounts:lookup?key=${encodeURIComponent(apiKey)}`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ idToken: token }),
        signal: AbortSignal.timeout(timeoutMs),
      });
    } catch (e) {
      throw new IdentityUnavailable(`identity service at ${root} unreachable: ${e.cause?.code || e.message}`);
    }
    let body = null;
    try {
      body = await res.json();
    } catch {
      throw new IdentityUnavailable(`identity service answered ${res.status} without JSON`);
    }
    if (res.status >= 500) throw new IdentityUnavailable(`identity service answered ${res.status}`);
    if (!res.ok) return { ok: false, reason: body?.error?.message || `status ${res.status}` };
    const user = Array.isArray(body?.users) ? body.users[0] : null;
    if (!user) return { ok: false, reason: 'no such user' };
    if (user.disabled) return { ok: false, reason: 'user disabled' };
    if (user.phoneNumber !== phoneNumber) {
      log.warn(`identity token is for another phone number than ${maskPhone(phoneNumber)}`);
      return { ok: false, reason: 'phone number mismatch' };
    }
    return { ok: true, uid: user.localId };
  }

  return { verifyPhoneToken, baseUrl: root, projectId };
}

function maskPhone(n) {
  return typeof n === 'string' && n.length > 4 ? `${'*'.repeat(n.length - 4)}${n.slice(-4)}` : '****';
}

module.exports = { createIdentity, IdentityUnavailable, decodeJwtPayload, maskPhone };
