#pragma once

#include "Common/Storage/Network/Response/ApplictaionSearchCellModel.h"
#include "Common/UI/BaseView.h"

#include <optional>
#include <string>

class ApplicationListProtocol;
class CustomLabel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// One application row of the list: icon, name and more button, or coloured blocks while the list has not yet
// arrived. A disabled row (the device cannot be reached) is dimmed and ignores the mouse but still shows its icon.
class ApplictaionSearchCell final : public BaseView {
public:
    enum class BackgroundState { normal = 0, hover = 1, pressed = 2 };

    static constexpr int kHeight = 52;
    static constexpr int kIconSide = 32;
    static constexpr double kRecolourDelay = 0.3;

    explicit ApplictaionSearchCell(QWidget* parent = nullptr);

    // The list, set once when the row is made.
    ApplicationListProtocol* delegate = nullptr;

    // Called each time the list hands the row out, new or reused.
    void configure(const ApplictaionSearchCellModel& model);
    void updateBackground(BackgroundState state);
    void clickMoreButton();

    [[nodiscard]] const std::optional<ApplictaionSearchCellModel>& cellModel() const { return cellModel_; }
    [[nodiscard]] BackgroundState backgroundState() const { return backgroundState_; }
    [[nodiscard]] BaseView* background() const { return background_; }
    [[nodiscard]] Ruvane::ImageView* appIcon() const { return appIcon_; }
    [[nodiscard]] CustomLabel* appName() const { return appName_; }
    [[nodiscard]] Ruvane::MacButton* moreButton() const { return moreButton_; }
    // The address whose picture the icon waits for or shows; empty while it shows an asset or nothing.
    [[nodiscard]] const std::string& shownIconAddress() const { return shownIconAddress_; }
    // The asset the icon shows, empty while it shows a loaded picture or nothing.
    [[nodiscard]] const QString& iconAssetName() const { return iconAssetName_; }

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupViews();
    void loadIcon();
    void showAsset(const QString& name);
    [[nodiscard]] bool isPlaceholder() const;
    [[nodiscard]] bool isDisabled() const;
    [[nodiscard]] bool isPinned() const;
    void backgroundMouseDown();
    void backgroundMouseUp(QPointF point);

    std::optional<ApplictaionSearchCellModel> cellModel_;
    BaseView* background_ = nullptr;
    Ruvane::ImageView* appIcon_ = nullptr;
    CustomLabel* appName_ = nullptr;
    Ruvane::MacButton* moreButton_ = nullptr;
    BackgroundState backgroundState_ = BackgroundState::normal;
    // Whether the pointer was over the panel at the last mouse event the row received.
    bool lastEventInside_ = false;
    bool hasLastEvent_ = false;
    std::string shownIconAddress_;
    // The address whose picture the icon shows now.
    std::string loadedIconAddress_;
    QString iconAssetName_;
};
