#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaEmailHistoryView.h"

#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaEmailHistoryViewCell.h"
#include "Module/Login/National/ViewModel/LoginManager.h"

#include <QPointer>

std::vector<SignInHistoryRow*> BrenvikOverseaEmailHistoryView::makeRows() {
    const auto entries = LoginManager::shared().historyEmail.get();
    std::vector<SignInHistoryRow*> rows;
    QPointer<BrenvikOverseaEmailHistoryView> self(this);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        auto* row = new BrenvikOverseaEmailHistoryViewCell(*entry);
        row->didClickHistory = [self](const HistoryEmail& picked) {
            if (self && self->didClickHistory)
                self->didClickHistory(picked);
        };
        rows.push_back(row);
    }
    return rows;
}
