#pragma once

// What assistive technology sees of a tool button that checks and unchecks its action (the
// ribbon's "Quick Help" and "Snapshot"): a check box with its state, whose "Toggle" and "Press"
// click the button, so that the action runs as it does for a mouse click. Qt's own interface of
// tool buttons offers "Toggle" on such buttons but does nothing on it.

class QToolButton;

// Gives the button this interface; call before the button is first shown.
void UseCheckButtonAccessibility(QToolButton *button);
