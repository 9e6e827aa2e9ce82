/*
 * Keeps the total and the per-address counts in step under one mutex. Each admitted connection
 * needs one release with the same address and exemption flag, or the counts drift.
 */
#include "server/http/ConnectionAdmission.h"

namespace gameserver {

Admission ConnectionAdmission::admit(const std::string& address, bool exemptFromAddressLimit) {
    std::lock_guard lock(mutex_);
    if (open_ >= inAll_) return Admission::TooManyInAll;
    if (!exemptFromAddressLimit) {
        std::size_t& fromAddress = byAddress_[address];
        if (fromAddress >= perAddress_) {
            // The lookup above inserts a zero entry; with a limit of 0 it would stay behind for
            // every refused address.
            if (fromAddress == 0) byAddress_.erase(address);
            return Admission::TooManyFromAddress;
        }
        ++fromAddress;
    }
    ++open_;
    return Admission::Admitted;
}

void ConnectionAdmission::release(const std::string& address, bool exemptFromAddressLimit) {
    std::lock_guard lock(mutex_);
    --open_;
    if (exemptFromAddressLimit) return;
    auto found = byAddress_.find(address);
    if (found != byAddress_.end() && --found->second == 0) byAddress_.erase(found);
}

std::size_t ConnectionAdmission::open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

} // namespace gameserver
