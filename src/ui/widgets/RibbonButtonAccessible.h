#pragma once

// What assistive technology sees of the ribbon's tool buttons: a button (a check box for one
// that checks and unchecks its action, with its state), whose "Press" and "Toggle" click it once
// the screen reader's call has returned, and whose menu, when it has one, is its child and opens
// with "ShowMenu". Qt's own interface of tool buttons does nothing on "Toggle", and clicks within
// the call, so that a command that opens a dialog leaves the screen reader waiting for the
// dialog to close.

class QToolButton;

namespace zv {

// Gives the button this interface; call as soon as the button is made, before its action is set
// (setting it announces the button to assistive technology, which makes its interface).
void UseRibbonButtonAccessibility(QToolButton *button);

} // namespace zv
