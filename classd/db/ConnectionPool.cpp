/*
 * Lends connections to threads through Lease, which takes a slot when built and gives it back when
 * destroyed. Connections are opened lazily, and the mutex guards the idle list and the count of
 * leases.
 */
#include "classd/db/ConnectionPool.h"

namespace classd {

// A size of 0 becomes 1, as the first Lease would otherwise wait forever.
ConnectionPool::ConnectionPool(std::string url, size_t size)
    : url_(std::move(url)), size_(size == 0 ? 1 : size) {}

ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease::Lease(ConnectionPool& pool) : pool_(pool) {
    std::unique_lock lock{pool_.mutex_};
    pool_.freed_.wait(lock, [&] { return pool_.leased_ < pool_.size_; });
    ++pool_.leased_;
    if (!pool_.idle_.empty()) {
        connection_ = std::move(pool_.idle_.back());
        pool_.idle_.pop_back();
    }
}

ConnectionPool::Lease::~Lease() {
    std::lock_guard lock{pool_.mutex_};
    --pool_.leased_;
    if (connection_ && !discard_ && connection_->is_open()) {
        pool_.idle_.push_back(std::move(connection_));
    }
    pool_.freed_.notify_one();
}

pqxx::connection& ConnectionPool::Lease::connection() {
    if (!connection_) {
        try {
            // Opened without holding the mutex, so a slow connect does not block other leases.
            connection_ = std::make_unique<pqxx::connection>(pool_.url_);
        } catch (const pqxx::broken_connection&) {
            throw DatabaseUnavailable("the database cannot be reached");
        }
    }
    return *connection_;
}

}  // namespace classd
