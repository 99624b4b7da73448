#pragma once

#include <QLabel>

namespace framework {

// A status bar docked along the bottom edge of its window: one text across the whole
// width, no panels, no size grip.
class TStatusBar : public QLabel
{
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent);

    QString SimpleText() const { return text(); }
    // Setting the text the bar already shows changes nothing, not even a repaint.
    void SetSimpleText(const QString& text);

protected:
    // Follows the host window's size, as a bar docked to its bottom edge does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dockToBottom();
};

} // namespace framework
