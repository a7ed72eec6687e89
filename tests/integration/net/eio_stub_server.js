'use strict';

// A bare Engine.IO peer for the transport tests that need a server misbehaving
// in ways the dev server cannot: one that stops pinging, one that never sends
// the open packet, one that sends binary frames. It speaks just enough of
// Engine.IO v4 / Socket.IO v5 for our client to open.
//
// usage: node eio_stub_server.js MODE     (MODE: silent-after-open | no-open | binary)

const path = require('path');
const serverDir = path.join(__dirname, '..', '..', '..', 'server');
const { WebSocketServer } = require(require.resolve('ws', { paths: [serverDir] }));

const mode = process.argv[2];
if (!['silent-after-open', 'no-open', 'binary'].includes(mode)) {
  process.stderr.write('usage: node eio_stub_server.js silent-after-open|no-open|binary\n');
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
      // silent-after-open: no ping ever comes
    }
  });
  ws.on('close', () => clearInterval(pinger));
});
process.on('SIGTERM', () => process.exit(0));
