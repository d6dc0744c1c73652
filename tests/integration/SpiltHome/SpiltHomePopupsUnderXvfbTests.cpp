// The home window as the program makes it, on a private X server: where each menu and popover opens against what
// was clicked, and the looks of the toolbar buttons and the quick-start tiles around them, as the screen shows them.

#include "AppDelegate/ProgramServicesWindows.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/SheetAttachment.h"
#include "Module/AddApp/ViewController/AddAppViewController.h"
#include "Module/Assistance/View/AssistanceTextField.h"
#include "Module/DeviceAssist/View/DeviceAssistView.h"
#include "Module/DeviceAssist/ViewController/DeviceAssistViewController.h"
#include "Module/DeviceInfo/View/RenameDeviceView.h"
#include "Module/DeviceInfo/ViewController/RenameDeviceViewController.h"
#include "Module/DeviceList/ViewController/DeviceListViewController.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppListView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppStartSubCell.h"
#include "Module/NowDevice/View/SubViews/NowDeviceDesktopView.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/NowDevice/ViewController/NowDeviceMoreMenu.h"
#include "Module/SpiltHome/View/SpiltHomeToolbar.h"
#include "Module/SpiltHome/View/SplitHomeToolbarDeviceTitleView.h"
#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"
#include "Module/SpiltHome/View/SplitHomeUserView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/SwitchDevice/View/SwitchDeviceItemTableCell.h"
#include "Module/SwitchDevice/View/SwitchDeviceTableSectionView.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/Popover.h"
#include "tests/integration/SpiltHome/SpiltHomeProgramUnderXvfb.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <ostream>
#include <vector>

namespace {

// Warnings Qt prints while a test runs (a second painter on one device, say).
std::mutex warningsLock;
QStringList warnings;
QtMessageHandler previousHandler = nullptr;
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg) {
        std::lock_guard lock(warningsLock);
        warnings.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

class SpiltHomePopupsUnderXvfbTest : public SpiltHomeProgramUnderXvfbTest {
protected:
    void SetUp() override {
        SpiltHomeProgramUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        warnings.clear();
        previousHandler = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        previousHandler = nullptr;
        SpiltHomeProgramUnderXvfbTest::TearDown();
    }

    [[nodiscard]] SpiltHomeViewController* homeVC() const {
        auto* root = home();
        return root && root->home() ? root->home()->contentVC().get() : nullptr;
    }
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        auto* vc = homeVC();
        return vc ? std::dynamic_pointer_cast<NowDeviceController>(vc->contentItem()) : nullptr;
    }
    [[nodiscard]] SplitHomeToolbarNormalView* toolbarButton(std::string_view identifier) const {
        auto* vc = homeVC();
        return vc && vc->toolbar() ? dynamic_cast<SplitHomeToolbarNormalView*>(vc->toolbar()->itemView(identifier))
                                   : nullptr;
    }
    [[nodiscard]] SwitchDeviceView* sidebar() const {
        auto* vc = homeVC();
        auto page = vc ? std::dynamic_pointer_cast<SwitchDeviceViewController>(vc->switchItem()) : nullptr;
        return page ? page->switchDeviceView() : nullptr;
    }
    // The sidebar row showing the device of that name.
    [[nodiscard]] QWidget* deviceRow(const QString& name) const {
        auto* list = sidebar() ? sidebar()->outlineView() : nullptr;
        if (!list)
            return nullptr;
        for (const auto& [path, cell] : list->rowCells())
            if (auto* row = dynamic_cast<SwitchDeviceItemTableCell*>(cell.data());
                row && row->titleLabel()->stringValue() == name)
                return row;
        return nullptr;
    }
    [[nodiscard]] QWidget* sectionRow(const QString& title) const {
        auto* list = sidebar() ? sidebar()->outlineView() : nullptr;
        if (!list)
            return nullptr;
        for (const auto& section : list->sectionViews())
            if (auto* row = dynamic_cast<SwitchDeviceTableSectionView*>(section.data());
                row && row->titleLabel()->stringValue() == title)
                return row;
        return nullptr;
    }

    // The home window up on the current device's page, past the new-features sheet.
    void openHome() {
        delegate->setupRootWindow(true);
        ASSERT_NE(home(), nullptr);
        auto sheet = [&]() -> std::shared_ptr<VersionUpdateMessageViewController> {
            for (const auto& shown : homeVC()->presentedViewControllers())
                if (auto found = std::dynamic_pointer_cast<VersionUpdateMessageViewController>(shown))
                    return found;
            return nullptr;
        };
        ASSERT_TRUE(waitFor([&] { return homeVC() && sheet() != nullptr; }));
        click(&sheet()->alertView().cancelButton());
        ASSERT_TRUE(waitFor([&] { return sheet() == nullptr; }));
        ASSERT_TRUE(waitFor([&] {
            auto page = nowPage();
            return page && page->desktopView() && page->desktopView()->deviceInfo() &&
                   page->desktopView()->isVisible() && page->appListView()->numberOfItems() > 1;
        }));
        XvfbApplication::settle(300);
    }

    static QRect globalRect(const QWidget* widget, const QRect& rect) {
        return {widget->mapToGlobal(rect.topLeft()), rect.size()};
    }
    static QRect globalRect(const QWidget* widget) { return globalRect(widget, widget->rect()); }
    static QImage screenArea(const QRect& area) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Pixels whose colour differs by more than a shade.
    static int differingPixels(const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return a.width() * a.height();
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
                    std::abs(qBlue(p) - qBlue(q)) > 16)
                    ++count;
            }
        return count;
    }
    // Lets the program's animations run for a while, as its event loop would.
    static void runFor(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        (void)waitWithTimers([&] { return std::chrono::steady_clock::now() >= until; });
    }
    void closePopups() {
        key(XK_Escape);
        XvfbApplication::settle(300);
    }
};

// How a popup lies against what it opened from, on screen (y down here): the side it opens on and where along it.
enum class Along { leftAt, centred };
struct PopupCase {
    const char* name;
    std::function<void()> open;
    std::function<QWidget*()> popup;
    // The anchor's rectangle on screen, and the popup's left edge when it is not centred on the anchor.
    std::function<QRect()> anchor;
    int gapBelow;
    Along along;
    std::function<int()> left;
    // Closing it; Escape when none.
    std::function<void()> close = nullptr;
};

TEST_F(SpiltHomePopupsUnderXvfbTest, EveryPopupOfTheHomeWindowOpensUnderWhatOpenedIt) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    auto page = nowPage();
    auto* card = page->desktopView();
    auto* more = toolbarButton(SpiltHomeToolbarIdentifier::more);
    auto* account = toolbarButton(SpiltHomeToolbarIdentifier::showUserInfo);
    ASSERT_NE(more, nullptr);
    ASSERT_NE(account, nullptr);
    QWidget* assistance = nullptr;
    auto assistView = [&]() -> DeviceAssistView* {
        auto found = std::dynamic_pointer_cast<DeviceAssistViewController>(homeVC()->contentItem());
        return found ? found->deviceAssistView() : nullptr;
    };

    const std::vector<PopupCase> cases = {
        // The card's frame origin is its bottom-left corner: the menu's top-left corner goes there, 416 into the page.
        {"current device More menu", [&] { click(card->moreButton()); },
         [&]() -> QWidget* { return page->currentMoreMenu(); }, [&] { return globalRect(card); }, 0, Along::leftAt,
         [&] { return page->view()->mapToGlobal(QPoint(416, 0)).x(); }},
        // 12 below the button's bottom edge, its left edge 64 left of the button's centre.
        {"toolbar help menu", [&] { pressAt(more, more->itemRect().center()); },
         [&]() -> QWidget* { return homeVC()->questionMenu(); }, [&] { return globalRect(more, more->itemRect()); }, 12,
         Along::leftAt, [&] { return globalRect(more, more->itemRect()).center().x() + 1 - 64; }},
        // Edge min-Y of the button's background: under it, centred.
        {"account popover", [&] { pressAt(account, account->itemRect().center()); },
         [&] { return homeVC()->userPopover(); }, [&] { return globalRect(account->backgroud()); }, 2, Along::centred,
         nullptr},
        // A sheet hangs from the bottom of the window's title area, centred on the window.
        {"rename sheet",
         [&] {
             click(card->moreButton());
             ASSERT_TRUE(waitFor([&] { return page->currentMoreMenu() && page->currentMoreMenu()->isVisible(); }));
             auto* menu = page->currentMoreMenu();
             pressAt(menu, menu->actionGeometry(menu->renameItem()).center());
         },
         [&]() -> QWidget* {
             for (const auto& shown : homeVC()->presentedViewControllers())
                 if (std::dynamic_pointer_cast<RenameDeviceViewController>(shown) && shown->isViewLoaded())
                     return shown->view()->window();
             return nullptr;
         },
         [&] {
             const QRect window = home()->home()->window()->geometry();
             return QRect(window.x(), window.y(), window.width(), SpiltHomeViewController::kTitleAreaHeight);
         },
         0, Along::centred, nullptr,
         [&] {
             for (const auto& shown : homeVC()->presentedViewControllers())
                 if (auto rename = std::dynamic_pointer_cast<RenameDeviceViewController>(shown))
                     click(rename->renameDeviceView().cancelButton());
         }},
        // Edge min-Y of the 1 x 1 anchor 5 below the Device ID field: under it, centred on the field.
        {"assistance tip",
         [&] {
             assistance = sectionRow(QString::fromStdString(Localizable::Assistance::title()));
             ASSERT_NE(assistance, nullptr);
             click(assistance);
             ASSERT_TRUE(waitFor([&] {
                 return assistView() && assistView()->guideViewPopup() &&
                        assistView()->guideViewPopup()->popover().isShown();
             }));
         },
         [&]() -> QWidget* {
             auto* view = assistView();
             return view && view->guideViewPopup() ? &view->guideViewPopup()->popover() : nullptr;
         },
         [&] { return globalRect(assistView()->popupAnchorView()); }, 2, Along::centred, nullptr},
    };

    const QRect window = home()->home()->window()->frameGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.open());
        ASSERT_TRUE(waitFor([&] { return c.popup() && c.popup()->isVisible(); }));
        XvfbApplication::settle(200);
        const QRect shown = c.popup()->geometry();
        const QRect anchor = c.anchor();
        EXPECT_EQ(shown.top(), anchor.bottom() + 1 + c.gapBelow) << "opens on the anchor's bottom side";
        if (c.along == Along::centred)
            EXPECT_LE(std::abs(shown.center().x() - anchor.center().x()), 1) << "centred on the anchor";
        else
            EXPECT_EQ(shown.left(), c.left());
        EXPECT_TRUE(window.intersects(shown)) << "beside the home window, not far from it";
        screenshot(home()->home()->window(), QStringLiteral("popup-%1.png").arg(QString(c.name).replace(' ', '-')));
        if (c.close)
            c.close();
        else
            closePopups();
        ASSERT_TRUE(waitFor([&] { return !c.popup() || !c.popup()->isVisible(); }));
    }
    // The tip lies inside the home window, under the Device ID field.
    ASSERT_NE(assistView(), nullptr);
    EXPECT_TRUE(window.contains(globalRect(assistView()->popupAnchorView())));
    EXPECT_LT(globalRect(assistView()->deviceIdTextField()).bottom(),
              globalRect(assistView()->popupAnchorView()).top());
}

// The pointer's visit leaves a tile as it found it, drawn by one painter.
TEST_F(SpiltHomePopupsUnderXvfbTest, ATileIsBackInPlaceAfterThePointerLeaves) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    auto* tile = nowPage()->appListView()->cell(0);
    ASSERT_NE(tile, nullptr);
    const QRect area = globalRect(tile).adjusted(-6, -6, 6, 6);
    moveToGlobal(area.bottomRight() + QPoint(40, 40));
    XvfbApplication::settle(400);
    const QImage before = screenArea(area);

    moveTo(tile, tile->rect().center());
    runFor(0.5);
    EXPECT_EQ(tile->currentState(), CustomViewState::hover);
    EXPECT_GT(differingPixels(screenArea(area), before), 100) << "the hover grows the tile";
    moveToGlobal(area.bottomRight() + QPoint(40, 40));
    runFor(0.5);
    EXPECT_EQ(tile->currentState(), CustomViewState::normal);
    // Edge smoothing may differ by a shade; a moved icon differs by far more.
    EXPECT_EQ(differingPixels(screenArea(area), before), 0);
    for (const auto& warning : warnings)
        EXPECT_FALSE(warning.contains("QPainter::begin")) << warning.toStdString();
}

// The popover takes the release of the press that opened it; the button still comes back to its rest look.
TEST_F(SpiltHomePopupsUnderXvfbTest, TheAccountButtonRestsAfterItsPopoverCloses) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    auto* account = toolbarButton(SpiltHomeToolbarIdentifier::showUserInfo);
    ASSERT_NE(account, nullptr);
    pressAt(account, account->itemRect().center());
    ASSERT_TRUE(waitFor([&] { return homeVC()->isUserPopoverShown(); }));
    closePopups();
    ASSERT_TRUE(waitFor([&] { return !homeVC()->isUserPopoverShown(); }));
    XvfbApplication::settle(200);
    EXPECT_NE(account->iconName(), "icon_spilt_home_top_user_info_pressed");
    auto* background = dynamic_cast<Ruvane::View*>(account->backgroud());
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background->layer().backgroundColor, std::optional<QColor>(Colors::Black_10.color()));
    // Away from it, it rests.
    moveToGlobal(globalRect(account).bottomLeft() + QPoint(-200, 300));
    EXPECT_EQ(account->iconName(), "icon_spilt_home_top_user_info_rest");
    EXPECT_FALSE(background->layer().backgroundColor.has_value());
}

// Back lies on a 27-point background behind its 19-point item, and the pointer over the wider part counts.
TEST_F(SpiltHomePopupsUnderXvfbTest, TheBackItemDrawsAndHoversItsWholeBackground) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    // A second device makes the first one the way back.
    QWidget* row = nullptr;
    ASSERT_TRUE(waitFor([&] { return (row = deviceRow("Travel Laptop")) != nullptr; }));
    click(row);
    auto* back = toolbarButton(SpiltHomeToolbarIdentifier::back);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(waitFor([&] { return !back->isDisable(); }));

    const QRect item = globalRect(back, back->itemRect());
    EXPECT_EQ(item.width(), 19);
    EXPECT_EQ(globalRect(back->backgroud()).width(), 27);
    EXPECT_EQ(globalRect(back->backgroud()).center().x(), item.center().x());

    // Three points left of the item: outside it, inside its background.
    moveToGlobal(QPoint(item.left() - 3, item.center().y()));
    XvfbApplication::settle(200);
    EXPECT_EQ(back->iconName(), "icon_spilt_home_top_back_hover");
    // On screen the hover colour reaches 4 points either side of the item, and stops there.
    const QImage strip = screenArea(QRect(item.left() - 8, item.top() + 3, item.width() + 16, 1));
    const QRgb toolbar = strip.pixel(0, 0);
    EXPECT_NE(strip.pixel(8 - 3, 0), toolbar) << "left of the item";
    EXPECT_NE(strip.pixel(8 + item.width() + 2, 0), toolbar) << "right of the item";
    EXPECT_EQ(strip.pixel(8 - 6, 0), toolbar);
    EXPECT_EQ(strip.pixel(8 + item.width() + 5, 0), toolbar);
    screenshot(home()->home()->window(), "toolbar-back-hover.png");

    moveToGlobal(QPoint(item.left() - 7, item.center().y() + 200));
    XvfbApplication::settle(200);
    EXPECT_EQ(back->iconName(), "icon_spilt_home_top_back_rest");
}

// A device whose page fits the window does not scroll, and the page's scroller lies over the rows.
TEST_F(SpiltHomePopupsUnderXvfbTest, APageThatFitsDoesNotScrollAndItsScrollerTakesNoRoom) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    QWidget* row = nullptr;
    ASSERT_TRUE(waitFor([&] { return (row = deviceRow("Pixel Phone")) != nullptr; }));
    click(row);
    ASSERT_TRUE(waitFor([&] {
        auto page = nowPage();
        return page && page->desktopView()->deviceInfo() && page->desktopView()->deviceInfo()->alias == "Pixel Phone";
    }));
    XvfbApplication::settle(300);
    auto page = nowPage();
    auto* area = page->scrollView();
    if (page->viewModel()->topZoneDisplayTpe == NowDeviceHomeHeaderType::none) {
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "card and list fill the window below its title area";
    }
    EXPECT_EQ(area->viewport()->width(), area->width()) << "the scroller overlays the page";
}

// What a home window shows of its device once laid out: the page's width, the toolbar's title, and where each
// shown controller badge of the sidebar lies in its row.
struct HomeLayout {
    int pageWidth = 0;
    int cardWidth = 0;
    QString title;
    std::vector<std::pair<QString, QRect>> badges;
    friend bool operator==(const HomeLayout&, const HomeLayout&) = default;
};
void PrintTo(const HomeLayout& layout, std::ostream* out) {
    *out << "page " << layout.pageWidth << ", card " << layout.cardWidth << ", title \"" << layout.title.toStdString()
         << "\", badges";
    for (const auto& [row, badge] : layout.badges)
        *out << " " << row.toStdString() << "@(" << badge.x() << "," << badge.y() << " " << badge.width() << "x"
             << badge.height() << ")";
}

class SpiltHomeShownLaterTest : public SpiltHomePopupsUnderXvfbTest {
protected:
    [[nodiscard]] HomeLayout layout() const {
        HomeLayout found;
        auto page = nowPage();
        if (page) {
            found.pageWidth = page->view()->width();
            found.cardWidth = page->desktopView()->width();
        }
        auto* vc = homeVC();
        if (auto* title = vc && vc->toolbar() ? dynamic_cast<SplitHomeToolbarTitleView*>(
                                                    vc->toolbar()->itemView(SpiltHomeToolbarIdentifier::deviceTitle))
                                              : nullptr)
            found.title = title->titleLabel().stringValue();
        if (auto* list = sidebar() ? sidebar()->outlineView() : nullptr)
            for (const auto& [path, cell] : list->rowCells())
                if (auto* row = dynamic_cast<SwitchDeviceItemTableCell*>(cell.data());
                    row && !row->controllingCountView()->isHidden())
                    found.badges.emplace_back(row->titleLabel()->stringValue(),
                                              row->controllingCountView()->geometry());
        std::sort(found.badges.begin(), found.badges.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        return found;
    }
    [[nodiscard]] bool deviceShown() const {
        auto page = nowPage();
        return page && page->desktopView() && page->desktopView()->deviceInfo() &&
               page->appListView()->numberOfItems() > 1 && sidebar() && deviceRow("Travel Laptop") != nullptr;
    }
    // The new features' sheet, when it came, is closed as the user would.
    void closeSheet() {
        QWidget* window = home()->home()->window();
        (void)waitWithTimers([&] { return SheetAttachment::shownSheet(window) != nullptr; }, 3);
        if (QWidget* sheet = SheetAttachment::shownSheet(window))
            sheet->close();
        XvfbApplication::settle(300);
    }
};

// Started at login, the home window is built hidden and its pages fill while nobody sees them; shown later from the
// tray's "Show" item it looks exactly as one shown at once.
TEST_F(SpiltHomeShownLaterTest, AHomeWindowStartedHiddenAndShownLaterIsLaidOutAsOneShownAtOnce) {
    delegate->startUp = true;
    delegate->setupRootWindow(false);
    ASSERT_NE(home(), nullptr);
    ASSERT_TRUE(waitWithTimers([&] { return deviceShown(); }));
    runFor(1.0);
    ASSERT_FALSE(home()->home()->window()->isVisible());
    delegate->showWindow();
    ASSERT_TRUE(waitWithTimers([&] { return home()->home()->window()->isVisible(); }));
    closeSheet();
    runFor(0.5);
    const HomeLayout shownLater = layout();
    screenshot(home()->home()->window(), "home-shown-later.png");

    closeWindows();
    XvfbApplication::settle(300);
    delegate->setupRootWindow(true);
    ASSERT_TRUE(waitWithTimers([&] { return home() && deviceShown(); }));
    closeSheet();
    runFor(0.5);
    const HomeLayout shownAtOnce = layout();
    EXPECT_GT(shownAtOnce.pageWidth, 600);
    EXPECT_EQ(shownLater, shownAtOnce);
}

// Only the primary button acts: a secondary click on these starts, opens and chooses nothing.
TEST_F(SpiltHomePopupsUnderXvfbTest, ASecondaryClickStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    QWidget* window = home()->home()->window();
    auto* more = toolbarButton(SpiltHomeToolbarIdentifier::more);
    auto* account = toolbarButton(SpiltHomeToolbarIdentifier::showUserInfo);
    QWidget* laptop = nullptr;
    ASSERT_TRUE(waitFor([&] { return (laptop = deviceRow("Travel Laptop")) != nullptr; }));
    const auto nothingOpened = [&] {
        return delegate->controlWindowController.empty() && SheetAttachment::shownSheet(window) == nullptr &&
               !homeVC()->isUserPopoverShown() && !(homeVC()->questionMenu() && homeVC()->questionMenu()->isVisible());
    };
    struct Case {
        const char* name;
        QWidget* target;
        QPoint at;
    };
    auto* tile = nowPage()->appListView()->cell(0);
    ASSERT_NE(tile, nullptr);
    const std::vector<Case> cases = {
        {"quick start tile", tile, tile->rect().center()},
        {"account item", account, account->itemRect().center()},
        {"more item", more, more->itemRect().center()},
        {"sidebar row", laptop, laptop->rect().center()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        moveTo(c.target, c.at);
        XTestFakeButtonEvent(x11, 3, True, CurrentTime);
        XTestFakeButtonEvent(x11, 3, False, CurrentTime);
        XFlush(x11);
        runFor(1.0);
        EXPECT_TRUE(nothingOpened());
        EXPECT_EQ(nowPage()->desktopView()->deviceInfo()->deviceID, kHomeDevice) << "another device was chosen";
        closePopups();
    }
}

// The standard alert answers Escape with its Cancel button, and keeps the keyboard after a click on its window.
TEST_F(SpiltHomePopupsUnderXvfbTest, EscapeAnswersAnAlertWithItsCancelButton) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    QWidget* window = home()->home()->window();
    auto* account = toolbarButton(SpiltHomeToolbarIdentifier::showUserInfo);
    ASSERT_NE(account, nullptr);
    pressAt(account, account->itemRect().center());
    ASSERT_TRUE(waitFor([&] { return homeVC()->isUserPopoverShown(); }));
    closePopups();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));
    // The popover's Sign Out, as its button asks for it.
    homeVC()->toolBarMenuAction(SpiltHomeToolBarMenuAction::logout);
    QPointer<QMessageBox> alert;
    ASSERT_TRUE(waitFor([&] {
        alert = qobject_cast<QMessageBox*>(SheetAttachment::shownSheet(window));
        return alert != nullptr;
    }));
    XvfbApplication::settle(300);
    // A click on the window behind it.
    pressAt(window, QPoint(640, 24));
    XvfbApplication::settle(300);
    key(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return alert.isNull() || !alert->isVisible(); }, 10)) << "Escape left the alert up";
    runFor(1.0);
    EXPECT_TRUE(UserManager::shared().token.get().has_value()) << "Escape signed out";
    EXPECT_NE(home(), nullptr);
}

// With the home window flush against the screen's right and bottom edges, every popup it opens lies on the screen.
TEST_F(SpiltHomePopupsUnderXvfbTest, EveryPopupLiesOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    QWidget* window = home()->home()->window();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window->move(screen.right() + 1 - window->frameGeometry().width(),
                 screen.bottom() + 1 - window->frameGeometry().height());
    XvfbApplication::settle(400);
    auto* account = toolbarButton(SpiltHomeToolbarIdentifier::showUserInfo);
    auto plus = [&] { return nowPage()->appListView()->cell(nowPage()->appListView()->numberOfItems() - 1); };
    auto shownSheet = [&] { return SheetAttachment::shownSheet(window); };
    auto addApps = [&]() -> QWidget* {
        for (const auto& shown : homeVC()->presentedViewControllers())
            if (std::dynamic_pointer_cast<AddAppViewController>(shown) && shown->isViewLoaded())
                return shown->view()->window();
        return nullptr;
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> popup;
    };
    const std::vector<Case> cases = {
        {"account popover", [&] { pressAt(account, account->itemRect().center()); },
         [&] { return homeVC()->userPopover(); }},
        {"sign-out alert",
         [&] {
             closePopups();
             ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));
             homeVC()->toolBarMenuAction(SpiltHomeToolBarMenuAction::logout);
         },
         shownSheet},
        {"add-apps notice alert",
         [&] {
             key(XK_Escape);
             XvfbApplication::settle(300);
             click(plus());
         },
         shownSheet},
        {"add-apps sheet", [&] { key(XK_Return); }, addApps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.open());
        ASSERT_TRUE(waitWithTimers([&] { return c.popup() && c.popup()->isVisible(); }));
        XvfbApplication::settle(300);
        EXPECT_TRUE(screen.contains(c.popup()->frameGeometry()))
            << "at " << c.popup()->frameGeometry().x() << "," << c.popup()->frameGeometry().y();
        screenshot(c.popup(), QStringLiteral("on-screen-%1.png").arg(QString(c.name).replace(' ', '-')));
    }
}

} // namespace

// With the keyboard alone: Tab reaches the device list, the arrows choose a device, Tab reaches its desktop picture
// and Return opens the session; the control that holds the focus shows it all the way.
TEST_F(SpiltHomePopupsUnderXvfbTest, TheKeyboardAloneChoosesADeviceAndOpensItsSession) {
    ProgramServicesWindows::install();
    ASSERT_NO_FATAL_FAILURE(openHome());
    QWidget* window = home()->home()->window();
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    // Every control Tab stops at, whose ring the user must be able to see.
    std::vector<QPointer<QWidget>> stops;
    // At least one Tab: the window shows the focus once the keyboard has moved it.
    auto tabUntil = [&](const std::function<bool()>& reached) {
        for (int press = 0; press < 40; ++press) {
            key(XK_Tab);
            stops.emplace_back(QApplication::focusWidget());
            if (reached())
                return true;
        }
        return false;
    };
    auto ringedAround = [&](QWidget* widget) {
        auto* ring = window->findChild<QWidget*>(QStringLiteral("FocusRing"));
        const QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
        // Whole: where the control meets the window's edge, the ring must not run off it.
        return ring && ring->isVisible() && ring->geometry().contains(shown.center()) &&
               window->rect().contains(ring->geometry());
    };
    auto currentDevice = [] {
        const auto device = SpiltHomeDeviceData::shared().currentSelectDevice();
        return device ? device->deviceID : std::string();
    };

    auto* list = sidebar()->outlineView();
    ASSERT_TRUE(tabUntil([&] { return list->hasFocus(); }));
    EXPECT_TRUE(ringedAround(list));
    for (int press = 0; press < 12 && !std::dynamic_pointer_cast<DeviceListViewController>(homeVC()->contentItem());
         ++press)
        key(XK_Down);
    ASSERT_TRUE(std::dynamic_pointer_cast<DeviceListViewController>(homeVC()->contentItem()))
        << "Down walks the rows to All Devices";
    for (int press = 0; press < 12 && !(nowPage() && currentDevice() == kHomeDevice); ++press)
        key(XK_Up);
    ASSERT_EQ(currentDevice(), kHomeDevice) << "Up walks back to the device";
    ASSERT_TRUE(waitFor([&] {
        auto page = nowPage();
        return page && page->desktopView() && page->desktopView()->deviceInfo() && page->desktopView()->isVisible();
    }));

    auto* picture = nowPage()->desktopView()->hoverView();
    ASSERT_TRUE(tabUntil([&] { return picture->hasFocus(); }));
    EXPECT_TRUE(ringedAround(picture));
    // Nothing out of sight, nor a page reaching past the window's edges, takes the keyboard on the way.
    for (const QPointer<QWidget>& stop : stops) {
        if (!stop)
            continue;
        const QRect shown(stop->mapTo(window, QPoint(0, 0)), stop->size());
        EXPECT_FALSE(stop->visibleRegion().isEmpty()) << stop->metaObject()->className();
        EXPECT_TRUE(window->rect().contains(shown)) << stop->metaObject()->className() << " at " << shown.x() << ","
                                                    << shown.y() << " " << shown.width() << "x" << shown.height();
    }
    key(XK_Return);
    ASSERT_TRUE(waitFor([&] { return session() != nullptr; }));
    auto* control = session();
    EXPECT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(control); })));
}
