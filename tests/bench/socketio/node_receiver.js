'use strict';

// The reference client's side of scripts/bench_socketio: connects with
// socket.io-client (WebSocket only, as our client does), asks the dev server
// for a flood of N "res" events and prints one JSON line with the same
// measures the C++ side reports.
//
// usage: node node_receiver.js PORT COUNT

const fs = require('fs');
const http = require('http');
const path = require('path');

const serverDir = path.join(__dirname, '..', '..', '..', 'server');
const { io } = require(require.resolve('socket.io-client', { paths: [serverDir] }));

const port = Number(process.argv[2]);
const count = Number(process.argv[3]);
if (!Number.isInteger(port) || !Number.isInteger(count) || count < 1) {
  process.stderr.write('usage: node node_receiver.js PORT COUNT\n');
  process.exit(2);
}

function vmHwmKb() {
  const m = fs.readFileSync('/proc/self/status', 'utf8').match(/^VmHWM:\s+(\d+)/m);
  return m ? Number(m[1]) : 0;
}

function post(pathname, body) {
  const text = JSON.stringify(body);
  const req = http.request({ host: '127.0.0.1', port, path: pathname, method: 'POST',
    headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) } });
  req.on('error', (e) => fail(`flood request failed: ${e.message}`));
  req.on('response', (res) => res.resume());
  req.end(text);
}

function fail(message) {
  process.stderr.write(`${message}\n`);
  process.exit(1);
}

const socket = io(`ws://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false, forceNew: true });
let received = 0;
let seqSum = 0;
let t0 = 0n;
let last = 0n;
let cpu0 = null;

socket.on('connect_error', (e) => fail(`connect failed: ${e.message}`));
socket.on('connect', () => {
  cpu0 = process.cpuUsage();
  t0 = process.hrtime.bigint();
  post('/admin/flood', { count });
});
socket.on('res', (payload) => {
  // Same work as the C++ handler: the envelope as an object, its "en" and "data".
  const res = typeof payload === 'string' ? JSON.parse(payload) : payload;
  if (res && typeof res.en === 'string' && res.data && typeof res.data === 'object' && Number.isInteger(res.data.seq)) {
    seqSum += res.data.seq;
  }
  received++;
  if (received === count) finish();
});

function finish() {
  last = process.hrtime.bigint();
  const cpu = process.cpuUsage(cpu0);
  const wall = Number(last - t0) / 1e9;
  process.stdout.write(`${JSON.stringify({
    events: received,
    events_per_s: received / wall,
    cpu_us_per_event: (cpu.user + cpu.system) / received,
    vmhwm_kb: vmHwmKb(),
    seq_sum: seqSum,
  })}\n`);
  socket.close();
  process.exit(0);
}

setTimeout(() => fail(`only ${received} of ${count} events within 120 s`), 120000).unref();
