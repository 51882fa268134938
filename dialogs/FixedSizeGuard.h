#pragma once
// Windows of fixed size on a Wayland compositor that maximizes them all the same.
class QWidget;

namespace dialogs {

// A Wayland compositor may maximize a window whose minimum and maximum sizes are equal (weston
// does, from the maximize button of the title bar that Qt draws and from its own key binding),
// and it ends the connection at the first frame of another size than the one it gave, while Qt
// keeps the window within its maximum size. Under Wayland, `window`, whose size is fixed by
// now, takes the size of a maximized state it asked for, its controls where they were, until
// it is restored; maximized unasked, it maps itself anew in the normal state. Under other
// window systems nothing changes. The guard lives as long as the window.
void GuardFixedSize(QWidget& window);

}  // namespace dialogs
