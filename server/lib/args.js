'use strict';

// Command-line options of the development server. Unknown options are an error so that a typo in a
// test script does not silently start a server with defaults.

const { parseLimit } = require('./ratelimit');

const DEFAULTS = {
  host: '127.0.0.1',
  port: 3000,
  publicHost: null,
  admin: false,
  data: null,
  tlsCert: null,
  tlsKey: null,
  seed: null,
  fast: false,
  authUrl: 'http://127.0.0.1:9099',
  authProject: 'demo-tavorin',
  authApiKey: 'dev-api-key',
  quiet: false,
  guestLimit: '10/6',
};

const USAGE = `usage: node server/index.js [options]
  --host ADDR          address to bind (default 127.0.0.1)
  --port N             port to bind, 0 picks a free one (default 3000)
  --public-host NAME   host name announced by chooseServer (default: the bound address)
  --admin              enable the /admin control endpoints (loopback peers only)
  --data DIR           folder for the accounts database and uploaded files (default server/data)
  --tls-cert FILE      PEM certificate: serve HTTPS and WSS
  --tls-key FILE       PEM private key for --tls-cert
  --seed N             seed for every random choice (deterministic runs)
  --fast               short round timings for the game tables
  --auth-url URL       phone sign-in identity service (default http://127.0.0.1:9099)
  --auth-project ID    identity project id (default demo-tavorin)
  --auth-api-key KEY   API key sent to the identity service (default dev-api-key)
  --guest-limit B/M    new guest accounts per remote address: a burst of B, then M a minute
                       (default 10/6; off for none)
  --quiet              log only warnings and errors
  --help               show this text`;

const VALUED = {
  '--host': 'host',
  '--port': 'port',
  '--public-host': 'publicHost',
  '--data': 'data',
  '--tls-cert': 'tlsCert',
  '--tls-key': 'tlsKey',
  '--seed': 'seed',
  '--auth-url': 'authUrl',
  '--auth-project': 'authProject',
  '--auth-api-key': 'authApiKey',
  '--guest-limit': 'guestLimit',
};
const FLAGS = { '--admin': 'admin', '--fast': 'fast', '--quiet': 'quiet' };

class UsageError extends Error {}

function parseArgs(argv) {
  const opts = { ...DEFAULTS };
  for (let i = 0; i < argv.length; i++) {
    let arg = argv[i];
    let inline = null;
    const eq = arg.indexOf('=');
    if (arg.startsWith('--') && eq > 0) {
      inline = arg.slice(eq + 1);
      arg = arg.slice(0, eq);
    }
    if (arg === '--help' || arg === '-h') {
      opts.help = true;
    } else if (FLAGS[arg]) {
      if (inline !== null) throw new UsageError(`${arg} takes no value`);
      opts[FLAGS[arg]] = true;
    } else if (VALUED[arg]) {
      const value = inline !== null ? inline : argv[++i];
      if (value === undefined || (inline === null && value.startsWith('--'))) {
        throw new UsageError(`${arg} needs a value`);
      }
      opts[VALUED[arg]] = value;
    } else {
      throw new UsageError(`unknown option ${arg}`);
    }
  }

  const port = Number(opts.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535) throw new UsageError(`bad --port ${opts.port}`);
  opts.port = port;
  if (opts.seed !== null) {
    const seed = Number(opts.seed);
    if (!Number.isInteger(seed)) throw new UsageError(`bad --seed ${opts.seed}`);
    opts.seed = seed;
  }
  if (Boolean(opts.tlsCert) !== Boolean(opts.tlsKey)) {
    throw new UsageError('--tls-cert and --tls-key go together');
  }
  try {
    opts.guestLimit = parseLimit(opts.guestLimit);
  } catch (e) {
    throw new UsageError(`--guest-limit: ${e.message}`);
  }
  try {
    const u = new URL(opts.authUrl);
    if (u.protocol !== 'http:' && u.protocol !== 'https:') throw new Error();
  } catch {
    throw new UsageError(`bad --auth-url ${opts.authUrl}`);
  }
  return opts;
}

module.exports = { parseArgs, UsageError, USAGE, DEFAULTS };
