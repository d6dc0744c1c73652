#include "Module/NowDevice/ViewController/NowDevicePartStandIns.h"

#include "Extension/AppFont.h"
#include "Module/NowDevice/ViewModel/NowDeviceAppGrid.h"
#include "Resources/ColorAsset.h"
#include "Resources/Localizable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace NowDeviceStandIn {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QPushButton* button(QWidget* parent, const std::string& title, const char* name) {
    auto* made = new QPushButton(text(title), parent);
    made->setObjectName(name);
    made->setCursor(Qt::PointingHandCursor);
    return made;
}

QLabel* label(QWidget* parent, const QString& value, int size, QFont::Weight weight = QFont::Normal) {
    auto* made = new QLabel(value, parent);
    made->setTextFormat(Qt::PlainText);
    made->setFont(appFont(size, weight));
    return made;
}

template <class Call> void tell(const std::weak_ptr<NowDeviceCellDelegate>& delegate, Call call) {
    if (auto target = delegate.lock())
        call(*target);
}

} // namespace

ControllingBar::ControllingBar(QWidget* parent) : BaseView(parent) {
    setObjectName("nowDeviceControllingMiniView");
    setFixedHeight(48);
    setLayerBackgroundColor(ColorAsset("Black_2").color());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 0, 44, 0);
    expand_ = button(this, "▸", "nowDeviceControllingExpand");
    desc_ = label(this, {}, 13);
    disconnectAll_ = button(this, Localizable::NowDevice::Controlled::disconnectAll(), "nowDeviceDisconnectAll");
    layout->addWidget(expand_);
    layout->addWidget(desc_, 1);
    layout->addWidget(disconnectAll_);
    QObject::connect(expand_, &QPushButton::clicked, this, [this] {
        isExpand = !isExpand;
        expand_->setText(isExpand ? "▾" : "▸");
        if (changeExpandStateCallBack)
            changeExpandStateCallBack();
    });
    QObject::connect(disconnectAll_, &QPushButton::clicked, this, [this] {
        if (clickDisconnectAllCallBack)
            clickDisconnectAllCallBack();
    });
}

void ControllingBar::updateControlledInfo() {
    const auto& controllers = deviceModel ? deviceModel->participantsInfo : std::vector<ParticipantsInfo>{};
    int assisting = 0;
    for (const auto& info : controllers)
        assisting += info.connectTypeRaw == 2;
    std::string line = Localizable::NowDevice::Controlled::desc(std::to_string(controllers.size()));
    if (assisting > 0)
        line += Localizable::NowDevice::Controlled::descMore(std::to_string(assisting));
    desc_->setText(text(line));
}

ControllingList::ControllingList(QWidget* parent) : BaseView(parent) {
    setObjectName("nowDeviceControllingListView");
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(40, 0, 44, 0);
    rows_->setSpacing(0);
}

void ControllingList::setDeviceModel(const std::shared_ptr<DeviceModel>& device) {
    device_ = device;
    if (!device)
        return;
    for (const auto& info : device->participantsInfo) {
        auto* row = new QWidget(this);
        row->setFixedHeight(kRowHeight);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(label(row, text(info.alias), 13), 1);
        auto* disconnect = button(row, Localizable::NowDevice::More::disconnect(), "nowDeviceDisconnectOne");
        line->addWidget(disconnect);
        const std::string client = info.clientId;
        QObject::connect(disconnect, &QPushButton::clicked, this, [this, client] {
            tell(delegate, [&client](NowDeviceCellDelegate& d) { d.disconnectControlled(client); });
        });
        rows_->addWidget(row);
    }
}

int ControllingList::contentHeight() const {
    return device_ ? int(device_->participantsInfo.size()) * kRowHeight : 0;
}

AppList::AppList(QWidget* parent) : BaseView(parent) {
    setObjectName("nowDeviceAppListView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 10);
    auto* header = new QHBoxLayout();
    header->addWidget(label(this, text(Localizable::NowDevice::Quick::start()), 14, QFont::DemiBold), 1);
    manage_ = button(this, Localizable::NowDevice::Quick::manager(), "nowDeviceAppManage");
    manage_->hide();
    header->addWidget(manage_);
    layout->addLayout(header);
    tiles_ = new QWidget(this);
    new QGridLayout(tiles_);
    layout->addWidget(tiles_);
    layout->addStretch();
    QObject::connect(manage_, &QPushButton::clicked, this, [this] {
        auto apps = apps_;
        tell(delegate, [&apps](NowDeviceCellDelegate& d) { d.showAppManagePage(apps); });
    });
}

void AppList::setApps(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps, bool offline) {
    apps_ = apps;
    manage_->setVisible(!apps.empty());
    auto* grid = static_cast<QGridLayout*>(tiles_->layout());
    while (auto* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto add = [&](QPushButton* tile, int index) {
        tile->setFixedSize(int(NowDeviceAppGrid::kItemWidth), int(NowDeviceAppGrid::kItemHeight));
        grid->addWidget(tile, index / NowDeviceAppGrid::kColumns, index % NowDeviceAppGrid::kColumns);
    };
    if (apps.empty()) {
        auto* empty = button(tiles_, Localizable::NowDevice::Quick::add(), "nowDeviceAppEmpty");
        QObject::connect(empty, &QPushButton::clicked, this,
                         [this] { tell(delegate, [](NowDeviceCellDelegate& d) { d.showAddAppAlert(); }); });
        add(empty, 0);
        return;
    }
    int index = 0;
    for (const auto& app : apps) {
        auto* tile = button(tiles_, app->name.value_or(""), "nowDeviceAppTile");
        tile->setEnabled(!offline);
        VexoPb_LaunchApp launch;
        launch.set_dapp_id(app->dappId.value_or(""));
        launch.set_name(app->name.value_or(""));
        launch.set_target_path(app->targetPath.value_or(""));
        QObject::connect(tile, &QPushButton::clicked, this, [this, launch] {
            const LaunchAppInfo info(launch);
            tell(delegate, [&info](NowDeviceCellDelegate& d) { d.quickLaunch(info); });
        });
        add(tile, index++);
    }
    auto* plus = button(tiles_, "+", "nowDeviceAppAdd");
    VexoPb_LaunchApp addTile;
    addTile.set_dapp_id("localPlusModel");
    QObject::connect(plus, &QPushButton::clicked, this, [this, addTile] {
        const LaunchAppInfo info(addTile);
        tell(delegate, [&info](NowDeviceCellDelegate& d) { d.quickLaunch(info); });
    });
    add(plus, index);
}

} // namespace NowDeviceStandIn
