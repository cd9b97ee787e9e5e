/*
 * Keeps at most one pending join and one unconfirmed offer. join() checks the texts and fills the
 * pending slot; offer() first judges the server, then passes it to join(), holds it for
 * confirmOffer() or refuses it. takeJoin() empties the slot, and joinEnded() and setCurrent()
 * bring the outcome back.
 */
#include "model/ClassJoinModel.h"

#include "classroom/ClassServerAddress.h"
#include "engine/platform/Host.h"
#include "general/RunMembers.h"

ClassJoinModel& ClassJoinModel::model() {
    return *currentRun("ClassJoinModel::model()").classJoin;
}

std::string ClassJoinModel::pageOrigin() const {
    if (!_pageOrigin.empty()) {
        return _pageOrigin;
    }
    const RunMembers& run = currentRun("ClassJoinModel::pageOrigin()");
    return run.host ? run.host->pageOrigin() : std::string();
}

std::string ClassJoinModel::join(const std::string& server, const std::string& code,
                                 bool evenIfJoined) {
    // Both checks come before any field changes, so a refused call leaves an earlier pending join
    // as it was.
    const std::optional<std::string> origin = classroom::classServerOrigin(server);
    if (!origin) {
        return BAD_ADDRESS_MESSAGE;
    }
    if (!code.empty() && !classroom::isClassCodeText(code)) {
        return BAD_CODE_MESSAGE;
    }
    _join = Request{*origin, code, evenIfJoined};
    // An empty code is accepted: the server is still asked for, but joining() stays false.
    _joining = !code.empty();
    _lastProblem.clear();
    changed("join");
    return "";
}

std::string ClassJoinModel::offer(const std::string& server, const std::string& code) {
    const std::optional<std::string> origin = classroom::classServerOrigin(server);
    if (!code.empty() && !classroom::isClassCodeText(code)) {
        return BAD_CODE_MESSAGE;
    }
    switch (origin ? classroom::judgeLinkedServer(*origin, pageOrigin())
                   : classroom::LinkedServer::REFUSE) {
        case classroom::LinkedServer::USE:
            join(*origin, code, false);
            return code.empty() ? std::string() : JOINING_MESSAGE;
        case classroom::LinkedServer::CONFIRM:
            _offered = Request{*origin, code, true};
            changed("offer");
            return CONFIRM_MESSAGE;
        case classroom::LinkedServer::REFUSE:
            break;
    }
    return REFUSED_MESSAGE;
}

void ClassJoinModel::confirmOffer() {
    if (!_offered) {
        return;
    }
    const Request request = *_offered;
    // Emptied before join() announces, so a listener no longer finds the offer waiting.
    _offered.reset();
    join(request.server, request.code);
}

void ClassJoinModel::dropOffer() {
    if (_offered) {
        _offered.reset();
        changed("offer");
    }
}

std::optional<ClassJoinModel::Request> ClassJoinModel::takeJoin() {
    std::optional<Request> request = std::move(_join);
    // Moving from an optional leaves it engaged, so without the reset a second call would return
    // an emptied request.
    _join.reset();
    return request;
}

void ClassJoinModel::setCurrent(const std::string& server, const std::string& className) {
    // Repeating the same server and class announces nothing.
    if (server != _currentServer || className != _currentClass) {
        _currentServer = server;
        _currentClass = className;
        changed("result");
    }
}

void ClassJoinModel::joinEnded(const std::string& problem) {
    _joining = false;
    _lastProblem = problem;
    changed("result");
}
