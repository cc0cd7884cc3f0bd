// A small static file server for the web build and its browser tests.
//
//   node web/serve.mjs ROOT [--port N] [--isolated]
//
// prints http://127.0.0.1:N/ and serves ROOT until interrupted. As a module:
//
//   const { port, url, close } = await serve(root, 0);   // 0: any free port
//
// It listens on 127.0.0.1 unless --host names another address (a phone on the local network),
// answers GET and HEAD, never lists folders (a folder gives its index.html), never serves anything outside ROOT (not through "..", encoded dots, backslashes or
// symbolic links), and sends Cache-Control: no-cache so the service worker and the browser
// revalidate every file and a test always sees the files as they are on disk. With --isolated (or
// {isolated: true}) it adds the COOP/COEP headers that a threaded WebAssembly build needs for
// SharedArrayBuffer.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.htm': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.webp': 'image/webp',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.mp3': 'audio/mpeg',
};

export function mimeType(file) {
  return MIME_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

/**
 * Maps a request target (as sent: "/a/b.js?x=1") to a file name under `root`, or to an HTTP error.
 * Exported so that the traversal rules can be tested without a socket.
 * @returns {{file: string} | {status: number, reason: string}}
 */
export function resolveRequestPath(root, target) {
  const rawPath = String(target).split(/[?#]/, 1)[0];
  if (!rawPath.startsWith('/')) return { status: 400, reason: 'the request target is not an absolute path' };
  let decoded;
  try {
    decoded = decodeURIComponent(rawPath);
  } catch {
    return { status: 400, reason: 'bad percent-encoding' };
  }
  if (decoded.includes('\0')) return { status: 400, reason: 'NUL in path' };
  if (decoded.includes('\\')) return { status: 400, reason: 'backslash in path' };
  // Any ".." segment is refused outright, whether it was written plainly or percent-encoded.
  if (decoded.split('/').some((seg) => seg === '..')) return { status: 403, reason: 'parent-folder segment' };
  const file = path.resolve(root, '.' + decoded);
  if (file !== root && !file.startsWith(root + path.sep)) return { status: 403, reason: 'outside the root' };
  return { file };
}

function send(res, status, text, headers = {}) {
  const body = Buffer.from(`${status} ${text}\n`);
  res.writeHead(status, {
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': body.length,
    'Cache-Control': 'no-cache',
    ...headers,
  });
  res.end(res.req.method === 'HEAD' ? undefined : body);
}

/**
 * Serves `root` on 127.0.0.1:`port` (0 for any free port).
 * @returns {Promise<{port: number, url: string, close: () => Promise<void>, server: http.Server}>}
 */
export async function serve(root, port = 0, { isolated = false, log = null, host = '127.0.0.1' } = {}) {
  const realRoot = fs.realpathSync(path.resolve(root));
  if (!fs.statSync(realRoot).isDirectory()) throw new Error(`${root} is not a folder`);

  const server = http.createServer((req, res) => {
    const done = (status) => log?.(`${status} ${req.method} ${req.url}`);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      done(405);
      return send(res, 405, 'Method Not Allowed', { Allow: 'GET, HEAD' });
    }
    const r = resolveRequestPath(realRoot, req.url);
    if (!r.file) {
      done(r.status);
      return send(res, r.status, r.status === 400 ? 'Bad Request' : 'Forbidden');
    }
    let file = r.file;
    let st;
    try {
      st = fs.statSync(file);
      if (st.isDirectory()) {
        // "/dir" → "/dir/" so that relative links in its index.html resolve inside it.
        if (!req.url.split('?')[0].endsWith('/')) {
          done(301);
          const [p, q] = req.url.split(/\?(.*)/s);
          return send(res, 301, 'Moved Permanently', { Location: `${p}/${q !== undefined ? `?${q}` : ''}` });
        }
        file = path.join(file, 'index.html');
        st = fs.statSync(file);
      }
      // A symbolic link inside the root may point out of it.
      const real = fs.realpathSync(file);
      if (real !== realRoot && !real.startsWith(realRoot + path.sep)) {
        done(403);
        return send(res, 403, 'Forbidden');
      }
      if (!st.isFile()) throw Object.assign(new Error('not a file'), { code: 'ENOENT' });
    } catch (e) {
      const status = e.code === 'ENOENT' || e.code === 'ENOTDIR' ? 404 : e.code === 'EACCES' ? 403 : 500;
      done(status);
      return send(res, status, { 404: 'Not Found', 403: 'Forbidden', 500: 'Internal Server Error' }[status]);
    }
    const headers = {
      'Content-Type': mimeType(file),
      'Content-Length': st.size,
      'Cache-Control': 'no-cache',
      'Last-Modified': st.mtime.toUTCString(),
      'X-Content-Type-Options': 'nosniff',
    };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      headers['Cross-Origin-Resource-Policy'] = 'same-origin';
    }
    res.writeHead(200, headers);
    done(200);
    if (req.method === 'HEAD') return res.end();
    const stream = fs.createReadStream(file);
    stream.on('error', () => res.destroy());
    stream.pipe(res);
  });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const actual = server.address().port;
  return {
    server,
    port: actual,
    url: `http://${host.includes(':') ? `[${host}]` : host}:${actual}/`,
    close: () =>
      new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections?.();
      }),
  };
}

// ---------------------------------------------------------------------------------------------
// As a command

function usage(msg) {
  if (msg) process.stderr.write(`serve.mjs: ${msg}\n`);
  process.stderr.write('usage: node web/serve.mjs ROOT [--port N] [--host ADDR] [--isolated] [--log]\n');
  process.exit(2);
}

async function main(argv) {
  let root = null;
  let port = 0;
  let isolated = false;
  let log = false;
  let host = '127.0.0.1';
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--port' || a === '-p') {
      const v = argv[++i];
      if (!/^\d+$/.test(v ?? '') || Number(v) > 65535) usage(`bad port: ${v}`);
      port = Number(v);
    } else if (a.startsWith('--port=')) {
      const v = a.slice(7);
      if (!/^\d+$/.test(v) || Number(v) > 65535) usage(`bad port: ${v}`);
      port = Number(v);
    } else if (a === '--host') {
      host = argv[++i];
      if (!host) usage('--host needs an address');
    } else if (a === '--isolated') {
      isolated = true;
    } else if (a === '--log') {
      log = true;
    } else if (a === '-h' || a === '--help') {
      usage();
    } else if (a.startsWith('-')) {
      usage(`unknown option ${a}`);
    } else if (root === null) {
      root = a;
    } else {
      usage('only one ROOT');
    }
  }
  if (root === null) usage('ROOT is missing');
  let s;
  try {
    s = await serve(root, port, { isolated, host, log: log ? (line) => process.stderr.write(`${line}\n`) : null });
  } catch (e) {
    process.stderr.write(`serve.mjs: ${e.message}\n`);
    process.exit(1);
  }
  process.stdout.write(`${s.url}\n`);
  for (const sig of ['SIGINT', 'SIGTERM']) process.once(sig, () => s.close().then(() => process.exit(0)));
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  main(process.argv.slice(2));
}
