'use strict';

const { RequestError } = require('../realtime');
const { IdentityUnavailable, maskPhone } = require('../identity');
const { dataObject, text, deviceBlock } = require('./fields');
const { createRateLimiter, parseLimit, addressKey } = require('../ratelimit');
const { DEFAULTS } = require('../args');

// Guest and phone-number login, and binding a number to the logged-in account.
//
// A phone login is accepted when "token_id" is an identity token that the identity service confirms
// for "+91" + the number. The client's automatic re-login sends the stored number with an empty
// token; that is accepted only from a device that has completed a verified sign-in for that number
// before (remembered per account), so knowing someone's number is not enough to take the account.

const MOBILE_RE = /^\d{10}$/;

// New guest accounts cost nothing to make, so one address gets a few at once and a few a minute after
// that (--guest-limit; POST /admin/guest_limit). Logging in to an existing guest account is never
// limited.
function guestLimitMessage(retryMs) {
  const s = Math.max(1, Math.ceil(retryMs / 1000));
  return `Too many new guest accounts from your network. Please try again in ${s} second${s === 1 ? '' : 's'}.`;
}

function install(ctx) {
  const { accounts, sessions, identity, log } = ctx;
  const guestLimiter = createRateLimiter('guestLimit' in ctx.options ? ctx.options.guestLimit : parseLimit(DEFAULTS.guestLimit));

  function launchDetails(account) {
    const wallet = accounts.balance(account.record_id);
    let rejoin = false;
    let gameType = '';
    for (const check of ctx.rejoinChecks) {
      const type = check(account.record_id);
      if (type) {
        rejoin = true;
        gameType = type;
        break;
      }
    }
    return {
      _id: account.record_id,
      user_name: account.user_name,
      profile_url: account.profile_url,
      chips: wallet.chips,
      id: String(account.player_id),
      user_type: account.user_type,
      vip_level: account.vip_level,
      mobile_number: account.mobile_number || '',
      rejoin,
      game_type: gameType,
      total_wallet: wallet.total_wallet,
      refferal_code: account.referral_code,
    };
  }

  function start(req, account, device) {
    if (account.is_blocked) {
      throw new RequestError(account.block_message || 'Your account has been blocked');
    }
    accounts.touchLogin(account.record_id, device.deviceType, device.appVersion);
    req.socket.data.deviceId = device.deviceId;
    sessions.attach(req.socket, account.record_id);
    ctx.push(req.socket, 'AppLunchDetails', launchDetails(accounts.get(account.record_id)), 'Login successful');
    log.info(`login ${account.user_type} ${account.player_id} on ${req.socket.id}`);
    // Rounds the server could not finish before it stopped were paid at its next start: the wallet
    // the login answer carries has them already; this says what happened to the stakes.
    const recovered = ctx.rounds.takeNotices(account.record_id);
    if (recovered.length) {
      ctx.push(req.socket, 'UPDATED_WALLET', { ...accounts.balance(account.record_id), recovered });
      log.info(`told ${account.player_id} about ${recovered.length} round(s) recovered after a restart`);
    }
  }

  function newGuest(req, device) {
    const address = req.socket.conn.remoteAddress;
    const take = guestLimiter.take(addressKey(address));
    if (!take.ok) {
      if (take.first) log.warn(`new guest accounts from ${address} refused for now (limit ${guestLimiter.limit.burst}/${guestLimiter.limit.perMinute})`);
      throw new RequestError(guestLimitMessage(take.retryMs));
    }
    return accounts.create({ userType: 'guest', guestDevice: device.deviceId, deviceType: device.deviceType, appVersion: device.appVersion });
  }

  async function verifiedPhone(token, number) {
    let result;
    try {
      result = await identity.verifyPhoneToken(token, `+91${number}`);
    } catch (e) {
      if (e instanceof IdentityUnavailable) {
        log.warn(e.message);
        throw new RequestError('Phone verification is unavailable, please try again later');
      }
      throw e;
    }
    if (!result.ok) {
      log.warn(`phone sign-in for ${maskPhone(number)} refused: ${result.reason}`);
      throw new RequestError('Mobile number verification failed');
    }
  }

  function mobileNumber(data) {
    const number = text(data, 'mobile_number', { required: true, max: 20, label: 'mobile number' });
    if (!MOBILE_RE.test(number)) throw new RequestError('Invalid mobile number');
    return number;
  }

  // Login answers go out as "AppLunchDetails" whatever the request was: that is the event the client
  // shows login errors for.
  function asLogin(handler) {
    return async (req) => {
      try {
        await handler(req);
      } catch (e) {
        if (!(e instanceof RequestError)) throw e;
        ctx.pushError(req.socket, 'AppLunchDetails', e.message);
      }
    };
  }

  ctx.on('PLAY_AS_GUEST', asLogin((req) => {
    const data = dataObject(req.data);
    const device = deviceBlock(data);
    const account = accounts.findGuest(device.deviceId) || newGuest(req, device);
    start(req, account, device);
  }), { auth: false });

  ctx.on('PLAY_AS_MOBILE_NUMBER', asLogin(async (req) => {
    const data = dataObject(req.data);
    const device = deviceBlock(data);
    const number = mobileNumber(data);
    const token = text(data, 'token_id', { max: 8192, label: 'token' });
    const code = text(data, 'refferal_code', { max: 20, label: 'referral code' });
    let account = accounts.findMobile(number);

    if (!token) {
      if (!account || !accounts.isVerifiedDevice(account.record_id, device.deviceId)) {
        throw new RequestError('Please verify your mobile number');
      }
      start(req, account, device);
      return;
    }

    await verifiedPhone(token, number);
    account = accounts.findMobile(number);
    if (!account) {
      let referrer = null;
      if (code) {
        referrer = accounts.findByReferral(code);
        if (!referrer) throw new RequestError('Invalid referral code');
      }
      account = accounts.create({
        userType: 'mobile_number',
        mobileNumber: number,
        referredBy: referrer ? referrer.record_id : null,
        deviceType: device.deviceType,
        appVersion: device.appVersion,
      });
    }
    accounts.addVerifiedDevice(account.record_id, device.deviceId);
    start(req, account, device);
  }), { auth: false });

  ctx.on('VERIFY_OTP', async (req) => {
    const data = dataObject(req.data);
    const type = text(data, 'type', { required: true, max: 20 });
    if (type !== 'link') throw new RequestError(`Unsupported verification type "${type}"`);
    const number = mobileNumber(data);
    const token = text(data, 'token_id', { required: true, max: 8192, label: 'token' });
    const account = req.user;
    if (account.mobile_number === number) {
      req.reply({ mobile_number: number, msg: 'Mobile number already linked' });
      return;
    }
    if (account.mobile_number) throw new RequestError('A mobile number is already linked to this account');
    await verifiedPhone(token, number);
    const owner = accounts.findMobile(number);
    if (owner && owner.record_id !== account.record_id) {
      throw new RequestError('This mobile number is linked to another account');
    }
    // From now on the account is a mobile account: its owner can log in with the number on any device,
    // and this device may re-login with the number without a new code.
    accounts.linkMobile(account.record_id, number);
    if (req.socket.data.deviceId) accounts.addVerifiedDevice(account.record_id, req.socket.data.deviceId);
    req.reply({ mobile_number: number, msg: 'Mobile number linked' }, 'Mobile number linked');
  });

  // The client asks the identity service for codes itself; the game server sends no SMS.
  ctx.on('SEND_OTP', (req) => {
    req.fail('Codes are sent by the phone sign-in, not by the game server');
  }, { auth: false });

  ctx.admin.route('POST', '/admin/guest_limit', (body) => {
    let limit;
    if (body.off === true) {
      limit = null;
    } else {
      const { burst, per_minute: perMinute } = body;
      if (!Number.isInteger(burst) || burst < 1 || typeof perMinute !== 'number' || !(perMinute > 0) || !Number.isFinite(perMinute)) {
        throw new ctx.http.HttpError(400, 'burst must be a whole number >= 1 and per_minute a number > 0, or off true');
      }
      limit = { burst, perMinute };
    }
    guestLimiter.set(limit);
    return { ok: true, limit: limit && { burst: limit.burst, per_minute: limit.perMinute } };
  });

  return { launchDetails };
}

module.exports = install;
