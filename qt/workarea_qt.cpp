// The area of a monitor that the desktop's panels leave free.
#include "qt/workarea_qt.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <optional>
#include <vector>

// After Qt: Xlib's macros would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// _NET_WORKAREA of the current desktop, in screen pixels of the whole X screen.
std::optional<QRect> x11WorkArea() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* d = x11 ? x11->display() : nullptr;
  if (!d) return std::nullopt;
  auto cardinals = [d](const char* name) {
    std::vector<long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), 0, 1024, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data) {
      if (type == XA_CARDINAL && format == 32) {
        const auto* items = reinterpret_cast<const long*>(data);  // Xlib's 32-bit items are longs
        values.assign(items, items + count);
      }
      XFree(data);
    }
    return values;
  };
  const std::vector<long> desktop = cardinals("_NET_CURRENT_DESKTOP");
  const std::vector<long> areas = cardinals("_NET_WORKAREA");
  const size_t k = desktop.empty() ? 0 : static_cast<size_t>(desktop[0]);
  if (areas.size() < 4 * (k + 1)) return std::nullopt;
  return QRect(static_cast<int>(areas[4 * k]), static_cast<int>(areas[4 * k + 1]),
               static_cast<int>(areas[4 * k + 2]), static_cast<int>(areas[4 * k + 3]));
}
}  // namespace

QRect freeAreaOf(const QScreen* monitor) {
  const QRect whole = monitor->geometry();
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QGuiApplication::screens().size() < 2 || monitor->availableGeometry() != whole) {
    return monitor->availableGeometry();
  }
  const std::optional<QRect> area = x11WorkArea();
  if (!area) return whole;
  // A monitor keeps its corner in screen pixels and counts its size in its own logical ones.
  const double dpr = monitor->devicePixelRatio();
  const QRect native(whole.topLeft(), whole.size() * dpr);
  const QRect free = native & *area;
  if (free.isEmpty()) return whole;
  auto logical = [&](QPoint p) { return whole.topLeft() + (p - whole.topLeft()) / dpr; };
  return QRect(logical(free.topLeft()), logical(free.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
}
