#include "Module/AppSetting/View/AppSettingSwiftUIView.h"

#include "Module/AppSetting/View/AppSettingRow.h"
#include "Module/AppSetting/ViewModel/AppSettingViewModel.h"

#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

AppSettingSwiftUIView::AppSettingSwiftUIView(std::shared_ptr<AppSettingViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page scrolls up and down only; its width is settled by the window.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows take the keys; the page around them is no stop of Tab.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll);
    rows_ = new QVBoxLayout(content);
    rows_->setContentsMargins(20, 20, 20, 20);
    rows_->setSpacing(12);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    std::weak_ptr<bool> alive = alive_;
    const auto redraw = [this, alive](const auto&) {
        if (alive.lock())
            rebuildRows();
    };
    viewModel_->settings.addObserver(redraw);
    viewModel_->autoStartEnabled.addObserver(redraw);
    viewModel_->closeWindowType.addObserver(redraw);
    appliedAutoStart_ = viewModel_->autoStartEnabled.value();
    viewModel_->autoStartEnabled.addObserver([this, alive](bool enabled) {
        if (alive.lock())
            applyAutoStartChange(enabled);
    });
    rebuildRows();
}

void AppSettingSwiftUIView::applyAutoStartChange(bool enabled) {
    if (enabled == appliedAutoStart_)
        return;
    appliedAutoStart_ = enabled;
    const auto items = viewModel_->settings.value();
    if (std::any_of(items.begin(), items.end(), [](const AppSettingItem& item) {
            return item.type == AppSettingCellType::autoStartAndCloseWindow;
        }))
        viewModel_->setAutoStart();
}

QSize AppSettingSwiftUIView::fittingSize() const {
    // The rows' layout with its 20-point padding; the stretch under the rows asks for nothing.
    return rows_->minimumSize().expandedTo(rows_->sizeHint());
}

void AppSettingSwiftUIView::rebuildRows() {
    // Rows are kept while the list of items keeps its shape; only their state is shown again.
    const auto items = viewModel_->settings.value();
    std::vector<AppSettingRow*> existing;
    for (int i = 0; i < rows_->count(); ++i)
        if (auto* row = rows_->itemAt(i)->widget())
            existing.push_back(static_cast<AppSettingRow*>(row));
    if (existing.size() == items.size()) {
        for (auto* row : existing)
            row->refresh();
        return;
    }
    while (auto* item = rows_->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const auto& setting : items)
        rows_->addWidget(new AppSettingRow(setting, *viewModel_, this));
    rows_->addStretch();
}
