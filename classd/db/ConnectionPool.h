#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>
#include <vector>

namespace classd {

// The database could not be reached (down, restarting, refused us). Requests answer 503 and
// the devices keep their queue for later.
class DatabaseUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A fixed number of connections shared by the request threads. A connection found broken (the
// database restarted) is dropped and made again on next use.
class ConnectionPool {
  public:
    ConnectionPool(std::string url, size_t size);
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // Runs work on a connection; a broken connection is replaced and the work run once more
    // (work must be safe to repeat: each of ours is one transaction, checked by revision).
    template <class Work>
    auto run(Work&& work) -> decltype(work(std::declval<pqxx::connection&>())) {
        for (int attempt = 0;; ++attempt) {
            Lease lease{*this};
            try {
                return work(lease.connection());
            } catch (const pqxx::broken_connection&) {
                lease.discard();
                if (attempt >= 1) {
                    throw DatabaseUnavailable("the database connection broke");
                }
            } catch (const pqxx::sql_error& e) {
                // Class 08 (connection) and 57P (the server shutting down or restarting).
                if (!isConnectionFault(e.sqlstate())) {
                    throw;
                }
                lease.discard();
                if (attempt >= 1) {
                    throw DatabaseUnavailable("the database is restarting");
                }
            }
        }
    }

  private:
    static bool isConnectionFault(const std::string& sqlstate) {
        return sqlstate.rfind("08", 0) == 0 || sqlstate.rfind("57P", 0) == 0;
    }

    class Lease {
      public:
        explicit Lease(ConnectionPool& pool);
        ~Lease();
        pqxx::connection& connection();
        void discard() { discard_ = true; }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<pqxx::connection> connection_;
        bool discard_ = false;
    };

    std::string url_;
    size_t size_;
    size_t leased_ = 0;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    std::mutex mutex_;
    std::condition_variable freed_;
};

}  // namespace classd
