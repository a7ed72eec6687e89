'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const assert = require('node:assert/strict');
const Database = require('better-sqlite3');
const { io } = require('socket.io-client');

const SERVER = path.join(__dirname, '..', 'index.js');

/** Starts the server on a free loopback port with a fresh data folder. */
async function startServer(args = [], { dataDir } = {}) {
  const data = dataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-server-'));
  const child = spawn(process.execPath, [SERVER, '--port', '0', '--data', data, '--quiet', ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (c) => { stderr += c; });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`server did not start: ${stderr}`)), 15000);
    child.stdout.on('data', (c) => {
      out += c;
      const m = out.match(/^tavorin-dev-server listening on (https?:\/\/\S+)\n/);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`server exited with ${code}: ${stderr}`));
    });
  });
  return {
    url,
    data,
    child,
    stderr: () => stderr,
    async stop() {
      let code = child.exitCode;
      if (code === null && child.signalCode === null) {
        const exited = new Promise((r) => child.once('exit', (c) => r(c)));
        child.kill('SIGTERM');
        code = await exited;
      }
      if (!dataDir) fs.rmSync(data, { recursive: true, force: true });
      return code;
    },
  };
}

/** A Socket.IO connection speaking like the client: WebSocket only, requests as JSON text on "req". */
async function connect(url) {
  const socket = io(url, { transports: ['websocket'], reconnection: false, forceNew: true });
  const received = [];
  const waiters = [];
  socket.on('res', (env) => {
    received.push(env);
    for (const w of waiters.splice(0)) {
      if (w.match(env)) w.resolve(env);
      else waiters.push(w);
    }
  });
  await new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('connect_error', reject);
  });
  return {
    socket,
    received,
    send(en, data) {
      socket.emit('req', JSON.stringify({ en, data }));
    },
    /** The next "res" (already received or still to come) with this "en". */
    next(en, timeoutMs = 5000) {
      const seen = received.findIndex((e) => e.en === en);
      if (seen >= 0) return Promise.resolve(received.splice(seen, 1)[0]);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no "${en}" within ${timeoutMs} ms`)), timeoutMs);
        waiters.push({
          match: (e) => e.en === en,
          resolve: (e) => {
            clearTimeout(timer);
            received.splice(received.indexOf(e), 1);
            resolve(e);
          },
        });
      });
    },
    close() {
      socket.close();
    },
  };
}

function device(id) {
  return { device_type: 'android', device_id: id, android_version: 'Pixel 7 (Handset)', app_version: 1.5 };
}

/** A guest signed in on a new connection: the connection, the account and the launch answer's data. */
async function login(server, deviceId) {
  const c = await connect(server.url);
  c.send('PLAY_AS_GUEST', device(deviceId));
  const launch = await c.next('AppLunchDetails');
  assert.equal(launch.err, false, launch.msg);
  return { c, user: launch.data, launch: launch.data };
}

/** A request and its answer of the same name. */
async function ask(c, en, data) {
  c.send(en, data);
  return c.next(en);
}

/** POST of a JSON body to an admin control (`p` below /admin/); the fetch response. */
function admin(server, p, body) {
  return fetch(`${server.url}/admin/${p}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
}

/** The account's chips and bonus chips as the database holds them. */
function walletInDb(server, recordId) {
  const db = new Database(path.join(server.data, 'accounts.sqlite'), { readonly: true, fileMustExist: true });
  try {
    const row = db.prepare('SELECT chips, bonus_chips FROM accounts WHERE record_id = ?').get(recordId);
    return row.chips + row.bonus_chips;
  } finally {
    db.close();
  }
}

/**
 * The data of the first two `spinEn` broadcasts at three fresh tables seeded 5, 5 and 6, each
 * joined by its own guest with `joinEn`: the same seed must give the same rounds, another seed others.
 */
async function seededRounds(name, joinEn, spinEn, timeoutMs) {
  const servers = await Promise.all([['--seed', '5'], ['--seed', '5'], ['--seed', '6']].map((a) => startServer(['--fast', ...a])));
  try {
    return await Promise.all(servers.map(async (server, i) => {
      const { c } = await login(server, `${name}-seed-${i}`);
      try {
        c.send(joinEn, '');
        const rounds = [];
        for (let k = 0; k < 2; k++) rounds.push((await c.next(spinEn, timeoutMs)).data);
        return rounds;
      } finally {
        c.close();
      }
    }));
  } finally {
    await Promise.all(servers.map((s) => s.stop()));
  }
}

module.exports = { startServer, connect, device, login, ask, admin, walletInDb, seededRounds };
