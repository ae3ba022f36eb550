// Window manager hints on X11; other platforms get what Qt's window flags give.
#include "qt/windowhints_qt.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

// After Qt: Xlib's macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {

// The Motif hints every window manager that follows the freedesktop hints reads.
constexpr long kMwmHintsFunctions = 1L << 0;
constexpr long kMwmHintsDecorations = 1L << 1;
constexpr long kMwmFuncMove = 1L << 2;
constexpr long kMwmFuncClose = 1L << 5;
constexpr long kMwmDecorBorder = 1L << 1;
constexpr long kMwmDecorTitle = 1L << 3;
constexpr long kMwmDecorMenu = 1L << 4;

Display* x11Display() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}

void setAtoms(Display* d, Window w, const char* property, const std::vector<const char*>& names) {
  std::vector<Atom> atoms;
  for (const char* n : names) atoms.push_back(XInternAtom(d, n, False));
  XChangeProperty(d, w, XInternAtom(d, property, False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

// The name the running window manager gives itself, empty without one.
std::string windowManagerName(Display* d) {
  auto property = [d](Window w, const char* name, Atom type, int format) {
    Atom gotType = 0;
    int gotFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> value;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 256, False, type, &gotType,
                           &gotFormat, &count, &after, &data) == Success &&
        data) {
      // Xlib hands 32-bit items over as longs.
      if (gotType == type && gotFormat == format) {
        value.assign(data, data + count * (format == 32 ? sizeof(long) : 1));
      }
      XFree(data);
    }
    return value;
  };
  const auto check = property(DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 32);
  if (check.size() != sizeof(long)) return {};
  Window wm = 0;
  std::memcpy(&wm, check.data(), sizeof(long));
  const auto name = property(wm, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False), 8);
  return {name.begin(), name.end()};
}

void writeX11Hints(QWidget* window, WindowKind kind) {
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->internalWinId()) return;
  Display* d = x11Display();
  if (!d) return;
  const auto w = static_cast<Window>(window->internalWinId());

  const bool closes = kind == WindowKind::ScreenClosing || kind == WindowKind::Box;
  // No resize, minimise or maximise function; a close function only with a close button.
  long motif[5] = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove,
                   kMwmDecorBorder | kMwmDecorTitle, 0, 0};
  if (closes) {
    motif[1] |= kMwmFuncClose;
    motif[2] |= kMwmDecorMenu;
  }
  const Atom mwm = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, w, mwm, mwm, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif), 5);

  switch (kind) {
    case WindowKind::Screen:
    case WindowKind::ScreenClosing:
      setAtoms(d, w, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
      break;
    case WindowKind::Owned:
    case WindowKind::Box:
      // A utility window offers no minimise under KWin and no full screen under Openbox; a
      // window manager that does not know the type takes the dialog that follows. Weston's
      // window manager for XWayland never activates a utility window, and once its owner is
      // clicked it sends the clicks where the two overlap to the owner: the options screen or
      // a box would be stuck. As a dialog it is placed by the compositor and stays usable.
      if (windowManagerName(d) == "Weston WM") {
        setAtoms(d, w, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
      } else {
        setAtoms(d, w, "_NET_WM_WINDOW_TYPE",
                 {"_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_DIALOG"});
      }
      break;
  }
  XFlush(d);
}

// Writes the hints whenever Qt makes the native window (Qt writes its own there first), and puts
// the window back to its normal state once a state change that left it has been handled.
class WindowHints : public QObject {
 public:
  WindowHints(QWidget* window, WindowKind kind) : QObject(window), window_(window), kind_(kind) {
    forbidden_ = Qt::WindowFullScreen | Qt::WindowMaximized;
    if (kind == WindowKind::Box) forbidden_ |= Qt::WindowMinimized;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::WinIdChange) {
      writeX11Hints(window_, kind_);
    } else if (event->type() == QEvent::WindowStateChange &&
               (window_->windowState() & forbidden_)) {
      QTimer::singleShot(0, this, [this] {
        if (!(window_->windowState() & forbidden_)) return;
        window_->setWindowState(window_->windowState() & ~forbidden_);
        if (window_->isVisible()) window_->show();
      });
    }
    return false;
  }

 private:
  QWidget* window_;
  WindowKind kind_;
  Qt::WindowStates forbidden_;
};

// The keyboard taken away by a grab cancels a pending tap of Alt, as any other key would: the menu
// bar waits for the Alt release through an application-wide event filter, which an activation
// change seen on any object clears.
class KeyboardGrabs : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_FOCUS_OUT &&
        static_cast<const xcb_focus_out_event_t*>(message)->mode == XCB_NOTIFY_MODE_GRAB) {
      QEvent cancel(QEvent::ActivationChange);
      QCoreApplication::sendEvent(&receiver_, &cancel);
    }
    return false;
  }

 private:
  QObject receiver_;
};

}  // namespace

void ignoreAltTapsOfWindowManager() {
  static KeyboardGrabs filter;
  QCoreApplication::instance()->installNativeEventFilter(&filter);
}

void setWindowHints(QWidget* window, WindowKind kind) {
  window->installEventFilter(new WindowHints(window, kind));
  writeX11Hints(window, kind);  // a window made already
}
