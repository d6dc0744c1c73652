// Builds one of each control of the interface kit in each of its states, offscreen, and saves them as PNG sheets
// under the build folder for review by eye.
#include "Common/Popup/CommonDialogView.h"
#include "Common/Popup/CommonPopTopBar.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupView.h"
#include "Common/Popup/PopupPanel.h"
#include "Common/Popup/PopupViewController.h"
#include "Common/Tools/LoadingView.h"
#include "Common/UI/AutoHideShadowLine.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CommonTextFiled.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/FinalValueSliderCell.h"
#include "Common/UI/HoverScroller.h"
#include "Common/UI/InteractiveToast.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/NSLabelClickableLinks.h"
#include "Common/UI/NormalActionView.h"
#include "Common/UI/ScalableSwitch.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Common/UI/ToastUI.h"
#include "Common/UI/TransparentScroller.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using S = Ruvane::MacButtonState;

namespace {

// A sheet of captioned cells laid out in rows on a light grey page.
class Sheet {
public:
    Sheet(QString title, int columns, QSize cell) : columns_(columns), cell_(cell) {
        paint(page_, QColor("#E9EBEF"));
        auto* heading = new QLabel(title, &page_);
        heading->setFont(appFont(18, QFont::DemiBold));
        heading->setGeometry(kMargin, 8, 1200, 28);
    }

    // Adds a captioned cell; the control is placed inside it by `place` (its geometry relative to the cell).
    void add(const QString& caption, QWidget* control, QRect place = {}) {
        const int index = count_++;
        const int x = kMargin + (index % columns_) * (cell_.width() + kGap);
        const int y = kTop + (index / columns_) * (cell_.height() + kCaption + kGap);
        auto* label = new QLabel(caption, &page_);
        label->setFont(appFont(11, QFont::Normal));
        QPalette captionColours = label->palette();
        captionColours.setColor(QPalette::WindowText, QColor("#4E5969"));
        label->setPalette(captionColours);
        label->setGeometry(x, y, cell_.width(), kCaption);
        auto* frame = new QWidget(&page_);
        paint(*frame, Qt::white);
        frame->setGeometry(x, y + kCaption, cell_.width(), cell_.height());
        cells_.push_back({caption, frame->geometry()});
        control->setParent(frame);
        if (place.isNull()) {
            const QSize size = control->size().isEmpty() ? control->sizeHint() : control->size();
            place = QRect(QPoint((cell_.width() - size.width()) / 2, (cell_.height() - size.height()) / 2), size);
        }
        control->setGeometry(place);
        control->show();
    }

    QWidget& page() { return page_; }

    bool save(const QString& name) {
        const int rows = (count_ + columns_ - 1) / columns_;
        page_.resize(2 * kMargin + columns_ * (cell_.width() + kGap) - kGap,
                     kTop + rows * (cell_.height() + kCaption + kGap) + kMargin);
        page_.show();
        settle();
        const QImage image = page_.grab().toImage();
        QDir().mkpath(VELKOR_GALLERY_DIR);
        return image.save(QString(VELKOR_GALLERY_DIR) + "/" + name);
    }

    // The captions of the cells whose saved drawing is nothing but the white of the cell.
    [[nodiscard]] QStringList blankCells(const QString& name) const {
        const QImage image(QString(VELKOR_GALLERY_DIR) + "/" + name);
        QStringList blank;
        for (const auto& [caption, rect] : cells_) {
            bool drawn = false;
            for (int y = rect.top(); y <= rect.bottom() && !drawn; y += 2)
                for (int x = rect.left(); x <= rect.right() && !drawn; x += 2)
                    drawn = image.pixelColor(x, y) != QColor(Qt::white);
            if (!drawn)
                blank << caption;
        }
        return blank;
    }

    static void paint(QWidget& w, QColor colour) {
        QPalette p = w.palette();
        p.setColor(QPalette::Window, colour);
        w.setPalette(p);
        w.setAutoFillBackground(true);
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            testLoop().advance(1);
        }
    }

private:
    static constexpr int kMargin = 16, kGap = 12, kTop = 44, kCaption = 18;
    QWidget page_;
    int columns_;
    QSize cell_;
    int count_ = 0;
    std::vector<std::pair<QString, QRect>> cells_;
};

template <class Button> Button* styled(const QString& title, std::function<void(Ruvane::MacButton&)> state) {
    auto* button = new Button;
    button->setTitle(title, S::normal);
    button->resize(150, 40);
    state(*button);
    button->updateAppearance();
    return button;
}

const std::pair<QString, std::function<void(Ruvane::MacButton&)>> kStates[] = {
    {"normal", [](Ruvane::MacButton&) {}},
    {"hover", [](Ruvane::MacButton& b) { b.insertState(S::hover); }},
    {"pressed", [](Ruvane::MacButton& b) { b.insertState(S::active); }},
    {"disabled", [](Ruvane::MacButton& b) { b.setEnabled(false); }},
};

} // namespace

TEST(Gallery, Buttons) {
    Sheet sheet("Buttons: each style in each state", 4, QSize(190, 60));
    for (const auto& [state, apply] : kStates)
        sheet.add("MainButton " + state, styled<MainButton>("Continue", apply));
    for (const auto& [state, apply] : kStates)
        sheet.add("SecondaryButton " + state, styled<SecondaryButton>("Cancel", apply));
    for (const auto& [state, apply] : kStates)
        sheet.add("ConnectButton " + state, styled<ConnectButton>("Connect", apply));
    for (const auto& [state, apply] : kStates) {
        auto* login = new LoginButton;
        login->resize(150, 40);
        apply(*login);
        login->updateAppearance();
        sheet.add("LoginButton " + state, login);
    }
    auto* oversea = new BrenvikOverseaLoginButton;
    oversea->resize(150, 40);
    oversea->updateAppearance();
    sheet.add("BrenvikOverseaLoginButton", oversea);
    auto* code = new BrenvikOverseaCodeLoginButton;
    code->resize(150, 40);
    code->setEnabled(false);
    sheet.add("BrenvikOverseaCodeLogin disabled", code);
    const std::pair<QString, std::function<void(Ruvane::MacButton&)>> menuStates[] = {
        {"normal", [](Ruvane::MacButton&) {}},
        {"hover", [](Ruvane::MacButton& b) { b.insertState(S::hover); }},
        {"selected", [](Ruvane::MacButton& b) { b.setSelected(true); }},
        {"selected hover",
         [](Ruvane::MacButton& b) {
             b.setSelected(true);
             b.insertState(S::hover);
         }},
        {"selected pressed",
         [](Ruvane::MacButton& b) {
             b.setSelected(true);
             b.insertState(S::active);
         }},
    };
    for (const auto& [state, apply] : menuStates)
        sheet.add("MenuButton " + state, styled<MenuButton>("Menu item", apply));
    auto* imageLeft = new Ruvane::MacButton;
    imageLeft->setTitle("With image", S::normal);
    imageLeft->setTitleColor(Colors::N100.color(), S::normal);
    imageLeft->setImage(assetImage("icon_search_normal"), S::normal, Ruvane::ImagePosition::imageLeft);
    imageLeft->setBackgroundColor(Colors::N500.color(), S::normal);
    imageLeft->setCornerRadius(6);
    imageLeft->resize(150, 32);
    imageLeft->updateAppearance();
    sheet.add("MacButton image left, centred", imageLeft);
    auto* close = new Ruvane::MacButton;
    close->setImage(assetImage("common_close_icon_hover"), S::hover, Ruvane::ImagePosition::imageOnly);
    close->setImage(assetImage("common_close_icon_normal"), S::normal, Ruvane::ImagePosition::imageOnly);
    close->insertState(S::hover);
    close->resize(close->sizeHint());
    sheet.add("MacButton image only, hover", close);
    auto* plain = new CommonMainButton;
    plain->setConfig(
        std::make_shared<CommonMainButtonConfig>(CommonMainButtonConfig{CommonMainButtonType::main, "OK"}));
    plain->applyConfig();
    plain->resize(120, 32);
    sheet.add("CommonMainButton", plain);
    auto* loading = new CommonMainButton;
    loading->setText("Send");
    loading->resize(120, 32);
    loading->startLoading();
    sheet.add("CommonMainButton loading", loading);
    ASSERT_TRUE(sheet.save("ui-kit-buttons.png"));
    const QStringList blank = sheet.blankCells("ui-kit-buttons.png");
    EXPECT_TRUE(blank.isEmpty()) << "blank cells: " << blank.join(", ").toStdString();
}

TEST(Gallery, LabelsFieldsAndSmallControls) {
    Sheet sheet("Labels, fields and small controls", 4, QSize(230, 90));
    for (auto [name, align] :
         {std::pair{"left", Qt::AlignLeft}, {"centred", Qt::AlignHCenter}, {"right", Qt::AlignRight}}) {
        auto* label = new MyLabel;
        label->setTextFont(appFont(14, QFont::Normal));
        label->setTextColor(Colors::N100.color());
        label->setAlignment(align);
        label->setStringValue("Short text");
        label->resize(200, 40);
        label->setLayerBackgroundColor(Colors::N600.color());
        sheet.add(QString("MyLabel ") + name, label);
    }
    auto* limited = new MyLabel;
    limited->setTextFont(appFont(13, QFont::Normal));
    limited->setMaximumNumberOfLines(2);
    limited->resize(200, 10);
    limited->setStringValue("A longer text that runs over several lines but is held to the first two of them.");
    limited->resize(200, static_cast<int>(limited->heightConstraint().constant));
    sheet.add("MyLabel two-line limit", limited);
    auto* centred = new CustomLabel;
    centred->setStringValue("Centred vertically");
    centred->setTextFont(appFont(13, QFont::Normal));
    centred->setLayerBackgroundColor(Colors::N600.color());
    centred->resize(200, 60);
    sheet.add("CustomLabel in 60 pt", centred);
    for (bool hovered : {false, true}) {
        auto* links = new NSLabelClickableLinks;
        Ruvane::AttributedString text("I agree to the terms and the policy.");
        Ruvane::TextAttributes link;
        link.link = Ruvane::Link{"terms", "https://example.com/terms"};
        link.foregroundColor = Colors::color_primary_normal.color();
        text.addAttributes(link, 15, 5);
        link.link = Ruvane::Link{"policy", "https://example.com/policy"};
        text.addAttributes(link, 29, 6);
        if (hovered) {
            Ruvane::TextAttributes hover;
            hover.underline = true;
            text.addAttributes(hover, 15, 5);
        }
        links->setAttributedStringValue(text);
        links->resize(220, 30);
        sheet.add(hovered ? "Link label, first link hovered" : "Link label", links);
    }
    auto* field = new CommonTextFiled;
    field->setPlaceholderText("Device name");
    field->resize(200, 32);
    sheet.add("CommonTextFiled at rest", field);
    auto* editing = new CommonTextFiled;
    editing->setText("Living room PC");
    editing->resize(200, 32);
    QPalette p = editing->palette();
    p.setColor(QPalette::Base, Colors::N400.color());
    editing->setPalette(p);
    sheet.add("CommonTextFiled while typing", editing);
    auto* search = new CommonSearchTextFiled;
    search->setPlaceholderText("Search");
    search->resize(200, 28);
    sheet.add("CommonSearchTextFiled", search);
    for (bool on : {false, true}) {
        auto* toggle = new ScalableSwitch(0.8);
        toggle->setOn(on);
        sheet.add(on ? "ScalableSwitch on (0.8)" : "ScalableSwitch off (0.8)", toggle);
    }
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(40);
    slider->resize(200, 24);
    new FinalValueSliderCell(slider);
    sheet.add("Slider with final-value cell", slider);
    for (bool transparent : {false, true}) {
        auto* area = new QScrollArea;
        auto* content = new QWidget;
        content->resize(180, 400);
        area->setWidget(content);
        if (transparent)
            area->setVerticalScrollBar(new TransparentScroller);
        else
            area->setVerticalScrollBar(new HoverScroller);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->resize(200, 80);
        area->verticalScrollBar()->setValue(120);
        sheet.add(transparent ? "TransparentScroller" : "HoverScroller", area);
    }
    auto* line = new AutoHideShadowLine;
    line->show();
    line->resize(200, 12);
    sheet.add("AutoHideShadowLine shown", line);
    ASSERT_TRUE(sheet.save("ui-kit-labels-fields.png"));
    const QStringList blank = sheet.blankCells("ui-kit-labels-fields.png");
    EXPECT_TRUE(blank.isEmpty()) << "blank cells: " << blank.join(", ").toStdString();
}

TEST(Gallery, ToastsAndLoading) {
    Sheet sheet("Toasts and loading", 3, QSize(440, 120));
    for (auto [name, level] : {std::pair{"noIcon", ToastLevel::noIcon},
                               {"haveIconWithCorrect", ToastLevel::haveIconWithCorrect},
                               {"haveIconWithWarn", ToastLevel::haveIconWithWarn},
                               {"haveIconWithError", ToastLevel::haveIconWithError}}) {
        auto* toast = new ToastUI;
        toast->label()->setStringValue("Saved to your devices");
        toast->setup(level);
        toast->resize(toast->sizeHint());
        sheet.add(QString("ToastUI ") + name, toast);
    }
    auto* wrapped = new ToastUI;
    wrapped->label()->setStringValue("A long notice that wraps because the presenter keeps it narrow enough.");
    wrapped->setMaximumToastWidth(320);
    wrapped->setup(ToastLevel::haveIconWithWarn);
    wrapped->resize(wrapped->sizeHint());
    sheet.add("ToastUI wrapped at 320", wrapped);
    auto* spinner = new LoadingView;
    spinner->resize(80, 80);
    sheet.add("LoadingView", spinner);
    auto* withText = new LoadingView;
    withText->setTextLayout(true);
    withText->label()->setStringValue("Loading");
    withText->resize(90, 80);
    sheet.add("LoadingView with text", withText);
    auto* interactive = new InteractiveToast(
        "The connection was interrupted.", "Reconnect", [] {}, [] {});
    interactive->resize(interactive->sizeHint());
    sheet.add("InteractiveToast", interactive);
    ASSERT_TRUE(sheet.save("ui-kit-toasts.png"));
    const QStringList blank = sheet.blankCells("ui-kit-toasts.png");
    EXPECT_TRUE(blank.isEmpty()) << "blank cells: " << blank.join(", ").toStdString();
}

TEST(Gallery, PopupsAndTitleBars) {
    Sheet sheet("Pop-ups, dialog bodies, title bars and window buttons", 2, QSize(620, 380));
    std::vector<std::shared_ptr<Ruvane::ViewController>> keep;
    auto popupCell = [&](const QString& caption, std::shared_ptr<PopupViewController> popup) {
        auto page = std::make_shared<BaseViewController>();
        page->view()->resize(600, 360);
        keep.push_back(page);
        popup->view()->setParent(page->view());
        popup->view()->setGeometry(page->view()->rect());
        popup->setupViews();
        popup->view()->show();
        sheet.add(caption, page->view());
        keep.push_back(popup);
    };
    auto confirm = std::make_shared<PopupViewController>(
        "Remove this device?", QString("It will leave your device list."), std::nullopt, true);
    confirm->actions = {std::make_shared<PopUpAction>("Cancel", PopUpActionStyle::cancel, true),
                        std::make_shared<PopUpAction>("Remove", PopUpActionStyle::confirm, true)};
    popupCell("PopupViewController: cancel + confirm, close button", confirm);
    auto single = std::make_shared<PopupViewController>("Update finished", std::nullopt, std::nullopt, false);
    single->actions = {std::make_shared<PopUpAction>("OK", PopUpActionStyle::confirm, true)};
    popupCell("PopupViewController: one confirm", single);
    auto* qr = new QLabel;
    qr->setPixmap(assetImage("icon_search_normal").scaled(160, 160));
    qr->resize(160, 160);
    popupCell("PopupViewController: custom view, insets 0", std::make_shared<PopupViewController>(qr, true, 0, 0));

    auto dialogInput = std::make_shared<CommonPopupInput>();
    dialogInput->type = CommonPopupType::useDialog;
    dialogInput->title = "Sign out";
    dialogInput->subTitle = QString("Open sessions will be closed. You can sign in again at any time.");
    auto cancel = std::make_shared<CommonPopupInputAction>();
    cancel->actionType = CommonPopupInputActionType::cancel;
    auto yes = std::make_shared<CommonPopupInputAction>();
    yes->actionType = CommonPopupInputActionType::confrim;
    dialogInput->actionList = std::vector{cancel, yes};
    dialogInput->background = QColor(0, 0, 0, 60);
    auto* dialog = new CommonDialogView(dialogInput);
    dialog->resize(600, 360);
    sheet.add("CommonDialogView: text, [cancel, confrim]", dialog);

    auto customInput = std::make_shared<CommonPopupInput>();
    auto* menu = new Ruvane::View;
    menu->setLayerBackgroundColor(QColor(Qt::white));
    menu->setBorder(Colors::N400.color(), 1);
    (new QLabel("  A menu hanging below (300, 300)", menu))->setGeometry(0, 30, 240, 24);
    menu->resize(240, 90);
    customInput->customView = menu;
    customInput->fixPoint = QPointF(300, 300);
    customInput->background = QColor(0, 0, 0, 30);
    auto* custom = new CommonPopupView(customInput);
    custom->resize(600, 360);
    sheet.add("CommonPopupView: fixPoint (300, 300), bottom", custom);

    auto* bars = new QWidget;
    bars->resize(600, 200);
    auto* bar = new CommonPopTopBar(bars);
    bar->title()->setStringValue("Device details");
    bar->setGeometry(0, 10, 600, 32);
    const std::pair<const char*, std::function<void(StandardWindowButtonView&)>> looks[] = {
        {"normal", [](StandardWindowButtonView&) {}},
        {"hover",
         [](StandardWindowButtonView& v) {
             QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
             QApplication::sendEvent(&v, &e);
         }},
        {"window not key",
         [](StandardWindowButtonView& v) {
             v.setResignKeyState();
             QEvent e(QEvent::Leave);
             QApplication::sendEvent(&v, &e);
         }},
        {"min and zoom disabled",
         [](StandardWindowButtonView& v) {
             v.setDisableMinButton(true);
             v.setDisableZoomButton(true);
         }},
    };
    int y = 60;
    for (const auto& [name, apply] : looks) {
        auto* caption = new QLabel(name, bars);
        caption->setGeometry(90, y - 2, 300, 16);
        auto* buttons = new StandardWindowButtonView;
        buttons->setParent(bars);
        buttons->setGeometry(20, y, 52, 12);
        apply(*buttons);
        y += 32;
    }
    sheet.add("CommonPopTopBar; StandardWindowButtonView looks", bars);
    ASSERT_TRUE(sheet.save("ui-kit-popups.png"));
    const QStringList blank = sheet.blankCells("ui-kit-popups.png");
    EXPECT_TRUE(blank.isEmpty()) << "blank cells: " << blank.join(", ").toStdString();
}

namespace {

struct GalleryList final : CustomOutlineScrollViewDataSource, CustomOutlineScrollViewDelegate {
    std::optional<int64_t> numOfSection(CustomOutlineScrollView&) override { return 3; }
    std::optional<int64_t> rowOf(CustomOutlineScrollView&, int64_t s) override { return s == 1 ? 0 : 2; }
    std::optional<double> heightOf(CustomOutlineScrollView&, int64_t) override { return 36.0; }
    std::optional<double> heightRowOf(CustomOutlineScrollView&, OutlineIndexPath) override { return 32.0; }
    std::optional<Ruvane::EdgeInsets> sectionContentInset(CustomOutlineScrollView&, int64_t) override {
        return Ruvane::EdgeInsets{4, 8, 4, 8};
    }
    CustomOutlineSectionView* sectionViewOf(CustomOutlineScrollView&, int64_t s) override {
        auto* row = new CustomOutlineSectionView;
        row->normalBackgroundColor = Colors::N600.color();
        row->selectBackgroundColor = Colors::color_custom_button1_normal.color();
        row->setContentInset({2, 4, 2, 4});
        auto* label = new QLabel(QString("Section %1%2")
                                     .arg(s)
                                     .arg(s == 1   ? " (no rows, selected)"
                                          : s == 2 ? " (collapsed)"
                                                   : ""),
                                 row->contentView());
        label->setGeometry(10, 6, 260, 20);
        return row;
    }
    CustomOutlineCellView* rowCellViewOf(CustomOutlineScrollView&, OutlineIndexPath p) override {
        auto* cell = new CustomOutlineCellView;
        cell->normalBackgroundColor = QColor(Qt::white);
        cell->hoverBackgroundColor = Colors::N500.color();
        cell->selectBackgroundColor = Colors::color_primary_normal.color();
        auto* label = new QLabel(
            QString("Row %1.%2%3").arg(p.section).arg(p.row).arg(p == OutlineIndexPath{0, 1} ? " (selected)" : ""),
            cell->contentView());
        label->setGeometry(10, 6, 260, 20);
        return cell;
    }
    std::optional<double> heightOfHeaderView(CustomOutlineScrollView&) override { return 28.0; }
    QWidget* headerView(CustomOutlineScrollView&) override { return new QLabel("  Header"); }
    std::optional<bool> isExpandOf(CustomOutlineScrollView&, int64_t s) override { return s != 2; }
    std::optional<bool> isSelectedOf(CustomOutlineScrollView&, int64_t s) override { return s == 1; }
    std::optional<bool> isSelectedCellViewOf(CustomOutlineScrollView&, OutlineIndexPath p) override {
        return p == OutlineIndexPath{0, 1};
    }
};

} // namespace

TEST(Gallery, ListsAndActionViews) {
    Sheet sheet("Outline list and action views", 3, QSize(320, 260));
    GalleryList source;
    auto* list = new CustomOutlineScrollView;
    list->dataSource = &source;
    list->delegate = &source;
    list->resize(300, 240);
    list->reloadData();
    sheet.add("CustomOutlineScrollView", list);
    auto* hovered = list->cellView({0, 0});
    hovered->applyHoverBackgroundColor();

    auto* actions = new QWidget;
    actions->resize(300, 240);
    int x = 10;
    for (auto [name, look] : {std::pair{"normal", NormalActionView::Look::normal},
                              {"hover", NormalActionView::Look::hover},
                              {"click", NormalActionView::Look::click}}) {
        auto colour = std::make_shared<NormalActionConfig>();
        colour->normalBackgroudColor = Colors::N500.color();
        colour->hoverBackgroudColor = Colors::N400.color();
        colour->clickBackgroudColor = Colors::N300.color();
        auto image = std::make_shared<NormalActionConfig>();
        image->contentType = NormalActionViewContentState::image;
        image->normalImage = assetImage("common_close_default");
        image->hoverImage = assetImage("common_close_hover");
        image->clickImage = assetImage("common_close_press");
        auto text = std::make_shared<NormalActionConfig>();
        text->contentType = NormalActionViewContentState::text;
        text->textString = "+ Tab";
        text->normalTextColor = Colors::N200.color();
        text->hoverTextColor = Colors::N100.color();
        text->clickTextColor = Colors::color_primary_normal.color();
        int y = 10;
        auto* caption = new QLabel(name, actions);
        caption->setGeometry(x, y, 80, 16);
        for (const auto& config : {colour, image, text}) {
            y += 40;
            auto* view = new NormalActionView(config);
            view->setParent(actions);
            view->setGeometry(x, y, 60, 28);
            view->applyLook(look);
        }
        x += 95;
    }
    sheet.add("NormalActionView: colour, image, text per look", actions);
    ASSERT_TRUE(sheet.save("ui-kit-lists.png"));
    const QStringList blank = sheet.blankCells("ui-kit-lists.png");
    EXPECT_TRUE(blank.isEmpty()) << "blank cells: " << blank.join(", ").toStdString();
}
