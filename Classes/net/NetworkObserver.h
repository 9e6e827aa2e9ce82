#pragma once
// Network observers and their two subjects. The game-server client's subject
// (CNetworkSubject) tells about finished server actions; the network manager's
// (CDownloadSubject) about finished picture downloads.
//
// Rules shared by both subjects (main thread only):
// - Add: an observer already present is not added again; otherwise it is appended.
// - Delete: the observer's entry is emptied, not removed, so an observer may delete itself
//   (or another) from inside OnNetworkNotify; empty entries are dropped by the next walk.
// - Notify: tells every observer in the order added.
// The subjects do not own their observers: an observer deletes itself before it dies.

#include "net/NetTypes.h"

#include <cstddef>
#include <vector>

class INetworkObserver {
public:
    virtual ~INetworkObserver() = default;
    virtual void OnNetworkNotify(int action, STNotifyState state) = 0;
};

// The observer list both subjects are made of.
class NetworkObserverList {
public:
    void add(INetworkObserver* observer);
    void remove(INetworkObserver* observer);
    void notify(int action, STNotifyState state);
    bool isNotifying() const { return notifying_; }
    // Observers still registered (empty entries not counted).
    size_t observerCount() const;

private:
    std::vector<INetworkObserver*> observers_;
    bool notifying_ = false;
};

class CNetworkSubject {
public:
    virtual ~CNetworkSubject() = default;
    void AddNetworkObserver(INetworkObserver* observer) { list_.add(observer); }
    // The flag has no effect.
    void DelNetworkObserver(INetworkObserver* observer, bool flag = false) {
        (void)flag;
        list_.remove(observer);
    }
    void NotifyNetworkObserver(int action, STNotifyState state) { list_.notify(action, state); }
    size_t GetNetworkObserverCount() const { return list_.observerCount(); }

private:
    NetworkObserverList list_;
};

class CDownloadSubject {
public:
    void AddDownloadObserver(INetworkObserver* observer) { list_.add(observer); }
    // The flag has no effect.
    void DelDownloadObserver(INetworkObserver* observer, bool flag = false) {
        (void)flag;
        list_.remove(observer);
    }
    void NotifyDownloadObserver(int action, STNotifyState state) { list_.notify(action, state); }
    size_t GetDownloadObserverCount() const { return list_.observerCount(); }

private:
    NetworkObserverList list_;
};
