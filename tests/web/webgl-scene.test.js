// The WebGL renderer against the software renderer: the same engine scene (tools/renderscene)
// drawn in headless chromium and written as a PNG by the desktop build must match pixel for
// pixel within rounding. Writes the browser's frame, the reference and a diff picture to the
// test output folder.
//
// SCENE_SITE: folder with scene.html, scene.js, scene.wasm (the web build of the scene)
// SCENE_REFERENCE: the software renderer's PNG of the scene
// TEST_OUTPUT: where pictures go, in webgl-scene/ (default build/web/test-output)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { serveFolder } = require('./lib/static-server');
const { compareInPage } = require('./lib/picture-compare');
const { canvasPixels } = require('./lib/canvas-pixels');

const site = process.env.SCENE_SITE || path.resolve(__dirname, '../../build/web/renderscene');
const reference = process.env.SCENE_REFERENCE || path.join(site, 'reference.png');
// The next frame after the scene repainted a picture (written beside the reference).
const changedReference = reference.replace(/\.png$/, '-changed.png');
const output = path.join(process.env.TEST_OUTPUT || path.resolve(__dirname, '../../build/web/test-output'),
    'webgl-scene');

// Filtering and tint rounding differ by a step or two of 255 between the GPU and the software
// renderer; anything more is a real difference (a wrong blend, a shifted edge, a bleeding atlas).
const MAX_CHANNEL_DIFF = 4;
const MAX_MEAN_DIFF = 0.2;
const MAX_PIXELS_OVER_2 = 0.0005;  // share of pixels with a channel more than 2 off

let browser;
let server;

test.before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'scene.wasm')), `no scene build in ${site}`);
    assert.ok(fs.existsSync(reference), `no reference picture ${reference}`);
    assert.ok(fs.existsSync(changedReference), `no reference picture ${changedReference}`);
    fs.mkdirSync(output, { recursive: true });
    server = await serveFolder(site, { '/reference.png': reference, '/reference-changed.png': changedReference });
    browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
});

test.after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
});

async function openScene(deviceScaleFactor) {
    const context = await browser.newContext({ deviceScaleFactor, viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(`${server.url}/scene.html`);
    await page.waitForFunction(() => window.sceneReady === true);
    return { context, page, errors };
}

function writeDataUrl(file, dataUrl) {
    fs.writeFileSync(file, Buffer.from(dataUrl.split(',')[1], 'base64'));
}

async function checkAgainstReference(page, name, changed = false) {
    const frame = await canvasPixels(page);
    const result = await compareInPage(page, frame, changed ? '/reference-changed.png' : '/reference.png');
    writeDataUrl(path.join(output, `${name}-browser.png`), result.actualPng);
    writeDataUrl(path.join(output, `${name}-diff.png`), result.diffPng);
    fs.copyFileSync(changed ? changedReference : reference, path.join(output, `${name}-software.png`));
    console.log(`${name}: max ${result.max}, mean ${result.mean.toFixed(4)}, ` +
        `pixels over 2: ${(result.over2 * 100).toFixed(3)} %`);
    assert.deepStrictEqual([frame.width, frame.height], [result.width, result.height], 'frame size');
    assert.ok(result.max <= MAX_CHANNEL_DIFF, `${name}: largest channel difference ${result.max}`);
    assert.ok(result.mean <= MAX_MEAN_DIFF, `${name}: mean difference ${result.mean}`);
    assert.ok(result.over2 <= MAX_PIXELS_OVER_2, `${name}: ${result.over2 * 100} % of pixels more than 2 off`);
    return { frame, result };
}

for (const [name, version, dpr] of [['webgl2', 2, 1], ['webgl1', 1, 1], ['webgl2-dpr2', 2, 2]]) {
    test(`scene in ${name} matches the software render`, async () => {
        const { context, page, errors } = await openScene(dpr);
        try {
            const got = await page.evaluate((v) => Module._sceneStart(v), version);
            assert.strictEqual(got, version, 'WebGL version');
            const drawCalls = await page.evaluate(() => Module._sceneDraw());
            const stats = await page.evaluate(() => ({
                quads: Module._sceneQuads(), textures: Module._sceneTextures(), ms: Module._sceneDrawMs(),
                canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
                css: [document.getElementById('canvas').clientWidth, document.getElementById('canvas').clientHeight],
            }));
            console.log(`${name}: ${stats.quads} quads in ${drawCalls} draw calls, ${stats.textures} textures, ` +
                `${stats.ms.toFixed(2)} ms`);
            // The drawing buffer has the frame's pixels whatever the CSS size.
            assert.deepStrictEqual(stats.canvas, [500, 340]);
            assert.deepStrictEqual(stats.css, [500 / dpr, 340 / dpr]);
            assert.ok(drawCalls >= 1 && drawCalls <= 6, `${drawCalls} draw calls`);
            const { frame } = await checkAgainstReference(page, name);

            // The renderer's own read-back is the very same picture.
            const own = await page.evaluate(() => {
                const ptr = Module._sceneReadBack();
                return ptr ? Array.from(Module.HEAPU8.subarray(ptr, ptr + Module._sceneReadBackWidth() * 340 * 4)) : null;
            });
            assert.ok(own, 'readPixels');
            assert.ok(own.length === frame.data.length && own.every((v, i) => v === frame.data[i]),
                'readPixels gives the canvas pixels');
            assert.deepStrictEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}

test('a lost WebGL context is restored and draws the same frame again', async () => {
    const { context, page, errors } = await openScene(1);
    try {
        assert.strictEqual(await page.evaluate(() => Module._sceneStart(2)), 2);
        await page.evaluate(() => Module._sceneDraw());
        await page.evaluate(() => new Promise((resolve) => {
            const canvas = document.getElementById('canvas');
            const ext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
            canvas.addEventListener('webglcontextlost', () => setTimeout(() => ext.restoreContext(), 10), { once: true });
            canvas.addEventListener('webglcontextrestored', () => setTimeout(resolve, 0), { once: true });
            ext.loseContext();
        }));
        await page.evaluate(() => Module._sceneDraw());
        assert.ok(await page.evaluate(() => Module._sceneUploads()) >= 2, 'pictures uploaded again');
        await checkAgainstReference(page, 'webgl2-restored');
        assert.deepStrictEqual(errors.filter((e) => !/context lost/i.test(e)), []);
    } finally {
        await context.close();
    }
});

test('a picture repainted after it was drawn shows its new pixels in the next frame', async () => {
    const { context, page, errors } = await openScene(1);
    try {
        assert.strictEqual(await page.evaluate(() => Module._sceneStart(2)), 2);
        await page.evaluate(() => Module._sceneDraw());
        await checkAgainstReference(page, 'webgl2-before-change');
        await page.evaluate(() => { Module._sceneChangePicture(); Module._sceneDraw(); });
        assert.strictEqual(await page.evaluate(() => Module._sceneUploads()), 1, 'only the changed picture is uploaded');
        await checkAgainstReference(page, 'webgl2-changed', true);
        assert.deepStrictEqual(errors, []);
    } finally {
        await context.close();
    }
});
