#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// ok: the server answered with a 2xx status. status: the HTTP status (0 when no reply came).
// error: a short description when not ok ("HTTP 404", "timeout", "reply too large", ...).
struct HttpResponse {
    bool ok = false;
    int status = 0;
    std::string body;
    std::string error;
};

// A request of any method, with its own headers and body (a class server's JSON API).
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int timeoutMs = 10000;
};

// Performs HTTP requests. done may be called on any thread; hosts hand it to the main thread
// themselves. A reply that is not 2xx still carries its body (a server's reason).
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual void get(const std::string& url, int timeoutMs,
                     std::function<void(HttpResponse)> done) = 0;
    // Clients that speak only GET answer other methods "not supported".
    virtual void send(const HttpRequest& request, std::function<void(HttpResponse)> done) {
        if (request.method == "GET" && request.headers.empty() && request.body.empty()) {
            get(request.url, request.timeoutMs, std::move(done));
            return;
        }
        done({false, 0, "", "not supported"});
    }
};

}  // namespace eng
