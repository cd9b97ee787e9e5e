// A small static web server for the site, bound to 127.0.0.1 only:
//     node web/serve.js SITE_DIR [PORT]     (PORT 0: any free port, printed on start)
// Sends application/wasm for the program, never lists folders and never serves a file outside
// SITE_DIR. The browser tests use it too (require('./serve.js').serve).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.xml': 'application/xml',
  '.fnt': 'application/xml',
  '.anim': 'application/json',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.txt': 'text/plain; charset=utf-8',
};

// Starts serving root; resolves to the server once it listens. log(url, status, bytes) sees
// every request.
function serve(root, port, log) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const finish = (code, headers, body) => {
      res.writeHead(code, headers);
      res.end(body);
      if (log) {
        log(req.url, code, body ? body.length : 0);
      }
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      finish(405, {'Content-Type': 'text/plain'}, 'method not allowed\n');
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      finish(400, {'Content-Type': 'text/plain'}, 'bad request\n');
      return;
    }
    if (name.endsWith('/')) {
      name += 'index.html';
    }
    const file = path.resolve(base, '.' + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      finish(404, {'Content-Type': 'text/plain'}, 'not found\n');
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        finish(404, {'Content-Type': 'text/plain'}, 'not found\n');
        return;
      }
      fs.readFile(file, (readErr, data) => {
        if (readErr) {
          finish(500, {'Content-Type': 'text/plain'}, 'unreadable\n');
          return;
        }
        finish(200, {
          'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
          'Content-Length': data.length,
          'Cache-Control': 'no-cache',
        }, req.method === 'HEAD' ? undefined : data);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = {serve, TYPES};

if (require.main === module) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8000);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node web/serve.js SITE_DIR [PORT]');
    process.exit(64);
  }
  serve(root, port).then((server) => {
    console.log(`serving ${root} on http://127.0.0.1:${server.address().port}/`);
  }, (err) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${err.message}`);
    process.exit(1);
  });
}
