#pragma once
// Counts the open connections, in all and per client address, and decides whether a new one
// is taken. Safe from any thread.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace gameserver {

enum class Admission { Admitted,
                       TooManyInAll,
                       TooManyFromAddress };

class ConnectionAdmission {
public:
    ConnectionAdmission(std::size_t inAll, std::size_t perAddress) : inAll_(inAll), perAddress_(perAddress) {}

    // Counts the connection when it is admitted; exempt addresses (the trusted proxy) only
    // count toward the whole.
    Admission admit(const std::string& address, bool exemptFromAddressLimit);
    // Forgets an admitted connection.
    void release(const std::string& address, bool exemptFromAddressLimit);
    std::size_t open() const;

private:
    const std::size_t inAll_;
    const std::size_t perAddress_;
    mutable std::mutex mutex_;
    std::size_t open_ = 0;
    std::unordered_map<std::string, std::size_t> byAddress_;
};

} // namespace gameserver
