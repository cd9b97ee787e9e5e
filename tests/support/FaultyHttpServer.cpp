/*
 * Runs a small HTTP server on its own thread that answers well or badly depending on the path. The
 * constructor opens a stop pipe and a listening socket and then starts serve, which accepts a
 * client, passes it to handle and closes it afterwards. Every blocking step first goes through
 * wait, which watches the socket and the stop pipe together, so the destructor can end a
 * connection that would otherwise hang.
 */
#include "support/FaultyHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <stdexcept>

namespace e2e {

const std::string FaultyHttpServer::LINK_TEXT = "More Games";
const std::string FaultyHttpServer::LINK_URL = "https://games.example.org/more";
// Must stay below the two strings it is built from: statics in one source file are initialized in
// the order of their definitions.
const std::string FaultyHttpServer::LINKS_REPLY = "<links><linkobject><text>" + LINK_TEXT +
                                                  "</text><url>" + LINK_URL +
                                                  "</url></linkobject></links>";

namespace {

// The port is left at 0 in the zeroed address, so the system picks a free one; getsockname then
// tells which, and it is handed back in host byte order.
int listenOnLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// extra holds complete header lines, each with its own line end, or nothing. The blank line that
// ends the head is added here.
std::string head(int status, const std::string& extra) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\n" + extra + "Connection: close\r\n\r\n";
}

}  // namespace

FaultyHttpServer::FaultyHttpServer(std::string everyPathAs) : _everyPathAs(std::move(everyPathAs)) {
    if (::pipe(_stop) != 0) {
        throw std::runtime_error("pipe");
    }
    _listen = listenOnLoopback(_port);
    // Started last, because serve uses the pipe and the listening socket at once.
    _thread = std::thread([this] { serve(); });
}

FaultyHttpServer::~FaultyHttpServer() {
    // One byte is enough for all waits: nobody reads it, so the pipe stays readable and each later
    // wait returns false too.
    char byte = 1;
    (void)!::write(_stop[1], &byte, 1);
    // The descriptors are closed after the thread has ended, as it may still be polling them.
    _thread.join();
    ::close(_listen);
    ::close(_stop[0]);
    ::close(_stop[1]);
}

std::string FaultyHttpServer::url(const std::string& path) const {
    return "http://" + host() + path;
}

std::string FaultyHttpServer::host() const {
    return "127.0.0.1:" + std::to_string(_port);
}

std::string FaultyHttpServer::refusingUrl() {
    return "http://" + refusingHost() + "/links";
}

std::string FaultyHttpServer::refusingHost() {
    // A port that was just free: bound, then closed without listening.
    int port = 0;
    // The port is picked anew at each call, so two calls can give different addresses.
    int fd = listenOnLoopback(port);
    ::close(fd);
    return "127.0.0.1:" + std::to_string(port);
}

const std::string& FaultyHttpServer::garbage() {
    static const std::string bytes = [] {
        // The fixed seed gives the same bytes in each run, so a failure can be repeated.
        std::mt19937 random(99);
        std::string b(4000, '\0');
        for (char& c : b) {
            c = static_cast<char>(random() & 0xFF);
        }
        return b;
    }();
    return bytes;
}

bool FaultyHttpServer::wait(int fd, short events, int timeoutMs) {
    pollfd fds[2] = {{fd, events, 0}, {_stop[0], POLLIN, 0}};
    // An interrupted poll is started again with the full timeout. A timeout counts as true, like a
    // ready socket, so a caller that passes one must check for itself whether there is anything to
    // read.
    while (::poll(fds, 2, timeoutMs) < 0) {
    }
    return !(fds[1].revents & POLLIN);
}

bool FaultyHttpServer::sendAll(int fd, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        if (!wait(fd, POLLOUT)) {
            return false;
        }
        // send may take just a part, so the loop goes on from there. MSG_NOSIGNAL turns a closed
        // connection into an error instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;  // the client gave up
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

void FaultyHttpServer::serve() {
    while (wait(_listen, POLLIN)) {
        int fd = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            // Counted on accept, so a client that connects and sends nothing is included.
            ++_connections;
            handle(fd);
            ::close(fd);
        }
    }
}

void FaultyHttpServer::handle(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!wait(fd, POLLIN)) {
            return;
        }
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<size_t>(n));
    }
    // The path is the second word of the request line: in "GET /links HTTP/1.1" it starts at 4 and
    // ends before the space at 10. A query string stays part of it, so "/links?a" gets the 404.
    size_t start = request.find(' ') + 1;
    const std::string path = !_everyPathAs.empty()
                                 ? _everyPathAs
                                 : request.substr(start, request.find(' ', start) - start);

    if (path == "/links") {
        sendAll(fd, head(200, "Content-Length: " + std::to_string(LINKS_REPLY.size()) + "\r\n") +
                        LINKS_REPLY);
    } else if (path == "/close") {
        // Nothing at all.
    } else if (path == "/hang") {
        // Until the client closes the connection or the server stops.
        while (wait(fd, POLLIN) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    } else if (path == "/drip") {
        if (sendAll(fd, head(200, "Content-Length: 100000\r\n"))) {
            // Here the timeout is the clock: each 50 ms without news from the client lets one more
            // byte out. At 20 bytes a second, the 100000 announced would take about 83 minutes.
            while (wait(fd, POLLIN, 50)) {
                pollfd peer{fd, POLLIN, 0};
                if (::poll(&peer, 1, 0) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                    break;  // the client has gone
                }
                if (!sendAll(fd, "<")) {
                    break;
                }
            }
        }
    } else if (path == "/garbage") {
        sendAll(fd, garbage());
    } else if (path == "/garbage-body") {
        sendAll(fd, head(200, "Content-Length: " + std::to_string(garbage().size()) + "\r\n") +
                        garbage());
    } else if (path == "/huge" || path == "/huge-unannounced") {
        const bool announced = path == "/huge";
        if (!sendAll(fd,
                     head(200, announced ? "Content-Length: " + std::to_string(HUGE_BYTES) + "\r\n"
                                         : ""))) {
            return;
        }
        // HUGE_BYTES is exactly 160 of these chunks, so the body matches the announced length.
        // Another chunk size must divide it as well.
        const std::string chunk(64 * 1024, '<');
        for (size_t sent = 0; sent < HUGE_BYTES && sendAll(fd, chunk); sent += chunk.size()) {
        }
    } else {
        sendAll(fd, head(404, "Content-Length: 0\r\n"));
    }
}

}  // namespace e2e
