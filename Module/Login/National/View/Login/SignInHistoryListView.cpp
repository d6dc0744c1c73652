#include "Module/Login/National/View/Login/SignInHistoryListView.h"

#include "Module/Login/National/View/Login/SignInHistoryRow.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/LayerEffect.h"

#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

SignInHistoryListView::SignInHistoryListView(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    setLayerBackgroundColor(Colors::B500.color());
    setCornerRadius(8);
    QColor shadow = Colors::B000.color();
    shadow.setAlphaF(0.16F);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 2), 16});
}

std::vector<SignInHistoryRow*> SignInHistoryListView::rows() const {
    std::vector<SignInHistoryRow*> found;
    if (!stackView_)
        return found;
    for (int i = 0; i < stackView_->layout()->count(); ++i) {
        if (auto* row = dynamic_cast<SignInHistoryRow*>(stackView_->layout()->itemAt(i)->widget()))
            found.push_back(row);
    }
    return found;
}

void SignInHistoryListView::reloadHistory() {
    if (stackView_) {
        stackView_->hide();
        stackView_->setParent(nullptr);
        stackView_->deleteLater();
        stackView_ = nullptr;
    }
    buildHistoryList();
}

void SignInHistoryListView::buildHistoryList() {
    const std::vector<SignInHistoryRow*> made = makeRows();
    if (made.empty()) {
        fitHeight();
        return;
    }
    stackView_ = new QWidget(this);
    auto* layout = new QVBoxLayout(stackView_);
    layout->setContentsMargins(0, 0, 0, 0);
    // The rows keep the style's default spacing between them.
    QPointer<SignInHistoryListView> self(this);
    for (SignInHistoryRow* row : made) {
        row->didDeleteHistory = [self] {
            if (!self || !self->stackView_)
                return;
            self->fitHeight();
            if (self->stackView_->layout()->count() == 0 && self->historyIsEmpty)
                self->historyIsEmpty();
        };
        layout->addWidget(row, 0, Qt::AlignLeft);
    }
    stackView_->show();
    fitHeight();
}

void SignInHistoryListView::fitHeight() {
    const int rowsHeight = stackView_ ? stackView_->layout()->sizeHint().height() : 0;
    resize(width(), rowsHeight + 2 * kInset);
    layoutSubviews();
}

void SignInHistoryListView::layoutSubviews() {
    if (stackView_)
        stackView_->setGeometry(kInset, kInset, width() - 2 * kInset, height() - 2 * kInset);
}

void SignInHistoryListView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
