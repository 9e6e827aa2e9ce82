// Each limit of the front, set short, holds against the client it is there for: a header or a
// body sent too slowly, a connection left idle, a header or body too large, too many
// connections from one address or in all. Every closed or refused client leaves the server
// serving the next player.

#include "RawConnection.h"
#include "ServerFixture.h"

#include "server/http/FrontMetrics.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace servertest;

namespace {

class FrontLimitsTest : public ServerFixture {
protected:
    void configure(gameserver::ServerConfig& config) override {
        auto& limits = config.front.limits;
        limits.headerDeadline = std::chrono::milliseconds(1000);
        limits.bodyDeadline = std::chrono::milliseconds(500);
        limits.idleTimeout = std::chrono::milliseconds(holdIdle_ ? 600'000 : 5000);
        limits.connectionsPerAddress = 4;
        limits.connections = 24;
        limits.headerBytes = 2048;
        limits.uploadBodyBytes = 16 * 1024;
    }
    // Idle connections stay until the test lets them go (a loaded machine could take the idle
    // time between opening them and counting them).
    void holdIdleConnections() {
        holdIdle_ = true;
        restartServer();
    }
    bool holdIdle_ = false;
    std::uint64_t refusals(gameserver::Refusal reason) { return server().front().metrics().refusals(reason); }
    // Sends the bytes one at a time, a pause between each, until the server closes the
    // connection; true when it did before they were all sent.
    static bool closedWhileTrickling(RawConnection& connection, const std::string& bytes) {
        for (char byte : bytes) {
            if (!connection.send(std::string_view(&byte, 1)) || connection.closedByServer()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        bool closed = false;
        connection.readUntilClosed(100, &closed);
        return closed;
    }
    // The game's request, still served.
    void expectServing() { EXPECT_GT(client("phone-normal")->newGuest("Still Serving"), 0); }
};

const std::string kFormHeader = "POST /services/userfeedbacksave.action HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n";

} // namespace

TEST_F(FrontLimitsTest, SlowHeadersAndBodiesAreClosedAtTheirDeadlines) {
    {
        RawConnection header(port(), attackerAddress(0));
        ASSERT_TRUE(header.connected());
        // 200 bytes at 40 ms would take 8 s; the header deadline is 1 s.
        EXPECT_TRUE(closedWhileTrickling(header, kFormHeader + "X-Filler: " + std::string(200, 'a')));
        EXPECT_GE(refusals(gameserver::Refusal::HeaderDeadline), 1u);
    }
    {
        RawConnection body(port(), attackerAddress(1));
        ASSERT_TRUE(body.send(kFormHeader + "Content-Length: 200\r\n\r\n"));
        EXPECT_TRUE(closedWhileTrickling(body, std::string(200, 'b')));
        EXPECT_GE(refusals(gameserver::Refusal::BodyDeadline), 1u);
    }
    {
        // A body one byte short of its length, sent at once: never answered, closed.
        RawConnection shortBody(port(), attackerAddress(2));
        ASSERT_TRUE(shortBody.send(kFormHeader + "Content-Length: 20\r\n\r\n" + std::string(19, 'c')));
        bool closed = false;
        EXPECT_EQ(shortBody.readUntilClosed(5000, &closed), "");
        EXPECT_TRUE(closed);
    }
    expectServing();
}

TEST_F(FrontLimitsTest, IdleConnectionsAreClosedBeforeAndBetweenRequests) {
    RawConnection silent(port(), attackerAddress(0));
    bool closed = false;
    silent.readUntilClosed(10000, &closed);
    EXPECT_TRUE(closed) << "a connection that never sends";

    RawConnection kept(port(), attackerAddress(1));
    ASSERT_TRUE(kept.send("GET /services/picture/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const std::string answer = kept.readUntilClosed(10000, &closed);
    EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << answer;
    EXPECT_NE(answer.find("{\"errcode\":4}"), std::string::npos) << "answered, then kept until idle";
    EXPECT_TRUE(closed) << "the kept-alive connection, once idle";
    expectServing();
}

TEST_F(FrontLimitsTest, OversizedHeadersAndBodiesGetTheirErrorAnswer) {
    struct Case {
        std::string request;
        std::string status;
        gameserver::Refusal counted;
    };
    const Case cases[] = {
        {kFormHeader + "X-Filler: " + std::string(4096, 'h') + "\r\nContent-Length: 0\r\n\r\n", "431",
         gameserver::Refusal::HeaderSize},
        {kFormHeader + "Content-Length: 9000\r\n\r\n", "413", gameserver::Refusal::BodySize},
        {"POST /services/fbuploadimg27.action HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
         "boundary=B\r\nContent-Length: 20000\r\n\r\n",
         "413", gameserver::Refusal::BodySize},
        {kFormHeader + "Transfer-Encoding: chunked\r\n\r\n2328\r\n" + std::string(9000, 'x') + "\r\n0\r\n\r\n", "413",
         gameserver::Refusal::BodySize},
    };
    std::uint64_t expected[static_cast<int>(gameserver::Refusal::Count)] = {};
    for (const Case& each : cases) {
        RawConnection connection(port(), attackerAddress(0));
        ASSERT_TRUE(connection.connected());
        connection.send(each.request);
        bool closed = false;
        const std::string answer = connection.readUntilClosed(5000, &closed);
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + each.status) << answer;
        EXPECT_NE(answer.find("{\"errcode\":7}"), std::string::npos) << answer;
        EXPECT_TRUE(closed);
        ++expected[static_cast<int>(each.counted)];
        EXPECT_EQ(refusals(each.counted), expected[static_cast<int>(each.counted)]);
    }
    expectServing();
}

TEST_F(FrontLimitsTest, ConnectionsBeyondTheLimitsAreRefusedAtOnce) {
    allowManyDescriptors();
    holdIdleConnections();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(port(), attackerAddress(0)));
    // Admitted connections are held in silence; the fifth from that address is refused.
    RawConnection fifth(port(), attackerAddress(0));
    bool closed = false;
    std::string refused = fifth.readUntilClosed(5000, &closed);
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
    // Try later, as a rate limit answers: the game sends the action again after a while.
    EXPECT_NE(refused.find("{\"errcode\":9"), std::string::npos) << refused;
    EXPECT_TRUE(closed);
    EXPECT_EQ(refusals(gameserver::Refusal::ConnectionsPerAddress), 1u);
    for (const auto& connection : held) EXPECT_FALSE(connection->closedByServer());
    expectServing(); // another address is served
    // The refused fifth and the player's connection may stay counted a while after they close;
    // wait until only the held ones count, or one would take a place of the 24 and one held
    // connection would be refused.
    for (int i = 0; i < 4000 && server().front().metrics().openConnections() > static_cast<std::int64_t>(held.size()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server().front().metrics().openConnections(), static_cast<std::int64_t>(held.size()));

    // 24 in all: fill up from other addresses, then one more is refused whatever its address.
    for (int address = 1; held.size() < 24; ++address)
        for (int i = 0; i < 4 && held.size() < 24; ++i)
            held.push_back(std::make_unique<RawConnection>(port(), attackerAddress(address)));
    for (const auto& connection : held) ASSERT_TRUE(connection->connected());
    // On a loaded machine the server may take a while to accept all of them; wait for it.
    for (int i = 0; i < 4000 && server().front().metrics().openConnections() < 24; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server().front().metrics().openConnections(), 24) << "the server did not take the 24";
    RawConnection beyond(port(), attackerAddress(40));
    refused = beyond.readUntilClosed(5000, &closed);
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
    EXPECT_EQ(refusals(gameserver::Refusal::ConnectionsInAll), 1u);
    held.clear();
    // Once they are gone, the server takes players again.
    for (int i = 0; i < 200 && server().front().metrics().openConnections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    expectServing();
}
