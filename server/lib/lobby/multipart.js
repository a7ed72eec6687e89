'use strict';

const { HttpError } = require('../http');

// multipart/form-data bodies (RFC 7578), read whole: the payment screenshot upload is one small
// file. Only what the upload needs: each part's name, file name, content type and bytes.

function boundaryOf(contentType) {
  const m = /^multipart\/form-data\s*;(.*)$/i.exec(String(contentType || ''));
  if (!m) throw new HttpError(415, 'expected multipart/form-data');
  const b = /(?:^|;)\s*boundary=(?:"([^"]{1,70})"|([^\s;]{1,70}))/i.exec(m[1]);
  if (!b) throw new HttpError(400, 'multipart body without a boundary');
  return b[1] || b[2];
}

function parseHeaders(text) {
  const headers = {};
  for (const line of text.split('\r\n')) {
    const i = line.indexOf(':');
    if (i > 0) headers[line.slice(0, i).trim().toLowerCase()] = line.slice(i + 1).trim();
  }
  return headers;
}

function dispositionParam(disposition, key) {
  const m = new RegExp(`;\\s*${key}="([^"]*)"`, 'i').exec(disposition) || new RegExp(`;\\s*${key}=([^;\\s]+)`, 'i').exec(disposition);
  return m ? m[1] : null;
}

/** [{ name, filename, contentType, data }] of a whole body. */
function parseMultipart(body, contentType) {
  const boundary = Buffer.from(`--${boundaryOf(contentType)}`);
  const parts = [];
  let at = body.indexOf(boundary);
  if (at < 0) throw new HttpError(400, 'multipart body without its boundary');
  for (;;) {
    at += boundary.length;
    if (body.subarray(at, at + 2).toString() === '--') return parts; // the closing boundary
    if (body.subarray(at, at + 2).toString() !== '\r\n') throw new HttpError(400, 'malformed multipart body');
    at += 2;
    const headEnd = body.indexOf('\r\n\r\n', at);
    if (headEnd < 0) throw new HttpError(400, 'malformed multipart part');
    const headers = parseHeaders(body.subarray(at, headEnd).toString('utf8'));
    const next = body.indexOf(Buffer.concat([Buffer.from('\r\n'), boundary]), headEnd + 4);
    if (next < 0) throw new HttpError(400, 'multipart body is cut short');
    const disposition = headers['content-disposition'] || '';
    if (!/^form-data\b/i.test(disposition)) throw new HttpError(400, 'multipart part is not form-data');
    parts.push({
      name: dispositionParam(disposition, 'name'),
      filename: dispositionParam(disposition, 'filename'),
      contentType: headers['content-type'] || 'text/plain',
      data: body.subarray(headEnd + 4, next),
    });
    at = next + 2;
  }
}

module.exports = { parseMultipart };
