// ICommandTarget: a widget that handles commands of the command registry.
// CCommandState: whether a command is enabled, checked, and its text.

#pragma once

// Command routing of the desktop program. Commands are QActions kept in one registry by their
// numbers; when a command is triggered or its state refreshed, the registry asks the focused
// widget and then its parents, in that order, and finally the main window. The first target
// that says it handles the command owns it for that moment. Views and lists implement this
// interface for the commands they carry (copy, export, find, ...).

#include <QString>

namespace zv {

struct CCommandState
{
    bool enabled = false;
    bool checked = false;
    QString text; // empty: keep the registered text
};

class ICommandTarget
{
public:
    virtual ~ICommandTarget() = default;

    // True when this target handles the command; it then fills the state.
    virtual bool updateCommand(int id, CCommandState &state) = 0;

    // True when this target carried the command out.
    virtual bool executeCommand(int id) = 0;
};

} // namespace zv
