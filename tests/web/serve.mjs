// A static file server for build/web, on the loopback interface only (127.0.0.1): it is for
// playing and testing on this machine, never for a network. Only files inside the served
// folder are answered; a path that leaves it, hidden names and anything but GET/HEAD are
// refused. Usage: node serve.mjs DIR PORT  (PORT 0 picks a free one and prints it).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json']);

export function startServer(root, port = 0) {
  const base = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    // Plain segments only: no "..", no hidden files, no NUL, no backslash.
    const segments = name.split('/').filter((s) => s.length > 0);
    if (segments.some((s) => s.startsWith('.') || /[\\\0]/.test(s))) {
      res.writeHead(404).end();
      return;
    }
    const file = path.join(base, ...segments);
    let real;
    try {
      real = fs.realpathSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    if (!real.startsWith(base + path.sep) || !fs.statSync(real).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const ext = path.extname(real);
    const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream',
                      'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff' };
    const gzip = COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    if (gzip) headers['Content-Encoding'] = 'gzip';
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    const stream = fs.createReadStream(real);
    (gzip ? stream.pipe(zlib.createGzip({ level: 6 })) : stream).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.mjs DIR [PORT]');
    process.exit(2);
  }
  const server = await startServer(root, Number(port || 8080));
  console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/`);
}
