/*
 * Runs the server binary for the tests and wraps the requests and SQL they share. ClassdProcess
 * starts the program through Subprocess against the shared cluster, learns the port from its first
 * output line and hands out clients for it. Teachers and classes are made by running the same
 * binary with administrator options, after which join and signIn obtain credentials over HTTP. The
 * helpers mostly report refusal as an empty or null value, leaving the assertion to the test.
 */
#include "classd/support/ClassdFixture.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <pqxx/pqxx>
#include <sstream>

namespace classd_test {

ClassdProcess::ClassdProcess(std::vector<std::string> extraArgs)
    : extraArgs_(std::move(extraArgs)) {
    logFile_ = cluster().folder() + "/" + unique("classd") + ".log";
    start();
}

ClassdProcess::~ClassdProcess() {
    if (process_ && process_->running()) {
        stop();
    }
}

// Replacing process_ destroys any earlier Subprocess, which kills a child that still runs before
// the new one is launched.
bool ClassdProcess::start() {
    // port_ is 0 on the first start, which lets the system choose a free port. Later starts pass
    // the number learned then, so existing clients stay usable.
    std::vector<std::string> argv = {CLASSD_EXE, "--database", cluster().url(), "--port",
                                     std::to_string(port_)};
    argv.insert(argv.end(), extraArgs_.begin(), extraArgs_.end());
    process_ = std::make_unique<Subprocess>();
    if (!process_->start(argv, logFile_)) {
        return false;
    }
    std::string line = process_->readLine(20000);
    // The prefix contains a colon too, so the port is taken after the last one: a line ending in
    // :40123 gives 40123.
    size_t colon = line.rfind(':');
    if (line.rfind("classd: listening on ", 0) != 0 || colon == std::string::npos) {
        ADD_FAILURE() << "the server did not start: " << line << "\n" << log();
        return false;
    }
    port_ = std::stoi(line.substr(colon + 1));
    return true;
}

// SIGKILL cannot be caught, so the server gets no chance to shut down in order. Waiting afterwards
// makes sure it is gone before a restart wants the port.
void ClassdProcess::kill9() {
    process_->signal(SIGKILL);
    process_->wait();
}

int ClassdProcess::stop() {
    process_->signal(SIGTERM);
    return process_->wait();
}

// The log is opened for appending at each start, so this returns the output of all runs of this
// object.
std::string ClassdProcess::log() const {
    std::ifstream in(logFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::unique_ptr<httplib::Client> ClassdProcess::client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
    c->set_connection_timeout(5, 0);
    c->set_read_timeout(20, 0);
    return c;
}

// The password goes through standard input and so stays out of the command line. The login is
// placed between single quotes for the shell and must not contain one.
bool addTeacher(const std::string& login, const std::string& password) {
    std::string command = std::string(CLASSD_EXE) + " --database '" + cluster().url() +
                          "' --add-teacher '" + login + "' >/dev/null 2>&1";
    FILE* p = popen(command.c_str(), "w");
    if (p == nullptr) {
        return false;
    }
    fprintf(p, "%s\n", password.c_str());
    // pclose waits for the command, so the teacher exists once this returns true.
    return pclose(p) == 0;
}

// On failure the result keeps id 0 and an empty code. Both output streams are read, so the message
// is found on either.
NewClass addClass(const std::string& login, const std::string& name) {
    std::string command = std::string(CLASSD_EXE) + " --database '" + cluster().url() +
                          "' --add-class '" + login + "' '" + name + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    NewClass out;
    if (p == nullptr) {
        return out;
    }
    char line[512] = {};
    std::string text;
    while (fgets(line, sizeof line, p) != nullptr) {
        text += line;
    }
    pclose(p);
    // "class 7 added; its code (shown once): ABCDE-FGHJK"
    if (sscanf(text.c_str(), "class %lld added;", &out.id) == 1) {
        // The last colon and space stand just before the code; skipping those two characters and
        // taking 11 gives ABCDE-FGHJK.
        size_t at = text.rfind(": ");
        out.code = text.substr(at + 2, 11);
    }
    return out;
}

// The process id separates test programs running side by side, and the atomic counter separates
// calls within one.
std::string unique(const std::string& prefix) {
    static std::atomic<int> counter{0};
    return prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

std::string pathSegment(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 from becoming negative indexes into kHex. The letter
    // ë is the bytes C3 AB and becomes %C3%AB.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

nlohmann::json jsonOf(const httplib::Result& r) {
    if (!r) {
        return nullptr;
    }
    // With exceptions off, a body that is not JSON gives a discarded value instead of throwing.
    return nlohmann::json::parse(r->body, nullptr, false);
}

httplib::Headers bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

std::string join(httplib::Client& client, const std::string& code) {
    auto r = client.Post("/api/v1/join", nlohmann::json{{"code", code}}.dump(), "application/json");
    if (!r || r->status != 201) {
        return "";
    }
    return jsonOf(r).value("token", "");
}

std::string signIn(httplib::Client& client, const std::string& login, const std::string& password) {
    auto r = client.Post("/api/v1/session",
                         nlohmann::json{{"login", login}, {"password", password}}.dump(),
                         "application/json");
    if (!r || r->status != 200) {
        return "";
    }
    std::string cookie = r->get_header_value("Set-Cookie");
    // Attributes follow the first semicolon, so "s=abc; Path=/" is cut to "s=abc". Without a
    // semicolon the whole value is kept.
    return cookie.substr(0, cookie.find(';'));
}

std::vector<std::vector<std::string>> sql(const std::string& query,
                                          const std::vector<std::string>& params) {
    // Each call opens its own connection and commits before returning, so the server sees the
    // change at once.
    pqxx::connection c{cluster().url()};
    pqxx::work w{c};
    pqxx::result r = w.exec_params(query, pqxx::prepare::make_dynamic_params(params));
    w.commit();
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : r) {
        std::vector<std::string> cells;
        for (const auto& f : row) {
            // SQL null and empty text both become an empty string; a query must tell them apart
            // itself if that matters.
            cells.push_back(f.is_null() ? "" : f.as<std::string>());
        }
        rows.push_back(cells);
    }
    return rows;
}

}  // namespace classd_test
