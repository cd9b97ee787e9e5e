#pragma once

#include <functional>
#include <string>

namespace eng {

// ok: the server answered with a 2xx status. status: the HTTP status (0 when no reply came).
// error: a short description when not ok ("HTTP 404", "timeout", "reply too large", ...).
struct HttpResponse {
    bool ok = false;
    int status = 0;
    std::string body;
    std::string error;
};

// Performs HTTP GET requests. done may be called on any thread; hosts hand it to the main
// thread themselves.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual void get(const std::string& url, int timeoutMs,
                     std::function<void(HttpResponse)> done) = 0;
};

}  // namespace eng
