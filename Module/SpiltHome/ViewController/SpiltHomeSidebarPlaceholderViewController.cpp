#include "Module/SpiltHome/ViewController/SpiltHomeSidebarPlaceholderViewController.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/UI/BaseView.h"
#include "Extension/AppFont.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kTop = 56;
constexpr int kRowHeight = 44;

// One clickable row of the sidebar.
class SidebarRow final : public BaseView {
public:
    SidebarRow(const SpiltHomeSidebarPlaceholderViewController::Row& row, bool selected, std::function<void()> click,
               QWidget* parent)
        : BaseView(parent), click_(std::move(click)) {
        setFixedHeight(kRowHeight);
        setCornerRadius(6);
        if (selected)
            setLayerBackgroundColor(Colors::Black_6.color());
        auto* title = new QLabel(row.title, this);
        title->setTextFormat(Qt::PlainText);
        title->setFont(appFont(13, QFont::Medium));
        title->setGeometry(12, 4, 200, 20);
        auto* state = new QLabel(row.state, this);
        state->setTextFormat(Qt::PlainText);
        state->setFont(appFont(11));
        QPalette palette = state->palette();
        palette.setColor(QPalette::WindowText, Colors::Black_60.color());
        state->setPalette(palette);
        state->setGeometry(12, 23, 200, 16);
        if (row.selectable)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (click_ && rect().contains(event->position().toPoint()))
            click_();
    }

private:
    std::function<void()> click_;
};

QString stateText(const DeviceModel& device) {
    return QString::fromStdString(device.localStatus == DeviceLocalStatus::offline
                                      ? Localizable::Choose::Device::offline()
                                      : Localizable::Choose::Device::online());
}

} // namespace

SpiltHomeSidebarPlaceholderViewController::SpiltHomeSidebarPlaceholderViewController() = default;

void SpiltHomeSidebarPlaceholderViewController::loadView() {
    auto* root = new BaseView();
    root->setLayerBackgroundColor(QColor(0xF4, 0xF5, 0xF7));
    list_ = new QWidget(root);
    new QVBoxLayout(list_);
    list_->layout()->setContentsMargins(8, 0, 8, 0);
    list_->layout()->setSpacing(2);
    connection_ = new QLabel(root);
    connection_->setTextFormat(Qt::PlainText);
    connection_->setWordWrap(true);
    connection_->setFont(appFont(11));
    setView(root);
}

void SpiltHomeSidebarPlaceholderViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    QPointer<QWidget> root = view();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    listToken_ = NotificationCenter::defaultCenter().observe(
        NotificationName::homeDidGetDeviceListDidSuccessNotification, nullptr, &DispatchQueue::main(),
        [weak](const Notification&) {
            if (auto self = std::dynamic_pointer_cast<SpiltHomeSidebarPlaceholderViewController>(weak.lock()))
                self->rebuild();
        });
    rebuild();
}

void SpiltHomeSidebarPlaceholderViewController::reloadData() {
    SpiltHomeDeviceData::shared().refetchRemoteDeviceList(true);
}

void SpiltHomeSidebarPlaceholderViewController::rebuild() {
    rows_.clear();
    const auto& data = SpiltHomeDeviceData::shared();
    if (const auto& list = data.getDeviceListData) {
        const DeviceModel* self = list->currentDevice ? list->currentDevice->get() : nullptr;
        // This computer closes the list, whatever its place among the account's devices.
        for (const auto& device : list->bindedDevices)
            if (device && !(self && device->deviceID == self->deviceID))
                rows_.push_back({QString::fromStdString(device->alias), stateText(*device), true, device});
        if (self) {
            rows_.push_back({QString::fromStdString(self->alias),
                             QString::fromStdString(Localizable::Home::Device::local()).trimmed(), false, nullptr});
        }
    }
    if (!isViewLoaded())
        return;
    QWidget* root = view();
    while (QLayoutItem* item = list_->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& current = data.currentSelectDevice();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const bool selected = current && rows_[i].device && rows_[i].device->deviceID == current->deviceID;
        std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
        auto click = [weak, i] {
            if (auto self = std::dynamic_pointer_cast<SpiltHomeSidebarPlaceholderViewController>(weak.lock()))
                self->clickRow(i);
        };
        list_->layout()->addWidget(
            new SidebarRow(rows_[i], selected, rows_[i].selectable ? std::function<void()>(click) : nullptr, list_));
    }
    static_cast<QVBoxLayout*>(list_->layout())->addStretch();
    list_->setGeometry(0, kTop, root->width(), root->height() - kTop - 60);
    connection_->setGeometry(16, root->height() - 56, root->width() - 32, 48);
    connection_->setText(connectionText());
}

void SpiltHomeSidebarPlaceholderViewController::clickRow(size_t index) {
    if (index >= rows_.size() || !rows_[index].selectable)
        return;
    auto device = rows_[index].device;
    if (auto home = delegate())
        home->showPage({SwitchDeviceItemRootType::oneDevice, device});
    rebuild();
}

QString SpiltHomeSidebarPlaceholderViewController::connectionText() const {
    switch (state_) {
    case SpiltHomeConnectionState::normal:
        return {};
    case SpiltHomeConnectionState::connecting:
        return QString::fromStdString(Localizable::HomeView::TitleBar::SignalConnect::connection());
    case SpiltHomeConnectionState::error:
        return QString::fromStdString(Localizable::HomeView::TitleBar::SignalConnect::error())
            .replace("{}", QString::number(errorCode_.value_or(-1)))
            .replace("[]", QString::number(countdown_.value_or(0)));
    }
    return {};
}

void SpiltHomeSidebarPlaceholderViewController::receiveHomeEvent(const SpiltHomeEvent& event) {
    switch (event.code) {
    case SpiltHomeEvent::connectionState:
        if (const auto* state = std::any_cast<SpiltHomeConnectionState>(&event.value))
            state_ = *state;
        break;
    case SpiltHomeEvent::errorCode:
        if (const auto* code = std::any_cast<int64_t>(&event.value))
            errorCode_ = *code;
        break;
    case SpiltHomeEvent::reconnectCount:
        if (const auto* count = std::any_cast<int64_t>(&event.value))
            countdown_ = *count;
        break;
    default:
        return;
    }
    if (connection_)
        connection_->setText(connectionText());
}
