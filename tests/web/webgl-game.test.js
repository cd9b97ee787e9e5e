// The real game in the page, drawn by the WebGL renderer, against the software renderer's
// headless render of the same frame: `shardmine --headless --web-build` with the same window
// size, data folder, seed and test missions, and the same input at the same logic frames (the
// page is stepped frame by frame through its test export). Writes both pictures and a diff
// picture of each screen to the test output folder, and prints draw calls and render times.
//
// WEB_SITE: the built site (default build/web/site)
// SHARDMINE_EXE: the native program (default: that of the native build the site was made from)
// TEST_OUTPUT: where pictures go, in webgl-game/ (default build/web/test-output)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const { serveFolder } = require('./lib/static-server');
const { compareInPage } = require('./lib/picture-compare');
const { canvasPixels } = require('./lib/canvas-pixels');

const root = path.resolve(__dirname, '../..');
const site = process.env.WEB_SITE || path.join(root, 'build/web/site');
const output = path.join(process.env.TEST_OUTPUT || path.join(root, 'build/web/test-output'), 'webgl-game');

// The native program of the build whose data folder the site has (the web build records it).
function nativeProgram() {
    if (process.env.SHARDMINE_EXE) return process.env.SHARDMINE_EXE;
    const cache = path.join(site, '..', 'CMakeCache.txt');
    const m = fs.existsSync(cache) && /^SHARDMINE_NATIVE_BUILD:PATH=(.*)$/m.exec(fs.readFileSync(cache, 'utf8'));
    return path.join(m ? m[1] : path.join(root, 'build/release'), 'shardmine');
}
const exe = nativeProgram();
const SEED = 7;
// The site's topic (0: every topic, where a new player picks the topic first), for the
// headless run and the road to mission 1.
const TOPIC = require('./lib/game-page').siteTopic(site);
const TO_MISSION_1 = path.join(__dirname, TOPIC === 0 ? 'fixtures/to-mission-1-ld-all-topics.txt'
                                                      : 'fixtures/to-mission-1-ld.txt');

// Real art: filtered pictures and text differ by rounding only, as in the renderer scene.
const MAX_CHANNEL_DIFF = 4;
const MAX_MEAN_DIFF = 0.25;
const MAX_PIXELS_OVER_2 = 0.0005;

let browser;
let server;

test.before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'shardmine.wasm')), `no site in ${site}`);
    assert.ok(fs.existsSync(exe), `no native program ${exe}`);
    fs.mkdirSync(output, { recursive: true });
    server = await serveFolder(site, { '/reference.png': path.join(output, 'current-reference.png') });
    browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
});

test.after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
});

function parseScript(file) {
    return fs.readFileSync(file, 'utf8').split('\n')
        .map((l) => l.trim()).filter((l) => l && !l.startsWith('#'))
        .map((l) => {
            const [frame, what, ...rest] = l.split(' ');
            return { frame: Number(frame), what, rest };
        });
}

// The software renderer's picture of frame `frames` of the web build, headless.
function headlessFrame(name, width, height, frames, script) {
    const png = path.join(output, `${name}-software.png`);
    const args = ['--headless', '--web-build', '--istest', '1', '--seed', String(SEED),
        '--data', path.join(site, 'gamedata/27_shardmine'), '--web-topic', String(TOPIC),
        '--window', `${width}x${height}`,
        '--frames', String(frames), '--screenshot', png];
    if (script) args.push('--script', script);
    execFileSync(exe, args, { stdio: ['ignore', 'ignore', 'inherit'] });
    return png;
}

async function query(page, what) {
    return page.evaluate((what) => {
        const bytes = new TextEncoder().encode(what + '\0');
        const p = Module._malloc(bytes.length);
        Module.HEAPU8.set(bytes, p);
        try {
            return JSON.parse(Module.UTF8ToString(Module._shardmine_test_query(p)));
        } finally {
            Module._free(p);
        }
    }, what);
}

// Opens the page and waits until the entry screen is up; from then on the page runs logic
// frames only when stepped.
async function openGame(width, height, deviceScaleFactor = 1) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(`${server.url}/?istest=1&seed=${SEED}`);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true);
    await page.waitForFunction(() => {
        const bytes = new TextEncoder().encode('buttons\0');
        const p = Module._malloc(bytes.length);
        Module.HEAPU8.set(bytes, p);
        const b = JSON.parse(Module.UTF8ToString(Module._shardmine_test_query(p)));
        Module._free(p);
        return Array.isArray(b) && b.some((x) => x.label === 'Add Player');
    }, null, { timeout: 60000 });
    const step = (n) => page.evaluate((n) => Module._shardmine_test_step(n), n);
    await step(0);
    return { context, page, errors, step };
}

// Plays a script's input in the page at the same logic frames as the headless host, then runs
// on to frame `frames`. The page's frames before the first event (loading, the entry screen
// settling) are not counted: the screens before the mission draw no random numbers.
async function playScript(page, step, events, frames, startFrame) {
    let at = startFrame;
    for (const e of events) {
        await step(e.frame - at);
        at = e.frame;
        const [x, y] = e.rest.map(Number);
        if (e.what === 'began') {
            await page.mouse.move(x, y);
            await page.mouse.down();
        } else if (e.what === 'ended') {
            await page.mouse.up();
        } else if (e.what === 'text') {
            await page.keyboard.type(e.rest.join(' '));
        } else {
            throw new Error(`the page cannot play '${e.what}'`);
        }
    }
    await step(frames - at + 1);
}

function writeDataUrl(file, dataUrl) {
    fs.writeFileSync(file, Buffer.from(dataUrl.split(',')[1], 'base64'));
}

async function compareWithHeadless(page, name, reference) {
    fs.copyFileSync(reference, path.join(output, 'current-reference.png'));
    const frame = await canvasPixels(page, ['_shardmine_test_render']);
    const result = await compareInPage(page, frame, '/reference.png');
    writeDataUrl(path.join(output, `${name}-browser.png`), result.actualPng);
    writeDataUrl(path.join(output, `${name}-diff.png`), result.diffPng);
    const stats = await query(page, 'frame');
    console.log(`${name}: max ${result.max}, mean ${result.mean.toFixed(4)}, pixels over 2: ` +
        `${(result.over2 * 100).toFixed(4)} %; WebGL ${stats.webgl}, ${stats.quads} quads in ` +
        `${stats.drawCalls} draw calls, ${stats.textures} textures`);
    assert.strictEqual(stats.webgl, 2, 'drawn with WebGL 2');
    assert.deepStrictEqual([frame.width, frame.height], [result.width, result.height], 'frame size');
    assert.ok(result.max <= MAX_CHANNEL_DIFF, `${name}: largest channel difference ${result.max}`);
    assert.ok(result.mean <= MAX_MEAN_DIFF, `${name}: mean difference ${result.mean}`);
    assert.ok(result.over2 <= MAX_PIXELS_OVER_2, `${name}: ${result.over2 * 100} % of pixels more than 2 off`);
    return stats;
}

// Window sizes where the desktop's and the web's set limits choose the same set (the web
// build takes "hd" from a larger window than the desktop).
// The last one is a tablet-like screen: 512 x 384 CSS pixels at a device pixel ratio of 2 draw
// 1024 x 768 pixels, the headless window's size.
for (const [name, width, height, dpr] of [['ld', 480, 320, 1], ['sd', 1024, 768, 1], ['hd', 1600, 900, 1],
    ['sd-dpr2', 512, 384, 2]]) {
    test(`the entry screen (${name}) matches the headless render`, async () => {
        const reference = headlessFrame(`entry-${name}`, width * dpr, height * dpr, 400);
        const { context, page, errors, step } = await openGame(width, height, dpr);
        try {
            await step(400);  // the entry screen's own animations have ended by then
            await compareWithHeadless(page, `entry-${name}`, reference);
            assert.deepStrictEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}

test('after a lost WebGL context the page draws the screen again by itself', async () => {
    const reference = headlessFrame('restored-ld', 480, 320, 400);
    const { context, page, errors, step } = await openGame(480, 320);
    try {
        await step(400);
        // The data folder's pictures went to the renderer with their files and let go of
        // their pixels: after the loss each is decoded again from its file.
        const before = await query(page, 'frame');
        assert.ok(before.fromFiles >= 10, `${before.fromFiles} pictures kept as their files`);
        await page.evaluate(() => new Promise((resolve) => {
            const canvas = document.getElementById('canvas');
            const ext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
            canvas.addEventListener('webglcontextlost', () => setTimeout(() => ext.restoreContext(), 10), { once: true });
            canvas.addEventListener('webglcontextrestored', () => setTimeout(resolve, 0), { once: true });
            ext.loseContext();
        }));
        // Nothing moves on the entry screen: a logic frame draws only what is out of date,
        // which the restored context must have made the whole screen.
        fs.copyFileSync(reference, path.join(output, 'current-reference.png'));
        const frame = await canvasPixels(page, ['_shardmine_test_step', 1]);
        const result = await compareInPage(page, frame, '/reference.png');
        writeDataUrl(path.join(output, 'restored-ld-browser.png'), result.actualPng);
        writeDataUrl(path.join(output, 'restored-ld-diff.png'), result.diffPng);
        console.log(`restored-ld: max ${result.max}, mean ${result.mean.toFixed(4)}`);
        assert.ok(result.max <= MAX_CHANNEL_DIFF, `restored: largest channel difference ${result.max}`);
        assert.deepStrictEqual(errors, []);
    } finally {
        await context.close();
    }
});

// Each frame is compared in a page of its own: a frame drawn outside the frame loop (to read it)
// at frame 1400 changed what frame 2000 showed (the mine's background placed differently), so
// every page draws only in its loop until the one frame it reads.
async function gameUpTo(frames, name, throwAt = false) {
    const script = TO_MISSION_1;
    const { context, page, errors, step } = await openGame(480, 320);
    let events = parseScript(script);
    await playScript(page, step, events, throwAt ? 2000 : frames, 1);
    let reference;
    if (throwAt) {
        // A throw at a crystal that answers: the same touch at the same frames in both.
        const aim = await query(page, 'answer');
        assert.ok(aim, 'a crystal answers the question');
        const [x, y] = [Math.round(aim.x), Math.round(aim.y)];
        const throwScript = path.join(output, 'to-a-throw-ld.txt');
        fs.writeFileSync(throwScript, fs.readFileSync(script, 'utf8') +
            `2001 began ${x} ${y} px\n2003 ended ${x} ${y} px\n`);
        reference = headlessFrame(name, 480, 320, frames, throwScript);
        await playScript(page, step, parseScript(throwScript).filter((e) => e.frame > 2000), frames, 2001);
    } else {
        reference = headlessFrame(name, 480, 320, frames, script);
    }
    const stats = await compareWithHeadless(page, name, reference);
    return { context, page, errors, step, stats };
}

test('the game screen with mission 1\'s opening panel (ld) matches the headless render', async () => {
    const { context, errors } = await gameUpTo(1400, 'game-opening-ld');
    await context.close();
    assert.deepStrictEqual(errors, []);
});

test('the game screen after a throw at an answer (ld) matches the headless render', async () => {
    const { context, errors } = await gameUpTo(2020, 'game-throw-ld', true);
    await context.close();
    assert.deepStrictEqual(errors, []);
});

test('the game screen (ld, mission 1) matches the headless render; render time', async () => {
    const { context, page, errors, stats } = await gameUpTo(2000, 'game-ld');
    try {
        const status = await query(page, 'status');
        assert.ok(status.takesTouches, 'a mission is running');
        assert.ok(stats.drawCalls <= 8, `${stats.drawCalls} draw calls`);

        // Render time of this frame: drawing the stage until the GPU has finished it (a read
        // of one pixel waits for that).
        const timing = await page.evaluate(() => {
            const gl = document.getElementById('canvas').getContext('webgl2');
            const one = new Uint8Array(4);
            const median = (fn) => {
                const ms = [];
                for (let i = 0; i < 21; ++i) {
                    const t = performance.now();
                    fn();
                    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, one);
                    ms.push(performance.now() - t);
                }
                return ms.sort((a, b) => a - b);
            };
            return { render: median(() => Module._shardmine_test_render()), read: median(() => {}) };
        });
        console.log(`game-ld: render ${timing.render[10].toFixed(2)} ms median of 21 (${timing.render[0].toFixed(2)} ` +
            `to ${timing.render[20].toFixed(2)}; a bare one-pixel read ${timing.read[10].toFixed(2)} ms)`);
        assert.deepStrictEqual(errors, []);
    } finally {
        await context.close();
    }
});

// Drawing never changes the game: a page that reads frame 1400 (drawn outside its loop, then
// compared with the headless render in the page) shows at frame 2000 what a page that drew only
// in its loop shows.
test('a frame drawn outside the loop changes nothing that follows (ld)', async () => {
    const scriptFile = TO_MISSION_1;
    const script = parseScript(scriptFile);
    const frameAt2000 = async (readAt1400) => {
        const { context, page, errors, step } = await openGame(480, 320);
        try {
            await playScript(page, step, script, 1400, 1);
            if (readAt1400) {
                await compareWithHeadless(page, 'outside-loop-1400-ld',
                    headlessFrame('outside-loop-1400-ld', 480, 320, 1400, scriptFile));
            }
            await step(600);
            const frame = await canvasPixels(page, ['_shardmine_test_render']);
            assert.deepStrictEqual(errors, []);
            return { frame, status: await query(page, 'status'), texts: await query(page, 'texts') };
        } finally {
            await context.close();
        }
    };
    const loopOnly = await frameAt2000(false);
    const read = await frameAt2000(true);
    assert.ok(loopOnly.status.takesTouches, 'a mission is running');
    assert.deepStrictEqual(read.status, loopOnly.status);
    assert.deepStrictEqual(read.texts, loopOnly.texts);
    assert.deepStrictEqual([read.frame.width, read.frame.height], [loopOnly.frame.width, loopOnly.frame.height]);
    let max = 0, differing = 0;
    for (let i = 0; i < read.frame.data.length; ++i) {
        const d = Math.abs(read.frame.data[i] - loopOnly.frame.data[i]);
        if (d > 0) ++differing;
        max = Math.max(max, d);
    }
    console.log(`frame 1400 read: frame 2000 max difference ${max}, ${differing} channels differ`);
    assert.strictEqual(max, 0, 'frame 2000 is the same');
});
