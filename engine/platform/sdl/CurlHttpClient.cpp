/*
 * Performs HTTP requests one at a time on a worker thread. get() and send() queue a request under
 * the mutex and wake the worker, which takes the oldest, runs a blocking libcurl transfer and
 * calls done on its own thread. The quit flag is looked at in the queue wait, in curl's progress
 * callback and after a transfer, so the destructor can end the worker at each of these points.
 * Requests still queued then are dropped without a call to done.
 */
#include "engine/platform/sdl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>

namespace eng {

namespace {

struct Transfer {
    std::string body;
    size_t maxBody;
    bool tooLarge = false;
    const std::atomic<bool>* quit;
};

// Curl delivers the body in pieces. The limit is tested before appending, so body never outgrows
// maxBody: with a limit of 1000 and 900 bytes held, 100 more fit and 101 are refused.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // makes curl fail the transfer
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A value other than 0 makes curl abort, so the destructor's join() need not sit out the
    // timeout.
    return t->quit->load() ? 1 : 0;
}

// curl_global_init is not thread-safe; do it once, before the first worker starts.
void initCurlOnce() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

CurlHttpClient::CurlHttpClient(size_t maxBodyBytes) : _maxBody(maxBodyBytes) {
    initCurlOnce();
    // Started last, since the worker may use the members and curl at once.
    _worker = std::thread([this] { work(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        // Set under the lock the worker waits with: set without it, the flag can change
        // between the worker's look at it and its wait, and the wake-up is lost for good.
        std::lock_guard lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    _worker.join();
}

void CurlHttpClient::get(const std::string& url, int timeoutMs,
                         std::function<void(HttpResponse)> done) {
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    send(request, std::move(done));
}

void CurlHttpClient::send(const HttpRequest& request, std::function<void(HttpResponse)> done) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back({request, std::move(done)});
    }
    _wake.notify_one();
}

void CurlHttpClient::work() {
    while (true) {
        Request request;
        {
            std::unique_lock lock(_mutex);
            // The condition is tested before sleeping, so a request queued while the worker was
            // busy is not missed.
            _wake.wait(lock, [this] { return _quit || !_queue.empty(); });
            if (_quit) {
                return;
            }
            request = std::move(_queue.front());
            _queue.pop_front();
        }
        // Runs without the lock, so that send() does not block during a slow transfer.
        HttpResponse response = perform(request);
        if (_quit) {
            return;
        }
        if (request.done) {
            request.done(std::move(response));
        }
    }
}

HttpResponse CurlHttpClient::perform(const Request& request) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start request";
        return response;
    }
    Transfer transfer{{}, _maxBody, false, &_quit};
    const HttpRequest& http = request.http;
    curl_easy_setopt(curl, CURLOPT_URL, http.url.c_str());
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : http.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    if (headers) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    if (http.method != "GET") {
        // No "Expect: 100-continue" wait before a body larger than a kilobyte.
        headers = curl_slist_append(headers, "Expect:");
        // Set again because the list may have been empty until now, and then the option was not
        // set above.
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, http.method.c_str());
        // Curl does not copy these bytes; request outlives the transfer. The size is given
        // separately, so the body may contain NUL bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, http.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(http.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A redirect of a write could send it elsewhere: only reads follow one.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, http.method == "GET" ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // To curl a total timeout of 0 means no limit, so 0 and negative values become 1 ms.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(std::max(1, http.timeoutMs)));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, http.timeoutMs)));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // threads and signals do not mix
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Curl calls the progress function only with this switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Refuses a reply by its announced length; onBody catches those that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(_maxBody));

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Freed only after the transfer, as curl uses the list without copying it.
    curl_slist_free_all(headers);

    response.status = int(status);
    // Tested first, because a refusal by onBody comes back as a plain write error.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply too large";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = "timeout";
    } else if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
    } else if (status < 200 || status > 299) {
        // The body is kept for the caller to read. A redirected write ends here too, for example
        // as "HTTP 302".
        response.error = "HTTP " + std::to_string(status);
        response.body = std::move(transfer.body);
    } else {
        response.ok = true;
        response.body = std::move(transfer.body);
    }
    return response;
}

}  // namespace eng
