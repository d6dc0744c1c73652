#pragma once

#include "Common/UI/BaseView.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferListType.h"

#include <functional>
#include <memory>

class FileTransferInputPathView;
class FileTransferNavigationButton;
class FileTransferViewModel;

// The bar above a pane's file table: back, parent folder, refresh and new folder, then the path field. It only
// forwards the presses; the owner decides what they do and when they are enabled.
class FileTransferTableNavigationView final : public BaseView {
public:
    static constexpr int kHeight = 42;

    explicit FileTransferTableNavigationView(FileTransferListType listType, QWidget* parent = nullptr);

    std::function<void()> tapBackButton;
    std::function<void()> tapParentDirButton;
    std::function<void()> tapRefreshButton;
    std::function<void()> tapNewFolderButton;
    // The owner hands the same model to the path field.
    std::weak_ptr<FileTransferViewModel> viewModel;

    [[nodiscard]] FileTransferListType listType() const { return listType_; }
    [[nodiscard]] FileTransferNavigationButton* backButton() const { return backButton_; }
    [[nodiscard]] FileTransferNavigationButton* parentDirButton() const { return parentDirButton_; }
    [[nodiscard]] FileTransferNavigationButton* refreshButton() const { return refreshButton_; }
    [[nodiscard]] FileTransferNavigationButton* newFolderButton() const { return newFolderButton_; }
    [[nodiscard]] BaseView* bottomLine() const { return bottomLine_; }
    [[nodiscard]] FileTransferInputPathView* fileInputPathView() const { return fileInputPathView_; }

    void tapBack();
    void tapParentDir();
    void tapRefresh();
    void tapCreateFolder();

    void layoutSubviews() override;
    [[nodiscard]] QSize sizeHint() const override { return {0, kHeight}; }

private:
    FileTransferListType listType_;
    FileTransferNavigationButton* backButton_ = nullptr;
    FileTransferNavigationButton* parentDirButton_ = nullptr;
    FileTransferNavigationButton* refreshButton_ = nullptr;
    FileTransferNavigationButton* newFolderButton_ = nullptr;
    BaseView* bottomLine_ = nullptr;
    FileTransferInputPathView* fileInputPathView_ = nullptr;
};
