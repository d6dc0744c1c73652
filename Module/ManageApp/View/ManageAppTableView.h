#pragma once

#include "Module/ManageApp/ViewModel/ManageAppTable.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BaseView;
class ManageAppTableViewCell;
class ManageAppViewModel;
class QDrag;
class QMimeData;
class QScrollArea;
namespace Ruvane {
class Animation;
}

// The manager's list: one row per item of its model's working list, rows dragged within the list to reorder it.
// It is the document of a scroll area; a drag near the top or bottom of the visible part scrolls through the
// model. Only this table's own drag is taken.
class ManageAppTableView final : public QWidget, public ManageAppTable {
public:
    static constexpr int kBottomInset = 8;

    explicit ManageAppTableView(QWidget* parent = nullptr);
    ~ManageAppTableView() override;

    void setModel(const std::shared_ptr<ManageAppViewModel>& model);
    // The scroll area whose document this is; none: the table scrolls nowhere.
    void setScrollView(QScrollArea* scrollView);
    // Runs a drag to its end; QDrag::exec by default. Tests drive it with synthetic events: the offscreen platform
    // has no drag of its own.
    std::function<void(QDrag&)> execDrag;

    void reloadData() override;
    void removeRow(std::size_t row) override;
    [[nodiscard]] std::optional<ManageAppScrollGeometry> scrollGeometry() const override;
    void scrollToY(double y) override;
    void clearDropTarget() override;

    [[nodiscard]] ManageAppTableViewCell* cellAt(std::size_t row) const;
    [[nodiscard]] std::size_t rowCount() const { return cells_.size(); }
    // The gap a drop would land above while a drag is over the table; -1 otherwise.
    [[nodiscard]] int dropRow() const { return dropRow_; }
    [[nodiscard]] int selectedRow() const { return selectedRow_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] std::optional<std::size_t> rowAt(int y) const;
    [[nodiscard]] std::size_t dropRowAt(int y) const;
    [[nodiscard]] bool isOwnDrag(const QDropEvent& event) const;
    void startDrag(std::size_t row, QPoint pressPoint);
    void configure(ManageAppTableViewCell& cell, std::size_t row);
    void placeCells();
    void fitHeight();
    void showDropRow(int row);

    std::weak_ptr<ManageAppViewModel> model_;
    QPointer<QScrollArea> scrollView_;
    // The data of this table's drag while it runs.
    QPointer<QMimeData> dragData_;
    std::vector<ManageAppTableViewCell*> cells_;
    BaseView* dropIndicator_ = nullptr;
    std::shared_ptr<Ruvane::Animation> slide_;
    std::optional<std::size_t> pressedRow_;
    QPoint pressPoint_;
    int dropRow_ = -1;
    int selectedRow_ = -1;
};
