#!/usr/bin/env node
'use strict';

// Tavorin development game server. See `node server/index.js --help`.

const { parseArgs, UsageError, USAGE } = require('./lib/args');
const { createApp } = require('./lib/server');

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (e) {
    if (!(e instanceof UsageError)) throw e;
    process.stderr.write(`${e.message}\n${USAGE}\n`);
    process.exit(2);
  }
  if (options.help) {
    process.stdout.write(`${USAGE}\n`);
    return;
  }

  const app = createApp(options);
  const { log } = app.ctx;

  // Lobby screens and game tables, one installer each.
  app.use(require('./lib/lobby/login'));
  app.use(require('./lib/lobby/profile'));
  app.use(require('./lib/lobby/shop'));
  app.use(require('./lib/lobby/withdraw'));
  app.use(require('./lib/lobby/safe'));
  app.use(require('./lib/lobby/records'));
  app.use(require('./lib/lobby/winners'));
  app.use(require('./lib/lobby/spinner'));
  app.use(require('./lib/lobby/vip'));
  app.use(require('./lib/lobby/refer'));
  app.use(require('./lib/lobby/ranking'));
  app.use(require('./lib/lobby/mail'));
  app.use(require('./lib/lobby/notice'));
  app.use(require('./lib/lobby/social'));
  app.use(require('./lib/games/dragon_tiger'));
  app.use(require('./lib/games/roulette'));
  app.use(require('./lib/games/slots'));
  app.use(require('./lib/games/crash'));
  app.use(require('./lib/packages'));

  const { url } = await app.start();
  process.stdout.write(`tavorin-dev-server listening on ${url}\n`);

  let stopping = false;
  const stop = (signal) => {
    if (stopping) return;
    stopping = true;
    log.info(`${signal}: shutting down`);
    const force = setTimeout(() => {
      log.warn('shutdown took too long, exiting');
      process.exit(1);
    }, 5000);
    force.unref();
    app.stop().then(() => process.exit(0), (e) => {
      log.error('shutdown failed:', e);
      process.exit(1);
    });
  };
  process.on('SIGTERM', () => stop('SIGTERM'));
  process.on('SIGINT', () => stop('SIGINT'));
}

main().catch((e) => {
  process.stderr.write(`tavorin-dev-server: ${e.stack || e.message}\n`);
  process.exit(1);
});
