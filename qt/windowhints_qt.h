// What a window tells the window manager about itself: which actions and buttons it offers,
// what kind of window it is, and what it does when a window manager goes further anyway.
#pragma once

class QWidget;

enum class WindowKind {
  Screen,         // a main screen: fixed size, moves, nothing else
  ScreenClosing,  // the same with a close button and its system menu (help)
  Owned,          // stands in front of its owner, no close button (options)
  Box,            // a modal message box: moves and closes, never minimised
};

// Gives the window these hints whenever its native window is made, and keeps it out of states
// its frame does not offer where a window manager gives them anyway: no screen full screen or
// maximised, no box minimised. Call it before the window is first shown and after its Qt window
// flags are set.
void setWindowHints(QWidget* window, WindowKind kind);

// Keeps a window manager's key chords with Alt (Alt+F4, Alt+Tab) from opening the menu bar:
// the window manager takes the keyboard for the chord, so a window sees Alt pressed and
// released with nothing between, which Qt's menu bar takes for a lone tap of Alt. Call it once.
void ignoreAltTapsOfWindowManager();
