'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, connect, device } = require('./helpers');

test('development server', async (t) => {
  const server = await startServer(['--seed', '7']);
  t.after(() => server.stop());
  const { port } = new URL(server.url);

  await t.test('discovery points at the server itself', async () => {
    const res = await fetch(`${server.url}/chooseServer?device_type=android&version=1.5`);
    assert.equal(res.status, 200);
    assert.deepEqual(await res.json(), {
      SOCKET_URL: { host: '127.0.0.1', port: Number(port) },
      config: { BASE_URL: `${server.url}/`, S3_URL: `${server.url}/files/` },
    });
  });

  await t.test('pictures are PNG files and traversal is refused', async () => {
    const res = await fetch(`${server.url}/images/avatars/1.png`);
    assert.equal(res.status, 200);
    assert.equal(res.headers.get('content-type'), 'image/png');
    const png = Buffer.from(await res.arrayBuffer());
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.equal(png.readUInt32BE(16), 192); // IHDR width

    for (const [p, status] of [
      ['/images/avatars/999.png', 404],
      ['/nothing-here', 404],
      ['/files/../accounts.sqlite', 400],
      ['/files/%2e%2e/accounts.sqlite', 400],
      ['/files/..%2faccounts.sqlite', 400],
      ['/files/..%5caccounts.sqlite', 400],
      ['/images/%E0%A4%A', 400],
    ]) {
      // fetch() would normalise "..", so send the path as it is.
      const got = await rawGet(port, p);
      assert.equal(got.status, status, p);
      assert.ok(!got.body.includes('SQLite'), p);
    }
  });

  await t.test('a request is answered and heartbeats are echoed', async () => {
    const c = await connect(server.url);
    t.after(() => c.close());
    const hb = new Promise((resolve) => c.socket.once('hb', resolve));
    c.socket.emit('hb', null);
    assert.deepEqual(await hb, {});

    // Not logged in yet: refused with the error convention, not ignored.
    c.send('PROFILE_INFO', { _id: 'x' });
    const profile = await c.next('PROFILE_INFO');
    assert.equal(profile.err, true);
    assert.match(profile.msg, /log in/);

    // Broken requests are ignored without harm to the connection.
    for (const bad of ['not json', '[1,2]', '{"data":{}}', 42, null]) c.socket.emit('req', bad);
    c.socket.emit('req', { en: 'hb', data: null });
    assert.equal((await c.next('hb')).err, false);
  });

  await t.test('guest login creates the account, then finds it again', async () => {
    const first = await connect(server.url);
    first.send('PLAY_AS_GUEST', device('guest-device-1'));
    const a = await first.next('AppLunchDetails');
    first.close();
    assert.equal(a.err, false);
    for (const key of ['_id', 'user_name', 'profile_url', 'id', 'user_type', 'mobile_number', 'game_type']) {
      assert.equal(typeof a.data[key], 'string', key);
    }
    assert.equal(a.data.user_type, 'guest');
    assert.equal(a.data.chips, 10000);
    assert.equal(a.data.vip_level, 0);
    assert.equal(a.data.rejoin, false);
    assert.match(a.data.id, /^\d+$/);
    assert.equal((await fetch(`${server.url}/${a.data.profile_url}`)).status, 200);

    const again = await connect(server.url);
    t.after(() => again.close());
    again.send('PLAY_AS_GUEST', device('guest-device-1'));
    const b = await again.next('AppLunchDetails');
    assert.equal(b.data._id, a.data._id);
    assert.equal(b.data.id, a.data.id);

    again.send('PLAY_AS_GUEST', device('guest-device-2'));
    const other = await again.next('AppLunchDetails');
    assert.notEqual(other.data._id, a.data._id);
  });

  await t.test('a second login of the account sends "OSR" to the first connection', async () => {
    const first = await connect(server.url);
    const second = await connect(server.url);
    t.after(() => { first.close(); second.close(); });
    first.send('PLAY_AS_GUEST', device('osr-device'));
    await first.next('AppLunchDetails');
    second.send('PLAY_AS_GUEST', device('osr-device'));
    await second.next('AppLunchDetails');
    const osr = await first.next('OSR');
    assert.equal(osr.err, false);
    assert.equal(first.socket.connected, true);
    // The first connection is no longer logged in; the second one is.
    first.send('PROFILE_INFO', null);
    assert.equal((await first.next('PROFILE_INFO')).err, true);
    second.send('PROFILE_INFO', null);
    assert.equal((await second.next('PROFILE_INFO')).err, false);
    assert.ok(!second.received.some((e) => e.en === 'OSR'));
  });

  await t.test('admin controls do not exist without --admin', async () => {
    for (const [method, p] of [['GET', '/admin/state'], ['POST', '/admin/drop'], ['POST', '/admin/heartbeat']]) {
      const res = await fetch(`${server.url}${p}`, { method, body: method === 'POST' ? '{}' : undefined });
      assert.equal(res.status, 404, p);
    }
  });

  await t.test('SIGTERM stops the server cleanly, connections open or not', async () => {
    const c = await connect(server.url);
    c.send('PLAY_AS_GUEST', device('still-connected'));
    await c.next('AppLunchDetails');
    assert.equal(await server.stop(), 0);
    c.close();
  });
});

function rawGet(port, path) {
  const net = require('node:net');
  return new Promise((resolve, reject) => {
    const sock = net.connect(Number(port), '127.0.0.1', () => {
      sock.write(`GET ${path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);
    });
    let data = '';
    sock.on('data', (c) => { data += c; });
    sock.on('end', () => resolve({ status: Number(data.split(' ')[1]), body: data }));
    sock.on('error', reject);
  });
}
