#pragma once

#include "Module/SpiltHome/ViewModel/SpiltHomeToolbarType.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

// The home window's toolbar: a row of item views in the window's own title area, in the order of its layout.
// The factory makes the view of an identifier when the item joins the row; a null view means no item.
class SpiltHomeToolbar final : public QWidget {
public:
    static constexpr int kHeight = 48;
    static constexpr int kSpacing = 8;

    using Factory = std::function<QWidget*(const std::string& identifier)>;

    explicit SpiltHomeToolbar(std::string identifier, QWidget* parent = nullptr);

    [[nodiscard]] const std::string& identifier() const { return identifier_; }
    void setFactory(Factory factory);
    [[nodiscard]] SpiltHomeToolbarLayout& layout() { return layout_; }
    // Makes the views the layout names and places them; views of items that left are deleted.
    void reloadItems();
    // The view of an item in the row, or null.
    [[nodiscard]] QWidget* itemView(std::string_view identifier) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::string identifier_;
    Factory factory_;
    SpiltHomeToolbarLayout layout_;
    std::map<std::string, QPointer<QWidget>, std::less<>> views_;
};
