#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"
#include "Module/FileTransfer/View/NSTableViewCell/FileTransferCellLabel.h"

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The name column of a file table: the row's checkbox, icon and name; the name is renamed in place.
class FileTransferTableNameCell : public QWidget {
public:
    explicit FileTransferTableNameCell(QWidget* parent = nullptr);

    // Commits a rename with the new name.
    std::function<void(const std::string&)> insertNewlineCallBack;
    // Return or Escape ended the edit: the window is to hold its keys with nothing focused.
    std::function<void()> editEndedByKeyCallBack;
    // Told the checkbox's new state after a click.
    std::function<void(bool)> checkBoxBlock;
    // The name when editing began.
    std::optional<QString> lastString;
    bool isSelected = false;
    // The part of the name selected when editing begins; nothing selects all of it.
    std::optional<FileTransferModel::TextRange> selectedRange;

    Ruvane::MacButton* checkBoxView();
    FileTransferCellLabel* titleLabel();
    [[nodiscard]] Ruvane::ImageView* iconImageView() const { return iconImageView_; }

    // Fills the cell for a row; a rename under way is forgotten.
    void configure(const std::optional<QPixmap>& icon, const QString& name, bool isSelected);
    void beginEditing();
    // Puts the old name back and ends editing without a rename.
    void cancelEditing();
    void checkBoxAction();
    virtual void setBackgroundStyle(CellBackgroundStyle style);

    [[nodiscard]] bool isEditing() const { return editing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void controlTextDidBeginEditing();
    void controlTextDidEndEditing();
    void layoutSubviews();

    Ruvane::MacButton* checkBoxView_ = nullptr;
    FileTransferCellLabel* titleLabel_ = nullptr;
    Ruvane::ImageView* iconImageView_ = nullptr;
    // One begin, one end: Return and the focus loss that may follow it end the same edit.
    bool editing_ = false;
};
