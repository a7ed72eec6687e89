'use strict';

const { sendJson, readJson, HttpError } = require('./http');
const { WalletError } = require('./accounts');

// Fault-injection and inspection controls for tests. They exist only when the server is started
// with --admin, and answer only peers on the loopback interface.

function isLoopback(address) {
  if (!address) return false;
  if (address === '::1') return true;
  const v4 = address.startsWith('::ffff:') ? address.slice(7) : address;
  return /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(v4);
}

function install(ctx) {
  const { io, sessions, accounts, log, realtime } = ctx;
  const routes = [];

  function route(method, pathname, handler) {
    routes.push(`${method} ${pathname}`);
    ctx.http.route(method, pathname, async (r) => {
      if (!isLoopback(r.req.socket.remoteAddress)) {
        log.warn(`admin ${pathname} refused for ${r.req.socket.remoteAddress}`);
        throw new HttpError(403, 'admin controls answer loopback peers only');
      }
      const body = method === 'POST' ? await readJson(r.req, 16 * 1024 * 1024) : {};
      if (body === null || typeof body !== 'object' || Array.isArray(body)) throw new HttpError(400, 'body must be a JSON object');
      log.info(`admin ${method} ${pathname}`);
      sendJson(r.res, 200, (await handler(body, r)) ?? { ok: true });
    });
  }

  const sockets = () => [...io.of('/').sockets.values()];

  function account(body) {
    if (body.id === undefined || body.id === null || body.id === '') throw new HttpError(400, 'id is required');
    const a = accounts.find(typeof body.id === 'number' ? body.id : String(body.id));
    if (!a) throw new HttpError(404, `no account ${body.id}`);
    return a;
  }

  function number(body, key, { min = 0, max = Number.MAX_SAFE_INTEGER, required = true } = {}) {
    const v = body[key];
    if (v === undefined && !required) return undefined;
    if (typeof v !== 'number' || !Number.isFinite(v) || v < min || v > max) throw new HttpError(400, `${key} must be a number from ${min} to ${max}`);
    return v;
  }

  route('POST', '/admin/heartbeat', (body) => {
    if (typeof body.answer !== 'boolean') throw new HttpError(400, 'answer must be true or false');
    realtime.state.answerHeartbeat = body.answer;
    return { ok: true, answer: body.answer };
  });

  // "close" ends each WebSocket with a close frame, "destroy" cuts the TCP connection as a lost
  // network would, "disconnect" is Socket.IO's own polite disconnect.
  route('POST', '/admin/drop', (body) => {
    const mode = body.mode ?? 'close';
    if (!['close', 'destroy', 'disconnect'].includes(mode)) throw new HttpError(400, 'mode must be close, destroy or disconnect');
    const clients = Object.values(io.engine.clients);
    for (const client of clients) {
      if (mode === 'disconnect') continue;
      if (mode === 'destroy') {
        const raw = client.transport?.socket?._socket || client.request?.socket;
        if (raw) raw.destroy();
        else client.close(true);
      } else {
        client.close(true);
      }
    }
    if (mode === 'disconnect') io.disconnectSockets(true);
    return { ok: true, dropped: clients.length };
  });

  route('POST', '/admin/refuse', (body) => {
    const seconds = number(body, 'seconds', { max: 24 * 3600 });
    ctx.connectionGate.refuseUntil = Date.now() + seconds * 1000;
    return { ok: true, until: new Date(ctx.connectionGate.refuseUntil).toISOString() };
  });

  route('POST', '/admin/raw', (body) => {
    if (typeof body.frame !== 'string') throw new HttpError(400, 'frame must be a text');
    let sent = 0;
    let skipped = 0;
    for (const client of Object.values(io.engine.clients)) {
      const ws = client.transport?.name === 'websocket' ? client.transport.socket : null;
      if (ws && ws.readyState === 1) {
        ws.send(body.frame);
        sent++;
      } else {
        skipped++;
      }
    }
    return { ok: true, sent, skipped };
  });

  route('POST', '/admin/emit', (body) => {
    if (typeof body.event !== 'string' || body.event === '') throw new HttpError(400, 'event must be a non-empty text');
    try {
      io.emit(body.event, body.data === undefined ? null : body.data);
    } catch (e) {
      throw new HttpError(400, e.message);
    }
    return { ok: true, sockets: sockets().length };
  });

  route('POST', '/admin/flood', async (body) => {
    const count = number(body, 'count', { min: 1, max: 1000000 });
    return flood(ctx, sockets(), count);
  });

  route('POST', '/admin/block', (body) => {
    const a = account(body);
    const block = body.is_block === undefined ? true : body.is_block;
    if (typeof block !== 'boolean') throw new HttpError(400, 'is_block must be true or false');
    const message = typeof body.message === 'string' && body.message ? body.message : 'Your account has been blocked';
    accounts.setBlocked(a.record_id, block, block ? message : '');
    const socket = sessions.socketOf(a.record_id);
    if (socket) {
      ctx.push(socket, 'USER_BLOCK', { is_block: block, message });
      if (block) sessions.detach(socket, 'blocked');
    }
    return { ok: true, online: Boolean(socket), is_block: block };
  });

  route('POST', '/admin/wallet', (body) => {
    const a = account(body);
    const chips = number(body, 'chips');
    const total = number(body, 'total_wallet', { required: false }) ?? chips;
    let wallet;
    try {
      wallet = accounts.setWallet(a.record_id, chips, total);
    } catch (e) {
      if (e instanceof WalletError) throw new HttpError(400, e.message);
      throw e;
    }
    const online = ctx.pushUser(a.record_id, 'UPDATED_WALLET', wallet);
    return { ok: true, online, ...wallet };
  });

  route('GET', '/admin/state', () => ({
    connections: sockets().map((s) => {
      const recordId = sessions.userOf(s);
      const a = recordId ? accounts.get(recordId) : null;
      return {
        sid: s.id,
        engine_id: s.conn.id,
        transport: s.conn.transport.name,
        remote: s.conn.remoteAddress,
        user: a ? { _id: a.record_id, id: String(a.player_id), user_name: a.user_name, user_type: a.user_type } : null,
      };
    }),
    users: sessions.online().map((recordId) => {
      const a = accounts.get(recordId);
      return { _id: recordId, id: a ? String(a.player_id) : '', sid: sessions.socketOf(recordId).id, ...(a ? accounts.balance(recordId) : {}) };
    }),
    engine_clients: io.engine.clientsCount,
    accounts: accounts.count(),
    heartbeat_answer: realtime.state.answerHeartbeat,
    refusing: ctx.connectionGate.refuseUntil > Date.now(),
    seed: ctx.options.seed,
    fast: ctx.options.fast,
  }));

  route('POST', '/admin/kick', (body) => {
    const a = account(body);
    const socket = sessions.socketOf(a.record_id);
    if (!socket) return { ok: true, kicked: false };
    socket.disconnect(true);
    return { ok: true, kicked: true };
  });

  return { routes, route };
}

// Pushes `count` table-like events of a few hundred bytes to every socket as fast as the event
// loop allows, then waits until they have left the server.
async function flood(ctx, targets, count) {
  const rng = ctx.rng.fork(`flood-${Date.now()}`);
  const names = ['Aarav', 'Vivaan', 'Aditya', 'Ishaan', 'Diya', 'Ananya', 'Saanvi', 'Kabir', 'Meera', 'Rohan'];
  const sides = ['dragon', 'tie', 'tiger'];
  const totals = { dragon: 0, tie: 0, tiger: 0 };
  const started = process.hrtime.bigint();
  const BATCH = 500;
  for (let i = 0; i < count; i++) {
    const side = sides[rng.int(0, 2)];
    const amount = [10, 50, 100, 500, 1000][rng.int(0, 4)];
    totals[side] += amount;
    const data = {
      seq: i,
      game_id: `DT${100000 + Math.floor(i / 200)}`,
      user_id: String(100001 + rng.int(0, 999)),
      user_name: `${names[rng.int(0, names.length - 1)]}${rng.int(10, 99)}`,
      profile_url: `images/avatars/${rng.int(1, 12)}.png`,
      seat_index: rng.int(-1, 5),
      bet_type: side,
      bet_amount: amount,
      card_details: { [side]: amount },
      total_bet: { ...totals },
      user_total_bet: amount * rng.int(1, 20),
      chips: rng.int(1000, 500000) + 0.5,
      time: new Date().toISOString(),
    };
    for (const s of targets) if (s.connected) ctx.push(s, 'DRAGON_TIGER_BET_INFO', data);
    if (i % BATCH === BATCH - 1) await new Promise((r) => setImmediate(r));
  }
  const emitted = Number(process.hrtime.bigint() - started) / 1e6;
  const deadline = Date.now() + 120000;
  const pending = () => targets.some((s) => {
    if (!s.connected) return false;
    const ws = s.conn.transport?.socket;
    return s.conn.writeBuffer.length > 0 || (ws && ws.bufferedAmount > 0);
  });
  while (pending() && Date.now() < deadline) await new Promise((r) => setTimeout(r, 2));
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  return { ok: true, sockets: targets.length, count, emit_ms: Math.round(emitted), ms: Math.round(ms), drained: !pending() };
}

module.exports = install;
module.exports.isLoopback = isLoopback;
