'use strict';

// The winner pop-up: when a player wins big at a table, everyone logged in hears of it
// ("USER_WINNER_POPUP", shown over whatever scene they are in). Tables report each settled win of a
// real player with ctx.wins.report() (a robot's win is no one's money, so it is never announced); a
// win counts as big from BIG_WIN rupees won over the stake. At most one pop-up goes out every GAP_MS,
// so a round with many winners does not bury the players in pop-ups: the largest win waiting is told.

const BIG_WIN = 1000;
const GAP_MS = 4000;

function install(ctx) {
  const gapMs = ctx.options.fast ? 300 : GAP_MS;
  let lastAt = 0;
  let waiting = null;
  let timer = null;

  function send(win) {
    lastAt = Date.now();
    ctx.broadcast('USER_WINNER_POPUP', {
      user_name: win.player.user_name,
      cta: win.title,
      winning_amount: String(win.net),
      profile_url: win.player.profile_url,
      vip_level: win.player.vip_level ?? 0,
    });
    ctx.log.info(`winner pop-up: ${win.player.user_name} won ${win.net} at ${win.title}`);
  }

  function flush() {
    timer = null;
    if (!waiting) return;
    const w = waiting;
    waiting = null;
    send(w);
  }

  ctx.wins = {
    /** { player: { user_name, profile_url, vip_level }, title: "Dragon Tiger", net: rupees won over the stake } */
    report(win) {
      if (!win || !win.player || !(win.net >= BIG_WIN)) return;
      const wait = lastAt + gapMs - Date.now();
      if (wait <= 0 && !timer) {
        send(win);
        return;
      }
      if (!waiting || win.net > waiting.net) waiting = win;
      if (!timer) timer = setTimeout(flush, Math.max(0, wait));
    },
  };
  ctx.onClose(() => {
    if (timer) clearTimeout(timer);
    timer = null;
  });

  // {"user_name", "cta", "winning_amount", "profile_url", "vip_level"}: pushed as it is, to everyone.
  ctx.admin.route('POST', '/admin/winner_popup', (body) => {
    const data = {
      user_name: String(body.user_name ?? 'Lucky player'),
      cta: String(body.cta ?? 'Dragon Tiger'),
      winning_amount: String(body.winning_amount ?? '10000'),
      profile_url: String(body.profile_url ?? 'images/avatars/1.png'),
      vip_level: Number.isInteger(body.vip_level) ? body.vip_level : 0,
    };
    ctx.broadcast('USER_WINNER_POPUP', data);
    return { ok: true, sent_to: ctx.sessions.online().length };
  });
}

module.exports = install;
Object.assign(module.exports, { BIG_WIN, GAP_MS });
