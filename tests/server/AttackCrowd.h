#pragma once
// Hostile clients on loopback, each kind as a thread that plays it until stopped: connections
// that stay idle (reopened when the server closes them), headers or bodies trickled a byte at
// a time, bodies one byte short of their length, floods of new connections from one address,
// oversized headers. Bounded: at most `connections` open at once, spread over attacker
// addresses `perAddress` at a time, and everything closed when the crowd is stopped.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace servertest {

enum class Attack { IdleReopened,
                    IdleKeptAlive,
                    HeaderTrickle,
                    BodyTrickle,
                    BodyOneByteShort,
                    ConnectionFlood,
                    OversizedHeaders };

const char* attackName(Attack attack);

class AttackCrowd {
public:
    AttackCrowd(int port, Attack attack, int connections, int perAddress);
    ~AttackCrowd(); // stops
    AttackCrowd(const AttackCrowd&) = delete;
    AttackCrowd& operator=(const AttackCrowd&) = delete;

    void stop();
    // Connections the crowd has opened so far.
    long opened() const { return opened_.load(); }

private:
    void run(int first, int count);

    const int port_;
    const Attack attack_;
    const int perAddress_;
    std::atomic<bool> stopping_{false};
    std::atomic<long> opened_{0};
    std::vector<std::thread> threads_;
};

} // namespace servertest
