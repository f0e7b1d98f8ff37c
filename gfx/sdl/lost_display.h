// What happens when the connection to the X display breaks (the server ended,
// or killed the game's connection). Xlib's default ends the process with
// exit(), whose destructors pull shared objects away under the game thread.
#pragma once

namespace qb {

// Has Xlib call `handler` instead, on the thread whose call found the loss.
// The handler must end the process and not return.
//
// Also keeps a wake-up that reaches the window after it has gone from ending
// the process: SDL sends its wake-ups over a second connection of its own, so
// when the server kills the window's connection, that second connection can
// get "BadWindow" for a wake-up before the loss of the first is found, and
// Xlib's default error handler would end the game with its own message and
// exit(). Such an error is ignored (the loss is found and handled as above);
// every other X error goes to the handler that was installed before.
void OnLostDisplay(void (*handler)());

}  // namespace qb
