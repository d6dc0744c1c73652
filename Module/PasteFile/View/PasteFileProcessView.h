#pragma once

#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyTaskProcessData.h"
#include "Common/Clipboard/Operation/ClipboardOperationType.h"
#include "Common/UI/BaseView.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <utility>

class CustomLabel;
class QProgressBar;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// What a paste shows while it runs: what is copied where, how far it came and how long it still takes, the
// reason when it failed, and a stop button that closes the window.
class PasteFileProcessView final : public BaseView {
public:
    static constexpr int kWidth = 392;
    static constexpr int kHeight = 80;

    explicit PasteFileProcessView(QWidget* parent = nullptr);

    // "Copying “name” to “folder”", the counts, the time left and the bar; the detail line in its normal colour.
    void updateProcess(const ClipboardFileReceiveCopyTaskProcessData& data);
    // The failure line, in the error colour, for `failed` and `noSpace`; nothing for other states.
    void updateResult(ClipboardFileReceiveCopyState state);
    // The notice that pastes into some folders go unseen: both lines, no bar.
    void showWatchLimited();
    // The notice that a paste went into a folder the watch does not cover: both lines, no bar.
    void showPasteUnwatched();
    void clickStop();

    [[nodiscard]] CustomLabel& titleLabel() const { return *titleLabel_; }
    [[nodiscard]] CustomLabel& detailLabel() const { return *detailLabel_; }
    [[nodiscard]] QProgressBar& progressIndicator() const { return *progressIndicator_; }
    // The bar's value from 0 to 100, its fraction kept to a tenth.
    [[nodiscard]] double progressValue() const;
    [[nodiscard]] Ruvane::MacButton& stopButton() const { return *stopButton_; }

    // The title for a destination: a path too long for `width` loses its tail to an ellipsis inside its quotes.
    [[nodiscard]] static QString titleText(const QString& head, const QString& path, const QFont& font, double width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTitle();

    // The title of the last progress record before its destination, and the destination.
    std::optional<std::pair<QString, QString>> copyTitle_;
    BaseView* contentView_ = nullptr;
    Ruvane::ImageView* fileImageView_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    QProgressBar* progressIndicator_ = nullptr;
    CustomLabel* detailLabel_ = nullptr;
    Ruvane::MacButton* stopButton_ = nullptr;
};
