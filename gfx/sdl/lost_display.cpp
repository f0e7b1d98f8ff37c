#include "gfx/sdl/lost_display.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdlib>

namespace qb {

namespace {

void (*g_handler)() = nullptr;

int CallHandler(Display*) {
  if (g_handler) g_handler();
  std::_Exit(1);  // the handler ends the process; this is only a safeguard
}

XErrorHandler g_other_errors = nullptr;

// An event sent to a window that no longer exists: nothing to deliver, and
// nothing to end the game for.
int IgnoreEventsToAGoneWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return g_other_errors ? g_other_errors(display, error) : 0;
}

}  // namespace

void OnLostDisplay(void (*handler)()) {
  g_handler = handler;
  XSetIOErrorHandler(CallHandler);
  // Installed once per process: a second window must not chain the handler to itself.
  const XErrorHandler before = XSetErrorHandler(IgnoreEventsToAGoneWindow);
  if (before != IgnoreEventsToAGoneWindow) g_other_errors = before;
}

}  // namespace qb
