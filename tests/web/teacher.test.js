// The teacher's page in headless chromium, opened from disk as a teacher saves it: a set and a
// class list written into a link, a QR code and files; pupils' progress files from two devices
// read into the class (twice, changing nothing); damaged and hostile files refused with a clear
// message; the CSV as LibreOffice Calc reads it; the printed reports, one page per pupil.
// Screenshots, the PDF and its pages go to TEST_OUTPUT/teacher.
//
// SITE: the built site (default build/web/site); TEST_OUTPUT: default test-output here.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const crypto = require('node:crypto');
const { execFileSync } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');
const jsQR = require('jsqr');

const site = process.env.SITE || path.resolve(__dirname, '../../build/web/site');
const output = path.join(process.env.TEST_OUTPUT || path.join(__dirname, 'test-output'), 'teacher');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shardmine-teacher-'));
const pageUrl = pathToFileURL(path.join(site, 'teacher.html')).href;
const GAME = 'https://games.school.example/shardmine/';

let browser;

test.before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'teacher.html')), `no teacher page in ${site}`);
    fs.mkdirSync(output, { recursive: true });
    browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                      headless: true });
});

test.after(async () => {
    if (browser) await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
});

async function openTeacher(viewport = { width: 1366, height: 768 }) {
    const context = await browser.newContext({ viewport, acceptDownloads: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('dialog', (d) => { errors.push('dialog: ' + d.message()); d.dismiss(); });
    await page.goto(pageUrl);
    return { context, page, errors };
}

async function downloadOf(page, click) {
    const [download] = await Promise.all([page.waitForEvent('download'), click()]);
    const file = path.join(work, download.suggestedFilename());
    await download.saveAs(file);
    return { name: download.suggestedFilename(), file, bytes: fs.readFileSync(file) };
}

function fromLink(link, name) {
    const m = new RegExp('#' + name + '=([A-Za-z0-9_-]+)$').exec(link);
    assert.ok(m, `a ${name} in the link's fragment: ${link}`);
    return JSON.parse(Buffer.from(m[1], 'base64url').toString('utf8'));
}

// A pupil's progress file as the game writes it (docs/progress-file.md): the facts' counts
// all of this device.
function progressFile(name, device, facts, extra = {}) {
    return JSON.stringify({
        format: 'shardmine-progress', version: 1, savedAt: '2027-01-04T15:00:00Z', device,
        pupil: Object.assign({
            key: name.replace(/ /g, '_'), displayName: name, nameAt: '2027-01-01T08:00:00Z',
            savedGames: [{ id: device + '-1', createdAt: '2027-01-01T08:01:00Z', subgameId: 7, levels: [6, 8],
                           difficulty: 2, chosenAt: '2027-01-01T08:02:00Z', scores: [900, null], stars: [2, null] }],
            deletedGames: {},
            facts: facts.map((f) => {
                const { missedOn, ...rest } = f;
                return Object.assign(rest, { byDevice: { [device]: { asked: f.asked, right: f.right, at: f.lastSeen,
                                                                     missedOn: missedOn || [] } } });
            }),
            highScores: [],
            played: { [device]: { seconds: 1500, at: '2027-01-04T14:10:00Z' } },
        }, extra),
    });
}
function fact(question, asked, right, extra = {}) {
    return Object.assign({ topic: 7, objective: 6, question, asked, right, lastWrong: asked > right ? '42' : '',
                           lastSeen: '2027-01-04T14:10:00Z', box: asked > right ? 1 : 3 }, extra);
}

// The text of the QR code drawn in the box, as a phone's camera would read it.
async function qrText(page, box) {
    const image = await page.evaluate((id) => {
        const canvas = document.querySelector('#' + id + ' canvas');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        return { width: data.width, height: data.height, pixels: Array.from(data.data) };
    }, box);
    const code = jsQR(Uint8ClampedArray.from(image.pixels), image.width, image.height);
    return code ? code.data : null;
}

function writeFixture(name, text) {
    const file = path.join(work, name);
    fs.writeFileSync(file, text);
    return file;
}

async function gridCell(page, question, pupil) {
    return page.evaluate(([q, p]) => {
        const table = document.getElementById('grid');
        const heads = [...table.querySelectorAll('thead th')].map((th) => th.textContent);
        const col = heads.indexOf(p);
        for (const tr of table.querySelectorAll('tbody tr')) {
            if (tr.cells[0].textContent === q) return col < 0 ? null : tr.cells[col].textContent;
        }
        return null;
    }, [question, pupil]);
}

test('a set and a class list become a link, a QR code and files', async () => {
    const { context, page, errors } = await openTeacher();
    try {
        await page.click('#tab-set');
        await page.fill('#game-address', GAME);
        await page.fill('#set-name', 'Week 3: the 6 and 8 times tables');
        await page.selectOption('#set-topic', { label: 'Multiplication' });
        const boxes = page.locator('#set-objectives input');
        assert.ok(await boxes.count() > 3, 'the topic\'s objectives are offered');
        await boxes.nth(1).check();
        await page.check('input[name=set-difficulty][value="2"]');
        await page.selectOption('#set-time', 'relaxed');
        await page.check('#set-read');
        const link = await page.inputValue('#set-link');
        assert.ok(link.startsWith(GAME + '#set='), link);
        const set = fromLink(link, 'set');
        assert.equal(set.format, 'shardmine-set');
        assert.equal(set.name, 'Week 3: the 6 and 8 times tables');
        assert.equal(set.topic, 7);
        assert.equal(set.objectives.length, 2);
        assert.equal(set.difficulty, 2);
        assert.equal(set.options.timeLimits, 'relaxed');
        assert.equal(set.options.pupilMayChangeObjectives, false);
        assert.equal(set.options.readAloud, true);
        assert.equal(await qrText(page, 'set-qr'), link, 'the QR code reads as the link');
        const file = await downloadOf(page, () => page.click('#set-save'));
        assert.deepEqual(JSON.parse(file.bytes.toString('utf8')), set, 'the file holds the same set');
        await page.screenshot({ path: path.join(output, '01-set-editor-1366.png'), fullPage: true });

        // A name the game would refuse, or none: no link, and the page says why.
        await page.fill('#set-name', 'Week <b>3</b>');
        assert.equal(await page.inputValue('#set-link'), '');
        assert.match(await page.textContent('#set-error'), /plain name/);
        await page.fill('#set-name', '');
        assert.equal(await page.inputValue('#set-link'), '');
        assert.match(await page.textContent('#set-error'), /Give the set a name/);

        await page.click('#tab-list');
        await page.fill('#list-names', 'Amira\nBen\n  ben \nZoe\u0308\n\n');
        await page.fill('#list-pin', '2468');
        await page.fill('#list-pin2', '2468');
        await page.check('#list-locked');
        await page.click('#list-make');
        await page.waitForFunction(() => document.getElementById('list-link').value !== '');
        const list = fromLink(await page.inputValue('#list-link'), 'class');
        assert.deepEqual(list.names, ['Amira', 'Ben', 'Zo\u00eb'], 'one name a line, twins and blanks dropped');
        assert.equal(list.locked, true);
        const [kind, iterations, salt, key] = list.pin.split('$');
        assert.equal(kind, 'pbkdf2-sha256');
        assert.equal(
            crypto.pbkdf2Sync('2468', Buffer.from(salt, 'base64'), Number(iterations), 32, 'sha256').toString('base64'),
            key, 'the PIN is stored as its PBKDF2 hash');
        assert.ok(!JSON.stringify(list).includes('2468'), 'the PIN itself is kept nowhere');
        assert.equal(await qrText(page, 'list-qr'), await page.inputValue('#list-link'));
        await page.screenshot({ path: path.join(output, '02-class-list-1366.png'), fullPage: true });
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('without Web Crypto (a plain-http address) the PIN gets the same kind of hash', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(() => { Object.defineProperty(window.crypto, 'subtle', { value: undefined }); });
    await page.goto(pageUrl);
    assert.equal(await page.evaluate(() => window.crypto.subtle), undefined);
    await page.click('#tab-list');
    await page.fill('#list-names', 'Amira');
    await page.fill('#list-pin', '97531');
    await page.fill('#list-pin2', '97531');
    await page.click('#list-make');
    await page.waitForFunction(() => /The file is ready/.test(document.getElementById('list-error').textContent), null,
                               { timeout: 30000 });
    const file = await downloadOf(page, () => page.click('#list-save'));
    const [kind, iterations, salt, key] = JSON.parse(file.bytes.toString('utf8')).pin.split('$');
    assert.equal(kind, 'pbkdf2-sha256');
    assert.equal(
        crypto.pbkdf2Sync('97531', Buffer.from(salt, 'base64'), Number(iterations), 32, 'sha256').toString('base64'), key);
    await context.close();
});

test('two devices\' files show both devices\' answers; reading them again changes nothing', async () => {
    const { context, page, errors } = await openTeacher({ width: 1366, height: 900 });
    try {
        const laptop = writeFixture('amira-laptop.json', progressFile('Amira', 'laptop-3', [
            fact('6 x 7 = ?', 4, 1, { missedOn: ['2027-01-02', '2027-01-03', '2027-01-04'] }),
            fact('6 x 8 = ?', 2, 2),
            fact('Quarter past eleven', 1, 0, { topic: 11, objective: 1, lastWrong: '11:15' }),
        ]));
        const chromebook = writeFixture('amira-chromebook.json', progressFile('Amira', 'chromebook-12', [
            fact('6 x 7 = ?', 3, 3, { lastSeen: '2027-01-01T09:00:00Z', box: 4 }),
            fact('8 x 8 = ?', 1, 0, { lastWrong: '3/5' }),
        ], { played: { 'chromebook-12': { seconds: 600, at: '2027-01-04T14:00:00Z' } },
             savedGames: [{ id: 'laptop-3-1', createdAt: '2027-01-01T08:01:00Z', subgameId: 7, levels: [6, 8],
                            difficulty: 2, chosenAt: '2027-01-01T08:02:00Z', scores: [1000, 800], stars: [3, 1] }] }));
        const ben = writeFixture('ben.json', progressFile('Ben', 'laptop-3', [fact('6 x 7 = ?', 2, 2)]));

        await page.setInputFiles('#progress-files', [laptop, chromebook, ben]);
        await page.waitForSelector('#grid tbody tr');
        assert.equal(await gridCell(page, '6 x 7 = ?', 'Amira'), '! 4/7today',
                     'both devices\' answers added; the latest device\'s state shown');
        assert.equal(await gridCell(page, '8 x 8 = ?', 'Ben'), '\u00b7', 'not asked: marked, not only coloured');
        const card = page.locator('.pupil[data-pupil="Amira"]');
        assert.match(await card.textContent(), /Time played35 min/);
        assert.match(await card.textContent(), /Multiplication2 missions, 4 \u2605/, 'the best stars of both devices');
        assert.match(await card.textContent(), /needs help/, 'missed on three recent days');
        assert.doesNotMatch(await page.locator('.pupil[data-pupil="Ben"]').textContent(), /needs help/);
        const csvBefore = await page.evaluate(() => ShardMineTeacher.classCsv());
        await page.screenshot({ path: path.join(output, '03-class-1366.png'), fullPage: true });

        // The same files again, one at a time and all at once: nothing changes.
        await page.setInputFiles('#progress-files', [laptop]);
        await page.setInputFiles('#progress-files', [chromebook, laptop, ben]);
        await page.waitForFunction(() => document.querySelectorAll('#file-list li.good').length === 7);
        assert.equal(await page.evaluate(() => ShardMineTeacher.classCsv()), csvBefore);

        // Damaged and hostile files: each named with what is wrong, the class unchanged.
        const broken = writeFixture('broken.json', '{"format": "shardmine-progress", "vers');
        const other = writeFixture('other.json', JSON.stringify({ hello: 'world' }));
        const newer = writeFixture('newer.json', JSON.stringify({ format: 'shardmine-progress', version: 9 }));
        const big = writeFixture('big.json', ' '.repeat(5 * 1024 * 1024));
        // Right in every way but one: four stars. Not even its good facts are taken.
        const stars = writeFixture('stars.json', progressFile('Amira', 'tablet-1', [fact('9 x 9 = ?', 5, 5)], {
            savedGames: [{ id: 'tablet-1-1', subgameId: 7, levels: [6], scores: [10], stars: [4] }] }));
        await page.setInputFiles('#progress-files', [broken, other, newer, big, stars]);
        await page.waitForFunction(() => document.querySelectorAll('#file-list li.bad').length === 5);
        const bad = await page.locator('#file-list li.bad').allTextContents();
        assert.match(bad[0], /broken.json: this is not a Shard Mine progress file .*Nothing was taken from it/);
        assert.match(bad[2], /newer Shard Mine/);
        assert.match(bad[3], /too large/);
        assert.match(bad[4], /stars.json: a number of stars is not a count/);
        assert.match(await page.textContent('#class-message'), /0 files read, 5 could not be used/);
        assert.equal(await page.evaluate(() => ShardMineTeacher.classCsv()), csvBefore);

        // Markup and formulas in a file are shown as text and written as text.
        const evil = writeFixture('evil.json', progressFile('=HYPERLINK("x")<img src=x onerror=alert(1)>', 'x',
            [fact('<script>alert(2)</script>', 2, 1, { lastWrong: '=1+1' })]));
        await page.setInputFiles('#progress-files', [evil]);
        await page.waitForFunction(() => document.querySelectorAll('.pupil').length === 3);
        assert.equal(await page.locator('#pupils img, #grid img, #pupils script, #grid script').count(), 0);
        assert.ok((await page.locator('#pupils').textContent()).includes('<img src=x onerror=alert(1)>'));
        await page.screenshot({ path: path.join(output, '04-files-refused-1366.png') });

        // The CSV as a spreadsheet reads it.
        const file = await downloadOf(page, () => page.click('#csv'));
        assert.deepEqual([...file.bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], 'UTF-8 with a byte-order mark');
        const cells = calcCells(file.file);
        if (cells) {
            fs.writeFileSync(path.join(output, 'class-csv-as-calc-read-it.txt'),
                             cells.map((r) => r.map((c) => `${c.t}:${c.v}`).join(' | ')).join('\n') + '\n');
            const head = cells[0].map((c) => c.v);
            assert.deepEqual(head, ['player', 'topic', 'objective', 'question', 'asked', 'right', '% right',
                                    'last wrong value', 'last seen (local)', 'last seen (UTC)']);
            const row = (q) => cells.find((r) => r[3] && r[3].v === q);
            const col = (n) => head.indexOf(n);
            const amira = cells.find((r) => r[0].v === 'Amira' && r[3].v === '6 x 7 = ?');
            assert.deepEqual(['asked', 'right', '% right'].map((n) => [amira[col(n)].t, amira[col(n)].v]),
                             [['n', '7'], ['n', '4'], ['n', '57']], 'counts and "% right" are numbers');
            assert.equal(amira[col('last seen (UTC)')].v, '2027-01-04T14:10:00Z');
            assert.equal(row('Quarter past eleven')[col('last wrong value')].t, 's', '11:15 stays text');
            assert.equal(row('8 x 8 = ?')[col('last wrong value')].t, 's', '3/5 stays text');
            assert.ok(cells.every((r) => r.every((c) => !c.f)), 'no cell is a formula');
            assert.ok(cells.some((r) => r[0].v.startsWith("'=HYPERLINK")), 'a name like a formula stays text');
        }
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// The cells of the first sheet as LibreOffice Calc imports the CSV (UTF-8, numbers as Excel
// would detect them: "detect special numbers" on), or null where Calc is not installed.
function calcCells(csv) {
    if (!fs.existsSync('/usr/bin/soffice')) return null;
    const dir = fs.mkdtempSync(path.join(work, 'calc-'));
    execFileSync('soffice', ['--headless', '--infilter=CSV:44,34,76,1,,0,false,true', '--convert-to', 'xlsx',
                             '--outdir', dir, csv], { env: Object.assign({}, process.env, { HOME: dir }), stdio: 'ignore',
                                                     timeout: 60000 });
    const xlsx = path.join(dir, path.basename(csv).replace(/\.csv$/, '.xlsx'));
    const read = (part) => execFileSync('unzip', ['-p', xlsx, part]).toString('utf8');
    const decode = (s) => s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
        .replace(/&apos;/g, "'").replace(/&#9;/g, '\t').replace(/&amp;/g, '&');
    const strings = [...read('xl/sharedStrings.xml').matchAll(/<si>(.*?)<\/si>/gs)]
        .map((m) => decode([...m[1].matchAll(/<t[^>]*>(.*?)<\/t>/gs)].map((t) => t[1]).join('')));
    // Cells by their column letter: Calc leaves empty cells out.
    return [...read('xl/worksheets/sheet1.xml').matchAll(/<row[^>]*>(.*?)<\/row>/gs)].map((row) => {
        const cells = [];
        for (const c of row[1].matchAll(/<c ([^>]*?)(?:\/>|>(.*?)<\/c>)/gs)) {
            const column = /r="([A-Z]+)\d+"/.exec(c[1])[1].charCodeAt(0) - 65;
            const type = (/ t="(\w+)"/.exec(c[1]) || [null, 'n'])[1];
            const f = /<f[^>]*>(.*?)<\/f>/.exec(c[2] || '');
            const v = /<v>(.*?)<\/v>/.exec(c[2] || '');
            const value = v ? v[1] : '';
            cells[column] = { t: type, v: type === 's' ? strings[Number(value)] : value, f: f ? f[1] : null };
        }
        for (let i = 0; i < cells.length; ++i) cells[i] = cells[i] || { t: 'empty', v: '', f: null };
        return cells;
    });
}

test('each pupil\'s report prints on one page of its own', async () => {
    const { context, page, errors } = await openTeacher();
    try {
        const files = ['Amira', 'Ben', 'Chlo\u00e9'].map((n, i) => writeFixture(`p${i}.json`, progressFile(n, 'laptop-3', [
            fact('6 x 7 = ?', 5, 2, { missedOn: ['2027-01-02', '2027-01-04'] }),
            fact('7 x 8 = ?', 3, 1), fact('9 x 6 = ?', 4, 4), fact('12 x 12 = ?', 2, 0, { lastWrong: '124' }),
        ])));
        await page.setInputFiles('#progress-files', files);
        await page.waitForFunction(() => document.querySelectorAll('.pupil').length === 3);
        await page.evaluate(() => { window.print = () => { window.printed = (window.printed || 0) + 1; }; });

        await page.click('.pupil[data-pupil="Amira"] button');
        assert.equal(await page.evaluate(() => window.printed), 1);
        const one = path.join(output, 'report-amira.pdf');
        await page.pdf({ path: one, format: 'A4', preferCSSPageSize: true });
        assert.equal(pdfPages(one), 1, 'one page for one pupil');

        await page.click('#print-all');
        const all = path.join(output, 'reports-class.pdf');
        await page.pdf({ path: all, format: 'A4', preferCSSPageSize: true });
        assert.equal(pdfPages(all), 3, 'a page for each pupil');
        if (fs.existsSync('/usr/bin/pdftoppm')) {
            execFileSync('pdftoppm', ['-png', '-r', '60', one, path.join(output, 'report-amira')]);
        }
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

function pdfPages(file) {
    const text = fs.readFileSync(file, 'latin1');
    return (text.match(/\/Type\s*\/Page[^s]/g) || []).length;
}
