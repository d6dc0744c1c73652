/*
 * Stands in for the list behind the rows and the row menu: each request is appended to one vector
 * with its name and arguments, so a test can check what was asked, in which order and for which
 * item.
 */
#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Module/ApplicationList/View/ApplicationListProtocol.h"

#include <memory>
#include <string>
#include <vector>

namespace Ruvane {
class MacButton;
}

// Records what the rows and the row menu ask of the list, in order.
class RecordingListDelegate final : public ApplicationListProtocol {
public:
    // Shares ownership of the item, but `sender` is a plain pointer that must not be used once the
    // button is gone. Fields a request does not supply stay null.
    struct Call {
        std::string name;
        std::shared_ptr<ApplicationItemModel> application;
        Ruvane::MacButton* sender = nullptr;
    };

    // Whatever is not `pin` is recorded as "unpin".
    void clickMenuAction(ApplicationListMenuAction action) override {
        calls.push_back({action == ApplicationListMenuAction::pin ? "pin" : "unpin", nullptr, nullptr});
    }
    void goToDesktop() override { calls.push_back({"goToDesktop", nullptr, nullptr}); }
    void clickApplication(const std::shared_ptr<ApplicationItemModel>& application) override {
        calls.push_back({"clickApplication", application, nullptr});
    }
    void clickSettings(const std::shared_ptr<ApplicationItemModel>& application, Ruvane::MacButton* sender) override {
        calls.push_back({"clickSettings", application, sender});
    }

    // Lets a test compare the whole sequence at once, so unexpected extra calls show up too.
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& call : calls)
            result.push_back(call.name);
        return result;
    }

    std::vector<Call> calls;
};
