#include "Module/DeviceAssist/View/DeviceAssistGuideView.h"

#include "Common/UI/CommonMainButton.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QLabel>

DeviceAssistGuideView::DeviceAssistGuideView(QWidget* parent)
    : BaseView(parent), label_(new QLabel(this)),
      button_(CommonMainButton::make(this, CommonMainButtonType::secondary,
                                     QString::fromStdString(LocalizedTable::formatted("Assistance.Guide.action")))) {
    setLayerBackgroundColor(Qt::white);
    setCornerRadius(8);
    setShadow(Ruvane::Shadow{Colors::White_50.color(), {0, 2}, 8});
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setFont(appFont(12));
    QPalette colours = label_->palette();
    colours.setColor(QPalette::WindowText, Colors::Black_90.color());
    label_->setPalette(colours);
    label_->setText(QString::fromStdString(LocalizedTable::formatted("Assistance.Guide.tips")));
    QObject::connect(button_, &QPushButton::clicked, this, [this] {
        if (actionCallback)
            actionCallback();
    });
    resize(kSize);
}

void DeviceAssistGuideView::layoutSubviews() {
    label_->setGeometry(12, 9, width() - 24, height() - 9 - 12 - 22 - 8);
    const int buttonWidth = std::max(60, button_->sizeHint().width());
    button_->setGeometry(width() - 12 - buttonWidth, height() - 12 - 22, buttonWidth, 22);
}
