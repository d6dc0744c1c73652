#pragma once

#include "Ruvane/Fade.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class VelkorLoginViewModel;
namespace Ruvane {
class Animation;
}

// The Google sign-in page's content: the logo, the Google button, the agreement with its two links, and the
// loading overlay while a sign-in runs. It observes the page's model and holds no logic of its own.
class VelkorLoginView final : public QWidget {
public:
    static constexpr int kButtonWidth = 316;
    static constexpr int kButtonHeight = 40;
    static constexpr double kTopGap = 47.71;
    static constexpr double kLogoGap = 66.73;
    static constexpr int kAgreementGap = 24;
    static constexpr int kAgreementParts = 5;

    // The Google button's look in each state.
    struct GoogleButtonStyle {
        [[nodiscard]] static QColor background(bool pressed);
        [[nodiscard]] static QColor border(bool pressed, bool hovered);
    };
    // A link's look in each state.
    struct LinkButtonStyle {
        [[nodiscard]] static QColor text(bool pressed, bool hovered);
        [[nodiscard]] static QColor underline(bool pressed);
        [[nodiscard]] static bool showsUnderline(bool pressed, bool hovered) { return pressed || hovered; }
    };

    class PressableButton;
    class GoogleButton;
    class LinkButton;
    class LoadingOverlay;

    // `openURL` opens the two agreement pages.
    VelkorLoginView(std::shared_ptr<VelkorLoginViewModel> model, std::function<void(const QString&)> openURL,
                    QWidget* parent = nullptr);
    ~VelkorLoginView() override;

    // The agreement text cut at every "|", empty parts kept; at least five parts, missing ones empty.
    [[nodiscard]] static QStringList agreementParts(const QString& text);

    [[nodiscard]] GoogleButton* googleButton() const { return googleButton_; }
    [[nodiscard]] LoadingOverlay* overlay() const { return overlay_; }
    [[nodiscard]] const QList<QLabel*>& agreementLabels() const { return agreementLabels_; }
    [[nodiscard]] LinkButton* userAgreementLink() const { return userAgreementLink_; }
    [[nodiscard]] LinkButton* privacyPolicyLink() const { return privacyPolicyLink_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void layoutContent();
    void loadingChanged(bool loading);

    std::shared_ptr<VelkorLoginViewModel> model_;
    std::function<void(const QString&)> openURL_;
    QLabel* logo_ = nullptr;
    GoogleButton* googleButton_ = nullptr;
    QWidget* agreement_ = nullptr;
    QList<QLabel*> agreementLabels_;
    LinkButton* userAgreementLink_ = nullptr;
    LinkButton* privacyPolicyLink_ = nullptr;
    LoadingOverlay* overlay_ = nullptr;
};

// A button of the page that Return and Enter press as Space does.
class VelkorLoginView::PressableButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class VelkorLoginView::GoogleButton final : public PressableButton {
public:
    explicit GoogleButton(QWidget* parent = nullptr);
    [[nodiscard]] bool isHovered() const { return hovered_; }
    static constexpr double kPressFade = 0.1;
    // The look as it stands, mid-way while a press or release fades.
    [[nodiscard]] QColor currentBackground() const;
    [[nodiscard]] QColor currentBorder() const;
    QSize sizeHint() const override { return {kButtonWidth, kButtonHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap icon_;
    bool hovered_ = false;
    Ruvane::Fade pressed_{[this](double) { update(); }};
};

class VelkorLoginView::LinkButton final : public PressableButton {
public:
    LinkButton(const QString& text, QWidget* parent = nullptr);
    static constexpr double kHoverFade = 0.15;
    [[nodiscard]] bool isHovered() const { return hovered_; }
    // How far the hover look has come in (0…1); the pressed look shows at once.
    [[nodiscard]] double hoverProgress() const { return hover_.value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovered_ = false;
    Ruvane::Fade hover_{[this](double) { update(); }};
};

// Lies over the whole page. While shown it takes every click and shows the spinning card; it follows changes of
// the loading flag only: in with a 0.2 s fade, out with a 0.2 s fade and gone 0.2 s later (dispatch clock).
class VelkorLoginView::LoadingOverlay final : public QWidget {
public:
    static constexpr int kCardSize = 80;
    static constexpr int kSpinnerSize = 28;
    static constexpr int kCardRise = 50;
    static constexpr double kFade = 0.2;

    explicit LoadingOverlay(QWidget* parent = nullptr);
    ~LoadingOverlay() override;

    void loadingChanged(bool loading);
    [[nodiscard]] bool shouldShow() const { return shouldShow_; }
    [[nodiscard]] double opacity() const { return opacity_; }
    [[nodiscard]] double rotation() const { return rotation_; }
    [[nodiscard]] QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setOpacity(double opacity);

    bool shouldShow_ = false;
    double opacity_ = 0;
    double rotation_ = 0;
    std::shared_ptr<Ruvane::Animation> fade_;
    std::shared_ptr<Ruvane::Animation> spin_;
    QPixmap spinner_;
    // Tells a delayed hide that a new show came in between.
    unsigned generation_ = 0;
};
