'use strict';

const fs = require('fs');
const path = require('path');

// Plain HTTP side of the server: discovery, pictures, the file store and whatever routes the lobby,
// the tables and the admin controls add. Socket.IO takes its own /socket.io/ requests before these.

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

const CONTENT_TYPES = {
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.zip': 'application/zip',
  '.gz': 'application/gzip',
  '.tgz': 'application/gzip',
  '.tar': 'application/x-tar',
};

function sendJson(res, status, body) {
  const text = JSON.stringify(body);
  res.writeHead(status, { 'content-type': 'application/json; charset=utf-8', 'content-length': Buffer.byteLength(text), 'cache-control': 'no-store' });
  res.end(text);
}

function sendError(res, status, message) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  sendJson(res, status, { error: message });
}

function readBody(req, limit = 1024 * 1024) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (c) => {
      size += c.length;
      if (size > limit) {
        reject(new HttpError(413, 'request body too large'));
        req.destroy();
        return;
      }
      chunks.push(c);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

async function readJson(req, limit) {
  const body = await readBody(req, limit);
  if (body.length === 0) return {};
  try {
    return JSON.parse(body.toString('utf8'));
  } catch {
    throw new HttpError(400, 'body is not JSON');
  }
}

/**
 * Splits the raw request path into decoded segments. Refuses anything that could step outside the
 * folder it is served from: ".." or "." segments (raw or percent-encoded), encoded slashes or
 * backslashes, NUL bytes and broken percent-encoding.
 */
function safeSegments(rawPath) {
  if (rawPath.includes('\\') || rawPath.includes('\0')) return null;
  const out = [];
  for (const raw of rawPath.split('/').slice(1)) {
    let seg;
    try {
      seg = decodeURIComponent(raw);
    } catch {
      return null;
    }
    if (seg === '..' || seg === '.' || seg.includes('/') || seg.includes('\\') || seg.includes('\0')) return null;
    if (seg === '') continue;
    out.push(seg);
  }
  return out;
}

function createHttpHandler({ log, pictures, filesDir }) {
  const exact = new Map(); // "GET /chooseServer" -> handler
  const prefixes = []; // { method, prefix, handler }

  function route(method, pathname, handler) {
    const key = `${method} ${pathname}`;
    if (exact.has(key)) throw new Error(`route ${key} already exists`);
    exact.set(key, handler);
  }

  function routePrefix(method, prefix, handler) {
    prefixes.push({ method, prefix, handler });
  }

  function sendFile(req, res, body, name) {
    const type = CONTENT_TYPES[path.extname(name).toLowerCase()] || 'application/octet-stream';
    res.writeHead(200, { 'content-type': type, 'content-length': body.length, 'cache-control': 'public, max-age=300' });
    res.end(req.method === 'HEAD' ? undefined : body);
  }

  function servePicture(req, res, segments) {
    const key = `/${segments.join('/')}`;
    const png = pictures.get(key);
    if (!png) return false;
    sendFile(req, res, png, key);
    return true;
  }

  // Files put into the store folder (uploads, package archives) are served too, but only regular
  // files that really lie inside it: a symbolic link pointing out of it is not followed.
  async function serveStoredFile(req, res, segments) {
    const root = await fs.promises.realpath(filesDir).catch(() => null);
    if (!root) return false;
    const target = path.join(root, ...segments);
    const real = await fs.promises.realpath(target).catch(() => null);
    if (!real || !real.startsWith(root + path.sep)) return false;
    const stat = await fs.promises.stat(real).catch(() => null);
    if (!stat || !stat.isFile()) return false;
    const type = CONTENT_TYPES[path.extname(real).toLowerCase()] || 'application/octet-stream';
    res.writeHead(200, { 'content-type': type, 'content-length': stat.size });
    if (req.method === 'HEAD') {
      res.end();
      return true;
    }
    await new Promise((resolve) => {
      const stream = fs.createReadStream(real);
      stream.on('error', (e) => {
        log.warn(`reading ${real} failed: ${e.message}`);
        res.destroy();
        resolve();
      });
      stream.on('end', resolve);
      stream.pipe(res);
    });
    return true;
  }

  async function handle(req, res) {
    const started = Date.now();
    const rawUrl = req.url || '/';
    const q = rawUrl.indexOf('?');
    const rawPath = q >= 0 ? rawUrl.slice(0, q) : rawUrl;
    const query = new URLSearchParams(q >= 0 ? rawUrl.slice(q + 1) : '');
    res.on('finish', () => log.info(`http ${req.method} ${rawPath} ${res.statusCode} ${Date.now() - started}ms`));

    if (!rawPath.startsWith('/')) return sendError(res, 400, 'bad path');
    const segments = safeSegments(rawPath);
    if (!segments) {
      log.warn(`refused path ${JSON.stringify(rawPath.slice(0, 200))} from ${req.socket.remoteAddress}`);
      return sendError(res, 400, 'bad path');
    }
    const pathname = `/${segments.join('/')}`;
    const method = req.method === 'HEAD' ? 'GET' : req.method;
    const request = { req, res, pathname, segments, query, method };

    const handler = exact.get(`${method} ${pathname}`);
    if (handler) return handler(request);
    for (const p of prefixes) {
      if (p.method === method && (pathname === p.prefix || pathname.startsWith(`${p.prefix}/`))) {
        const done = await p.handler(request);
        if (done !== false) return undefined;
      }
    }
    if (method === 'GET' && (segments[0] === 'images' || segments[0] === 'files')) {
      if (servePicture(req, res, segments)) return undefined;
      if (segments[0] === 'files' && segments.length > 1 && (await serveStoredFile(req, res, segments.slice(1)))) return undefined;
    }
    return sendError(res, 404, 'not found');
  }

  function listener(req, res) {
    handle(req, res).catch((e) => {
      if (e instanceof HttpError) {
        sendError(res, e.status, e.message);
      } else {
        log.error(`http ${req.method} ${req.url} failed:`, e);
        sendError(res, 500, 'internal error');
      }
    });
  }

  return { listener, route, routePrefix };
}

module.exports = { createHttpHandler, sendJson, sendError, readJson, readBody, HttpError, safeSegments };
