'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const http = require('node:http');
const zlib = require('node:zlib');
const { startServer } = require('./helpers');
const { parseRange } = require('../lib/packages');

const sha256 = (b) => crypto.createHash('sha256').update(b).digest('hex');

/** name -> bytes of the regular files in a tar.gz. */
function untar(gz) {
  const tar = zlib.gunzipSync(gz);
  const files = new Map();
  for (let off = 0; off + 512 <= tar.length;) {
    const h = tar.subarray(off, off + 512);
    if (h.every((b) => b === 0)) break;
    const name = h.subarray(0, 100).toString('utf8').replace(/\0.*$/s, '');
    const size = parseInt(h.subarray(124, 136).toString('ascii'), 8);
    const type = String.fromCharCode(h[156]);
    if (type === '0') files.set(name, tar.subarray(off + 512, off + 512 + size));
    off += 512 + Math.ceil(size / 512) * 512;
  }
  return files;
}

/** GET with raw access: resolves with the status, headers, bytes received and whether it was cut. */
function get(url, { headers = {}, onFirstBytes } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.get(url, { headers }, (res) => {
      const chunks = [];
      let got = 0;
      let told = false;
      const finish = (cut) => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks), cut });
      res.on('data', (c) => {
        chunks.push(c);
        got += c.length;
        if (onFirstBytes && !told && got > 0) {
          told = true;
          onFirstBytes();
        }
      });
      res.on('end', () => finish(false));
      res.on('aborted', () => finish(true));
      res.on('error', () => finish(true));
    });
    req.on('error', reject);
  });
}

test('game packages', async (t) => {
  const server = await startServer(['--admin']);
  t.after(() => server.stop());
  const post = async (p, body) => {
    const res = await fetch(`${server.url}/admin/packages/${p}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
    return { status: res.status, body: await res.json() };
  };
  const catalog = (await (await fetch(`${server.url}/packages/catalog.json`)).json()).packages;
  const dt = catalog.dragon_tiger;

  await t.test('the catalogue describes each archive exactly; the archive holds the scene assets', async () => {
    assert.deepEqual(Object.keys(catalog).sort(), ['crash', 'dragon_tiger', 'roulette']);
    for (const [key, entry] of Object.entries(catalog)) {
      const r = await get(entry.url);
      assert.equal(r.status, 200, key);
      assert.equal(Number(r.headers['content-length']), entry.size, key);
      assert.equal(r.body.length, entry.size, key);
      assert.equal(sha256(r.body), entry.sha256, key);
      const manifest = JSON.parse(untar(r.body).get('manifest.json'));
      assert.equal(manifest.key, key);
      assert.equal(manifest.scene, entry.scene);
    }
    assert.equal(dt.scene, 'DragonTiger');
    const files = untar((await get(dt.url)).body);
    for (const f of ['images/table.svg', 'images/chip_100.svg', 'images/history_tie.svg']) assert.ok(files.has(f), f);
    const clips = [...files.keys()].filter((n) => n.startsWith('sounds/')).map((n) => n.replace(/^sounds\/|\.(ogg|wav)$/g, ''));
    assert.deepEqual(clips.sort(), ['dt_music', ...[0, 1, 2, 3, 4, 5, 6, 7].map((i) => `dt_sfx_${i}`)].sort());
    for (const n of files.keys()) assert.ok(!n.startsWith('/') && !n.split('/').includes('..'), n);
    const crash = catalog.crash;
    assert.equal(crash.scene, 'Crash');
    const crashFiles = untar((await get(crash.url)).body);
    for (const f of ['images/rocket.svg', 'images/sky.svg', 'images/chip_5000.svg']) assert.ok(crashFiles.has(f), f);
    const crashClips = [...crashFiles.keys()].filter((n) => n.startsWith('sounds/')).map((n) => n.replace(/^sounds\/|\.(ogg|wav)$/g, ''));
    assert.deepEqual(crashClips.sort(), ['crash_music', 'crash_sfx_0', 'crash_sfx_1', 'crash_sfx_2']);

    const rl = catalog.roulette;
    assert.equal(rl.scene, 'Roulette');
    const rlFiles = untar((await get(rl.url)).body);
    for (const f of ['images/table.svg', 'images/wheel_head.svg', 'images/number_36.svg', 'images/chip_5000.svg']) {
      assert.ok(rlFiles.has(f), f);
    }
    const rlClips = [...rlFiles.keys()].filter((n) => n.startsWith('sounds/')).map((n) => n.replace(/^sounds\/|\.(ogg|wav)$/g, ''));
    assert.deepEqual(rlClips.sort(), ['rl_music', ...[...Array(42).keys()].map((i) => `rl_sfx_${i}`)].sort());
  });

  await t.test('ranges resume a download; a range past the end is refused', async () => {
    const whole = (await get(dt.url)).body;
    const mid = await get(dt.url, { headers: { range: 'bytes=1000-1999' } });
    assert.equal(mid.status, 206);
    assert.equal(mid.headers['content-range'], `bytes 1000-1999/${dt.size}`);
    assert.deepEqual(mid.body, whole.subarray(1000, 2000));
    const rest = await get(dt.url, { headers: { range: `bytes=${dt.size - 10}-` } });
    assert.equal(rest.status, 206);
    assert.deepEqual(rest.body, whole.subarray(dt.size - 10));
    const past = await get(dt.url, { headers: { range: `bytes=${dt.size}-` } });
    assert.equal(past.status, 416);
    assert.equal(past.headers['content-range'], `bytes */${dt.size}`);
    const head = await fetch(dt.url, { method: 'HEAD' });
    assert.equal(Number(head.headers.get('content-length')), dt.size);
    assert.equal((await get(`${server.url}/packages/dragon_tiger-000000000000.tar.gz`)).status, 404);
  });

  await t.test('range parsing', () => {
    const rows = [
      ['bytes=0-99', 1000, { start: 0, end: 99 }],
      ['bytes=900-', 1000, { start: 900, end: 999 }],
      ['bytes=-100', 1000, { start: 900, end: 999 }],
      ['bytes=990-5000', 1000, { start: 990, end: 999 }],
      ['bytes=1000-', 1000, { unsatisfiable: true }],
      ['bytes=50-10', 1000, { unsatisfiable: true }],
      ['bytes=0-1,5-9', 1000, null],
      ['items=0-1', 1000, null],
      [undefined, 1000, null],
    ];
    for (const [header, size, want] of rows) assert.deepEqual(parseRange(header, size), want, String(header));
  });

  await t.test('a throttled transfer can be watched and cut; a cut can be armed for the next transfer', async () => {
    assert.equal((await post('throttle', { bytesPerSecond: 20000 })).status, 200);
    const cut = await get(dt.url, { onFirstBytes: () => setTimeout(() => post('cut', {}), 150) });
    assert.equal(cut.cut, true);
    assert.ok(cut.body.length > 0 && cut.body.length < dt.size, `${cut.body.length} bytes`);
    assert.equal((await post('throttle', { bytesPerSecond: 0 })).status, 200);

    assert.equal((await post('cut', { afterBytes: 5000 })).status, 200);
    const armed = await get(dt.url);
    assert.equal(armed.cut, true);
    assert.equal(armed.body.length, 5000);
    const next = await get(dt.url);
    assert.equal(next.cut, false);
    assert.equal(next.body.length, dt.size);

    assert.equal((await post('throttle', { bytesPerSecond: -1 })).status, 400);
    assert.equal((await post('cut', { afterBytes: 'x' })).status, 400);
  });

  await t.test('a tampered archive keeps its size but not its hash', async () => {
    assert.equal((await post('tamper', { key: 'dragon_tiger' })).status, 200);
    const bad = await get(dt.url);
    assert.equal(bad.body.length, dt.size);
    assert.notEqual(sha256(bad.body), dt.sha256);
    await post('tamper', { key: 'dragon_tiger', on: false });
    assert.equal(sha256((await get(dt.url)).body), dt.sha256);
    assert.equal((await post('tamper', { key: 'nothing' })).status, 404);
  });

  await t.test('a restarted server publishes the same archives; without --admin there are no controls', async () => {
    const plain = await startServer([]);
    t.after(() => plain.stop());
    const again = (await (await fetch(`${plain.url}/packages/catalog.json`)).json()).packages;
    for (const key of Object.keys(catalog)) assert.equal(again[key].sha256, catalog[key].sha256, key);
    const res = await fetch(`${plain.url}/admin/packages/throttle`, { method: 'POST', body: '{"bytesPerSecond":1}' });
    assert.equal(res.status, 404);
  });
});
