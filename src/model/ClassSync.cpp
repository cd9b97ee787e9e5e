/*
 * Works through a queue of pupils, one progress request at a time, where each reply starts the
 * next step. pupilChanged() fills the queue, syncNow() starts a round, and sendNext() takes the
 * first pupil until none is left, then sets the timer for the next round. The revision last seen
 * for a pupil goes out with its write, so the server can tell a stale one. A failure leaves the
 * pupil queued and sets the same timer to a growing delay; a 401 drops the token, which stops the
 * sending until join() gets another.
 */
#include "model/ClassSync.h"

#include <algorithm>

#include "engine/util/JsonNesting.h"
#include "engine/util/Log.h"

using nlohmann::json;

namespace {

constexpr const char* NOT_JOINED_MESSAGE =
    "This computer is no longer joined to the class. Ask your teacher for the class code.";
constexpr const char* NO_SERVER_MESSAGE =
    "The class server cannot be reached. Check the address and the connection, and try again.";
constexpr const char* NEWER_COPY_MESSAGE =
    "The class server holds a copy of a pupil's progress this Shard Mine cannot read (made by a "
    "newer version?). It is left as it is; update Shard Mine.";
constexpr size_t MAX_REPLY_DEPTH = 64;

// A reply is parsed only when it is nested no deeper than any answer of ours could be: a
// garbage reply of a million "[" would otherwise take the parser's stack.
json parseReply(const std::string& body) {
    // Too deep a body and one that is not JSON both come back as a discarded value, which is no
    // object, so callers need just one check and no exception handling.
    if (eng::jsonNestsDeeperThan(body, MAX_REPLY_DEPTH)) {
        return json(json::value_t::discarded);
    }
    return json::parse(body, nullptr, false);
}

// Gives nothing unless the reply is an object with a whole, non-negative revision; a missing one,
// -1, 2.5 or "3" all count as no revision, and the caller then treats the reply as garbled.
std::optional<int64_t> revisionOf(const json& reply) {
    if (!reply.is_object()) {
        return std::nullopt;
    }
    auto it = reply.find("revision");
    if (it == reply.end() || !it->is_number_integer() || it->get<int64_t>() < 0) {
        return std::nullopt;
    }
    return it->get<int64_t>();
}

// The server's sentence for a person, when it gave a plain one.
std::string sentenceOf(const json& reply, const std::string& otherwise) {
    if (reply.is_object()) {
        auto it = reply.find("message");
        if (it != reply.end() && it->is_string()) {
            const auto& s = it->get_ref<const std::string&>();
            // The cast keeps the bytes of accented letters, which are negative where char is
            // signed, from being taken for control characters.
            if (!s.empty() && s.size() <= 300 && std::none_of(s.begin(), s.end(), [](char c) {
                    return static_cast<unsigned char>(c) < 0x20;
                })) {
                return s;
            }
        }
    }
    return otherwise;
}

// Percent-encodes each byte outside the unreserved URL characters, so a pupil's key stays one path
// segment: "a b/c" becomes "a%20b%2Fc". The loop variable must be unsigned, or a byte above 0x7F
// could give a negative index into hex.
std::string pathSegment(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Requires a scheme in lower case and refuses spaces, control characters, quotes and backslashes,
// as request URLs are made by appending a path to this text.
bool isServerAddress(const std::string& address) {
    return (address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0) &&
           address.size() <= 300 && std::none_of(address.begin(), address.end(), [](char c) {
               return static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\\';
           });
}

}  // namespace

ClassSync::ClassSync(eng::Host& host, SyncDocuments& documents,
                     std::function<void(const json&)> persist)
    : _host(host), _documents(documents), _persist(std::move(persist)) {}

// The callbacks hold their own share of the flag, so it outlives this object and they can test it
// before touching any member.
ClassSync::~ClassSync() {
    *_alive = false;
    if (_timerSet) {
        _host.clearTimeout(_timer);
    }
}

void ClassSync::restore(const json& saved) {
    if (!saved.is_object()) {
        return;
    }
    auto text = [&](const char* name) {
        auto it = saved.find(name);
        return it != saved.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The address is checked before any field is set: without a usable server the token, revisions
    // and queue mean nothing, and the state stays as it was.
    std::string server = text("server");
    if (!isServerAddress(server)) {
        return;
    }
    _server = server;
    _token = text("token");
    _className = text("className");
    if (auto it = saved.find("revisions"); it != saved.end() && it->is_object()) {
        for (const auto& [pupil, rev] : it->items()) {
            // A damaged entry is skipped alone; that pupil's next write then goes out with
            // revision 0.
            if (rev.is_number_integer() && rev.get<int64_t>() >= 0) {
                _revisions[pupil] = rev.get<int64_t>();
            }
        }
    }
    if (auto it = saved.find("queue"); it != saved.end() && it->is_array()) {
        for (const auto& pupil : *it) {
            if (pupil.is_string()) {
                _queue.insert(pupil.get<std::string>());
            }
        }
    }
    // Only the state is set here; nothing is sent until syncNow() or syncAll() is called.
    setState(_token.empty() ? State::NOT_JOINED
                            : (_queue.empty() ? State::SYNCED : State::WAITING));
}

json ClassSync::saved() const {
    // Made an object explicitly, so that having no revisions is saved as {} and not as null.
    json revisions = json::object();
    for (const auto& [pupil, rev] : _revisions) {
        revisions[pupil] = rev;
    }
    return {{"server", _server},
            {"token", _token},
            {"className", _className},
            {"revisions", revisions},
            {"queue", json(std::vector<std::string>(_queue.begin(), _queue.end()))}};
}

void ClassSync::setServer(const std::string& address) {
    std::string trimmed = address;
    // Slashes at the end are cut because the request paths begin with one, and so that the same
    // address typed with a slash does not count as a new server and lose the token.
    while (!trimmed.empty() && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    if (!isServerAddress(trimmed) || trimmed == _server) {
        return;
    }
    _server = trimmed;
    _token.clear();
    _className.clear();
    // Revisions are counted by each server for itself, so the old numbers say nothing to the new
    // one. The queue is kept: its pupils still have to be sent.
    _revisions.clear();
    setState(State::NOT_JOINED);
    _persist(saved());
}

// Without a server, done is called before this returns; otherwise it is called from the reply,
// unless this object is gone by then.
void ClassSync::join(const std::string& code, std::function<void(const std::string&)> done) {
    if (_server.empty()) {
        done(NO_SERVER_MESSAGE);
        return;
    }
    eng::HttpRequest request;
    request.method = "POST";
    request.url = _server + "/api/v1/join";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = json{{"code", code}, {"device", "Shard Mine"}}.dump();
    request.timeoutMs = REQUEST_TIMEOUT_MS;
    auto alive = _alive;
    _host.httpSend(request, [this, alive, done = std::move(done)](eng::HttpResponse reply) {
        if (!*alive) {
            return;
        }
        json body = parseReply(reply.body);
        if (reply.status == 201 && body.is_object() && body.value("token", "").size() > 10) {
            _token = body["token"].get<std::string>();
            if (body.contains("class") && body["class"].is_object()) {
                _className = body["class"].value("name", "");
            }
            // With no revisions known, every pupil's first write goes out with revision 0, and a
            // copy the server already holds comes back as a 409 to be merged.
            _revisions.clear();
            // The token is stored before done is told of the success, and syncAll() comes last
            // because it needs the token to send.
            _persist(saved());
            done("");
            syncAll();
            return;
        }
        // Status 0 means that no reply came, so there is no server sentence to look for.
        done(reply.status == 0 ? NO_SERVER_MESSAGE : sentenceOf(body, NO_SERVER_MESSAGE));
    });
}

void ClassSync::pupilChanged(const std::string& pupil) {
    if (_server.empty() || pupil.empty()) {
        return;
    }
    // Counted even when the pupil is queued already, since that is how onReply() notices a change
    // made during a write. The count is not part of saved(), so only a new queue entry needs
    // storing.
    ++_generations[pupil];
    if (_queue.insert(pupil).second) {
        _persist(saved());
    }
    // Only SYNCED gives way to WAITING; OFFLINE and NOT_JOINED tell more and stay until a reply or
    // a join changes them.
    if (_state == State::SYNCED) {
        setState(State::WAITING);
    }
}

void ClassSync::syncAll() {
    if (_server.empty()) {
        return;
    }
    for (const std::string& pupil : _documents.pupils()) {
        pupilChanged(pupil);
    }
    syncNow();
}

void ClassSync::syncNow() {
    // A round under way needs no second start: its reply handler calls sendNext(), which also
    // reaches pupils queued in the meantime.
    if (_server.empty() || _token.empty() || _inFlight) {
        return;
    }
    sendNext();
}

bool ClassSync::takeOfflineNotice() {
    bool notice = _offlineNotice;
    _offlineNotice = false;
    return notice;
}

void ClassSync::schedule(double ms) {
    // There is one timer for both the regular round and retries, so setting it replaces the
    // earlier one.
    if (_timerSet) {
        _host.clearTimeout(_timer);
    }
    _timerSet = true;
    auto alive = _alive;
    _timer = _host.setTimeout(ms, [this, alive] {
        if (!*alive) {
            return;
        }
        // The timer has fired and its id is spent; cleared first, because syncNow() may schedule
        // again.
        _timerSet = false;
        syncNow();
    });
}

std::string ClassSync::recordUrl(const std::string& pupil) const {
    return _server + "/api/v1/pupils/" + pathSegment(pupil) + "/records/progress";
}

void ClassSync::sendNext() {
    // An empty queue ends the round: the retry delay goes back to 15 seconds and the next round
    // comes in three minutes.
    if (_queue.empty()) {
        _retryMs = FIRST_RETRY_MS;
        setState(State::SYNCED);
        schedule(PERIOD_MS);
        return;
    }
    // OFFLINE is kept while a retry is on its way. Switching to WAITING would make the next
    // failure look like a new one and raise the offline notice again.
    setState(_state == State::OFFLINE ? State::OFFLINE : State::WAITING);
    sendPupil(*_queue.begin(), 0);
}

void ClassSync::sendPupil(const std::string& pupil, int merges) {
    // Read afresh at each call, so the write that follows a 409 carries the merged progress.
    json document = _documents.document(pupil);
    if (document.empty()) {
        fetchPupil(pupil);
        return;
    }
    eng::HttpRequest request;
    request.method = "PUT";
    request.url = recordUrl(pupil);
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + _token}};
    auto known = _revisions.find(pupil);
    request.body = json{
        {"revision", known == _revisions.end() ? 0 : known->second},
        {"document",
         document}}.dump();
    request.timeoutMs = REQUEST_TIMEOUT_MS;
    _inFlight = true;
    // Remembers which change this write contains. If it is 3 here and pupilChanged() makes it 4
    // before the reply, onReply() leaves the pupil queued and the newer progress is sent too.
    uint64_t generation = _generations[pupil];
    auto alive = _alive;
    // The pupil is captured as a copy: the argument may refer to the queue's own element, which
    // onReply() erases.
    _host.httpSend(request, [this, alive, pupil, merges, generation](eng::HttpResponse reply) {
        if (*alive) {
            onReply(pupil, merges, generation, reply);
        }
    });
}

void ClassSync::fetchPupil(const std::string& pupil) {
    // Nothing of the pupil on this device yet (picked here for the first time): there is
    // nothing to send, only the server's copy to fetch.
    eng::HttpRequest request;
    request.url = recordUrl(pupil);
    request.headers = {{"Authorization", "Bearer " + _token}};
    request.timeoutMs = REQUEST_TIMEOUT_MS;
    _inFlight = true;
    auto alive = _alive;
    _host.httpSend(request, [this, alive, pupil](eng::HttpResponse reply) {
        if (!*alive) {
            return;
        }
        _inFlight = false;
        json body = parseReply(reply.body);
        auto revision = revisionOf(body);
        // A 404 is a good answer too: the server has no copy, so there is nothing to merge and the
        // pupil leaves the queue. A 200 without a valid revision and document falls through to the
        // offline case.
        if (reply.status == 404 || (reply.status == 200 && revision && body.contains("document") &&
                                    body["document"].is_object())) {
            if (reply.status == 200) {
                if (_documents.mergeIn(pupil, body["document"])) {
                    // Recorded only once the copy is merged in, so the next write builds on
                    // progress this device really has.
                    _revisions[pupil] = *revision;
                } else {
                    _message = NEWER_COPY_MESSAGE;
                }
            }
            _queue.erase(pupil);
            _persist(saved());
            _retryMs = FIRST_RETRY_MS;
            sendNext();
            return;
        }
        if (reply.status == 401) {
            _message = sentenceOf(body, NOT_JOINED_MESSAGE);
            // Without a token syncNow() does nothing, so no retry is scheduled. The queue is kept
            // and goes out after the next join.
            _token.clear();
            _persist(saved());
            setState(State::NOT_JOINED);
            return;
        }
        wentOffline();
    });
}

void ClassSync::onReply(const std::string& pupil, int merges, uint64_t generation,
                        const eng::HttpResponse& reply) {
    _inFlight = false;
    json body = parseReply(reply.body);
    if (reply.status == 200 && revisionOf(body)) {
        _revisions[pupil] = *revisionOf(body);
        // Changed again while the write was on the way: it stays queued for the next round.
        if (_generations[pupil] == generation) {
            _queue.erase(pupil);
        }
        _persist(saved());
        if (_state == State::OFFLINE || _state == State::NOT_JOINED) {
            _message.clear();
        }
        _retryMs = FIRST_RETRY_MS;
        // Leaves OFFLINE before sendNext(), which would otherwise keep that state while pupils
        // remain.
        setState(State::WAITING);
        sendNext();
        return;
    }
    if (reply.status == 409 && revisionOf(body) && body.contains("document")) {
        // Another device wrote first: merge its copy in, send the merge on its revision.
        const json& theirs = body["document"];
        // When the copy cannot be merged, its revision is not recorded, so a later write still
        // goes out on the old one instead of claiming to include that copy.
        if (theirs.is_object() && !_documents.mergeIn(pupil, theirs)) {
            eng::log::warning("class sync: the server's copy of a pupil's progress cannot be read");
            _message = NEWER_COPY_MESSAGE;
            _queue.erase(pupil);
            _persist(saved());
            sendNext();
            return;
        }
        _revisions[pupil] = *revisionOf(body);
        _persist(saved());
        // merges counts the 409s before this one, starting at 0: the first four are each followed
        // by another write, and the fifth, with merges at 4, waits for the retry timer.
        if (merges + 1 >= MAX_MERGES) {
            // Someone keeps writing: wait a while rather than race them.
            wentOffline();
            return;
        }
        sendPupil(pupil, merges + 1);
        return;
    }
    if (reply.status == 401) {
        _message = sentenceOf(body, NOT_JOINED_MESSAGE);
        _token.clear();
        _persist(saved());
        setState(State::NOT_JOINED);
        return;
    }
    if (reply.status == 400 || reply.status == 413 || reply.status == 507) {
        // The server will never take this copy (too large, a class full): keep it on the
        // device, and go on with the others.
        eng::log::warning("class sync: the class server refused a pupil's progress (HTTP " +
                          std::to_string(reply.status) + ")");
        // Its revision stays as it was; the pupil is tried again when its progress next changes or
        // syncAll() queues everyone.
        _queue.erase(pupil);
        _persist(saved());
        sendNext();
        return;
    }
    // No reply, a cut or garbled one, a server or database that is down.
    wentOffline();
}

void ClassSync::wentOffline() {
    // The notice and message are set only on the way into OFFLINE, and before setState() announces
    // it, so a listener finds them in place.
    if (_state != State::OFFLINE) {
        _offlineNotice = true;
        _message = OFFLINE_MESSAGE;
    }
    setState(State::OFFLINE);
    schedule(_retryMs);
    // Doubled after use: failures in a row wait 15, 30, 60 and 120 seconds, then 180 each time, as
    // 240 is cut to PERIOD_MS.
    _retryMs = std::min(PERIOD_MS, _retryMs * 2);
}

void ClassSync::setState(State state) {
    // Setting the same state again announces nothing, so callers need not compare first.
    if (state == _state) {
        return;
    }
    _state = state;
    if (state == State::SYNCED) {
        _message.clear();
    }
    BaseModel::changed(KEY);
}
