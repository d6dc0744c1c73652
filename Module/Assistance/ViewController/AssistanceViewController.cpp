#include "Module/Assistance/ViewController/AssistanceViewController.h"

#include "Common/Popup/CommonPopupContentViewController.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/LayoutCallbackView.h"
#include "Module/Assistance/View/AssistanceView.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"

#include <QApplication>

namespace {

DeviceAssistEnvironment pageEnvironment() {
    auto environment = DeviceAssistViewModel::programEnvironment();
    environment.showAlert = [](const std::string& title, const std::string& message) {
        if (QWidget* window = QApplication::activeWindow())
            showAlert(window, QString::fromStdString(title), QString::fromStdString(message),
                      assetImage("icon_alert_warning"), {QString::fromStdString(LocalizedTable::formatted("Confirm"))},
                      nullptr);
    };
    environment.userId = [] { return UserManager::shared().userID.get(); };
    return environment;
}

} // namespace

AssistanceViewController::AssistanceViewController() : viewModel_(pageEnvironment()) {}

AssistanceViewController::~AssistanceViewController() = default;

AssistanceView* AssistanceViewController::assistanceView() const {
    return assistanceView_;
}

void AssistanceViewController::loadView() {
    auto* root = new LayoutCallbackView();
    root->setLayerBackgroundColor(QColor(0xF1, 0xF3, 0xF6));
    assistanceView_ = new AssistanceView(root);
    QPointer<AssistanceView> page = assistanceView_;
    root->onLayout = [root, page] {
        if (page)
            page->setGeometry(root->rect());
    };
    setView(root);
}

void AssistanceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    assistanceView_->closeAction = [weak] {
        if (auto self = std::dynamic_pointer_cast<AssistanceViewController>(weak.lock()))
            self->close();
    };
    viewModel_.setContainerController(std::dynamic_pointer_cast<DeviceAssistPage>(shared_from_this()));
    assistanceView_->connectDevice = [weak](const std::string& deviceId, const std::string& code) {
        if (auto self = std::dynamic_pointer_cast<AssistanceViewController>(weak.lock()))
            self->viewModel_.startAssistance(deviceId, code);
    };
}

void AssistanceViewController::close() {
    // The pop-up that holds this page is the first content controller up the view tree.
    for (QWidget* up = view()->parentWidget(); up; up = up->parentWidget()) {
        auto* content = dynamic_cast<CommonPopupContentViewController*>(Ruvane::ViewController::owning(up));
        if (!content)
            continue;
        content->input.reset();
        if (auto* presenter = content->presentingViewController())
            presenter->dismissViewController(content);
        break;
    }
    if (closeAssistance)
        closeAssistance();
}

void AssistanceViewController::setConnecting(bool connecting) {
    if (assistanceView_)
        assistanceView_->setStarting(connecting);
}

void AssistanceViewController::historyDidChange(bool showHistoryButton) {
    if (assistanceView_)
        assistanceView_->historyDidChange(showHistoryButton);
}
