/*
 * Turns the shared device data into a vector of rows, hands a copy to a list model and lets a
 * delegate paint them. rebuild() is the one place that fills the rows; it runs after loading, on
 * the device list notification and after a click. Connection events take a separate path:
 * receiveHomeEvent() stores the state, error code and countdown, and connectionText() turns the
 * three into one line. The controller keeps working without a loaded view, since both paths update
 * their fields before touching any widget.
 */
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
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

constexpr int kTop = 56;
constexpr int kRowHeight = 44;

using Row = SpiltHomeSidebarPlaceholderViewController::Row;

// The rows as a list model: a long device list is drawn, not built from widgets.
class SidebarModel final : public QAbstractListModel {
public:
    // Replaces everything at once inside a model reset. The view must drop its old indexes here,
    // because both the number of rows and the highlighted id may change.
    void setRows(std::vector<Row> rows, QString currentId) {
        beginResetModel();
        rows_ = std::move(rows);
        currentId_ = std::move(currentId);
        endResetModel();
    }
    // The list is flat: a valid parent is itself a row and has no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.row() < 0 || index.row() >= int(rows_.size()))
            return {};
        const Row& row = rows_[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return row.title;
        case Qt::ToolTipRole:
            return row.state;
        case Qt::UserRole:
            // True for the currently selected device. The row of this computer carries a null
            // device, so it is not marked even when its id is the current one.
            return row.device && QString::fromStdString(row.device->deviceID) == currentId_;
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (index.row() < 0 || index.row() >= int(rows_.size()))
            return Qt::NoItemFlags;
        // Enabled but not selectable in Qt's sense: the view keeps no selection of its own, and
        // the highlight comes from the UserRole value alone.
        return rows_[size_t(index.row())].selectable ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    std::vector<Row> rows_;
    QString currentId_;
};

// A row: the device's name over its state, the current device on a light background.
class SidebarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, kRowHeight}; }
    // The two lines share the 44 pixels of kRowHeight. For a row starting at y 0, area spans 1 to
    // 43, the title 5 to 23 and the state 24 to 41. The title is elided to area.width() - 20,
    // which matches its insets of 12 and 8: a row 200 wide gives an area of 184 and 164 for text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The painter is shared between rows, so its pen, brush, font and hints are put back at
        // the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect area = option.rect.adjusted(8, 1, -8, -1);
        if (index.data(Qt::UserRole).toBool() || (option.state & QStyle::State_MouseOver)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(Colors::Black_6.color());
            painter->drawRoundedRect(area, 6, 6);
        }
        painter->setPen(Colors::Black_90.color());
        painter->setFont(titleFont_);
        painter->drawText(
            area.adjusted(12, 4, -8, -20), Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, area.width() - 20));
        painter->setPen(Colors::Black_60.color());
        painter->setFont(stateFont_);
        painter->drawText(area.adjusted(12, 23, -8, -2), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::ToolTipRole).toString());
        painter->restore();
    }

private:
    QFont titleFont_ = appFont(13, QFont::Medium);
    QFont stateFont_ = appFont(11);
};

// Only offline reads as offline; any other status is shown as online.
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
    auto* list = new QListView(root);
    list->setFrameShape(QFrame::NoFrame);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    list->setStyleSheet("QListView { background: transparent; }");
    list->setModel(new SidebarModel());
    // A view does not take ownership of its model or delegate, so both get the list as parent and
    // are deleted with it.
    list->model()->setParent(list);
    list->setItemDelegate(new SidebarDelegate(list));
    // Captured weakly: the list belongs to the controller's view, and a strong reference would
    // make the controller keep itself alive.
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    QObject::connect(list, &QListView::clicked, list, [weak](const QModelIndex& index) {
        if (auto self = std::dynamic_pointer_cast<SpiltHomeSidebarPlaceholderViewController>(weak.lock()))
            self->clickRow(size_t(index.row()));
    });
    list_ = list;
    connection_ = new QLabel(root);
    connection_->setTextFormat(Qt::PlainText);
    connection_->setWordWrap(true);
    connection_->setFont(appFont(11));
    setView(root);
}

void SpiltHomeSidebarPlaceholderViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    // Asks for delivery on the main queue, because rebuild() touches widgets.
    listToken_ = NotificationCenter::defaultCenter().observe(
        NotificationName::homeDidGetDeviceListDidSuccessNotification, nullptr, &DispatchQueue::main(),
        [weak](const Notification&) {
            if (auto self = std::dynamic_pointer_cast<SpiltHomeSidebarPlaceholderViewController>(weak.lock()))
                self->rebuild();
        });
    // Shows data that arrived before the page was loaded, without waiting for the next
    // notification.
    rebuild();
}

// Changes no row by itself: the rows follow when the list notification runs rebuild().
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
        // Added last, not selectable and without a device, so clickRow() refuses it.
        if (self) {
            rows_.push_back({QString::fromStdString(self->alias),
                             QString::fromStdString(Localizable::Home::Device::local()).trimmed(), false, nullptr});
        }
    }
    // rows_ is already up to date here, so rows() is right even for a page whose view is not
    // loaded.
    if (!isViewLoaded())
        return;
    QWidget* root = view();
    const auto& current = data.currentSelectDevice();
    // The cast holds because loadView() installs a SidebarModel and nothing here replaces it.
    static_cast<SidebarModel*>(list_->model())
        ->setRows(rows_, current ? QString::fromStdString(current->deviceID) : QString());
    list_->setGeometry(0, kTop, root->width(), root->height() - kTop - 60);
    connection_->setGeometry(16, root->height() - 56, root->width() - 32, 48);
    connection_->setText(connectionText());
}

// A negative row from the view becomes a huge size_t and fails the range check like any index past
// the end.
void SpiltHomeSidebarPlaceholderViewController::clickRow(size_t index) {
    if (index >= rows_.size() || !rows_[index].selectable)
        return;
    // Copied, not referenced: showPage() may lead to a rebuild() that clears rows_ while the
    // device is still in use.
    auto device = rows_[index].device;
    if (auto home = delegate())
        home->showPage({SwitchDeviceItemRootType::oneDevice, device});
    // Moves the highlight to whatever device is current after the page change.
    rebuild();
}

QString SpiltHomeSidebarPlaceholderViewController::connectionText() const {
    switch (state_) {
    case SpiltHomeConnectionState::normal:
        return {};
    case SpiltHomeConnectionState::connecting:
        return QString::fromStdString(Localizable::HomeView::TitleBar::SignalConnect::connection());
    case SpiltHomeConnectionState::error:
        // With code 5 and countdown 12, "{}" becomes 5 and "[]" becomes 12. Until the values
        // arrive they read -1 and 0.
        return QString::fromStdString(Localizable::HomeView::TitleBar::SignalConnect::error())
            .replace("{}", QString::number(errorCode_.value_or(-1)))
            .replace("[]", QString::number(countdown_.value_or(0)));
    }
    return {};
}

// The value must hold the exact type: any_cast yields null for an int where int64_t is expected,
// and the old value then stays. Code and countdown may come before or after the state, since each
// is kept in its own field and shown only in the error state.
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
    // Null before loadView(); the stored values are then shown by the first rebuild().
    if (connection_)
        connection_->setText(connectionText());
}
