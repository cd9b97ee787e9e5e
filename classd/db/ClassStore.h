#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classd/db/ConnectionPool.h"

namespace classd {

struct ClassInfo {
    std::int64_t id = 0;
    std::string name;
};

struct TeacherLogin {
    std::int64_t id = 0;
    std::string passwordHash;
};

// A stored document and its revision (0: there is none yet; body then "null").
struct Revisioned {
    std::int64_t revision = 0;
    std::string body = "null";
};

struct RecordRow {
    std::string pupil;
    std::string kind;
    std::int64_t revision = 0;
    std::string body;
    std::string updatedAt;
};

// A write against a revision: written (revision the new one), stale (current is what the
// database holds now) or refused because the class holds as many records as it may.
struct WriteResult {
    bool written = false;
    bool full = false;
    Revisioned current;
};

// Every query the server makes, all of them parameterised. Secrets arrive here as digests only.
class ClassStore {
  public:
    explicit ClassStore(ConnectionPool& pool) : pool_(pool) {}

    // Teachers and their sessions.
    std::optional<std::int64_t> addTeacher(const std::string& login,
                                           const std::string& passwordHash);
    bool setTeacherPassword(const std::string& login, const std::string& passwordHash);
    std::optional<TeacherLogin> teacherByLogin(const std::string& login);
    void addSession(const std::string& tokenDigest, std::int64_t teacherId, int seconds);
    std::optional<std::int64_t> sessionTeacher(const std::string& tokenDigest);
    void removeSession(const std::string& tokenDigest);

    // Classes, their codes and devices.
    std::int64_t addClass(std::int64_t teacherId, const std::string& name);
    std::vector<ClassInfo> classesOf(std::int64_t teacherId);
    bool teacherOwns(std::int64_t teacherId, std::int64_t classId);
    void addCode(std::int64_t classId, const std::string& codeDigest);
    int revokeCodes(std::int64_t classId);
    int revokeDevices(std::int64_t classId);
    // The class a code opens (nothing when unknown or revoked) and a new device in it.
    std::optional<ClassInfo> joinWithCode(const std::string& codeDigest,
                                          const std::string& tokenDigest, const std::string& label);
    std::optional<ClassInfo> deviceClass(const std::string& tokenDigest);

    // The class's shared documents (class list, sets).
    Revisioned classDocument(std::int64_t classId, const std::string& kind);
    WriteResult putClassDocument(std::int64_t classId, const std::string& kind,
                                 std::int64_t baseRevision, const std::string& body);

    // Pupils' records.
    std::vector<RecordRow> pupilRecords(std::int64_t classId, const std::string& pupil);
    std::vector<RecordRow> classRecords(std::int64_t classId);
    Revisioned record(std::int64_t classId, const std::string& pupil, const std::string& kind);
    // maxRows caps a class's records: a device cannot fill the database with made-up pupils.
    WriteResult putRecord(std::int64_t classId, const std::string& pupil, const std::string& kind,
                          std::int64_t baseRevision, const std::string& body, int maxRows);

  private:
    ConnectionPool& pool_;
};

}  // namespace classd
