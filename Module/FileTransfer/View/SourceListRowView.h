#pragma once

#include <QRectF>
#include <QWidget>

// The row behind a file table's cells; it outlines the row while a menu is open for it.
class SourceListRowView final : public QWidget {
public:
    explicit SourceListRowView(QWidget* parent = nullptr);

    [[nodiscard]] bool isShowingMenu() const { return isShowingMenu_; }
    // Redraws only on a change.
    void setShowingMenu(bool showing);
    [[nodiscard]] bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);

    // The outline inside a row's bounds; a selected row's is drawn further in.
    [[nodiscard]] static QRectF outlineRect(const QRectF& bounds, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isShowingMenu_ = false;
    bool isSelected_ = false;
};
