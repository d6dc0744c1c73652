#pragma once

#include "Ruvane/View.h"

#include <QPointer>

class QAbstractScrollArea;

// A thin gradient line under a header, shown while the scroll view below it is scrolled away from its top.
class AutoHideShadowLine : public Ruvane::View {
public:
    explicit AutoHideShadowLine(QWidget* parent = nullptr);

    QPointer<QAbstractScrollArea> scrollView;
    // Starts following the scroll view's position; the observation ends with the line.
    void observeBoundsChanges();

protected:
    void draw(QPainter& painter) override;

private:
    void boundsChanged();
};
