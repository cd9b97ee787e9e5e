#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace e2e {

// A local HTTP server (127.0.0.1, an ephemeral port) that misbehaves in the ways a links server
// on the internet can, chosen by the request's path:
//   /links             a proper reply (a small XML document)
//   /close             closes the connection without a word
//   /hang              reads the request and never answers
//   /drip              sends the head, then one byte of the body every 50 ms, for ever
//   /garbage           answers bytes that are no HTTP at all
//   /garbage-body      a proper head with a body of random bytes
//   /huge              a 10 MB body announced in the head
//   /huge-unannounced  a 10 MB body without a length, ended by closing
// Anything else gets a 404. Made with a path, the server answers every request as that path
// would be answered, whatever was asked (for a client whose address is fixed).
// One connection at a time; the destructor stops whatever is going on.
class FaultyHttpServer {
  public:
    static constexpr size_t HUGE_BYTES = 10 * 1024 * 1024;
    // The proper reply: one link with its text.
    static const std::string LINKS_REPLY, LINK_TEXT, LINK_URL;

    explicit FaultyHttpServer(std::string everyPathAs = "");
    ~FaultyHttpServer();
    FaultyHttpServer(const FaultyHttpServer&) = delete;
    FaultyHttpServer& operator=(const FaultyHttpServer&) = delete;

    std::string url(const std::string& path) const;
    // "127.0.0.1:<port>".
    std::string host() const;
    // An address where nothing listens (connections are refused), and its host and port.
    static std::string refusingUrl();
    static std::string refusingHost();
    // The random bytes /garbage-body sends.
    static const std::string& garbage();
    int connections() const { return _connections; }

  private:
    void serve();
    void handle(int fd);
    // Waits until fd is ready (or the wait times out); false when the server is stopping.
    bool wait(int fd, short events, int timeoutMs = -1);
    bool sendAll(int fd, const std::string& bytes);

    const std::string _everyPathAs;
    int _listen = -1;
    int _stop[2] = {-1, -1};
    int _port = 0;
    std::atomic<int> _connections{0};
    std::thread _thread;
};

}  // namespace e2e
