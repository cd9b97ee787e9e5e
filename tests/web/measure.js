// Figures of the web site, measured by hand (not part of the test command): the time to the
// entry screen on a first visit and on a return under throttled networks, the bytes and
// requests of a first visit, and the CPU the page takes at rest on the entry screen, at full
// speed and with the CPU slowed 4x (a cheap Chromebook). Run through scripts/measure-web.
//
//     node measure.js [SITE]       SITE: the built site (default build/web/site)
//
// Networks: 20 and 3 Mbit/s down (upload a quarter), 40 ms latency, through the DevTools
// protocol. The page runs with ?istest=1 (its test queries tell when the entry screen is up).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { servePlain, stopServer } = require('./lib/plain-server');
const g = require('./lib/game-page');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/site'));
const NETWORKS = [['20 Mbit/s', 20e6], ['3 Mbit/s', 3e6]];
const LATENCY_MS = 40;
const VIEWPORTS = [['a 1366x768 laptop', { width: 1366, height: 768 }, 1],
                   ['a 1024x768 tablet', { width: 1024, height: 768 }, 1]];
const REST_SECONDS = 10;

async function throttle(page, bitsPerSecond) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: LATENCY_MS,
        downloadThroughput: bitsPerSecond / 8, uploadThroughput: bitsPerSecond / 32,
    });
    return cdp;
}

async function toEntry(page, url) {
    const started = Date.now();
    await page.goto(url);
    await g.waitForButton(page, 'Add Player', 180000);
    return Date.now() - started;
}

// CPU seconds of every process of the browser (utime + stime of /proc/<pid>/stat).
function browserCpuSeconds(rootPid) {
    const ticks = Number(require('node:child_process').execSync('getconf CLK_TCK').toString());
    const all = fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d));
    const parent = {};
    const cpu = {};
    for (const pid of all) {
        try {
            const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            parent[pid] = fields[1];
            cpu[pid] = (Number(fields[11]) + Number(fields[12])) / ticks;
        } catch (e) {
        }
    }
    const mine = new Set([String(rootPid)]);
    let grew = true;
    while (grew) {
        grew = false;
        for (const pid of Object.keys(parent)) {
            if (!mine.has(pid) && mine.has(parent[pid])) {
                mine.add(pid);
                grew = true;
            }
        }
    }
    let sum = 0;
    for (const pid of mine) sum += cpu[pid] || 0;
    return sum;
}

function chromiumPid(profile) {
    // The browser process is the one whose command line names this profile folder.
    for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
        try {
            const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
            if (cmd.includes(profile) && !cmd.includes('--type=')) return Number(pid);
        } catch (e) {
        }
    }
    return null;
}

async function atRest(page, profile, rate) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await cdp.send('Performance.enable');
    await page.waitForTimeout(3000);  // settle: the offline cache fills, the last frames end
    const frames = () => page.evaluate(() => new Promise((resolve) => {
        // Counts the page's own animation-frame requests by wrapping the browser's function.
        resolve(window.__rafCount || 0);
    }));
    await page.evaluate(() => {
        window.__rafCount = 0;
        const raf = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (fn) => { ++window.__rafCount; return raf(fn); };
    });
    const metric = async () => {
        const m = (await cdp.send('Performance.getMetrics')).metrics;
        return Object.fromEntries(m.map((x) => [x.name, x.value]));
    };
    const pid = chromiumPid(profile);
    const before = await metric();
    const cpuBefore = pid ? browserCpuSeconds(pid) : 0;
    const t0 = Date.now();
    await page.waitForTimeout(REST_SECONDS * 1000);
    const seconds = (Date.now() - t0) / 1000;
    const after = await metric();
    const cpuAfter = pid ? browserCpuSeconds(pid) : 0;
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    return {
        cpuThrottle: rate,
        pageTaskMsPerSecond: +((after.TaskDuration - before.TaskDuration) * 1000 / seconds).toFixed(2),
        pageScriptMsPerSecond: +((after.ScriptDuration - before.ScriptDuration) * 1000 / seconds).toFixed(2),
        browserCpuPercentOfACore: pid ? +((cpuAfter - cpuBefore) * 100 / seconds).toFixed(2) : null,
        animationFramesRequested: await frames(),
    };
}

(async () => {
    if (!fs.existsSync(path.join(site, 'shardmine.wasm'))) {
        console.error(`no site in ${site} (scripts/web builds it)`);
        process.exit(1);
    }
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shardmine-measure-'));
    const requests = [];
    const server = await servePlain(site, 0, (url, status, bytes) => requests.push({ url, status, bytes }));
    const url = `http://127.0.0.1:${server.address().port}/?istest=1`;
    const figures = { site, visits: [], rest: [] };
    try {
        for (const [viewName, viewport, dpr] of VIEWPORTS) {
            for (const [netName, bits] of NETWORKS) {
                const profile = path.join(work, `${viewport.width}-${bits}`);
                let context = await g.launch(profile, { viewport, deviceScaleFactor: dpr });
                let page = context.pages()[0];
                await throttle(page, bits);
                const from = requests.length;
                const first = await toEntry(page, url);
                const served = requests.slice(from).filter((r) => r.status === 200);
                // The worker fills the offline cache after the entry screen; let it finish.
                await page.waitForTimeout(8000);
                await context.close();
                context = await g.launch(profile, { viewport, deviceScaleFactor: dpr });
                page = context.pages()[0];
                await throttle(page, bits);
                const back = await toEntry(page, url);
                await context.close();
                figures.visits.push({ viewport: viewName, network: `${netName}, ${LATENCY_MS} ms`,
                                      firstVisitMs: first, returnMs: back,
                                      firstVisitRequests: served.length,
                                      firstVisitBytes: served.reduce((a, r) => a + r.bytes, 0) });
                console.log(JSON.stringify(figures.visits[figures.visits.length - 1]));
            }
        }
        // The same browser on an empty page, for comparison: what headless chromium takes
        // by itself (and what its CPU slowing costs).
        for (const [what, rate] of [['entry screen', 1], ['entry screen', 4],
                                    ['empty page', 1], ['empty page', 4]]) {
            const profile = path.join(work, `rest-${what.replace(' ', '-')}-${rate}`);
            const context = await g.launch(profile, { viewport: { width: 1366, height: 768 } });
            const page = context.pages()[0];
            if (what === 'entry screen') {
                // A returning pupil's page: the first visit's worker has kept every set it
                // fetches after the entry screen (that work is not rest).
                await toEntry(page, url);
                await page.waitForTimeout(8000);
                await page.reload();
                await g.waitForButton(page, 'Add Player', 60000);
            } else {
                await page.goto(`http://127.0.0.1:${server.address().port}/build-id.txt`);
            }
            const rest = { page: what, ...await atRest(page, profile, rate) };
            figures.rest.push(rest);
            console.log(JSON.stringify(rest));
            await context.close();
        }
    } finally {
        await stopServer(server);
        fs.rmSync(work, { recursive: true, force: true });
    }
    const out = path.join(path.dirname(site), 'measure-web.json');
    fs.writeFileSync(out, JSON.stringify(figures, null, 2) + '\n');
    console.log(`figures in ${out}`);
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
