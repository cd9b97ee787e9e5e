// One-switch play in the page, in headless chromium: a pupil whose setting is "one switch"
// plays mission 1 from the entry screen with one switch alone. On the menus the focus moves by
// itself and Space presses the button it is on; in the mission the aim sweeps across the wall
// and a click anywhere (as many switch boxes send) throws. The page's clock is stepped by the
// test, so the focus cannot move between reading it and pressing.
//
// SITE: the built site (default build/web/site); TEST_OUTPUT: default test-output here.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startSite } = require('./lib/site-server');
const g = require('./lib/game-page');

const site = process.env.SITE || path.resolve(__dirname, '../../build/web/site');
const output = process.env.TEST_OUTPUT || path.join(__dirname, 'test-output');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shardmine-one-switch-'));
const START = 1, COMPLETE = 3, LOST = 4;

let served = null;

// With ?oneswitch in the address, the pupil's setting is one switch at its quickest pace, as
// the settings page stores it.
function oneSwitchSetting() {
    if (!new URLSearchParams(location.search).has('oneswitch')) return;
    const key = 'shardmine/userSettings';
    const settings = JSON.parse(localStorage.getItem(key) || '{}');
    settings.switchMode = 'one';
    settings.scanSeconds = 0.5;
    localStorage.setItem(key, JSON.stringify(settings));
}

const step = (page, n) => page.evaluate((n) => Module._shardmine_test_step(n), n);

// Steps the clock until the focus is on a button the label matches, then presses Space.
async function pressWhenOn(page, matches, name) {
    for (let i = 0; i < 400; ++i) {
        const label = (await g.query(page, 'focus')) || '';
        if (matches(label.trim())) {
            await page.keyboard.press('Space');
            await step(page, 40);
            return;
        }
        await step(page, 5);
    }
    throw new Error(`the focus never came to ${name}`);
}

// Steps the clock a frame at a time until the sweep rests (the aim the same as a frame
// before) on an answer; false when the mission ended first.
async function sweepToAnAnswer(page) {
    return page.evaluate(() => {
        const ask = (w) => JSON.parse(Module.ccall('shardmine_test_query', 'string', ['string'], [w]));
        let before = null;
        for (let i = 0; i < 60 * 60; ++i) {
            Module._shardmine_test_step(1);
            const game = ask('status').game;
            if (game !== 1 && game !== 2) return false;  // neither started nor going on
            const aim = ask('aim');
            if (aim && aim.onAnswer && before !== null && aim.degrees === before) return true;
            before = aim ? aim.degrees : null;
        }
        throw new Error('the sweep never rested on an answer');
    });
}

test.before(async () => {
    fs.mkdirSync(output, { recursive: true });
    served = await startSite(site);
});

test.after(async () => {
    await served.close();
    fs.rmSync(work, { recursive: true, force: true });
});

test('a pupil plays mission 1 with one switch alone', async () => {
    const context = await g.launch(path.join(work, 'profile'));
    try {
        await context.addInitScript(oneSwitchSetting);
        const page = context.pages()[0] || await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(String(e)));
        // A player and a saved game made as usual first: a name cannot be typed with one
        // switch (a class list's name buttons can be pressed).
        await page.goto(`${served.url}/?istest=1`);
        await g.waitForButton(page, 'Add Player', 60000);
        await g.newPlayerToDifficulty(page, 'Ida');
        await g.click(page, 'easy');
        await g.click(page, 'Play');
        await g.click(page, 'Mission 1');
        await g.until(page, 'status', (st) => st.game === START, 30000, 'the mission start');

        // Opened again with the switch: from here on the only input is Space or a click.
        await page.goto(`${served.url}/?istest=1&oneswitch=1`);
        await g.waitForButton(page, 'Load Player', 60000);
        await step(page, 0);
        await pressWhenOn(page, (l) => l === 'Load Player', 'Load Player');
        await pressWhenOn(page, (l) => l === 'Ida', 'Ida');
        await pressWhenOn(page, (l) => /\(Levels: 1\)$/.test(l), 'the saved game');
        await pressWhenOn(page, (l) => l === 'Load Game', 'Load Game');
        await pressWhenOn(page, (l) => l === 'Mission 1', 'Mission 1');

        for (let i = 0; i < 300 && (await g.status(page)).game !== START; ++i) {
            await step(page, 10);
        }
        assert.equal((await g.status(page)).game, START, 'the mission started');
        let throws = 0;
        const canvas = await page.locator('canvas').first().boundingBox();
        while (throws < 100 && await sweepToAnAnswer(page)) {
            // Anywhere: a corner of the canvas, never the crystal.
            await page.mouse.click(canvas.x + 6, canvas.y + canvas.height - 6);
            await step(page, 1);
            ++throws;
        }
        for (let i = 0; i < 100 && ![COMPLETE, LOST].includes((await g.status(page)).game); ++i) {
            await step(page, 10);
        }
        await page.evaluate(() => Module._shardmine_test_render());
        await page.screenshot({ path: path.join(output, 'one-switch-mission-end.png') });
        assert.equal((await g.status(page)).game, COMPLETE, `mission 1 won (${throws} throws)`);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
