#include "Common/Log/Log.h"
#include "Extension/AppFont.h"
#include "Module/MessageCenter/ViewController/BaseWebViewController.h"
#include "Resources/AssetImage.h"
#include "Ruvane/MacButton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

Ruvane::MacButton* imageButton(QWidget* parent, const char* image, QSize size) {
    auto* button = new Ruvane::MacButton(parent);
    button->setImage(assetImage(image), Ruvane::MacButtonState::normal, Ruvane::ImagePosition::imageOnly);
    button->setCornerRadius(5);
    button->setBorder(QColor(0, 0, 0, 26), 1);
    button->setFixedSize(size);
    return button;
}

} // namespace

bool BaseWebViewController::toolbarHasItem(const std::string& identifier) const {
    return std::ranges::find(toolbarItems_, identifier) != toolbarItems_.end();
}

QWidget* BaseWebViewController::toolbarItemView(const std::string& identifier) const {
    return toolbar_ ? toolbar_->findChild<QWidget*>(QString::fromStdString(identifier)) : nullptr;
}

void BaseWebViewController::configureToolbar() {
    QWidget* root = isViewLoaded() ? view() : nullptr;
    QWidget* window = root ? root->window() : nullptr;
    if (!window || window == root) {
        Log::error("BaseWebViewController configureToolbar: no window");
        return;
    }
    if (!toolbar_)
        toolbar_ = new QWidget();
    toolbar_->setParent(window);
    toolbar_->setGeometry(0, 0, window->width(), kToolbarHeight);
    toolbar_->show();
    toolbar_->raise();
    rebuildToolbar();
    trimToolbarItems();
}

void BaseWebViewController::trimToolbarItems() {
    if (int(toolbarItems_.size()) == toolbarMaxButtonCount) {
        toolbarItems_.pop_back();
        rebuildToolbar();
    }
    validateToolbarItems();
}

void BaseWebViewController::rebuildToolbar() {
    if (!toolbar_)
        return;
    delete toolbar_->layout();
    for (auto* child : toolbar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    auto* row = new QHBoxLayout(toolbar_);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    for (const auto& identifier : toolbarItems_) {
        if (identifier == kGoBack) {
            auto* back = imageButton(toolbar_, "icon_message_navi_back", QSize(36, 28));
            back->addTarget(toolbar_, [this](Ruvane::MacButton&) { navBackTapped(); });
            back->setObjectName(kGoBack);
            row->addWidget(back);
        } else if (identifier == kTitle) {
            auto* container = new QWidget(toolbar_);
            container->setObjectName(kTitle);
            container->setFixedSize(150, 50);
            titleLabel_ = new QLabel(titleText_, container);
            titleLabel_->setTextFormat(Qt::PlainText);
            titleLabel_->setAlignment(Qt::AlignCenter);
            titleLabel_->setFont(appFont(15, QFont::DemiBold));
            QPalette colours = titleLabel_->palette();
            colours.setColor(QPalette::WindowText, QColor(0, 0, 0, int(0.85 * 255)));
            titleLabel_->setPalette(colours);
            titleLabel_->setGeometry(container->rect());
            row->addWidget(container);
        } else if (identifier == kFlexibleSpace) {
            row->addStretch(1);
        } else if (identifier == kMarkAll) {
            auto* markAll = imageButton(toolbar_, "nav_icon_control_normal", QSize(80, 22));
            markAll->setObjectName(kMarkAll);
            markAll->addTarget(toolbar_, [this](Ruvane::MacButton&) { sentMessageCenterReadAllToWeb(); });
            row->addWidget(markAll);
        }
    }
    validateToolbarItems();
}

void BaseWebViewController::validateToolbarItems() {
    if (auto* back = toolbarItemView(kGoBack))
        back->setEnabled(canGoBack_);
}
