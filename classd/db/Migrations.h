#pragma once

#include <pqxx/pqxx>
#include <string>
#include <vector>

namespace classd {

// One numbered step of the schema (classd/migrations/NNN_words.sql).
struct Migration {
    int version;
    const char* name;
    const char* sql;
};

// The migrations compiled into this program, oldest first.
const std::vector<Migration>& builtInMigrations();

// Applies the migrations the database has not seen yet, each in its own transaction, under an
// advisory lock (two servers starting together apply each step once). Returns how many ran.
// A database newer than this program (a version it does not know) is refused: running old code
// on a newer schema could write rows the newer code does not expect.
int applyMigrations(pqxx::connection& connection, const std::vector<Migration>& migrations);

}  // namespace classd
