// A static file server on 127.0.0.1 for browser tests: serves a folder (and extra files by
// URL path), with the types a browser needs (application/wasm for the code).
'use strict';

const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.json': 'application/json',
    '.xml': 'application/xml',
    '.mp3': 'audio/mpeg',
    '.css': 'text/css',
};

function serveFolder(root, extra = {}) {
    const base = path.resolve(root);
    const server = http.createServer((req, res) => {
        const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        let file = extra[urlPath];
        if (!file) {
            file = path.join(base, urlPath === '/' ? 'index.html' : urlPath);
            if (file !== base && !file.startsWith(base + path.sep)) {
                res.writeHead(403).end();
                return;
            }
        }
        fs.readFile(file, (err, body) => {
            if (err) {
                res.writeHead(404).end();
                return;
            }
            res.writeHead(200, {
                'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-store',
            });
            res.end(body);
        });
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            resolve({
                url: `http://127.0.0.1:${port}`,
                close: () => new Promise((done) => server.close(done)),
            });
        });
    });
}

module.exports = { serveFolder };
