'use strict';

const crypto = require('crypto');
const { readBody, sendJson } = require('../http');

// A stand-in for the social network's Graph API, for the client's social sign-in on this server:
// the device-login flow (a code shown on the device, typed on the network's page, the device
// polling until it is confirmed), the signed-in person's details, the token check and the app-event
// report, in the public protocol's shapes, under /graph (with or without a version segment:
// /graph/v19.0/device/login). The page where a person confirms a code is /social/device.
//
// Nothing here is the game's account: the client only logs what it learns.

const CODE_TTL_S = 420;

// Graph API errors: {"error": {"message", "type", "code", "error_subcode", ...}} with status 400.
function graphError(res, code, subcode, message, title) {
  sendJson(res, 400, {
    error: { message, type: 'OAuthException', code, error_subcode: subcode, error_user_title: title, error_user_msg: message, fbtrace_id: 'dev' },
  });
}

function escapeHtml(s) {
  return String(s).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
}

function sendHtml(res, status, body) {
  const html = `<!doctype html><html><head><meta charset="utf-8"><title>Tavorin social sign-in</title></head><body>${body}</body></html>`;
  res.writeHead(status, { 'content-type': 'text/html; charset=utf-8', 'content-length': Buffer.byteLength(html), 'cache-control': 'no-store' });
  res.end(html);
}

async function params(r) {
  const all = new URLSearchParams(r.query);
  if (r.method === 'POST') {
    const body = (await readBody(r.req, 64 * 1024)).toString('utf8');
    for (const [k, v] of new URLSearchParams(body)) all.set(k, v);
  }
  return all;
}

// "APP_ID|CLIENT_TOKEN": the client's app credentials in the device flow.
function appOf(accessToken) {
  const m = /^([A-Za-z0-9_.-]{1,64})\|([A-Za-z0-9_.-]{1,128})$/.exec(accessToken || '');
  return m ? m[1] : null;
}

function install(ctx) {
  const { log } = ctx;
  const intervalS = ctx.options.fast ? 1 : 5;
  const devices = new Map(); // code -> { userCode, appId, scope, expiresAt, lastPoll, person }
  const byUserCode = new Map(); // user code -> code
  const tokens = new Map(); // access token -> { appId, person, expiresAt }
  let people = 0;

  const token = (bytes) => crypto.randomBytes(bytes).toString('hex');
  const userCode = () => {
    const abc = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
    let s = '';
    for (let i = 0; i < 6; i++) s += abc[crypto.randomInt(abc.length)];
    return s;
  };

  function prune() {
    const now = Date.now();
    for (const [code, d] of devices) {
      if (d.expiresAt < now - 60000) {
        devices.delete(code);
        byUserCode.delete(d.userCode);
      }
    }
    for (const [t, v] of tokens) if (v.expiresAt < now) tokens.delete(t);
  }

  const routes = {
    'POST device/login': async (r) => {
      const p = await params(r);
      const appId = appOf(p.get('access_token'));
      if (!appId) return graphError(r.res, 190, 0, 'Invalid OAuth access token: expected APP_ID|CLIENT_TOKEN', 'Invalid app');
      prune();
      const code = token(16);
      let user = userCode();
      while (byUserCode.has(user)) user = userCode();
      devices.set(code, { userCode: user, appId, scope: p.get('scope') || 'public_profile', expiresAt: Date.now() + CODE_TTL_S * 1000, lastPoll: 0, person: null });
      byUserCode.set(user, code);
      log.info(`social: device code for app ${appId}`);
      sendJson(r.res, 200, { code, user_code: user, verification_uri: `${ctx.urls.base()}social/device`, expires_in: CODE_TTL_S, interval: intervalS });
    },

    'POST device/login_status': async (r) => {
      const p = await params(r);
      const appId = appOf(p.get('access_token'));
      const d = devices.get(p.get('code') || '');
      if (!appId || !d || d.appId !== appId) return graphError(r.res, 100, 0, 'Invalid device code', 'Invalid code');
      const now = Date.now();
      if (now > d.expiresAt) return graphError(r.res, 463, 1349152, 'Your device code has expired', 'Code expired');
      // A little slack for timers that fire early.
      if (d.lastPoll && now - d.lastPoll < intervalS * 1000 - 250) {
        d.lastPoll = now;
        return graphError(r.res, 17, 1349172, 'You are polling too frequently', 'Slow down');
      }
      d.lastPoll = now;
      if (!d.person) return graphError(r.res, 31, 1349174, 'User has not yet authorized your application', 'Device Login Authorization Pending');
      const access = token(24);
      tokens.set(access, { appId, person: d.person, expiresAt: now + 60 * 86400000 });
      devices.delete(p.get('code'));
      byUserCode.delete(d.userCode);
      sendJson(r.res, 200, { access_token: access, expires_in: 60 * 86400, data_access_expiration_time: Math.floor(now / 1000) + 90 * 86400 });
    },

    'GET me': async (r) => {
      const t = tokens.get(r.query.get('access_token') || '');
      if (!t) return graphError(r.res, 190, 0, 'Invalid OAuth access token', 'Not signed in');
      const fields = (r.query.get('fields') || 'id,name').split(',').map((f) => f.trim());
      const out = {};
      for (const f of fields) if (f in t.person) out[f] = t.person[f];
      out.id = t.person.id;
      sendJson(r.res, 200, out);
    },

    'GET oauth/access_token_info': async (r) => {
      const t = tokens.get(r.query.get('access_token') || '');
      if (!t || t.appId !== r.query.get('client_id')) return graphError(r.res, 190, 0, 'Invalid OAuth access token', 'Invalid token');
      sendJson(r.res, 200, { access_token: r.query.get('access_token'), token_type: 'bearer', expires_in: Math.floor((t.expiresAt - Date.now()) / 1000) });
    },
  };

  function graph(r) {
    // /graph/[vN.N/]path
    let segs = r.segments.slice(1);
    if (segs[0] && /^v\d+\.\d+$/.test(segs[0])) segs = segs.slice(1);
    const route = `${r.method} ${segs.join('/')}`;
    if (routes[route]) return routes[route](r);
    // The app-event report: POST /{app-id}/activities.
    if (r.method === 'POST' && segs.length === 2 && segs[1] === 'activities') {
      return params(r).then((p) => {
        log.info(`social: app event ${p.get('event') || '?'} for ${segs[0]}`);
        sendJson(r.res, 200, { success: true });
      });
    }
    return graphError(r.res, 803, 0, `Unknown path ${segs.join('/')}`, 'Unknown path');
  }
  ctx.http.routePrefix('GET', '/graph', graph);
  ctx.http.routePrefix('POST', '/graph', graph);

  // The network's own page: the person types the code shown on the device and confirms.
  const form = (msg = '') => `<h1>Sign in to Tavorin</h1>${msg}<form method="post" action="/social/device">
    <p><label>Code shown on your device <input name="user_code" maxlength="12" autofocus></label></p>
    <p><label>Your name <input name="name" maxlength="40" value="Tavorin Friend"></label></p>
    <p><button type="submit">Continue</button></p></form>`;
  ctx.http.route('GET', '/social/device', ({ res }) => sendHtml(res, 200, form()));
  ctx.http.route('POST', '/social/device', async (r) => {
    const p = await params(r);
    const user = String(p.get('user_code') || '').trim().toUpperCase();
    const code = byUserCode.get(user);
    const d = code && devices.get(code);
    if (!d || Date.now() > d.expiresAt) return sendHtml(r.res, 400, form('<p>That code is not valid or has expired. Check the code on your device.</p>'));
    const name = String(p.get('name') || '').trim().slice(0, 40) || 'Tavorin Friend';
    people += 1;
    d.person = { id: String(10000000 + people), name, email: `friend${people}@social.test` };
    log.info(`social: code confirmed for app ${d.appId}`);
    return sendHtml(r.res, 200, `<h1>You are signed in</h1><p>Return to your device, ${escapeHtml(name)}.</p>`);
  });

}

module.exports = install;
module.exports.CODE_TTL_S = CODE_TTL_S;
