#pragma once

#include "Common/UI/BaseViewController.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class CustomLabel;
class RegionSearchTextField;
class RegionSelectCollectionViewCell;
class RegionSelectViewModel;
class QScrollArea;
namespace Ruvane {
class MacButton;
}

// The region picker: a search field over the frequently used regions and all regions. A chosen row becomes the
// sign-in's region and the page closes; the back button closes it unchanged.
class RegionSelectViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // The regions of `resource`, or of the program's own list when none is named.
    explicit RegionSelectViewController(std::optional<std::filesystem::path> resource = std::nullopt);
    ~RegionSelectViewController() override;

    [[nodiscard]] RegionSelectViewModel& viewModel();
    [[nodiscard]] RegionSearchTextField* searchTextField() const { return searchTextField_; }
    [[nodiscard]] Ruvane::MacButton* backButton() const { return backButton_; }
    // The rows shown, in list order.
    [[nodiscard]] const std::vector<RegionSelectCollectionViewCell*>& rows() const { return rows_; }
    // The section headers shown, in list order.
    [[nodiscard]] std::vector<QString> headerTexts() const;
    // The header kept at the top of the list while its section scrolls under it; hidden while the list is at its
    // top or has no sections.
    [[nodiscard]] QWidget* pinnedHeader() const { return pinnedHeader_; }
    [[nodiscard]] QString pinnedHeaderText() const;
    [[nodiscard]] QScrollArea* collectionViewContainer() const { return collectionViewContainer_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayout() override;

    // The search text changed.
    void controlTextDidChange();
    void reloadData();

private:
    struct Section {
        QWidget* header;
        QString title;
    };
    void updatePinnedHeader();

    std::optional<std::filesystem::path> resource_;
    std::unique_ptr<RegionSelectViewModel> viewModel_;
    QScrollArea* collectionViewContainer_ = nullptr;
    QWidget* collectionView_ = nullptr;
    RegionSearchTextField* searchTextField_ = nullptr;
    Ruvane::MacButton* backButton_ = nullptr;
    std::vector<RegionSelectCollectionViewCell*> rows_;
    std::vector<Section> sections_;
    QWidget* pinnedHeader_ = nullptr;
    CustomLabel* pinnedLabel_ = nullptr;
};
