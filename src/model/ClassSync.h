#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/platform/Host.h"
#include "model/SyncDocuments.h"
#include "mvc/BaseModel.h"

// Offline-first sync of the device's pupils with a class server. Every change is stored on the
// device first, as always; the sync only queues the pupil and sends its progress when it can:
// at start, at a mission's end or leave, every few minutes, and sooner again after the network
// failed. A write the server refuses as stale (409 with its copy) is merged in and sent again.
// Nothing waits for it: requests go through the host's asynchronous HTTP, one at a time, and
// their replies come on later ticks. Announces "classSync" when its state changes.
class ClassSync : public BaseModel {
  public:
    static constexpr const char* KEY = "classSync";

    enum class State {
        OFF,         // no class server set
        SYNCED,      // the server has everything this device has
        WAITING,     // changes queued, or being sent
        OFFLINE,     // the server could not be reached; changes are kept and sent later
        NOT_JOINED,  // the server does not know this device (code revoked, device removed)
    };

    static constexpr double PERIOD_MS = 3 * 60 * 1000.0;  // the regular sync
    static constexpr double FIRST_RETRY_MS =
        15 * 1000.0;  // after a failure, doubling up to PERIOD_MS
    static constexpr int REQUEST_TIMEOUT_MS = 15 * 1000;
    static constexpr int MAX_MERGES = 5;  // 409s in a row for one pupil before waiting

    // The English texts shown (keys of the translator).
    static constexpr const char* OFFLINE_MESSAGE =
        "The class server cannot be reached. Your progress is kept on this computer and sent "
        "when the connection is back.";

    // persist: keeps the sync's own state (server, token, revisions, queue) in the device's
    // records; called after every change of it.
    ClassSync(eng::Host& host, SyncDocuments& documents,
              std::function<void(const nlohmann::json&)> persist);
    ~ClassSync() override;
    ClassSync(const ClassSync&) = delete;
    ClassSync& operator=(const ClassSync&) = delete;

    // The state kept by persist, read back at start (a damaged one is ignored).
    void restore(const nlohmann::json& saved);
    nlohmann::json saved() const;

    // The server's address (http or https, without a path); an address that changes forgets
    // the token and revisions of the old server.
    void setServer(const std::string& address);
    const std::string& server() const { return _server; }
    bool joined() const { return !_token.empty(); }
    const std::string& className() const { return _className; }

    // Joins the class with its code; done gets "" or the server's sentence for the pupil or
    // teacher (wrong code, revoked code, too many tries, no connection).
    void join(const std::string& code, std::function<void(const std::string& problem)> done);

    // A pupil's records changed on this device (a mission ended or was left, a game saved).
    void pupilChanged(const std::string& pupil);
    // Every pupil of the device queued and sent (the start of the game): what other devices
    // wrote comes back as a stale write's copy and is merged in.
    void syncAll();
    // Sends what is queued now (a mission's end, the regular timer, a retry).
    void syncNow();

    State state() const { return _state; }
    // A sentence for the state worth telling once (offline, not joined); empty otherwise.
    const std::string& message() const { return _message; }
    // True once per time the sync went offline: the game says so once, not at every retry.
    bool takeOfflineNotice();

    size_t queued() const { return _queue.size(); }

  private:
    void schedule(double ms);
    void sendNext();
    void sendPupil(const std::string& pupil, int merges);
    void fetchPupil(const std::string& pupil);
    void onReply(const std::string& pupil, int merges, uint64_t generation,
                 const eng::HttpResponse& reply);
    void wentOffline();
    void setState(State state);
    std::string recordUrl(const std::string& pupil) const;

    eng::Host& _host;
    SyncDocuments& _documents;
    std::function<void(const nlohmann::json&)> _persist;

    std::string _server;
    std::string _token;
    std::string _className;
    std::map<std::string, int64_t> _revisions;
    std::set<std::string> _queue;
    // Counts the changes of each pupil, so that a change made while its write was on the way
    // keeps the pupil queued.
    std::map<std::string, uint64_t> _generations;

    State _state = State::OFF;
    std::string _message;
    bool _offlineNotice = false;
    bool _inFlight = false;
    double _retryMs = FIRST_RETRY_MS;
    eng::TimerId _timer = 0;
    bool _timerSet = false;
    // Replies that arrive after this object is gone find the flag false and do nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
