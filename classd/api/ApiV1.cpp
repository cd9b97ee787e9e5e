/*
 * Turns requests under /api/v1 into calls on the class store. install binds each path to a handler
 * behind one exception guard. Handlers for devices first resolve a bearer token to a class; those
 * for a signed-in teacher resolve the session cookie and, where the path holds a class id, check
 * ownership. These helpers, like body, send the refusal themselves and return empty, so the
 * handler must then return without answering again. Writes carry a revision and get 409 with the
 * current document when the store did not write them. Tokens and class codes reach the store only
 * as digests.
 */
#include "classd/api/ApiV1.h"

#include <iostream>

#include "classd/auth/Secrets.h"
#include "classd/http/JsonInput.h"

namespace classd {

using nlohmann::json;

namespace {

// dump throws on text that is not valid UTF-8. Inside a handler the guard in install catches that
// and replaces the status set here with 500.
void sendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(), "application/json");
}

// The stored body is text, so it is parsed to nest as JSON instead of going out as a quoted
// string. A body that does not parse throws and ends as a 500.
json documentOf(const Revisioned& r) {
    return {{"revision", r.revision}, {"document", json::parse(r.body)}};
}

json recordsOf(const std::vector<RecordRow>& rows) {
    // Starting from an explicit array makes no rows come out as [] and not as null.
    json out = json::array();
    for (const RecordRow& row : rows) {
        out.push_back({{"pupil", row.pupil},
                       {"kind", row.kind},
                       {"revision", row.revision},
                       {"updated", row.updatedAt},
                       {"document", json::parse(row.body)}});
    }
    return out;
}

std::optional<std::string> bearerToken(const httplib::Request& req) {
    const std::string& auth = req.get_header_value("Authorization");
    constexpr std::string_view kPrefix = "Bearer ";
    // The first test also refuses a bare "Bearer " with nothing after it, so a returned token is
    // never empty. The 200 counts the whole header: with the 7 characters of the prefix, a token
    // may have up to 193.
    if (auth.size() <= kPrefix.size() || auth.size() > 200 ||
        auth.compare(0, kPrefix.size(), kPrefix) != 0) {
        return std::nullopt;
    }
    return auth.substr(kPrefix.size());
}

// Walks the header part by part and returns the first cookie of that name. With "a=1; b=2" and
// name "b", the first part is "a=1", pos moves from 0 to 4, the next part " b=2" loses its space
// and "2" is returned. The value may be empty.
std::optional<std::string> cookieValue(const httplib::Request& req, const std::string& name) {
    const std::string& header = req.get_header_value("Cookie");
    if (header.size() > 4096) {
        return std::nullopt;
    }
    size_t pos = 0;
    while (pos < header.size()) {
        size_t end = header.find(';', pos);
        if (end == std::string::npos) {
            end = header.size();
        }
        std::string_view part = std::string_view(header).substr(pos, end - pos);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        // The size must be tested first, as it keeps part[name.size()] in range. The '=' test
        // stops a longer name that merely begins with this one from matching.
        if (part.size() > name.size() && part.substr(0, name.size()) == name &&
            part[name.size()] == '=') {
            return std::string(part.substr(name.size() + 1));
        }
        pos = end + 1;
    }
    return std::nullopt;
}

// Only the start is compared, so "application/json; charset=utf-8" passes too. The comparison is
// case-sensitive, and a missing header fails it.
bool isJsonRequest(const httplib::Request& req) {
    const std::string& type = req.get_header_value("Content-Type");
    return type.rfind("application/json", 0) == 0;
}

// Eighteen digits are at most 999999999999999999, which fits in 64 signed bits, so the sum below
// cannot overflow. "407" builds up as 4, 40, 407; a sign, a space or another character gives
// nothing.
std::optional<std::int64_t> classIdOf(const std::string& text) {
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

void sendError(httplib::Response& res, int status, const std::string& code,
               const std::string& message) {
    sendJson(res, status, {{"error", code}, {"message", message}});
}

// Sign-ins are counted twice with the same numbers but in separate tables: signIns_ by client
// address, signInsPerLogin_ by the name typed. The store is held by reference and must outlive
// this object.
ApiV1::ApiV1(ClassStore& store, Limits limits, bool trustProxy)
    : store_(store),
      limits_(limits),
      trustProxy_(trustProxy),
      joins_(limits.joinBurst, limits.joinRefill),
      signIns_(limits.signInBurst, limits.signInRefill),
      signInsPerLogin_(limits.signInBurst, limits.signInRefill) {}

// The handlers keep a pointer to this object, so it must live as long as the server may call them.
void ApiV1::install(httplib::Server& server) {
    // Every handler through one guard: a database that is down answers 503 (the devices keep
    // their queue), anything unforeseen 500, and neither shows what went wrong inside.
    auto route = [this](void (ApiV1::*handler)(const Req&, Res&)) {
        return [this, handler](const Req& req, Res& res) {
            // The specific catches must stay above std::exception, from which pqxx::sql_error
            // derives; otherwise the general one would take its errors and the SQL state would not
            // be logged. The log gets that state but not the error's text.
            try {
                (this->*handler)(req, res);
            } catch (const DatabaseUnavailable&) {
                res.set_header("Retry-After", "30");
                sendError(res, 503, "unavailable",
                          "The class server cannot reach its database just now. Your progress "
                          "is kept on this device and sent later.");
            } catch (const pqxx::sql_error& e) {
                std::cerr << "classd: database error " << e.sqlstate() << "\n";
                sendError(res, 500, "internal", "The class server failed; try again later.");
            } catch (const std::exception& e) {
                std::cerr << "classd: request failed\n";
                sendError(res, 500, "internal", "The class server failed; try again later.");
            }
        };
    };
    // The groups in these patterns are what handlers read from req.matches: 1 is the pupil, 2 the
    // kind, and 0 would be the whole path. A kind is a letter and up to 31 more characters, 32 in
    // all.
    const std::string pupil = "/api/v1/pupils/([^/]+)/records";
    const std::string kind = "/([a-z][a-z0-9-]{0,31})";
    server.Get("/api/v1", route(&ApiV1::info));
    server.Post("/api/v1/join", route(&ApiV1::join));
    server.Get("/api/v1/class", route(&ApiV1::classForDevice));
    server.Get(pupil, route(&ApiV1::pupilRecords));
    server.Get(pupil + kind, route(&ApiV1::getRecord));
    server.Put(pupil + kind, route(&ApiV1::putRecord));
    server.Post("/api/v1/session", route(&ApiV1::signIn));
    server.Delete("/api/v1/session", route(&ApiV1::signOut));
    server.Get("/api/v1/teacher/classes", route(&ApiV1::teacherClasses));
    server.Post("/api/v1/teacher/classes", route(&ApiV1::addClass));
    server.Get("/api/v1/teacher/classes/([0-9]{1,18})", route(&ApiV1::wholeClass));
    server.Post("/api/v1/teacher/classes/([0-9]{1,18})/code", route(&ApiV1::newCode));
    server.Delete("/api/v1/teacher/classes/([0-9]{1,18})/code", route(&ApiV1::revokeCode));
    server.Delete("/api/v1/teacher/classes/([0-9]{1,18})/devices", route(&ApiV1::revokeDevices));
    // The alternation is the only check on the document's name: putClassDocument hands matches[2]
    // to the store as it stands.
    server.Put("/api/v1/teacher/classes/([0-9]{1,18})/(class-list|sets)",
               route(&ApiV1::putClassDocument));
}

// Gives the key under which the rate limiters count a client. The forwarded header is believed
// only on a loopback connection, since anyone connecting directly could write what they like in
// it.
std::string ApiV1::clientKey(const Req& req) const {
    if (trustProxy_ && (req.remote_addr == "127.0.0.1" || req.remote_addr == "::1")) {
        // nginx appends the address it saw last.
        std::string forwarded = req.get_header_value("X-Forwarded-For");
        // Only the last entry counts, because earlier ones may come from the client itself: "a, b"
        // gives "b". An empty entry or one over 64 characters falls back to the connection's
        // address.
        size_t comma = forwarded.rfind(',');
        std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
        while (!last.empty() && last.front() == ' ') {
            last.erase(0, 1);
        }
        if (!last.empty() && last.size() <= 64) {
            return last;
        }
    }
    return req.remote_addr;
}

// Checks the type, then the size, then the form, so an oversized body is refused with 413 before
// any parsing. On an empty result the answer is already set.
std::optional<nlohmann::json> ApiV1::body(const Req& req, Res& res, size_t maxBytes) {
    if (!isJsonRequest(req)) {
        sendError(res, 415, "not-json", "Send the request as application/json.");
        return std::nullopt;
    }
    if (req.body.size() > maxBytes) {
        sendError(res, 413, "too-large",
                  "The request is larger than the class server takes (" + std::to_string(maxBytes) +
                      " bytes).");
        return std::nullopt;
    }
    std::string error;
    auto parsed = JsonInput::parseObject(req.body, maxBytes, limits_.maxDepth, error);
    if (!parsed) {
        sendError(res, 400, "bad-body", "The request is not in the expected form: " + error + ".");
    }
    return parsed;
}

// A missing header, a malformed one and a token the store does not know all get the same 401.
// Callers must return at once when this is empty.
std::optional<ClassInfo> ApiV1::device(const Req& req, Res& res) {
    auto token = bearerToken(req);
    std::optional<ClassInfo> info;
    if (token) {
        info = store_.deviceClass(digestOf(*token));
    }
    if (!info) {
        sendError(res, 401, "not-joined",
                  "This device is not joined to a class (or the teacher has removed it). Ask "
                  "your teacher for the class code and join again.");
    }
    return info;
}

std::optional<std::int64_t> ApiV1::teacher(const Req& req, Res& res) {
    auto token = cookieValue(req, kSessionCookie);
    std::optional<std::int64_t> id;
    if (token && token->size() <= 100) {
        id = store_.sessionTeacher(digestOf(*token));
    }
    if (!id) {
        // The wording depends on whether a session cookie was sent at all; one over 100 characters
        // is not looked up but still counts as sent.
        sendError(
            res, 401, "signed-out",
            token ? "Your session has ended. Please sign in again." : "Please sign in first.");
    }
    return id;
}

// Exactly one refusal is sent on failure: 401 from teacher, or 404 from ownedClass, which runs
// only once the teacher is known.
std::optional<std::int64_t> ApiV1::teachersClass(const Req& req, Res& res) {
    auto id = teacher(req, res);
    return id ? ownedClass(req, res, *id) : std::nullopt;
}

// Needs a route whose first group is the class id. The id is tested before the store is asked, so
// *id is never read when empty.
std::optional<std::int64_t> ApiV1::ownedClass(const Req& req, Res& res, std::int64_t teacherId) {
    auto id = classIdOf(req.matches[1]);
    // Another teacher's class and no class answer alike: nothing tells which classes exist.
    if (!id || !store_.teacherOwns(teacherId, *id)) {
        sendError(res, 404, "no-class", "There is no such class among yours.");
        return std::nullopt;
    }
    return id;
}

void ApiV1::info(const Req&, Res& res) {
    sendJson(res, 200,
             {{"server", "shardmine-classd"}, {"api", 1}, {"version", SHARDMINE_VERSION_CLASSD}});
}

void ApiV1::join(const Req& req, Res& res) {
    // The try is counted before the body is read, so malformed requests use up the allowance as
    // well.
    if (!joins_.allow(clientKey(req))) {
        res.set_header("Retry-After", "60");
        sendError(res, 429, "too-many",
                  "Too many tries to join from here. Wait a minute and try again.");
        return;
    }
    auto in = body(req, res, limits_.maxSmallBodyBytes);
    if (!in) {
        return;
    }
    auto typed = JsonInput::stringField(*in, "code", 64);
    // newCode digests the same canonical form, and the two must stay alike or no typed code would
    // match. A missing code becomes empty, skips the store and gets the same 403 as a wrong one.
    std::string code = typed ? canonicalClassCode(*typed) : "";
    std::string label = JsonInput::stringField(*in, "device", 64).value_or("");
    std::optional<ClassInfo> info;
    std::string token;
    if (!code.empty()) {
        token = newToken();
        info = store_.joinWithCode(digestOf(code), digestOf(token), label);
    }
    if (!info) {
        sendError(res, 403, "unknown-code",
                  "This class code is not right, or the teacher has replaced it. Check the "
                  "code or ask your teacher for the current one.");
        return;
    }
    // The device gets its token in plain form here and nowhere else, as the store was given only
    // the digest.
    sendJson(res, 201, {{"token", token}, {"class", {{"id", info->id}, {"name", info->name}}}});
}

void ApiV1::classForDevice(const Req& req, Res& res) {
    auto info = device(req, res);
    if (!info) {
        return;
    }
    sendJson(res, 200,
             {{"class", {{"id", info->id}, {"name", info->name}}},
              {"classList", documentOf(store_.classDocument(info->id, "class-list"))},
              {"sets", documentOf(store_.classDocument(info->id, "sets"))}});
}

void ApiV1::pupilRecords(const Req& req, Res& res) {
    auto info = device(req, res);
    if (!info) {
        return;
    }
    // The match converts to a temporary string, which this const reference keeps alive until the
    // handler ends.
    const std::string& pupil = req.matches[1];
    if (!isPupilName(pupil)) {
        sendError(res, 400, "bad-pupil", "That is not a pupil's name from a class list.");
        return;
    }
    sendJson(res, 200,
             {{"pupil", pupil}, {"records", recordsOf(store_.pupilRecords(info->id, pupil))}});
}

void ApiV1::getRecord(const Req& req, Res& res) {
    auto info = device(req, res);
    if (!info) {
        return;
    }
    const std::string& pupil = req.matches[1];
    if (!isPupilName(pupil)) {
        sendError(res, 400, "bad-pupil", "That is not a pupil's name from a class list.");
        return;
    }
    Revisioned r = store_.record(info->id, pupil, req.matches[2]);
    // Revision 0 is how the store's result says that there is no record, so it must not be used
    // for a real one.
    if (r.revision == 0) {
        sendError(res, 404, "no-record", "The class server has no such record yet.");
        return;
    }
    sendJson(res, 200, documentOf(r));
}

// Saves a record against the revision the device sends. The token, the name and the kind are
// checked before the body is parsed, and the class comes from the token, not from the request, so
// a device cannot name another class.
void ApiV1::putRecord(const Req& req, Res& res) {
    auto info = device(req, res);
    if (!info) {
        return;
    }
    const std::string& pupil = req.matches[1];
    const std::string& kind = req.matches[2];
    if (!isPupilName(pupil) || !isRecordKind(kind)) {
        sendError(res, 400, "bad-pupil", "That is not a pupil's name from a class list.");
        return;
    }
    auto in = body(req, res, limits_.maxRecordBytes);
    if (!in) {
        return;
    }
    auto revision = JsonInput::revisionField(*in);
    auto doc = in->find("document");
    // The order matters: doc may be dereferenced only after it is known not to be the end.
    if (!revision || doc == in->end() || !doc->is_object()) {
        sendError(res, 400, "bad-body",
                  "A record is sent as {\"revision\": N, \"document\": {...}}.");
        return;
    }
    // The document is written out anew by dump, so the store gets compact JSON with sorted keys
    // and not the bytes the device sent.
    WriteResult w =
        store_.putRecord(info->id, pupil, kind, *revision, doc->dump(), limits_.maxRecordsPerClass);
    // This has to come before the test of written, which treats whatever was not written as stale
    // and would answer 409.
    if (w.full) {
        sendError(res, 507, "class-full", "The class holds as many records as it may.");
        return;
    }
    if (!w.written) {
        // The refusal carries the current revision and document beside the error, so the device
        // can merge and send again without another read.
        json out = documentOf(w.current);
        out["error"] = "stale";
        out["message"] = "The record changed on the class server; merge and send again.";
        sendJson(res, 409, out);
        return;
    }
    sendJson(res, 200, {{"revision", w.current.revision}});
}

// Two limits apply in turn: by client before the body is read, then by login once it is known. The
// second holds tries on one login together even when they come from many addresses. Successful
// sign-ins use up both allowances too.
void ApiV1::signIn(const Req& req, Res& res) {
    auto tooMany = [&res] {
        // With the default refill of 6000 ms, 60 seconds bring back 10 tries, the whole default
        // burst.
        res.set_header("Retry-After", "60");
        sendError(res, 429, "too-many", "Too many sign-in tries. Wait a minute and try again.");
    };
    if (!signIns_.allow(clientKey(req))) {
        tooMany();
        return;
    }
    auto in = body(req, res, limits_.maxSmallBodyBytes);
    if (!in) {
        return;
    }
    auto login = JsonInput::stringField(*in, "login", 128);
    auto password = JsonInput::stringField(*in, "password", 1024);
    if (!login || !password) {
        sendError(res, 400, "bad-body", "Sign in with a name and a password.");
        return;
    }
    if (!signInsPerLogin_.allow(*login)) {
        tooMany();
        return;
    }
    auto found = store_.teacherByLogin(*login);
    // An unknown name costs the same time as a wrong password.
    bool ok = verifyPassword(found ? found->passwordHash : dummyPasswordHash(), *password);
    // found is tested as well as ok, so the check against the dummy hash can never let anyone in.
    // Both failures get one message, which does not tell whether the name exists.
    if (!found || !ok) {
        sendError(res, 401, "wrong-sign-in", "The name or the password is not right.");
        return;
    }
    std::string token = newToken();
    // The session is stored before the cookie is set, so a store that throws leaves no cookie for
    // a session that was not saved.
    store_.addSession(digestOf(token), found->id, limits_.sessionSeconds);
    // Max-Age is the same number the store gets, by default 43200 seconds. HttpOnly keeps the
    // token from page scripts, and SameSite=Strict keeps browsers from sending it with requests
    // started by other sites.
    res.set_header("Set-Cookie",
                   std::string(kSessionCookie) + "=" + token +
                       "; Path=/api/; Max-Age=" + std::to_string(limits_.sessionSeconds) +
                       "; HttpOnly; Secure; SameSite=Strict");
    sendJson(res, 200, {{"login", *login}});
}

// Answers 204 whether or not there was a session, so signing out twice does no harm.
void ApiV1::signOut(const Req& req, Res& res) {
    if (auto token = cookieValue(req, kSessionCookie); token && token->size() <= 100) {
        store_.removeSession(digestOf(*token));
    }
    // A browser drops the cookie only if name and path are those it was set with, so Path must
    // stay the same as in signIn.
    res.set_header("Set-Cookie", std::string(kSessionCookie) +
                                     "=; Path=/api/; Max-Age=0; HttpOnly; Secure; SameSite=Strict");
    res.status = 204;
}

void ApiV1::teacherClasses(const Req& req, Res& res) {
    auto id = teacher(req, res);
    if (!id) {
        return;
    }
    json classes = json::array();
    for (const ClassInfo& c : store_.classesOf(*id)) {
        classes.push_back({{"id", c.id}, {"name", c.name}});
    }
    sendJson(res, 200, {{"classes", classes}});
}

void ApiV1::addClass(const Req& req, Res& res) {
    auto id = teacher(req, res);
    if (!id) {
        return;
    }
    auto in = body(req, res, limits_.maxSmallBodyBytes);
    if (!in) {
        return;
    }
    auto name = JsonInput::stringField(*in, "name", 100);
    if (!name || name->empty()) {
        sendError(res, 400, "bad-body", "A class needs a name of up to 100 characters.");
        return;
    }
    // The id returned here is the one the other class routes expect in their path.
    std::int64_t classId = store_.addClass(*id, *name);
    sendJson(res, 201, {{"id", classId}, {"name", *name}});
}

void ApiV1::newCode(const Req& req, Res& res) {
    auto classId = teachersClass(req, res);
    if (!classId) {
        return;
    }
    // One code at a time: a new one replaces the old, which then opens nothing.
    store_.revokeCodes(*classId);
    // The plain code appears only in this answer; the store gets a digest of its canonical form,
    // the form join looks up. Revoking must come first: it takes only the class id, so afterwards
    // it could not spare the new code.
    std::string code = newClassCode();
    store_.addCode(*classId, digestOf(canonicalClassCode(code)));
    sendJson(res, 201, {{"code", code}});
}

void ApiV1::revokeCode(const Req& req, Res& res) {
    // When this is empty, teachersClass has already answered and nothing more may be sent.
    if (auto classId = teachersClass(req, res)) {
        sendJson(res, 200, {{"revoked", store_.revokeCodes(*classId)}});
    }
}

void ApiV1::revokeDevices(const Req& req, Res& res) {
    if (auto classId = teachersClass(req, res)) {
        sendJson(res, 200, {{"revoked", store_.revokeDevices(*classId)}});
    }
}

// Takes the two steps of teachersClass one by one, because the teacher's id is needed again to
// look up the class's name.
void ApiV1::wholeClass(const Req& req, Res& res) {
    auto id = teacher(req, res);
    if (!id) {
        return;
    }
    auto classId = ownedClass(req, res, *id);
    if (!classId) {
        return;
    }
    // Stays empty if the class is missing from the list by the time it is read.
    std::string name;
    for (const ClassInfo& c : store_.classesOf(*id)) {
        if (c.id == *classId) {
            name = c.name;
        }
    }
    sendJson(res, 200,
             {{"class", {{"id", *classId}, {"name", name}}},
              {"classList", documentOf(store_.classDocument(*classId, "class-list"))},
              {"sets", documentOf(store_.classDocument(*classId, "sets"))},
              {"records", recordsOf(store_.classRecords(*classId))}});
}

// Works like putRecord, but for a teacher's own class, under the smaller class document limit and
// with no cap on the number of records. A stale write also gets the current document back.
void ApiV1::putClassDocument(const Req& req, Res& res) {
    auto classId = teachersClass(req, res);
    if (!classId) {
        return;
    }
    auto in = body(req, res, limits_.maxClassDocumentBytes);
    if (!in) {
        return;
    }
    auto revision = JsonInput::revisionField(*in);
    auto doc = in->find("document");
    if (!revision || doc == in->end() || !doc->is_object()) {
        sendError(res, 400, "bad-body",
                  "A class document is sent as {\"revision\": N, \"document\": {...}}.");
        return;
    }
    WriteResult w = store_.putClassDocument(*classId, req.matches[2], *revision, doc->dump());
    if (!w.written) {
        json out = documentOf(w.current);
        out["error"] = "stale";
        out["message"] = "The document changed on the class server; load it again.";
        sendJson(res, 409, out);
        return;
    }
    sendJson(res, 200, {{"revision", w.current.revision}});
}

}  // namespace classd
