#pragma once

#include <QPointer>
#include <QPushButton>
#include <memory>
#include <optional>

class BaseView;

enum class CommonMainButtonType { main, secondary };

struct CommonMainButtonConfig {
    CommonMainButtonType type = CommonMainButtonType::main;
    QString title;
};

// A plain push button set up from a config (a main button answers the Return key) that can show a small spinning
// indicator in place of its title while a request runs. It draws itself as the light look's rounded push button,
// its title in the app font, whatever the desktop's style.
class CommonMainButton : public QPushButton {
public:
    explicit CommonMainButton(QWidget* parent = nullptr);
    // A button of a type and title, configured; it is nobody's default button, so the keypad's Enter presses none.
    [[nodiscard]] static CommonMainButton* make(QWidget* parent, CommonMainButtonType type, const QString& title);
    ~CommonMainButton() override;

    [[nodiscard]] const std::shared_ptr<CommonMainButtonConfig>& config() const { return config_; }
    void setConfig(std::shared_ptr<CommonMainButtonConfig> config) { config_ = std::move(config); }
    [[nodiscard]] bool isLoading() const { return isLoading_; }
    // Kept for callers next to the enabled flag; the button itself never reads it.
    [[nodiscard]] bool isDisable() const { return isDisable_; }
    void setDisable(bool disable) { isDisable_ = disable; }
    [[nodiscard]] QWidget* loadingView() const { return loadingView_; }
    [[nodiscard]] const std::optional<QString>& tempTitle() const { return tempTitle_; }
    // The key that presses the button ("\r" for Return), empty for none.
    [[nodiscard]] const QString& keyEquivalent() const { return keyEquivalent_; }

    virtual void applyConfig();
    virtual void startLoading();
    virtual void stopLoading();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // The font the title is drawn in: the button's own, one size smaller at a time (down to 11) while it is wider
    // than the button.
    [[nodiscard]] QFont titleFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> loadingView_;
    std::optional<QString> tempTitle_;
    bool isLoading_ = false;
    std::shared_ptr<CommonMainButtonConfig> config_;
    bool isDisable_ = false;
    QString keyEquivalent_;
};
