'use strict';

const { RequestError } = require('../realtime');
const { dataObject, text } = require('./fields');
const { recordDate, parseAmount } = require('./money');
const { engageStore, plainRupees } = require('./engage_store');

// Mail: three folders ("system", "personal" and "Channel", with its capital C, as the client asks for
// it). A mail goes to one player or, without a player, to everyone. Each player's read, claimed and
// deleted marks are their own. A mail's bonus is claimed once, to the bonus chips. A mail whose
// bonus was not claimed yet cannot be deleted: the bonus would be lost with it.

const FOLDERS = ['system', 'personal', 'Channel'];

// Every new player finds these in their inbox.
const WELCOME = [
  { tag: 'welcome', folder: 'system', title: 'Welcome to Tavorin!', bonus: 100,
    body: 'Thank you for joining Tavorin. Here is a welcome bonus to start with: claim it below and try your luck at the live tables. Good luck!' },
  { tag: 'spinner', folder: 'system', title: 'Your lucky spins are waiting',
    body: 'You have spinner points for the lucky wheel. Open the spinner from the lobby and spin the silver wheel for a prize of up to 1,000 chips.' },
  { tag: 'vip', folder: 'personal', title: 'Climb the VIP levels',
    body: 'Every deposit takes you closer to the next VIP level. Each level brings daily, weekly and monthly bonuses and a one-time level bonus.' },
];
// Mails of the operator's channel, for everyone.
const CHANNEL = [
  { tag: 'channel-telegram', title: 'Join the official Tavorin channel', bonus: 0,
    body: 'News, tournaments and bonus codes come first to our official channel. Join it from the notice board.' },
  { tag: 'channel-weekend', title: 'Weekend bonus: 50 chips for everyone', bonus: 50,
    body: 'Thank you for playing with us this week. Claim your weekend bonus below.' },
];

function mailId(data) {
  const raw = text(dataObject(data), 'mail_id', { required: true, max: 20, label: 'mail' });
  if (!/^\d{1,12}$/.test(raw)) throw new RequestError('Mail not found');
  return Number(raw);
}

function install(ctx) {
  const store = engageStore(ctx);
  const { db } = store;
  const q = {
    insert: db.prepare('INSERT INTO mails (record_id, folder, tag, title, body, bonus, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)'),
    hasTag: db.prepare('SELECT 1 FROM mails WHERE record_id = ? AND tag = ?'),
    hasChannelTag: db.prepare('SELECT 1 FROM mails WHERE record_id IS NULL AND tag = ?'),
    list: db.prepare(`SELECT m.*, s.read_at, s.claimed_at FROM mails m
      LEFT JOIN mail_state s ON s.mail_id = m.mail_id AND s.record_id = @id
      WHERE m.folder = @folder AND (m.record_id = @id OR m.record_id IS NULL) AND s.removed_at IS NULL
      ORDER BY m.mail_id DESC LIMIT 100`),
    one: db.prepare(`SELECT m.*, s.read_at, s.claimed_at, s.removed_at FROM mails m
      LEFT JOIN mail_state s ON s.mail_id = m.mail_id AND s.record_id = @id
      WHERE m.mail_id = @mail AND (m.record_id = @id OR m.record_id IS NULL)`),
    state: db.prepare('INSERT INTO mail_state (mail_id, record_id) VALUES (?, ?) ON CONFLICT DO NOTHING'),
    read: db.prepare('UPDATE mail_state SET read_at = COALESCE(read_at, ?) WHERE mail_id = ? AND record_id = ?'),
    claim: db.prepare('UPDATE mail_state SET claimed_at = ? WHERE mail_id = ? AND record_id = ? AND claimed_at IS NULL'),
    remove: db.prepare('UPDATE mail_state SET removed_at = ? WHERE mail_id = ? AND record_id = ?'),
  };

  function send(recordId, { folder, title, body, bonus = 0, tag = '' }) {
    return q.insert.run(recordId, folder, tag, title, body, bonus, store.nowIso()).lastInsertRowid;
  }

  for (const m of CHANNEL) {
    if (!q.hasChannelTag.get(m.tag)) send(null, { folder: 'Channel', tag: m.tag, title: m.title, body: m.body, bonus: m.bonus * 100 });
  }

  // The welcome mails arrive with the first login (and never twice).
  ctx.sessions.on('login', (socket, recordId) => {
    store.transaction(() => {
      for (const m of WELCOME) {
        if (!q.hasTag.get(recordId, m.tag)) send(recordId, { ...m, bonus: (m.bonus || 0) * 100 });
      }
    });
  });

  function find(req) {
    const m = q.one.get({ id: req.user.record_id, mail: mailId(req.data) });
    if (!m || m.removed_at) throw new RequestError('Mail not found');
    return m;
  }

  ctx.on('MAIL_LISTS', (req) => {
    const folder = text(dataObject(req.data), 'type', { required: true, max: 20, label: 'folder' });
    if (!FOLDERS.includes(folder)) throw new RequestError('Unknown mail folder');
    const rows = q.list.all({ id: req.user.record_id, folder });
    req.reply({
      type: folder,
      mail_lists: rows.map((m) => ({
        _id: String(m.mail_id),
        title: m.title,
        create_time: recordDate(m.created_at),
        is_bonus: m.bonus > 0,
        bonus: plainRupees(m.bonus),
        is_claim: Boolean(m.claimed_at),
        is_readed: Boolean(m.read_at),
      })),
    });
  });

  ctx.on('MAIL_INFO', (req) => {
    const m = find(req);
    q.state.run(m.mail_id, req.user.record_id);
    q.read.run(store.nowIso(), m.mail_id, req.user.record_id);
    req.reply({
      _id: String(m.mail_id),
      title: m.title,
      discription: m.body,
      is_bonus: m.bonus > 0,
      is_claim: Boolean(m.claimed_at),
      bonus: plainRupees(m.bonus),
      create_time: recordDate(m.created_at),
    });
  });

  ctx.on('MAIL_BONUS_CLAIM', (req) => {
    const id = req.user.record_id;
    const m = find(req);
    if (m.bonus <= 0) throw new RequestError('This mail carries no bonus');
    store.transaction(() => {
      q.state.run(m.mail_id, id);
      if (q.claim.run(store.nowIso(), m.mail_id, id).changes !== 1) throw new RequestError('This bonus was already claimed');
      q.read.run(store.nowIso(), m.mail_id, id);
      store.grant(id, m.bonus, `Mail bonus: ${m.title}`);
    });
    req.reply({ msg: `Bonus of ${plainRupees(m.bonus)} claimed`, bonus: plainRupees(m.bonus) });
    ctx.wallet.notify(id);
  });

  ctx.on('MAIL_REMOVE', (req) => {
    const m = find(req);
    if (m.bonus > 0 && !m.claimed_at) throw new RequestError('Claim the bonus of this mail before deleting it');
    q.state.run(m.mail_id, req.user.record_id);
    q.remove.run(store.nowIso(), m.mail_id, req.user.record_id);
    req.reply({ msg: 'Mail deleted', _id: String(m.mail_id) });
  });

  // {"id": player (leave out for everyone), "type": folder, "title", "discription", "bonus": "100"}
  ctx.admin.route('POST', '/admin/mail', (body) => {
    const { HttpError } = ctx.http;
    const folder = body.type ?? 'system';
    if (!FOLDERS.includes(folder)) throw new HttpError(400, `type must be one of ${FOLDERS.join(', ')}`);
    if (typeof body.title !== 'string' || !body.title || typeof body.discription !== 'string') {
      throw new HttpError(400, 'title and discription are required texts');
    }
    let recordId = null;
    if (body.id !== undefined) {
      const a = ctx.accounts.find(body.id);
      if (!a) throw new HttpError(404, `no account ${body.id}`);
      recordId = a.record_id;
    }
    let bonus = 0;
    if (body.bonus !== undefined && body.bonus !== '0') {
      try {
        bonus = parseAmount(body.bonus, { label: 'bonus' });
      } catch (e) {
        throw new HttpError(400, e.message);
      }
    }
    const mail = send(recordId, { folder, title: body.title, body: body.discription, bonus });
    return { ok: true, mail_id: String(mail) };
  });
}

module.exports = install;
Object.assign(module.exports, { FOLDERS, WELCOME, CHANNEL });
