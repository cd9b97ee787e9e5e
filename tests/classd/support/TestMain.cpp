// The class server's tests share one PostgreSQL, started here in a temporary folder and stopped
// when they end.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "classd/support/ClassdFixture.h"

namespace classd_test {
namespace {
std::unique_ptr<PostgresCluster> gCluster;
}
PostgresCluster& cluster() {
    return *gCluster;
}
}  // namespace classd_test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    classd_test::gCluster = std::make_unique<classd_test::PostgresCluster>();
    if (!classd_test::gCluster->ok()) {
        // Not a skip: the test command installs PostgreSQL, so its absence is a failure.
        std::cerr << "classd tests: " << classd_test::gCluster->problem() << "\n";
        return 1;
    }
    int result = RUN_ALL_TESTS();
    classd_test::gCluster.reset();
    return result;
}
