'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { redact } = require('../lib/log');
const { startServer, connect } = require('./helpers');

// A device that once verified a number logs in again with its device id alone, so the id is a
// secret like the identity tokens.
const ID = '5f1e0c9a7d3b2a4c6e8f0a1b3c5d7e9f5f1e0c9a7d3b2a4c6e8f0a1b3c5d7e9f';

test('request logs show secrets, the device id included, as ***', () => {
  const data = { device_type: 'android', device_id: ID, token_id: 'eyJ.x', nested: [{ device_id: ID }] };
  assert.equal(JSON.stringify(redact(data)),
    JSON.stringify({ device_type: 'android', device_id: '***', token_id: '***', nested: [{ device_id: '***' }] }));
});

test('a malformed request is logged without its device id', async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const c = await connect(server.url);
  t.after(() => c.socket.close());
  c.socket.emit('req', `{"en":"PLAY_AS_GUEST","data":{"device_id":"${ID}","device_type":"android"`);
  const until = Date.now() + 5000;
  while (!server.stderr().includes('malformed') && Date.now() < until) await new Promise((r) => setTimeout(r, 20));
  assert.match(server.stderr(), /malformed "req"/);
  assert.match(server.stderr(), /"device_id":"\*\*\*"/);
  assert.ok(!server.stderr().includes(ID), server.stderr());
});
