/*
 * Serves canned HTTP replies on the loopback address from one background thread. The constructor
 * opens the listening socket and starts serve(), which accepts a client, lets handle() answer it
 * and closes it before taking the next. Each wait for input goes through waitReadable(), which
 * watches the stop pipe as well, so the destructor can end the thread even while a client is
 * silent.
 */
#include "engine/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace eng::testing {

LocalHttpServer::LocalHttpServer(std::map<std::string, Reply> routes) : _routes(std::move(routes)) {
    if (pipe(_stopPipe) != 0) {
        throw std::runtime_error("pipe");
    }
    _listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below then fills in the one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (_listen < 0 || bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(_listen, 8) != 0 ||
        getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Nothing reads this byte, so the pipe stays readable and each later waitReadable() returns
    // false too, all the way out of handle() and serve().
    char byte = 1;
    (void)!write(_stopPipe[1], &byte, 1);
    _thread.join();
    close(_listen);
    close(_stopPipe[0]);
    close(_stopPipe[1]);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

// Waits until fd is readable; false when the server is stopping.
bool LocalHttpServer::waitReadable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {_stopPipe[0], POLLIN, 0}};
    // A signal can interrupt poll(), which then returns -1; just wait again.
    while (poll(fds, 2, -1) < 0) {
    }
    return !(fds[1].revents & POLLIN);
}

void LocalHttpServer::serve() {
    while (waitReadable(_listen)) {
        int fd = accept(_listen, nullptr, nullptr);
        if (fd >= 0) {
            handle(fd);
            close(fd);
        }
    }
}

void LocalHttpServer::handle(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!waitReadable(fd)) {
            return;
        }
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        request.append(buffer, size_t(n));
    }
    // "GET /path HTTP/1.1"
    size_t start = request.find(' ') + 1;
    // For "GET /a HTTP/1.1", start is 4 and the next space is at 6, so the path is 2 characters,
    // "/a".
    std::string path = request.substr(start, request.find(' ', start) - start);
    if (path == "/hang") {
        // Hold the connection until the client closes it or the server stops.
        while (waitReadable(fd) && recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        return;
    }
    auto it = _routes.find(path);
    Reply reply = it != _routes.end() ? it->second : Reply{404, "not here"};
    std::string head = "HTTP/1.0 " + std::to_string(reply.status) +
                       " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    std::string all = head + reply.body;
    for (size_t sent = 0; sent < all.size();) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += size_t(n);
    }
    // Hanging requests and those cut off before the end of their header returned earlier and are
    // not counted.
    ++_served;
}

}  // namespace eng::testing
