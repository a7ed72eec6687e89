'use strict';

const fs = require('fs');
const http = require('http');
const https = require('https');
const path = require('path');
const { Server } = require('socket.io');

const { createLogger } = require('./log');
const { createRng } = require('./rng');
const { createPictureStore } = require('./pictures');
const { AccountStore, WalletError } = require('./accounts');
const { RoundJournal } = require('./journal');
const { createIdentity } = require('./identity');
const { Sessions } = require('./sessions');
const { createRealtime, RequestError } = require('./realtime');
const { createHttpHandler, sendJson, readJson, HttpError } = require('./http');

const DEFAULT_DATA_DIR = path.join(__dirname, '..', 'data');

/**
 * Builds the server without listening yet, so that index.js can plug the lobby screens and the game
 * tables in (`app.use(install)`) before `app.start()`. Each installer receives the context below.
 */
function createApp(options, { log = createLogger({ quiet: options.quiet }) } = {}) {
  const tls = options.tlsCert
    ? { cert: fs.readFileSync(options.tlsCert), key: fs.readFileSync(options.tlsKey) }
    : null;
  const dataDir = path.resolve(options.data || DEFAULT_DATA_DIR);
  const filesDir = path.join(dataDir, 'files');
  fs.mkdirSync(filesDir, { recursive: true });

  const rng = createRng(options.seed);
  const pictures = createPictureStore();
  const accounts = new AccountStore(dataDir, rng.fork('accounts'));
  // Rounds that the last run left unpaid are paid before anyone can log in.
  const rounds = new RoundJournal(accounts, log);
  rounds.recover();
  const identity = createIdentity({ baseUrl: options.authUrl, projectId: options.authProject, apiKey: options.authApiKey, log });
  const sessions = new Sessions(log);
  const httpHandler = createHttpHandler({ log, pictures, filesDir });
  const server = tls ? https.createServer(tls, httpHandler.listener) : http.createServer(httpHandler.listener);
  const connectionGate = { refuseUntil: 0 };
  const io = new Server(server, {
    path: '/socket.io/',
    serveClient: false,
    allowRequest: (req, done) => {
      if (connectionGate.refuseUntil > Date.now()) {
        log.info(`handshake from ${req.socket.remoteAddress} refused (admin)`);
        done('connections are refused for now', false);
      } else {
        done(null, true);
      }
    },
  });
  const realtime = createRealtime({ io, log, sessions, accounts });
  const closers = [];
  let address = null;

  // Announced addresses: a wildcard bind is announced as loopback, since it cannot be dialled.
  const announcedHost = () => {
    const h = options.publicHost || options.host;
    if (h === '0.0.0.0' || h === '::' || h === '') return '127.0.0.1';
    return h.includes(':') && !h.startsWith('[') ? `[${h}]` : h;
  };
  const baseUrl = () => `${tls ? 'https' : 'http'}://${announcedHost()}:${address.port}/`;

  const ctx = {
    options,
    log,
    rng,
    io,
    accounts,
    /** The round journal: ctx.rounds.round(gameType, gameId) -> stake/draw/pay/settle/refund (journal.js). */
    rounds,
    identity,
    sessions,
    pictures,
    realtime,
    dataDir,
    filesDir,
    connectionGate,
    /** on(eventName, handler, { auth = true }): handler({ socket, en, data, user, reply, fail }). */
    on: realtime.on,
    push: realtime.push,
    pushError: realtime.pushError,
    pushUser: realtime.pushUser,
    broadcast: realtime.broadcast,
    RequestError,
    WalletError,
    /** Functions (recordId) => game type text or null, asked when a login answer is built. */
    rejoinChecks: [],
    addRejoinCheck(fn) {
      ctx.rejoinChecks.push(fn);
    },
    wallet: {
      balance: (recordId) => accounts.balance(recordId),
      notify(recordId) {
        ctx.pushUser(recordId, 'UPDATED_WALLET', accounts.balance(recordId));
      },
      /** Takes a stake; throws WalletError ("Insufficient balance") and takes nothing if it is short. */
      debit(recordId, amount, { notify = true } = {}) {
        const w = accounts.debit(recordId, amount);
        if (notify) ctx.pushUser(recordId, 'UPDATED_WALLET', w);
        return w;
      },
      credit(recordId, amount, { winning = 0, notify = true } = {}) {
        const w = accounts.credit(recordId, amount, { winning });
        if (notify) ctx.pushUser(recordId, 'UPDATED_WALLET', w);
        return w;
      },
    },
    http: {
      route: httpHandler.route,
      routePrefix: httpHandler.routePrefix,
      sendJson,
      readJson,
      HttpError,
    },
    admin: {
      enabled: Boolean(options.admin),
      /** Adds an admin control; a no-op without --admin, so the route does not exist at all. */
      route: () => {},
    },
    urls: {
      base: baseUrl,
      files: () => `${baseUrl()}files/`,
    },
    /** Called at shutdown, e.g. to stop a table's round timers. */
    onClose(fn) {
      closers.push(fn);
    },
  };

  httpHandler.route('GET', '/chooseServer', ({ res, query, req }) => {
    log.info(`chooseServer device_type=${query.get('device_type')} version=${query.get('version')} from ${req.socket.remoteAddress}`);
    sendJson(res, 200, {
      SOCKET_URL: { host: announcedHost().replace(/^\[|\]$/g, ''), port: address.port },
      config: { BASE_URL: baseUrl(), S3_URL: ctx.urls.files() },
    });
  });

  const app = {
    ctx,
    use(install) {
      install(ctx);
      return app;
    },
    start() {
      return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(options.port, options.host, () => {
          server.off('error', reject);
          address = server.address();
          resolve({ host: announcedHost(), port: address.port, url: baseUrl().replace(/\/$/, '') });
        });
      });
    },
    async stop() {
      for (const fn of closers.splice(0)) {
        try {
          fn();
        } catch (e) {
          log.warn('shutdown hook failed:', e);
        }
      }
      await new Promise((resolve) => {
        io.close(() => resolve());
        // Keep-alive HTTP connections would hold close() open.
        server.closeAllConnections?.();
      });
      // The tables have stopped: their unfinished rounds are paid now, as a restart would, so the
      // books are closed when the server is down; the players are told at their next login.
      try {
        rounds.recover();
      } catch (e) {
        log.error('closing the round journal failed (the next start will):', e);
      }
      accounts.close();
    },
  };

  if (options.admin) {
    const admin = require('./admin')(ctx);
    ctx.admin.route = (method, pathname, handler) => admin.route(method, pathname, handler);
  }
  return app;
}

module.exports = { createApp, DEFAULT_DATA_DIR };
