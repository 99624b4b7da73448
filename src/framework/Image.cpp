/*
 * Draws a picture that is loaded on first paint and then cached, and turns a left press and
 * release inside the control into a click. Setting a path drops the cache, so the next paint loads
 * again.
 */
#include "Image.h"

#include "Picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace framework {

TImage::TImage(QWidget* parent)
    : QWidget(parent)
{ }

void TImage::SetPicture(const QString& imagePath)
{
    m_picturePath = imagePath;
    m_picture.reset();
    update();
}

void TImage::SetStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    // An empty optional means unread, so even a null pixmap counts as loaded and is not read
    // again.
    if (!m_picture)
        m_picture = QPixmap::fromImage(readPicture(m_picturePath));
    QPainter painter(this);
    if (m_stretch)
        painter.drawPixmap(rect(), *m_picture);
    else
        painter.drawPixmap(0, 0, *m_picture);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears the flag and so cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (clicked)
        Click();
}

void TImage::Click()
{
    dispatch(m_onClick, this);
}

} // namespace framework
