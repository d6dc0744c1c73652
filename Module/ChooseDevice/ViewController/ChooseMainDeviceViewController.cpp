#include "Module/ChooseDevice/ViewController/ChooseMainDeviceViewController.h"

#include "Common/Tools/MyToast.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceView.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacNavigationController.h"

#include <QPainter>

namespace {

// The page's background: the base colour under a top-to-bottom gradient.
class ChooseBackground final : public BaseView {
public:
    ChooseBackground() { setLayerBackgroundColor(Colors::color_bg_2.color()); }

protected:
    void paintEvent(QPaintEvent* event) override {
        BaseView::paintEvent(event);
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Colors::color_choose_main_bg_linear_top.color());
        gradient.setColorAt(1, Colors::color_choose_main_bg_linear_bottom.color());
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

ChooseMainDeviceViewController::ChooseMainDeviceViewController(ChooseMainDeviceViewModel::DeviceList deviceList)
    : flow_(std::make_shared<ChooseMainDevicePageFlow>(
          *this, std::make_shared<ChooseMainDeviceViewModel>(std::move(deviceList)))) {}

ChooseMainDeviceViewController::~ChooseMainDeviceViewController() {
    flow_->detach();
}

void ChooseMainDeviceViewController::loadView() {
    auto* root = new ChooseBackground();
    chooseView_ = new ChooseMainDeviceView(root);
    chooseView_->setLayerBackgroundColor(std::nullopt);
    setView(root);
}

void ChooseMainDeviceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    chooseView_->setDataSource(flow_->chooseViewModel());
    flow_->currentDeviceInfo = currentDeviceInfo;
    flow_->delegate = delegate;
    std::weak_ptr<ChooseMainDevicePageFlow> weak = flow_;
    chooseView_->reloadAction = [weak] {
        if (auto flow = weak.lock())
            flow->reload();
    };
    chooseView_->goBackAction = [weak] {
        if (auto flow = weak.lock())
            flow->goBack();
    };
    flow_->start();
}

void ChooseMainDeviceViewController::viewWillLayout() {
    chooseView_->setGeometry(view()->rect());
}

void ChooseMainDeviceViewController::reloadStrip(int count) {
    chooseView_->reloadData(count);
}

void ChooseMainDeviceViewController::showLoading(const std::string& text) {
    myToast().showLoading(view(), QString::fromStdString(text), 90);
}

void ChooseMainDeviceViewController::hideLoading() {
    myToast().hideLoading();
}

void ChooseMainDeviceViewController::showError(const Error& error) {
    myToast().showError(view(), error);
}

void ChooseMainDeviceViewController::pop() {
    if (auto* stack = macNavigationController())
        (void)stack->popViewController(false);
}
