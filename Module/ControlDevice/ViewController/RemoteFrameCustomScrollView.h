#pragma once

#include <QScrollArea>

// The scroll view of the original-size mode. Only its scroll bars take the mouse: the viewport and the empty
// document let clicks through to the input view and the picture behind.
class RemoteFrameCustomScrollView final : public QScrollArea {
public:
    explicit RemoteFrameCustomScrollView(QWidget* parent = nullptr);
};
