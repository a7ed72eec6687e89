'use strict';

const { EventEmitter } = require('events');

// Which account each connection is logged in as. One connection per account: a second login pushes
// "OSR" to the first connection and takes the account away from it. The first connection is left
// open on purpose: the client stops using it by itself, and closing it would make the client
// reconnect and log in again, throwing the second connection out in turn.
//
// Events: 'login' (socket, recordId) after every successful login on a connection;
// 'leave' (socket, recordId, reason) when a connection stops being that account's.

const OSR_MESSAGE = 'Other user login same account...!';

class Sessions extends EventEmitter {
  constructor(log) {
    super();
    this.log = log;
    this.bySocket = new Map(); // socket.id -> recordId
    this.byAccount = new Map(); // recordId -> socket
  }

  userOf(socket) {
    return this.bySocket.get(socket.id) || null;
  }

  socketOf(recordId) {
    return this.byAccount.get(recordId) || null;
  }

  attach(socket, recordId) {
    const current = this.bySocket.get(socket.id);
    if (current && current !== recordId) this.detach(socket, 'switched account');
    const previous = this.byAccount.get(recordId);
    if (previous && previous.id !== socket.id) {
      this.log.info(`account ${recordId} logged in on ${socket.id}: "OSR" to ${previous.id}`);
      previous.emit('res', { en: 'OSR', data: { msg: OSR_MESSAGE }, err: false, msg: OSR_MESSAGE });
      this.detach(previous, 'logged in elsewhere');
    }
    this.bySocket.set(socket.id, recordId);
    this.byAccount.set(recordId, socket);
    this.emit('login', socket, recordId);
  }

  detach(socket, reason) {
    const recordId = this.bySocket.get(socket.id);
    if (!recordId) return;
    this.bySocket.delete(socket.id);
    if (this.byAccount.get(recordId)?.id === socket.id) this.byAccount.delete(recordId);
    this.emit('leave', socket, recordId, reason);
  }

  online() {
    return [...this.byAccount.keys()];
  }
}

module.exports = { Sessions, OSR_MESSAGE };
