'use strict';

const { RequestError } = require('../realtime');
const { dataObject, text } = require('./fields');

// The lobby header's and the profile screen's data: profile, avatar gallery, name and picture.

const NAME_MIN = 5;
const NAME_MAX = 20;

function install(ctx) {
  const { accounts, pictures } = ctx;
  const avatars = () => pictures.list('/images/avatars/');

  function ownAccount(req) {
    const data = dataObject(req.data);
    const id = text(data, '_id', { max: 64, label: 'id' });
    if (id && id !== req.user.record_id) throw new RequestError('Profile not found');
    return req.user;
  }

  ctx.on('PROFILE_INFO', (req) => {
    const a = ownAccount(req);
    const wallet = accounts.balance(a.record_id);
    req.reply({
      _id: a.record_id,
      id: String(a.player_id),
      user_name: a.user_name,
      profile_url: a.profile_url,
      chips: wallet.chips,
      total_wallet: wallet.total_wallet,
      game_winning: String(a.game_winning),
      mobile_number: a.mobile_number || '',
      vip_level: a.vip_level,
      refferal_code: a.referral_code,
    });
  });

  ctx.on('AVATARS', (req) => {
    ownAccount(req);
    req.reply({ lists: avatars().map((p) => ({ profile_url: p })) });
  });

  ctx.on('UPDATE_PROFILE', (req) => {
    const data = dataObject(req.data);
    const type = text(data, 'type', { required: true, max: 20 });
    const a = req.user;
    if (type === 'user_name') {
      const name = text(data, 'user_name', { required: true, max: 100, label: 'name' }).trim();
      const length = [...name].length;
      if (length < NAME_MIN || length > NAME_MAX) {
        throw new RequestError(`Name must be ${NAME_MIN} to ${NAME_MAX} characters`);
      }
      accounts.setName(a.record_id, name);
      req.reply({ user_name: name }, 'Name updated');
    } else {
      const url = text(data, 'profile_url', { required: true, max: 300, label: 'picture' });
      if (!avatars().includes(url)) throw new RequestError('Unknown avatar');
      accounts.setPicture(a.record_id, url);
      req.reply({ profile_url: url }, 'Picture updated');
    }
  });
}

module.exports = install;
