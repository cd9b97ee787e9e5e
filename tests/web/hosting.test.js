// The site as a school hosts it, in headless chromium, on a server that behaves like Apache's
// defaults (no cache headers, file times of a copy made long ago, 304 replies): a new build
// copied over the old one reaches a returning pupil, with and without the service worker; the
// site plays at the root and in sub-folders; on a plain-http intranet name (no secure context:
// no service worker, no Web Locks) two tabs keep each other's players and the page says what
// it cannot do; a browser of a bigger size starts offline after a visit at a small one; at
// rest the page asks for no animation frames; a phone held upright is asked to turn, on its
// side a finger finds every button, and the site can be installed as an app.
// Screenshots go to TEST_OUTPUT/hosting.
//
// SITE: the built site (default build/web/site); TEST_OUTPUT: default test-output here.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { servePlain, stopServer, ageFiles } = require('./lib/plain-server');
const g = require('./lib/game-page');

const site = process.env.SITE || path.resolve(__dirname, '../../build/web/site');
const output = path.join(process.env.TEST_OUTPUT || path.join(__dirname, 'test-output'), 'hosting');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shardmine-hosting-'));

// A school server's name on the intranet, mapped to this machine: not a secure context.
const INTRANET = 'school-server.lan';
const INTRANET_ARGS = [`--host-resolver-rules=MAP ${INTRANET} 127.0.0.1`];
const YEAR_AGO = new Date(Date.now() - 365 * 24 * 3600 * 1000);

const buildId = fs.readFileSync(path.join(site, 'build-id.txt'), 'utf8').trim();

let log = [];
function logger(url, status, bytes) {
    log.push({ url, status, bytes });
}

// A copy of the site, as copied to the server a year ago.
function oldSite(name) {
    const dir = path.join(work, name);
    fs.cpSync(site, dir, { recursive: true });
    ageFiles(dir, YEAR_AGO);
    return dir;
}

// What a new build looks like to the browser: another id in the page, the worker and
// build-id.txt, a program that marks itself, copied over the old site (file times of now).
function copyNewBuildOver(dir) {
    const next = buildId.split('').reverse().join('');
    const stage = path.join(work, 'next-' + path.basename(dir));
    fs.cpSync(site, stage, { recursive: true });
    for (const f of ['index.html', 'sw.js', 'build-id.txt']) {
        const p = path.join(stage, f);
        fs.writeFileSync(p, fs.readFileSync(p, 'utf8').split(buildId).join(next));
    }
    fs.appendFileSync(path.join(stage, 'shardmine.js'), '\nwindow.shardmineBuildMark = "next";\n');
    fs.cpSync(stage, dir, { recursive: true });
    return next;
}

function watch(page) {
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    return errors;
}

async function entry(page, url) {
    const errors = watch(page);
    await page.goto(url);
    await g.waitForButton(page, 'Add Player', 60000);
    return errors;
}

async function shot(page, name) {
    await page.screenshot({ path: path.join(output, name + '.png') });
}

async function notice(page) {
    return page.evaluate(() => {
        const bar = document.getElementById('notice');
        const shown = getComputedStyle(bar).display !== 'none';
        const r = bar.getBoundingClientRect();
        return shown ? { kind: bar.dataset.kind, text: bar.textContent, height: r.height,
                         bottom: r.bottom, width: r.width } : null;
    });
}

test.before(() => {
    assert.ok(fs.existsSync(path.join(site, 'shardmine.wasm')), `no site in ${site}`);
    fs.mkdirSync(output, { recursive: true });
});

test.after(() => {
    fs.rmSync(work, { recursive: true, force: true });
});

// With the worker (127.0.0.1 is a secure context) and without it (the intranet name).
for (const [label, host, args] of [['with the service worker', '127.0.0.1', []],
                                   ['on plain http without a worker', INTRANET, INTRANET_ARGS]]) {
    test(`a new build copied over the old one reaches a returning pupil, ${label}`, async () => {
        const dir = oldSite('update-' + host);
        const server = await servePlain(dir, 0, logger);
        const url = `http://${host}:${server.address().port}/?istest=1`;
        const profile = path.join(work, 'profile-update-' + host);
        try {
            let context = await g.launch(profile, { args });
            try {
                const page = context.pages()[0];
                await entry(page, url);
                assert.equal(await page.evaluate(() => Module.buildId), buildId);
                if (host === '127.0.0.1') {
                    await page.waitForFunction(async (id) => {
                        const c = await caches.open('shardmine-' + id);
                        return (await c.keys()).some((r) => r.url.includes('shardmine.wasm'));
                    }, buildId, { timeout: 30000, polling: 250 });
                }
                // A second start before the update: everything from the caches, nothing new.
                await page.reload();
                await g.waitForButton(page, 'Add Player', 60000);
            } finally {
                await context.close();
            }

            const next = copyNewBuildOver(dir);
            log = [];
            context = await g.launch(profile, { args });
            try {
                const page = context.pages()[0];
                const errors = await entry(page, url);
                // The page that plays is the new build's, with its own program and files.
                await page.waitForFunction((id) => window.Module && Module.buildId === id, next,
                                           { timeout: 30000 });
                await g.waitForButton(page, 'Add Player', 60000);
                assert.equal(await page.evaluate(() => window.shardmineBuildMark), 'next',
                             'the new program runs');
                const data = log.filter((r) => r.url.includes('/gamedata/'));
                assert.ok(data.length > 0 && data.every((r) => r.url.endsWith('?v=' + next)),
                          'the data files of the new build are asked for: ' +
                          JSON.stringify(data.slice(0, 3)));
                if (host === '127.0.0.1') {
                    assert.deepEqual(await page.evaluate(() => caches.keys()), ['shardmine-' + next]);
                }
                await shot(page, `01-updated-${host === '127.0.0.1' ? 'worker' : 'plain'}`);
                assert.deepEqual(errors, []);
            } finally {
                await context.close();
            }
        } finally {
            await stopServer(server);
        }
    });
}

test('the site plays at the root and in sub-folders of any depth', async () => {
    const dir = oldSite('folders');
    // One browser for all three; the deepest first, so that no folder's page is in the scope
    // of a worker a folder above it installed.
    const mounts = ['/a/b/c/', '/maths/', '/'];
    const server = await servePlain(dir, 0, logger, mounts);
    const context = await g.launch(path.join(work, 'profile-folders'),
                                   { viewport: { width: 640, height: 400 } });
    try {
        const page = context.pages()[0];
        const visited = [];
        for (const folder of mounts) {
            log = [];
            const errors = await entry(page, `http://127.0.0.1:${server.address().port}${folder}?istest=1`);
            // (The worker of a folder visited before may still be keeping its files.)
            const wrong = log.filter((r) => r.status >= 400 ||
                (!r.url.startsWith(folder) && !visited.some((v) => r.url.startsWith(v))));
            visited.push(folder);
            if (folder === '/') {
                // At rest on the entry screen the page asks for no animation frames (the loop
                // sleeps until input, a timer or a file wakes it); the worker may still be
                // keeping the other sets for a few seconds.
                const frames = await page.evaluate(async () => {
                    const counted = () => new Promise((done) => {
                        let n = 0;
                        const real = window.requestAnimationFrame;
                        window.requestAnimationFrame = (f) => { ++n; return real.call(window, f); };
                        setTimeout(() => { window.requestAnimationFrame = real; done(n); }, 1000);
                    });
                    let n = await counted();
                    for (let i = 0; i < 10 && n > 0; ++i) n = await counted();
                    return n;
                });
                assert.equal(frames, 0, 'no animation frame at rest');
            }
            assert.deepEqual(wrong, [], `at ${folder} every request stays in the folder and is found`);
            assert.ok(log.some((r) => r.url.startsWith(folder + 'gamedata/27_shardmine/')),
                      `at ${folder} the data folder is read`);
            assert.deepEqual(errors, []);
            page.removeAllListeners('pageerror');
        }
    } finally {
        await context.close();
        await stopServer(server);
    }
});

// From the entry screen: Add Player, the name, Add Player again, on to the objectives.
async function addPlayer(page, name) {
    await g.click(page, 'Add Player');
    await g.screen(page, 'new_user');
    await page.keyboard.insertText(name);
    await g.until(page, 'texts', (t) => t.includes(name), 5000, `the name ${name}`);
    await g.click(page, 'Add Player');
    await g.until(page, 'status', (s) => ['select_level', 'select_sub_game_b'].includes(s.screen),
                  10000, 'the player taken');
}

async function storedPlayers(page) {
    const text = await page.evaluate(() => localStorage.getItem('shardmine/game_progress'));
    return text === null ? [] : Object.keys(JSON.parse(text)).sort();
}

test('on a plain-http intranet name two tabs keep each other\'s players', async () => {
    const dir = oldSite('intranet');
    const server = await servePlain(dir, 0, logger);
    const url = `http://${INTRANET}:${server.address().port}/?istest=1`;
    const context = await g.launch(path.join(work, 'profile-intranet'), { args: INTRANET_ARGS });
    try {
        const first = context.pages()[0];
        const firstErrors = await entry(first, url);
        assert.equal(await first.evaluate(() => window.isSecureContext), false);
        assert.equal(await first.evaluate(() => 'locks' in navigator && !!navigator.locks), false);
        // Said once: offline play needs https or localhost.
        const told = await notice(first);
        assert.equal(told && told.kind, 'insecure');
        assert.match(told.text, /https or localhost/);
        await shot(first, '02-intranet-told');

        const second = await context.newPage();
        const secondErrors = await entry(second, url);
        assert.equal((await notice(second) || {}).kind, 'cannot-save',
                     'the second tab shows that it cannot save');

        await first.bringToFront();
        await addPlayer(first, 'Ann');
        assert.deepEqual(await storedPlayers(first), ['Ann']);

        await second.bringToFront();
        await g.until(second, 'texts', (t) => t.some((x) => x.startsWith('Shard Mine is already open')),
                      20000, 'the in-use message');
        await g.click(second, 'OK');
        await addPlayer(second, 'Ben');
        assert.deepEqual(await storedPlayers(second), ['Ann'], 'the second tab wrote nothing');
        const bar = await notice(second);
        assert.equal(bar && bar.kind, 'cannot-save', 'the bar stays while the tab cannot save');
        assert.ok(bar.height >= 44 && Math.abs(bar.bottom - 640) < 1, JSON.stringify(bar));
        await shot(second, '03-intranet-second-tab');

        // The owner's record changed behind its back (as a tab the browser froze and woke
        // would find): it refuses to write over it and says so.
        await second.evaluate(() => {
            const r = JSON.parse(localStorage.getItem('shardmine/game_progress'));
            r.Eve = r.Ann;
            localStorage.setItem('shardmine/game_progress', JSON.stringify(r));
        });
        await first.bringToFront();
        await first.reload();  // a fresh start owns the records again, and reads Eve too
        await g.waitForButton(first, 'Load Player', 60000);
        assert.equal((await notice(first) || {}).kind, undefined, 'told once only');
        await first.evaluate(() => {
            const r = JSON.parse(localStorage.getItem('shardmine/game_progress'));
            r.Fay = r.Ann;
            localStorage.setItem('shardmine/game_progress', JSON.stringify(r));
        });
        // Fay arrived without this tab reading it: its next save must not drop her.
        await g.click(first, 'Add Player');
        await g.screen(first, 'new_user');
        await first.keyboard.insertText('Cid');
        await g.until(first, 'texts', (t) => t.includes('Cid'), 5000, 'the name Cid');
        await g.click(first, 'Add Player');
        await g.until(first, 'status', () => true);
        await first.waitForTimeout(500);
        assert.deepEqual(await storedPlayers(first), ['Ann', 'Eve', 'Fay']);
        assert.equal((await notice(first) || {}).kind, 'cannot-save');
        await shot(first, '04-intranet-changed-elsewhere');

        // A new tab after the first closed owns them and saves.
        await first.close();
        await second.close();
        const third = await context.newPage();
        await entry(third, url);
        await addPlayer(third, 'Dan');
        assert.deepEqual(await storedPlayers(third), ['Ann', 'Dan', 'Eve', 'Fay']);
        assert.equal(await notice(third), null);
        assert.deepEqual(firstErrors, []);
        assert.deepEqual(secondErrors, []);
    } finally {
        await context.close();
        await stopServer(server);
    }
});

test('a bigger browser starts offline after a visit at a small size', async () => {
    const dir = oldSite('sizes');
    let server = await servePlain(dir, 0, logger);
    const port = server.address().port;
    const url = `http://127.0.0.1:${port}/?istest=1`;
    const profile = path.join(work, 'profile-sizes');
    const screen = { width: 1920, height: 1080 };
    try {
        let context = await g.launch(profile, { viewport: { width: 480, height: 320 }, screen });
        try {
            const page = context.pages()[0];
            await entry(page, url);
            // The visit loaded the small set; the worker keeps every set this screen may need:
            // the whole data folder but the missions files that ?istest=1 does not read.
            const data = path.join(dir, 'gamedata/27_shardmine');
            const wanted = fs.readdirSync(data, { recursive: true })
                .filter((f) => fs.statSync(path.join(data, f)).isFile() &&
                               !/missions_\d+\.json$/.test(f));
            assert.ok(wanted.some((f) => f.includes('_hd.')));
            const sizes = Object.fromEntries(wanted.map((f) => [f, fs.statSync(path.join(data, f)).size]));
            await page.waitForFunction(async (files) => {
                const names = await caches.keys();
                if (names.length !== 1) return false;
                const cache = await caches.open(names[0]);
                const keys = await cache.keys();
                for (const [f, size] of Object.entries(files)) {
                    const key = keys.find((r) => decodeURIComponent(new URL(r.url).pathname)
                        .endsWith('/27_shardmine/' + f));
                    const hit = key && await cache.match(key);
                    if (!hit || (await hit.arrayBuffer()).byteLength !== size) return false;
                }
                return true;
            }, sizes, { timeout: 60000, polling: 1000 });
            // (The browser writes its cache to the profile folder after the entries appear.)
            await page.waitForTimeout(6000);
        } finally {
            await context.close();
        }
        await stopServer(server);
        server = null;

        context = await g.launch(profile, { viewport: screen, screen });
        try {
            const page = context.pages()[0];
            const errors = await entry(page, url);
            assert.equal((await g.texts(page)).some((t) => /cannot start/i.test(t)), false);
            await shot(page, '05-offline-bigger');
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    } finally {
        await stopServer(server);
    }
});

test('a phone held upright is asked to turn; on its side it plays', async () => {
    const dir = oldSite('phone');
    const server = await servePlain(dir, 0, logger);
    const url = `http://127.0.0.1:${server.address().port}/?istest=1`;
    const context = await g.launch(path.join(work, 'profile-phone'),
                                   { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
    try {
        const page = context.pages()[0];
        const errors = await entry(page, url);
        const turn = () => page.evaluate(() => {
            const r = document.getElementById('turn').getBoundingClientRect();
            return getComputedStyle(document.getElementById('turn')).display !== 'none' &&
                r.width >= innerWidth && r.height >= innerHeight;
        });
        assert.equal(await turn(), true, 'upright: the whole screen asks to turn the phone');
        // Installable as an app: the manifest, its icons and the worker as the browser sees
        // them.
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                   { timeout: 30000 });
        const cdp = await context.newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], 'the site can be installed');
        const m = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
        assert.equal(m.display, 'fullscreen');
        assert.equal(m.orientation, 'landscape');
        await page.waitForTimeout(300);
        await shot(page, '06-phone-upright');
        await page.setViewportSize({ width: 844, height: 390 });
        await page.waitForTimeout(300);
        assert.equal(await turn(), false, 'on its side: the game');
        await g.waitForButton(page, 'Add Player');
        await shot(page, '07-phone-on-its-side');

        // A finger's touch areas on the screens to the first objective: 44 CSS pixels where
        // the screen has the room, never below 24.
        const areas = {};
        const measure = async (name) => {
            await page.waitForTimeout(700);  // the screen's entrance is over
            // (A button that takes no touch at its centre, such as the maker's mark without a
            // maker's address, is no target: area 0.)
            areas[name] = (await g.buttons(page)).filter((b) => b.touchWidth > 0)
                .map((b) => [b.label.trim() || '(icon)', Math.round(b.touchWidth),
                             Math.round(b.touchHeight)]);
        };
        await measure('entry');
        const start = await g.waitForButton(page, 'Add Player');
        await page.touchscreen.tap(start.x, start.y);
        await g.screen(page, 'new_user');
        await page.keyboard.insertText('Ann');
        await measure('new_user');
        const add = await g.waitForButton(page, 'Add Player');
        await page.touchscreen.tap(add.x, add.y);
        const next = await g.until(page, 'status', (x) => x.screen !== 'new_user', 10000, 'on');
        if (next.screen === 'select_sub_game_b') {
            await measure('topics');
            await shot(page, '08-phone-topics');
            const topic = await g.waitForButton(page, 'Simplify Fractions');
            await page.touchscreen.tap(topic.x, topic.y);
        }
        await g.screen(page, 'select_level');
        await measure('objectives');
        await shot(page, '09-phone-objectives');
        console.log('touch areas (CSS px):', JSON.stringify(areas));
        for (const [name, list] of Object.entries(areas)) {
            for (const [label, w, h] of list) {
                assert.ok(Math.min(w, h) >= 24, `${name}: "${label}" ${w} x ${h}`);
            }
        }
        const rows = areas.objectives.filter(([label]) => /^\d+\./.test(label));
        assert.ok(rows.length > 0 && rows.every(([, w, h]) => h >= 44 && w >= 44),
                  'objective rows a finger high: ' + JSON.stringify(rows));
        assert.ok(Object.values(areas).flat().filter(([label]) => label === '(icon)')
            .every(([, w, h]) => w >= 44 && h >= 44), 'icon buttons take a whole finger');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
        await stopServer(server);
    }
});
