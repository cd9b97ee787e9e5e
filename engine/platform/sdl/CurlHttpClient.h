#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/HttpClient.h"

namespace eng {

// HTTP through libcurl on one worker thread (GET, and any method with headers and a body). Only
// http and https are spoken (redirects too); a reply body larger than maxBodyBytes fails the
// request. done runs on the worker thread. The destructor aborts what is in flight and waits for
// the worker.
class CurlHttpClient : public HttpClient {
  public:
    static constexpr size_t DEFAULT_MAX_BODY = 1 << 20;

    explicit CurlHttpClient(size_t maxBodyBytes = DEFAULT_MAX_BODY);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void get(const std::string& url, int timeoutMs,
             std::function<void(HttpResponse)> done) override;
    void send(const HttpRequest& request, std::function<void(HttpResponse)> done) override;

  private:
    struct Request {
        HttpRequest http;
        std::function<void(HttpResponse)> done;
    };

    void work();
    HttpResponse perform(const Request& request);

    size_t _maxBody;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Request> _queue;
    std::atomic<bool> _quit{false};
    std::thread _worker;
};

}  // namespace eng
