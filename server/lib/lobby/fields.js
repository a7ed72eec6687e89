'use strict';

const { RequestError } = require('../realtime');

// Reading request fields. Clients send numbers as JSON numbers or as texts, and the builders
// validate nothing, so every handler checks what it takes.

function dataObject(data) {
  if (data === null || data === '' || data === undefined) return {};
  if (typeof data !== 'object' || Array.isArray(data)) throw new RequestError('Invalid request');
  return data;
}

function text(data, key, { required = false, max = 200, label = key } = {}) {
  const v = data[key];
  if (v === undefined || v === null || v === '') {
    if (required) throw new RequestError(`Missing ${label}`);
    return '';
  }
  if (typeof v !== 'string' && typeof v !== 'number' && typeof v !== 'boolean') throw new RequestError(`Invalid ${label}`);
  const s = String(v);
  if (s.length > max) throw new RequestError(`Invalid ${label}`);
  // eslint-disable-next-line no-control-regex
  if (/[\u0000-\u001f\u007f]/.test(s)) throw new RequestError(`Invalid ${label}`);
  return s;
}

function deviceBlock(data) {
  return {
    deviceType: text(data, 'device_type', { max: 20, label: 'device type' }),
    deviceId: text(data, 'device_id', { required: true, max: 200, label: 'device id' }),
    osInfo: text(data, 'android_version', { max: 200, label: 'device info' }),
    appVersion: text(data, 'app_version', { max: 20, label: 'app version' }),
  };
}

module.exports = { dataObject, text, deviceBlock };
