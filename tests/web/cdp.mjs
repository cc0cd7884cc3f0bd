// A small Chrome DevTools Protocol driver for the web build's browser tests.
//
// It starts Chromium headless with --remote-debugging-pipe: the browser reads our messages from its
// fd 3 and writes its own to fd 4, each a JSON text ended by a NUL byte. Pages are opened with
// Target.createTarget and attached with {flatten: true}, so every page command and event travels on
// the one pipe, told apart by its sessionId.
//
// Only Node's built-ins are used. Every wait has a time-out that fails with a message saying what
// was being waited for, and the browser (with its whole process group: GPU, renderer and utility
// processes) is killed when it is closed, when it dies, or when this process exits for any reason.

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const DEFAULT_TIMEOUT_MS = 15000;

// ---------------------------------------------------------------------------------------------
// Finding and starting the browser

/** The Chromium to run: $HC_CHROMIUM, or the first of the usual names found on PATH. */
export function findChromium() {
  const fromEnv = process.env.HC_CHROMIUM;
  if (fromEnv) {
    if (!isExecutable(fromEnv)) throw new Error(`HC_CHROMIUM=${fromEnv} is not an executable file`);
    return fromEnv;
  }
  const names = ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    if (!dir) continue;
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (isExecutable(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium found: put `chromium` on PATH (apt-get install chromium) or set HC_CHROMIUM');
}

function isExecutable(file) {
  try {
    const st = fs.statSync(file);
    if (!st.isFile()) return false;
    fs.accessSync(file, fs.constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

/**
 * The command line we run Chromium with. WebGL 2 comes from ANGLE on SwiftShader (software), which
 * this Chromium only hands to WebGL when --enable-unsafe-swiftshader is given. There is no
 * autoplay override: audio and other activation-gated features behave as they do for a player, and
 * only a dispatched tap, click or key counts as a gesture.
 */
export const WEBGL_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

export function chromiumArgs({ userDataDir, width, height, headless = true, glArgs = WEBGL_ARGS, extraArgs = [] }) {
  const args = [
    headless === 'old' ? '--headless' : '--headless=new',
    '--remote-debugging-pipe',
    `--user-data-dir=${userDataDir}`,
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--disable-default-apps',
    '--disable-breakpad',
    '--disable-crash-reporter',
    '--password-store=basic',
    '--use-mock-keychain',
    '--mute-audio',
    ...glArgs,
    `--window-size=${width},${height}`,
  ];
  // The sandbox needs an unprivileged user; as root Chromium refuses to start without this.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push(...extraArgs, 'about:blank');
  return args;
}

// Every browser still running, so that an exit of any kind can take them down.
const liveBrowsers = new Set();
let exitHooksInstalled = false;

function installExitHooks() {
  if (exitHooksInstalled) return;
  exitHooksInstalled = true;
  process.on('exit', () => {
    for (const b of liveBrowsers) b._killNow();
  });
  for (const sig of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.once(sig, () => {
      for (const b of liveBrowsers) b._killNow();
      process.exit(128 + (os.constants.signals[sig] || 1));
    });
  }
}

/**
 * Starts Chromium and connects to it.
 *
 * @param {object} o
 * @param {string} [o.userDataDir] profile folder; a fresh temporary one (removed on close) if omitted
 * @param {number} [o.width=1280] viewport width in CSS pixels
 * @param {number} [o.height=720] viewport height in CSS pixels
 * @param {boolean} [o.touch=false] emulate a touch screen on every page
 * @param {boolean} [o.mobile=false] emulate a mobile viewport (meta viewport, overlay scrollbars)
 * @param {number} [o.deviceScaleFactor=1]
 * @param {number} [o.timeoutMs] default time-out for each protocol command
 * @param {string[]} [o.glArgs] the switches that choose the GL backend (default WEBGL_ARGS)
 * @param {string[]} [o.extraArgs] more Chromium switches
 * @param {boolean} [o.verbose] copy Chromium's stderr to ours ($HC_CDP_VERBOSE=1 does the same)
 * @param {string} [o.chromium] the browser executable (default: findChromium())
 * @param {number} [o.startTimeoutMs=30000] how long the browser may take to answer its first command
 * @param {true|'old'} [o.headless=true] --headless=new, or plain --headless ('old'; the same mode in
 *   current Chromium)
 *
 * A userDataDir that another running Chromium has open makes this one hand over to it and exit:
 * give each concurrent browser its own folder.
 */
export async function launch(o = {}) {
  installExitHooks();
  const width = o.width ?? 1280;
  const height = o.height ?? 720;
  let ownDataDir = false;
  let userDataDir = o.userDataDir;
  if (!userDataDir) {
    userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'hc-chromium-'));
    ownDataDir = true;
  } else {
    fs.mkdirSync(userDataDir, { recursive: true });
  }
  const exe = o.chromium || findChromium();
  const args = chromiumArgs({ userDataDir, width, height, headless: o.headless ?? true, glArgs: o.glArgs, extraArgs: o.extraArgs });
  const proc = spawn(exe, args, {
    // fd 3: we write, the browser reads; fd 4: the browser writes, we read.
    stdio: ['ignore', 'pipe', 'pipe', 'pipe', 'pipe'],
    // Its own process group, so that one kill reaches every helper process it starts.
    detached: true,
  });
  const browser = new Browser(proc, {
    userDataDir,
    ownDataDir,
    width,
    height,
    touch: !!o.touch,
    mobile: !!o.mobile,
    deviceScaleFactor: o.deviceScaleFactor ?? 1,
    timeoutMs: o.timeoutMs ?? DEFAULT_TIMEOUT_MS,
    verbose: o.verbose ?? process.env.HC_CDP_VERBOSE === '1',
    commandLine: [exe, ...args].join(' '),
  });
  liveBrowsers.add(browser);
  try {
    browser.version = await browser.send('Browser.getVersion', {}, { timeoutMs: o.startTimeoutMs ?? 30000 });
  } catch (e) {
    await browser.close({ graceMs: 1000 }).catch(() => {});
    const tail = e.message.includes('chromium stderr') ? '' : `\n${browser.stderrTail()}`;
    throw new Error(`Chromium did not start: ${e.message}\ncommand: ${browser.commandLine}${tail}`);
  }
  return browser;
}

// ---------------------------------------------------------------------------------------------
// The connection

class Browser {
  constructor(proc, opts) {
    this.proc = proc;
    this.pid = proc.pid;
    this.opts = opts;
    this.userDataDir = opts.userDataDir;
    this.commandLine = opts.commandLine;
    this.nextId = 1;
    this.pending = new Map(); // id -> {resolve, reject, method, timer, sessionId}
    this.sessions = new Map(); // sessionId -> Page
    this.browserListeners = new Set(); // (msg) => void for events without a sessionId
    this.exited = null; // {code, signal} once the process has gone
    this.closing = false;
    this._stderr = '';
    this._inbuf = [];

    this.toBrowser = proc.stdio[3];
    this.fromBrowser = proc.stdio[4];
    this.toBrowser.on('error', () => {}); // EPIPE after a crash; the exit handler reports it
    this.fromBrowser.on('error', () => {});
    this.fromBrowser.on('data', (chunk) => this._onData(chunk));
    proc.stdout.on('data', (d) => this._keepStderr(d));
    proc.stderr.on('data', (d) => this._keepStderr(d));
    proc.on('error', (err) => this._onExit(null, null, err));
    proc.on('exit', (code, signal) => this._onExit(code, signal));
  }

  _keepStderr(d) {
    const s = d.toString();
    if (this.opts.verbose) process.stderr.write(s);
    this._stderr = (this._stderr + s).slice(-16384);
  }

  /** The last lines Chromium wrote to stderr, for failure messages. */
  stderrTail(lines = 30) {
    // D-Bus complaints are normal in a container without a session bus; they would only hide
    // the lines that matter.
    const all = this._stderr.trimEnd().split('\n').filter((l) => !/dbus/i.test(l));
    return all.length && all[0] ? `chromium stderr (last ${Math.min(lines, all.length)} lines):\n  ${all.slice(-lines).join('\n  ')}` : 'chromium stderr: (empty)';
  }

  _onData(chunk) {
    let start = 0;
    for (;;) {
      const nul = chunk.indexOf(0, start);
      if (nul < 0) break;
      this._inbuf.push(chunk.subarray(start, nul));
      const text = Buffer.concat(this._inbuf).toString('utf8');
      this._inbuf = [];
      start = nul + 1;
      let msg;
      try {
        msg = JSON.parse(text);
      } catch {
        continue;
      }
      this._dispatch(msg);
    }
    if (start < chunk.length) this._inbuf.push(chunk.subarray(start));
  }

  _dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      clearTimeout(p.timer);
      if (msg.error) {
        const err = new Error(`${p.method}: ${msg.error.message}${msg.error.data ? ` (${msg.error.data})` : ''}`);
        err.cdpError = msg.error;
        p.reject(err);
      } else {
        p.resolve(msg.result);
      }
      return;
    }
    if (msg.sessionId) {
      const page = this.sessions.get(msg.sessionId);
      if (page) page._onEvent(msg);
      return;
    }
    if (msg.method === 'Target.detachedFromTarget' && msg.params?.sessionId) {
      const page = this.sessions.get(msg.params.sessionId);
      if (page) page._onDetached('the page was detached (closed or crashed)');
    }
    for (const l of this.browserListeners) l(msg);
  }

  _onExit(code, signal, err) {
    if (this.exited) return;
    this.exited = { code, signal, err };
    liveBrowsers.delete(this);
    // Helpers may outlive the browser process for a moment; take the group down.
    this._killGroup('SIGKILL');
    const why = err
      ? `Chromium could not be run: ${err.message}`
      : `Chromium exited (${signal ? `signal ${signal}` : `code ${code}`})${this.closing ? '' : ' unexpectedly'}`;
    for (const [, p] of this.pending) {
      clearTimeout(p.timer);
      p.reject(new Error(`${p.method}: ${why}\n${this.stderrTail()}`));
    }
    this.pending.clear();
    for (const [, page] of this.sessions) page._onDetached(why);
    if (this.opts.ownDataDir) fs.rmSync(this.userDataDir, { recursive: true, force: true });
  }

  /** Fails the commands still waiting on a page that has gone. */
  _failSession(sessionId, why) {
    for (const [id, p] of this.pending) {
      if (p.sessionId !== sessionId) continue;
      this.pending.delete(id);
      clearTimeout(p.timer);
      p.reject(new Error(`${p.method}: ${why}`));
    }
  }

  _killGroup(sig) {
    try {
      process.kill(-this.pid, sig);
    } catch {}
  }

  /** Kills at once, synchronously (used from the process's exit hook). */
  _killNow() {
    this._killGroup('SIGKILL');
    try {
      this.proc.kill('SIGKILL');
    } catch {}
    if (this.opts.ownDataDir) {
      try {
        fs.rmSync(this.userDataDir, { recursive: true, force: true });
      } catch {}
    }
  }

  /**
   * Sends a protocol command and resolves with its result.
   * @param {string} method e.g. 'Page.navigate'
   * @param {object} [params]
   * @param {{sessionId?: string, timeoutMs?: number}} [o]
   */
  send(method, params = {}, o = {}) {
    if (this.exited) return Promise.reject(new Error(`${method}: Chromium is no longer running\n${this.stderrTail()}`));
    const id = this.nextId++;
    const msg = { id, method, params };
    if (o.sessionId) msg.sessionId = o.sessionId;
    const timeoutMs = o.timeoutMs ?? this.opts.timeoutMs;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer from Chromium within ${timeoutMs} ms`));
      }, timeoutMs);
      this.pending.set(id, { resolve, reject, method, timer, sessionId: o.sessionId });
      this.toBrowser.write(JSON.stringify(msg) + '\0');
    });
  }

  /** Opens a new tab, attaches to it, and applies the viewport and touch settings of launch(). */
  async newPage(o = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId, {
      width: o.width ?? this.opts.width,
      height: o.height ?? this.opts.height,
      touch: o.touch ?? this.opts.touch,
      mobile: o.mobile ?? this.opts.mobile,
      deviceScaleFactor: o.deviceScaleFactor ?? this.opts.deviceScaleFactor,
    });
    this.sessions.set(sessionId, page);
    await page._init();
    return page;
  }

  /**
   * Closes the browser: politely (Browser.close lets the profile, IndexedDB included, reach the
   * disk), then by force if it has not gone within a few seconds. Never throws.
   */
  async close({ graceMs = 5000 } = {}) {
    if (this.exited) return;
    this.closing = true;
    const gone = new Promise((resolve) => {
      if (this.exited) resolve();
      else this.proc.once('exit', resolve);
    });
    this.send('Browser.close', {}, { timeoutMs: graceMs }).catch(() => {});
    const timer = setTimeout(() => this._killGroup('SIGKILL'), graceMs);
    await gone;
    clearTimeout(timer);
    // The browser has gone; anything left in its group goes too.
    this._killGroup('SIGKILL');
  }
}

// Keys by KeyboardEvent.code: [key, windowsVirtualKeyCode, text]
const KEYS = {
  Escape: ['Escape', 27],
  Enter: ['Enter', 13, '\r'],
  Space: [' ', 32, ' '],
  Tab: ['Tab', 9],
  Backspace: ['Backspace', 8],
  ArrowLeft: ['ArrowLeft', 37],
  ArrowUp: ['ArrowUp', 38],
  ArrowRight: ['ArrowRight', 39],
  ArrowDown: ['ArrowDown', 40],
  ShiftLeft: ['Shift', 16],
  ControlLeft: ['Control', 17],
  F11: ['F11', 122],
};

function keyInfo(code) {
  if (KEYS[code]) return KEYS[code];
  let m = /^Key([A-Z])$/.exec(code);
  if (m) return [m[1].toLowerCase(), m[1].charCodeAt(0), m[1].toLowerCase()];
  m = /^Digit([0-9])$/.exec(code);
  if (m) return [m[1], m[1].charCodeAt(0), m[1]];
  throw new Error(`key(): no mapping for code ${code}`);
}

class Page {
  constructor(browser, targetId, sessionId, opts) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.opts = opts;
    this.listeners = new Set(); // (method, params) => void
    this.lines = [];
    this.detached = null;
  }

  async _init() {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Inspector.enable'); // for Inspector.targetCrashed
    await this.setViewport(this.opts);
    if (this.opts.touch) await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  /** Sets the viewport size (CSS pixels) and the device emulation. */
  async setViewport({ width, height, deviceScaleFactor = 1, mobile = false }) {
    this.opts.width = width;
    this.opts.height = height;
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile });
  }

  /** A protocol command on this page's session. */
  send(method, params = {}, o = {}) {
    if (this.detached) return Promise.reject(new Error(`${method}: ${this.detached}`));
    return this.browser.send(method, params, { ...o, sessionId: this.sessionId });
  }

  _onEvent({ method, params }) {
    switch (method) {
      case 'Runtime.consoleAPICalled': {
        const text = params.args.map(remoteObjectText).join(' ');
        this._line(`console.${params.type}: ${text}`);
        break;
      }
      case 'Runtime.exceptionThrown':
        this._line(`exception: ${exceptionText(params.exceptionDetails)}`);
        break;
      case 'Log.entryAdded': {
        const e = params.entry;
        this._line(`log.${e.level} [${e.source}]: ${e.text}${e.url ? ` (${e.url}${e.lineNumber !== undefined ? `:${e.lineNumber + 1}` : ''})` : ''}`);
        break;
      }
      case 'Inspector.targetCrashed':
        this._line('the page crashed');
        this._onDetached('the page crashed');
        break;
      case 'Page.javascriptDialogOpening':
        this._line(`dialog ${params.type}: ${params.message}`);
        this.send('Page.handleJavaScriptDialog', { accept: true }).catch(() => {});
        break;
    }
    for (const l of this.listeners) l(method, params);
  }

  _line(s) {
    this.lines.push(s);
    if (this.lines.length > 2000) this.lines.splice(0, this.lines.length - 2000);
  }

  _onDetached(why) {
    if (this.detached) return;
    this.detached = why;
    this.browser.sessions.delete(this.sessionId);
    this.browser._failSession(this.sessionId, why);
    for (const l of this.listeners) l('__detached', { why });
  }

  /** Console messages, uncaught exceptions and browser log entries seen so far, oldest first. */
  consoleLines() {
    return this.lines.slice();
  }

  /**
   * Resolves with the params of the first event `method` for which `predicate` holds; fails after
   * `timeoutMs` naming `what`. Call it before the action that causes the event.
   */
  waitForEvent(method, { predicate = () => true, timeoutMs = this.browser.opts.timeoutMs, what = method } = {}) {
    return new Promise((resolve, reject) => {
      const done = (fn, v) => {
        clearTimeout(timer);
        this.listeners.delete(listener);
        fn(v);
      };
      const listener = (m, params) => {
        if (m === '__detached') done(reject, new Error(`waiting for ${what}: ${params.why}`));
        else if (m === method && predicate(params)) done(resolve, params);
      };
      const timer = setTimeout(() => done(reject, new Error(`timed out after ${timeoutMs} ms waiting for ${what}`)), timeoutMs);
      if (this.detached) done(reject, new Error(`waiting for ${what}: ${this.detached}`));
      else this.listeners.add(listener);
    });
  }

  /** Navigates and waits for the load event. Throws on a network error (e.g. nothing serving). */
  async goto(url, { timeoutMs = 30000 } = {}) {
    const loaded = this.waitForEvent('Page.loadEventFired', { timeoutMs, what: `the load event of ${url}` });
    loaded.catch(() => {});
    const r = await this.send('Page.navigate', { url }, { timeoutMs });
    if (r.errorText) throw new Error(`navigating to ${url}: ${r.errorText}`);
    if (r.loaderId) await loaded; // no loaderId: a same-document navigation, which fires no load event
  }

  /** Reloads the page (bypassing the HTTP cache if asked) and waits for the load event. */
  async reload({ ignoreCache = false, timeoutMs = 30000 } = {}) {
    const loaded = this.waitForEvent('Page.loadEventFired', { timeoutMs, what: 'the load event after reload' });
    loaded.catch(() => {});
    await this.send('Page.reload', { ignoreCache }, { timeoutMs });
    await loaded;
  }

  /**
   * Evaluates a JavaScript expression in the page and returns its value (a promise is awaited; the
   * value comes back as JSON, so DOM nodes and functions do not). A function may be passed instead,
   * with arguments that are sent as JSON. Throws with the exception's text if the script throws.
   */
  async evaluate(expr, ...args) {
    const expression = typeof expr === 'function' ? `(${expr})(...${JSON.stringify(args)})` : String(expr);
    const r = await this.send('Runtime.evaluate', {
      expression,
      awaitPromise: true,
      returnByValue: true,
      userGesture: false,
    });
    if (r.exceptionDetails) {
      const err = new Error(`evaluate(${shorten(expression, 120)}) threw: ${exceptionText(r.exceptionDetails)}`);
      err.jsException = true;
      throw err;
    }
    return r.result.value;
  }

  /**
   * Polls `expr` until its value is truthy and returns that value. Exceptions while polling (e.g.
   * the page's object not existing yet, or the page navigating) count as "not yet". On time-out it
   * throws an Error naming `what` and the last value or exception seen.
   */
  async waitFor(expr, { timeoutMs = 10000, intervalMs = 50, what } = {}) {
    const label = what || (typeof expr === 'function' ? shorten(String(expr), 80) : shorten(String(expr), 80));
    const deadline = Date.now() + timeoutMs;
    let last = 'nothing (no poll finished)';
    for (;;) {
      if (this.detached) throw new Error(`waiting for ${label}: ${this.detached}`);
      const left = deadline - Date.now();
      try {
        const v = await this.send(
          'Runtime.evaluate',
          {
            expression: typeof expr === 'function' ? `(${expr})()` : String(expr),
            awaitPromise: true,
            returnByValue: true,
          },
          { timeoutMs: Math.max(left, 1000) },
        );
        if (v.exceptionDetails) last = `exception ${exceptionText(v.exceptionDetails)}`;
        else if (v.result.value) return v.result.value;
        else last = `value ${describeValue(v.result)}`;
      } catch (e) {
        if (this.detached) throw new Error(`waiting for ${label}: ${this.detached}`);
        last = `error ${e.message}`;
      }
      if (Date.now() >= deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${label}; last: ${last}`);
      await sleep(Math.min(intervalMs, Math.max(0, deadline - Date.now())));
    }
  }

  /** A tap at (x, y) in CSS pixels from the viewport's top-left: touchStart, then touchEnd. */
  async tap(x, y) {
    const point = { x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 };
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  /**
   * A touch drag from (x0, y0) to (x1, y1) in `steps` moves. Gives the game's swipe handling
   * something real to chew on.
   */
  async swipe(x0, y0, x1, y1, { steps = 8 } = {}) {
    const at = (x, y) => [{ x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(x0, y0) });
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) });
    }
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  /** A left click at (x, y) in CSS pixels: move, press, release. */
  async click(x, y, { button = 'left' } = {}) {
    const buttons = { left: 1, right: 2, middle: 4 }[button];
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y, button: 'none', buttons: 0 });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button, buttons, clickCount: 1 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button, buttons: 0, clickCount: 1 });
  }

  /** Presses and releases a key, named by its KeyboardEvent.code ('Space', 'KeyW', 'Escape', ...). */
  async key(code, { holdMs = 0 } = {}) {
    await this.keyDown(code);
    if (holdMs > 0) await sleep(holdMs);
    await this.keyUp(code);
  }

  async keyDown(code) {
    const [key, vk, text] = keyInfo(code);
    await this.send('Input.dispatchKeyEvent', {
      type: text ? 'keyDown' : 'rawKeyDown',
      code,
      key,
      windowsVirtualKeyCode: vk,
      nativeVirtualKeyCode: vk,
      ...(text ? { text, unmodifiedText: text } : {}),
    });
  }

  async keyUp(code) {
    const [key, vk] = keyInfo(code);
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', code, key, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk });
  }

  /** Captures the viewport as PNG, writes it to `file` (if given) and returns the bytes. */
  async screenshot(file, { timeoutMs = 30000 } = {}) {
    const r = await this.send('Page.captureScreenshot', { format: 'png', fromSurface: true }, { timeoutMs });
    const png = Buffer.from(r.data, 'base64');
    if (file) {
      fs.mkdirSync(path.dirname(path.resolve(file)), { recursive: true });
      fs.writeFileSync(file, png);
    }
    return png;
  }

  /** Closes the tab. */
  async close() {
    if (this.detached) return;
    await this.browser.send('Target.closeTarget', { targetId: this.targetId }).catch(() => {});
    this._onDetached('the page was closed');
  }
}

// ---------------------------------------------------------------------------------------------
// Helpers

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

function shorten(s, n) {
  s = s.replace(/\s+/g, ' ').trim();
  return s.length > n ? `${s.slice(0, n - 1)}…` : s;
}

function remoteObjectText(o) {
  if (!o) return String(o);
  if ('value' in o) return typeof o.value === 'string' ? o.value : JSON.stringify(o.value);
  if (o.unserializableValue) return o.unserializableValue;
  return o.description ?? o.type;
}

function describeValue(o) {
  if (!o) return 'undefined';
  if (o.type === 'undefined') return 'undefined';
  if ('value' in o) return JSON.stringify(o.value);
  return o.unserializableValue ?? o.description ?? o.type;
}

function exceptionText(d) {
  if (!d) return '(no details)';
  const desc = String(d.exception?.description || d.exception?.value || d.text);
  // An Error's description carries its stack already.
  const where = d.url && !/\n\s+at /.test(desc) ? ` at ${d.url}:${(d.lineNumber ?? 0) + 1}:${(d.columnNumber ?? 0) + 1}` : '';
  return `${desc}${where}`;
}

/** Live process ids in the browser's process group (none once it has been closed). */
export function groupMembers(pid) {
  const r = spawnSync('ps', ['-e', '-o', 'pid=,pgid=,stat='], { encoding: 'utf8' });
  const out = [];
  for (const line of (r.stdout || '').split('\n')) {
    const [p, g, stat] = line.trim().split(/\s+/);
    // A zombie has already exited; it only waits for its new parent to reap it.
    if (Number(g) === pid && !String(stat).startsWith('Z')) out.push(Number(p));
  }
  return out;
}
