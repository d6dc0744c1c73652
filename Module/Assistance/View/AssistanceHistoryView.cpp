#include "Module/Assistance/View/AssistanceHistoryView.h"

#include "Common/Storage/UserManager.h"
#include "Module/Assistance/View/AssistanceHistoryViewCell.h"
#include "Module/Assistance/View/AssistanceHistroyScroller.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Resources/ColorAssets.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QColor kPanelColor(0xF7, 0xF7, 0xF7);

} // namespace

AssistanceHistoryView::AssistanceHistoryView(QWidget* parent)
    : BaseView(parent), scrollView_(new QScrollArea(this)), stackView_(new QWidget()),
      stack_(new QVBoxLayout(stackView_)), scroller_(new AssistanceHistroyScroller()) {
    setLayerBackgroundColor(kPanelColor);
    setCornerRadius(6);
    QColor shadow = Colors::B000.color();
    shadow.setAlphaF(0.16);
    setShadow(Ruvane::Shadow{shadow, {0, 2}, 16});
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(1);
    stack_->setAlignment(Qt::AlignTop);
    stackView_->setAutoFillBackground(true);
    QPalette colours = stackView_->palette();
    colours.setColor(QPalette::Window, kPanelColor);
    stackView_->setPalette(colours);
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setWidgetResizable(true);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollView_->setVerticalScrollBar(scroller_);
    scrollView_->setPalette(colours);
    scrollView_->setWidget(stackView_);
    setCursor(Qt::ArrowCursor);
}

int AssistanceHistoryView::listHeight(size_t entries) {
    const int n = int(std::min<size_t>(entries, kVisibleRows));
    return n == 0 ? 0 : kRowHeight * n + (n - 1);
}

int AssistanceHistoryView::panelHeight() const {
    return entries_ == 0 ? 0 : listHeight(entries_) + 2 * kInset;
}

std::vector<AssistanceHistoryViewCell*> AssistanceHistoryView::rows() const {
    std::vector<AssistanceHistoryViewCell*> cells;
    for (int i = 0; i < stack_->count(); ++i)
        if (auto* cell = stack_->itemAt(i)->widget())
            if (auto* row = dynamic_cast<AssistanceHistoryViewCell*>(cell))
                cells.push_back(row);
    return cells;
}

void AssistanceHistoryView::reloadHistory() {
    // A row may be rebuilding us from its own delete button: rows go once the event is over.
    while (auto* item = stack_->takeAt(0)) {
        if (auto* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    entries_ = 0;
    scrollView_->hide();
    loadHistory();
}

void AssistanceHistoryView::loadHistory() {
    const auto userId = UserManager::shared().userID.get();
    const auto ids = userId ? AssistanceHistoryManager::historyList(*userId) : std::vector<std::string>{};
    if (ids.empty()) {
        if (historyIsEmpty)
            historyIsEmpty();
        return;
    }
    QPointer<AssistanceHistoryView> self(this);
    for (const auto& id : ids) {
        auto* row = new AssistanceHistoryViewCell(stackView_);
        row->didClickHistory = [self](const std::string& deviceId) {
            if (self && self->didClickHistory)
                self->didClickHistory(deviceId);
        };
        row->didDeleteHistory = [self] {
            if (self)
                self->reloadHistory();
        };
        row->setAssistanceCode(id);
        row->setFixedHeight(kRowHeight);
        stack_->addWidget(row);
    }
    entries_ = ids.size();
    scrollView_->show();
    layoutSubviews();
}

void AssistanceHistoryView::layoutSubviews() {
    scrollView_->setGeometry(kInset, kInset, std::max(0, width() - kInset - 2), listHeight(entries_));
}

void AssistanceHistoryView::scrollToTop() {
    scrollView_->verticalScrollBar()->setValue(scrollView_->verticalScrollBar()->minimum());
}

void AssistanceHistoryView::mousePressEvent(QMouseEvent* event) {
    // The panel's background keeps the panel open and the page beneath untouched.
    event->accept();
}
