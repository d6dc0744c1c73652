#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps user input away from every window but one while it is installed: the deletion window's modal session.
// Windows that belong to the kept window (its alerts) still get their input.
class ModalInputBlock final : public QObject {
public:
    explicit ModalInputBlock(QWidget* keptWindow);
    ~ModalInputBlock() override;

    [[nodiscard]] static bool isUserInput(const QEvent& event);
    // Whether input for `target` is let through while `kept` is the modal window.
    [[nodiscard]] static bool letsThrough(const QWidget* kept, const QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> kept_;
};
