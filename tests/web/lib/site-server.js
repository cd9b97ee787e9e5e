// The built site served for one test file on a free port of 127.0.0.1, by web/serve.js (as a
// school's copy is served), and stopped with every connection it still holds.
'use strict';

const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { serve } = require('../../../web/serve.js');

async function freePort() {
    return new Promise((resolve) => {
        const s = net.createServer();
        s.listen(0, '127.0.0.1', () => {
            const p = s.address().port;
            s.close(() => resolve(p));
        });
    });
}

// { url, close() } for the site folder; says at once when the site has not been built.
async function startSite(site) {
    if (!fs.existsSync(path.join(site, 'shardmine.wasm'))) {
        throw new Error(`no site in ${site} (scripts/web builds it)`);
    }
    const port = await freePort();
    const server = await serve(site, port, () => {});
    return {
        url: `http://127.0.0.1:${port}`,
        close: async () => {
            await new Promise((resolve) => server.close(resolve));
            server.closeAllConnections && server.closeAllConnections();
        },
    };
}

module.exports = { freePort, startSite };
