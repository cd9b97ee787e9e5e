// HTTPS straight from the server with --tls-cert and --tls-key.
#include <gtest/gtest.h>

#include "classd/support/ClassdFixture.h"

namespace {

using namespace classd_test;

// The certificate is made on the spot and is self-signed, so the client can verify it by trusting
// that same file as its authority.
TEST(TlsTest, ServesHttpsWithTheGivenCertificate) {
    std::string dir = cluster().folder() + "/" + unique("tls");
    // The address goes into subjectAltName as an IP entry because the client connects by address
    // and checks the certificate against it.
    ASSERT_EQ(runCommand("mkdir -p " + dir +
                         " && openssl req -x509 -newkey rsa:2048 -nodes -days 2"
                         " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                         dir + "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1"),
              0);
    ClassdProcess server({"--tls-cert", dir + "/cert.pem", "--tls-key", dir + "/key.pem"});
    // The port stays 0 until the server has printed its listening line, so this also checks that
    // it started.
    ASSERT_GT(server.port(), 0);
    httplib::SSLClient tls("127.0.0.1", server.port());
    tls.set_ca_cert_path((dir + "/cert.pem").c_str());
    tls.enable_server_certificate_verification(true);
    auto r = tls.Get("/api/v1");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(jsonOf(r)["api"], 1);
    // Plain HTTP on the same port gets no answer.
    httplib::Client plain("127.0.0.1", server.port());
    // The short timeout bounds the wait if the server sits on bytes that are not a TLS handshake.
    plain.set_read_timeout(2, 0);
    auto p = plain.Get("/api/v1");
    EXPECT_TRUE(!p || p->status != 200);
}

TEST(TlsTest, AnUnreadableCertificateStopsTheStartWithAReason) {
    std::string log = cluster().folder() + "/" + unique("tls-bad") + ".log";
    Subprocess p;
    // Subprocess is used directly, because ClassdProcess records a test failure when no listening
    // line appears.
    ASSERT_TRUE(p.start({CLASSD_EXE, "--database", cluster().url(), "--port", "0", "--tls-cert",
                         "/nonexistent/cert.pem", "--tls-key", "/nonexistent/key.pem"},
                        log));
    // An empty result means end of output or a timeout. It has to be read before wait, which
    // closes the pipe.
    EXPECT_EQ(p.readLine(20000), "");
    EXPECT_EQ(p.wait(), 1);
}

}  // namespace
