#include "Module/UIStyleSheet/StartPlaceholderViewController.h"

#include "Common/UI/BaseView.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

class PlaceholderView final : public BaseView {
public:
    PlaceholderView() {
        setCanMoveWindow(true);
        setMinimumSize(StartPlaceholderViewController::kWidth, StartPlaceholderViewController::kHeight);
        auto* layout = new QVBoxLayout(this);
        layout->addStretch(2);
        auto* logo = new QLabel(this);
        logo->setPixmap(assetImage("icon_login_logo"));
        logo->setAlignment(Qt::AlignCenter);
        layout->addWidget(logo);
        auto* name = new QLabel(this);
        name->setTextFormat(Qt::PlainText);
        name->setText(QString::fromStdString(Localizable::dorvaneName()));
        name->setAlignment(Qt::AlignCenter);
        QFont font = name->font();
        font.setPointSizeF(font.pointSizeF() * 1.6);
        font.setBold(true);
        name->setFont(font);
        layout->addWidget(name);
        layout->addStretch(3);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QPixmap background = assetImage("login_back_image");
        painter.drawPixmap(rect(), background);
        BaseView::paintEvent(event);
    }
};

} // namespace

void StartPlaceholderViewController::loadView() {
    setView(new PlaceholderView);
}
