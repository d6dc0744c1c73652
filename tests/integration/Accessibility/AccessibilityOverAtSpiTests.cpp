// What a screen reader hears of the program over AT-SPI: the program opened by its delegate and wiring on a private
// X server, its bridge on a private session bus with the accessibility bus and registry beside it, and a screen
// reader's client in a process of its own that walks the tree from the desktop, does actions and listens to events.
// Every control the user can act on, the ones Tab passes by included, is asked for its role, name, state and text,
// and what it says is held against the control's own flags and what the screen shows.

#include "tests/integration/Accessibility/AccessibilityOverAtSpi.h"

namespace {

// The buses go up before the application object, as a desktop session's are there before the program.
[[maybe_unused]] const bool kBusesFirst = (XvfbApplication::beforeApplication = &AtSpiBus::start, true);

// The home window with its sheet, the account popover, Settings, the deletion window, Remote Assistance and the
// transfer window: every control heard as the screen shows it, and the windows as frames or dialogs with names.
TEST_F(AccessibilityOverAtSpiTest, EveryControlIsHeardAsTheScreenShowsIt) {
    ASSERT_NO_FATAL_FAILURE(openHome([&](QWidget* sheet) { expectHeardAsShown(sheet, "what's-new sheet"); }));
    QWidget* window = home()->home()->window();
    expectHeardAsShown(window, "home window");
    // Back and Forward have nowhere to go yet: push buttons, disabled, without an action.
    for (auto identifier : {SpiltHomeToolbarIdentifier::back, SpiltHomeToolbarIdentifier::forward}) {
        auto* item = toolbarButton(identifier);
        ASSERT_NE(item, nullptr);
        const auto node = nodeOf(item);
        EXPECT_EQ(node.role.toStdString(), "push button");
        EXPECT_EQ(node.is("enabled"), !item->isDisable());
        EXPECT_FALSE(item->accessibleName().isEmpty());
        EXPECT_EQ(node.name.toStdString(), item->accessibleName().toStdString());
    }

    // The account popover, opened with the screen reader's press.
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(toolbarButton(SpiltHomeToolbarIdentifier::showUserInfo)), "Press"));
    ASSERT_TRUE(waitWithTimers([&] { return homeVC()->userPopover() && homeVC()->userPopover()->isVisible(); }));
    XvfbApplication::settle(300);
    expectHeardAsShown(homeVC()->userPopover()->window(), "account popover");
    auto* user = childrenOfType<SplitHomeUserView>(homeVC()->userPopover()->window()).front();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(&user->settingButton()), "Press"));
    AppSettingSwiftUIView* settings = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (settings = findOpen<AppSettingSwiftUIView>()) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(settings->window(), "Settings");

    auto rows = childrenOfType<AppSettingRow>(settings);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(rows[1]->logoutButton()), "Press"));
    DeleteAccountView* deletion = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (deletion = findOpen<DeleteAccountView>()) != nullptr; }));
    XvfbApplication::settle(300);
    expectHeardAsShown(deletion->window(), "account deletion, step 1");
    deletion->window()->close();
    settings->window()->close();
    ASSERT_TRUE(waitFor([&] { return findOpen<AppSettingSwiftUIView>() == nullptr; }));

    // Remote Assistance, through its row of the list.
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    QWidget* assistanceRow = sectionRow(text(Localizable::Assistance::title()));
    ASSERT_NE(assistanceRow, nullptr);
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(assistanceRow), "Press"));
    DeviceAssistView* form = nullptr;
    ASSERT_TRUE(waitWithTimers([&] {
        auto page = std::dynamic_pointer_cast<DeviceAssistViewController>(homeVC()->contentItem());
        form = page ? page->deviceAssistView() : nullptr;
        return form && form->isVisible();
    }));
    XvfbApplication::settle(300);
    if (form->guideViewPopup() && form->guideViewPopup()->popover().isShown()) {
        key(XK_Escape);
        XvfbApplication::settle(300);
    }
    // Something typed shows both clear buttons; each is named by the field it clears.
    ASSERT_TRUE(reader.setText(ScreenReader::pathOf(form->deviceIdTextField()), "123456789"));
    ASSERT_TRUE(reader.setText(ScreenReader::pathOf(form->deviceCodeTextField()), "1234"));
    XvfbApplication::settle(300);
    expectHeardAsShown(window, "Remote Assistance");
    for (const auto& [clear, field] : {std::pair{form->clearDeviceIdButton(), Localizable::Assistance::remoteID()},
                                       std::pair{form->clearDeviceCodeButton(), Localizable::Assistance::remoteCode()}})
        EXPECT_EQ(nodeOf(clear).name.toStdString(), "Clear " + field);

    // The transfer window: nothing chosen and nothing to transfer, so Start, Pause All, Cancel All, Clear Finished
    // and both Send buttons are drawn disabled, and heard so.
    auto* transfer = openTransferWindow();
    ASSERT_NE(transfer, nullptr);
    transfer->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return transfer->window()->isActiveWindow(); }));
    expectHeardAsShown(transfer->window(), "transfer window");
    FileTransferView& view = transfer->contentVC().fileTransferView();
    for (QWidget* button : std::initializer_list<QWidget*>{view.startTaskButton, view.stopTaskButton,
                                                           view.cancelAllButton, view.removeDoneButton,
                                                           view.sentLocalFilesButton, view.sentRemoteFilesButton}) {
        SCOPED_TRACE(described(button));
        const auto node = nodeOf(button);
        EXPECT_EQ(node.role.toStdString(), "push button");
        EXPECT_EQ(node.is("enabled"), ownEnabled(button));
        if (!ownEnabled(button)) {
            EXPECT_TRUE(node.actions.isEmpty());
        }
    }
}

// Settings' close-behaviour pop-up says its choice, and its list says which entry that is; the switch tells when
// it turns.
TEST_F(AccessibilityOverAtSpiTest, TheClosePopUpSaysItsChoiceAndTheSwitchTellsWhenItTurns) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    delegate->openAutoManagedWindow("AppSettingWindowController");
    AppSettingSwiftUIView* settings = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (settings = findOpen<AppSettingSwiftUIView>()) != nullptr; }));
    XvfbApplication::settle(300);
    auto rows = childrenOfType<AppSettingRow>(settings);
    ASSERT_EQ(rows.size(), 2u);
    QToolButton* popUp = rows[0]->closeWindowMenu();
    (void)reader.walk();
    const auto node = nodeOf(popUp);
    EXPECT_EQ(node.role.toStdString(), "combo box");
    ASSERT_TRUE(node.text.has_value()) << "the pop-up has no text";
    EXPECT_EQ(node.text->toStdString(), popUp->text().toStdString());
    EXPECT_EQ(node.text->toStdString(), AppSettingViewModel::closeWindowTitle(AppSettingCloseWindowType::hideToMenu));
    // Its list, a child of the pop-up: the entries in order, the shown choice checked.
    const auto nodes = reader.walk();
    std::vector<const ScreenReader::Node*> entries;
    QString listPath;
    for (const auto& item : nodes)
        if (item.parent == node.path)
            listPath = item.path;
    for (const auto& item : nodes)
        if (!listPath.isEmpty() && item.parent == listPath)
            entries.push_back(&item);
    ASSERT_EQ(entries.size(), 2u) << "the pop-up's list is not its child";
    EXPECT_EQ(entries[0]->name.toStdString(),
              AppSettingViewModel::closeWindowTitle(AppSettingCloseWindowType::hideToMenu));
    EXPECT_EQ(entries[1]->name.toStdString(),
              AppSettingViewModel::closeWindowTitle(AppSettingCloseWindowType::exitApp));
    EXPECT_TRUE(entries[0]->is("checked"));
    EXPECT_FALSE(entries[1]->is("checked"));

    // The switch, turned by the screen reader, tells that it turned.
    ScalableSwitch* autoStart = rows[0]->autoStartSwitch();
    (void)reader.events();
    const bool wasOn = autoStart->isOn();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(autoStart), "Toggle"));
    XvfbApplication::settle(300);
    const auto events = reader.events();
    EXPECT_TRUE(heard(events, "object:state-changed:checked", ScreenReader::pathOf(autoStart))) << listed(events);
    EXPECT_EQ(nodeOf(autoStart).is("checked"), autoStart->isOn()) << "was on: " << wasOn;
}

// Account deletion's second step, done by the screen reader alone: the code typed, the tick toggled and heard to
// turn, the model and the screen following it, Delete heard disabled until it can act and then pressed.
TEST_F(AccessibilityOverAtSpiTest, TheDeletionIsConfirmedOverAtSpiAlone) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    delegate->openAutoManagedWindow("AppSettingWindowController");
    AppSettingSwiftUIView* settings = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (settings = findOpen<AppSettingSwiftUIView>()) != nullptr; }));
    XvfbApplication::settle(300);
    auto rows = childrenOfType<AppSettingRow>(settings);
    ASSERT_EQ(rows.size(), 2u);
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(rows[1]->logoutButton()), "Press"));
    DeleteAccountView* deletion = nullptr;
    ASSERT_TRUE(waitWithTimers([&] { return (deletion = findOpen<DeleteAccountView>()) != nullptr; }));
    XvfbApplication::settle(300);
    QScrollBar* terms = deletion->step1()->termsBox()->verticalScrollBar();
    terms->setValue(terms->maximum());
    ASSERT_TRUE(waitFor([&] { return deletion->step1()->nextButton()->isEnabled(); }));
    (void)reader.walk();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(deletion->step1()->nextButton()), "Press"));
    ASSERT_TRUE(waitFor([&] { return deletion->step2()->isVisible(); }));
    XvfbApplication::settle(300);
    DeleteAccountStep2View* step2 = deletion->step2();
    DeleteAccountViewModel& model = deletion->viewModel();
    (void)reader.walk();

    // Nothing confirmed: Delete is drawn dimmed and heard disabled.
    auto deleteNode = nodeOf(step2->deleteButton());
    EXPECT_FALSE(deleteNode.is("enabled"));
    EXPECT_TRUE(deleteNode.actions.isEmpty());
    ASSERT_TRUE(reader.setText(ScreenReader::pathOf(step2->codeField()), "123456"));
    ASSERT_TRUE(waitFor([&] { return model.verificationCode.value() == "123456"; }));
    EXPECT_FALSE(nodeOf(step2->deleteButton()).is("enabled"));

    // The tick, toggled by the screen reader: the model takes it, and it is heard to turn.
    auto tickNode = nodeOf(step2->confirmButton());
    EXPECT_EQ(tickNode.role.toStdString(), "check box");
    EXPECT_EQ(tickNode.name.toStdString(), step2->confirmText()->text().toStdString());
    EXPECT_FALSE(tickNode.is("checked"));
    (void)reader.events();
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(step2->confirmButton()), "Toggle"));
    ASSERT_TRUE(waitFor([&] { return model.hasConfirmedInformation.value(); })) << "the tick never reached the model";
    XvfbApplication::settle(300);
    EXPECT_TRUE(nodeOf(step2->confirmButton()).is("checked"));
    const auto events = reader.events();
    EXPECT_TRUE(heard(events, "object:state-changed:checked", ScreenReader::pathOf(step2->confirmButton()), 1))
        << listed(events);
    EXPECT_TRUE(model.canDelete());
    deleteNode = nodeOf(step2->deleteButton());
    EXPECT_TRUE(deleteNode.is("enabled"));
    EXPECT_EQ(deleteNode.name.toStdString(), Localizable::delete_());

    // Pressed by the screen reader, the deletion starts.
    ASSERT_TRUE(reader.act(ScreenReader::pathOf(step2->deleteButton()), "Press"));
    EXPECT_TRUE(waitFor([&] { return model.isDeleting.value(); }));
}

// The device list followed with the arrow keys, as a screen reader hears it: each row the keys reach is the focused
// node, named by its title, and told as it is reached; the rows come in the order shown, named by what they show.
TEST_F(AccessibilityOverAtSpiTest, TheDeviceListIsFollowedWithTheArrows) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    CustomOutlineScrollView* tree = list();
    ASSERT_NE(tree, nullptr);
    const auto nodes = reader.walk();
    const auto* treeNode = ScreenReader::find(nodes, ScreenReader::pathOf(tree));
    ASSERT_NE(treeNode, nullptr);
    EXPECT_EQ(treeNode->role.toStdString(), "tree");
    EXPECT_EQ(treeNode->name.toStdString(), Localizable::Home::Device::title());

    // The rows under the list, top-down as the screen shows them.
    std::vector<QWidget*> onScreen;
    for (const auto& section : tree->sectionViews())
        if (section && shown(section))
            onScreen.push_back(section);
    for (const auto& [path, cell] : tree->rowCells())
        if (cell && shown(cell))
            onScreen.push_back(cell);
    std::sort(onScreen.begin(), onScreen.end(),
              [&](QWidget* a, QWidget* b) { return a->mapTo(tree, QPoint()).y() < b->mapTo(tree, QPoint()).y(); });
    std::vector<QString> heardOrder;
    for (const auto& node : nodes)
        if (node.parent == treeNode->path && !node.is("invisible"))
            heardOrder.push_back(node.path);
    std::vector<QString> shownOrder;
    for (QWidget* row : onScreen)
        shownOrder.push_back(ScreenReader::pathOf(row));
    EXPECT_EQ(heardOrder, shownOrder) << "the rows are not heard in the order shown";
    for (QWidget* row : onScreen) {
        const auto* node = ScreenReader::find(nodes, ScreenReader::pathOf(row));
        ASSERT_NE(node, nullptr);
        // The toolkit's bridge gives a tree's row the role of a table cell, as for its own trees.
        EXPECT_TRUE(node->role == "tree item" || node->role == "table cell") << node->role.toStdString();
        EXPECT_EQ(node->name.toStdString(), shownTexts(row).toStdString());
    }
    // "My Devices" opens its rows, and says so.
    QWidget* mine = sectionRow(text(Localizable::Home::RemoteList::myDevice()));
    ASSERT_NE(mine, nullptr);
    const auto* mineNode = ScreenReader::find(nodes, ScreenReader::pathOf(mine));
    ASSERT_NE(mineNode, nullptr);
    EXPECT_TRUE(mineNode->is("expandable"));
    EXPECT_TRUE(mineNode->is("expanded"));

    // The keys reach the list; each arrow moves the focus to the next row, told as the screen reader hears it.
    for (int press = 0; press < 30 && QApplication::focusWidget() != tree; ++press)
        key(XK_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    XvfbApplication::settle(300);
    (void)reader.events();
    std::vector<QWidget*> walked;
    for (int press = 0; press < 3; ++press) {
        key(XK_Down);
        XvfbApplication::settle(300);
        CustomOutlineBaseCellView* chosen = nullptr;
        for (QWidget* row : onScreen)
            if (auto* cell = dynamic_cast<CustomOutlineBaseCellView*>(row); cell && cell->isSelected())
                chosen = cell;
        ASSERT_NE(chosen, nullptr);
        const QString path = ScreenReader::pathOf(chosen);
        const auto events = reader.events();
        EXPECT_TRUE(heard(events, "object:state-changed:focused", path, 1) || heard(events, "focus:", path))
            << "no focus on " << shownTexts(chosen).toStdString() << listed(events);
        const auto node = nodeOf(chosen);
        EXPECT_TRUE(node.is("focused"));
        EXPECT_TRUE(node.is("selected"));
        EXPECT_EQ(node.name.toStdString(), shownTexts(chosen).toStdString());
        walked.push_back(chosen);
    }
    // Each arrow moved to the row just below the one before, as the screen shows them.
    for (size_t step = 1; step < walked.size(); ++step) {
        const auto before = std::find(onScreen.begin(), onScreen.end(), walked[step - 1]);
        const auto after = std::find(onScreen.begin(), onScreen.end(), walked[step]);
        EXPECT_EQ(after - before, 1) << shownTexts(walked[step - 1]).toStdString() << " then "
                                     << shownTexts(walked[step]).toStdString();
    }
}

// The "Currently in Use" bar of a device others control: a node with an action and a Tab stop, and Tab then reaches
// each controller's Disconnect behind it.
TEST_F(AccessibilityOverAtSpiTest, TheInUseBarAndItsDisconnectButtonsAreReachedWithTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(openHome());
    ASSERT_TRUE(waitFor([&] { return deviceRow(QStringLiteral("Travel Laptop")) != nullptr; }));
    click(deviceRow(QStringLiteral("Travel Laptop")));
    NowDeviceControllingMiniStateView* bar = nullptr;
    ASSERT_TRUE(waitFor([&] {
        auto page = nowPage();
        bar = page ? page->controllingMiniView() : nullptr;
        return bar && bar->isVisible() && bar->disconnectAllButton()->isVisible();
    }));
    XvfbApplication::settle(300);
    (void)reader.walk();
    const auto node = nodeOf(bar);
    EXPECT_EQ(node.role.toStdString(), "push button");
    EXPECT_TRUE(node.name.startsWith(text(Localizable::NowDevice::Controlled::top()))) << node.name.toStdString();
    EXPECT_TRUE(node.actions.contains("Press"));
    EXPECT_TRUE(node.is("expandable"));
    EXPECT_FALSE(node.is("expanded"));

    // Tab stops at the bar; Space opens it; Tab then reaches each controller's Disconnect.
    for (int press = 0; press < 40 && QApplication::focusWidget() != bar; ++press)
        key(XK_Tab);
    ASSERT_EQ(QApplication::focusWidget(), bar) << "the bar is no Tab stop";
    key(XK_space);
    ASSERT_TRUE(waitWithTimers([&] { return bar->isExpand() && nowPage()->controllingListView()->isVisible(); }));
    XvfbApplication::settle(500);
    EXPECT_TRUE(nodeOf(bar).is("expanded"));
    auto cells = childrenOfType<NowDeviceControllerUserCellView>(nowPage()->controllingListView());
    std::vector<QWidget*> disconnects;
    for (auto* cell : cells)
        if (shown(cell->disconnectButton()))
            disconnects.push_back(cell->disconnectButton());
    ASSERT_FALSE(disconnects.empty());
    std::vector<QWidget*> reached;
    for (int press = 0; press < 10; ++press) {
        key(XK_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    // Right after the bar's own Disconnect All, before the card below it, as the screen shows them.
    const auto card = std::find(reached.begin(), reached.end(),
                                static_cast<QWidget*>(nowPage()->desktopView()->fileTransferButton()));
    for (QWidget* disconnect : disconnects) {
        const auto at = std::find(reached.begin(), reached.end(), disconnect);
        EXPECT_NE(at, reached.end()) << "a Disconnect is no Tab stop";
        EXPECT_LT(at - reached.begin(), card - reached.begin()) << "a Disconnect comes after the card below it";
        const auto heardNode = nodeOf(disconnect);
        EXPECT_EQ(heardNode.role.toStdString(), "push button");
        EXPECT_TRUE(heardNode.actions.contains("Press"));
    }
}

} // namespace
