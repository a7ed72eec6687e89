'use strict';

const { redact, safeJson } = require('./log');

// The "req"/"res" protocol on top of Socket.IO: parses requests, routes them by event name to the
// handlers that the lobby and the game tables register, and writes the response envelopes.

class RequestError extends Error {
  // A refusal whose text is meant for the player; any other exception becomes a generic message.
  constructor(message, data) {
    super(message);
    this.data = data;
  }
}

function envelope(en, data, err, msg) {
  return { en, data: data === undefined ? {} : data, err: Boolean(err), msg: msg || '' };
}

function parseRequest(payload) {
  let value = payload;
  if (Buffer.isBuffer(value)) value = value.toString('utf8');
  if (typeof value === 'string') {
    if (value.length > 1024 * 1024) throw new Error('request text too long');
    value = JSON.parse(value);
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) throw new Error('request is not an object');
  if (typeof value.en !== 'string' || value.en === '' || value.en.length > 100) throw new Error('request has no event name');
  return { en: value.en, data: value.data === undefined ? null : value.data };
}

function createRealtime({ io, log, sessions, accounts }) {
  const handlers = new Map();
  const state = { answerHeartbeat: true };

  function on(en, handler, { auth = true } = {}) {
    if (handlers.has(en)) throw new Error(`a handler for "${en}" is already registered`);
    handlers.set(en, { handler, auth });
  }

  function push(socket, en, data, msg = '') {
    socket.emit('res', envelope(en, data, false, msg));
  }

  function pushError(socket, en, msg, data = {}) {
    socket.emit('res', envelope(en, data, true, msg));
  }

  function pushUser(recordId, en, data, msg = '') {
    const socket = sessions.socketOf(recordId);
    if (socket) push(socket, en, data, msg);
    return Boolean(socket);
  }

  /** To every logged-in connection, or to those that `filter(recordId)` accepts. */
  function broadcast(en, data, filter = null) {
    for (const recordId of sessions.online()) {
      if (!filter || filter(recordId)) pushUser(recordId, en, data);
    }
  }

  async function dispatch(socket, payload) {
    let req;
    try {
      req = parseRequest(payload);
    } catch (e) {
      log.warn(`malformed "req" from ${socket.id} ignored (${e.message}): ${preview(payload)}`);
      return;
    }
    const entry = handlers.get(req.en);
    if (!entry) {
      log.warn(`no handler for "${req.en}" from ${socket.id}: ${safeJson(redact(req.data))}`);
      return;
    }
    log.info(`req ${req.en} from ${socket.id}: ${safeJson(redact(req.data))}`);
    const recordId = sessions.userOf(socket);
    const user = recordId ? accounts.get(recordId) : null;
    const ctx = {
      socket,
      en: req.en,
      data: req.data,
      user,
      reply: (data, msg = '') => push(socket, req.en, data, msg),
      fail: (msg, data = {}) => pushError(socket, req.en, msg, data),
    };
    if (entry.auth && !user) {
      ctx.fail('Please log in first');
      return;
    }
    try {
      await entry.handler(ctx);
    } catch (e) {
      if (e instanceof RequestError || e.expose) {
        ctx.fail(e.message, e.data);
      } else {
        log.error(`handler for "${req.en}" failed:`, e);
        ctx.fail('Something went wrong, please try again');
      }
    }
  }

  io.on('connection', (socket) => {
    const peer = socket.conn.remoteAddress;
    log.info(`connection ${socket.id} from ${peer} (${socket.conn.transport.name})`);
    // Requests of one connection are handled one after the other, in arrival order, even when a
    // handler waits (the login asks the identity service): a request never overtakes the login.
    let queue = Promise.resolve();
    socket.on('req', (payload) => {
      queue = queue.then(() => dispatch(socket, payload)).catch((e) => log.error('dispatch failed:', e));
    });
    socket.on('hb', () => {
      if (state.answerHeartbeat) socket.emit('hb', {});
    });
    socket.on('disconnect', (reason) => {
      log.info(`disconnect ${socket.id}: ${reason}`);
      sessions.detach(socket, reason);
    });
    socket.on('error', (e) => log.warn(`socket ${socket.id} error: ${e.message}`));
  });

  // The client also accepts a heartbeat answer as an "res" whose "en" is "hb".
  on('hb', (req) => {
    if (state.answerHeartbeat) req.reply({});
  }, { auth: false });

  return { on, push, pushError, pushUser, broadcast, state, handlers };
}

function preview(payload) {
  let text;
  if (typeof payload === 'string') text = payload;
  else text = safeJson(payload) ?? String(payload);
  // Even a broken request may carry a token.
  text = text.replace(/("(?:token_id|idToken|code|device_id)"\s*:\s*")[^"]*/g, '$1***');
  return text.length > 200 ? `${text.slice(0, 200)}...` : text;
}

module.exports = { createRealtime, parseRequest, envelope, RequestError };
