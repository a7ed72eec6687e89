'use strict';

const { RequestError } = require('../realtime');
const { dataObject, text } = require('./fields');
const { NOTICES, addEngagePictures } = require('./engage_pictures');
const { RULES_IMAGE } = require('./refer');

// The notice board: six "hot" panels and four "notice" panels, each a picture under the file store
// named by its panel, in the order of the client's boxes.

function install(ctx) {
  addEngagePictures(ctx.pictures, RULES_IMAGE);
  const hot = NOTICES.slice(0, 6);
  const notice = NOTICES.slice(6);

  ctx.on('NOTICE_LISTS', (req) => {
    const data = dataObject(req.data);
    text(data, 'title', { max: 100 });
    const header = text(data, 'header', { required: true, max: 20, label: 'notice group' });
    if (header !== 'hot' && header !== 'notice') throw new RequestError('Unknown notice group');
    const panel = {};
    for (const n of header === 'hot' ? hot : notice) panel[n.panel] = n.path;
    req.reply({ header, panel });
  });
}

module.exports = install;
