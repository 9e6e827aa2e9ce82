/*
 * Turns a proof's state into its fixed word; a value outside the enum also reads "pending".
 */
#include "server/verify/ProofQueue.h"

namespace gameserver {

const char* proofStateName(ProofState state) {
    switch (state) {
    case ProofState::Pending:
        return "pending";
    case ProofState::Verified:
        return "verified";
    case ProofState::Rejected:
        return "rejected";
    }
    return "pending";
}

} // namespace gameserver
