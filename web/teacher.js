// The teacher's page: reads pupils' progress files into a class (nothing leaves the computer),
// shows the class fact by fact and pupil by pupil, prints a pupil's report, writes the teacher's
// CSV, and writes practice sets and class lists as links, QR codes and files.
// Everything a file brings is shown as text (textContent), never as markup.
(function () {
'use strict';

var TOPICS = window.SHARDMINE_TOPICS || [];
var MAX_FILE_BYTES = 4 * 1024 * 1024;
var MAX_TEXT = 200;       // longest name, question or value kept from a file
var DAY_MS = 86400000;

// ---------------------------------------------------------------------------------------------
// Small helpers

function $(id) { return document.getElementById(id); }

function el(tag, attrs, children) {
    var node = document.createElement(tag);
    if (attrs) {
        Object.keys(attrs).forEach(function (k) {
            if (k === 'text') node.textContent = attrs[k];
            else if (k === 'className') node.className = attrs[k];
            else node.setAttribute(k, attrs[k]);
        });
    }
    (children || []).forEach(function (c) {
        node.appendChild(typeof c === 'string' ? document.createTextNode(c) : c);
    });
    return node;
}

function clear(node) { while (node.firstChild) node.removeChild(node.firstChild); }

function topicById(id) {
    for (var i = 0; i < TOPICS.length; ++i) if (TOPICS[i].id === id) return TOPICS[i];
    return null;
}
function topicName(id) { var t = topicById(id); return t ? t.name : 'Topic ' + id; }
function objectiveTitle(topic, id) {
    var t = topicById(topic);
    if (t) for (var i = 0; i < t.objectives.length; ++i) if (t.objectives[i].id === id) return t.objectives[i].title;
    return 'Objective ' + id;
}

// The player's key as the game makes it from a typed name.
function playerKey(name) {
    return name.normalize('NFC').trim().replace(/ /g, '_');
}
function timeOf(text) {
    if (typeof text !== 'string' || !/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(text)) return null;
    var t = Date.parse(text);
    return isNaN(t) ? null : t;
}
function two(n) { return (n < 10 ? '0' : '') + n; }
function localTime(ms) {
    var d = new Date(ms);
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' +
        two(d.getHours()) + ':' + two(d.getMinutes());
}
function localDay(ms) {
    return new Date(ms).toLocaleDateString(undefined, { day: 'numeric', month: 'long', year: 'numeric' });
}
function ago(ms, now) {
    if (ms === null) return '';
    var days = Math.floor((now - ms) / DAY_MS);
    if (days <= 0) return 'today';
    if (days < 14) return days + 'd';
    if (days < 70) return Math.floor(days / 7) + 'w';
    return Math.floor(days / 30) + 'mo';
}
function duration(seconds) {
    if (!seconds) return 'none yet';
    var m = Math.round(seconds / 60);
    if (m < 60) return m + ' min';
    return Math.floor(m / 60) + ' h ' + two(m % 60) + ' min';
}
function download(name, type, parts) {
    var url = URL.createObjectURL(new Blob(parts, { type: type }));
    var a = el('a', { href: url, download: name });
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
}
function showMessage(box, kind, text) {
    clear(box);
    if (text) box.appendChild(el('div', { className: 'message ' + kind, role: kind === 'error' ? 'alert' : 'status', text: text }));
}

// ---------------------------------------------------------------------------------------------
// Reading a progress file (docs/progress-file.md): one pupil's saved games and facts, each
// fact's counts kept per device. A file with anything out of its range is refused whole: the
// function throws an Error with a sentence for the teacher.

var MAX_NAME_BYTES = 100, MAX_FACTS = 5000, MAX_GAMES = 100, MAX_DEVICES = 200;

function refuse(why) { throw new Error(why); }
function bytes(text) { return new TextEncoder().encode(text).length; }
function isStamp(text) { return text === '' || timeOf(text) !== null; }
function stampOf(text) { return text === '' ? null : timeOf(text); }
function dayOf(text) { return typeof text === 'string' && /^\d{4}-\d\d-\d\d$/.test(text) ? Date.parse(text + 'T00:00:00Z') : NaN; }

function checkText(value, what, max) {
    if (typeof value !== 'string') refuse(what + ' is not a text');
    if (bytes(value) > max) refuse(what + ' is too long');
    if (/[\u0000-\u001f\u007f]/.test(value)) refuse(what + ' holds control characters');
    return value;
}
function checkCount(value, what, max) {
    if (typeof value !== 'number' || !isFinite(value) || Math.floor(value) !== value || value < 0 || value > max) {
        refuse(what + ' is not a count');
    }
    return value;
}
function checkStamp(value, what) {
    if (typeof value !== 'string' || !isStamp(value)) refuse(what + ' is not a date');
    return stampOf(value);
}
function checkArray(value, what, max) {
    if (!Array.isArray(value)) refuse(what + ' is not a list');
    if (value.length > max) refuse(what + ' has too many entries');
    return value;
}
function checkObject(value, what) {
    if (!value || typeof value !== 'object' || Array.isArray(value)) refuse(what + ' is missing or not an object');
    return value;
}
function optional(object, name, read) { return object[name] === undefined ? undefined : read(object[name]); }

function readProgress(text) {
    var data;
    if (text.length > MAX_FILE_BYTES) refuse('too large for a progress file');
    try {
        data = JSON.parse(text);
    } catch (e) {
        refuse('this is not a Shard Mine progress file (it is damaged or of another kind)');
    }
    if (!data || typeof data !== 'object' || data.format !== 'shardmine-progress') {
        refuse('this is not a Shard Mine progress file');
    }
    if (typeof data.version !== 'number' || data.version > 1) refuse('this file was made by a newer Shard Mine; please update this page');
    if (data.version !== 1) refuse('this progress file has an unknown version');
    var device = checkText(data.device, 'the device', MAX_TEXT);
    var pupil = checkObject(data.pupil, 'the pupil');
    var name = checkText(pupil.displayName, 'the name', MAX_NAME_BYTES).normalize('NFC').trim();
    if (!name) refuse('the file names no pupil');
    var key = checkText(pupil.key, 'the pupil\'s key', MAX_NAME_BYTES).normalize('NFC');
    var out = {
        key: key || playerKey(name), name: name,
        nameAt: optional(pupil, 'nameAt', function (v) { return checkStamp(v, 'a date'); }) || null,
        deletedAt: optional(pupil, 'deletedAt', function (v) { return checkStamp(v, 'a date'); }) || null,
        games: {}, deletedGames: {}, facts: {}, seconds: {},
    };
    checkArray(pupil.savedGames || [], 'the saved games', MAX_GAMES).forEach(function (g, i) {
        checkObject(g, 'saved game ' + (i + 1));
        var id = checkText(g.id, 'a saved game\'s id', MAX_TEXT);
        var topic = checkCount(g.subgameId, 'a saved game\'s topic', 1000);
        if (!topicById(topic)) refuse('a saved game is of a topic the game does not have (' + topic + ')');
        var levels = g.levels === null || g.levels === undefined ? null :
            checkArray(g.levels, 'a saved game\'s objectives', 200).map(function (x) { return checkCount(x, 'an objective', 1e6); });
        var stars = checkArray(g.stars || [], 'a saved game\'s stars', 10000).map(function (x) {
            return x === null ? null : checkCount(x, 'a number of stars', 3);
        });
        var scores = checkArray(g.scores || [], 'a saved game\'s scores', 10000).map(function (x) {
            return x === null ? null : checkCount(x, 'a score', 1e15);
        });
        out.games[id] = { id: id, topic: topic, levels: levels, stars: stars, scores: scores,
                          chosenAt: optional(g, 'chosenAt', function (v) { return checkStamp(v, 'a date'); }) || null,
                          difficulty: optional(g, 'difficulty', function (v) { return checkCount(v, 'a difficulty', 3); }) };
    });
    var deleted = pupil.deletedGames === undefined ? {} : checkObject(pupil.deletedGames, 'the deleted games');
    Object.keys(deleted).forEach(function (id) { out.deletedGames[id] = checkStamp(deleted[id], 'a date') || 0; });
    checkArray(pupil.facts || [], 'the facts', MAX_FACTS).forEach(function (f) {
        checkObject(f, 'a fact');
        var topic = checkCount(f.topic, 'a fact\'s topic', 1000);
        if (!topicById(topic)) refuse('a fact is of a topic the game does not have (' + topic + ')');
        var objective = checkCount(f.objective, 'a fact\'s objective', 1e6);
        var question = checkText(f.question, 'a question', MAX_TEXT);
        var asked = checkCount(f.asked, 'a count', 1e12), right = checkCount(f.right, 'a count', 1e12);
        if (right > asked) refuse('a fact has more right answers than questions asked');
        var byDevice = {};
        var devices = f.byDevice === undefined ? {} : checkObject(f.byDevice, 'a fact\'s devices');
        if (Object.keys(devices).length > MAX_DEVICES) refuse('a fact has too many devices');
        Object.keys(devices).forEach(function (d) {
            var c = checkObject(devices[d], 'a device\'s counts');
            var n = { asked: checkCount(c.asked, 'a count', 1e12), right: checkCount(c.right, 'a count', 1e12),
                      at: checkStamp(c.at === undefined ? '' : c.at, 'a date'), missedOn: [] };
            if (n.right > n.asked) refuse('a fact has more right answers than questions asked');
            if (c.missedOn !== undefined) {
                n.missedOn = checkArray(c.missedOn, 'the days of misses', 50).map(function (day) {
                    var t = dayOf(day);
                    if (isNaN(t)) refuse('a day of a miss is not a date');
                    return t;
                });
            }
            byDevice[checkText(d, 'a device', MAX_TEXT)] = n;
        });
        if (!Object.keys(byDevice).length) {
            byDevice[device] = { asked: asked, right: right, at: null, missedOn: [] };
        }
        var box = f.box === undefined ? 1 : checkCount(f.box, 'a box', 5);
        out.facts[topic + '\u0001' + objective + '\u0001' + question] = {
            topic: topic, objective: objective, question: question, byDevice: byDevice,
            lastSeen: optional(f, 'lastSeen', function (v) { return checkStamp(v, 'a date'); }) || null,
            lastWrong: optional(f, 'lastWrong', function (v) { return checkText(v, 'a value', MAX_TEXT); }) || '',
            box: Math.max(box, 1),
        };
    });
    // Time played per device: {"<device>": {"seconds": 1500, "at": "<date>"}}.
    var played = pupil.played === undefined ? {} : checkObject(pupil.played, 'the time played');
    if (Object.keys(played).length > MAX_DEVICES) refuse('the time played names too many devices');
    Object.keys(played).forEach(function (d) {
        var p = checkObject(played[d], 'a device\'s time played');
        out.seconds[checkText(d, 'a device', MAX_TEXT)] = checkCount(p.seconds, 'a time played', 1e10);
    });
    return out;
}

// ---------------------------------------------------------------------------------------------
// The class: pupils by key, merged as the game merges copies of a pupil. Each device's counts
// of a fact come from the copy that saw that device's later answer and the totals are sums, so
// reading a file twice changes nothing and two devices' files keep both devices' answers;
// saved games by id, each mission keeping the more stars and the better score.

var pupils = {};    // key -> pupil as readProgress gives it, merged
var filesRead = []; // { ok, text }

function later(a, b) { return (a || 0) > (b || 0); }

function mergeGame(mine, g) {
    for (var i = 0; i < Math.max(mine.stars.length, g.stars.length); ++i) {
        var a = mine.stars[i], b = g.stars[i];
        mine.stars[i] = a === null || a === undefined ? (b === undefined ? null : b) : (b !== null && b !== undefined && b > a ? b : a);
        var sa = mine.scores[i], sb = g.scores[i];
        mine.scores[i] = sa === null || sa === undefined ? (sb === undefined ? null : sb) : (sb !== null && sb !== undefined && sb > sa ? sb : sa);
    }
    if (later(g.chosenAt, mine.chosenAt)) {
        mine.levels = g.levels;
        mine.difficulty = g.difficulty;
        mine.chosenAt = g.chosenAt;
    }
}

function copyFact(f) {
    var byDevice = {};
    Object.keys(f.byDevice).forEach(function (d) {
        var c = f.byDevice[d];
        byDevice[d] = { asked: c.asked, right: c.right, at: c.at, missedOn: c.missedOn.slice() };
    });
    return { topic: f.topic, objective: f.objective, question: f.question, byDevice: byDevice,
             lastSeen: f.lastSeen, lastWrong: f.lastWrong, box: f.box };
}

function mergeFact(mine, f) {
    Object.keys(f.byDevice).forEach(function (d) {
        var a = mine.byDevice[d], b = f.byDevice[d];
        if (!a || later(b.at, a.at) || (b.at === a.at && b.asked > a.asked)) {
            var days = (a ? a.missedOn : []).concat(b.missedOn).filter(function (t, i, all) { return all.indexOf(t) === i; });
            mine.byDevice[d] = { asked: b.asked, right: b.right, at: b.at, missedOn: days.sort().slice(-5) };
        } else {
            a.missedOn = a.missedOn.concat(b.missedOn).filter(function (t, i, all) { return all.indexOf(t) === i; }).sort().slice(-5);
        }
    });
    if (later(f.lastSeen, mine.lastSeen)) {
        mine.lastSeen = f.lastSeen;
        mine.lastWrong = f.lastWrong;
        mine.box = f.box;
    }
}

function addPupil(p) {
    var mine = pupils[p.key];
    if (!mine) {
        mine = pupils[p.key] = { key: p.key, name: p.name, nameAt: p.nameAt, deletedAt: p.deletedAt,
                                 games: {}, deletedGames: {}, facts: {}, seconds: {} };
    } else if (later(p.nameAt, mine.nameAt)) {
        mine.name = p.name;
        mine.nameAt = p.nameAt;
    }
    if (later(p.deletedAt, mine.deletedAt)) mine.deletedAt = p.deletedAt;
    Object.keys(p.deletedGames).forEach(function (id) {
        if (!(id in mine.deletedGames) || later(p.deletedGames[id], mine.deletedGames[id])) mine.deletedGames[id] = p.deletedGames[id];
    });
    Object.keys(p.games).forEach(function (id) {
        var g = p.games[id];
        if (!mine.games[id]) {
            mine.games[id] = { id: id, topic: g.topic, levels: g.levels, stars: g.stars.slice(), scores: g.scores.slice(),
                               chosenAt: g.chosenAt, difficulty: g.difficulty };
        } else {
            mergeGame(mine.games[id], g);
        }
    });
    Object.keys(p.facts).forEach(function (k) {
        if (!mine.facts[k]) mine.facts[k] = copyFact(p.facts[k]);
        else mergeFact(mine.facts[k], p.facts[k]);
    });
    Object.keys(p.seconds).forEach(function (d) { mine.seconds[d] = Math.max(mine.seconds[d] || 0, p.seconds[d]); });
}

// One pupil's facts with their totals over all devices.
function factsOf(pupil) {
    return Object.keys(pupil.facts).map(function (k) {
        var f = pupil.facts[k], asked = 0, right = 0, misses = [], devices = 0;
        Object.keys(f.byDevice).forEach(function (d) {
            var c = f.byDevice[d];
            if (pupil.deletedAt && !later(c.at, pupil.deletedAt)) return;
            asked += c.asked;
            right += c.right;
            misses = misses.concat(c.missedOn);
            devices += 1;
        });
        return { key: k, topic: f.topic, objective: f.objective, question: f.question, asked: asked, right: right,
                 lastWrong: f.lastWrong, lastSeen: f.lastSeen, box: f.box, misses: misses, devices: devices };
    }).filter(function (f) { return f.asked > 0; });
}

function gamesOf(pupil) {
    var games = Object.keys(pupil.games).map(function (id) { return pupil.games[id]; })
        .filter(function (g) { return !(g.id in pupil.deletedGames); });
    var seconds = 0;
    Object.keys(pupil.seconds).forEach(function (d) { seconds += pupil.seconds[d]; });
    var devices = {};
    Object.keys(pupil.facts).forEach(function (k) { Object.keys(pupil.facts[k].byDevice).forEach(function (d) { devices[d] = true; }); });
    Object.keys(pupil.seconds).forEach(function (d) { devices[d] = true; });
    return { games: games, seconds: seconds, known: Object.keys(pupil.seconds).length > 0, devices: Object.keys(devices).length };
}

// As sure as the game's review grid: the last answer wrong keeps it in box 1.
function surenessOf(f) {
    if (!f || f.asked === 0) return 'notasked';
    if (f.box <= 1) return 'missing';
    return f.box >= 3 ? 'sure' : 'getting';
}
var MARK = { missing: '!', getting: '?', sure: '+', notasked: '\u00b7' };
var WORDS = { missing: 'keeps missing', getting: 'getting there', sure: 'sure', notasked: 'not asked yet' };

// The facts missed on two or more of the pupil's three most recent days of play, and not sure
// since.
function needsHelp(facts) {
    var days = {};
    facts.forEach(function (f) {
        f.misses.forEach(function (t) { days[t] = true; });
        if (f.lastSeen !== null) days[Math.floor(f.lastSeen / DAY_MS) * DAY_MS] = true;
    });
    var recent = Object.keys(days).map(Number).sort(function (a, b) { return b - a; }).slice(0, 3);
    return facts.filter(function (f) {
        if (surenessOf(f) === 'sure') return false;
        if (!f.misses.length) {
            // A file that keeps no days of misses: missed at least twice, still missed at its
            // last answer, and that answer on one of the latest days.
            return f.asked - f.right >= 2 && surenessOf(f) === 'missing' && f.lastSeen !== null &&
                recent.indexOf(Math.floor(f.lastSeen / DAY_MS) * DAY_MS) >= 0;
        }
        var missedOn = {};
        f.misses.forEach(function (t) { if (recent.indexOf(t) >= 0) missedOn[t] = true; });
        return Object.keys(missedOn).length >= 2;
    });
}

function mostMissed(facts, limit) {
    return facts.filter(function (f) { return f.asked > f.right; })
        .sort(function (a, b) {
            return (b.asked - b.right) - (a.asked - a.right) || (b.lastSeen || 0) - (a.lastSeen || 0);
        }).slice(0, limit);
}

function sortedPupils() {
    return Object.keys(pupils).map(function (k) { return pupils[k]; })
        .sort(function (a, b) { return a.name.localeCompare(b.name); });
}

// ---------------------------------------------------------------------------------------------
// Files in

function readFiles(list) {
    var files = Array.prototype.slice.call(list);
    if (!files.length) return;
    Promise.all(files.map(function (file) {
        if (file.size > MAX_FILE_BYTES) {
            return Promise.resolve({ name: file.name, error: 'too large for a progress file (' +
                Math.round(file.size / 1048576) + ' MB)' });
        }
        return file.text().then(function (text) {
            try {
                return { name: file.name, pupil: readProgress(text) };
            } catch (e) {
                return { name: file.name, error: e.message };
            }
        }, function () { return { name: file.name, error: 'the file could not be read' }; });
    })).then(function (results) {
        var good = 0;
        results.forEach(function (r) {
            if (r.pupil) {
                addPupil(r.pupil);
                ++good;
                filesRead.push({ ok: true, text: r.name + ': ' + r.pupil.name });
            } else {
                filesRead.push({ ok: false, text: r.name + ': ' + r.error + '. Nothing was taken from it.' });
            }
        });
        var bad = results.length - good;
        var count = Object.keys(pupils).length;
        showMessage($('class-message'), bad ? 'error' : 'ok',
            good + (good === 1 ? ' file' : ' files') + ' read' + (bad ? ', ' + bad + ' could not be used (see below)' : '') +
            '. The class now has ' + count + (count === 1 ? ' pupil.' : ' pupils.'));
        render();
    });
}

// ---------------------------------------------------------------------------------------------
// The class view

function starsText(stars) {
    var out = '';
    for (var i = 0; i < 3; ++i) out += i < stars ? '\u2605' : '\u2606';
    return out;
}

// The refused files stay in sight; the files read fold away once there are many.
function renderFiles() {
    var ul = $('file-list');
    clear(ul);
    var good = filesRead.filter(function (f) { return f.ok; });
    filesRead.forEach(function (f) { if (!f.ok) ul.appendChild(el('li', { className: 'bad', text: f.text })); });
    var into = ul;
    if (good.length > 4) {
        var details = el('details', null, [el('summary', { text: 'Show the ' + good.length + ' files read' })]);
        into = el('ul', { className: 'files' });
        details.appendChild(into);
        ul.appendChild(el('li', null, [details]));
    }
    good.forEach(function (f) { into.appendChild(el('li', { className: 'good', text: f.text })); });
}

function topicsPlayed() {
    var seen = {};
    sortedPupils().forEach(function (p) { factsOf(p).forEach(function (f) { seen[f.topic] = true; }); });
    return Object.keys(seen).map(Number).sort(function (a, b) { return topicName(a).localeCompare(topicName(b)); });
}

function renderGrid() {
    var pick = $('topic-pick');
    var topics = topicsPlayed();
    var chosen = Number(pick.value);
    clear(pick);
    topics.forEach(function (t) { pick.appendChild(el('option', { value: String(t), text: topicName(t) })); });
    if (topics.indexOf(chosen) < 0) chosen = topics[0];
    if (chosen !== undefined) pick.value = String(chosen);

    var table = $('grid');
    clear(table);
    var list = sortedPupils();
    var byPupil = list.map(function (p) {
        var facts = {};
        factsOf(p).forEach(function (f) { if (f.topic === chosen) facts[f.objective + '\u0001' + f.question] = f; });
        return facts;
    });
    var rows = {};
    byPupil.forEach(function (facts) {
        Object.keys(facts).forEach(function (k) {
            var r = rows[k] || (rows[k] = { objective: facts[k].objective, question: facts[k].question, asked: 0, right: 0 });
            r.asked += facts[k].asked;
            r.right += facts[k].right;
        });
    });
    // The facts the class finds hardest first.
    var keys = Object.keys(rows).sort(function (a, b) {
        var ra = rows[a].right / rows[a].asked, rb = rows[b].right / rows[b].asked;
        return ra - rb || rows[a].question.localeCompare(rows[b].question, undefined, { numeric: true });
    });
    $('grid-count').textContent = keys.length + (keys.length === 1 ? ' fact' : ' facts') + ', hardest for the class first';

    var head = el('tr', null, [el('th', { className: 'fact', scope: 'col', text: 'Fact' }),
                               el('th', { scope: 'col', text: 'Class' })]);
    list.forEach(function (p) { head.appendChild(el('th', { scope: 'col', className: 'who', title: p.name, text: p.name })); });
    table.appendChild(el('thead', null, [head]));
    var body = el('tbody');
    var now = Date.now();
    keys.forEach(function (k) {
        var r = rows[k];
        var tr = el('tr', null, [
            el('th', { className: 'fact', scope: 'row', title: objectiveTitle(chosen, r.objective), text: r.question }),
            el('td', { className: 'class', text: Math.round(100 * r.right / r.asked) + '%' }),
        ]);
        byPupil.forEach(function (facts, i) {
            var f = facts[k];
            var state = surenessOf(f);
            var td = el('td', { className: 'cell ' + state });
            if (f) {
                td.appendChild(el('span', { className: 'mark', text: MARK[state] + ' ' }));
                td.appendChild(document.createTextNode(f.right + '/' + f.asked));
                td.appendChild(el('span', { className: 'when', text: ago(f.lastSeen, now) }));
                td.title = list[i].name + ': ' + WORDS[state] + ', right ' + f.right + ' of ' + f.asked +
                    (f.lastSeen !== null ? ', last ' + localTime(f.lastSeen) : '');
            } else {
                td.appendChild(el('span', { className: 'mark', text: MARK.notasked }));
                td.title = list[i].name + ': not asked yet';
            }
            tr.appendChild(td);
        });
        body.appendChild(tr);
    });
    table.appendChild(body);
}

function pupilSummary(p) {
    var facts = factsOf(p);
    var g = gamesOf(p);
    return { pupil: p, facts: facts, games: g.games, seconds: g.seconds, secondsKnown: g.known,
             missed: mostMissed(facts, 5), help: needsHelp(facts), devices: g.devices };
}

// A line per saved game; a second game of the same topic is told apart by its number.
function gameLines(games) {
    var seen = {};
    return games.map(function (game) {
        seen[game.topic] = (seen[game.topic] || 0) + 1;
        var won = game.stars.filter(function (s) { return s !== null && s !== undefined; });
        var stars = won.reduce(function (a, s) { return a + s; }, 0);
        var label = topicName(game.topic) + (seen[game.topic] > 1 ? ' (game ' + seen[game.topic] + ')' : '');
        return { topic: label, missions: won.length, stars: stars,
                 perMission: game.stars.map(function (s) { return s === null || s === undefined ? '-' : starsText(s); }) };
    });
}

function renderPupils() {
    var box = $('pupils');
    clear(box);
    sortedPupils().forEach(function (p) {
        var s = pupilSummary(p);
        var card = el('article', { className: 'pupil', 'data-pupil': p.key });
        var head = el('header', null, [el('h3', { text: p.name })]);
        if (s.help.length) head.appendChild(el('span', { className: 'flag', text: 'needs help' }));
        card.appendChild(head);
        var dl = el('dl');
        function row(term, value) { dl.appendChild(el('dt', { text: term })); dl.appendChild(el('dd', { text: value })); }
        row('Time played', s.secondsKnown ? duration(s.seconds) : 'not recorded');
        row('Devices', String(s.devices));
        var lines = gameLines(s.games);
        if (!lines.length) row('Missions', 'none yet');
        lines.forEach(function (l) {
            row(l.topic, l.missions + (l.missions === 1 ? ' mission, ' : ' missions, ') + l.stars + ' \u2605');
        });
        card.appendChild(dl);
        if (s.help.length) {
            card.appendChild(el('p', { text: 'Missed on several recent days: ' +
                s.help.slice(0, 4).map(function (f) { return f.question; }).join('; ') }));
        }
        card.appendChild(el('b', { text: 'Missed most' }));
        var ol = el('ol');
        if (!s.missed.length) ol.appendChild(el('li', { text: 'nothing missed yet' }));
        s.missed.forEach(function (f) {
            ol.appendChild(el('li', { text: f.question + ': right ' + f.right + ' of ' + f.asked +
                (f.lastWrong ? ' (last chose ' + f.lastWrong + ')' : '') }));
        });
        card.appendChild(ol);
        var print = el('button', { type: 'button', className: 'quiet', text: 'Print report for parents' });
        print.addEventListener('click', function () { printReports([p]); });
        card.appendChild(print);
        box.appendChild(card);
    });
}

function render() {
    renderFiles();
    var any = Object.keys(pupils).length > 0;
    $('class-view').hidden = !any;
    if (!any) return;
    renderGrid();
    renderPupils();
}

// ---------------------------------------------------------------------------------------------
// The printed report: one page per pupil, for parents.

function reportOf(p) {
    var s = pupilSummary(p);
    var page = el('article', { className: 'page', 'data-pupil': p.key });
    page.style.breakAfter = 'page';
    page.appendChild(el('h1', { text: p.name + "'s maths practice" }));
    page.appendChild(el('p', { className: 'sub', text: 'Shard Mine report of ' + localDay(Date.now()) }));
    var sure = s.facts.filter(function (f) { return surenessOf(f) === 'sure'; }).length;
    var asked = s.facts.reduce(function (a, f) { return a + f.asked; }, 0);
    var right = s.facts.reduce(function (a, f) { return a + f.right; }, 0);
    var summary = el('div', { className: 'summary' });
    [['Time played', s.secondsKnown ? duration(s.seconds) : '-'], ['Questions answered', String(asked)],
     ['Answers right', asked ? Math.round(100 * right / asked) + '%' : '-'], ['Facts known well', String(sure)]]
        .forEach(function (pair) { summary.appendChild(el('div', null, [el('b', { text: pair[1] }), pair[0]])); });
    page.appendChild(summary);

    page.appendChild(el('h2', { text: 'Missions' }));
    var lines = gameLines(s.games);
    if (!lines.length) {
        page.appendChild(el('p', { text: 'No missions played yet.' }));
    } else {
        var t = el('table', null, [el('tr', null, [el('th', { text: 'Topic' }), el('th', { text: 'Missions won' }),
                                                      el('th', { text: 'Stars' })])]);
        lines.slice(0, 6).forEach(function (l) {
            t.appendChild(el('tr', null, [el('td', { text: l.topic }), el('td', { text: String(l.missions) }),
                                          el('td', { text: l.stars + ' of ' + 3 * l.perMission.length })]));
        });
        page.appendChild(t);
    }
    if (s.help.length) {
        page.appendChild(el('div', { className: 'help', text: 'Worth practising together: ' +
            s.help.slice(0, 5).map(function (f) { return f.question; }).join(';  ') +
            ' (missed on several recent days).' }));
    }
    page.appendChild(el('h2', { text: 'Facts to practise' }));
    var missed = mostMissed(s.facts, 8);
    if (!missed.length) {
        page.appendChild(el('p', { text: 'Nothing missed so far: well done!' }));
    } else {
        var m = el('table', null, [el('tr', null, [el('th', { text: 'Question' }), el('th', { text: 'Topic' }),
                                                      el('th', { text: 'Right' })])]);
        missed.forEach(function (f) {
            m.appendChild(el('tr', null, [el('td', { text: f.question }), el('td', { text: topicName(f.topic) }),
                                          el('td', { text: f.right + ' of ' + f.asked })]));
        });
        page.appendChild(m);
    }
    var known = s.facts.filter(function (f) { return surenessOf(f) === 'sure'; })
        .sort(function (a, b) { return (b.lastSeen || 0) - (a.lastSeen || 0); }).slice(0, 12);
    if (known.length) {
        page.appendChild(el('h2', { text: 'Known well' }));
        page.appendChild(el('p', { text: known.map(function (f) { return f.question.replace(/ = \?$/, ''); }).join(';  ') }));
    }
    page.appendChild(el('footer', { text: 'Practising a few of these for five minutes a day helps most. ' +
        'Shard Mine keeps this only on the school\'s devices and in the files the pupil saves.' }));
    return page;
}

function printReports(list) {
    var box = $('report');
    clear(box);
    list.forEach(function (p) { box.appendChild(reportOf(p)); });
    window.print();
}

// ---------------------------------------------------------------------------------------------
// The teacher's CSV: UTF-8 with a byte-order mark, one line per pupil and fact, local time beside
// UTC. A text a spreadsheet would run as a formula, or read as a date, time or fraction (3/5,
// 11:15), starts with an apostrophe, so it stays text and runs nothing.

function csvText(value) {
    var v = String(value);
    if (/^[=+\-@\t\r]/.test(v) || /^\s*\d[\d.\-]*[\/:][\d\/:.\-\s]*$/.test(v)) v = "'" + v;
    return /[",\r\n]/.test(v) || /^\s|\s$/.test(v) ? '"' + v.replace(/"/g, '""') + '"' : v;
}
function csvNumber(n) { return String(n); }
function utcText(ms) { return ms === null ? '' : new Date(ms).toISOString().replace(/\.\d{3}Z$/, 'Z'); }

function classCsv() {
    var lines = [['player', 'topic', 'objective', 'question', 'asked', 'right', '% right',
                  'last wrong value', 'last seen (local)', 'last seen (UTC)'].map(csvText).join(',')];
    sortedPupils().forEach(function (p) {
        factsOf(p).sort(function (a, b) {
            return a.topic - b.topic || a.objective - b.objective ||
                a.question.localeCompare(b.question, undefined, { numeric: true });
        }).forEach(function (f) {
            lines.push([csvText(p.name), csvText(topicName(f.topic)), csvText(objectiveTitle(f.topic, f.objective)),
                        csvText(f.question), csvNumber(f.asked), csvNumber(f.right),
                        csvNumber(f.asked ? Math.round(100 * f.right / f.asked) : 0), csvText(f.lastWrong),
                        f.lastSeen === null ? '' : csvText(localTime(f.lastSeen)), csvText(utcText(f.lastSeen))].join(','));
        });
    });
    return '\ufeff' + lines.join('\r\n') + '\r\n';
}

// ---------------------------------------------------------------------------------------------
// Links and QR codes: the set or class list travels in the address's fragment, which browsers
// never send to a server.

function base64url(text) {
    var bytes = new TextEncoder().encode(text), bin = '';
    for (var i = 0; i < bytes.length; ++i) bin += String.fromCharCode(bytes[i]);
    return btoa(bin).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function gameAddress() {
    var typed = $('game-address').value.trim();
    if (typed) return typed.replace(/#.*$/, '');
    return '';
}

function linkFor(name, json) {
    var base = gameAddress();
    if (!base) return '';
    return base + '#' + name + '=' + base64url(json);
}

function drawQr(box, text) {
    clear(box);
    if (!text) return;
    if (typeof qrcode !== 'function') {
        box.appendChild(el('p', { text: 'The QR code could not be drawn (this copy of the page lacks its QR part).' }));
        return;
    }
    var qr;
    try {
        qr = qrcode(0, 'M');
        qr.addData(text, 'Byte');
        qr.make();
    } catch (e) {
        box.appendChild(el('p', { text: 'The link is too long for a QR code: hand out the file instead.' }));
        return;
    }
    var n = qr.getModuleCount(), quiet = 4;
    var cell = Math.max(3, Math.floor(264 / (n + 2 * quiet)));
    var canvas = el('canvas', { width: String((n + 2 * quiet) * cell), height: String((n + 2 * quiet) * cell),
                                role: 'img', 'aria-label': 'QR code of the link' });
    var ctx = canvas.getContext('2d');
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = '#000';
    for (var r = 0; r < n; ++r) {
        for (var c = 0; c < n; ++c) {
            if (qr.isDark(r, c)) ctx.fillRect((c + quiet) * cell, (r + quiet) * cell, cell, cell);
        }
    }
    box.appendChild(canvas);
    var print = el('button', { type: 'button', className: 'quiet', text: 'Download the QR code' });
    print.addEventListener('click', function () {
        canvas.toBlob(function (blob) { download('shardmine-qr.png', 'image/png', [blob]); });
    });
    box.appendChild(el('div', null, [print]));
}

function copy(textarea) {
    textarea.select();
    if (navigator.clipboard && window.isSecureContext) {
        navigator.clipboard.writeText(textarea.value).catch(function () { document.execCommand('copy'); });
    } else {
        document.execCommand('copy');
    }
}

function fileName(text, suffix) {
    var base = text.normalize('NFKD').replace(/[^\w\- ]+/g, '').trim().replace(/\s+/g, '-').slice(0, 40);
    return (base || 'shardmine') + suffix;
}

// ---------------------------------------------------------------------------------------------
// The set editor

function fillTopics(select) {
    TOPICS.forEach(function (t) { select.appendChild(el('option', { value: String(t.id), text: t.name })); });
}

function renderObjectives() {
    var box = $('set-objectives');
    var topic = topicById(Number($('set-topic').value));
    clear(box);
    if (!topic) return;
    topic.objectives.forEach(function (o, i) {
        var input = el('input', { type: topic.multiselect ? 'checkbox' : 'radio', name: 'set-objective',
                                  value: String(o.id) });
        if (i === 0) input.checked = true;
        box.appendChild(el('label', null, [input, ' ' + o.title]));
    });
}

function currentSet() {
    var objectives = Array.prototype.map.call(
        document.querySelectorAll('input[name=set-objective]:checked'), function (x) { return Number(x.value); });
    var set = { format: 'shardmine-set', version: 1, name: $('set-name').value.trim(),
                topic: Number($('set-topic').value), objectives: objectives };
    var difficulty = document.querySelector('input[name=set-difficulty]:checked').value;
    if (difficulty) set.difficulty = Number(difficulty);
    if (document.querySelector('input[name=set-missions]:checked').value === 'missed') set.practice = true;
    if (server.code && $('set-server').checked) {
        set.server = location.origin;
        set.code = server.code;
    }
    set.options = {
        workedLines: $('set-worked').checked,
        timeLimits: $('set-time').value,
        pupilMayChangeObjectives: !$('set-locked').checked,
    };
    if ($('set-read').checked) set.options.readAloud = true;  // only when on, as the game writes it
    return set;
}

function setProblem(set) {
    if (!set.name) return 'Give the set a name: the pupils see it on the first menu.';
    if (new TextEncoder().encode(set.name).length > 80) return 'Make the name shorter (at most 80 letters).';
    // The game refuses these in a set's name.
    if (/[<>]/.test(set.name) || /javascript:/i.test(set.name)) return 'Give the set a plain name, without < or >.';
    if (!topicById(set.topic)) return 'Choose a topic.';
    var min = topicById(set.topic).minSelect || 1;
    if (set.objectives.length < min) return 'Choose at least ' + min + (min === 1 ? ' objective.' : ' objectives.');
    return '';
}

function updateSet() {
    var set = currentSet();
    var problem = setProblem(set);
    var link = problem ? '' : linkFor('set', JSON.stringify(set));
    if (!problem && !link) problem = 'Type the game\'s address (where the pupils open Shard Mine) to make the link.';
    showMessage($('set-error'), 'error', problem);
    $('set-link').value = link;
    $('set-copy').disabled = !link;
    $('set-save').disabled = !!setProblem(set);
    drawQr($('set-qr'), link);
}

// ---------------------------------------------------------------------------------------------
// The class list and the teacher PIN (a salted slow hash; the PIN itself is kept nowhere).

var PIN_ITERATIONS = 200000;
var classList = null;

function b64(bytes) {
    var bin = '';
    for (var i = 0; i < bytes.length; ++i) bin += String.fromCharCode(bytes[i]);
    return btoa(bin);
}

function hashPin(pin) {
    var salt = new Uint8Array(16);
    crypto.getRandomValues(salt);
    var derive;
    if (window.crypto && crypto.subtle) {
        derive = crypto.subtle.importKey('raw', new TextEncoder().encode(pin), 'PBKDF2', false, ['deriveBits'])
            .then(function (key) {
                return crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: salt, iterations: PIN_ITERATIONS }, key, 256);
            }).then(function (bits) { return new Uint8Array(bits); });
    } else if (window.ShardMinePbkdf2) {
        // Slower than Web Crypto (a second or two on a small laptop): the message shows first.
        derive = new Promise(function (resolve) {
            setTimeout(function () {
                resolve(window.ShardMinePbkdf2(new TextEncoder().encode(pin), salt, PIN_ITERATIONS, 32));
            }, 50);
        });
    } else {
        return Promise.reject(new Error('This browser cannot make a safe PIN here.'));
    }
    return derive.then(function (key) { return 'pbkdf2-sha256$' + PIN_ITERATIONS + '$' + b64(salt) + '$' + b64(key); });
}

function namesTyped() {
    var seen = {}, names = [];
    $('list-names').value.split(/\r?\n/).forEach(function (line) {
        var n = line.normalize('NFC').replace(/[\u0000-\u001f\u007f]/g, '').trim().replace(/\s+/g, ' ');
        if (n && !seen[n.toLowerCase()]) { seen[n.toLowerCase()] = true; names.push(n); }
    });
    return names;
}

function makeClassList() {
    var names = namesTyped();
    var pin = $('list-pin').value, again = $('list-pin2').value;
    var problem = '';
    if (!names.length) problem = 'Type at least one name.';
    else if (names.length > 60) problem = 'A class list holds at most 60 names.';
    else if (names.some(function (n) { return bytes(n) > 40; })) problem = 'Keep each name short (first names or pseudonyms, at most 40 letters).';
    else if (pin && !/^\d{4,8}$/.test(pin)) problem = 'The PIN is 4 to 8 digits.';
    else if (pin !== again) problem = 'The two PINs are not the same.';
    if (!pin && !problem && $('list-locked').checked) problem = 'A locked list needs a teacher PIN.';
    var out = $('list-error');
    if (problem) {
        showMessage(out, 'error', problem);
        return Promise.resolve();
    }
    showMessage(out, 'ok', 'Making the link…');
    return (pin ? hashPin(pin) : Promise.resolve(null)).then(function (hash) {
        classList = { format: 'shardmine-class', version: 1, names: names, locked: $('list-locked').checked };
        if (hash) classList.pin = hash;
        if (server.code && $('list-server').checked) {
            classList.server = location.origin;
            classList.code = server.code;
        }
        var link = linkFor('class', JSON.stringify(classList));
        $('list-link').value = link;
        $('list-copy').disabled = !link;
        $('list-save').disabled = false;
        drawQr($('list-qr'), link);
        showMessage(out, link ? 'ok' : 'error', link ? names.length + (names.length === 1 ? ' name' : ' names') + '. Open the link once on each ' +
            'device of the class (or load the file there).' :
            'The file is ready; type the game\'s address above to make a link too.');
    }, function (e) { showMessage(out, 'error', e.message); });
}

// ---------------------------------------------------------------------------------------------
// The class server (when the page comes from one): the teacher signs in, picks a class and reads
// its pupils' progress into the same views as files; makes and stops the class's code. Only
// this page's own origin is asked; the session is an HttpOnly cookie the page never sees, and
// nothing of it, the password or a code is kept in the page's storage.

var API = '/api/v1';
var REREAD_MS = 60000;
var NOT_REACHED = 'The class server cannot be reached. Check the network (or ask whoever looks ' +
    'after the server) and try again. What the page shows stays as it was.';
var server = { classes: [], classId: null, busy: false, timer: 0, code: '' };

function api(method, route, body) {
    var init = { method: method, credentials: 'same-origin', cache: 'no-store', redirect: 'error', headers: {} };
    if (body !== undefined) {
        init.headers['Content-Type'] = 'application/json';
        init.body = JSON.stringify(body);
    }
    return fetch(API + route, init).then(function (res) {
        return res.text().then(function (text) {
            var data = null;
            try { data = text ? JSON.parse(text) : null; } catch (e) { data = null; }
            return { status: res.status, data: data && typeof data === 'object' ? data : null };
        });
    }).catch(function () { return { status: 0, data: null }; });
}

function problemOf(reply) {
    if (reply.status === 0) return NOT_REACHED;
    if (reply.data && typeof reply.data.message === 'string') return reply.data.message.slice(0, 400);
    return 'The class server gave an answer this page does not know (' + reply.status + '). Try again later.';
}

function serverMessage(kind, text) { showMessage($('server-message'), kind, text); }

// The link that joins a device: the game on this same server, the server and code in the
// fragment (never sent to a server). A device takes a server from a link at once only when the
// game came from that server, as it does here.
function joinLink(code) {
    return new URL('./', location.href).href.replace(/#.*$/, '') + '#classServer=' +
        encodeURIComponent(location.origin) + '&classCode=' + encodeURIComponent(code);
}

function showCode(text) {
    var box = $('code-box');
    clear(box);
    box.hidden = !text;
    server.code = text;
    updateListServer();
    if (!text) return;
    var hide = el('button', { type: 'button', className: 'quiet', text: 'Hide the code' });
    hide.addEventListener('click', function () { showCode(''); });
    var link = el('textarea', { id: 'join-link', readonly: 'readonly', rows: '2', 'aria-label': 'Link that joins a device to the class' });
    link.value = joinLink(text);
    var copyLink = el('button', { type: 'button', className: 'quiet', text: 'Copy the link' });
    copyLink.addEventListener('click', function () { copy(link); });
    var qr = el('div', { className: 'qr' });
    box.appendChild(el('div', { className: 'message ok' }, [
        el('div', { text: 'The new class code of ' + className(server.classId) + ':' }),
        el('span', { className: 'code', id: 'class-code', text: text }),
        el('div', { text: 'Write it on the board or read it out now: it is not shown again. The ' +
                          'old code no longer lets a device join; devices that joined with it go on.' }),
        el('div', { text: 'Or open this link (or its QR code) once on each device of the class: it joins the class by itself.' }),
        link, el('div', { className: 'toolbar' }, [copyLink, hide]), qr]));
    drawQr(qr, link.value);
}

// The class list's link may carry this server and the code, so a device takes both at once.
function updateListServer() {
    var text = server.code ? 'Devices also join the class server ' + location.origin + ' with the code ' +
        server.code + ' (of ' + className(server.classId) + ')' : '';
    ['list', 'set'].forEach(function (tab) {
        $(tab + '-server-field').hidden = !server.code;
        $(tab + '-server-text').textContent = text;
    });
    if (classList) makeClassList();
    updateSet();
}

function className(id) {
    for (var i = 0; i < server.classes.length; ++i) if (server.classes[i].id === id) return server.classes[i].name;
    return 'the class';
}

function setBusy(on) {
    server.busy = on;
    ['sign-in-go', 'server-read', 'sign-out', 'code-new', 'code-revoke', 'server-class'].forEach(function (id) {
        $(id).disabled = on || (id !== 'sign-in-go' && id !== 'sign-out' && server.classId === null);
    });
}

// Every call of the teacher's part goes through here: a session that ended shows the sign-in
// again with the server's sentence.
function teacherCall(method, route, body) {
    setBusy(true);
    return api(method, route, body).then(function (reply) {
        setBusy(false);
        if (reply.status === 401 && reply.data && reply.data.error === 'signed-out') {
            showSignIn();
            serverMessage('error', problemOf(reply));
            return null;
        }
        return reply;
    });
}

function showSignIn() {
    clearInterval(server.timer);
    server.timer = 0;
    server.classes = [];
    server.classId = null;
    showCode('');
    $('signed-in').hidden = true;
    $('sign-in').hidden = false;
}

function showClasses(classes, login) {
    server.classes = classes.filter(function (c) { return c && typeof c.id === 'number' && typeof c.name === 'string'; });
    $('sign-in').hidden = true;
    $('signed-in').hidden = false;
    $('signed-in-as').textContent = login ? 'Signed in as ' + login + '.' : 'Signed in.';
    var pick = $('server-class');
    clear(pick);
    server.classes.forEach(function (c) { pick.appendChild(el('option', { value: String(c.id), text: c.name })); });
    if (!server.classes.length) {
        server.classId = null;
        setBusy(false);
        serverMessage('error', 'You have no class on this server yet: whoever looks after the server adds ' +
                      'one for you (see the server\'s guide).');
        return;
    }
    chooseClass(server.classes[0].id);
    clearInterval(server.timer);
    // The class as it plays: read again every minute while the page is in sight.
    server.timer = setInterval(function () {
        if (document.visibilityState === 'visible' && !server.busy && server.classId !== null) readClass(true);
    }, REREAD_MS);
}

function chooseClass(id) {
    if (id !== server.classId) {
        // Another class: nothing of the last one stays in the views.
        pupils = {};
        filesRead = [];
        showCode('');
        render();
    }
    server.classId = id;
    $('server-class').value = String(id);
    readClass(false);
}

// The class's records into the views, merged as files are: reading again changes only what
// changed on the server.
function readClass(quietly) {
    var id = server.classId;
    if (!quietly) serverMessage('ok', 'Reading ' + className(id) + '…');
    return teacherCall('GET', '/teacher/classes/' + id).then(function (reply) {
        if (!reply || id !== server.classId) return;
        var records = reply.data && Array.isArray(reply.data.records) ? reply.data.records : null;
        if (reply.status !== 200 || !records) {
            serverMessage('error', problemOf(reply));
            return;
        }
        var read = 0;
        filesRead = filesRead.filter(function (f) { return !f.server; });
        records.forEach(function (r) {
            if (!r || r.kind !== 'progress' || typeof r.pupil !== 'string') return;
            try {
                addPupil(readProgress(JSON.stringify(r.document)));
                ++read;
            } catch (e) {
                filesRead.push({ ok: false, server: true, text: r.pupil.slice(0, MAX_TEXT) + ' (on the class server): ' +
                                 e.message + '. Nothing was taken from it.' });
            }
        });
        var count = Object.keys(pupils).length;
        serverMessage('ok', className(id) + ' from the class server: ' + count + (count === 1 ? ' pupil' : ' pupils') +
                      (read ? '' : ' (no pupil has played on a device of the class yet)') + ', read at ' +
                      localTime(Date.now()).slice(11) + '.');
        render();
    });
}

function signIn(ev) {
    ev.preventDefault();
    var login = $('sign-in-login').value.trim(), password = $('sign-in-password').value;
    if (!login || !password) {
        serverMessage('error', 'Type your name and your password.');
        return;
    }
    serverMessage('ok', 'Signing in…');
    setBusy(true);
    api('POST', '/session', { login: login, password: password }).then(function (reply) {
        setBusy(false);
        if (reply.status !== 200) {
            serverMessage('error', problemOf(reply));
            return;
        }
        $('sign-in-password').value = '';
        return teacherCall('GET', '/teacher/classes').then(function (list) {
            if (!list) return;
            if (list.status !== 200 || !list.data || !Array.isArray(list.data.classes)) {
                serverMessage('error', problemOf(list));
                return;
            }
            showClasses(list.data.classes, login);
        });
    });
}

function signOut() {
    teacherCall('DELETE', '/session').then(function (reply) {
        if (reply && reply.status !== 204) {
            serverMessage('error', problemOf(reply));
            return;
        }
        // A shared computer: the class leaves the screen with the teacher.
        showSignIn();
        pupils = {};
        filesRead = [];
        render();
        serverMessage('ok', 'Signed out.');
    });
}

function newCode() {
    var id = server.classId;
    teacherCall('POST', '/teacher/classes/' + id + '/code').then(function (reply) {
        if (!reply) return;
        if (reply.status !== 201 || !reply.data || typeof reply.data.code !== 'string') {
            serverMessage('error', problemOf(reply));
            return;
        }
        serverMessage('ok', '');
        showCode(reply.data.code);
    });
}

function revokeCode() {
    var id = server.classId;
    teacherCall('DELETE', '/teacher/classes/' + id + '/code').then(function (reply) {
        if (!reply) return;
        if (reply.status !== 200 || !reply.data) {
            serverMessage('error', problemOf(reply));
            return;
        }
        showCode('');
        serverMessage('ok', reply.data.revoked ? 'The class code of ' + className(id) + ' is stopped: no device can ' +
                      'join with it. Devices that joined already go on; make a new code to let more join.' :
                      className(id) + ' has no code to stop.');
    });
}

// The page asks its own origin whether a class server is there; a page opened from disk or
// from a plain web server has none and shows no sign-in.
function startServer() {
    if (!/^https?:$/.test(location.protocol)) return;
    $('sign-in').addEventListener('submit', signIn);
    $('sign-out').addEventListener('click', signOut);
    $('server-read').addEventListener('click', function () { readClass(false); });
    $('server-class').addEventListener('change', function () { chooseClass(Number($('server-class').value)); });
    $('code-new').addEventListener('click', newCode);
    $('code-revoke').addEventListener('click', revokeCode);
    $('list-server').addEventListener('change', function () { if (classList) makeClassList(); });
    api('GET', '').then(function (reply) {
        if (reply.status === 0) {
            $('server').hidden = false;
            showSignIn();
            serverMessage('error', NOT_REACHED);
            return;
        }
        if (reply.status !== 200 || !reply.data || reply.data.server !== 'shardmine-classd') return;
        $('server').hidden = false;
        // A session of before (the cookie) goes on; otherwise the sign-in.
        api('GET', '/teacher/classes').then(function (list) {
            if (list.status === 200 && list.data && Array.isArray(list.data.classes)) {
                showClasses(list.data.classes, '');
            } else {
                showSignIn();
                if (list.status !== 401) serverMessage('error', problemOf(list));
            }
        });
    });
}

// ---------------------------------------------------------------------------------------------
// Wiring

function showTab(id) {
    ['class', 'set', 'list'].forEach(function (t) {
        $(t).hidden = t !== id;
        $('tab-' + t).setAttribute('aria-selected', String(t === id));
    });
    $('address-bar').hidden = id === 'class';
}

function start() {
    ['class', 'set', 'list'].forEach(function (t) {
        $('tab-' + t).addEventListener('click', function () { showTab(t); });
    });
    var drop = $('drop');
    ['dragenter', 'dragover'].forEach(function (e) {
        drop.addEventListener(e, function (ev) { ev.preventDefault(); drop.classList.add('over'); });
    });
    ['dragleave', 'drop'].forEach(function (e) {
        drop.addEventListener(e, function () { drop.classList.remove('over'); });
    });
    drop.addEventListener('drop', function (ev) {
        ev.preventDefault();
        readFiles(ev.dataTransfer.files);
    });
    // A file dropped beside the box is read too, never opened in place of the page.
    window.addEventListener('dragover', function (ev) { ev.preventDefault(); });
    window.addEventListener('drop', function (ev) { ev.preventDefault(); if (ev.target !== drop) readFiles(ev.dataTransfer.files); });
    $('progress-files').addEventListener('change', function (ev) { readFiles(ev.target.files); ev.target.value = ''; });
    $('topic-pick').addEventListener('change', renderGrid);
    $('csv').addEventListener('click', function () { download('shardmine-class.csv', 'text/csv;charset=utf-8', [classCsv()]); });
    $('print-all').addEventListener('click', function () { printReports(sortedPupils()); });
    $('clear').addEventListener('click', function () {
        pupils = {};
        filesRead = [];
        showMessage($('class-message'), 'ok', '');
        render();
    });

    if (/^https?:$/.test(location.protocol)) {
        $('game-address').value = new URL('./', location.href).href;
    }
    fillTopics($('set-topic'));
    renderObjectives();
    $('set-topic').addEventListener('change', function () { renderObjectives(); updateSet(); });
    $('set-form').addEventListener('input', updateSet);
    $('set-form').addEventListener('change', updateSet);
    $('game-address').addEventListener('input', function () { updateSet(); if (classList) makeClassList(); });
    $('set-copy').addEventListener('click', function () { copy($('set-link')); });
    $('set-save').addEventListener('click', function () {
        var set = currentSet();
        download(fileName(set.name, '.shardmine-set.json'), 'application/json', [JSON.stringify(set, null, 2) + '\n']);
    });
    updateSet();
    $('list-make').addEventListener('click', makeClassList);
    $('list-copy').addEventListener('click', function () { copy($('list-link')); });
    $('list-save').addEventListener('click', function () {
        if (classList) download('shardmine-class-list.json', 'application/json', [JSON.stringify(classList, null, 2) + '\n']);
    });
    startServer();
}

// For the browser tests and anyone curious in the console: the class as read.
window.ShardMineTeacher = { classCsv: classCsv, readProgress: readProgress, pupils: function () { return pupils; } };

start();
})();
