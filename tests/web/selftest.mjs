// Self-test of the web test tools: serve.mjs, png.mjs and cdp.mjs, against a small page written
// into a temporary folder. The page draws coloured triangles with WebGL 2, counts taps, clicks and
// keys, keeps a tap counter in IndexedDB, and instantiates a tiny WebAssembly module by streaming.
//
//   node tests/web/selftest.mjs [--keep]      (--keep leaves the temporary folder for a look)
//
// Exits 0 after printing "web selftest: ok"; otherwise prints what failed, the page's console
// lines and Chromium's last stderr lines, and exits 1.

import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';

import { launch, groupMembers, sleep } from './cdp.mjs';
import { decodePng, imageStats, assertNotBlank, pixel, crc32 } from './png.mjs';
import { serve, resolveRequestPath } from '../../web/serve.mjs';

const OVERALL_TIMEOUT_MS = 180000;
const W = 800;
const H = 600;
const SWATCH = [12, 200, 99]; // the CSS colour of a box in the page's top-left corner
const SECRET = 'hc-selftest-secret-outside-the-root';

const keep = process.argv.includes('--keep');
const t0 = Date.now();
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'hc-web-selftest-'));
const site = path.join(tmp, 'site');
const profile = path.join(tmp, 'profile');
const pages = []; // every page opened, for the console lines on failure
const browsers = [];
let server = null;
let step = 'start';

function check(cond, msg) {
  if (!cond) throw new Error(msg);
}

function elapsed() {
  return `${((Date.now() - t0) / 1000).toFixed(1)} s`;
}

// ---------------------------------------------------------------------------------------------
// A minimal PNG encoder, so that the decoder meets every filter type and colour type

function chunk(type, body) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(body.length);
  const tb = Buffer.concat([Buffer.from(type, 'latin1'), body]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(tb));
  return Buffer.concat([len, tb, crc]);
}

function encodePng({ width, height, channels, data }, filterOf = (y) => y % 5) {
  const colorType = { 1: 0, 2: 4, 3: 2, 4: 6 }[channels];
  const stride = width * channels;
  const raw = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; y++) {
    const f = filterOf(y);
    raw[y * (stride + 1)] = f;
    for (let i = 0; i < stride; i++) {
      const x = data[y * stride + i];
      const a = i >= channels ? data[y * stride + i - channels] : 0;
      const b = y > 0 ? data[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? data[(y - 1) * stride + i - channels] : 0;
      let pred = 0;
      if (f === 1) pred = a;
      else if (f === 2) pred = b;
      else if (f === 3) pred = (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      raw[y * (stride + 1) + 1 + i] = (x - pred) & 0xff;
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = colorType;
  const sig = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([sig, chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

function pngChecks() {
  // Pseudo-random pixels (a fixed LCG), so that every filter's predictor matters.
  let seed = 12345;
  const rnd = () => ((seed = (seed * 1103515245 + 12345) >>> 0) >>> 16) & 0xff;
  for (const channels of [3, 4, 1, 2]) {
    const width = 37;
    const height = 23;
    const data = Buffer.alloc(width * height * channels);
    for (let i = 0; i < data.length; i++) data[i] = i % 7 === 0 ? rnd() : (data[i - 1] ?? 0) + (rnd() & 15);
    const filters = { mixed: (y) => y % 5, none: () => 0, sub: () => 1, up: () => 2, average: () => 3, paeth: () => 4 };
    for (const [name, filterOf] of Object.entries(filters)) {
      const img = decodePng(encodePng({ width, height, channels, data }, filterOf));
      check(img.width === width && img.height === height && img.channels === channels, `png: wrong header back for ${channels} channels`);
      check(Buffer.compare(img.data, data) === 0, `png: pixels differ after a round trip (${channels} channels, ${name} filter)`);
    }
  }
  // A damaged file is refused, not decoded into something.
  const good = encodePng({ width: 2, height: 2, channels: 3, data: Buffer.alloc(12, 7) });
  const bad = Buffer.from(good);
  bad[good.length - 20] ^= 0xff; // inside IDAT
  let refused = false;
  try {
    decodePng(bad);
  } catch {
    refused = true;
  }
  check(refused, 'png: a PNG with a corrupted IDAT was accepted');
  const badCrc = Buffer.from(good);
  badCrc[good.length - 1] ^= 0x01; // IEND's CRC
  refused = false;
  try {
    decodePng(badCrc);
  } catch (e) {
    refused = /CRC/.test(e.message);
  }
  check(refused, 'png: a chunk with a wrong CRC was accepted');
  check(crc32(Buffer.from('123456789')) === 0xcbf43926, 'png: crc32 of the check string is wrong');

  // imageStats on images of known make-up, and the blank check failing on a blank image.
  const flat = { width: 10, height: 10, channels: 3, data: Buffer.alloc(300, 0) };
  const s = imageStats(flat);
  check(s.distinct === 1 && s.topFraction === 1, `imageStats of a black image: ${JSON.stringify(s)}`);
  let blankCaught = false;
  try {
    assertNotBlank(flat);
  } catch {
    blankCaught = true;
  }
  check(blankCaught, 'assertNotBlank passed a black image');
  const ramp = { width: 256, height: 1, channels: 4, data: Buffer.alloc(1024) };
  for (let x = 0; x < 256; x++) ramp.data.set([x, 255 - x, 0, 255], x * 4);
  const rs = imageStats(ramp);
  check(rs.distinct === 16 && Math.abs(rs.topFraction - 1 / 16) < 1e-9, `imageStats of a 256-step ramp: ${JSON.stringify(rs)}`);
  const alphaOnly = { width: 2, height: 1, channels: 4, data: Buffer.from([9, 9, 9, 255, 9, 9, 9, 0]) };
  check(imageStats(alphaOnly).distinct === 2, 'imageStats does not tell colours apart by alpha');
  const half = imageStats(ramp, { x: 0, y: 0, w: 32, h: 1 });
  check(half.distinct === 2 && half.pixels === 32, `imageStats of a rectangle: ${JSON.stringify(half)}`);
  return good;
}

// ---------------------------------------------------------------------------------------------
// The page

// (i32, i32) -> i32 "add", hand-assembled.
const TINY_WASM = Buffer.from([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // magic, version
  0x01, 0x07, 0x01, 0x60, 0x02, 0x7f, 0x7f, 0x01, 0x7f, // type section
  0x03, 0x02, 0x01, 0x00, // function section
  0x07, 0x07, 0x01, 0x03, 0x61, 0x64, 0x64, 0x00, 0x00, // export "add"
  0x0a, 0x09, 0x01, 0x07, 0x00, 0x20, 0x00, 0x20, 0x01, 0x6a, 0x0b, // code
]);

const INDEX_HTML = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>web selftest</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="manifest" href="app.webmanifest"><link rel="icon" href="icon.png"><link rel="stylesheet" href="style.css">
</head><body><canvas id="c"></canvas><div id="swatch"></div><script src="app.js"></script></body></html>
`;

const STYLE_CSS = `html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }
canvas { position: fixed; left: 0; top: 0; width: 100vw; height: 100vh; display: block; touch-action: none; }
#swatch { position: fixed; left: 10px; top: 10px; width: 40px; height: 40px; background: rgb(${SWATCH.join(', ')}); pointer-events: none; }
`;

const APP_JS = String.raw`'use strict';
const st = window.selftest = {
  ready: false, webgl2: false, renderer: '', glError: 0, wasm: null,
  touchStarts: [], touchEnds: 0, pointerTypes: [], clicks: 0, keys: [],
  counter: null, saved: null, idbError: null, stored: Number(localStorage.getItem('taps') || 0),
  activeAtLoad: navigator.userActivation ? navigator.userActivation.hasBeenActive : null,
  activeAtTouchEnd: null, audioAtLoad: null, audio: null,
  maxTouchPoints: navigator.maxTouchPoints, coarse: matchMedia('(pointer: coarse)').matches,
};

// WebGL 2: four triangles with a colour at each corner, interpolated across.
const canvas = document.getElementById('c');
canvas.width = innerWidth * devicePixelRatio;
canvas.height = innerHeight * devicePixelRatio;
const gl = canvas.getContext('webgl2', { antialias: false });
if (gl) {
  st.webgl2 = true;
  const ext = gl.getExtension('WEBGL_debug_renderer_info');
  st.renderer = ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
  const sh = (type, src) => { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s);
    if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error('shader: ' + gl.getShaderInfoLog(s)); return s; };
  const prog = gl.createProgram();
  gl.attachShader(prog, sh(gl.VERTEX_SHADER, '#version 300 es\nin vec2 p; in vec3 c; out vec3 v; void main() { v = c; gl_Position = vec4(p, 0.0, 1.0); }'));
  gl.attachShader(prog, sh(gl.FRAGMENT_SHADER, '#version 300 es\nprecision mediump float; in vec3 v; out vec4 o; void main() { o = vec4(v, 1.0); }'));
  gl.linkProgram(prog);
  if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) throw new Error('link: ' + gl.getProgramInfoLog(prog));
  const verts = new Float32Array([
    -0.9, -0.9, 1, 0, 0,   0.0, -0.9, 0, 1, 0,  -0.45, 0.0, 0, 0, 1,
     0.0, -0.9, 1, 1, 0,   0.9, -0.9, 0, 1, 1,   0.45, 0.0, 1, 0, 1,
    -0.9,  0.1, 1, 1, 1,   0.0,  0.1, 1, 0.5, 0, -0.45, 0.9, 0.2, 0.2, 0.8,
     0.0,  0.1, 0.5, 0, 1, 0.9,  0.1, 0, 0.8, 0.3, 0.45, 0.9, 1, 0.9, 0.1,
  ]);
  const vao = gl.createVertexArray(); gl.bindVertexArray(vao);
  const buf = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, buf); gl.bufferData(gl.ARRAY_BUFFER, verts, gl.STATIC_DRAW);
  const lp = gl.getAttribLocation(prog, 'p'), lc = gl.getAttribLocation(prog, 'c');
  gl.enableVertexAttribArray(lp); gl.vertexAttribPointer(lp, 2, gl.FLOAT, false, 20, 0);
  gl.enableVertexAttribArray(lc); gl.vertexAttribPointer(lc, 3, gl.FLOAT, false, 20, 8);
  gl.viewport(0, 0, canvas.width, canvas.height);
  gl.clearColor(0.05, 0.05, 0.1, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  gl.useProgram(prog); gl.drawArrays(gl.TRIANGLES, 0, 12);
  st.glError = gl.getError();
}

// Audio: stays suspended until the page has had a gesture, then resumes on the first tap.
try {
  const ac = new AudioContext();
  st.audioAtLoad = ac.state; st.audio = ac.state;
  ac.onstatechange = () => { st.audio = ac.state; };
  window.__ac = ac;
} catch (e) { st.audioAtLoad = 'error ' + e.message; }

// IndexedDB: one counter, read at load, bumped by every tap.
function db() {
  return new Promise((resolve, reject) => {
    const r = indexedDB.open('selftest', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('kv');
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}
function readCounter() {
  return db().then((d) => new Promise((resolve, reject) => {
    const q = d.transaction('kv').objectStore('kv').get('taps');
    q.onsuccess = () => resolve(q.result || 0);
    q.onerror = () => reject(q.error);
  }));
}
function bumpCounter() {
  return db().then((d) => new Promise((resolve, reject) => {
    const tx = d.transaction('kv', 'readwrite');
    const store = tx.objectStore('kv');
    let next = 0;
    const q = store.get('taps');
    q.onsuccess = () => { next = (q.result || 0) + 1; store.put(next, 'taps'); };
    tx.oncomplete = () => resolve(next);
    tx.onerror = () => reject(tx.error);
  }));
}

canvas.addEventListener('touchstart', (e) => {
  const t = e.changedTouches[0];
  st.touchStarts.push({ x: t.clientX, y: t.clientY });
}, { passive: true });
canvas.addEventListener('touchend', () => {
  st.touchEnds++;
  st.activeAtTouchEnd = navigator.userActivation ? navigator.userActivation.isActive : null;
  if (window.__ac) window.__ac.resume();
  localStorage.setItem('taps', String(Number(localStorage.getItem('taps') || 0) + 1));
  bumpCounter().then((n) => { st.saved = n; }, (e) => { st.idbError = String(e); });
});
canvas.addEventListener('pointerdown', (e) => st.pointerTypes.push(e.pointerType));
canvas.addEventListener('click', () => st.clicks++);
addEventListener('keydown', (e) => st.keys.push(e.code));

Promise.all([
  readCounter().then((n) => { st.counter = n; }, (e) => { st.idbError = String(e); }),
  WebAssembly.instantiateStreaming(fetch('tiny.wasm')).then((r) => { st.wasm = r.instance.exports.add(2, 3); },
                                                           (e) => { st.wasm = 'error ' + e; }),
  new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
]).then(() => { st.ready = true; console.log('selftest page ready'); });
`;

function writeSite(tinyPng) {
  fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
  fs.writeFileSync(path.join(site, 'index.html'), INDEX_HTML);
  fs.writeFileSync(path.join(site, 'style.css'), STYLE_CSS);
  fs.writeFileSync(path.join(site, 'app.js'), APP_JS);
  fs.writeFileSync(path.join(site, 'tiny.wasm'), TINY_WASM);
  fs.writeFileSync(path.join(site, 'app.webmanifest'), JSON.stringify({ name: 'selftest', start_url: '.', display: 'fullscreen' }));
  fs.writeFileSync(path.join(site, 'assets.data'), Buffer.from([1, 2, 3, 4]));
  fs.writeFileSync(path.join(site, 'info.json'), '{"ok":true}');
  fs.writeFileSync(path.join(site, 'icon.png'), tinyPng);
  fs.writeFileSync(path.join(site, 'icon.svg'), '<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>');
  fs.writeFileSync(path.join(site, 'sub', 'index.html'), '<!doctype html><p>sub</p>');
  fs.writeFileSync(path.join(tmp, 'secret.txt'), SECRET);
  fs.symlinkSync(path.join(tmp, 'secret.txt'), path.join(site, 'escape.txt'));
}

// ---------------------------------------------------------------------------------------------
// The server, through raw requests (no URL normalisation on our side)

function request(port, target, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: target, method, timeout: 5000 }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts).toString('latin1') }));
    });
    req.on('timeout', () => req.destroy(new Error(`${method} ${target}: no answer within 5 s`)));
    req.on('error', reject);
    req.end();
  });
}

async function serverChecks(port) {
  const types = {
    '/': 'text/html',
    '/index.html': 'text/html',
    '/app.js': 'text/javascript',
    '/tiny.wasm': 'application/wasm',
    '/assets.data': 'application/octet-stream',
    '/info.json': 'application/json',
    '/app.webmanifest': 'application/manifest+json',
    '/icon.png': 'image/png',
    '/style.css': 'text/css',
    '/icon.svg': 'image/svg+xml',
    '/sub/': 'text/html',
    '/app.js?v=2': 'text/javascript',
  };
  for (const [target, type] of Object.entries(types)) {
    const r = await request(port, target);
    check(r.status === 200, `server: GET ${target} gave ${r.status}`);
    const ct = (r.headers['content-type'] || '').split(';')[0];
    check(ct === type, `server: GET ${target} has Content-Type ${r.headers['content-type']}, want ${type}`);
    check(r.headers['cache-control'] === 'no-cache', `server: GET ${target} has Cache-Control ${r.headers['cache-control']}`);
  }
  const wasm = await request(port, '/tiny.wasm');
  check(Buffer.from(wasm.body, 'latin1').equals(TINY_WASM), 'server: tiny.wasm came back altered');
  const head = await request(port, '/tiny.wasm', 'HEAD');
  check(head.status === 200 && head.body === '' && Number(head.headers['content-length']) === TINY_WASM.length, 'server: HEAD /tiny.wasm is wrong');
  check((await request(port, '/nope.js')).status === 404, 'server: a missing file is not a 404');
  check((await request(port, '/sub')).status === 301, 'server: a folder without its slash is not redirected');
  check((await request(port, '/', 'POST')).status === 405, 'server: POST is not refused with 405');

  // Traversal: none of these may give the file outside the root, or any system file.
  const attacks = [
    '/../etc/passwd',
    '/%2e%2e/etc/passwd',
    '/%2E%2E/%2E%2E/%2E%2E/etc/passwd',
    '/../secret.txt',
    '/%2e%2e/secret.txt',
    '/..%2fsecret.txt',
    '/%2e%2e%2fsecret.txt',
    '/sub/../../secret.txt',
    '/..\\secret.txt',
    '/%5c..%5csecret.txt',
    '/escape.txt',
    '/%00',
    '/%zz',
    '..%2fsecret.txt',
  ];
  for (const target of attacks) {
    const r = await request(port, target);
    check([400, 403, 404].includes(r.status), `server: ${target} gave ${r.status}, want 400, 403 or 404`);
    check(!r.body.includes(SECRET) && !r.body.includes('root:'), `server: ${target} leaked a file outside the root`);
  }
  // The mapping itself, without a socket.
  check(resolveRequestPath(site, '/').file === site, 'server: / does not map to the root');
  check(resolveRequestPath(site, '/a/b.js').file === path.join(site, 'a', 'b.js'), 'server: /a/b.js maps wrongly');
  check(resolveRequestPath(site, '/%2e%2e/x').status === 403, 'server: /%2e%2e/x is not refused');
  check(resolveRequestPath(site, '/%E0%A4%A').status === 400, 'server: bad percent-encoding is not a 400');
}

// serve.mjs as a command: prints its address, serves, and stops on SIGTERM.
async function serverCommandCheck() {
  const child = spawn(process.execPath, [path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'serve.mjs'), site, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  try {
    const url = await new Promise((resolve, reject) => {
      let out = '';
      let err = '';
      const timer = setTimeout(() => reject(new Error(`serve.mjs printed no address within 5 s: ${out}${err}`)), 5000);
      child.stdout.on('data', (d) => {
        out += d;
        const m = /^(http:\/\/127\.0\.0\.1:(\d+)\/)\n/m.exec(out);
        if (m) {
          clearTimeout(timer);
          resolve(m);
        }
      });
      child.stderr.on('data', (d) => (err += d));
      child.on('exit', (code) => reject(new Error(`serve.mjs exited (${code}) before serving: ${err}`)));
    });
    const r = await request(Number(url[2]), '/tiny.wasm');
    check(r.status === 200 && r.headers['content-type'] === 'application/wasm', `serve.mjs as a command: GET /tiny.wasm gave ${r.status} ${r.headers['content-type']}`);
  } finally {
    const gone = new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
    child.kill('SIGTERM');
    const t = setTimeout(() => child.kill('SIGKILL'), 3000);
    await gone;
    clearTimeout(t);
  }
}

// ---------------------------------------------------------------------------------------------
// The browser

async function pageLoads(page, url, what) {
  await page.goto(url);
  await page.waitFor('window.selftest && window.selftest.ready', { timeoutMs: 20000, what });
  return page.evaluate('window.selftest');
}

async function browserChecks(url) {
  step = 'launch';
  const b1 = await launch({ userDataDir: profile, width: W, height: H, touch: true });
  browsers.push(b1);
  check(/Chrom/.test(b1.version.product), `unexpected browser product ${b1.version.product}`);
  const page = await b1.newPage();
  pages.push(page);

  step = 'first load';
  let st = await pageLoads(page, url, 'the test page to load and draw its first frame');
  check(st.webgl2, 'WebGL 2 is not available (canvas.getContext("webgl2") gave null)');
  check(st.glError === 0, `WebGL reported error ${st.glError} while drawing`);
  check(st.wasm === 5, `WebAssembly.instantiateStreaming of tiny.wasm gave ${st.wasm}`);
  check(st.counter === 0, `a fresh profile's IndexedDB counter reads ${st.counter}`);
  check(st.maxTouchPoints > 0 && st.coarse, `touch emulation is off (maxTouchPoints ${st.maxTouchPoints}, pointer coarse ${st.coarse})`);
  check(st.activeAtLoad === false, 'the page had user activation before any input (is an autoplay override in effect?)');
  check(st.audioAtLoad === 'suspended', `an AudioContext made without a gesture is "${st.audioAtLoad}", want "suspended"`);
  const fallback = page.consoleLines().find((l) => /fallback to software WebGL/i.test(l));
  check(!fallback, `WebGL runs only by the deprecated software fallback: ${fallback}`);
  check((await page.evaluate('innerWidth')) === W && (await page.evaluate('innerHeight')) === H, 'the viewport is not the size asked for');

  step = 'driver failure modes';
  const rejects = async (p) => p.then(() => null, (e) => e.message);
  let m = await rejects(page.evaluate('(() => { throw new Error("boom-42") })()'));
  check(m && m.includes('boom-42'), `evaluate() of a throwing script gave ${m}`);
  m = await rejects(page.evaluate('Promise.reject(new Error("later-43"))'));
  check(m && m.includes('later-43'), `evaluate() of a rejected promise gave ${m}`);
  m = await rejects(page.waitFor('window.selftest.clicks > 99', { timeoutMs: 300, what: 'an impossible click count' }));
  check(m && m.includes('an impossible click count') && m.includes('last: value false'), `waitFor() time-out message: ${m}`);
  check((await page.evaluate((a, b) => a * b, 6, 7)) === 42, 'evaluate() of a function with arguments');

  step = 'tap';
  const tx = 600;
  const ty = 400;
  await page.tap(tx, ty);
  st = await page.waitFor('window.selftest.saved === 1 && window.selftest', { timeoutMs: 5000, what: 'the tap to be counted and saved to IndexedDB' });
  check(st.touchStarts.length === 1 && st.touchEnds === 1, `one tap gave ${st.touchStarts.length} touchstart and ${st.touchEnds} touchend events`);
  check(st.touchStarts[0].x === tx && st.touchStarts[0].y === ty, `the tap at (${tx}, ${ty}) arrived at (${st.touchStarts[0].x}, ${st.touchStarts[0].y})`);
  check(st.pointerTypes[0] === 'touch', `the tap's pointer type is ${st.pointerTypes[0]}, want touch`);
  check(st.activeAtTouchEnd === true, 'the tap did not give the page user activation');
  await page.waitFor('window.selftest.audio === "running"', { timeoutMs: 5000, what: 'the AudioContext to resume after the tap' });
  const clicksAfterTap = (await page.evaluate('window.selftest.clicks'));

  step = 'click and key';
  await page.click(300, 150);
  st = await page.waitFor(`window.selftest.clicks === ${clicksAfterTap + 1} && window.selftest`, { timeoutMs: 5000, what: 'the mouse click' });
  check(st.pointerTypes.at(-1) === 'mouse', `the click's pointer type is ${st.pointerTypes.at(-1)}`);
  await page.key('KeyW');
  await page.key('Space');
  await page.waitFor('window.selftest.keys.join() === "KeyW,Space"', { timeoutMs: 5000, what: 'the KeyW and Space key presses' });

  step = 'screenshot';
  const shot = path.join(tmp, 'shot.png');
  const png = await page.screenshot(shot);
  check(fs.readFileSync(shot).equals(png), 'the screenshot file differs from the bytes returned');
  const img = decodePng(png);
  check(img.width === W && img.height === H, `the screenshot is ${img.width}x${img.height}, want ${W}x${H}`);
  const whole = assertNotBlank(img, { what: 'the screenshot' });
  // The WebGL drawing on its own, away from the CSS box.
  assertNotBlank(img, { rect: { x: 0, y: 100, w: W, h: H - 100 }, what: 'the WebGL part of the screenshot' });
  const sw = pixel(img, 30, 30);
  check(sw[0] === SWATCH[0] && sw[1] === SWATCH[1] && sw[2] === SWATCH[2], `the CSS box reads rgb(${sw.slice(0, 3)}), want rgb(${SWATCH})`);
  // The lower-left triangle's red corner, in the top-left quarter of its (flipped) clip space.
  const red = pixel(img, Math.round(W * 0.08), Math.round(H * 0.93));
  check(red[0] > 200 && red[1] < 60 && red[2] < 60, `the red corner of the first triangle reads rgb(${red.slice(0, 3)})`);
  const bg = pixel(img, W - 5, H / 2);
  check(bg[0] < 30 && bg[1] < 30 && bg[2] < 50, `the cleared background reads rgb(${bg.slice(0, 3)})`);

  step = 'reload';
  await page.reload();
  st = await page.waitFor('window.selftest && window.selftest.ready && window.selftest', { timeoutMs: 20000, what: 'the page to come back after reload' });
  check(st.counter === 1, `after reload the IndexedDB counter reads ${st.counter}, want 1`);
  check(st.stored === 1, `after reload the localStorage counter reads ${st.stored}, want 1`);
  check(st.touchEnds === 0, 'the reloaded page kept old state (not really reloaded?)');
  await page.tap(tx, ty);
  await page.waitFor('window.selftest.saved === 2', { timeoutMs: 5000, what: 'the second tap to be saved' });

  const uncaught = page.consoleLines().filter((l) => /^exception:|^log\.error/.test(l));
  check(uncaught.length === 0, `the page logged errors:\n  ${uncaught.join('\n  ')}`);

  step = 'close';
  const pid = b1.pid;
  await b1.close();
  // Helpers exit on their own very soon after; give them a moment before calling them strays.
  const deadline = Date.now() + 5000;
  while (groupMembers(pid).length && Date.now() < deadline) await sleep(100);
  check(groupMembers(pid).length === 0, `Chromium processes left after close: ${groupMembers(pid).join(' ')}`);

  step = 'relaunch on the same profile';
  const b2 = await launch({ userDataDir: profile, width: W, height: H, touch: true });
  browsers.push(b2);
  const page2 = await b2.newPage();
  pages.push(page2);
  st = await pageLoads(page2, url, 'the test page in a restarted browser');
  check(st.counter === 2, `after a browser restart the IndexedDB counter reads ${st.counter}, want 2`);
  check(st.stored === 2, `after a browser restart the localStorage counter reads ${st.stored}, want 2`);

  step = 'renderer crash';
  // A crashed page must fail a wait at once, saying so, not run out its time-out.
  const doomed = await b2.newPage();
  await doomed.goto(url);
  doomed.send('Page.crash').catch(() => {});
  const tc = Date.now();
  const crashMsg = await doomed.waitFor('false', { timeoutMs: 15000, what: 'the crashed page' }).then(() => null, (e) => e.message);
  check(crashMsg && /crashed|detached/.test(crashMsg) && Date.now() - tc < 5000, `a renderer crash was reported as: ${crashMsg} after ${Date.now() - tc} ms`);
  check((await (await b2.newPage()).evaluate('6 * 7')) === 42, 'the browser is unusable after one page crashed');
  await b2.close();
  return { whole, renderer: st.renderer, version: b1.version.product };
}

// ---------------------------------------------------------------------------------------------

async function main() {
  step = 'png';
  const tinyPng = pngChecks();
  step = 'site';
  writeSite(tinyPng);
  step = 'server';
  server = await serve(site, 0);
  await serverChecks(server.port);
  await serverCommandCheck();
  const r = await browserChecks(server.url);
  await server.close();
  if (!keep) fs.rmSync(tmp, { recursive: true, force: true });
  console.log(`  ${r.version}; ${r.renderer}`);
  console.log(`  screenshot: ${r.whole.distinct} colours, commonest ${(r.whole.topFraction * 100).toFixed(1)}%`);
  if (keep) console.log(`  files kept in ${tmp}`);
  console.log(`web selftest: ok (${elapsed()})`);
}

async function fail(err) {
  console.error(`web selftest: FAILED at step "${step}" after ${elapsed()}`);
  console.error(err?.stack || String(err));
  for (const [i, p] of pages.entries()) {
    const lines = p.consoleLines();
    console.error(`--- console of page ${i + 1} (${lines.length} lines)`);
    for (const l of lines.slice(-60)) console.error(`  ${l}`);
  }
  for (const b of browsers) console.error(b.stderrTail(20));
  for (const b of browsers) await b.close({ graceMs: 1000 });
  await server?.close();
  console.error(`(temporary files kept in ${tmp})`);
  process.exit(1);
}

const overall = setTimeout(() => fail(new Error(`the self-test took longer than ${OVERALL_TIMEOUT_MS / 1000} s`)), OVERALL_TIMEOUT_MS);
main().then(() => clearTimeout(overall), (e) => {
  clearTimeout(overall);
  return fail(e);
});
