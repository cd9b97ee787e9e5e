/*
 * Turns each operation on teachers, sessions, classes, devices and documents into one transaction
 * run through the pool. The transaction is opened inside the lambda, so when the pool repeats the
 * work on another connection it starts afresh, and leaving without commit rolls everything back.
 * Lookups report a missing row as an empty optional, false or revision 0 rather than by throwing.
 * Documents and records share one optimistic scheme: the caller reads a revision, sends it back
 * with the new body, and the write succeeds only if that revision still stands.
 */
#include "classd/db/ClassStore.h"

namespace classd {

namespace {

// Expects the columns revision, body in that order and looks at the first row only. With no row
// the defaults stay, revision 0 and body "null", and that 0 is the base a first write has to pass.
Revisioned revisionedOf(const pqxx::result& r) {
    Revisioned out;
    if (!r.empty()) {
        out.revision = r[0][0].as<std::int64_t>();
        out.body = r[0][1].as<std::string>();
    }
    return out;
}

// Reads columns by position, so both record queries must select pupil, kind, revision, body and
// time in this order. A NULL in one of them would make as() throw.
std::vector<RecordRow> recordRowsOf(const pqxx::result& r) {
    std::vector<RecordRow> rows;
    rows.reserve(r.size());
    for (const auto& row : r) {
        rows.push_back({row[0].as<std::string>(), row[1].as<std::string>(),
                        row[2].as<std::int64_t>(), row[3].as<std::string>(),
                        row[4].as<std::string>()});
    }
    return rows;
}

// The time as UTC text, the same whatever the database's time zone.
constexpr const char* kUtc =
    "to_char(updated_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')";

}  // namespace

// A login already taken makes the insert return no row instead of an error, which becomes nullopt;
// the existing teacher's password hash stays as it was.
std::optional<std::int64_t> ClassStore::addTeacher(const std::string& login,
                                                   const std::string& passwordHash) {
    return pool_.run([&](pqxx::connection& c) -> std::optional<std::int64_t> {
        pqxx::work w{c};
        pqxx::result r = w.exec_params(
            "INSERT INTO teachers (login, password_hash) VALUES ($1, $2)"
            " ON CONFLICT (login) DO NOTHING RETURNING id",
            login, passwordHash);
        w.commit();
        if (r.empty()) {
            return std::nullopt;
        }
        return r[0][0].as<std::int64_t>();
    });
}

// The update and the removal of sessions share one transaction, so no moment exists where the new
// password is stored but the old sessions still stand. An unknown login updates nothing and gives
// false.
bool ClassStore::setTeacherPassword(const std::string& login, const std::string& passwordHash) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::work w{c};
        pqxx::result r =
            w.exec_params("UPDATE teachers SET password_hash = $2 WHERE login = $1 RETURNING id",
                          login, passwordHash);
        // A new password ends the sessions the old one opened.
        if (!r.empty()) {
            w.exec_params("DELETE FROM sessions WHERE teacher_id = $1", r[0][0].as<std::int64_t>());
        }
        w.commit();
        return !r.empty();
    });
}

// Hands back the stored hash without judging it; comparing the password is left to the caller, as
// hashing inside the lambda would hold a pooled connection meanwhile.
std::optional<TeacherLogin> ClassStore::teacherByLogin(const std::string& login) {
    return pool_.run([&](pqxx::connection& c) -> std::optional<TeacherLogin> {
        pqxx::read_transaction w{c};
        pqxx::result r =
            w.exec_params("SELECT id, password_hash FROM teachers WHERE login = $1", login);
        if (r.empty()) {
            return std::nullopt;
        }
        return TeacherLogin{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>()};
    });
}

void ClassStore::addSession(const std::string& tokenDigest, std::int64_t teacherId, int seconds) {
    pool_.run([&](pqxx::connection& c) {
        pqxx::work w{c};
        // Expired sessions go as new ones come: the table stays the size of the signed-in.
        w.exec0("DELETE FROM sessions WHERE expires_at < now()");
        // The expiry is reckoned by the database's clock, the same one sessionTeacher compares
        // with, so a server whose clock is off does not lengthen or shorten sessions. With seconds
        // at 3600 the session ends an hour after this transaction began.
        w.exec_params(
            "INSERT INTO sessions (token_digest, teacher_id, expires_at)"
            " VALUES ($1, $2, now() + make_interval(secs => $3))",
            tokenDigest, teacherId, seconds);
        w.commit();
    });
}

std::optional<std::int64_t> ClassStore::sessionTeacher(const std::string& tokenDigest) {
    return pool_.run([&](pqxx::connection& c) -> std::optional<std::int64_t> {
        pqxx::read_transaction w{c};
        // The expiry is tested here too, because expired rows stay in the table until the next
        // addSession sweeps them.
        pqxx::result r = w.exec_params(
            "SELECT teacher_id FROM sessions WHERE token_digest = $1 AND expires_at > now()",
            tokenDigest);
        if (r.empty()) {
            return std::nullopt;
        }
        return r[0][0].as<std::int64_t>();
    });
}

// Removing a session that is unknown or already gone deletes no row and is not an error, so
// signing out twice is harmless.
void ClassStore::removeSession(const std::string& tokenDigest) {
    pool_.run([&](pqxx::connection& c) {
        pqxx::work w{c};
        w.exec_params("DELETE FROM sessions WHERE token_digest = $1", tokenDigest);
        w.commit();
    });
}

std::int64_t ClassStore::addClass(std::int64_t teacherId, const std::string& name) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::work w{c};
        // exec_params1 insists on exactly one row and throws otherwise, so the id can be read
        // without a check for emptiness.
        pqxx::row r = w.exec_params1(
            "INSERT INTO classes (teacher_id, name) VALUES ($1, $2) RETURNING id", teacherId, name);
        w.commit();
        return r[0].as<std::int64_t>();
    });
}

// Ordering by id keeps the list in a stable order between calls; a teacher without classes gets an
// empty vector.
std::vector<ClassInfo> ClassStore::classesOf(std::int64_t teacherId) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::read_transaction w{c};
        pqxx::result r = w.exec_params(
            "SELECT id, name FROM classes WHERE teacher_id = $1 ORDER BY id", teacherId);
        std::vector<ClassInfo> out;
        for (const auto& row : r) {
            out.push_back({row[0].as<std::int64_t>(), row[1].as<std::string>()});
        }
        return out;
    });
}

// A class that does not exist and a class of another teacher both give false, so the caller cannot
// tell the two apart from this answer.
bool ClassStore::teacherOwns(std::int64_t teacherId, std::int64_t classId) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::read_transaction w{c};
        return !w.exec_params("SELECT 1 FROM classes WHERE id = $1 AND teacher_id = $2", classId,
                              teacherId)
                    .empty();
    });
}

// Only adds: codes the class already has stay valid until revokeCodes. joinWithCode finds the row
// by equality, so both must be given digests of the same form of the code.
void ClassStore::addCode(std::int64_t classId, const std::string& codeDigest) {
    pool_.run([&](pqxx::connection& c) {
        pqxx::work w{c};
        w.exec_params("INSERT INTO class_codes (class_id, code_digest) VALUES ($1, $2)", classId,
                      codeDigest);
        w.commit();
    });
}

int ClassStore::revokeCodes(std::int64_t classId) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::work w{c};
        // Rows already revoked are left out, which keeps their first revocation time and makes the
        // count that of codes closed by this call; a second call returns 0. Devices that joined
        // earlier are not touched, since deviceClass looks at the device's own revocation.
        pqxx::result r = w.exec_params(
            "UPDATE class_codes SET revoked_at = now()"
            " WHERE class_id = $1 AND revoked_at IS NULL",
            classId);
        w.commit();
        return static_cast<int>(r.affected_rows());
    });
}

// Marks the rows instead of deleting them; deviceClass skips marked rows, so their tokens stop
// working from the next lookup. The class's codes are a separate matter and stay open unless
// revokeCodes is called as well.
int ClassStore::revokeDevices(std::int64_t classId) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::work w{c};
        pqxx::result r = w.exec_params(
            "UPDATE devices SET revoked_at = now() WHERE class_id = $1 AND revoked_at IS NULL",
            classId);
        w.commit();
        return static_cast<int>(r.affected_rows());
    });
}

// Looks up the code and adds the device in one transaction, so a failed insert leaves no
// half-joined device and no class is returned before the commit has succeeded. The code is not
// used up: further devices can join with it.
std::optional<ClassInfo> ClassStore::joinWithCode(const std::string& codeDigest,
                                                  const std::string& tokenDigest,
                                                  const std::string& label) {
    return pool_.run([&](pqxx::connection& c) -> std::optional<ClassInfo> {
        pqxx::work w{c};
        pqxx::result r = w.exec_params(
            "SELECT c.id, c.name FROM class_codes k JOIN classes c ON c.id = k.class_id"
            " WHERE k.code_digest = $1 AND k.revoked_at IS NULL",
            codeDigest);
        if (r.empty()) {
            // Nothing has been written yet, so leaving without commit only ends the transaction.
            return std::nullopt;
        }
        ClassInfo info{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>()};
        w.exec_params("INSERT INTO devices (class_id, token_digest, label) VALUES ($1, $2, $3)",
                      info.id, tokenDigest, label);
        w.commit();
        return info;
    });
}

// An unknown token and a revoked device look alike here: both give nullopt. The class name comes
// from the join, so it is the current one and not the one at joining time.
std::optional<ClassInfo> ClassStore::deviceClass(const std::string& tokenDigest) {
    return pool_.run([&](pqxx::connection& c) -> std::optional<ClassInfo> {
        pqxx::read_transaction w{c};
        pqxx::result r = w.exec_params(
            "SELECT c.id, c.name FROM devices d JOIN classes c ON c.id = d.class_id"
            " WHERE d.token_digest = $1 AND d.revoked_at IS NULL",
            tokenDigest);
        if (r.empty()) {
            return std::nullopt;
        }
        return ClassInfo{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>()};
    });
}

// The revision returned is what putClassDocument needs as its base, 0 included when there is no
// document yet.
Revisioned ClassStore::classDocument(std::int64_t classId, const std::string& kind) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::read_transaction w{c};
        return revisionedOf(w.exec_params(
            "SELECT revision, body::text FROM class_documents WHERE class_id = $1 AND kind = $2",
            classId, kind));
    });
}

namespace {

// The one revision check of every document table: insert at 0, update at the revision the
// writer read; anything else is stale and answered with what is there.
template <class Insert, class Update, class Select>
WriteResult writeRevisioned(std::int64_t baseRevision, const std::string& body, Insert insert,
                            Update update, Select select) {
    WriteResult out;
    // A base of 0 on a row that already exists runs into ON CONFLICT DO NOTHING and ends up stale,
    // not as an overwrite.
    pqxx::result r = baseRevision == 0 ? insert() : update();
    if (!r.empty()) {
        out.written = true;
        out.current.revision = r[0][0].as<std::int64_t>();
        // This is the text as sent. Stored as jsonb it may come back with other spacing or key
        // order, so a later read need not match it byte for byte.
        out.current.body = body;
        return out;
    }
    // If the row does not exist at all, as when a base of 5 is sent for a missing document, this
    // yields revision 0 and "null".
    out.current = revisionedOf(select());
    return out;
}

}  // namespace

WriteResult ClassStore::putClassDocument(std::int64_t classId, const std::string& kind,
                                         std::int64_t baseRevision, const std::string& body) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::work w{c};
        WriteResult out = writeRevisioned(
            baseRevision, body,
            [&] {
                return w.exec_params(
                    "INSERT INTO class_documents (class_id, kind, revision, body)"
                    " VALUES ($1, $2, 1, $3::jsonb) ON CONFLICT DO NOTHING RETURNING revision",
                    classId, kind, body);
            },
            [&] {
                // Comparing the revision within the UPDATE itself makes check and write one step:
                // a concurrent writer waits for the row, then finds the revision moved on.
                return w.exec_params(
                    "UPDATE class_documents SET revision = revision + 1, body = $4::jsonb,"
                    " updated_at = now() WHERE class_id = $1 AND kind = $2 AND revision = $3"
                    " RETURNING revision",
                    classId, kind, baseRevision, body);
            },
            [&] {
                return w.exec_params(
                    "SELECT revision, body::text FROM class_documents"
                    " WHERE class_id = $1 AND kind = $2",
                    classId, kind);
            });
        // A stale write is committed too; it changed nothing, so the commit just closes the
        // transaction.
        w.commit();
        return out;
    });
}

// Gives one pupil's records sorted by kind; an unknown pupil gives an empty vector, not an error.
std::vector<RecordRow> ClassStore::pupilRecords(std::int64_t classId, const std::string& pupil) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::read_transaction w{c};
        return recordRowsOf(
            w.exec_params(std::string("SELECT pupil, kind, revision, body::text, ") + kUtc +
                              " FROM records WHERE class_id = $1 AND pupil = $2"
                              " ORDER BY kind",
                          classId, pupil));
    });
}

// Sorting by pupil first keeps each pupil's records next to each other, so a caller can group them
// in one pass.
std::vector<RecordRow> ClassStore::classRecords(std::int64_t classId) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::read_transaction w{c};
        return recordRowsOf(
            w.exec_params(std::string("SELECT pupil, kind, revision, body::text, ") + kUtc +
                              " FROM records WHERE class_id = $1"
                              " ORDER BY pupil, kind",
                          classId));
    });
}

Revisioned ClassStore::record(std::int64_t classId, const std::string& pupil,
                              const std::string& kind) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::read_transaction w{c};
        return revisionedOf(
            w.exec_params("SELECT revision, body::text FROM records"
                          " WHERE class_id = $1 AND pupil = $2 AND kind = $3",
                          classId, pupil, kind));
    });
}

// Works like putClassDocument, with a limit on new rows in front. The caller has to look at full
// before current, because a refused write leaves current at its defaults and says nothing about
// what is stored.
WriteResult ClassStore::putRecord(std::int64_t classId, const std::string& pupil,
                                  const std::string& kind, std::int64_t baseRevision,
                                  const std::string& body, int maxRows) {
    return pool_.run([&](pqxx::connection& c) {
        pqxx::work w{c};
        // Only a base of 0 can add a row, so updates skip the count and still work in a class that
        // is full.
        if (baseRevision == 0) {
            pqxx::row count =
                w.exec_params1("SELECT count(*) FROM records WHERE class_id = $1", classId);
            // With maxRows at 500, a count of 499 lets the insert go ahead and 500 refuses it. The
            // count comes before the insert, so in a full class a base of 0 is answered with full
            // even if that record exists.
            if (count[0].as<long long>() >= maxRows) {
                WriteResult full;
                full.full = true;
                return full;
            }
        }
        WriteResult out = writeRevisioned(
            baseRevision, body,
            [&] {
                return w.exec_params(
                    "INSERT INTO records (class_id, pupil, kind, revision, body)"
                    " VALUES ($1, $2, $3, 1, $4::jsonb) ON CONFLICT DO NOTHING RETURNING revision",
                    classId, pupil, kind, body);
            },
            [&] {
                return w.exec_params(
                    "UPDATE records SET revision = revision + 1, body = $5::jsonb,"
                    " updated_at = now()"
                    " WHERE class_id = $1 AND pupil = $2 AND kind = $3 AND revision = $4"
                    " RETURNING revision",
                    classId, pupil, kind, baseRevision, body);
            },
            [&] {
                return w.exec_params(
                    "SELECT revision, body::text FROM records"
                    " WHERE class_id = $1 AND pupil = $2 AND kind = $3",
                    classId, pupil, kind);
            });
        w.commit();
        return out;
    });
}

}  // namespace classd
