#!/usr/bin/env node
'use strict';

// Starts and stops the local phone sign-in identity service (the Firebase Authentication emulator
// from the firebase-tools dev dependency), for scripts and tests.
//
//   node server/tools/auth-emulator.js start [--port 9099] [--project demo-tavorin] [--log FILE]
//       starts it in the background, waits until it reports ready, prints its pid and exits
//   node server/tools/auth-emulator.js stop PID
//       stops the emulator started with that pid (and only it)
//   node server/tools/auth-emulator.js run [--port N] [--project P] -- COMMAND ARGS...
//       starts it, runs COMMAND with TAVORIN_AUTH_URL set, stops it, exits with COMMAND's status
//   node server/tools/auth-emulator.js sign-in PHONE [--port N] [--project P]
//       signs PHONE ("+91...") in through the emulator's REST API and prints the identity token
//
// A port other than 9099 gets its own config file with the emulator hub and logging ports moved
// next to it, so that two runs can share the machine.

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const SERVER_DIR = path.join(__dirname, '..');
const FIREBASE = path.join(SERVER_DIR, 'node_modules', '.bin', 'firebase');
const READY_TIMEOUT_MS = 90000;

function parse(argv) {
  const opts = { port: 9099, project: 'demo-tavorin', log: null, rest: [], positional: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--') {
      opts.rest = argv.slice(i + 1);
      break;
    } else if (a === '--port') opts.port = Number(argv[++i]);
    else if (a === '--project') opts.project = argv[++i];
    else if (a === '--log') opts.log = argv[++i];
    else opts.positional.push(a);
  }
  if (!Number.isInteger(opts.port) || opts.port <= 0 || opts.port > 65535) fail(`bad --port`);
  if (!/^demo-[a-z0-9-]+$/.test(opts.project || '')) fail('the project must be a demo-* project, which never reaches real services');
  return opts;
}

function fail(message) {
  process.stderr.write(`auth-emulator: ${message}\n`);
  process.exit(2);
}

const base = (port) => `http://127.0.0.1:${port}`;

async function isReady(port) {
  try {
    const res = await fetch(`${base(port)}/`, { signal: AbortSignal.timeout(1000) });
    const body = await res.json();
    return body?.authEmulator?.ready === true;
  } catch {
    return false;
  }
}

function configFor(port, workDir) {
  const config = {
    emulators: {
      auth: { port, host: '127.0.0.1' },
      ui: { enabled: false },
      singleProjectMode: true,
    },
  };
  if (port === 9099) return path.join(SERVER_DIR, 'firebase.json');
  config.emulators.hub = { port: port + 1, host: '127.0.0.1' };
  config.emulators.logging = { port: port + 2, host: '127.0.0.1' };
  const file = path.join(workDir, 'firebase.json');
  fs.writeFileSync(file, JSON.stringify(config, null, 2));
  return file;
}

async function start(opts) {
  if (!fs.existsSync(FIREBASE)) fail(`${FIREBASE} is missing: run "npm ci --ignore-scripts" in server/`);
  if (await isReady(opts.port)) fail(`an identity emulator already answers on port ${opts.port}`);
  // The emulator writes its debug logs into its working folder; keep them out of the repository.
  const workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-auth-'));
  const config = configFor(opts.port, workDir);
  const logFile = opts.log || path.join(workDir, 'emulator.log');
  const out = fs.openSync(logFile, 'a');
  const child = spawn(FIREBASE, ['emulators:start', '--only', 'auth', '--project', opts.project, '--config', config], {
    cwd: workDir,
    detached: true,
    stdio: ['ignore', out, out],
    env: { ...process.env, CI: '1', FIREBASE_CLI_DISABLE_UPDATE_CHECK: 'true' },
  });
  fs.closeSync(out);
  let exited = null;
  child.on('exit', (code) => { exited = code; });
  const deadline = Date.now() + READY_TIMEOUT_MS;
  while (Date.now() < deadline) {
    if (exited !== null) fail(`emulator exited with ${exited} before it was ready; see ${logFile}`);
    if (await isReady(opts.port)) {
      child.unref();
      return { pid: child.pid, logFile, workDir };
    }
    await new Promise((r) => setTimeout(r, 250));
  }
  stopPid(child.pid);
  fail(`emulator not ready after ${READY_TIMEOUT_MS / 1000} s; see ${logFile}`);
  return null;
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// The emulator runs in its own process group (detached), so signalling the group reaches the
// helpers it spawned without touching anything else.
async function stopPid(pid) {
  const signal = (sig) => {
    try {
      process.kill(-pid, sig);
    } catch {
      try { process.kill(pid, sig); } catch { /* already gone */ }
    }
  };
  if (!alive(pid)) return true;
  signal('SIGTERM');
  const deadline = Date.now() + 10000;
  while (Date.now() < deadline) {
    if (!alive(pid)) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  signal('SIGKILL');
  return !alive(pid);
}

async function post(port, p, body) {
  const res = await fetch(`${base(port)}${p}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  const json = await res.json();
  if (!res.ok) throw new Error(`${p}: ${json?.error?.message || res.status}`);
  return json;
}

/** The whole phone sign-in as a device would do it; resolves to the identity token. */
async function signIn(port, project, phoneNumber) {
  const { sessionInfo } = await post(port, '/identitytoolkit.googleapis.com/v1/accounts:sendVerificationCode?key=dev-api-key', { phoneNumber, recaptchaToken: 'dev' });
  const codes = await (await fetch(`${base(port)}/emulator/v1/projects/${project}/verificationCodes`)).json();
  const entry = codes.verificationCodes.find((c) => c.sessionInfo === sessionInfo);
  if (!entry) throw new Error('the emulator lists no code for this sign-in');
  const signed = await post(port, '/identitytoolkit.googleapis.com/v1/accounts:signInWithPhoneNumber?key=dev-api-key', { sessionInfo, code: entry.code });
  return { idToken: signed.idToken, verificationId: sessionInfo };
}

async function main() {
  const [command, ...args] = process.argv.slice(2);
  const opts = parse(args);
  if (command === 'start') {
    const { pid, logFile } = await start(opts);
    process.stderr.write(`identity emulator ready on ${base(opts.port)} (log ${logFile})\n`);
    process.stdout.write(`${pid}\n`);
  } else if (command === 'stop') {
    const pid = Number(opts.positional[0]);
    if (!Number.isInteger(pid) || pid <= 1) fail('stop needs the pid that start printed');
    process.exit((await stopPid(pid)) ? 0 : 1);
  } else if (command === 'run') {
    if (opts.rest.length === 0) fail('run needs -- COMMAND');
    const { pid } = await start(opts);
    const child = spawn(opts.rest[0], opts.rest.slice(1), {
      stdio: 'inherit',
      env: { ...process.env, TAVORIN_AUTH_URL: base(opts.port) },
    });
    const code = await new Promise((r) => child.on('exit', (c, sig) => r(c ?? (sig ? 1 : 0))));
    await stopPid(pid);
    process.exit(code);
  } else if (command === 'sign-in') {
    const phone = opts.positional[0];
    if (!/^\+\d{6,15}$/.test(phone || '')) fail('sign-in needs a phone number such as +919876543210');
    const { idToken } = await signIn(opts.port, opts.project, phone);
    process.stdout.write(`${idToken}\n`);
  } else {
    fail('usage: auth-emulator.js start|stop PID|run -- CMD|sign-in PHONE [--port N] [--project P]');
  }
}

if (require.main === module) {
  main().catch((e) => fail(e.message));
}

module.exports = { start, stopPid, signIn, isReady };
