'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { startServer, connect, device } = require('./helpers');
const emulator = require('../tools/auth-emulator');

const HAVE_EMULATOR = fs.existsSync(path.join(__dirname, '..', 'node_modules', '.bin', 'firebase'));

function portFree(port) {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.once('error', () => resolve(false));
    s.listen(port, '127.0.0.1', () => s.close(() => resolve(true)));
  });
}

// The emulator also takes the two ports after its own (hub and logging).
async function freePortRun() {
  for (let i = 0; i < 50; i++) {
    const port = 20000 + Math.floor(Math.random() * 30000);
    if ((await portFree(port)) && (await portFree(port + 1)) && (await portFree(port + 2))) return port;
  }
  throw new Error('no free ports');
}

test('phone-number login', { skip: !HAVE_EMULATOR && 'firebase-tools is not installed' }, async (t) => {
  const authPort = await freePortRun();
  const emu = await emulator.start({ port: authPort, project: 'demo-tavorin', log: null });
  t.after(async () => {
    await emulator.stopPid(emu.pid);
    fs.rmSync(emu.workDir, { recursive: true, force: true });
  });
  const server = await startServer(['--auth-url', `http://127.0.0.1:${authPort}`]);
  t.after(() => server.stop());
  const signIn = (phone) => emulator.signIn(authPort, 'demo-tavorin', phone);
  const mobileLogin = async (c, deviceId, number, token, ref = '') => {
    c.send('PLAY_AS_MOBILE_NUMBER', { ...device(deviceId), mobile_number: number, refferal_code: ref, token_id: token });
    return c.next('AppLunchDetails');
  };

  const c = await connect(server.url);
  t.after(() => c.close());

  await t.test('a verified number logs in, and re-logs in from the same device without a token', async () => {
    const { idToken } = await signIn('+919876543210');
    const first = await mobileLogin(c, 'phone-1', '9876543210', idToken);
    assert.equal(first.err, false, first.msg);
    assert.equal(first.data.user_type, 'mobile_number');
    assert.equal(first.data.mobile_number, '9876543210');

    const again = await mobileLogin(c, 'phone-1', '9876543210', '');
    assert.equal(again.err, false, again.msg);
    assert.equal(again.data._id, first.data._id);
  });

  await t.test('unproven logins are refused', async () => {
    const other = await signIn('+919000000001');
    const cases = [
      ['no token from a device that never verified', 'phone-2', '9876543210', ''],
      ['a token for another number', 'phone-1', '9876543210', other.idToken],
      ['the verification id instead of the identity token', 'phone-1', '9000000001', other.verificationId],
      ['a forged token', 'phone-1', '9876543210', 'eyJhbGciOiJub25lIn0.eyJhdWQiOiJkZW1vLXRhdm9yaW4ifQ.'],
      ['a malformed number', 'phone-1', '98765 4321', other.idToken],
      ['no token for a number nobody has', 'phone-1', '9111111111', ''],
    ];
    for (const [name, deviceId, number, token] of cases) {
      const res = await mobileLogin(c, deviceId, number, token);
      assert.equal(res.err, true, name);
      assert.ok(res.msg.length > 0, name);
    }
  });

  await t.test('a guest links a number and is then a mobile account', async () => {
    c.send('PLAY_AS_GUEST', device('linking-guest'));
    const guest = (await c.next('AppLunchDetails')).data;
    const { idToken } = await signIn('+919222222222');
    c.send('VERIFY_OTP', { type: 'link', mobile_number: '9222222222', token_id: idToken });
    const linked = await c.next('VERIFY_OTP');
    assert.equal(linked.err, false, linked.msg);

    c.send('VERIFY_OTP', { type: 'link', mobile_number: '9876543210', token_id: idToken });
    assert.equal((await c.next('VERIFY_OTP')).err, true);

    const relogin = await mobileLogin(c, 'linking-guest', '9222222222', '');
    assert.equal(relogin.err, false, relogin.msg);
    assert.equal(relogin.data._id, guest._id);
    assert.equal(relogin.data.user_type, 'mobile_number');
  });

  await t.test('an unreachable identity service refuses with a message', async () => {
    const closed = await freePortRun();
    const lonely = await startServer(['--auth-url', `http://127.0.0.1:${closed}`]);
    t.after(() => lonely.stop());
    const d = await connect(lonely.url);
    t.after(() => d.close());
    const { idToken } = await signIn('+919333333333');
    const res = await mobileLogin(d, 'phone-3', '9333333333', idToken);
    assert.equal(res.err, true);
    assert.match(res.msg, /unavailable/);
  });
});
