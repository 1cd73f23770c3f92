// A small static server for the browser build's page:
//
//   node scripts/web_server.mjs FOLDER [--host ADDRESS] [--port N]
//
// Serves the files of FOLDER (and nothing outside it) to GET and HEAD, gzip-compressed when the
// browser takes it, with the types a browser needs for WebAssembly, and prints the address(es).
// --host 0.0.0.0 serves the local network too (a phone on the same network), and prints this
// machine's addresses there. The default is 127.0.0.1 only. Port 0 takes a free port.
// Also used as a module by the smoke test (startServer).
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { createHash } from 'node:crypto';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
};
// Worth compressing; the rest goes as it is.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.css']);

// Compressed bodies, kept while the file stays the same.
const compressed = new Map();

async function gzipped(file, stat, body) {
  const key = `${file}:${stat.size}:${stat.mtimeMs}`;
  let entry = compressed.get(file);
  if (!entry || entry.key !== key) {
    entry = { key, body: gzipSync(body, { level: 9 }) };
    compressed.set(file, entry);
  }
  return entry.body;
}

// The file a request names, or null when it names none inside the folder.
function resolveInside(root, url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, 'http://x').pathname);
  } catch {
    return null;
  }
  if (pathname.includes('\0')) return null;
  if (pathname.endsWith('/')) pathname += 'index.html';
  const file = path.resolve(root, '.' + pathname);
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

async function respond(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = resolveInside(root, request.url);
  let stat;
  try {
    stat = file && (await fs.stat(file));
  } catch {
    stat = null;
  }
  if (!stat || !stat.isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  const extension = path.extname(file);
  const etag = `"${createHash('sha1').update(`${stat.size}:${stat.mtimeMs}`).digest('hex')}"`;
  const headers = {
    'Content-Type': TYPES[extension] || 'application/octet-stream',
    // A rebuilt game is fetched again; an unchanged one answers 304.
    'Cache-Control': 'no-cache',
    ETag: etag,
    Vary: 'Accept-Encoding',
  };
  if (request.headers['if-none-match'] === etag) {
    response.writeHead(304, headers).end();
    return;
  }
  let body = await fs.readFile(file);
  if (COMPRESSIBLE.has(extension) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    body = await gzipped(file, stat, body);
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

// Resolves with the listening server once it is bound.
export function startServer(folder, { host = '127.0.0.1', port = 8080 } = {}) {
  const root = path.resolve(folder);
  const server = createServer((request, response) => {
    respond(root, request, response).catch((error) => {
      response.writeHead(500).end();
      console.error(`web server: ${request.url}: ${error.message}`);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function addresses(host, port) {
  if (host !== '0.0.0.0' && host !== '::') return [`http://${host}:${port}/`];
  const found = [`http://127.0.0.1:${port}/`];
  for (const list of Object.values(networkInterfaces())) {
    for (const each of list || []) {
      if (each.family === 'IPv4' && !each.internal) found.push(`http://${each.address}:${port}/`);
    }
  }
  return found;
}

async function main(args) {
  const usage = 'usage: node scripts/web_server.mjs FOLDER [--host ADDRESS] [--port N]';
  let folder = null;
  let host = '127.0.0.1';
  let port = 8080;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--host' && i + 1 < args.length) host = args[++i];
    else if (args[i] === '--port' && i + 1 < args.length) port = Number(args[++i]);
    else if (!args[i].startsWith('--') && folder === null) folder = args[i];
    else throw new Error(usage);
  }
  if (folder === null || !Number.isInteger(port) || port < 0 || port > 65535) {
    throw new Error(usage);
  }
  await fs.access(path.join(folder, 'index.html')).catch(() => {
    throw new Error(`${folder} has no index.html: build the page first (scripts/web.sh)`);
  });
  const server = await startServer(folder, { host, port });
  const bound = server.address().port;
  for (const address of addresses(host, bound)) console.log(`Hoopcraft is served on ${address}`);
  console.log('Ctrl+C stops the server.');
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).catch((error) => {
    console.error(`web server: ${error.message}`);
    process.exit(2);
  });
}
