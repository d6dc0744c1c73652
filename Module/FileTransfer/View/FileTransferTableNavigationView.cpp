#include "Module/FileTransfer/View/FileTransferTableNavigationView.h"

#include "Module/FileTransfer/View/FileTransferInputPathView.h"
#include "Module/FileTransfer/View/FileTransferNavigationButton.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"

namespace {

constexpr int kMargin = 10;
constexpr int kButtonWidth = 28;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 7;
constexpr int kPathGap = 46;
constexpr int kPathRight = 8;
constexpr int kPathHeight = 24;

// The icons carry no title: `spoken` names them for assistive technology.
FileTransferNavigationButton* makeButton(QWidget* parent, const char* name, const char* image, bool enabled,
                                         const QString& spoken) {
    auto* button = new FileTransferNavigationButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(spoken);
    button->setImage(assetImage(image), Ruvane::MacButtonState::normal, Ruvane::ImagePosition::imageOnly);
    button->setEnabled(enabled);
    return button;
}

} // namespace

FileTransferTableNavigationView::FileTransferTableNavigationView(FileTransferListType listType, QWidget* parent)
    : BaseView(parent), listType_(listType) {
    setObjectName(listType == FileTransferListType::local ? "localTableNavigationView" : "remoteTableNavigationView");
    // Both panes have the same bar: each button says which pane it acts on.
    const auto inPane = [listType](const QString& spoken) {
        return FileTransferInputPathView::inPane(spoken, listType);
    };
    backButton_ = makeButton(this, "backButton", "icon_file_left", false, inPane(QStringLiteral("Back")));
    parentDirButton_ =
        makeButton(this, "parentDirButton", "icon_file_parent", false, inPane(QStringLiteral("Enclosing Folder")));
    refreshButton_ = makeButton(this, "refreshButton", "icon_file_refresh", true,
                                inPane(QString::fromStdString(LocalizedTable::text("Tooltip.Reload.data"))));
    newFolderButton_ = makeButton(this, "newFolderButton", "icon_file_newFolder", true,
                                  inPane(QString::fromStdString(LocalizedTable::text("FileTrans.folderName"))));
    bottomLine_ = new BaseView(this);
    QColor line(Qt::black);
    line.setAlphaF(0.1f);
    bottomLine_->setLayerBackgroundColor(line);
    fileInputPathView_ = new FileTransferInputPathView(listType, this);
    layoutSubviews();

    backButton_->addTarget(this, &FileTransferTableNavigationView::tapBack);
    parentDirButton_->addTarget(this, &FileTransferTableNavigationView::tapParentDir);
    refreshButton_->addTarget(this, &FileTransferTableNavigationView::tapRefresh);
    newFolderButton_->addTarget(this, &FileTransferTableNavigationView::tapCreateFolder);
}

void FileTransferTableNavigationView::layoutSubviews() {
    int x = kMargin;
    for (auto* button : {backButton_, parentDirButton_, refreshButton_, newFolderButton_}) {
        button->setGeometry(x, kMargin, kButtonWidth, kButtonHeight);
        x += kButtonWidth + kButtonGap;
    }
    const int pathX = newFolderButton_->geometry().right() + 1 + kPathGap;
    fileInputPathView_->setGeometry(pathX, (height() - kPathHeight) / 2, std::max(0, width() - kPathRight - pathX),
                                    kPathHeight);
    bottomLine_->setGeometry(0, height() - 1, width(), 1);
}

void FileTransferTableNavigationView::tapBack() {
    if (tapBackButton)
        tapBackButton();
}

void FileTransferTableNavigationView::tapParentDir() {
    if (tapParentDirButton)
        tapParentDirButton();
}

void FileTransferTableNavigationView::tapRefresh() {
    if (tapRefreshButton)
        tapRefreshButton();
}

void FileTransferTableNavigationView::tapCreateFolder() {
    if (tapNewFolderButton)
        tapNewFolderButton();
}
