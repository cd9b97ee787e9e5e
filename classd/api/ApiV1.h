#pragma once

#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "classd/api/Limits.h"
#include "classd/auth/RateLimiter.h"
#include "classd/db/ClassStore.h"

namespace classd {

// The JSON API under /api/v1: devices join a class and read and write their pupils' records;
// teachers sign in and read and manage their classes. Every body is checked before the store
// sees it; every answer is JSON with "error" and a "message" a person can read when refused.
class ApiV1 {
  public:
    // trustProxy: the client's address is taken from X-Forwarded-For when the connection comes
    // from this machine (nginx in front); otherwise from the connection.
    ApiV1(ClassStore& store, Limits limits, bool trustProxy);

    void install(httplib::Server& server);

    static constexpr const char* kSessionCookie = "shardmine_session";

  private:
    using Req = httplib::Request;
    using Res = httplib::Response;

    void info(const Req&, Res&);
    void join(const Req&, Res&);
    void classForDevice(const Req&, Res&);
    void pupilRecords(const Req&, Res&);
    void getRecord(const Req&, Res&);
    void putRecord(const Req&, Res&);
    void signIn(const Req&, Res&);
    void signOut(const Req&, Res&);
    void teacherClasses(const Req&, Res&);
    void addClass(const Req&, Res&);
    void newCode(const Req&, Res&);
    void revokeCode(const Req&, Res&);
    void revokeDevices(const Req&, Res&);
    void wholeClass(const Req&, Res&);
    void putClassDocument(const Req&, Res&);

    std::optional<ClassInfo> device(const Req&, Res&);
    std::optional<std::int64_t> teacher(const Req&, Res&);
    std::optional<std::int64_t> ownedClass(const Req&, Res&, std::int64_t teacherId);
    // The class of the request's path when the signed-in teacher owns it; otherwise answered.
    std::optional<std::int64_t> teachersClass(const Req&, Res&);
    std::optional<nlohmann::json> body(const Req&, Res&, size_t maxBytes);
    std::string clientKey(const Req&) const;

    ClassStore& store_;
    Limits limits_;
    bool trustProxy_;
    RateLimiter joins_;
    RateLimiter signIns_;
    RateLimiter signInsPerLogin_;
};

// An answer refused: status, a short code for programs and a sentence for people.
void sendError(httplib::Response& res, int status, const std::string& code,
               const std::string& message);

}  // namespace classd
