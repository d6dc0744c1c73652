#include "Module/FileTransfer/View/NSTableViewCell/FileTransferOperateCell.h"

#include "Extension/RawEnum.h"
#include "Module/FileTransfer/View/FileTransferStatusPresentation.h"
#include "Resources/AssetImage.h"
#include "Ruvane/MacButton.h"

#include <QPointer>
#include <algorithm>

namespace {

constexpr FileTransferAction kActions[] = {FileTransferAction::open,   FileTransferAction::delete_,
                                           FileTransferAction::cancel, FileTransferAction::retry,
                                           FileTransferAction::start,  FileTransferAction::stop};

const char* imageName(FileTransferAction action) {
    switch (action) {
    case FileTransferAction::open:
        return "icon_file_openfolder";
    case FileTransferAction::delete_:
        return "icon_file_delete";
    case FileTransferAction::cancel:
        return "icon_file_cancelAll";
    case FileTransferAction::retry:
        return "icon_file_refresh";
    case FileTransferAction::start:
        return "icon_file_start_18";
    case FileTransferAction::stop:
        return "icon_file_stop_18";
    }
    return "";
}

// Cancel and delete share the slot right of the centre; the others the slot left of it.
bool rightSlot(FileTransferAction action) {
    return action == FileTransferAction::cancel || action == FileTransferAction::delete_;
}

} // namespace

FileTransferOperateCell::FileTransferOperateCell(QWidget* parent) : Ruvane::View(parent) {
    centerYPaddingView_ = new QWidget(this);
    centerYPaddingView_->hide();
    for (auto action : kActions)
        (void)button(action);
    layoutSubviews();
}

Ruvane::MacButton* FileTransferOperateCell::button(FileTransferAction action) {
    auto& slot = buttons_[static_cast<int>(action)];
    if (slot)
        return slot;
    auto* made = new Ruvane::MacButton(this);
    made->resize(buttonSize);
    made->setImage(assetImage(imageName(action)), Ruvane::MacButtonState::normal, Ruvane::ImagePosition::imageOnly);
    made->setBackgroundColor(QColor(0, 0, 0, 6), Ruvane::MacButtonState::active);
    QPointer<FileTransferOperateCell> self(this);
    made->addTarget(this, [self, action](Ruvane::MacButton&) {
        if (self)
            self->send(action);
    });
    made->hide();
    slot = made;
    return made;
}

Ruvane::MacButton* FileTransferOperateCell::openButton() {
    return button(FileTransferAction::open);
}
Ruvane::MacButton* FileTransferOperateCell::deleteButton() {
    return button(FileTransferAction::delete_);
}
Ruvane::MacButton* FileTransferOperateCell::cancelButton() {
    return button(FileTransferAction::cancel);
}
Ruvane::MacButton* FileTransferOperateCell::retryButton() {
    return button(FileTransferAction::retry);
}
Ruvane::MacButton* FileTransferOperateCell::startButton() {
    return button(FileTransferAction::start);
}
Ruvane::MacButton* FileTransferOperateCell::stopButton() {
    return button(FileTransferAction::stop);
}

std::vector<FileTransferAction> FileTransferOperateCell::visibleActions() {
    std::vector<FileTransferAction> shown;
    for (auto action : kActions) {
        if (!button(action)->isHidden())
            shown.push_back(action);
    }
    return shown;
}

void FileTransferOperateCell::update(const FileTransferStatusListModel& model) {
    currentIndex_ = model.index;
    const auto visible = FileTransferStatusPresentation::operateButtons(model.status.state);
    for (auto action : kActions)
        button(action)->setVisible(std::find(visible.begin(), visible.end(), action) != visible.end());
}

void FileTransferOperateCell::layoutSubviews() {
    const int spacerWidth = int(width() / (41.0 / 3.0));
    const int spacerLeft = (width() - spacerWidth) / 2;
    centerYPaddingView_->setGeometry(spacerLeft, height() / 2, spacerWidth, 0);
    const int top = (height() - buttonSize.height()) / 2;
    for (auto action : kActions) {
        const int x = rightSlot(action) ? spacerLeft + spacerWidth : spacerLeft - buttonSize.width();
        button(action)->setGeometry(x, top, buttonSize.width(), buttonSize.height());
    }
}

void FileTransferOperateCell::send(FileTransferAction action) {
    if (actionCallBack)
        actionCallBack(currentIndex_, action);
}
