// The page with a class server: a real PostgreSQL (in a temporary folder, Unix socket only,
// owned by "nobody" when run as root) and shardmine-classd serving the built site, and two
// browser profiles (two school laptops) of one class. The first pupil's progress reaches the
// server; on the second laptop the same pupil finds it; with the server gone the page plays on
// says once that it is offline, and sends what waited when the server is back.
//
// The class's desktop game takes part too: a headless run of the real program, with its own save
// folder, adds a pupil while the server is away and sends it when run again.
//
// SITE: the built site (default build/web/site); CLASSD_EXE: the server (default
// build/debug/shardmine-classd); SHARDMINE_EXE: the desktop game (default build/debug/shardmine);
// TEST_OUTPUT: pictures.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawn, spawnSync } = require('node:child_process');
const g = require('./lib/game-page');

const site = process.env.SITE || path.resolve(__dirname, '../../build/web/site');
const classd = process.env.CLASSD_EXE || path.resolve(__dirname, '../../build/debug/shardmine-classd');
const game = process.env.SHARDMINE_EXE || path.resolve(__dirname, '../../build/debug/shardmine');
const output = path.join(process.env.TEST_OUTPUT || path.join(__dirname, 'test-output'), 'classserver');
const pgBin = fs.readdirSync('/usr/lib/postgresql').sort().reverse()
    .map((v) => `/usr/lib/postgresql/${v}/bin`).find((d) => fs.existsSync(`${d}/initdb`));
const root = process.getuid && process.getuid() === 0;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shardmine-classserver-'));
const db = `host=${work} port=5432 user=shard dbname=postgres`;

let server = null;
let port = 0;

function asOwner(command, args) {
    return root ? ['runuser', ['-u', 'nobody', '--', command, ...args]] : [command, args];
}
function run(command, args, input) {
    const [c, a] = asOwner(command, args);
    return execFileSync(c, a, { input, stdio: ['pipe', 'pipe', 'pipe'] }).toString();
}
function sql(query) {
    return execFileSync('psql', ['-X', '-q', '-t', '-A', db, '-c', query]).toString().trim();
}

async function startServer() {
    server = spawn(classd, ['--database', db, '--port', String(port), '--site', site],
                   { stdio: ['ignore', 'pipe', 'ignore'] });
    const line = await new Promise((resolve, reject) => {
        let text = '';
        server.stdout.on('data', (d) => {
            text += d;
            if (text.includes('\n')) resolve(text);
        });
        server.on('exit', () => reject(new Error('the class server did not start')));
    });
    port = Number(/:(\d+)\/\s*$/.exec(line)[1]);
}

function stopServer() {
    if (server) {
        server.kill('SIGKILL');
        server = null;
    }
}

async function until(label, check, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
        if (await check()) return;
        await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error(`timed out waiting for ${label}`);
}

let code = '';

test.before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'shardmine.wasm')), `no site in ${site}`);
    assert.ok(fs.existsSync(classd), `no class server at ${classd}`);
    assert.ok(pgBin, 'no PostgreSQL (scripts/setup installs postgresql-15)');
    fs.mkdirSync(output, { recursive: true });
    fs.chmodSync(work, 0o755);
    if (root) execFileSync('chown', ['nobody', work]);
    run(`${pgBin}/initdb`, ['-D', `${work}/data`, '-A', 'trust', '-U', 'shard', '-E', 'UTF8', '--no-sync']);
    run(`${pgBin}/pg_ctl`, ['-D', `${work}/data`, '-w', '-l', `${work}/pg.log`, '-o',
                           `-k ${work} -p 5432 -c listen_addresses= -c fsync=off`, 'start']);
    execFileSync(classd, ['--database', db, '--add-teacher', 'mrs.khan'],
                 { input: 'a long teacher password\n' });
    const made = execFileSync(classd, ['--database', db, '--add-class', 'mrs.khan', 'Class 4B']).toString();
    code = /: ([0-9A-Z]{5}-[0-9A-Z]{5})/.exec(made)[1];
    await startServer();
});

test.after(() => {
    stopServer();
    try {
        run(`${pgBin}/pg_ctl`, ['-D', `${work}/data`, '-m', 'fast', 'stop']);
    } catch (e) {
        // already stopped
    }
    fs.rmSync(work, { recursive: true, force: true });
});

async function openGame(profile) {
    const context = await g.launch(path.join(work, profile));
    const page = context.pages()[0] || await context.newPage();
    const base = `http://127.0.0.1:${port}`;
    await page.goto(`${base}/?istest=1#classServer=${base}&classCode=${code}`);
    await g.waitForButton(page, 'Add Player', 60000);
    return { context, page };
}

async function addPlayer(page, name) {
    await g.click(page, 'Add Player');
    await g.screen(page, 'new_user');
    await page.keyboard.insertText(name);
    await g.until(page, 'texts', (t) => t.includes(name), 5000, 'the name in the field');
    await g.click(page, 'Add Player');
    await g.chooseTopic(page, 'Simplify Fractions');  // a site of every topic asks for it
    await g.screen(page, 'select_level', 10000);
}

// From the objectives screen back to the players (the top bar's first button), where a pupil
// adds or picks a name.
async function backToPlayers(page) {
    const there = async () => ['entry', 'select_user'].includes((await g.status(page)).screen);
    for (let i = 0; i < 3 && !(await there()); ++i) {
        const icons = (await g.buttons(page)).filter((b) => b.label.trim() === '' && b.y < 80);
        assert.ok(icons.length > 0, 'a back button in the top bar');
        await page.mouse.click(icons[0].x, icons[0].y);
        await page.waitForTimeout(400);
    }
    await g.waitForButton(page, 'Add Player', 10000);
    await page.waitForTimeout(1000);  // the screen's entrance is over
}

// One run of the desktop game of the class (headless, its own records), with a script of touches.
function desktop(script) {
    const args = ['--headless', '--save-dir', path.join(work, 'desktop'), '--window', '425x320',
                  '--class-server', `http://127.0.0.1:${port}`, '--class-code', code, '--frames', '300'];
    if (script) {
        fs.writeFileSync(path.join(work, 'desktop.txt'), script);
        args.push('--script', path.join(work, 'desktop.txt'));
    }
    const run = spawnSync(game, args, { encoding: 'utf8', timeout: 60000 });
    assert.equal(run.status, 0, run.stderr);
    return run.stderr;
}

function serverHas(pupil) {
    return sql(`SELECT count(*) FROM records WHERE pupil = '${pupil}'`) === '1';
}

test('two laptops of one class share a pupil through the class server, and play on offline',
     async () => {
    const first = await openGame('laptop-1');
    try {
        await g.until(first.page, 'texts', (t) => t.includes('Class: synced'), 30000, 'joined');
        assert.equal(sql('SELECT count(*) FROM devices'), '1', 'the page joined with the code');
        const kept = await first.page.evaluate(() => localStorage.getItem('shardmine/class_server'));
        assert.ok(kept && !kept.includes(code.slice(6)), 'the device keeps a token, not the code');
        await addPlayer(first.page, 'Ann');
        await until('Ann on the server', () => serverHas('Ann'));
        await g.until(first.page, 'texts', (t) => t.includes('Class: synced'), 30000, 'synced');
        await first.page.screenshot({ path: path.join(output, '01-first-laptop-synced.png') });

        // The server goes away: the page plays on, says once that the server cannot be
        // reached, and sends what waited when the server is back.
        stopServer();
        await backToPlayers(first.page);
        await addPlayer(first.page, 'Bea');
        await g.until(first.page, 'texts',
                      (t) => t.some((x) => x.startsWith('The class server cannot be reached')),
                      30000, 'the offline notice');
        await first.page.screenshot({ path: path.join(output, '02-offline-notice.png') });
        assert.equal((await g.status(first.page)).player, 'Bea', 'the game went on');
        assert.equal(serverHas('Bea'), false);
        // The desktop game adds Cy meanwhile ("Add Player", the name, Enter): it says once that
        // the server cannot be reached and keeps Cy.
        const away = desktop('60 began 212 160\n61 ended 212 160\n120 text Cy\n130 key Enter\n');
        assert.match(away, /The class server cannot be reached/);
        assert.equal(serverHas('Cy'), false);
        await startServer();
        await until('Bea sent after the server came back', () => serverHas('Bea'), 60000);
        desktop('');
        assert.ok(serverHas('Cy'), 'the desktop game sent Cy once the server was back');
        const cy = JSON.parse(sql("SELECT body::text FROM records WHERE pupil = 'Cy'"));
        assert.equal(cy.pupil.displayName, 'Cy');
        await g.until(first.page, 'texts', (t) => t.includes('Class: synced'), 30000, 'synced');

        // The second laptop: Ann's progress comes from the server when she is added there.
        const before = JSON.parse(sql("SELECT body::text FROM records WHERE pupil = 'Ann'"));
        const revision = Number(sql("SELECT revision FROM records WHERE pupil = 'Ann'"));
        const second = await openGame('laptop-2');
        try {
            await g.until(second.page, 'texts', (t) => t.includes('Class: synced'), 30000, 'joined');
            await addPlayer(second.page, 'Ann');
            await until('the second laptop wrote its merge', () =>
                Number(sql("SELECT revision FROM records WHERE pupil = 'Ann'")) > revision);
            const doc = JSON.parse(sql("SELECT body::text FROM records WHERE pupil = 'Ann'"));
            assert.equal(doc.pupil.key, 'Ann');
            assert.notEqual(doc.device, before.device, 'written by the second laptop');
            // What the first laptop had of Ann is in the second laptop's copy.
            for (const game of before.pupil.savedGames || []) {
                assert.ok(doc.pupil.savedGames.some((x) => x.id === game.id), game.id);
            }
            await second.page.screenshot({ path: path.join(output, '03-second-laptop.png') });
        } finally {
            await second.context.close();
        }
    } finally {
        await first.context.close();
    }
});

// The teacher's page served by the class server: a wrong password, the class read from the
// server into the views, a new code shown once and stopped, the server away, a session that
// ended. Last in this file: it replaces the class's code.
test('the teacher signs in on the teacher page and reads the class from the server', async () => {
    const base = `http://127.0.0.1:${port}`;
    const joined = await fetch(`${base}/api/v1/join`, {
        method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ code }),
    });
    assert.equal(joined.status, 201);
    const { token } = await joined.json();
    const cara = {
        format: 'shardmine-progress', version: 1, savedAt: '2027-01-04T15:00:00Z', device: 'tablet-7',
        pupil: {
            key: 'Cara', displayName: 'Cara', nameAt: '2027-01-01T08:00:00Z', deletedGames: {}, highScores: [],
            savedGames: [{ id: 'tablet-7-1', subgameId: 7, levels: [6], difficulty: 1, chosenAt: '2027-01-04T14:00:00Z',
                           scores: [900], stars: [2] }],
            facts: [{ topic: 7, objective: 6, question: '6 × 7 = ?', asked: 3, right: 1, box: 1, lastWrong: '48',
                      lastSeen: '2027-01-04T14:05:00Z',
                      byDevice: { 'tablet-7': { asked: 3, right: 1, at: '2027-01-04T14:05:00Z', missedOn: [] } } }],
        },
    };
    const put = await fetch(`${base}/api/v1/pupils/Cara/records/progress`, {
        method: 'PUT', headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
        body: JSON.stringify({ revision: 0, document: cara }),
    });
    assert.equal(put.status, 200);

    const context = await g.launch(path.join(work, 'teacher'), { viewport: { width: 1280, height: 800 } });
    try {
        const page = context.pages()[0] || await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(String(e)));
        const said = (text) => page.locator('#server-message').getByText(text).waitFor({ timeout: 10000 });
        await page.goto(`${base}/teacher.html`);
        await page.locator('#sign-in').waitFor();
        await page.fill('#sign-in-login', 'mrs.khan');
        await page.fill('#sign-in-password', 'not the password');
        await page.click('#sign-in-go');
        await said('The name or the password is not right.');

        await page.fill('#sign-in-password', 'a long teacher password');
        await page.click('#sign-in-go');
        await said('Class 4B from the class server:');
        await page.locator('#pupils [data-pupil="Cara"]').waitFor();
        assert.ok(await page.locator('#sign-in').isHidden(), 'no sign-in while signed in');
        assert.equal(await page.locator('#grid thead th', { hasText: 'Cara' }).count(), 1, 'Cara in the grid');
        assert.equal(await page.locator('#server-class option').allTextContents().then((t) => t.join()), 'Class 4B');
        // The session is a cookie the page cannot read; nothing secret in its storage.
        const kept = await page.evaluate(() => [document.cookie, JSON.stringify(localStorage),
                                                JSON.stringify(sessionStorage), document.getElementById('sign-in-password').value]);
        assert.deepEqual(kept, ['', '{}', '{}', '']);
        await page.screenshot({ path: path.join(output, '04-teacher-signed-in.png') });

        // A new code, shown once: it joins and the old one does not; stopped, it joins no more.
        await page.click('#code-new');
        const fresh = (await page.locator('#class-code').textContent()).trim();
        assert.match(fresh, /^[0-9A-Z]{5}-[0-9A-Z]{5}$/);
        await page.locator('#server').screenshot({ path: path.join(output, '05-teacher-new-code.png') });
        // The link that joins a device (the game on this server takes its own server at once, as
        // the first test shows), and the class list's link carrying the server and the code.
        assert.equal(await page.inputValue('#join-link'),
                     `${base}/#classServer=${encodeURIComponent(base)}&classCode=${fresh}`);
        await page.click('#tab-list');
        await page.fill('#list-names', 'Ann\nBea');
        await page.click('#list-make');
        await page.locator('#list-error .message.ok', { hasText: '2 names' }).waitFor();
        const list = JSON.parse(Buffer.from(/#class=([A-Za-z0-9_-]+)$/.exec(await page.inputValue('#list-link'))[1],
                                            'base64url').toString('utf8'));
        assert.deepEqual([list.server, list.code], [base, fresh]);
        await page.click('#tab-set');
        await page.fill('#set-name', 'Week 3');
        const set = JSON.parse(Buffer.from(/#set=([A-Za-z0-9_-]+)$/.exec(await page.inputValue('#set-link'))[1],
                                           'base64url').toString('utf8'));
        assert.deepEqual([set.server, set.code], [base, fresh]);
        await page.click('#tab-class');
        const joinWith = (c) => fetch(`${base}/api/v1/join`, {
            method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ code: c }),
        }).then((r) => r.status);
        assert.equal(await joinWith(code), 403, 'the old code is replaced');
        assert.equal(await joinWith(fresh), 201);
        await page.click('#code-revoke');
        await said('is stopped');
        assert.equal(await page.locator('#class-code').count(), 0, 'the code is shown no more');
        assert.equal(await joinWith(fresh), 403, 'a stopped code joins nothing');

        // The server away: a clear sentence, the class stays in sight.
        stopServer();
        await page.click('#server-read');
        await said('The class server cannot be reached.');
        assert.equal(await page.locator('#pupils [data-pupil="Cara"]').count(), 1);
        await startServer();

        // A session that ended: back to the sign-in with the server's sentence.
        sql('DELETE FROM sessions');
        await page.click('#server-read');
        await said('Your session has ended. Please sign in again.');
        assert.ok(await page.locator('#sign-in').isVisible());
        await page.fill('#sign-in-password', 'a long teacher password');
        await page.click('#sign-in-go');
        await said('Class 4B from the class server:');
        await page.click('#sign-out');
        await said('Signed out.');
        assert.ok(await page.locator('#class-view').isHidden(), 'the class leaves the screen');
        assert.equal(sql('SELECT count(*) FROM sessions'), '0');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
