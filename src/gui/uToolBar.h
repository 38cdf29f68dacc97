#pragma once
// The tool bar of the main window, built from its menu: the items that have an image, menu by menu
// with a separator between menus. The bar holds the menu's own actions, so captions, short cuts,
// enabled and checked states are the menu's; it is built again whenever the menu's items were
// made again (the document commands are).

class QMenuBar;
class QToolBar;
class QWidget;

// Gives the menu items of the window their images (by the items' names); items that have one keep it.
void GiveMenuImages(QWidget* window);
// Fills the bar from the menu bar's menus (not their sub-menus); false when it already held those items.
bool BuildToolBar(QToolBar& bar, const QMenuBar& menu);
