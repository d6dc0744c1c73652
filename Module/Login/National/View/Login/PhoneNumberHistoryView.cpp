#include "Module/Login/National/View/Login/PhoneNumberHistoryView.h"

#include "Module/Login/National/View/Login/PhoneNumberHistoryViewCell.h"
#include "Module/Login/National/ViewModel/LoginManager.h"

#include <QPointer>

std::vector<SignInHistoryRow*> PhoneNumberHistoryView::makeRows() {
    const auto entries = LoginManager::shared().historyPhoneNumber.get();
    std::vector<SignInHistoryRow*> rows;
    QPointer<PhoneNumberHistoryView> self(this);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        auto* row = new PhoneNumberHistoryViewCell(*entry);
        row->didClickHistory = [self](const HistoryPhoneNumber& picked) {
            if (self && self->didClickHistory)
                self->didClickHistory(picked);
        };
        rows.push_back(row);
    }
    return rows;
}
