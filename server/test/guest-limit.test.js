'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { createRateLimiter, parseLimit, addressKey } = require('../lib/ratelimit');
const { startServer, connect, device } = require('./helpers');

test('buckets: a burst, then one more every 60/perMinute seconds, per key', () => {
  let now = 0;
  const limiter = createRateLimiter({ burst: 3, perMinute: 6 }, { now: () => now }); // one per 10 s
  const take = (key = 'a') => limiter.take(key);
  for (let i = 0; i < 3; i++) assert.equal(take().ok, true);
  assert.deepEqual(take(), { ok: false, first: true, retryMs: 10000 });
  assert.equal(take().first, false, 'a refusal is logged once');
  assert.equal(take('b').ok, true, 'another key has its own bucket');
  now = 9999;
  assert.equal(take().ok, false);
  now = 10000;
  assert.equal(take().ok, true);
  assert.equal(take().ok, false);
  now = 10000 + 3600000; // an hour idle gives the burst back, no more
  for (let i = 0; i < 3; i++) assert.equal(take().ok, true);
  assert.equal(take().ok, false);
  limiter.set(null);
  for (let i = 0; i < 100; i++) assert.equal(take().ok, true);
});

test('limit texts and address keys', () => {
  for (const [text, limit] of [['10/6', { burst: 10, perMinute: 6 }], ['1/0.5', { burst: 1, perMinute: 0.5 }], ['off', null], ['0', null]]) {
    assert.deepEqual(parseLimit(text), limit, text);
  }
  for (const bad of ['', '10', '0/6', '10/0', '-1/5', '10/6/2', 'ten/six']) assert.throws(() => parseLimit(bad), /bad limit/, bad);
  for (const [address, key] of [
    ['127.0.0.1', '127.0.0.1'],
    ['::ffff:10.1.2.3', '10.1.2.3'],
    ['::1', '0:0:0:0::/64'],
    ['2001:db8:aa:bb:1:2:3:4', '2001:db8:aa:bb::/64'],
    ['2001:db8:aa:bb::9', '2001:db8:aa:bb::/64'],
    ['2001:0db8:00aa:00bb:ffff::', '2001:db8:aa:bb::/64'],
  ]) assert.equal(addressKey(address), key, address);
});

test('new guest accounts from one address are limited; known guests are not', async (t) => {
  const server = await startServer(['--admin', '--guest-limit', '3/1']);
  t.after(() => server.stop());
  const c = await connect(server.url);
  t.after(() => c.close());
  const guest = async (id) => {
    c.send('PLAY_AS_GUEST', device(id));
    return c.next('AppLunchDetails');
  };
  for (const id of ['g1', 'g2', 'g3']) assert.equal((await guest(id)).err, false, id);
  const refused = await guest('g4');
  assert.equal(refused.err, true);
  assert.match(refused.msg, /^Too many new guest accounts from your network\. Please try again in \d+ seconds\.$/);
  // From another connection of the same address too; an account that exists logs in as ever.
  const other = await connect(server.url);
  t.after(() => other.close());
  other.send('PLAY_AS_GUEST', device('g5'));
  assert.equal((await other.next('AppLunchDetails')).err, true);
  assert.equal((await guest('g1')).err, false);
  const state = await (await fetch(`${server.url}/admin/state`)).json();
  assert.equal(state.accounts, 3);

  const raise = (body) => fetch(`${server.url}/admin/guest_limit`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  assert.equal((await raise({ burst: 0, per_minute: 5 })).status, 400);
  assert.deepEqual(await (await raise({ burst: 50, per_minute: 600 })).json(), { ok: true, limit: { burst: 50, per_minute: 600 } });
  assert.equal((await guest('g4')).err, false);
  assert.deepEqual(await (await raise({ off: true })).json(), { ok: true, limit: null });
});

test('a bad --guest-limit is a usage error', async () => {
  await assert.rejects(startServer(['--guest-limit', 'lots']), /exited with 2.*--guest-limit/s);
});
