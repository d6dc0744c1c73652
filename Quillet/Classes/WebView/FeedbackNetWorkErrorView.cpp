#include "Quillet/Classes/WebView/FeedbackNetWorkErrorView.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <cmath>

// At file scope, as the resource macro needs.
static void initBundle() {
    Q_INIT_RESOURCE(quillet_bundle);
}

namespace Quillet {

namespace {

int rounded(double value) {
    return int(std::lround(value));
}

} // namespace

QPixmap FeedbackNetWorkErrorView::retryImage() {
    initBundle();
    const QString path = QStringLiteral(":/quillet/icon_retry.svg");
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
}

FeedbackNetWorkErrorView::FeedbackNetWorkErrorView(QWidget* parent)
    : QWidget(parent), image_(new QLabel(this)), title_(new QLabel(this)) {
    image_->setPixmap(retryImage());
    image_->setAlignment(Qt::AlignCenter);
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    title_->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = title_->font();
    font.setPixelSize(15);
    title_->setFont(font);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, QColor(172, 172, 172));
    title_->setPalette(palette);
    relayout();
}

void FeedbackNetWorkErrorView::setCenterOffset(QPointF offset) {
    // The container places the view by it at its next layout.
    centerOffset_ = offset;
    updateGeometry();
}

void FeedbackNetWorkErrorView::setMargin(double margin) {
    margin_ = margin;
    updateGeometry();
    relayout();
}

void FeedbackNetWorkErrorView::setButtonMargin(double margin) {
    buttonMargin_ = margin;
    updateGeometry();
    relayout();
}

void FeedbackNetWorkErrorView::setRetryButton(QAbstractButton* button) {
    if (retryButton_ && retryButton_ != button)
        retryButton_->deleteLater();
    retryButton_ = button;
    if (button) {
        button->setParent(this);
        button->show();
    }
    updateGeometry();
    relayout();
}

int FeedbackNetWorkErrorView::titleHeight(int width) const {
    if (title_->text().isEmpty())
        return 0;
    return title_->heightForWidth(width) > 0 ? title_->heightForWidth(width) : title_->sizeHint().height();
}

QSize FeedbackNetWorkErrorView::sizeHint() const {
    const QSize image = image_->sizeHint();
    const int wide = std::max(width(), image.width());
    int height = image.height() + rounded(margin_) + titleHeight(wide);
    if (retryButton_)
        height += rounded(buttonMargin_) + retryButton_->sizeHint().height();
    return {wide, height};
}

void FeedbackNetWorkErrorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void FeedbackNetWorkErrorView::relayout() {
    const QSize image = image_->sizeHint();
    image_->setGeometry((width() - image.width()) / 2, 0, image.width(), image.height());
    const int titleTop = image.height() + rounded(margin_);
    const int titleBottom = titleTop + titleHeight(width());
    title_->setGeometry(0, titleTop, width(), titleBottom - titleTop);
    if (retryButton_) {
        const QSize button = retryButton_->sizeHint();
        retryButton_->setGeometry((width() - button.width()) / 2, titleBottom + rounded(buttonMargin_), button.width(),
                                  button.height());
    }
}

} // namespace Quillet
