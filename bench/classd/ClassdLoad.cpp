// Load on a class server, as many devices would make it: each device joins its class, then
// sends its pupil's progress at every mission's end (a PUT against the revision it knows, a
// 409 merged and sent again). Three runs:
//   steady  every device ends a mission every --mission-seconds on average (random phases)
//   burst   every device at the same instant (the bell at the end of a lesson)
//   peak    --concurrency devices back to back, as fast as the server answers (capacity)
// Prints requests a second and latency percentiles per run. Run by scripts/classd-load.
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Each field is set by the command-line option of the same meaning. A process id left at 0 makes
// the CPU and memory figures of that process 0.
struct Options {
    int port = 0;
    std::string codesFile;
    int devices = 1000;
    int pupilsPerClass = 30;
    int facts = 300;
    double missionSeconds = 20;
    double steadySeconds = 60;
    double peakSeconds = 20;
    int concurrency = 64;
    int serverPid = 0;
    int databasePid = 0;
};

// CPU seconds so far of a process and its children that live (PostgreSQL's backends are
// children of its first process).
double cpuSeconds(int pid) {
    if (pid <= 0) {
        return 0;
    }
    // Sums the user and system ticks in one stat file, and hands back the parent's process id when
    // asked. A process that ended since the folder was listed gives empty text, so 0 ticks and an
    // untouched `parent`.
    auto ticksOf = [](const std::string& statPath, int* parent) -> double {
        std::ifstream in(statPath);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The process name stands in parentheses and may itself hold spaces or brackets, so the
        // fields are counted from the last ')'.
        size_t close = text.rfind(')');
        if (close == std::string::npos) {
            return 0;
        }
        // Skips ") ", which makes f[0] the state, f[1] the parent's id, and f[11] and f[12] the
        // two CPU times; hence the check for 13 fields.
        std::istringstream rest(text.substr(close + 2));
        std::string field;
        std::vector<std::string> f;
        while (rest >> field) {
            f.push_back(field);
        }
        if (f.size() < 13) {
            return 0;
        }
        if (parent) {
            *parent = std::stoi(f[1]);
        }
        return std::stod(f[11]) + std::stod(f[12]);  // utime, stime
    };
    double ticks = ticksOf("/proc/" + std::to_string(pid) + "/stat", nullptr);
    // Finds direct children only, by scanning all processes for this parent. A child that exits
    // between two readings takes its ticks out of the later sum.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) {
            continue;
        }
        int parent = 0;
        double t = ticksOf(entry.path().string() + "/stat", &parent);
        if (parent == pid) {
            ticks += t;
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// "VmRSS" or "VmHWM" of a process, in MiB.
double memoryMiB(int pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        // The colon keeps a longer field name from matching. The value is in kB and stod stops at
        // the unit, so "VmRSS: 2048 kB" gives 2.
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

// A pupil's progress as the game sends it: saved games, facts counted per device, high scores.
json progressOf(const std::string& pupil, const std::string& device, int facts, int round) {
    // Ids are made of the device and an index, not the round, so a device sends the same 8 games
    // at every mission's end.
    json savedGames = json::array();
    for (int g = 0; g < 8; ++g) {
        savedGames.push_back({{"id", device + "-" + std::to_string(g)},
                              {"createdAt", "2027-01-04T09:00:00Z"},
                              {"subgameId", 1 + g},
                              {"levels", {12, 13}},
                              {"difficulty", 2},
                              {"scores", {900, 450, nullptr, 120}},
                              {"stars", {3, 1, nullptr, 0}}});
    }
    json factList = json::array();
    for (int f = 0; f < facts; ++f) {
        // Runs from 3 to 13 and shifts with the round, so successive documents of a device differ:
        // fact 0 has 4 in round 1 and 5 in round 2. One answer of each fact is wrong.
        int asked = 3 + (f + round) % 11;
        factList.push_back(
            {{"topic", 1 + f % 13},
             {"objective", 10 + f % 7},
             {"question", std::to_string(f % 12) + " x " + std::to_string(f / 12) + " = ?"},
             {"asked", asked},
             {"right", asked - 1},
             {"byDevice",
              {{device, {{"asked", asked}, {"right", asked - 1}, {"at", "2027-01-04T09:05:00Z"}}}}},
             {"lastSeen", "2027-01-04T09:05:00Z"},
             {"lastWrong", "54"},
             {"box", 1 + f % 5},
             {"numbers", {0, f, 0, 0, 0, 0, 0, 8}}});
    }
    json highScores = json::array();
    for (int h = 0; h < 20; ++h) {
        highScores.push_back({{"id", device + "-h" + std::to_string(h)},
                              {"topic", 1 + h % 13},
                              {"mission", h % 5},
                              {"difficulty", 2},
                              {"playerName", pupil},
                              {"score", 100 * h + round},
                              {"at", "2027-01-04T09:05:00Z"}});
    }
    return {{"format", "shardmine-progress"},
            {"version", 1},
            {"device", device},
            {"pupil",
             {{"key", pupil},
              {"displayName", pupil},
              {"savedGames", savedGames},
              {"facts", factList},
              {"highScores", highScores}}}};
}

// One simulated device. The join step fills token, pupil and name, and the steady run creates the
// client that the burst and peak runs use again. Nothing here is locked: each run must give a
// device to one thread at a time.
struct Device {
    std::string token;
    std::string pupil;
    std::string name;
    long long revision = 0;
    int round = 0;
    std::unique_ptr<httplib::Client> client;
};

// The results of one run, shared by all its threads. The mutex guards `ms` while they add; report
// reads it without the lock, so it must come after the threads are joined.
struct Samples {
    std::mutex mutex;
    std::vector<double> ms;
    std::atomic<int> failed{0};
    std::atomic<int> conflicts{0};
    void add(double v) {
        std::lock_guard lock{mutex};
        ms.push_back(v);
    }
};

// One mission's end: send, and on 409 take the server's revision and send again.
void sync(Device& d, const Options& o, Samples& s) {
    // Raised once per mission's end, not per attempt, so a repeat after a conflict carries the
    // same progress under the newer revision.
    ++d.round;
    std::string path = "/api/v1/pupils/" + d.pupil + "/records/progress";
    // Five conflicts in a row end the loop; they show in `conflicts`, not in `failed`.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Built anew for each attempt because the revision changes, and before the clock starts,
        // so that making the JSON is not part of the latency.
        std::string body = json{{"revision", d.revision},
                                {"document", progressOf(d.pupil, d.name, o.facts, d.round)}}
                               .dump();
        auto start = Clock::now();
        auto r = d.client->Put(path.c_str(), {{"Authorization", "Bearer " + d.token}}, body,
                               "application/json");
        // Every attempt is a sample of its own, conflicts and failures included, so the request
        // count can exceed the number of missions ended.
        s.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // `r` is false when no answer came at all, for instance on a timeout; that ends up as a
        // failure below.
        if (r && r->status == 200) {
            d.revision = json::parse(r->body)["revision"];
            return;
        }
        if (r && r->status == 409) {
            ++s.conflicts;
            d.revision = json::parse(r->body)["revision"];
            continue;
        }
        ++s.failed;
        return;
    }
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0;
    }
    // `v` is a copy, so sorting leaves the caller's samples in their order.
    std::sort(v.begin(), v.end());
    // With 4 samples, p = 0.5 picks index 2; p = 1.0 would give index 4 and is held to 3, the
    // maximum.
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

// CPU seconds used so far by the two servers. Only the difference between two readings says
// something about a run.
struct Usage {
    double server = 0;
    double database = 0;
};

Usage usageNow(const Options& o) {
    return {cpuSeconds(o.serverPid), cpuSeconds(o.databasePid)};
}

void report(const char* run, Samples& s, double seconds, const Options& o, const Usage& before) {
    // Read first, so that sorting the samples for the percentiles does not stretch the interval
    // measured.
    Usage after = usageNow(o);
    // CPU seconds over wall seconds: 30 s of CPU in a 20 s run prints 150% of a core, so a server
    // with several threads can pass 100%.
    std::printf(
        "%-7s requests %6zu  %8.1f req/s  p50 %7.1f ms  p99 %7.1f ms  max %7.1f ms  "
        "409s %d  failed %d  (%.1f s)\n"
        "        server CPU %5.0f%% of a core, RSS %.0f MiB (peak %.0f MiB);"
        " PostgreSQL CPU %5.0f%% of a core\n",
        run, s.ms.size(), static_cast<double>(s.ms.size()) / seconds, percentile(s.ms, 0.5),
        percentile(s.ms, 0.99), percentile(s.ms, 1.0), s.conflicts.load(), s.failed.load(), seconds,
        100.0 * (after.server - before.server) / seconds, memoryMiB(o.serverPid, "VmRSS"),
        memoryMiB(o.serverPid, "VmHWM"), 100.0 * (after.database - before.database) / seconds);
    std::fflush(stdout);
}

// A client for the server on this machine. Keep-alive lets a device's requests share one
// connection, and the long timeouts let a slow answer count as latency before it counts as a
// failure.
std::unique_ptr<httplib::Client> clientFor(const Options& o) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", o.port);
    c->set_connection_timeout(30, 0);
    c->set_read_timeout(60, 0);
    c->set_write_timeout(60, 0);
    c->set_keep_alive(true);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Names and values come in pairs, hence the step of two; a last name without a value is not
    // read.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        std::string v = argv[i + 1];
        if (a == "--port")
            o.port = std::stoi(v);
        else if (a == "--codes")
            o.codesFile = v;
        else if (a == "--devices")
            o.devices = std::stoi(v);
        else if (a == "--pupils-per-class")
            o.pupilsPerClass = std::stoi(v);
        else if (a == "--facts")
            o.facts = std::stoi(v);
        else if (a == "--mission-seconds")
            o.missionSeconds = std::stod(v);
        else if (a == "--steady-seconds")
            o.steadySeconds = std::stod(v);
        else if (a == "--peak-seconds")
            o.peakSeconds = std::stod(v);
        else if (a == "--concurrency")
            o.concurrency = std::stoi(v);
        else if (a == "--server-pid")
            o.serverPid = std::stoi(v);
        else if (a == "--database-pid")
            o.databasePid = std::stoi(v);
        else {
            std::cerr << "classd_load: unknown option " << a << "\n";
            return 64;
        }
    }
    std::vector<std::string> codes;
    // A file that cannot be opened yields no lines, so it ends in the usage message below.
    std::ifstream in(o.codesFile);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            codes.push_back(line);
        }
    }
    if (o.port == 0 || codes.empty()) {
        std::cerr << "usage: classd_load --port N --codes FILE [--devices 1000] ...\n";
        return 64;
    }

    std::printf("document of %d facts: %zu bytes\n", o.facts,
                progressOf("Pupil 1", "d-0000000000000000", o.facts, 1).dump().size());
    // Sized once and never resized: the threads of all runs hold references to its elements.
    std::vector<Device> devices(static_cast<size_t>(o.devices));
    {
        // Joining is not part of the measured load (a device joins once a year).
        std::vector<std::thread> joiners;
        std::atomic<int> next{0};
        std::atomic<int> refused{0};
        for (int t = 0; t < 16; ++t) {
            joiners.emplace_back([&] {
                auto c = clientFor(o);
                // The atomic counter hands each index to exactly one of the 16 joiners, so they
                // write to different devices without a lock.
                for (int i; (i = next++) < o.devices;) {
                    Device& d = devices[static_cast<size_t>(i)];
                    // With 30 pupils a class, devices 0 to 29 take the first code and 30 to 59 the
                    // second. When the codes run out they start again, and two devices then share
                    // a class and a pupil, which is one way to get conflicts.
                    const std::string& code =
                        codes[static_cast<size_t>(i / o.pupilsPerClass) % codes.size()];
                    auto r =
                        c->Post("/api/v1/join", json{{"code", code}}.dump(), "application/json");
                    if (!r || r->status != 201) {
                        ++refused;
                        continue;
                    }
                    d.token = json::parse(r->body)["token"];
                    // The space is percent-encoded because sync puts the name into the URL path as
                    // it stands. Device 31 of classes of 30 becomes pupil 2.
                    d.pupil = "Pupil%20" + std::to_string(i % o.pupilsPerClass + 1);
                    char name[32];
                    // Sixteen hex digits make names of equal length: device 255 is
                    // d-00000000000000ff.
                    std::snprintf(name, sizeof name, "d-%016x", i);
                    d.name = name;
                }
            });
        }
        for (auto& t : joiners) {
            t.join();
        }
        // One refusal stops the program, since the runs use every device and each needs its token.
        if (refused > 0) {
            std::cerr << "classd_load: " << refused << " devices could not join\n";
            return 1;
        }
    }

    // Steady: each device its own thread, a mission's end every missionSeconds on average.
    {
        Samples s;
        Usage used = usageNow(o);
        auto start = Clock::now();
        auto end = start + std::chrono::duration<double>(o.steadySeconds);
        std::vector<std::thread> threads;
        for (int i = 0; i < o.devices; ++i) {
            // `i` is copied because the loop changes it while the thread runs; the rest can be
            // references, as the threads are joined inside this block.
            threads.emplace_back([&, i] {
                Device& d = devices[static_cast<size_t>(i)];
                d.client = clientFor(o);
                // Seeded with the device's index, so the planned times are the same each time the
                // program runs.
                std::mt19937 rng(static_cast<unsigned>(i));
                // Exponential gaps average missionSeconds: 1000 devices at 20 s make about 50
                // mission ends a second.
                std::exponential_distribution<double> gap(1.0 / o.missionSeconds);
                // The first mission's end falls anywhere in the first missionSeconds, which keeps
                // the devices from starting together.
                auto at =
                    start + std::chrono::duration<double>(
                                std::uniform_real_distribution<double>(0, o.missionSeconds)(rng));
                while (at < end) {
                    // `at` follows the plan, not the last answer: when a sync overruns the next
                    // planned time, this returns at once and the device catches up.
                    std::this_thread::sleep_until(at);
                    sync(d, o, s);
                    at += std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(gap(rng)));
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
        // The real elapsed time, which includes syncs begun before `end` and finished after it.
        report("steady", s, std::chrono::duration<double>(Clock::now() - start).count(), o, used);
    }

    // Burst: all devices at once.
    {
        Samples s;
        // One place more than there are devices, for the main thread: nobody sends until it
        // arrives too.
        std::barrier ready(o.devices + 1);
        std::vector<std::thread> threads;
        for (int i = 0; i < o.devices; ++i) {
            threads.emplace_back([&, i] {
                Device& d = devices[static_cast<size_t>(i)];
                ready.arrive_and_wait();
                sync(d, o, s);
            });
        }
        // Read while the devices are held at the barrier, so starting a thread for each is left
        // out of both the CPU figures and the time.
        Usage used = usageNow(o);
        ready.arrive_and_wait();
        auto start = Clock::now();
        for (auto& t : threads) {
            t.join();
        }
        report("burst", s, std::chrono::duration<double>(Clock::now() - start).count(), o, used);
    }

    // Peak: concurrency workers, back to back.
    {
        Samples s;
        std::vector<std::thread> threads;
        Usage used = usageNow(o);
        auto start = Clock::now();
        auto end = start + std::chrono::duration<double>(o.peakSeconds);
        for (int t = 0; t < o.concurrency; ++t) {
            // Worker t owns devices t, t + concurrency, ...: no device is used by two at once.
            threads.emplace_back([&, t] {
                // The time is checked before each sync only, so one under way at `end` still
                // finishes and counts. Worker t begins at device t, which needs concurrency to be
                // no larger than devices.
                for (int i = t; Clock::now() < end;) {
                    sync(devices[static_cast<size_t>(i)], o, s);
                    // With 64 workers and 1000 devices, worker 0 goes through 0, 64 and so on to
                    // 960; 1024 is past the end, so it returns to 0.
                    i += o.concurrency;
                    if (i >= o.devices) {
                        i = t;
                    }
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
        report("peak", s, std::chrono::duration<double>(Clock::now() - start).count(), o, used);
    }
    return 0;
}
