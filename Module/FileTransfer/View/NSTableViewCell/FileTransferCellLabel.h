#pragma once

#include <QColor>
#include <QLineEdit>

// How a cell's row is drawn behind it: emphasized is a selected row of the focused table.
enum class CellBackgroundStyle { normal = 0, emphasized = 1 };

// The text of a file-table or transfer-list cell. Read-only it is a plain one-line label that cuts long text in
// its middle and leaves every mouse press to the table under it; the name cell makes it editable to rename a row.
class FileTransferCellLabel final : public QLineEdit {
public:
    explicit FileTransferCellLabel(int pointSize, QWidget* parent = nullptr);

    [[nodiscard]] bool isEditable() const { return !isReadOnly(); }
    void setEditable(bool editable);
    [[nodiscard]] QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    // No cut at all with Qt::ElideNone (the text is clipped).
    void setElideMode(Qt::TextElideMode mode);
    void setDrawsBackground(bool draws, const QColor& color = Qt::transparent);
    // The editor's frame.
    void setBezeled(bool bezeled) { setFrame(bezeled); }
    [[nodiscard]] bool isBezeled() const { return hasFrame(); }
    // The text as it is shown while read-only.
    [[nodiscard]] QString displayedText() const;
    // Spans the given columns at its own height, centred in a cell of that height.
    void placeCentred(int x, int width, int cellHeight);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyPalette();

    QColor textColor_ = Qt::black;
    QColor background_ = Qt::transparent;
    Qt::TextElideMode elide_ = Qt::ElideMiddle;
};
