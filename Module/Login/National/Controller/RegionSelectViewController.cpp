#include "Module/Login/National/Controller/RegionSelectViewController.h"

#include "Common/UI/BaseView.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/Login/National/View/RegionSelect/RegionSearchTextField.h"
#include "Module/Login/National/View/RegionSelect/RegionSelectCollectionViewCell.h"
#include "Module/Login/National/ViewModel/RegionSelectViewModel.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/MacNavigationController.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr char kHeaderLabelName[] = "RegionSelectSectionHeaderView";
constexpr char kPinnedLabelName[] = "RegionSelectPinnedSectionHeaderView";

// A section's title over its rows, on the page's colour.
BaseView* sectionHeader(const std::string& title, int height, const char* labelName = kHeaderLabelName) {
    auto* header = new BaseView;
    header->setWantsLayer(true);
    header->setLayerBackgroundColor(Colors::B500.color());
    header->setFixedHeight(height);
    auto* label = new CustomLabel(header);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setTextFont(appFont(12));
    label->setTextColor(Colors::color_region_select_search_holder_text.color());
    label->setStringValue(QString::fromStdString(title));
    label->setGeometry(44, (height - 18) / 2, 400, 18);
    return header;
}

// A click on the page's ground ends editing in the search field.
class RegionPageView final : public BaseView {
protected:
    void mousePressEvent(QMouseEvent* event) override {
        BaseView::mousePressEvent(event);
        setFocus(Qt::MouseFocusReason);
    }
};

} // namespace

RegionSelectViewController::RegionSelectViewController(std::optional<std::filesystem::path> resource)
    : resource_(std::move(resource)) {
    setBackAnimate(false);
}

RegionSelectViewController::~RegionSelectViewController() = default;

RegionSelectViewModel& RegionSelectViewController::viewModel() {
    if (!viewModel_) {
        QPointer<RegionSelectViewController> self(this);
        viewModel_ = std::make_unique<RegionSelectViewModel>(
            [self] {
                auto* navigation = self ? self->macNavigationController() : nullptr;
                if (!navigation)
                    return;
                // The choice arrives inside the row's own mouse press: the page and its rows stay until that returns.
                auto popped = navigation->popViewController(false);
                DispatchQueue::main().async([popped] {});
            },
            resource_);
    }
    return *viewModel_;
}

void RegionSelectViewController::loadView() {
    auto* root = new RegionPageView;
    root->setWantsLayer(true);
    root->setLayerBackgroundColor(Colors::B500.color());
    root->setFocusPolicy(Qt::ClickFocus);
    root->resize(kWidth, kHeight);
    setView(root);
}

void RegionSelectViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* root = view();
    searchTextField_ = new RegionSearchTextField(root);
    searchTextField_->setPlaceholderText(QString::fromStdString(Localizable::RegionSelect::Search::placeholder()));
    QPalette p = searchTextField_->palette();
    p.setColor(QPalette::PlaceholderText, Colors::color_region_select_search_holder_text.color());
    searchTextField_->setPalette(p);
    QObject::connect(searchTextField_, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });

    collectionViewContainer_ = new QScrollArea(root);
    collectionViewContainer_->setFrameShape(QFrame::NoFrame);
    collectionViewContainer_->setWidgetResizable(true);
    collectionViewContainer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    collectionViewContainer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionViewContainer_->setStyleSheet(
        QStringLiteral("QScrollArea { background: %1; }").arg(Colors::color_bg_0.color().name(QColor::HexArgb)));
    // The header of the section being scrolled stays at the top of the list, over the rows.
    pinnedHeader_ = sectionHeader(std::string(), int(RegionSelectViewModel::kHeaderHeight), kPinnedLabelName);
    pinnedHeader_->setParent(collectionViewContainer_->viewport());
    pinnedLabel_ =
        dynamic_cast<CustomLabel*>(pinnedHeader_->findChild<QWidget*>(QString::fromLatin1(kPinnedLabelName)));
    pinnedHeader_->hide();
    QObject::connect(collectionViewContainer_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { updatePinnedHeader(); });

    backButton_ = new Ruvane::MacButton(root);
    using State = Ruvane::MacButton::State;
    backButton_->setImage(assetImage("icon-region-back-normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    backButton_->setImage(assetImage("icon-region-back-hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    backButton_->setImage(assetImage("icon-region-back-press"), State::active, Ruvane::ImagePosition::imageOnly);
    QPointer<RegionSelectViewController> self(this);
    backButton_->addTarget(this, [self](Ruvane::MacButton&) {
        if (self)
            self->clickBackButton();
    });
    reloadData();
    viewWillLayout();
}

void RegionSelectViewController::viewWillLayout() {
    BaseViewController::viewWillLayout();
    const int w = view()->width();
    searchTextField_->setGeometry(68, 58, w - 68 - 32, 36);
    const int listTop = searchTextField_->geometry().bottom() + 1 + 10;
    collectionViewContainer_->setGeometry(0, listTop, w, view()->height() - listTop);
    backButton_->setGeometry(32, 64, 24, 24);
    updatePinnedHeader();
}

void RegionSelectViewController::controlTextDidChange() {
    viewModel().updateSearch(searchTextField_->text().toStdString());
    reloadData();
}

void RegionSelectViewController::reloadData() {
    RegionSelectViewModel& model = viewModel();
    rows_.clear();
    sections_.clear();
    collectionView_ = new QWidget;
    collectionView_->setObjectName(QStringLiteral("RegionSelectCollectionView"));
    // The list's own background, under its rows and after the last of them.
    QPalette listPalette = collectionView_->palette();
    listPalette.setColor(QPalette::Window, Colors::N500.color());
    collectionView_->setPalette(listPalette);
    collectionView_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(collectionView_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPointer<RegionSelectViewController> self(this);
    for (int section = 0; section < model.numberOfSections(); ++section) {
        if (const auto title = model.headerText(section)) {
            auto* header = sectionHeader(*title, int(model.headerHeight()));
            layout->addWidget(header);
            sections_.push_back({header, QString::fromStdString(*title)});
        }
        for (int index = 0; index < model.numberOfItems(section); ++index) {
            const RegionSelectViewModel::Row row = model.row(section, index);
            auto* cell = new RegionSelectCollectionViewCell;
            cell->setFixedHeight(int(RegionSelectViewModel::kRowHeight));
            cell->configure(row.name, row.code, model.isSearching ? model.searchingText : std::string());
            cell->didSelectRegion = [self](const std::string& code) {
                if (self)
                    self->viewModel().selectRegion(code);
            };
            layout->addWidget(cell);
            rows_.push_back(cell);
        }
    }
    layout->addStretch();
    // The old list goes with the replaced widget.
    collectionViewContainer_->setWidget(collectionView_);
    layout->activate();
    updatePinnedHeader();
}

void RegionSelectViewController::updatePinnedHeader() {
    if (!pinnedHeader_ || !pinnedLabel_ || !collectionViewContainer_)
        return;
    const int offset = collectionViewContainer_->verticalScrollBar()->value();
    const int height = int(RegionSelectViewModel::kHeaderHeight);
    // The section whose header is at or above the top of the visible list.
    const Section* current = nullptr;
    const Section* next = nullptr;
    for (const auto& section : sections_) {
        if (section.header->y() <= offset) {
            current = &section;
        } else {
            next = &section;
            break;
        }
    }
    if (!current || offset <= 0) {
        pinnedHeader_->hide();
        return;
    }
    // The next section's header pushes the pinned one up as it arrives.
    int top = 0;
    if (next)
        top = std::min(0, next->header->y() - offset - height);
    pinnedLabel_->setStringValue(current->title);
    pinnedHeader_->setGeometry(0, top, collectionViewContainer_->viewport()->width(), height);
    pinnedHeader_->show();
    pinnedHeader_->raise();
}

QString RegionSelectViewController::pinnedHeaderText() const {
    return pinnedLabel_ ? pinnedLabel_->stringValue() : QString();
}

std::vector<QString> RegionSelectViewController::headerTexts() const {
    std::vector<QString> texts;
    if (!collectionView_)
        return texts;
    for (auto* label : collectionView_->findChildren<CustomLabel*>(QString::fromLatin1(kHeaderLabelName)))
        texts.push_back(label->stringValue());
    return texts;
}
