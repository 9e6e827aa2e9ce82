#include "net/Subject.h"

#include <algorithm>

void CSubject::AddObserver(Observer* observer) {
    observers_.push_back(observer);
}

void CSubject::DelObserver(Observer* observer) {
    auto found = std::find(observers_.begin(), observers_.end(), observer);
    if (found != observers_.end()) observers_.erase(found);
}

void CSubject::NotifyObserver(int event, int param) {
    // A copy, so an observer that deletes itself (or adds one) does not upset the walk; an
    // observer deleted by an earlier one during this walk is no longer told.
    const std::vector<Observer*> observers = observers_;
    for (Observer* observer : observers) {
        if (observer == nullptr) continue;
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) continue;
        observer->OnNotify(event, param);
    }
}
