#include "Platform/NotificationDisposeBag.h"

NotificationDisposeBag::~NotificationDisposeBag() {
    for (auto id : defaultObservers_)
        NotificationCenter::defaultCenter().removeObserver(id);
    for (auto id : workSpaceObservers_)
        NotificationCenter::workspaceCenter().removeObserver(id);
}

void NotificationDisposeBag::add(NotificationCenter::ObserverId observer, bool isWorkspace) {
    (isWorkspace ? workSpaceObservers_ : defaultObservers_).push_back(observer);
}
