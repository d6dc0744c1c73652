#include "Quillet/Classes/WebView/FeedbackNetWorkErrorView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace Quillet {

FeedbackNetWorkErrorView::FeedbackNetWorkErrorView(QWidget* parent)
    : QWidget(parent), image_(new QLabel(this)), title_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(image_, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet(QStringLiteral("color: rgb(172, 172, 172); font-size: 15pt;"));
    layout->addWidget(title_);
    layout->addStretch();
}

void FeedbackNetWorkErrorView::mousePressEvent(QMouseEvent* event) {
    if (isFullScreenEnable && onRetry)
        onRetry();
    QWidget::mousePressEvent(event);
}

} // namespace Quillet
