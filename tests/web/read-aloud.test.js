// Reading aloud in the page, in headless chromium: a pupil who has the read-aloud switches on
// hears every question of mission 1 through the browser's speech synthesis, in words (no
// digits or signs). The browser's voice is stood in for by a recorder (headless chromium has
// none of its own).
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
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shardmine-read-aloud-'));
const START = 1, COMPLETE = 3, LOST = 4;

let served = null;

// The browser's speech synthesis, recorded: what was said, in order; with voices or none.
function voiceRecorder(withVoice) {
    window.__spoken = [];
    window.SpeechSynthesisUtterance = function (text) {
        this.text = text;
    };
    const synth = {
        speak(u) {
            window.__spoken.push(u.text);
            setTimeout(() => {
                if (u.onstart) u.onstart();
                if (u.onend) u.onend();
            }, 5);
        },
        cancel() {},
        getVoices() {
            return withVoice ? [{ name: 'recorder', lang: 'en-GB' }] : [];
        },
    };
    Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
    // The pupil's switches, as the settings page stores them.
    localStorage.setItem('shardmine/userSettings',
                         JSON.stringify({ readAloud: true, readEachQuestion: true }));
}

test.before(async () => {
    fs.mkdirSync(output, { recursive: true });
    served = await startSite(site);
});

test.after(async () => {
    await served.close();
    fs.rmSync(work, { recursive: true, force: true });
});

test('a pupil hears every question of mission 1 in words', async () => {
    const context = await g.launch(path.join(work, 'voice'));
    try {
        await context.addInitScript(voiceRecorder, true);
        const page = context.pages()[0] || await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(String(e)));
        await page.goto(`${served.url}/?istest=1`);
        await g.waitForButton(page, 'Add Player', 60000);
        await g.newPlayerToDifficulty(page, 'Ida');
        await g.click(page, 'easy');
        await g.click(page, 'Play');
        await g.click(page, 'Mission 1');
        await g.until(page, 'status', (st) => st.game === START, 30000, 'the mission start');
        await g.until(page, 'status', (st) => st.takesTouches, 30000, 'the first question');
        let heard = await page.evaluate(() => window.__spoken.slice());
        assert.ok(heard.length >= 1, 'the first question was read by itself');
        await page.screenshot({ path: path.join(output, 'read-aloud-mission.png') });

        let throws = 0;
        const deadline = Date.now() + 120000;
        while (Date.now() < deadline) {
            const s = await g.status(page);
            if (s.game === COMPLETE || s.game === LOST) break;
            const aim = s.takesTouches ? await g.query(page, 'answer') : null;
            if (aim) {
                await g.tap(page, aim.x, aim.y);
                ++throws;
                await page.waitForTimeout(250);
            } else {
                await page.waitForTimeout(60);
            }
        }
        assert.equal((await g.status(page)).game, COMPLETE, `mission 1 won (${throws} throws)`);
        heard = await page.evaluate(() => window.__spoken.slice());
        assert.ok(heard.length >= Math.floor(throws / 2),
                  `${heard.length} questions heard over ${throws} throws`);
        for (const text of heard) {
            assert.ok(!/[0-9=?+÷×]/.test(text), `read in words: "${text}"`);
        }
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
