// The game page and the teacher's page together in headless chromium: the teacher writes a set
// and a class list on teacher.html; a pupil opens each link and the game says what it opened;
// a damaged or hostile set in a link is refused with a message and changes nothing; "Save my
// progress" downloads the pupil's file, which a fresh profile loads by dropping it on the page
// (the same file again changes nothing; a hostile one is refused). Screenshots go to
// TEST_OUTPUT/classroom.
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
const output = path.join(process.env.TEST_OUTPUT || path.join(__dirname, 'test-output'), 'classroom');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shardmine-classroom-'));

let server;
let base;

test.before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'shardmine.wasm')), `no site in ${site}`);
    fs.mkdirSync(output, { recursive: true });
    server = await serve(site, 0, () => {});
    base = `http://127.0.0.1:${server.address().port}/`;
});

test.after(async () => {
    if (server) {
        server.closeAllConnections && server.closeAllConnections();
        await new Promise((resolve) => server.close(resolve));
    }
    fs.rmSync(work, { recursive: true, force: true });
});

// The game at the link, with the test parameter before the fragment, in a new tab (the tab
// before closed, so this one owns the records).
async function openGame(context, link) {
    for (const old of context.pages()) await old.close();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    const url = new URL(link);
    url.search = '?istest=1';
    await page.goto(url.href);
    await g.waitForButton(page, 'Add Player', 60000).catch(() => g.waitForButton(page, 'Load Player', 1000));
    return { page, errors };
}

async function noticeOf(page) {
    await page.waitForSelector('#handed-over', { state: 'visible', timeout: 10000 });
    return { text: await page.textContent('#handed-over'), ok: await page.getAttribute('#handed-over', 'class') === 'ok' };
}

async function stored(page, name) {
    return page.evaluate((n) => localStorage.getItem('shardmine/' + n), name);
}

async function drop(page, name, text) {
    await page.evaluate(([n, t]) => {
        document.getElementById('handed-over').style.display = 'none';
        const data = new DataTransfer();
        data.items.add(new File([t], n, { type: 'application/json' }));
        document.getElementById('canvas').dispatchEvent(
            new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, [name, text]);
    return noticeOf(page);
}

function base64url(text) {
    return Buffer.from(text, 'utf8').toString('base64url');
}

test('links from the teacher\'s page open on the pupil\'s device; hostile ones change nothing', async () => {
    const teacher = await g.launch(path.join(work, 'teacher'));
    let setLink;
    let listLink;
    try {
        const page = teacher.pages()[0] || await teacher.newPage();
        await page.goto(base + 'teacher.html');
        await page.click('#tab-set');
        assert.equal(await page.inputValue('#game-address'), base, 'the game\'s address is the site\'s');
        await page.fill('#set-name', 'Week 3: the 6 and 8 times tables');
        setLink = await page.inputValue('#set-link');
        await page.click('#tab-list');
        await page.fill('#list-names', 'Amira\nBen\nZo\u00eb');
        await page.fill('#list-pin', '2468');
        await page.fill('#list-pin2', '2468');
        await page.click('#list-make');
        await page.waitForFunction(() => document.getElementById('list-link').value !== '');
        listLink = await page.inputValue('#list-link');
    } finally {
        await teacher.close();
    }
    assert.ok(setLink.startsWith(base + '#set='), setLink);

    const context = await g.launch(path.join(work, 'pupil'));
    try {
        let { page, errors } = await openGame(context, setLink);
        let n = await noticeOf(page);
        assert.deepEqual(n, { text: 'Today: Week 3: the 6 and 8 times tables', ok: true });
        assert.equal(await page.evaluate(() => location.hash), '', 'opened once: the fragment is gone');
        assert.match(await stored(page, 'classroom'), /Week 3: the 6 and 8 times tables/);
        await g.waitForButton(page, 'Today: Week 3: the 6 and 8 times tables', 5000);
        await page.screenshot({ path: path.join(output, '01-set-opened.png') });

        // The class list's link followed while the game is open: only the fragment changes.
        await page.evaluate(() => { document.getElementById('notice').style.display = 'none'; });
        await page.evaluate((hash) => { location.hash = hash; }, new URL(listLink).hash);
        n = await noticeOf(page);
        assert.deepEqual(n, { text: 'The class list is ready: 3 names.', ok: true });
        const record = await stored(page, 'classroom');
        assert.match(record, /Amira/);
        await g.waitForButton(page, 'Choose your name', 5000);  // the first screen shows it at once

        // Hostile sets in a link: a script for a name, an unknown topic, no JSON at all.
        const hostile = [
            JSON.stringify({ format: 'shardmine-set', version: 1, name: 'x\u0007<script>', topic: 13, objectives: [1] }),
            JSON.stringify({ format: 'shardmine-set', version: 1, name: 'Week 9', topic: 99, objectives: [1] }),
            '{"format": "shardmine-set", "ver',
        ];
        for (const set of hostile) {
            ({ page, errors } = await openGame(context, base + '#set=' + base64url(set)));
            n = await noticeOf(page);
            assert.equal(n.ok, false, set);
            assert.match(n.text, /^This (set|link)/, set);
            assert.equal(await stored(page, 'classroom'), record, 'nothing changed');
        }
        await page.screenshot({ path: path.join(output, '02-set-refused.png') });
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// Through the game's own buttons: the saved-games screen's "Save my progress" downloads the
// file; on a fresh profile the classroom screen's "Load progress" opens the browser's chooser.
async function makePlayerWithSavedGame(page, name) {
    await g.newPlayerToDifficulty(page, name);
    await g.click(page, 'easy');
    await g.screen(page, 'select_mission');
}

async function savedGamesOf(page, name) {
    await g.click(page, 'Load Player');
    await g.screen(page, 'select_user');
    await g.click(page, name);
    await g.screen(page, 'select_sub_game_a');
}

async function saveProgress(page) {
    const [download] = await Promise.all([page.waitForEvent('download'), g.click(page, 'Save my progress')]);
    await g.until(page, 'texts', (t) => t.some((x) => x.startsWith('Your progress is saved as a file:')), 5000,
                  'the saved message');
    const text = fs.readFileSync(await download.path(), 'utf8');
    return { name: download.suggestedFilename(), text };
}

// "Classroom" on the first screen, then its "Load progress"; the answer shows on that screen.
async function loadProgress(page, file) {
    if ((await g.status(page)).screen !== 'classroom') {
        await g.click(page, 'Classroom');
        await g.screen(page, 'classroom');
    }
    const before = await g.texts(page);
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), g.click(page, 'Load progress')]);
    await chooser.setFiles(file);
    const texts = await g.until(page, 'texts', (t) => t.some((x) => !before.includes(x) && /progress|file/.test(x)),
                                10000, 'the answer');
    return texts.find((x) => !before.includes(x) && /progress|file/.test(x));
}

test('a pupil\'s saved progress loads on a fresh profile, once; a hostile file changes nothing', async () => {
    const laptop = await g.launch(path.join(work, 'laptop'));
    let saved;
    try {
        const { page } = await openGame(laptop, base);
        await makePlayerWithSavedGame(page, 'Zo\u00eb');
        await page.reload();
        await g.waitForButton(page, 'Load Player', 60000);
        await savedGamesOf(page, 'Zo\u00eb');
        await page.screenshot({ path: path.join(output, '03-saved-games-buttons.png') });
        saved = await saveProgress(page);
        assert.equal(saved.name, 'Zo\u00eb.shardmine-progress.json');
        const data = JSON.parse(saved.text);
        assert.equal(data.format, 'shardmine-progress');
        assert.equal(data.pupil.displayName, 'Zo\u00eb');
        assert.equal(data.pupil.savedGames.length, 1);
    } finally {
        await laptop.close();
    }
    const file = path.join(work, saved.name);
    fs.writeFileSync(file, saved.text);

    const chromebook = await g.launch(path.join(work, 'chromebook'));
    try {
        const { page, errors } = await openGame(chromebook, base);
        assert.equal(await stored(page, 'game_progress'), null, 'a fresh profile');
        await page.screenshot({ path: path.join(output, '04-entry-load-progress.png') });
        assert.equal(await loadProgress(page, file), 'Zo\u00eb\'s progress is loaded.');
        const players = await stored(page, 'game_progress');
        assert.equal(JSON.parse(players)['Zo\u00eb'].subGames.length, 1, 'the saved game came along');

        assert.equal(await loadProgress(page, file), 'This device already had all of Zo\u00eb\'s progress.');
        assert.equal(await stored(page, 'game_progress'), players, 'loading it again changes nothing');

        const fourStars = JSON.parse(saved.text);
        fourStars.pupil.savedGames[0].stars = [4];
        const bad = path.join(work, 'four-stars.json');
        fs.writeFileSync(bad, JSON.stringify(fourStars));
        assert.match(await loadProgress(page, bad), /^This progress file /);
        await page.screenshot({ path: path.join(output, '05-progress-refused.png') });
        await g.click(page, 'Back');
        await g.waitForButton(page, 'Load Player', 5000);
        let n = await drop(page, 'photo.json', 'not json at all');
        assert.equal(n.ok, false);
        assert.equal(await stored(page, 'game_progress'), players, 'refused files change nothing');

        // A progress file dropped on the page works as the button does.
        n = await drop(page, saved.name, saved.text);
        assert.deepEqual(n, { text: 'This device already had all of Zo\u00eb\'s progress.', ok: true });
        assert.deepEqual(errors, []);
    } finally {
        await chromebook.close();
    }
});
