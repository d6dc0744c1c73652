#pragma once

#include "Common/UI/BaseView.h"

#include <QPixmap>

// The sign-in pages' ground: the sign-in picture scaled to fit, centred.
class SignInBackgroundView : public BaseView {
public:
    explicit SignInBackgroundView(QWidget* parent = nullptr);

protected:
    void draw(QPainter& painter) override;

private:
    QPixmap background_;
};
