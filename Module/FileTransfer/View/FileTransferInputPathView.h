#pragma once

#include "Common/UI/BaseView.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferListType.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferShortcutModel.h"

#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CustomCursorTextField;
class FileTransferViewModel;
class QAction;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// A pane's path field: the current folder with its icon, a typed path opened on Enter, and a picker with the
// side's places and the current folder. It opens nothing itself; the pane does, through the closure of its side.
class FileTransferInputPathView final : public BaseView {
public:
    explicit FileTransferInputPathView(FileTransferListType listType, QWidget* parent = nullptr);
    ~FileTransferInputPathView() override;

    // The name of a control of one of the two panes, which both have the same ones: it says its pane.
    [[nodiscard]] static QString inPane(const QString& spoken, FileTransferListType listType);

    std::function<void(const std::string& path)> refreshLocalTable;
    std::function<void(const std::string& path)> refreshRemoteTable;
    std::weak_ptr<FileTransferViewModel> viewModel;

    [[nodiscard]] FileTransferListType listType() const { return listType_; }
    [[nodiscard]] CustomCursorTextField* filePathTextField() const { return filePathTextField_; }
    [[nodiscard]] Ruvane::ImageView* fileIconView() const { return fileIconView_; }
    [[nodiscard]] Ruvane::MacButton* shortcutPathPicker() const { return shortcutPathPicker_; }
    // The menu of the last opening, while it exists.
    [[nodiscard]] QMenu* shortcutMenu() const { return shortcutMenu_; }

    // The text is the place's name when the folder is a place, else its path; without an icon type the side's
    // folder picture shows.
    void updateInput(const std::string& text, const std::optional<std::string>& iconType);
    void showShortcutView();
    void clickItem(QAction* item);

    void layoutSubviews() override;

private:
    void submitTypedPath();
    void open(const std::string& path) const;
    // Adds the current folder to the side's places, stores the list and shows the menu.
    void presentWithCurrentPlace();
    void presentMenu();
    [[nodiscard]] QPixmap iconImage(const std::string& iconType) const;

    FileTransferListType listType_;
    std::optional<QPixmap> folderImage_;
    QPixmap winfolderImage_;
    Ruvane::ImageView* fileIconView_ = nullptr;
    Ruvane::MacButton* shortcutPathPicker_ = nullptr;
    CustomCursorTextField* filePathTextField_ = nullptr;
    QPointer<QMenu> shortcutMenu_;
};
