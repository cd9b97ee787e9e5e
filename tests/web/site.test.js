// The web site in headless chromium (SwiftShader WebGL), served from 127.0.0.1 by
// web/serve.js: a pupil's whole road on a touch screen, records after a reload and after a
// browser restart, a fresh profile, a missing data file, offline play through the service
// worker, and no request to any other host. Screenshots and figures go to TEST_OUTPUT.
//
// SITE: the built site (default build/web/site); TEST_OUTPUT: default test-output here.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const net = require('node:net');
const { serve } = require('../../web/serve.js');
const g = require('./lib/game-page');

const site = process.env.SITE || path.resolve(__dirname, '../../build/web/site');
const output = process.env.TEST_OUTPUT || path.join(__dirname, 'test-output');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shardmine-web-'));
const profile = path.join(work, 'profile');

// GameModel's mission states.
const START = 1, COMPLETE = 3, LOST = 4;

let port;
let server = null;
const requests = [];  // every request any page made: {url, status}
const figures = {};

async function freePort() {
    return new Promise((resolve) => {
        const s = net.createServer();
        s.listen(0, '127.0.0.1', () => {
            const p = s.address().port;
            s.close(() => resolve(p));
        });
    });
}

// One origin for the whole run (storage and the service worker belong to it).
async function startServer(root = site) {
    server = await serve(root, port,
                         (url, status, bytes) => requests.push({ url, status, bytes, served: true }));
}

async function stopServer() {
    if (server) {
        await new Promise((resolve) => server.close(resolve));
        server.closeAllConnections && server.closeAllConnections();
        server = null;
    }
}

function watch(page) {
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('request', (r) => requests.push({ url: r.url(), page: true }));
    return errors;
}

async function open(context, query = '?istest=1') {
    const page = context.pages()[0] || await context.newPage();
    const errors = watch(page);
    const started = Date.now();
    await page.goto(`http://127.0.0.1:${port}/${query}`);
    return { page, errors, started };
}

async function shot(page, name) {
    await page.screenshot({ path: path.join(output, name + '.png') });
}

// The entry screen is up when its "Add Player" button is shown.
async function entryScreen(page) {
    return g.waitForButton(page, 'Add Player', 60000);
}

async function clickAt(page, point) {
    await page.mouse.click(point.x, point.y);
    await page.waitForTimeout(150);
}

async function control(page, name) {
    return (await g.until(page, 'controls', (c) => c[name] !== undefined, 20000, name))[name];
}

async function localRecords(page) {
    return page.evaluate(() => {
        const out = {};
        for (let i = 0; i < localStorage.length; ++i) {
            const k = localStorage.key(i);
            out[k] = localStorage.getItem(k);
        }
        return out;
    });
}

test.before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'shardmine.wasm')), `no site in ${site}`);
    fs.mkdirSync(output, { recursive: true });
    port = await freePort();
    await startServer();
});

test.after(async () => {
    await stopServer();
    fs.writeFileSync(path.join(output, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    fs.rmSync(work, { recursive: true, force: true });
});

test('a pupil makes a player, starts mission 1 by clicks and wins it by taps', async () => {
    const context = await g.launch(profile);
    try {
        const { page, errors, started } = await open(context);
        await entryScreen(page);
        figures.entryScreenMs = Date.now() - started;
        await shot(page, '01-entry');
        assert.equal((await g.buttons(page)).some((b) => b.label.trim() === 'Load Player'), false);

        await g.click(page, 'Add Player');
        await g.screen(page, 'new_user');
        // The first click started the sound; every sound is decoded (music only plays in a
        // mission).
        const audio = await g.until(page, 'audio', (a) => a.decoded.length === 6, 20000, 'sounds');
        assert.equal(audio.state, 'running');
        assert.deepEqual(audio.decoded, ['music', 'sfxComplete', 'sfxCrash', 'sfxExplode',
                                         'sfxGameOver', 'sfxHit']);
        assert.equal(audio.playing, 0, 'no music in the menus');
        // Typed through the page's text field: the composed letter arrives whole.
        await page.keyboard.type('Zo');
        await page.keyboard.insertText('ë');
        await g.until(page, 'texts', (t) => t.includes('Zoë'), 5000, 'the typed name');
        await shot(page, '02-name');
        await g.click(page, 'Add Player');

        // A web build of one topic goes straight to its objectives; one of every topic asks
        // for the topic first.
        await g.chooseTopic(page, 'Simplify Fractions');
        let s = await g.screen(page, 'select_level');
        assert.equal(s.player, 'Zoë');
        const objective = (await g.buttons(page)).find((b) => b.label.trim().startsWith('1.'));
        assert.ok(objective, 'the first objective of the topic is listed');
        await clickAt(page, objective);
        // One objective chosen leads on by itself; several wait for the play button.
        const next = await g.until(page, 'status', () => true);
        if (next.screen !== 'select_difficulty') {
            await clickAt(page, await control(page, 'play'));
        }
        await g.screen(page, 'select_difficulty');
        await shot(page, '03-difficulty');
        await g.click(page, 'easy');
        await g.screen(page, 'select_mission');

        // The start form of the settings: music off, then play.
        const before = await g.status(page);
        assert.equal(before.music, true);
        await clickAt(page, await control(page, 'music'));
        s = await g.status(page);
        assert.equal(s.music, false, 'the music switch is off');
        await g.click(page, 'Play');
        await shot(page, '04-missions');
        await g.click(page, 'Mission 1');

        // Mission 1: taps on the touch screen at crystals that answer.
        await g.until(page, 'status', (st) => st.game === START, 30000, 'the mission start');
        await shot(page, '05-mission');
        let throws = 0;
        let soundsHeard = 0;
        const samples = [];
        const deadline = Date.now() + 120000;
        while (Date.now() < deadline) {
            s = await g.status(page);
            if (s.game === COMPLETE || s.game === LOST) break;
            soundsHeard = Math.max(soundsHeard, (await g.query(page, 'audio')).playing);
            const frame = await g.query(page, 'frame');
            if (frame && frame.renderMs > 0) samples.push(frame);
            const aim = s.takesTouches ? await g.query(page, 'answer') : null;
            if (aim) {
                await g.tap(page, aim.x, aim.y);
                ++throws;
                if (throws === 2) await shot(page, '06-throw');
                await page.waitForTimeout(250);
            } else {
                await page.waitForTimeout(60);
            }
        }
        s = await g.status(page);
        assert.equal(s.game, COMPLETE, `mission 1 won (${throws} throws)`);
        assert.ok(soundsHeard > 0, 'hits and shattering crystals were heard');
        if (samples.length) {
            const mean = (k) => samples.reduce((a, x) => a + x[k], 0) / samples.length;
            figures.missionFrame = { samples: samples.length, tickMs: mean('tickMs'),
                                     renderMs: mean('renderMs'),
                                     logicMs: mean('tickMs') - mean('renderMs') };
        }

        // The mission-end dialog, then its high-score table with the pupil's row.
        await g.until(page, 'texts', (t) => t.includes('Mission Completed'), 20000, 'mission end');
        await shot(page, '07-mission-end');
        const scoreText = (await g.texts(page)).find((t) => t.startsWith('Score: '));
        assert.ok(scoreText, 'the dialog shows the score');
        await clickAt(page, await control(page, 'highScores'));
        const rows = await g.until(page, 'highScores', (r) => r !== null, 10000, 'high scores');
        await shot(page, '08-high-scores');
        assert.equal(rows[0][0], '1. Zoë');
        assert.equal('Score: ' + rows[0][1], scoreText);
        assert.equal(rows[1][0], '');
        figures.score = rows[0][1];

        const records = await localRecords(page);
        assert.ok(records['shardmine/game_progress'].includes('Zo'), 'the player is stored');
        assert.ok(records['shardmine/high_scores'], 'the high scores are stored');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// What the first test left, as the game shows it.
async function expectRecordsBack(page, label) {
    await g.waitForButton(page, 'Load Player', 60000);
    const s = await g.status(page);
    assert.equal(s.music, false, `${label}: music stays off`);
    assert.equal(s.sound, true, `${label}: sounds stay on`);
    await g.click(page, 'Load Player');
    await g.screen(page, 'select_user');
    await g.click(page, 'Zoë');
    // The saved game is the one the pupil played, with its objective and difficulty.
    await g.screen(page, 'select_sub_game_a');
    await shot(page, `${label}-saved-games`);
    const records = await localRecords(page);
    const progress = JSON.parse(records['shardmine/game_progress']);
    const text = JSON.stringify(progress);
    assert.ok(text.includes('Zoë'), `${label}: the player's record`);
    // The saved game keeps mission 1's best score and its stars.
    assert.ok(text.includes(String(figures.score)), `${label}: the mission's score in ${text}`);
    const scores = JSON.parse(records['shardmine/high_scores']);
    assert.ok(JSON.stringify(scores).includes(String(figures.score).replace(/,/g, '')),
              `${label}: the high score ${figures.score}`);
}

test('after a reload the player, saved game, stars, score and switches are back', async () => {
    const context = await g.launch(profile);
    try {
        const { page, errors } = await open(context);
        await entryScreen(page);
        await page.reload();
        await expectRecordsBack(page, '09-reload');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('after a browser restart with the same profile the records are back', async () => {
    const context = await g.launch(profile);
    try {
        const { page, errors } = await open(context);
        await expectRecordsBack(page, '10-restart');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('a fresh profile has no player and no records', async () => {
    const context = await g.launch(path.join(work, 'fresh'));
    try {
        const { page } = await open(context);
        await entryScreen(page);
        const labels = (await g.buttons(page)).map((b) => b.label.trim());
        assert.equal(labels.includes('Load Player'), false);
        const records = await localRecords(page);
        assert.equal(records['shardmine/game_progress'], undefined);
        assert.equal(records['shardmine/high_scores'], undefined);
    } finally {
        await context.close();
    }
});

test('an unreadable record is set aside under a new name, as on the desktop', async () => {
    const context = await g.launch(path.join(work, 'unreadable'));
    try {
        const { page } = await open(context);
        await entryScreen(page);
        await page.evaluate(() => localStorage.setItem('shardmine/game_progress', '{"broken'));
        await page.reload();
        await entryScreen(page);
        const records = await localRecords(page);
        const aside = Object.keys(records).filter((k) =>
            k.startsWith('shardmine/game_progress.corrupt-'));
        assert.equal(aside.length, 1, JSON.stringify(Object.keys(records)));
        assert.equal(records[aside[0]], '{"broken');
        const labels = (await g.buttons(page)).map((b) => b.label.trim());
        assert.equal(labels.includes('Load Player'), false);
    } finally {
        await context.close();
    }
});

test('with the server gone a reload still plays from the cache and keeps the records',
     async () => {
    const context = await g.launch(profile);
    try {
        const { page } = await open(context);
        await g.waitForButton(page, 'Load Player', 60000);
        // The worker has taken charge and cached the page, the program and the set in use.
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                                   null, { timeout: 20000 });
        await page.waitForFunction(async () => {
            const names = await caches.keys();
            if (names.length !== 1) return false;
            const cache = await caches.open(names[0]);
            const keys = (await cache.keys()).map((r) => r.url);
            return keys.some((u) => u.includes('shardmine.wasm.gz?v=')) &&
                   keys.some((u) => /images\/game_(ld|sd|hd)\.png$/.test(u)) &&
                   keys.some((u) => u.endsWith('missions_13_test.json'));
        }, null, { timeout: 30000, polling: 250 });
        await stopServer();
        await page.reload();
        await expectRecordsBack(page, '11-offline');
        const row = (await g.buttons(page)).find((b) => b.label.startsWith('Simplify Fractions'));
        assert.ok(row, 'the saved game is listed');
        await clickAt(page, row);
        await g.click(page, 'Load Game');
        // The saved game leads to its missions (mission 1 with its stars), and one starts.
        await g.screen(page, 'select_mission');
        await shot(page, '12-offline-missions');
        assert.ok((await g.texts(page)).includes(String(figures.score)), 'mission 1 shows its score');
        await g.click(page, 'Mission 1');
        await g.until(page, 'status', (st) => st.game === START, 30000, 'the mission start');
        await shot(page, '13-offline-mission');
    } finally {
        await context.close();
        await startServer();
    }
});

test('a new build replaces the cached one', async () => {
    // The same site with another build id: its worker takes over and drops the old cache.
    const copy = path.join(work, 'site-next');
    fs.cpSync(site, copy, { recursive: true });
    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    const id = fs.readFileSync(path.join(site, 'build-id.txt'), 'utf8').trim();
    fs.writeFileSync(path.join(copy, 'sw.js'), worker.replace(id, id + 'next'));
    await stopServer();
    await startServer(copy);
    const context = await g.launch(profile);
    try {
        const { page } = await open(context);
        await g.waitForButton(page, 'Load Player', 60000);
        await page.waitForFunction(async (want) => {
            const names = await caches.keys();
            return names.length === 1 && names[0] === want;
        }, 'shardmine-' + id + 'next', { timeout: 30000, polling: 250 });
    } finally {
        await context.close();
        await stopServer();
        await startServer();
    }
});

test('a missing data file ends on the error screen naming it', async () => {
    const copy = path.join(work, 'site-broken');
    fs.cpSync(site, copy, { recursive: true });
    const missing = 'gamedata/27_shardmine/images/kv_buttons_ld.xml';
    fs.rmSync(path.join(copy, missing));
    await stopServer();
    await startServer(copy);
    const context = await g.launch(path.join(work, 'broken'), { viewport: { width: 480, height: 320 } });
    try {
        const { page } = await open(context);
        const shown = await g.until(page, 'texts',
                                    (t) => t.some((x) => x.toLowerCase()
                                                             .includes('images/kv_buttons_ld.xml')),
                                    60000,
                                    'the error screen');
        await shot(page, '14-missing-file');
        assert.ok(shown.some((x) => x.toLowerCase() === 'shard mine cannot start'),
                  JSON.stringify(shown));
        // Words a pupil in a browser can act on, and what the school's IT must mend.
        const words = shown.join(' ');
        assert.match(words, /reload the page/i);
        assert.match(words, /tell your teacher/i);
        assert.match(words, /School IT: copy the whole site folder/i);
        assert.doesNotMatch(words, /reinstall/i);
    } finally {
        await context.close();
        await stopServer();
        await startServer();
    }
});

// Figures of a first visit per resolution set: bytes downloaded (page, program, data) and the
// time from navigation to the entry screen.
for (const [set, viewport, deviceScaleFactor] of [['ld', { width: 480, height: 320 }, 1],
                                                   ['sd', { width: 1024, height: 768 }, 1],
                                                   ['hd', { width: 850, height: 640 }, 2]]) {
    test(`a first visit in the "${set}" set: bytes and time to the entry screen`, async () => {
        const context = await g.launch(path.join(work, 'first-' + set),
                                       { viewport, deviceScaleFactor });
        try {
            const from = requests.length;
            // The screen is read through the test queries, which need ?istest=1: its missions
            // file is counted at the normal one's size below.
            const { page, started } = await open(context);
            await entryScreen(page);
            const ms = Date.now() - started;
            const served = requests.slice(from).filter((r) => r.served && r.status === 200);
            const data = served.filter((r) => r.url.startsWith('/gamedata/'));
            // The program came gzipped, and only so.
            assert.ok(served.some((r) => r.url.startsWith('/shardmine.wasm.gz?')), 'the gzipped program');
            assert.equal(served.some((r) => /^\/shardmine\.wasm(\?|$)/.test(r.url)), false,
                         'the program is not downloaded twice');
            assert.ok(data.some((r) => r.url.includes(`_${set}.png`)), `the ${set} set was loaded`);
            assert.equal(data.some((r) => /_(ld|sd|hd)\./.test(r.url) && !r.url.includes(`_${set}.`)),
                         false, 'no other set was loaded');
            const json = path.join(site, 'gamedata/27_shardmine/json');
            const missions = (test) => fs.readdirSync(json)
                .filter((f) => (test ? /^missions_\d+_test\.json$/ : /^missions_\d+\.json$/).test(f))
                .reduce((a, f) => a + fs.statSync(path.join(json, f)).size, 0);
            const sum = (list) => list.reduce((a, r) => a + r.bytes, 0) + missions(false) -
                missions(true);
            figures['firstVisit_' + set] = { entryScreenMs: ms, dataBytes: sum(data),
                                             totalBytes: sum(served), files: served.length };
            await shot(page, `15-first-visit-${set}`);
        } finally {
            await context.close();
        }
    });
}

test('no request leaves for another host', () => {
    const foreign = requests.filter((r) => {
        const u = new URL(r.url, `http://127.0.0.1:${port}`);
        return !(u.protocol === 'data:' || u.protocol === 'blob:' ||
                 (u.hostname === '127.0.0.1' && u.port === String(port)));
    });
    assert.deepEqual(foreign, []);
    assert.ok(requests.length > 50, 'requests were watched');
});
