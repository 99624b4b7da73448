#pragma once

class QWidget;

namespace framework {

// The window of ours that a modal box belongs to: the active one (the player window or the
// help window), else the main window when it is shown; null before any window is shown.
// A box made its child is transient for it, so the window manager keeps the box over it,
// marks it as a dialog, and minimises and restores both together.
QWidget* boxOwner();

// Makes the top-level `box` transient for `owner` without making it the owner's child, for
// windows whose life is not the owner's. A null owner leaves it a dialog on its own.
void setTransientOwner(QWidget& box, QWidget* owner);

// Centres the top-level `window` on the screen once it is shown, frame included: a window
// manager frames a window only after it is mapped, so the centre is taken again once the
// frame is known. Only the first showing is centred; later ones keep where it was moved.
void centreWhenFirstShown(QWidget& window);

} // namespace framework
