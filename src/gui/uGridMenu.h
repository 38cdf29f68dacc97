#pragma once
// A grid's pop-up menu as every window wants it: the right mouse button opens it where it was
// pressed, and the keyboard opens it below the focused row with the menu key or Shift+F10.

class QMenu;
class QPoint;
class TDView;

// Binds menu to grid for the grid's lifetime.
void BindGridMenu(TDView* grid, QMenu* menu);
// Opens menu below the grid's focused row (at the top left of its rows when none is focused).
void PopupGridMenuAtFocus(TDView* grid, QMenu* menu);
