// Headless Chromium driven through its DevTools protocol, with nothing but node's own modules:
// the protocol's WebSocket is spoken here (RFC 6455, text frames only).
//
//   const browser = await Browser.launch({ width: 540, height: 960 });
//   const page = await browser.page();
//   await page.send('Page.navigate', { url });
//   page.on('Runtime.consoleAPICalled', (event) => ...);
//   await browser.close();
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdtempSync, rmSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';

// The flags that draw WebGL 2 reliably without a GPU, as root, in a container, and hold sound
// back as a phone does.
const CHROMIUM_FLAGS = [
  '--headless=new',
  '--no-sandbox',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-extensions',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--mute-audio',
  // As a phone's browser: a page's sound waits for the first touch, click or key.
  '--autoplay-policy=document-user-activation-required',
  '--remote-debugging-port=0',
];

function getJson(url) {
  return new Promise((resolve, reject) => {
    request(url, (response) => {
      let text = '';
      response.on('data', (chunk) => (text += chunk));
      response.on('end', () => {
        try {
          resolve(JSON.parse(text));
        } catch (error) {
          reject(error);
        }
      });
    })
      .on('error', reject)
      .end();
  });
}

// A WebSocket to the DevTools endpoint: JSON messages in and out.
class Socket {
  static open(url) {
    return new Promise((resolve, reject) => {
      const key = randomBytes(16).toString('base64');
      const req = request(url.replace(/^ws:/, 'http:'), {
        headers: {
          Connection: 'Upgrade',
          Upgrade: 'websocket',
          'Sec-WebSocket-Key': key,
          'Sec-WebSocket-Version': '13',
        },
      });
      req.on('upgrade', (response, socket) => resolve(new Socket(socket)));
      req.on('response', (response) => reject(new Error(`no WebSocket: HTTP ${response.statusCode}`)));
      req.on('error', reject);
      req.end();
    });
  }

  constructor(socket) {
    this._socket = socket;
    this._buffer = Buffer.alloc(0);
    this._parts = [];
    this.onmessage = () => {};
    this.onclose = () => {};
    socket.on('data', (chunk) => this._receive(chunk));
    socket.on('close', () => this.onclose());
    socket.on('error', () => {});
  }

  send(text) {
    const payload = Buffer.from(text, 'utf8');
    let header;
    if (payload.length < 126) {
      header = Buffer.from([0x81, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.alloc(4);
      header[0] = 0x81;
      header[1] = 0x80 | 126;
      header.writeUInt16BE(payload.length, 2);
    } else {
      header = Buffer.alloc(10);
      header[0] = 0x81;
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(payload.length), 2);
    }
    // A client masks every frame it sends.
    const mask = randomBytes(4);
    for (let i = 0; i < payload.length; ++i) payload[i] ^= mask[i & 3];
    this._socket.write(Buffer.concat([header, mask, payload]));
  }

  close() {
    this._socket.end();
  }

  _receive(chunk) {
    this._buffer = Buffer.concat([this._buffer, chunk]);
    for (;;) {
      const frame = this._nextFrame();
      if (!frame) return;
      if (frame.opcode === 0x9) {
        // Ping: pong with the same payload (masked, as a client must).
        const mask = randomBytes(4);
        const body = Buffer.from(frame.payload);
        for (let i = 0; i < body.length; ++i) body[i] ^= mask[i & 3];
        this._socket.write(Buffer.concat([Buffer.from([0x8a, 0x80 | body.length]), mask, body]));
      } else if (frame.opcode === 0x8) {
        this._socket.end();
      } else if (frame.opcode === 0x1 || frame.opcode === 0x0) {
        this._parts.push(frame.payload);
        if (frame.fin) {
          const text = Buffer.concat(this._parts).toString('utf8');
          this._parts = [];
          this.onmessage(text);
        }
      }
    }
  }

  _nextFrame() {
    const data = this._buffer;
    if (data.length < 2) return null;
    let length = data[1] & 0x7f;
    let offset = 2;
    if (length === 126) {
      if (data.length < 4) return null;
      length = data.readUInt16BE(2);
      offset = 4;
    } else if (length === 127) {
      if (data.length < 10) return null;
      length = Number(data.readBigUInt64BE(2));
      offset = 10;
    }
    if (data.length < offset + length) return null;
    const frame = {
      fin: (data[0] & 0x80) !== 0,
      opcode: data[0] & 0x0f,
      payload: data.subarray(offset, offset + length),
    };
    this._buffer = data.subarray(offset + length);
    return frame;
  }
}

// One page's DevTools session: commands answered in order, events to listeners.
export class Page {
  constructor(socket) {
    this._socket = socket;
    this._next = 1;
    this._pending = new Map();
    this._listeners = new Map();
    socket.onmessage = (text) => this._dispatch(JSON.parse(text));
    socket.onclose = () => {
      for (const { reject } of this._pending.values()) reject(new Error('the page closed'));
      this._pending.clear();
    };
  }

  send(method, params = {}) {
    const id = this._next++;
    return new Promise((resolve, reject) => {
      this._pending.set(id, { resolve, reject, method });
      this._socket.send(JSON.stringify({ id, method, params }));
    });
  }

  on(event, listener) {
    if (!this._listeners.has(event)) this._listeners.set(event, []);
    this._listeners.get(event).push(listener);
  }

  // Resolves with the next such event, or rejects after `ms`.
  waitFor(event, ms, matches = () => true) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${event} within ${ms} ms`)), ms);
      this.on(event, (params) => {
        if (!timer || !matches(params)) return;
        clearTimeout(timer);
        resolve(params);
      });
    });
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise). A page
  // whose one thread is stuck never answers: that fails after `ms` rather than waiting forever.
  async evaluate(expression, ms = 30000) {
    let timer;
    const stuck = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`the page did not answer within ${ms / 1000} s (is its main loop stuck?)`)), ms);
    });
    const answer = await Promise.race([
      this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }),
      stuck,
    ]).finally(() => clearTimeout(timer));
    if (answer.exceptionDetails) {
      const details = answer.exceptionDetails;
      throw new Error(`in the page: ${details.exception?.description || details.text}`);
    }
    return answer.result.value;
  }

  _dispatch(message) {
    if (message.id !== undefined) {
      const pending = this._pending.get(message.id);
      if (!pending) return;
      this._pending.delete(message.id);
      if (message.error) {
        pending.reject(new Error(`${pending.method}: ${message.error.message}`));
      } else {
        pending.resolve(message.result);
      }
      return;
    }
    for (const listener of this._listeners.get(message.method) || []) listener(message.params);
  }

  close() {
    this._socket.close();
  }
}

export class Browser {
  // Starts Chromium (`executable`, default "chromium") with a fresh profile at the window size,
  // with `extraFlags` besides the headless ones.
  static async launch({ executable = 'chromium', width = 540, height = 960, extraFlags = [], timeoutMs = 30000 } = {}) {
    const profile = mkdtempSync(path.join(tmpdir(), 'hoopcraft-chromium-'));
    const child = spawn(
      executable,
      [...CHROMIUM_FLAGS, ...extraFlags, `--user-data-dir=${profile}`, `--window-size=${width},${height}`, 'about:blank'],
      // A group of its own, so that closing ends its helper processes with it.
      { stdio: ['ignore', 'ignore', 'pipe'], detached: true, env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: 'disabled:' } },
    );
    const browser = new Browser(child, profile);
    const port = await new Promise((resolve, reject) => {
      let output = '';
      const timer = setTimeout(() => reject(new Error(`${executable} did not start: ${output.slice(-2000)}`)), timeoutMs);
      child.on('error', (error) => {
        clearTimeout(timer);
        reject(new Error(`cannot start ${executable}: ${error.message}`));
      });
      child.on('exit', (code) => {
        clearTimeout(timer);
        reject(new Error(`${executable} exited (${code}): ${output.slice(-2000)}`));
      });
      child.stderr.on('data', (chunk) => {
        output += chunk;
        const found = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(output);
        if (found) {
          clearTimeout(timer);
          resolve(Number(found[1]));
        }
      });
    }).catch(async (error) => {
      await browser.close();
      throw error;
    });
    browser._port = port;
    return browser;
  }

  constructor(child, profile) {
    this._child = child;
    this._profile = profile;
  }

  // The session of the browser's one tab.
  async page() {
    const targets = await getJson(`http://127.0.0.1:${this._port}/json/list`);
    const tab = targets.find((target) => target.type === 'page');
    if (!tab) throw new Error('the browser has no tab');
    return new Page(await Socket.open(tab.webSocketDebuggerUrl));
  }

  async close() {
    const group = (signal) => {
      try {
        process.kill(-this._child.pid, signal);
      } catch {
        // Gone already.
      }
    };
    if (this._child.exitCode === null && this._child.signalCode === null) {
      const exited = new Promise((resolve) => this._child.once('exit', resolve));
      group('SIGTERM');
      const timer = setTimeout(() => group('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    }
    group('SIGKILL');
    // Its helpers may still be writing their last files.
    rmSync(this._profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}
