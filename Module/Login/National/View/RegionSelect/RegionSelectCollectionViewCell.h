#pragma once

#include <QWidget>
#include <functional>
#include <string>

class BaseView;
class CustomLabel;

// One region of the picker: its name on the left, "+code" on the right, the search text highlighted in both, and
// a rounded hover background. Pressing the row chooses its code.
class RegionSelectCollectionViewCell final : public QWidget {
public:
    explicit RegionSelectCollectionViewCell(QWidget* parent = nullptr);

    std::function<void(const std::string& code)> didSelectRegion;

    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] CustomLabel* regionCode() const { return regionCode_; }
    [[nodiscard]] BaseView* background() const { return background_; }

    void configure(const std::string& name, const std::string& code, const std::string& searchText);
    void setSelected(bool selected);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    BaseView* background_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    CustomLabel* regionCode_ = nullptr;
};
