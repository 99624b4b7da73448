#pragma once

#include "EventGuard.h"

#include <QSlider>

namespace framework {

// A track bar. Its position stays within Min..Max. The change handler runs on every actual
// change of the position, by code or by the user, and on every scroll action of the user
// even when the position stays. A vertical bar has position 0 at its top, and its groove is
// filled from the bottom up to the thumb, as a level meter is; its tick marks look the same
// whether or not it has the focus.
class TTrackBar : public QSlider
{
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent);

    int Min() const { return minimum(); }
    // A minimum above the maximum is ignored.
    void SetMin(int minimum);
    int Max() const { return maximum(); }
    // A maximum below the minimum is ignored; one below the position pulls the position
    // down to it.
    void SetMax(int maximum);
    int Position() const { return value(); }
    // Clamped to Min..Max.
    void SetPosition(int position);

    bool IsVertical() const { return orientation() == Qt::Vertical; }
    void SetVertical(bool vertical);
    // Tick marks at every `frequency` steps; 0 shows none.
    void SetTickFrequency(int frequency);

    const TNotifyEvent& OnChange() const { return m_onChange; }
    void SetOnChange(TNotifyEvent handler) { m_onChange = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();
    template<class Change> void changeByCode(Change change);

    TNotifyEvent m_onChange;
    // A change made by code runs the handler inside the caller, so an error reaches the
    // caller; one made by the user enters through the event guard.
    bool m_changingByCode = false;
};

} // namespace framework
