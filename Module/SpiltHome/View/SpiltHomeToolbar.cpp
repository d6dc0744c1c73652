#include "Module/SpiltHome/View/SpiltHomeToolbar.h"

#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"

SpiltHomeToolbar::SpiltHomeToolbar(std::string identifier, QWidget* parent)
    : QWidget(parent), identifier_(std::move(identifier)) {
    setObjectName(QString::fromStdString(identifier_));
}

void SpiltHomeToolbar::setFactory(Factory factory) {
    factory_ = std::move(factory);
    reloadItems();
}

void SpiltHomeToolbar::reloadItems() {
    for (auto it = views_.begin(); it != views_.end();) {
        if (!layout_.contains(it->first)) {
            if (it->second)
                it->second->deleteLater();
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& identifier : layout_.items()) {
        if (identifier == SpiltHomeToolbarIdentifier::flexibleSpace || views_.count(identifier) || !factory_)
            continue;
        if (QWidget* view = factory_(identifier)) {
            view->setParent(this);
            view->show();
            views_[identifier] = view;
        }
    }
    place();
}

QWidget* SpiltHomeToolbar::itemView(std::string_view identifier) const {
    auto found = views_.find(identifier);
    return found == views_.end() ? nullptr : found->second.data();
}

void SpiltHomeToolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

namespace {

// What a view draws beyond its item's slot; the slot alone counts for the row.
QMargins overflowOf(const QWidget* view) {
    const auto* button = dynamic_cast<const SplitHomeToolbarNormalView*>(view);
    return button ? SplitHomeToolbarNormalView::drawingOverflow(button->type()) : QMargins();
}

QSize slotSize(const QWidget* view) {
    const QSize size = view->minimumSize().isEmpty() ? view->sizeHint() : view->minimumSize();
    return size.shrunkBy(overflowOf(view));
}

} // namespace

void SpiltHomeToolbar::place() {
    // Items before the flexible space go from the left, those after it from the right.
    const auto& items = layout_.items();
    auto flexible = std::find(items.begin(), items.end(), SpiltHomeToolbarIdentifier::flexibleSpace);
    int x = kSpacing;
    for (auto it = items.begin(); it != flexible; ++it) {
        QWidget* view = itemView(*it);
        if (!view)
            continue;
        const QSize size = slotSize(view);
        view->setGeometry(
            QRect(x, (kHeight - size.height()) / 2, size.width(), size.height()).marginsAdded(overflowOf(view)));
        x += size.width() + kSpacing;
    }
    if (flexible == items.end())
        return;
    int right = width() - kSpacing;
    for (auto it = items.end(); it != flexible + 1;) {
        --it;
        QWidget* view = itemView(*it);
        if (!view)
            continue;
        const QSize size = slotSize(view);
        right -= size.width();
        view->setGeometry(
            QRect(right, (kHeight - size.height()) / 2, size.width(), size.height()).marginsAdded(overflowOf(view)));
        right -= kSpacing;
    }
}
