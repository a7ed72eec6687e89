'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, connect, device } = require('./helpers');
const { isLoopback } = require('../lib/admin');

test('admin controls', async (t) => {
  const server = await startServer(['--admin', '--seed', '3']);
  t.after(() => server.stop());
  const post = async (p, body) => {
    const res = await fetch(`${server.url}/admin/${p}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
    return { status: res.status, body: await res.json() };
  };
  const login = async (deviceId) => {
    const c = await connect(server.url);
    c.send('PLAY_AS_GUEST', device(deviceId));
    return { c, user: (await c.next('AppLunchDetails')).data };
  };

  await t.test('heartbeat answers stop and resume', async () => {
    const c = await connect(server.url);
    t.after(() => c.close());
    const hb = (ms) => new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), ms);
      c.socket.once('hb', () => { clearTimeout(timer); resolve(true); });
      c.socket.emit('hb', null);
    });
    assert.equal((await post('heartbeat', { answer: false })).status, 200);
    assert.equal(await hb(400), false);
    await post('heartbeat', { answer: true });
    assert.equal(await hb(2000), true);
  });

  await t.test('wallet, state, block and kick act on one user', async () => {
    const { c, user } = await login('admin-user');
    const bystander = await login('bystander');
    t.after(() => { c.close(); bystander.c.close(); });

    const w = await post('wallet', { id: user.id, chips: 500, total_wallet: 750.5 });
    assert.equal(w.status, 200);
    assert.deepEqual((await c.next('UPDATED_WALLET')).data, { chips: 500, total_wallet: 750.5 });
    assert.equal((await post('wallet', { id: user._id, chips: 10, total_wallet: 5 })).status, 400);
    assert.equal((await post('wallet', { id: 'nobody', chips: 1 })).status, 404);

    const state = await (await fetch(`${server.url}/admin/state`)).json();
    assert.ok(state.users.some((u) => u._id === user._id && u.chips === 500));

    await post('block', { id: user._id, message: 'Blocked by test' });
    assert.deepEqual((await c.next('USER_BLOCK')).data, { is_block: true, message: 'Blocked by test' });
    c.send('PLAY_AS_GUEST', device('admin-user'));
    const refused = await c.next('AppLunchDetails');
    assert.equal(refused.err, true);
    assert.equal(refused.msg, 'Blocked by test');
    await post('block', { id: user._id, is_block: false });
    c.send('PLAY_AS_GUEST', device('admin-user'));
    assert.equal((await c.next('AppLunchDetails')).err, false);

    const gone = new Promise((resolve) => c.socket.once('disconnect', resolve));
    assert.equal((await post('kick', { id: user.id })).body.kicked, true);
    await gone;
    assert.equal(bystander.c.socket.connected, true);
  });

  await t.test('raw frames, emits and floods reach every client as sent', async () => {
    const c = await connect(server.url);
    t.after(() => c.close());
    await post('raw', { frame: '42["res",{"en":"RAW_FRAME","data":{"n":1}}]' });
    assert.deepEqual((await c.next('RAW_FRAME')).data, { n: 1 });
    await post('emit', { event: 'res', data: { en: 'EMITTED', data: [1, 2] } });
    assert.deepEqual((await c.next('EMITTED')).data, [1, 2]);

    const flood = await post('flood', { count: 300 });
    assert.equal(flood.status, 200);
    assert.equal(flood.body.drained, true);
    assert.equal(typeof flood.body.ms, 'number');
    await c.next('DRAGON_TIGER_BET_INFO');
    await new Promise((r) => setTimeout(r, 200));
    const seqs = [0, ...c.received.filter((e) => e.en === 'DRAGON_TIGER_BET_INFO').map((e) => e.data.seq)];
    assert.deepEqual(seqs, [...Array(300).keys()]);
  });

  await t.test('refused handshakes, then dropped connections', async () => {
    await post('refuse', { seconds: 0.5 });
    await assert.rejects(connect(server.url));
    await new Promise((r) => setTimeout(r, 600));
    const c = await connect(server.url);
    const gone = new Promise((resolve) => c.socket.once('disconnect', resolve));
    assert.equal((await post('drop', {})).status, 200);
    await gone;
  });

  await t.test('bad bodies are refused', async () => {
    for (const [p, body] of [['heartbeat', {}], ['refuse', { seconds: -1 }], ['flood', { count: 'many' }], ['emit', { event: 'connect' }], ['drop', { mode: 'x' }]]) {
      assert.equal((await post(p, body)).status, 400, p);
    }
  });
});

test('loopback peers', () => {
  for (const [address, expected] of [['127.0.0.1', true], ['::ffff:127.0.0.1', true], ['::1', true], ['127.3.4.5', true], ['10.0.0.1', false], ['::ffff:192.168.1.2', false], ['', false], [undefined, false]]) {
    assert.equal(isLoopback(address), expected, String(address));
  }
});
