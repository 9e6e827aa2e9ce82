// The operator's listener: /healthz and /readyz answer, /metrics counts the requests by action
// and status, their latency, open connections and refusals; the game's paths are not served
// there, and the operator's paths are not served on the game's listener.

#include "RawConnection.h"
#include "ServerFixture.h"

using namespace servertest;

namespace {

class AdminTest : public ServerFixture {
protected:
    std::string get(int port, const std::string& path) {
        RawConnection connection(port, "127.0.0.1");
        connection.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        return connection.readUntilClosed(5000);
    }
};

} // namespace

TEST_F(AdminTest, HealthReadinessAndFigures) {
    const int admin = server().adminPort();
    ASSERT_GT(admin, 0);
    EXPECT_EQ(get(admin, "/healthz").substr(0, 12), "HTTP/1.1 200");
    EXPECT_EQ(get(admin, "/readyz").substr(0, 12), "HTTP/1.1 200");
    EXPECT_EQ(get(admin, "/services/logintest29.action").substr(0, 12), "HTTP/1.1 404");
    EXPECT_EQ(get(port(), "/metrics").substr(0, 12), "HTTP/1.1 404") << "not on the game's listener";

    auto phone = client("phone-1");
    ASSERT_GT(phone->newGuest("Ops"), 0);
    phone->post("nosuch.action", "");
    const std::string metrics = get(admin, "/metrics");
    for (const char* figure :
         {"stackfall_requests_total{action=\"logintest29.action\",status=\"200\"} 1\n",
          "stackfall_requests_total{action=\"-\",status=\"404\"} 2\n", // /metrics there, and nosuch
          "stackfall_request_seconds_count{action=\"logintest29.action\"} 1\n",
          "stackfall_request_seconds_bucket{action=\"logintest29.action\",le=\"+Inf\"} 1\n",
          "stackfall_open_connections ", "stackfall_refusals_total{limit=\"connections_per_address\"} 0\n",
          "# TYPE stackfall_commit_batch_writes histogram\n", "stackfall_database_pool_waits_total "})
        EXPECT_NE(metrics.find(figure), std::string::npos) << figure << " in\n"
                                                           << metrics;
}

// The work below the front shows on /metrics: the rate limits' refusals by kind and bucket,
// and, on SQLite, the writes the group commits carried.
TEST_F(AdminTest, FiguresOfTheStoreAndTheRateLimitsAreShown) {
    ASSERT_TRUE(settings().rateLimits.apply("new-account.address=0/1"));
    restartServer();
    ASSERT_GT(client("phone-1")->newGuest("First"), 0);
    EXPECT_EQ(client("phone-2")->guestLogin("Second").errcode(), 9);
    const std::string metrics = get(server().adminPort(), "/metrics");
    for (const char* figure : {"stackfall_rate_limit_refusals_total{kind=\"new-account\",bucket=\"address\"} 1\n",
                               "stackfall_rate_limit_refusals_total{kind=\"new-account\",bucket=\"device\"} 0\n",
                               "stackfall_rate_limit_refusals_total{kind=\"upload\",bucket=\"address\"} 0\n"})
        EXPECT_NE(metrics.find(figure), std::string::npos) << figure << " in\n"
                                                           << metrics;
    if (server().sqliteStore() != nullptr) {
        // The new account was one write, committed in a batch of its own at least.
        EXPECT_EQ(metrics.find("stackfall_commit_batches_total 0\n"), std::string::npos) << metrics;
        EXPECT_NE(metrics.find("stackfall_commit_batch_writes_count "), std::string::npos) << metrics;
    }
}
