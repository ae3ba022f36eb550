// Measures how long a program takes from launch to the first paint of a window: it starts
// the program, waits for a window with the given caption to be mapped, then polls one pixel
// until it shows the expected colour.
//   first_paint_probe CAPTION X Y RRGGBB PROGRAM [ARGS...]   prints milliseconds
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::string windowName(Display* d, Window w) {
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return name;
}

int handler(Display*, XErrorEvent*) {
  return 0;
}  // windows may vanish while we look
}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s CAPTION X Y RRGGBB PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const std::string caption = argv[1];
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  const unsigned long colour = std::strtoul(argv[4], nullptr, 16);

  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSetErrorHandler(handler);
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[5], argv + 5);
    _exit(127);
  }

  Window target = 0;
  double ms = -1;
  while (ms < 0) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) break;
    while (!target && XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify && windowName(d, e.xmap.window) == caption) target = e.xmap.window;
    }
    if (target) {
      XImage* image = XGetImage(d, target, x, y, 1, 1, AllPlanes, ZPixmap);
      if (image) {
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (pixel == colour) {
          ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count();
          break;
        }
      }
    }
    usleep(200);
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(d);
  if (ms < 0) return 1;
  std::printf("%.2f\n", ms);
  return 0;
}
