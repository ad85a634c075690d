#pragma once
// Shows one of a form's invisible menus at the mouse pointer and waits until
// an item is chosen (its action triggered) or the menu is dismissed.
#include <functional>

class QAction;
class QMenu;

// The chosen item, or nullptr when the menu was dismissed.
QAction* ShowPopupMenu(QMenu& menu);

// Tests answer the menu in place of the operator: the function sees the menu
// as it would be shown (after its opening handler ran) and returns the item
// to choose or nullptr to dismiss it. An empty function restores the real menu.
void SetPopupMenuAnswer(std::function<QAction*(QMenu&)> answer);
