'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const { io } = require('socket.io-client');
const { startServer } = require('./helpers');

test('TLS serves HTTPS and WSS on one port', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorin-tls-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const cert = path.join(dir, 'cert.pem');
  const key = path.join(dir, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', key, '-out', cert], { stdio: 'ignore' });
  const ca = fs.readFileSync(cert);

  const server = await startServer(['--tls-cert', cert, '--tls-key', key]);
  t.after(() => server.stop());
  assert.match(server.url, /^https:\/\/127\.0\.0\.1:\d+$/);

  const discovery = await new Promise((resolve, reject) => {
    https.get(`${server.url}/chooseServer?device_type=android&version=1.5`, { ca }, (res) => {
      let body = '';
      res.on('data', (c) => { body += c; });
      res.on('end', () => resolve(JSON.parse(body)));
    }).on('error', reject);
  });
  assert.equal(discovery.config.BASE_URL, `${server.url}/`);

  // The certificate is checked, not waved through.
  const socket = io(server.url, { transports: ['websocket'], reconnection: false, forceNew: true, ca });
  t.after(() => socket.close());
  await new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('connect_error', reject);
  });
  const hb = new Promise((resolve) => socket.once('hb', resolve));
  socket.emit('hb', null);
  assert.deepEqual(await hb, {});
});
