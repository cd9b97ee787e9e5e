#include "classd/http/ClassServer.h"

#include <sys/socket.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace classd {

ClassServer::ClassServer(ClassStore& store, ServerOptions options)
    : options_(std::move(options)), api_(store, options_.limits, options_.trustProxy) {
    if (!options_.tlsCert.empty() || !options_.tlsKey.empty()) {
        auto tls =
            std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
        if (!tls->is_valid()) {
            problem_ = "the certificate or its key cannot be read (--tls-cert, --tls-key)";
        }
        http_ = std::move(tls);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    if (!options_.site.empty()) {
        site_.emplace(options_.site);
        if (!site_->valid()) {
            problem_ = "the web site's folder does not exist: " + options_.site;
        }
    }

    int threads = std::max(2, options_.threads);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(options_.limits.maxRequestBytes);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(10, 0);
    // One request per connection: each connection holds a request thread while it is open, and
    // a device syncs once every few minutes, so an idle kept-alive connection would only keep a
    // thread from the next device (under the bell's burst, for seconds).
    http_->set_keep_alive_max_count(1);
    // The library listens with a backlog of 5: a thousand devices connecting at once would have
    // their connections dropped and tried again a second later. The socket is kept here and
    // listened on again (Linux then takes the new backlog) once bound.
    http_->set_socket_options([this](int sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });

    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Referrer-Policy", "no-referrer");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    api_.install(*http_);
    if (site_ && site_->valid()) {
        http_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            serveStatic(req, res);
        });
    }
    http_->set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) {
            return;
        }
        if (req.path.rfind("/api/", 0) == 0 || res.status == 413) {
            const char* text = res.status == 413   ? "The request is too large."
                               : res.status == 404 ? "There is no such address in the API."
                                                   : "The request was refused.";
            sendError(res, res.status, res.status == 413 ? "too-large" : "refused", text);
        } else {
            res.set_content("Not found\n", "text/plain; charset=utf-8");
        }
    });
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::ostringstream line;
        line << "classd: " << req.method << ' ' << loggedPath(req.path) << ' ' << res.status
             << '\n';
        std::cerr << line.str();
    });
}

std::string ClassServer::loggedPath(const std::string& path) {
    constexpr std::string_view kPupils = "/api/v1/pupils/";
    if (path.rfind(kPupils, 0) == 0) {
        size_t end = path.find('/', kPupils.size());
        return std::string(kPupils) + "…" + (end == std::string::npos ? "" : path.substr(end));
    }
    if (path.size() > 200) {
        return path.substr(0, 200) + "…";
    }
    // Codes and tokens never travel in paths; what a static path holds is shown as it is, but
    // without control characters that could forge log lines.
    std::string out;
    for (char c : path) {
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return out;
}

void ClassServer::serveStatic(const httplib::Request& req, httplib::Response& res) const {
    auto file = site_->resolve(req.target, req.path);
    if (!file) {
        res.status = 404;
        return;
    }
    std::ifstream in(file->path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    if (!in) {
        res.status = 404;
        return;
    }
    res.set_header("Cache-Control", "no-cache");
    res.set_content(data.str(), file->contentType);
}

bool ClassServer::bind(const std::string& host, int port) {
    bool bound = false;
    if (port == 0) {
        port_ = http_->bind_to_any_port(host.c_str());
        bound = port_ > 0;
    } else {
        port_ = port;
        bound = http_->bind_to_port(host.c_str(), port);
    }
    if (bound && listenSocket_ >= 0) {
        ::listen(listenSocket_, kListenBacklog);
    }
    return bound;
}

void ClassServer::serve() {
    http_->listen_after_bind();
}

void ClassServer::stop() {
    http_->stop();
}

}  // namespace classd
