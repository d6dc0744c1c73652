/*
 * Hosts the feedback web portal in a fixed-size page and ties each portal to a fresh log
 * collection id. Loading the view builds the first portal; a path set later builds another in its
 * place. Each build hands the id to the Quillet client and the running program before it creates
 * the portal.
 */
#include "Module/Feedback/FeedbackViewController.h"

#include "Common/Common/DeviceInfo.h"
#include "Common/Common/ProgramContext.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/UI/CommonMainButton.h"
#include "Module/Feedback/FeedbackExtraInfo.h"
#include "Quillet/Classes/WebView/FeedbackEmptyView.h"
#include "Quillet/Classes/WebView/FeedbackWebViewController.h"
#include "Quillet/Quillet.h"
#include "Resources/Localizable.h"
#include "Ruvane/ViewController.h"

#include <QLabel>
#include <QPointer>

void FeedbackViewController::loadView() {
    BaseViewController::loadView();
    initView();
}

void FeedbackViewController::initView() {
    view()->setFixedSize(kWidth, kHeight);
    buildPortal();
}

// Before the view is loaded the path is only stored, and the first build picks it up.
void FeedbackViewController::setPath(Quillet::FeedbackPath path) {
    path_ = std::move(path);
    if (isViewLoaded())
        buildPortal();
}

void FeedbackViewController::buildPortal() {
    logCollectId_ = DeviceInfo::randomUUID();
    const auto info = FeedbackExtraInfo::make(logCollectId_, DeviceInfo::deviceID(),
                                              KeyValueStorageManager::shared().lastTwoControlled.get());
    std::string line;
    JsonValue::Object object;
    for (const auto& [key, value] : info) {
        line += (line.empty() ? "" : ", ") + key + "=" + value;
        object.emplace(key, JsonValue(value));
    }
    Log::info("[feedback] client extra info: {" + line + "}");
    if (auto& quillet = Quillet::Quillet::shared())
        quillet->setClientExtraInfo(std::move(object));
    if (auto program = ProgramContext::current())
        program->setUploadLogEventCollectId(logCollectId_);

    // deleteLater keeps the old portal alive until control is back in the event loop, so a path
    // change started from its own handler does not destroy it in mid-call.
    if (portal_)
        portal_->deleteLater();
    // The portal's frame is at the origin of a y-up view: it sits on the bottom edge, under the title bar's band.
    auto* portal = Quillet::makeFeedbackViewController(
        path_, Qt::white, Qt::white, Quillet::FeedbackPageTheme::light, std::nullopt,
        QRect(0, kHeight - kPortalHeight, kWidth, kPortalHeight), view());
    // The retry button is in place before the portal is shown.
    configureErrorView(*portal);
    portal_ = portal;
    portal_->show();
}

void FeedbackViewController::configureErrorView(Quillet::FeedbackWebViewController& portal) {
    auto& error = portal.errorEmptyView();
    error.reloadButtonTitle()->setText(QString::fromStdString(Localizable::Common::Error::Alert::message()));
    // The error area retries on a click anywhere; the button says so and does the same.
    auto* retry = CommonMainButton::make(nullptr, CommonMainButtonType::main,
                                         QString::fromStdString(Localizable::Updater::retry()));
    retry->setObjectName(QStringLiteral("feedbackRetryButton"));
    // The portal is also the connection's context, so its end drops the connection, and the
    // guarded pointer reads null from then on.
    QPointer<Quillet::FeedbackWebViewController> target(&portal);
    QObject::connect(retry, &QAbstractButton::clicked, &portal, [target] {
        if (target)
            target->reloadWebview();
    });
    error.setRetryButton(retry);
}

// Dismisses one level only: the search starts at the parent and stops at the first controller that
// was presented.
void FeedbackViewController::closePopup() {
    // The pop-up's content controller is the first presented controller up the chain.
    for (Ruvane::ViewController* controller = parentViewController(); controller;
         controller = controller->parentViewController()) {
        if (controller->presentingViewController()) {
            controller->dismiss();
            return;
        }
    }
    // No ancestor was presented, so this controller may itself be the presented one.
    if (presentingViewController())
        dismiss();
}
