'use strict';

const { RequestError } = require('../realtime');
const { IdentityUnavailable, maskPhone } = require('../identity');
const { dataObject, text, deviceBlock } = require('./fields');

// Guest and phone-number login, and binding a number to the logged-in account.
//
// A phone login is accepted when "token_id" is an identity token that the identity service confirms
// for "+91" + the number. The client's automatic re-login sends the stored number with an empty
// token; that is accepted only from a device that has completed a verified sign-in for that number
// before (remembered per account), so knowing someone's number is not enough to take the account.

const MOBILE_RE = /^\d{10}$/;

function install(ctx) {
  const { accounts, sessions, identity, log } = ctx;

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
    const account = accounts.findGuest(device.deviceId)
      || accounts.create({ userType: 'guest', guestDevice: device.deviceId, deviceType: device.deviceType, appVersion: device.appVersion });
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

  return { launchDetails };
}

module.exports = install;
