#pragma once

#include <optional>
#include <string>

#include "mvc/BaseModel.h"

// Which class server the device is to join, and how the last join went. A person (the class
// server screen) or the machine's own start (--class-server) asks for a join at once; a link or
// a file only offers one: its server is used at once only when it is the page's own (the game
// came from it, so nothing goes anywhere new), and otherwise held until the teacher confirms it
// on the class server screen, which shows the address in full. Nothing here is stored: the
// device keeps the server and a token, never the code, once it has joined.
// Announces "join" when a join is asked for, "offer" when a link's server waits to be
// confirmed or was dropped, "result" when a join ended.
class ClassJoinModel : public BaseModel {
  public:
    struct Request {
        std::string server;  // an origin (classroom::classServerOrigin)
        std::string code;
        // false: a device joined to this server already stays as it is (the machine's start
        // and a link opened again ask for the same join every time).
        bool evenIfJoined = true;
    };

    static ClassJoinModel& model();

    // The origin of the page the game runs in (the run's host's; "" on the desktop); tests set
    // one.
    void setPageOrigin(const std::string& origin) { _pageOrigin = origin; }
    std::string pageOrigin() const;

    // Asked by a person or the machine's start: "" and a join asked for, or why not.
    std::string join(const std::string& server, const std::string& code, bool evenIfJoined = true);
    // Named by a link or a file: a sentence for the pupil or teacher of what was done with it.
    std::string offer(const std::string& server, const std::string& code);

    const std::optional<Request>& offered() const { return _offered; }
    // The offered server joined (the teacher confirmed it), or dropped.
    void confirmOffer();
    void dropOffer();

    // The join asked for, taken once by the class sync.
    std::optional<Request> takeJoin();
    bool joining() const { return _joining; }
    // The sync's answer to it: "" (joined) or the sentence why not.
    void joinEnded(const std::string& problem);
    const std::string& lastProblem() const { return _lastProblem; }

    // The server the device syncs with and the class it joined there ("" when none), as the
    // sync tells them; announces "result".
    void setCurrent(const std::string& server, const std::string& className);
    const std::string& currentServer() const { return _currentServer; }
    const std::string& currentClass() const { return _currentClass; }

    // The English texts (keys of the translator).
    static constexpr const char* CONFIRM_MESSAGE =
        "It names a class server; the teacher confirms it under Classroom, Class server.";
    static constexpr const char* REFUSED_MESSAGE =
        "The class server it names was not used: a link may name only the game's own server or "
        "an https address.";
    static constexpr const char* JOINING_MESSAGE = "Joining the class server…";
    static constexpr const char* BAD_ADDRESS_MESSAGE =
        "That is not a class server's address: it starts with https:// (or http://), then the "
        "server's name.";
    static constexpr const char* BAD_CODE_MESSAGE =
        "That is not a class code: the teacher's code has ten letters and digits, like "
        "ABCDE-23456.";

  private:
    friend class ModelRun;  // makes the one of each run
    ClassJoinModel() = default;

    std::string _pageOrigin;
    std::optional<Request> _offered;
    std::optional<Request> _join;
    bool _joining = false;
    std::string _lastProblem;
    std::string _currentServer;
    std::string _currentClass;
};
