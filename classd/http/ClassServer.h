#pragma once

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include "classd/api/ApiV1.h"
#include "classd/http/StaticSite.h"

namespace classd {

struct ServerOptions {
    std::string site;  // the web site's folder; empty: API only
    std::string tlsCert;
    std::string tlsKey;
    bool trustProxy = false;
    int threads = 16;
    Limits limits;
};

// The HTTP(S) side: the API, the static site beside it (one origin, no CORS), the caps on
// every request and a log that names routes, never codes, tokens, passwords or pupils.
class ClassServer {
  public:
    ClassServer(ClassStore& store, ServerOptions options);

    // Empty when ready; otherwise why the server cannot start (a bad certificate, a missing
    // site folder).
    const std::string& problem() const { return problem_; }

    // Binds and serves until stop(); port 0 picks a free one (boundPort() tells which).
    bool bind(const std::string& host, int port);
    int boundPort() const { return port_; }
    void serve();
    void stop();

    // What the log shows of a path: the API's route with the pupil's name left out.
    static std::string loggedPath(const std::string& path);

  private:
    void serveStatic(const httplib::Request& req, httplib::Response& res) const;

    ServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    std::optional<StaticSite> site_;
    ApiV1 api_;
    std::string problem_;
    int port_ = 0;
    int listenSocket_ = -1;
    static constexpr int kListenBacklog = 4096;
};

}  // namespace classd
