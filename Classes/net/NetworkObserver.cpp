#include "net/NetworkObserver.h"

#include <algorithm>

void NetworkObserverList::add(INetworkObserver* observer) {
    if (observer == nullptr) return;
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    observers_.push_back(observer);
}

void NetworkObserverList::remove(INetworkObserver* observer) {
    for (INetworkObserver*& entry : observers_) {
        if (entry == observer) entry = nullptr;
    }
}

void NetworkObserverList::notify(int action, STNotifyState state) {
    // A notification from inside a notification walks the list on its own; the outer walk
    // keeps its place by index, which stays valid because entries are only emptied here.
    const bool outer = !notifying_;
    notifying_ = true;
    for (size_t index = 0; index < observers_.size();) {
        INetworkObserver* observer = observers_[index];
        if (observer == nullptr) {
            // Only the outermost walk shortens the vector, so an inner one never moves an
            // entry under the outer one's feet.
            if (outer) {
                observers_.erase(observers_.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            ++index;
            continue;
        }
        observer->OnNetworkNotify(action, state);
        ++index;
    }
    if (outer) notifying_ = false;
}

size_t NetworkObserverList::observerCount() const {
    return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(),
                                             [](INetworkObserver* entry) { return entry; }));
}
