'use strict';

// A bare Engine.IO peer for the transport tests that need a server misbehaving
// in ways the dev server cannot: one that stops pinging, one that never sends
// the open packet, one that sends binary frames, one that uses the
// WebSocket's own fragments, pings and close codes. It speaks just enough of
// Engine.IO v4 / Socket.IO v5 for our client to open.
//
// usage: node eio_stub_server.js MODE     (MODE: silent-after-open | no-open | binary | websocket)
//
// websocket: after the namespace is joined it pings (the answer is told by a
// "PONG" event carrying the echoed bytes), sends one event in three fragments
// with a ping between them and one of 300 KB in fragments; once the client
// emits "close_me" it closes the WebSocket with code 4001 and writes
// "peer closed: CODE" to stderr when the client's answer has come.

const path = require('path');
const serverDir = path.join(__dirname, '..', '..', '..', 'server');
const { WebSocketServer } = require(require.resolve('ws', { paths: [serverDir] }));

const mode = process.argv[2];
if (!['silent-after-open', 'no-open', 'binary', 'websocket'].includes(mode)) {
  process.stderr.write('usage: node eio_stub_server.js silent-after-open|no-open|binary|websocket\n');
  process.exit(2);
}

const wss = new WebSocketServer({ host: '127.0.0.1', port: 0, path: '/socket.io/' });
wss.on('listening', () => {
  process.stdout.write(`eio-stub-server listening on http://127.0.0.1:${wss.address().port}\n`);
});
wss.on('connection', (ws) => {
  if (mode === 'no-open') return;
  ws.send(JSON.stringify({ sid: 'stub', upgrades: [], pingInterval: 200, pingTimeout: 100, maxPayload: 1000000 })
    .replace(/^/, '0'));
  let pinger = null;
  ws.on('message', (data, isBinary) => {
    const text = isBinary ? '' : data.toString();
    if (text === '40') {
      ws.send('40{"sid":"stub-nsp"}');
      if (mode === 'binary') {
        pinger = setInterval(() => ws.send('2'), 100);
        ws.send(Buffer.from([0x34, 0x32, 0x00, 0xff]), { binary: true });
        ws.send('42["res",{"en":"AFTER_BINARY"}]');
      }
      if (mode === 'websocket') {
        pinger = setInterval(() => ws.send('2'), 100);
        ws.ping('are you there');
        ws.send('42["res",{"en":"FRAG', { fin: false });
        ws.ping('between fragments');
        ws.send('MENTED","n":', { fin: false });
        ws.send('3}]', { fin: true });
        const pad = 'p'.repeat(100000);
        ws.send(`42["res",{"en":"BIG","pad":"${pad}`, { fin: false });
        ws.send(pad, { fin: false });
        ws.send(`${pad}"}]`, { fin: true });
      }
      // silent-after-open: no ping ever comes
    } else if (mode === 'websocket' && text.startsWith('42["close_me"')) {
      ws.close(4001, 'asked for');
    }
  });
  ws.on('pong', (data) => {
    ws.send(`42["res",{"en":"PONG","echo":${JSON.stringify(data.toString())}}]`);
  });
  ws.on('close', (code) => {
    clearInterval(pinger);
    if (mode === 'websocket') process.stderr.write(`peer closed: ${code}\n`);
  });
});
process.on('SIGTERM', () => process.exit(0));
