/*
 * Brings the schema up to date step by step, recording each applied version in schema_migrations
 * so that a later run skips it. Steps run in the order given, each under a lock that lasts as long
 * as its transaction.
 */
#include "classd/db/Migrations.h"

#include <stdexcept>

namespace classd {

namespace {
// Any fixed number, the same for every server of this kind.
constexpr long long kMigrationLock = 0x5348524d434c53;  // "SHRMCLS"
}  // namespace

int applyMigrations(pqxx::connection& connection, const std::vector<Migration>& migrations) {
    int applied = 0;
    pqxx::work setup{connection};
    setup.exec0(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " version integer PRIMARY KEY, name text NOT NULL,"
        " applied_at timestamptz NOT NULL DEFAULT now())");
    setup.commit();

    int known = 0;
    for (const Migration& m : migrations) {
        known = std::max(known, m.version);
    }
    for (const Migration& m : migrations) {
        pqxx::work step{connection};
        // Taken before the version is looked up: a second server waits here, then sees the row the
        // first one committed and skips the step.
        step.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
        if (m.version == migrations.front().version) {
            pqxx::row newest =
                step.exec1("SELECT coalesce(max(version), 0) FROM schema_migrations");
            // With 7 in the database and 5 as the highest known version, this throws before a step
            // has run.
            if (newest[0].as<int>() > known) {
                throw std::runtime_error(
                    "the database's schema (version " + newest[0].as<std::string>() +
                    ") is newer than this program's (" + std::to_string(known) + ")");
            }
        }
        pqxx::result done =
            step.exec_params("SELECT 1 FROM schema_migrations WHERE version = $1", m.version);
        if (!done.empty()) {
            continue;
        }
        // The step and its version row commit together, so a failing step leaves neither behind
        // and is tried again next time.
        step.exec(m.sql);
        step.exec_params("INSERT INTO schema_migrations (version, name) VALUES ($1, $2)", m.version,
                         std::string(m.name));
        step.commit();
        ++applied;
    }
    return applied;
}

}  // namespace classd
