#include "TrackBar.h"

#include <QStyleOptionSlider>
#include <QStylePainter>

#include <utility>

namespace framework {

TTrackBar::TTrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(2);
    setTickPosition(QSlider::NoTicks);
    connect(this, &QSlider::valueChanged, this, [this] { changed(); });
    // A user action that leaves the position where it was changes no value, so Qt reports
    // it only as the action; the position it would move to is already known then.
    connect(this, &QSlider::actionTriggered, this, [this] {
        if (sliderPosition() == value())
            changed();
    });
    connect(this, &QSlider::sliderReleased, this, [this] { changed(); });
}

template<class Change> void TTrackBar::changeByCode(Change change)
{
    const bool outer = std::exchange(m_changingByCode, true);
    try {
        change();
    } catch (...) {
        m_changingByCode = outer;
        throw;
    }
    m_changingByCode = outer;
}

void TTrackBar::SetMin(int minimum)
{
    if (minimum <= maximum())
        changeByCode([&] { setMinimum(minimum); });
}

void TTrackBar::SetMax(int maximum)
{
    if (maximum >= minimum())
        changeByCode([&] { setMaximum(maximum); });
}

void TTrackBar::SetPosition(int position)
{
    changeByCode([&] { setValue(position); });
}

void TTrackBar::SetVertical(bool vertical)
{
    setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    setInvertedAppearance(vertical);
    setInvertedControls(vertical);
}

void TTrackBar::SetTickFrequency(int frequency)
{
    setTickInterval(frequency);
    setTickPosition(frequency > 0 ? (IsVertical() ? QSlider::TicksRight : QSlider::TicksBelow)
                                  : QSlider::NoTicks);
}

void TTrackBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);

    // The styles draw the marks in the focus colour once the keyboard has moved the focus.
    QStyleOptionSlider ticks = option;
    ticks.subControls = QStyle::SC_SliderTickmarks;
    ticks.state &= ~QStyle::State_HasFocus;
    painter.drawComplexControl(QStyle::CC_Slider, ticks);

    // The styles fill the groove on the side of the minimum, the top of a vertical bar. Seen
    // the other way up with the thumb at the same place, they fill it from the bottom.
    QStyleOptionSlider groove = option;
    groove.subControls = QStyle::SC_SliderGroove;
    groove.activeSubControls = QStyle::SC_None;
    if (IsVertical()) {
        groove.upsideDown = !groove.upsideDown;
        groove.sliderPosition = groove.maximum + groove.minimum - groove.sliderPosition;
        groove.sliderValue = groove.maximum + groove.minimum - groove.sliderValue;
    }
    painter.drawComplexControl(QStyle::CC_Slider, groove);

    QStyleOptionSlider thumb = option;
    thumb.subControls = QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, thumb);
}

void TTrackBar::changed()
{
    if (!m_changingByCode)
        dispatch(m_onChange, this);
    else if (m_onChange)
        m_onChange(this);
}

} // namespace framework
