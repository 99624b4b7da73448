#pragma once

#include <QLabel>

namespace framework {

// A one-line caption. The text is plain; "&" marks the next character as an access key
// (it is underlined, "&&" shows one "&") without creating a shortcut. A transparent label
// lets what lies under it show through; an auto-sized one follows its text, keeping its
// left edge.
class TLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    void SetTransparent(bool transparent);
    void SetAutoSize(bool autoSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToText();

    bool m_autoSize = true;
    // A fit to the text is waiting (CreationDeferral).
    bool m_fitWaits = false;
};

} // namespace framework
