// The page's records in headless chromium: two tabs of one browser profile (the first owns the
// records for its sitting, the second reads them, writes nothing and says so), and names typed
// or pasted in decomposed form, which are the same player as the precomposed name.
// Screenshots go to TEST_OUTPUT/records.
//
// SITE: the built site (default build/web/site); TEST_OUTPUT: default test-output here.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { serve } = require('../../web/serve.js');
const g = require('./lib/game-page');

const site = process.env.SITE || path.resolve(__dirname, '../../build/web/site');
const output = path.join(process.env.TEST_OUTPUT || path.join(__dirname, 'test-output'), 'records');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shardmine-records-'));

const IN_USE_MESSAGE = 'Shard Mine is already open in another window. Nothing you do in this ' +
    'window will be saved, so please close it and play in the other one.';
const PRECOMPOSED = 'Zo\u00eb';
const DECOMPOSED = 'Zoe\u0308';

let server;
let port;

test.before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'shardmine.wasm')), `no site in ${site}`);
    fs.mkdirSync(output, { recursive: true });
    server = await serve(site, 0, () => {});
    port = server.address().port;
});

test.after(async () => {
    if (server) {
        await new Promise((resolve) => server.close(resolve));
        server.closeAllConnections && server.closeAllConnections();
    }
    fs.rmSync(work, { recursive: true, force: true });
});

function watch(page) {
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    return errors;
}

// A page of the game at its entry screen.
async function openGame(context, page) {
    page = page || context.pages()[0] || await context.newPage();
    const errors = watch(page);
    await page.goto(`http://127.0.0.1:${port}/?istest=1`);
    await g.waitForButton(page, 'Add Player', 60000);
    return { page, errors };
}

async function shot(page, name) {
    await page.screenshot({ path: path.join(output, name + '.png') });
}

// The players as stored, display names by key ({} when there is no record).
async function storedPlayers(page) {
    const text = await page.evaluate(() => localStorage.getItem('shardmine/game_progress'));
    if (text === null) return {};
    const players = {};
    for (const [key, entry] of Object.entries(JSON.parse(text))) {
        players[key] = entry.displayName !== undefined ? entry.displayName : entry;
    }
    return players;
}

// Types into the new-player form through the page's hidden text field; insertText sends
// the text as one input event, as a phone keyboard or an IME does.
async function typeName(page, name) {
    await page.keyboard.insertText(name);
}

// A paste as Ctrl+V gives it: the page's paste listener takes the clipboard's text.
async function pasteName(page, name) {
    await page.evaluate((text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        document.getElementById('shardmine-text').dispatchEvent(
            new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, name);
    await g.until(page, 'texts', (t) => t.includes(name), 5000, 'the field holding the paste');
}

// From the entry screen: Add Player, the name, Add Player again; true when the game took it
// (it goes on to the topic's objectives), false when it said "Name already used".
async function addPlayer(page, name, enter = typeName) {
    await g.click(page, 'Add Player');
    await g.screen(page, 'new_user');
    await enter(page, name);
    await g.until(page, 'texts', (t) => t.some((x) => x.normalize('NFC') === name.normalize('NFC')),
                  5000, `the name ${JSON.stringify(name)} in the field`);
    await g.click(page, 'Add Player');
    const end = Date.now() + 10000;
    while (Date.now() < end) {
        const next = (await g.status(page)).screen;
        // On to the topic's objectives (or, in a site of every topic, to the topics).
        if (next === 'select_level' || next === 'select_sub_game_b') return true;
        if ((await g.texts(page)).includes('Name already used')) return false;
        await page.waitForTimeout(50);
    }
    throw new Error(`the name ${JSON.stringify(name)} was neither taken nor refused`);
}

async function dismissInUseNotice(page) {
    await g.until(page, 'texts', (t) => t.includes(IN_USE_MESSAGE), 20000, 'the in-use message');
    await g.click(page, 'OK');
    await g.until(page, 'texts', (t) => !t.includes(IN_USE_MESSAGE), 5000, 'the message closed');
}

test('a second tab on the same profile reads the players, saves nothing and says so',
     async () => {
    const context = await g.launch(path.join(work, 'two-tabs'));
    try {
        const first = await openGame(context);
        const second = await openGame(context, await context.newPage());
        await first.page.bringToFront();

        // Both tabs have started; the first makes a player, then the second makes one from
        // what it read before (on its own it would write a list without the first's player).
        assert.equal(await addPlayer(first.page, 'Ann'), true);
        assert.deepEqual(await storedPlayers(first.page), { Ann: 'Ann' });
        assert.equal((await g.texts(first.page)).includes(IN_USE_MESSAGE), false);

        await second.page.bringToFront();
        assert.ok((await g.texts(second.page)).includes(IN_USE_MESSAGE),
                  'the second tab tells the pupil at once');
        await shot(second.page, '01-second-tab-message');
        await dismissInUseNotice(second.page);
        assert.equal(await addPlayer(second.page, 'Ben'), true, 'the game plays on in memory');
        assert.equal((await g.status(second.page)).player, 'Ben');
        await shot(second.page, '02-second-tab-player');
        // Told once a sitting: the refused write does not bring the message back.
        assert.equal((await g.texts(second.page)).includes(IN_USE_MESSAGE), false);
        assert.deepEqual(await storedPlayers(second.page), { Ann: 'Ann' },
                         'the first tab\'s player is kept and nothing of the second is written');

        // The first tab still saves, next to what it had.
        await first.page.bringToFront();
        await first.page.reload();
        await g.waitForButton(first.page, 'Load Player', 60000);
        assert.equal(await addPlayer(first.page, 'Cid'), true);
        assert.deepEqual(await storedPlayers(first.page), { Ann: 'Ann', Cid: 'Cid' },
                         'a reload of the owning tab keeps the records and saves again');
        assert.equal((await g.texts(first.page)).includes(IN_USE_MESSAGE), false);

        // When the owner closes, the second tab stays as it began: read-only for its sitting,
        // since what it holds may be older than what the owner wrote.
        await first.page.close();
        await second.page.bringToFront();
        await second.page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
        assert.equal(await second.page.evaluate(() => navigator.locks.query().then(
            (q) => q.held.some((l) => l.name === 'shardmine/records'))), false,
                     'the closed tab let the records go and the second tab did not take them');

        // A tab opened now owns them: it reads both players of the first, says nothing and
        // saves, while the old read-only tab is still open.
        const third = await openGame(context, await context.newPage());
        assert.equal(await addPlayer(third.page, 'Dan'), true);
        assert.deepEqual(await storedPlayers(third.page), { Ann: 'Ann', Cid: 'Cid', Dan: 'Dan' });
        await third.page.waitForTimeout(300);
        assert.equal((await g.texts(third.page)).includes(IN_USE_MESSAGE), false);
        await shot(third.page, '03-new-owner');

        assert.deepEqual(first.errors, []);
        assert.deepEqual(second.errors, []);
        assert.deepEqual(third.errors, []);
    } finally {
        await context.close();
    }
});

test('a name typed or pasted with a combining mark is the same player as the one letter',
     async () => {
    const context = await g.launch(path.join(work, 'names'));
    try {
        const { page, errors } = await openGame(context);
        // Typed as "e" and a combining diaeresis, in two input events as a keyboard sends them.
        assert.equal(await addPlayer(page, DECOMPOSED, async (p) => {
            await p.keyboard.type('Zoe');
            await p.keyboard.insertText('\u0308');
            await g.until(p, 'texts', (t) => t.includes(DECOMPOSED), 5000,
                          'the field holding the name as typed');
        }), true);
        let s = await g.status(page);
        assert.equal(s.player, PRECOMPOSED, 'shown as the one letter');
        assert.deepEqual(await storedPlayers(page), { [PRECOMPOSED]: PRECOMPOSED },
                         'stored under the one letter');

        // The same name as one letter, and pasted decomposed: both are the player there is.
        for (const [label, name, enter] of [['typed precomposed', PRECOMPOSED, typeName],
                                            ['pasted decomposed', DECOMPOSED, pasteName]]) {
            await page.reload();
            await g.waitForButton(page, 'Load Player', 60000);
            assert.equal(await addPlayer(page, name, enter), false, `${label}: refused`);
            if (label === 'pasted decomposed') await shot(page, '04-name-already-used');
        }
        assert.deepEqual(await storedPlayers(page), { [PRECOMPOSED]: PRECOMPOSED });

        // One player to load, shown and chosen as "Zoë".
        await page.reload();
        await g.waitForButton(page, 'Load Player', 60000);
        await g.click(page, 'Load Player');
        await g.screen(page, 'select_user');
        const labels = (await g.buttons(page)).map((b) => b.label.trim());
        assert.equal(labels.filter((l) => /^zo/i.test(l.normalize('NFC'))).length, 1,
                     JSON.stringify(labels));
        assert.ok(labels.includes(PRECOMPOSED), JSON.stringify(labels));
        await shot(page, '05-one-player');
        await g.click(page, PRECOMPOSED);
        s = await g.until(page, 'status', (st) => st.player !== '', 10000, 'the player chosen');
        assert.equal(s.player, PRECOMPOSED);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
