#pragma once

#include "Module/FloatingBall/FloatingBallMenuViewModel.h"
#include "Module/FloatingBall/View/FloatingBallMenuActionProtocol.h"

#include <QMenu>
#include <QMetaType>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidgetAction;

Q_DECLARE_METATYPE(FloatingBallMenuInput)

// The in-session menu of a control window, both kinds: built from its view model's lists, refreshed in place
// while open, reporting a chosen row to its delegate. Every item is a QWidgetAction carrying its
// FloatingBallMenuInput; rows with a custom look (volume, hint, custom bitrate, quit, two-line rows) have their
// widget, the others draw as standard items. Main thread only.
class FloatingBallNSMenu final : public QMenu {
public:
    static constexpr int kMinimumWidth = 180;
    enum class DetailGroup { detail, versionDetail };

    explicit FloatingBallNSMenu(QWidget* parent = nullptr);

    [[nodiscard]] FloatingBallMenuViewModel& viewModel() { return viewModel_; }
    std::weak_ptr<FloatingBallMenuActionProtocol> callBackDelegate;
    // Runs a row's window command ("toggleFullScreen:") instead of reporting the row.
    std::function<void(const std::string& command)> sendClickAction;

    void refreshMenu();
    void refreshRootMenu(bool useNewItem);
    void refreshDetailMenus(DetailGroup group, bool rebuild);
    QWidgetAction* makeMenuItem(const FloatingBallMenuItem& row, QMenu* owner);
    void updateMenuItem(QWidgetAction* item, const FloatingBallMenuItem& row);
    QWidgetAction* configureMenuItem(QWidgetAction* item, const FloatingBallMenuItem& row,
                                     const std::optional<FloatingBallMenuList>& childList, QMenu* owner);
    [[nodiscard]] QAction* findMenuItem(FloatingBallMenuAction action, QMenu* in) const;
    void menuItemClicked(QAction* sender);
    void handleMenuItem(QAction* item, FloatingBallMenuItem subActionData);
    // Closes the menu and its open submenus at once.
    void cancelTrackingWithoutAnimation();

    [[nodiscard]] static std::optional<FloatingBallMenuInput> input(const QAction* item);

private:
    void addRootItems();
    void itemTriggered(QAction* item);
    [[nodiscard]] QMenu* newSubmenu(QMenu* owner);
    void configureCustomView(QWidgetAction* item, const FloatingBallMenuItem& row, QMenu* owner);

    FloatingBallMenuViewModel viewModel_;
};
