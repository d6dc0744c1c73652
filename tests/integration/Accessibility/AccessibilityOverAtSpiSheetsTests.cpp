// What a screen reader hears of the alerts, sheets and windows a user opens from the home window, over AT-SPI as
// the program's own wiring opens them: each control asked as the screen shows it, and pressed or typed at by the
// screen reader or the keyboard alone.

#include "tests/integration/Accessibility/AccessibilityOverAtSpi.h"

namespace {

// The alerts a user meets on the home window, each heard with both its lines and its buttons by their titles, and
// answered by the screen reader's press alone: Sign Out's, the first pin's notice, and the take-over question.
TEST_F(AccessibilityOverAtSpiTest, EveryAlertIsHeardWholeAndAnsweredOverAtSpi) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    QPointer<QMessageBox> alert;
    // Sign Out, as the account popover's button asks for it; Cancel, pressed by the screen reader, keeps the user in.
    homeVC()->toolBarMenuAction(SpiltHomeToolBarMenuAction::logout);
    ASSERT_TRUE(waitWithTimers([&] { return (alert = shownAlert()) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(alert, "sign-out alert");
    QAbstractButton* cancel = alertButton(alert, Localizable::Alert::no());
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(cancel), "Press")) << "Cancel cannot be pressed";
    ASSERT_TRUE(waitWithTimers([&] { return alert.isNull() || !alert->isVisible(); }));
    EXPECT_TRUE(UserManager::shared().token.get().has_value()) << "Cancel signed out";
    QWidget* window = home()->home()->window();
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));

    // The first pin's notice, from the quick-start list's add entry; its Confirm opens Add Apps.
    auto* apps = nowPage()->appListView();
    ASSERT_NE(apps, nullptr);
    KeyValueStorageManager::shared().showGuideForFirstPinApp.set(false);
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(apps->cell(apps->numberOfItems() - 1)), "Press"));
    ASSERT_TRUE(waitWithTimers([&] { return (alert = shownAlert()) != nullptr; }))
        << "active: " << (QApplication::activeWindow() ? described(QApplication::activeWindow()) : "none");
    XvfbApplication::settle(300);
    expectHeardAsShown(alert, "first pin's notice");
    QAbstractButton* confirm = alertButton(alert, Localizable::confirm());
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(confirm), "Press")) << "Confirm cannot be pressed";
    std::shared_ptr<AddAppViewController> addApps;
    ASSERT_TRUE(waitWithTimers([&] { return (addApps = shownSheet<AddAppViewController>()) != nullptr; }));
    ASSERT_TRUE(waitWithTimers([&] { return addApps->rowView(1) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(addApps->view()->window(), "Add Apps", Localizable::Device::App::Management::Append::title());
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(addApps->cancelButton()), "Press"));
    ASSERT_TRUE(waitWithTimers([&] { return shownSheet<AddAppViewController>() == nullptr; }));
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));

    // The take-over question of a device someone else controls, asked by the screen reader's press on its desktop.
    ASSERT_TRUE(waitFor([&] { return deviceRow(QStringLiteral("Travel Laptop")) != nullptr; }));
    click(deviceRow(QStringLiteral("Travel Laptop")));
    ASSERT_TRUE(waitWithTimers([&] {
        auto page = nowPage();
        return page && page->desktopView() && page->desktopView()->deviceInfo() &&
               page->desktopView()->deviceInfo()->alias == "Travel Laptop";
    }));
    XvfbApplication::settle(300);
    (void)reader.walk();
    ASSERT_EQ(nowPage()->desktopView()->deviceInfo()->localStatus, DeviceLocalStatus::hasConnectByOther);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(nowPage()->desktopView()->hoverView()), "Press"));
    ASSERT_TRUE(waitWithTimers([&] { return (alert = shownAlert()) != nullptr; }))
        << "active: " << (QApplication::activeWindow() ? described(QApplication::activeWindow()) : "none");
    XvfbApplication::settle(300);
    expectHeardAsShown(alert, "take-over question");
    cancel = alertButton(alert, Localizable::Alert::no());
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(cancel), "Press"));
    EXPECT_TRUE(waitWithTimers([&] { return alert.isNull() || !alert->isVisible(); }));
}

// An application ticked in Add Apps with the keyboard alone: Tab reaches the rows, each a check box named by the
// application it shows; the arrows move between them, and Space ticks one, heard to turn and taken by the model.
TEST_F(AccessibilityOverAtSpiTest, AnAppIsTickedInAddAppsWithTheKeyboardAlone) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    KeyValueStorageManager::shared().showGuideForFirstPinApp.set(true);
    auto* apps = nowPage()->appListView();
    ASSERT_NE(apps, nullptr);
    click(apps->cell(apps->numberOfItems() - 1));
    std::shared_ptr<AddAppViewController> sheet;
    ASSERT_TRUE(waitWithTimers([&] { return (sheet = shownSheet<AddAppViewController>()) != nullptr; }));
    ASSERT_TRUE(waitWithTimers([&] { return sheet->rowView(2) != nullptr; }));
    XvfbApplication::settle(300);
    const auto nodes = reader.walk();
    const auto* field = ScreenReader::find(nodes, ScreenReader::pathOf(sheet->searchTextFiled()));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name.toStdString(), sheet->searchTextFiled()->placeholderText().toStdString());

    // Tab goes down the sheet as it shows: from the search field through the rows that can be ticked, then Cancel.
    std::vector<QWidget*> tickable;
    for (int index = 1; sheet->rowView(index); ++index)
        if (auto* cell = dynamic_cast<AddAppTableViewCell*>(sheet->rowView(index)); cell && cell->isTickable())
            tickable.push_back(cell);
    ASSERT_GT(tickable.size(), 1u);
    for (int press = 0; press < 20 && QApplication::focusWidget() != sheet->searchTextFiled(); ++press)
        key(XK_Tab);
    ASSERT_EQ(QApplication::focusWidget(), sheet->searchTextFiled());
    std::vector<QWidget*> reached;
    for (int press = 0; press < 20 && QApplication::focusWidget() != sheet->cancelButton(); ++press) {
        key(XK_Tab);
        if (QApplication::focusWidget() != sheet->cancelButton())
            reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, tickable) << "Tab does not go from the search through the rows to Cancel";
    for (int press = 0; press < 20 && QApplication::focusWidget() != tickable.front(); ++press)
        key(XK_Tab);
    auto* row = dynamic_cast<AddAppTableViewCell*>(QApplication::focusWidget());
    ASSERT_NE(row, nullptr) << "Tab never reaches a row";
    XvfbApplication::settle(300);
    (void)reader.events();
    key(XK_Down);
    XvfbApplication::settle(300);
    auto* next = dynamic_cast<AddAppTableViewCell*>(QApplication::focusWidget());
    ASSERT_NE(next, nullptr) << "Down leaves the rows";
    EXPECT_NE(next, row) << "Down does not move";
    EXPECT_GT(next->y(), row->y());
    row = next;
    const QString path = ScreenReader::pathOf(row);
    auto events = reader.events();
    EXPECT_TRUE(heard(events, "object:state-changed:focused", path, 1) || heard(events, "focus:", path))
        << listed(events);
    auto node = nodeOf(row);
    EXPECT_EQ(node.role.toStdString(), "check box");
    EXPECT_EQ(node.name.toStdString(), row->appNameLabel()->stringValue().toStdString());
    EXPECT_TRUE(node.is("focused"));
    EXPECT_FALSE(node.is("checked"));
    EXPECT_TRUE(node.actions.contains("Toggle"));

    key(XK_space);
    ASSERT_TRUE(waitFor([&] { return !sheet->addAppModel().choosedApps.empty(); })) << "Space ticked nothing";
    XvfbApplication::settle(300);
    EXPECT_EQ(sheet->addAppModel().choosedApps.front()->name, row->appModel->name);
    EXPECT_TRUE(row->isChoosed);
    EXPECT_TRUE(nodeOf(row).is("checked"));
    events = reader.events();
    EXPECT_TRUE(heard(events, "object:state-changed:checked", path, 1)) << listed(events);
    EXPECT_TRUE(sheet->appendButton()->isEnabled());
    screenshot(sheet->view()->window(), QStringLiteral("add-apps-ticked-by-keyboard.png"));
    key(XK_space);
    EXPECT_TRUE(waitFor([&] { return sheet->addAppModel().choosedApps.empty(); })) << "Space does not untick";
}

// Manage Apps, from the quick-start list's manager button: each remove button named by the application it removes.
TEST_F(AccessibilityOverAtSpiTest, ManageAppsIsHeardAsTheScreenShowsIt) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    auto* apps = nowPage()->appListView();
    ASSERT_NE(apps, nullptr);
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(apps->appManagerButton()), "Press"));
    std::shared_ptr<ManageAppViewController> sheet;
    ASSERT_TRUE(waitWithTimers([&] { return (sheet = shownSheet<ManageAppViewController>()) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(sheet->view()->window(), "Manage Apps");
}

// All Devices, from its row of the list: its rows' buttons and the banner above them, its text, link and close
// button, are heard and can be reached from the desktop.
TEST_F(AccessibilityOverAtSpiTest, AllDevicesAndItsBannerAreHeardAsTheScreenShowsThem) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    QWidget* window = home()->home()->window();
    QWidget* allRow = sectionRow(text(Localizable::Home::RemoteList::allDevice()));
    if (!allRow)
        allRow = deviceRow(text(Localizable::Home::RemoteList::allDevice()));
    ASSERT_NE(allRow, nullptr);
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(allRow), "Press"));
    // The list makes its banner afresh each time it reloads: the one shown now is asked.
    const auto shownBanner = [&]() -> DeviceListGuideView* {
        for (auto* found : childrenOfType<DeviceListGuideView>(window))
            if (shown(found))
                return found;
        return nullptr;
    };
    ASSERT_TRUE(waitWithTimers([&] { return shownBanner() != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(window, "All Devices");
    // A reload during the walk makes a new banner; the walk is asked again until it holds the one shown.
    std::vector<std::string> unreachable;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto nodes = reader.walk();
        DeviceListGuideView* banner = shownBanner();
        ASSERT_NE(banner, nullptr);
        unreachable.clear();
        for (QWidget* part : std::initializer_list<QWidget*>{banner, banner->closeButton(), banner->descLabel()})
            if (!ScreenReader::find(nodes, ScreenReader::pathOf(part)))
                unreachable.push_back(described(part) + ": not reachable from the desktop");
        if (unreachable.empty())
            break;
    }
    EXPECT_TRUE(unreachable.empty()) << joined(unreachable);
}

// A device with two screens, so that its control window has two screen tabs.
class AccessibilityOverAtSpiTwoScreensTest : public AccessibilityOverAtSpiTest {
protected:
    [[nodiscard]] std::vector<SimScreen> deviceScreens() const override {
        return {SimScreen{1, 1280, 720, "Display 1"}, SimScreen{2, 1280, 720, "Display 2"}};
    }
};

// A control window: its controls as the screen shows them, the picture of the device's screen named, and its
// screen tabs under a tab list, heard left to right as they show.
TEST_F(AccessibilityOverAtSpiTwoScreensTest, TheControlWindowIsHeardAsTheScreenShowsIt) {
    auto* control = openControlWindowTo(kHomeDevice);
    ASSERT_NE(control, nullptr);
    QWidget* window = control->window();
    XvfbApplication::settle(500);
    expectHeardAsShown(window, "control window");
    const auto nodes = reader.walk();
    for (auto* picture : childrenOfType<ControlEventView>(window)) {
        if (!shown(picture))
            continue;
        const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(picture));
        ASSERT_NE(node, nullptr) << "the picture is not on the desktop";
        EXPECT_FALSE(node->name.trimmed().isEmpty()) << "the picture has no name";
    }
    std::vector<WindowTabCell*> tabs;
    for (auto* tab : childrenOfType<WindowTabCell>(window))
        if (shown(tab))
            tabs.push_back(tab);
    ASSERT_EQ(tabs.size(), 2u);
    std::sort(tabs.begin(), tabs.end(), [&](WindowTabCell* a, WindowTabCell* b) {
        return a->mapTo(window, QPoint()).x() < b->mapTo(window, QPoint()).x();
    });
    std::vector<std::string> shownOrder;
    for (auto* tab : tabs)
        shownOrder.push_back(tab->title().toStdString());
    const auto expectHeardInOrder = [&](const std::vector<ScreenReader::Node>& heardNodes) {
        const auto* first = ScreenReader::find(heardNodes, ScreenReader::pathOf(tabs.front()));
        ASSERT_NE(first, nullptr);
        const auto* list = ScreenReader::find(heardNodes, first->parent);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role.toStdString(), "page tab list");
        std::vector<std::string> heardOrder;
        for (const auto& node : heardNodes)
            if (node.parent == list->path && node.role == "page tab")
                heardOrder.push_back(node.name.toStdString());
        EXPECT_EQ(heardOrder, shownOrder) << "the tabs are not heard in the order shown";
    };
    expectHeardInOrder(nodes);
    // Each tab chosen in turn by the screen reader, which brings it to the front: the order heard stays as shown.
    for (auto* tab : {tabs.back(), tabs.front()}) {
        ASSERT_TRUE(reader.act(ScreenReader::pathOf(tab), "Press"));
        ASSERT_TRUE(waitWithTimers([&] { return tab->isShownTab(); }));
        XvfbApplication::settle(300);
        expectHeardInOrder(reader.walk());
    }
}

// The what's-new sheet on each of its slides, moved on by the screen reader's press on Next: the sheet is known by
// the slide it shows, and only that slide's texts read as showing.
TEST_F(AccessibilityOverAtSpiTest, WhatsNewIsHeardOnEachSlideAsItShows) {
    ASSERT_NO_FATAL_FAILURE(openHome([&](QWidget* sheet) {
        VersionUpdateMessageAlertView& alert = whatsNew()->alertView();
        const auto& pages = alert.pages();
        ASSERT_GT(pages.size(), 1u);
        for (size_t slide = 0; slide < pages.size(); ++slide) {
            SCOPED_TRACE("slide " + std::to_string(slide));
            XvfbApplication::settle(300);
            const int shownSlide = alert.pageControl().currentPage();
            expectHeardAsShown(sheet, "what's-new sheet",
                               pages[size_t(shownSlide)]->titleLabel().stringValue().toStdString());
            const auto nodes = reader.walk();
            for (size_t other = 0; other < pages.size(); ++other)
                for (QWidget* label :
                     std::initializer_list<QWidget*>{&pages[other]->titleLabel(), &pages[other]->descLabel()}) {
                    const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(label));
                    const bool showing = node && node->is("showing");
                    EXPECT_EQ(showing, int(other) == shownSlide)
                        << "slide " << other << "'s \"" << static_cast<CustomLabel*>(label)->stringValue().toStdString()
                        << "\" reads as " << (showing ? "showing" : "not showing");
                }
            if (slide + 1 < pages.size()) {
                ASSERT_TRUE(reader.act(ScreenReader::pathOf(&alert.nextButton()), "Press"));
            }
        }
    }));
}

// An offline device's page: its card's File Transfer and its quick-start tiles are drawn dim and do nothing, and
// are heard disabled with nothing to press.
TEST_F(AccessibilityOverAtSpiTest, AnOfflineDevicesDimControlsAreHeardDisabled) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    ASSERT_TRUE(waitFor([&] { return deviceRow(QStringLiteral("iPhone")) != nullptr; }));
    click(deviceRow(QStringLiteral("iPhone")));
    ASSERT_TRUE(waitWithTimers([&] {
        auto page = nowPage();
        return page && page->desktopView() && page->desktopView()->deviceInfo() &&
               page->desktopView()->deviceInfo()->alias == "iPhone" &&
               page->desktopView()->fileTransferButton()->deviceStatus == DeviceLocalStatus::offline;
    }));
    XvfbApplication::settle(300);
    expectHeardAsShown(home()->home()->window(), "offline device");
    const auto node = nodeOf(nowPage()->desktopView()->fileTransferButton());
    EXPECT_FALSE(node.is("enabled"));
    EXPECT_TRUE(node.actions.isEmpty());
}

} // namespace
