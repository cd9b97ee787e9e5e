#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace eng::testing {

// A tiny HTTP/1.0 server on 127.0.0.1 and an ephemeral port, one connection at a time, for
// tests of the HTTP client. Routes answer with a fixed status and body; "/hang" accepts the
// request and never answers (until the client gives up or the server stops).
class LocalHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
    };

    explicit LocalHttpServer(std::map<std::string, Reply> routes);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return _port; }
    std::string url(const std::string& path) const;
    int requestsServed() const { return _served; }

  private:
    void serve();
    void handle(int fd);
    bool waitReadable(int fd);

    std::map<std::string, Reply> _routes;
    int _listen = -1;
    int _stopPipe[2] = {-1, -1};
    int _port = 0;
    std::atomic<int> _served{0};
    std::thread _thread;
};

}  // namespace eng::testing
