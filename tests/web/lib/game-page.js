// Drives the game's page in chromium: launching with a profile, reading the screen through
// the page's test queries (only answered with ?istest=1), clicking buttons where they are
// drawn and throwing with taps.
'use strict';

const { chromium } = require('playwright-core');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--autoplay-policy=no-user-gesture-required'];

// A browser with a profile folder that keeps storage across restarts; a touch screen.
async function launch(profile, options = {}) {
    return chromium.launchPersistentContext(profile, {
        executablePath: CHROMIUM,
        headless: true,
        args: ARGS.concat(options.args || []),
        hasTouch: true,
        viewport: options.viewport || { width: 850, height: 640 },
        deviceScaleFactor: options.deviceScaleFactor || 1,
        ...(options.screen ? { screen: options.screen } : {}),
        serviceWorkers: 'allow',
    });
}

// A site built without the page's test hooks cannot be tested: said at once, not as a timeout.
class NoTestHooks extends Error {
    constructor() {
        super('the site has no test hooks: build it with PAGE_TEST_HOOKS=ON scripts/web');
    }
}

async function query(page, what) {
    const text = await page.evaluate((w) => {
        if (!window.Module || !Module.ccall || !Module.calledRun) return 'null';
        if (!Module._shardmine_test_query) return 'no hooks';
        return Module.ccall('shardmine_test_query', 'string', ['string'], [w]);
    }, what);
    if (text === 'no hooks') throw new NoTestHooks();
    return JSON.parse(text);
}

async function until(page, what, test, timeoutMs = 30000, label = what) {
    const end = Date.now() + timeoutMs;
    let last;
    while (Date.now() < end) {
        last = await query(page, what).catch((e) => {
            if (e instanceof NoTestHooks) throw e;
            return null;
        });
        if (last !== null && test(last)) return last;
        await page.waitForTimeout(50);
    }
    throw new Error(`timed out waiting for ${label}; last ${JSON.stringify(last)}`);
}

async function buttons(page) {
    return (await query(page, 'buttons')) || [];
}

async function waitForButton(page, label, timeoutMs = 30000) {
    const list = await until(page, 'buttons', (b) => b.some((x) => x.label.trim() === label),
                             timeoutMs, `button "${label}"`);
    return list.filter((x) => x.label.trim() === label).pop();
}

// A mouse click at the button's centre, as a pupil at a laptop would.
async function click(page, label) {
    const b = await waitForButton(page, label);
    await page.mouse.click(b.x, b.y);
    await page.waitForTimeout(120);
}

async function tap(page, x, y) {
    await page.touchscreen.tap(x, y);
    await page.waitForTimeout(60);
}

async function status(page) {
    return query(page, 'status');
}

async function screen(page, name, timeoutMs = 30000) {
    return until(page, 'status', (s) => s.screen === name, timeoutMs, `screen ${name}`);
}

async function texts(page) {
    return (await query(page, 'texts')) || [];
}

// The site's topic: the one topic of a single-topic build, 0 for a site of every topic.
function siteTopic(site) {
    const json = require('node:path').join(site, 'gamedata/27_shardmine/json');
    const topics = require('node:fs').readdirSync(json)
        .map((f) => /^missions_(\d+)\.json$/.exec(f)).filter((m) => m).map((m) => Number(m[1]));
    return topics.length === 1 ? topics[0] : 0;
}

// After a new player: a site of every topic asks for the topic, as the desktop does (the topic
// screen lists the topics by name); a one-topic site goes straight on. Resolves to the screen
// the topic leads to.
async function chooseTopic(page, name) {
    const s = await until(page, 'status', (x) => x.screen !== 'new_user', 10000, 'the next screen');
    if (s.screen !== 'select_sub_game_b') return s.screen;
    await click(page, name);
    return (await until(page, 'status', (x) => x.screen !== 'select_sub_game_b', 10000,
                        `the topic ${name}`)).screen;
}

// A new player through the game's own screens, up to the choice of difficulty: the name
// typed, the topic chosen (on a site of every topic) and then its first objective.
async function newPlayerToDifficulty(page, name, topic = 'Simplify Fractions') {
    await click(page, 'Add Player');
    await screen(page, 'new_user');
    await page.keyboard.insertText(name);
    await until(page, 'texts', (t) => t.includes(name), 5000, 'the typed name');
    await click(page, 'Add Player');
    await chooseTopic(page, topic);
    await screen(page, 'select_level');
    const objective = (await buttons(page)).find((b) => b.label.trim().startsWith('1.'));
    await page.mouse.click(objective.x, objective.y);
    const next = await until(page, 'status', () => true);
    if (next.screen !== 'select_difficulty') {
        const c = await until(page, 'controls', (x) => x.play !== undefined, 20000, 'play');
        await page.mouse.click(c.play.x, c.play.y);
    }
    await screen(page, 'select_difficulty');
}

module.exports = { launch, query, until, buttons, waitForButton, click, tap, status, screen, texts,
                   siteTopic, chooseTopic, newPlayerToDifficulty };
