// The area of a monitor that the desktop's panels leave free, as the window manager reports it.
#pragma once

class QRect;
class QScreen;

// In the monitor's logical pixels. Qt gives it for a single monitor; with several, Qt's X11
// platform reports each whole monitor, so there the window manager's work area is read and
// cut to the monitor.
QRect freeAreaOf(const QScreen* monitor);
