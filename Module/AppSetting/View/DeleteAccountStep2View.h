/*
 * Declares a widget that shows and edits the state of a DeleteAccountViewModel it does not own,
 * and gives access to the controls inside it.
 */
#pragma once

#include <QWidget>

class DeleteAccountViewModel;
class QLabel;
class QLineEdit;
class QPushButton;
class RotatingImageView;

// The code step: the address the code goes to, the code field and its send button, the confirmation, and Delete.
class DeleteAccountStep2View final : public QWidget {
public:
    // The model is kept by reference and used again when the view is hidden, so it must outlive
    // the view.
    explicit DeleteAccountStep2View(DeleteAccountViewModel& viewModel, QWidget* parent = nullptr);

    // The returned controls belong to the view's widget tree: callers must not delete them or use
    // them after the view is gone.
    [[nodiscard]] QLineEdit* codeField() const { return code_; }
    [[nodiscard]] QPushButton* sendButton() const { return send_; }
    [[nodiscard]] QPushButton* confirmButton() const { return confirm_; }
    [[nodiscard]] QLabel* confirmText() const { return confirmText_; }
    [[nodiscard]] QWidget* codeBox() const { return box_; }
    [[nodiscard]] QPushButton* backButton() const { return back_; }
    [[nodiscard]] QPushButton* deleteButton() const { return delete_; }
    [[nodiscard]] RotatingImageView* deleteSpinner() const { return deleteSpinner_; }

    // Shows the model's state.
    void refresh();

protected:
    void hideEvent(QHideEvent* event) override;
    // Receives the events of notice_, on which the constructor installs this view as a filter.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DeleteAccountViewModel& viewModel_;
    QLabel* notice_ = nullptr;
    QLineEdit* code_ = nullptr;
    QPushButton* send_ = nullptr;
    QWidget* box_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QLabel* confirmImage_ = nullptr;
    QLabel* confirmText_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* delete_ = nullptr;
    RotatingImageView* deleteSpinner_ = nullptr;
};
