// A static server on 127.0.0.1 that behaves like Apache or nginx as a school installs them:
// no Cache-Control at all, Last-Modified from the file's time, an ETag, and 304 replies to
// conditional requests. A browser then keeps files on its own guess (a tenth of their age),
// which is what a new build copied over an old one has to get past. The site may be mounted
// at several folders at once ("/", "/maths/", "/a/b/c/").
'use strict';

const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

// The site's own types, as a school's server is told to send them (docs: the .wasm type).
const { TYPES } = require('../../../web/serve.js');

// Serves root below each folder of mounts (default ["/"]) on port (0: any); log(url, status,
// bytes) sees every request. Resolves to the http.Server once it listens.
function servePlain(root, port, log, mounts = ['/']) {
    const base = path.resolve(root);
    const server = http.createServer((req, res) => {
        const finish = (code, headers, body) => {
            res.writeHead(code, headers);
            res.end(req.method === 'HEAD' ? undefined : body);
            if (log) log(req.url, code, body && req.method !== 'HEAD' ? body.length : 0);
        };
        let name;
        try {
            name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        } catch (e) {
            finish(400, {}, 'bad request\n');
            return;
        }
        const mount = mounts.filter((m) => name.startsWith(m))
            .sort((a, b) => b.length - a.length)[0];
        if (!mount) {
            finish(404, { 'Content-Type': 'text/html' }, 'not found\n');
            return;
        }
        let file = path.resolve(base, '.' + name.slice(mount.length - 1));
        if (file !== base && !file.startsWith(base + path.sep)) {
            finish(404, { 'Content-Type': 'text/html' }, 'not found\n');
            return;
        }
        let stat;
        try {
            stat = fs.statSync(file);
            if (stat.isDirectory()) {
                if (!name.endsWith('/')) {
                    finish(301, { Location: name + '/' }, '');
                    return;
                }
                file = path.join(file, 'index.html');
                stat = fs.statSync(file);
            }
        } catch (e) {
            finish(404, { 'Content-Type': 'text/html' }, 'not found\n');
            return;
        }
        const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
        const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs * 1000).toString(16)}"`;
        const headers = {
            'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
            'Last-Modified': modified.toUTCString(),
            ETag: etag,
            'Accept-Ranges': 'bytes',
        };
        const since = req.headers['if-modified-since'];
        const match = req.headers['if-none-match'];
        if ((match && match === etag) ||
            (!match && since && Date.parse(since) >= modified.getTime())) {
            finish(304, { 'Last-Modified': headers['Last-Modified'], ETag: etag }, '');
            return;
        }
        const body = fs.readFileSync(file);
        headers['Content-Length'] = body.length;
        finish(200, headers, body);
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => resolve(server));
    });
}

async function stopServer(server) {
    if (server) {
        const closed = new Promise((resolve) => server.close(resolve));
        server.closeAllConnections && server.closeAllConnections();
        await closed;
    }
}

// Sets every file's time below folder to `when` (a site copied long ago).
function ageFiles(folder, when) {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        const p = path.join(folder, entry.name);
        if (entry.isDirectory()) ageFiles(p, when);
        else fs.utimesSync(p, when, when);
    }
}

module.exports = { servePlain, stopServer, ageFiles };
