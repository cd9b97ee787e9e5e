// shardmine-classd: the class server. See docs/class-server.md.
#include <signal.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "classd/auth/Secrets.h"
#include "classd/db/ClassStore.h"
#include "classd/db/Migrations.h"
#include "classd/http/ClassServer.h"

namespace {

// Goes to standard output for --help and to standard error after bad arguments. The address, port
// and thread defaults named here are set in Args and ServerOptions, so change them together.
const char* kUsage =
    "usage: shardmine-classd --database URL [options]\n"
    "  --listen ADDRESS      address to listen on (default 127.0.0.1)\n"
    "  --port N              port (default 8080; 0 picks a free one)\n"
    "  --site DIR            serve the web site from DIR beside the API\n"
    "  --tls-cert FILE --tls-key FILE   HTTPS with this certificate\n"
    "  --behind-proxy        take the client's address from X-Forwarded-For (nginx)\n"
    "  --threads N           request threads (default 16)\n"
    "  --join-burst N        joins one address may make at once (default 60)\n"
    "  --session-hours N     how long a teacher stays signed in (default 12)\n"
    "commands (then exit):\n"
    "  --migrate             apply the database migrations only\n"
    "  --add-teacher LOGIN   add a teacher; the password is read from standard input\n"
    "  --set-password LOGIN  set a teacher's password from standard input\n"
    "  --add-class LOGIN NAME   add a class for a teacher and print its first code\n"
    "The database URL may also come from CLASSD_DATABASE (keeps a password off the command\n"
    "line).\n";

// What parseArgs fills in and main acts on. An empty command means run the server; otherwise
// commandArgs holds the login, then the class name for --add-class, and is not read for --migrate.
struct Args {
    std::string database;
    std::string listen = "127.0.0.1";
    int port = 8080;
    classd::ServerOptions server;
    std::string command;
    std::vector<std::string> commandArgs;
};

// Takes the whole text or nothing: for "80x" stol uses 2 of 3 characters, so it is refused. Text
// without a number, or a number too large for long, makes stol throw and ends as false too. out is
// written only on success.
bool parseInt(const std::string& text, int low, int high, int& out) {
    try {
        size_t used = 0;
        long v = std::stol(text, &used);
        if (used != text.size() || v < low || v > high) {
            return false;
        }
        out = static_cast<int>(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reads the arguments from left to right, so a repeated option keeps its last value and the last
// command given is the one that runs. Each failure prints its own reason; main adds the usage
// text.
bool parseArgs(int argc, char** argv, Args& a) {
    // Read before the options, so that --database overrides the environment.
    if (const char* env = std::getenv("CLASSD_DATABASE")) {
        a.database = env;
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read a value as an
        // option: for "--port 80", i goes from 1 to 2 here and the loop goes on at 3. False when
        // no argument is left.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](int low, int high, int& out) {
            std::string text;
            return value(text) && parseInt(text, low, high, out);
        };
        int n = 0;
        bool ok = true;
        if (arg == "--database") {
            ok = value(a.database);
        } else if (arg == "--listen") {
            ok = value(a.listen);
        } else if (arg == "--port") {
            ok = number(0, 65535, a.port);
        } else if (arg == "--site") {
            ok = value(a.server.site);
        } else if (arg == "--tls-cert") {
            ok = value(a.server.tlsCert);
        } else if (arg == "--tls-key") {
            ok = value(a.server.tlsKey);
        } else if (arg == "--behind-proxy") {
            a.server.trustProxy = true;
        } else if (arg == "--threads") {
            ok = number(2, 512, a.server.threads);
        } else if (arg == "--join-burst") {
            ok = number(1, 1000000, n);
            a.server.limits.joinBurst = n;
        } else if (arg == "--session-hours") {
            // The upper limit is 336 hours, two weeks; that is 1209600 seconds, which fits an int.
            ok = number(1, 24 * 14, n);
            a.server.limits.sessionSeconds = n * 3600;
        } else if (arg == "--migrate") {
            a.command = arg;
        } else if (arg == "--add-teacher" || arg == "--set-password") {
            a.command = arg;
            std::string login;
            ok = value(login);
            a.commandArgs = {login};
        } else if (arg == "--add-class") {
            a.command = arg;
            std::string login, name;
            ok = value(login) && value(name);
            a.commandArgs = {login, name};
        } else if (arg == "--help" || arg == "-h") {
            // Ends the process here, so --help works without a database.
            std::cout << kUsage;
            std::exit(0);
        } else {
            std::cerr << "shardmine-classd: unknown option " << arg << "\n";
            return false;
        }
        if (!ok) {
            std::cerr << "shardmine-classd: " << arg << " needs a valid value\n";
            return false;
        }
    }
    // Checked after the loop, when both the environment and the options have had their chance to
    // name one.
    if (a.database.empty()) {
        std::cerr << "shardmine-classd: no database (--database URL or CLASSD_DATABASE)\n";
        return false;
    }
    // Both empty means HTTP and both set means HTTPS; one without the other is refused.
    if (a.server.tlsCert.empty() != a.server.tlsKey.empty()) {
        std::cerr << "shardmine-classd: --tls-cert and --tls-key go together\n";
        return false;
    }
    return true;
}

// Reads one line. The "\r" of a CRLF line end is dropped, or it would become part of the password.
// Without input the result is empty, which runCommand refuses as too short.
std::string readPassword() {
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') {
        password.pop_back();
    }
    return password;
}

// Runs one command and returns the exit status: 0 when done, 2 for a login or password outside the
// length limits, 1 for other failures. Exceptions pass through to main, which prints them and
// returns 1.
int runCommand(const Args& a, classd::ClassStore& store) {
    // Nothing is left to do: main applies the migrations before it calls this.
    if (a.command == "--migrate") {
        return 0;
    }
    // parseArgs stores a login for every command except --migrate, so the first entry exists.
    const std::string& login = a.commandArgs[0];
    if (a.command == "--add-teacher" || a.command == "--set-password") {
        if (login.empty() || login.size() > 128) {
            std::cerr << "shardmine-classd: a teacher's login is 1 to 128 characters\n";
            return 2;
        }
        std::string password = readPassword();
        if (password.size() < 10) {
            std::cerr << "shardmine-classd: the password needs at least 10 characters\n";
            return 2;
        }
        std::string hash = classd::hashPassword(password);
        // An empty hash means that hashing failed; it must not be stored as a password.
        if (hash.empty()) {
            std::cerr << "shardmine-classd: not enough memory to hash the password\n";
            return 1;
        }
        if (a.command == "--add-teacher") {
            if (!store.addTeacher(login, hash)) {
                std::cerr << "shardmine-classd: there is already a teacher " << login << "\n";
                return 1;
            }
            std::cout << "teacher " << login << " added\n";
        } else {
            if (!store.setTeacherPassword(login, hash)) {
                std::cerr << "shardmine-classd: there is no teacher " << login << "\n";
                return 1;
            }
            std::cout << "password of " << login << " set; their sessions are closed\n";
        }
        return 0;
    }
    auto teacher = store.teacherByLogin(login);
    if (!teacher) {
        std::cerr << "shardmine-classd: there is no teacher " << login << "\n";
        return 1;
    }
    std::int64_t id = store.addClass(teacher->id, a.commandArgs[1]);
    std::string code = classd::newClassCode();
    // The digest is taken of the canonical form, not of the code as printed, so a typed code
    // matches only when it is canonicalised the same way before hashing.
    store.addCode(id, classd::digestOf(classd::canonicalClassCode(code)));
    // Shown this once: the database keeps only its digest.
    std::cout << "class " << id << " added; its code (shown once): " << code << "\n";
    return 0;
}

}  // namespace

// Works in a fixed order: arguments, libsodium, migrations, then either one command or the server.
// Bad arguments give exit status 64, a failed start gives 1 and a stopped server gives 0.
int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, args)) {
        std::cerr << kUsage;
        return 64;
    }
    if (!classd::initSecrets()) {
        std::cerr << "shardmine-classd: libsodium cannot start\n";
        return 1;
    }
    try {
        // Uses a connection of its own, closed at the end of this block, so the migrations are
        // done before the pool is made. This runs on every start, commands included.
        pqxx::connection setup{args.database};
        int ran = classd::applyMigrations(setup, classd::builtInMigrations());
        if (ran > 0) {
            std::cerr << "classd: applied " << ran << " migration(s)\n";
        }
    } catch (const std::exception& e) {
        // Connection errors name the server and the reason, never the URL's password.
        std::cerr << "shardmine-classd: the database cannot be prepared: " << e.what() << "\n";
        return 1;
    }

    // Locals are destroyed in reverse order, so the pool outlives the store and the store outlives
    // the server that refers to it.
    classd::ConnectionPool pool{args.database, static_cast<size_t>(args.server.threads)};
    classd::ClassStore store{pool};
    if (!args.command.empty()) {
        try {
            return runCommand(args, store);
        } catch (const std::exception& e) {
            std::cerr << "shardmine-classd: " << e.what() << "\n";
            return 1;
        }
    }

    // Signals go to one thread that stops the server; the request threads never see them.
    sigset_t signals;
    // Blocked before the stopper and the server's threads start, because a new thread inherits the
    // mask. sigwait needs this as well: an unblocked SIGTERM would end the process at once.
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Otherwise a write to a connection the client has closed could end the process.
    signal(SIGPIPE, SIG_IGN);

    classd::ClassServer server{store, args.server};
    if (!server.problem().empty()) {
        std::cerr << "shardmine-classd: " << server.problem() << "\n";
        return 1;
    }
    // Binding is separate from serving so that a port in use is reported here and the real port is
    // known for the line printed below.
    if (!server.bind(args.listen, args.port)) {
        std::cerr << "shardmine-classd: cannot listen on " << args.listen << ":" << args.port
                  << "\n";
        return 1;
    }
    (void)classd::dummyPasswordHash();  // made now, not during the first sign-in
    std::atomic<bool> signalled{false};
    // Holds references to signals, signalled and server, so it must be joined before main returns.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        // Set before stop(), since serve() may return right after it and main then reads the flag
        // to decide whether this thread still needs waking.
        signalled = true;
        server.stop();
    });
    // With --port 0 only boundPort() knows the port. endl flushes, so a program reading the output
    // through a pipe sees the line at once.
    std::cout << "classd: listening on " << (args.server.tlsCert.empty() ? "http" : "https")
              << "://" << args.listen << ":" << server.boundPort() << "/" << std::endl;
    server.serve();
    // Stopped by a signal, or the listener failed: then wake the waiting thread (the signal
    // stays blocked, so sigwait takes it).
    if (!signalled) {
        kill(getpid(), SIGTERM);
    }
    stopper.join();
    std::cerr << "classd: stopped\n";
    return 0;
}
