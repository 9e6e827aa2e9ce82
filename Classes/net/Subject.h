#pragma once
// Plain observers of events: an event number and a parameter. The Facebook side owns the one
// CSubject of the game; the game-server client observes it.
//
// Unlike the network subjects: the same observer added twice is told twice; delete removes
// the first equal entry at once; notify tells every non-empty entry in order. Not owned.

#include <cstddef>
#include <vector>

class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnNotify(int event, int param) = 0;
};

class CSubject {
public:
    void AddObserver(Observer* observer);
    void DelObserver(Observer* observer);
    void NotifyObserver(int event, int param);
    size_t GetObserverCount() const { return observers_.size(); }

private:
    std::vector<Observer*> observers_;
};
