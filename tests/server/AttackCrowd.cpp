#include "AttackCrowd.h"

#include "RawConnection.h"

#include <chrono>
#include <memory>

namespace servertest {

namespace {

constexpr int kConnectionsPerThread = 100;
constexpr auto kTick = std::chrono::milliseconds(50);

const std::string kHeaderStart = "POST /services/uploadscore28.action HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\n";

// What a connection of the attack sends as soon as it is open.
std::string opening(Attack attack) {
    switch (attack) {
    case Attack::IdleKeptAlive: return "GET /services/picture/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    case Attack::HeaderTrickle: return kHeaderStart + "X-Slow: ";
    case Attack::BodyTrickle: return kHeaderStart + "Content-Length: 100000\r\n\r\n";
    case Attack::BodyOneByteShort: return kHeaderStart + "Content-Length: 40\r\n\r\n" + std::string(39, 'x');
    case Attack::OversizedHeaders: return kHeaderStart + "X-Filler: " + std::string(64 * 1024, 'h') + "\r\n\r\n";
    default: return {};
    }
}

} // namespace

const char* attackName(Attack attack) {
    switch (attack) {
    case Attack::IdleReopened: return "idle connections, reopened";
    case Attack::IdleKeptAlive: return "idle keep-alive connections";
    case Attack::HeaderTrickle: return "header tricklers";
    case Attack::BodyTrickle: return "body tricklers";
    case Attack::BodyOneByteShort: return "bodies one byte short";
    case Attack::ConnectionFlood: return "connection flood from one address";
    case Attack::OversizedHeaders: return "oversized headers";
    }
    return "?";
}

AttackCrowd::AttackCrowd(int port, Attack attack, int connections, int perAddress)
    : port_(port), attack_(attack), perAddress_(perAddress) {
    allowManyDescriptors();
    for (int first = 0; first < connections; first += kConnectionsPerThread)
        threads_.emplace_back([this, first, connections] {
            run(first, std::min(kConnectionsPerThread, connections - first));
        });
}

AttackCrowd::~AttackCrowd() {
    stop();
}

void AttackCrowd::stop() {
    stopping_ = true;
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void AttackCrowd::run(int first, int count) {
    const std::string start = opening(attack_);
    std::vector<std::unique_ptr<RawConnection>> connections(static_cast<std::size_t>(count));
    auto open = [&](int i) {
        // A flood comes from one address; the other attacks spread over as many as they need.
        const int address = attack_ == Attack::ConnectionFlood ? 0 : (first + i) / perAddress_;
        auto connection = std::make_unique<RawConnection>(port_, attackerAddress(address));
        ++opened_;
        if (connection->connected() && !start.empty()) connection->send(start);
        connections[static_cast<std::size_t>(i)] = std::move(connection);
    };
    for (int i = 0; i < count && !stopping_; ++i) open(i);
    while (!stopping_) {
        for (int i = 0; i < count && !stopping_; ++i) {
            auto& connection = connections[static_cast<std::size_t>(i)];
            if (!connection) continue;
            const bool closed = !connection->connected() || connection->closedByServer();
            if (attack_ == Attack::HeaderTrickle || attack_ == Attack::BodyTrickle) {
                if (!closed) connection->send("a");
            }
            // Every attacker comes back as soon as the server lets it go; a flood reconnects
            // whatever happened.
            if (closed || attack_ == Attack::ConnectionFlood) open(i);
        }
        std::this_thread::sleep_for(kTick);
    }
}

} // namespace servertest
