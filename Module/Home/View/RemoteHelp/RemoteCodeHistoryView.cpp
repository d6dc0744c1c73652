#include "Module/Home/View/RemoteHelp/RemoteCodeHistoryView.h"

#include "Common/UI/MyLabel.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistory.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistoryViewCell.h"
#include "Resources/ColorAssets.h"

#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

RemoteCodeHistoryView::RemoteCodeHistoryView(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    setLayerBackgroundColor(Colors::color_bg_4.color());
    setCornerRadius(8);
}

QWidget* RemoteCodeHistoryView::stackView() {
    if (!stackView_) {
        stackView_ = new QWidget(this);
        auto* layout = new QVBoxLayout(stackView_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return stackView_;
}

void RemoteCodeHistoryView::reload() {
    if (stackView_) {
        stackView_->hide();
        stackView_->setParent(nullptr);
        stackView_->deleteLater();
        stackView_ = nullptr;
    }
    const auto stored = RemoteCodeHistory::stored();
    if (stored.empty()) {
        fitHeight();
        return;
    }
    QWidget* stack = stackView();
    QPointer<RemoteCodeHistoryView> weak = this;
    for (auto code = stored.rbegin(); code != stored.rend(); ++code) {
        auto* row = new RemoteCodeHistoryViewCell(stack);
        row->codeLabel()->setStringValue(QString::fromStdString(*code));
        row->historyCode = *code;
        row->didClickHistory = [weak](const std::string& chosen) {
            if (weak && weak->didClickHistory)
                weak->didClickHistory(chosen);
        };
        row->didDeleteHistory = [weak] {
            if (!weak)
                return;
            weak->fitHeight();
            if (weak->rows().empty() && weak->historyIsEmpty)
                weak->historyIsEmpty();
        };
        stack->layout()->addWidget(row);
    }
    stack->show();
    fitHeight();
}

std::vector<RemoteCodeHistoryViewCell*> RemoteCodeHistoryView::rows() const {
    std::vector<RemoteCodeHistoryViewCell*> found;
    if (!stackView_)
        return found;
    auto* layout = stackView_->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (auto* row = dynamic_cast<RemoteCodeHistoryViewCell*>(layout->itemAt(i)->widget()))
            found.push_back(row);
    }
    return found;
}

int RemoteCodeHistoryView::contentHeight() const {
    const auto count = static_cast<int>(rows().size());
    return count == 0 ? 0 : count * RemoteCodeHistoryViewCell::kHeight + 2 * kVerticalInset;
}

void RemoteCodeHistoryView::fitHeight() {
    resize(width(), contentHeight());
    layoutSubviews();
}

void RemoteCodeHistoryView::layoutSubviews() {
    if (stackView_)
        stackView_->setGeometry(0, kVerticalInset, width(), std::max(0, height() - 2 * kVerticalInset));
}

void RemoteCodeHistoryView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
