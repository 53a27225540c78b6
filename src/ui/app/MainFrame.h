#pragma once

// The main window of the desktop program.

#include "ui/app/CommandTarget.h"

#include <QMainWindow>

class CCommandRegistry;
class CCommandHandlers;

class CMainFrame : public QMainWindow, public ICommandTarget
{
    Q_OBJECT
public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    CCommandRegistry &commands() { return *m_commands; }

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

private:
    CCommandRegistry *m_commands;
    CCommandHandlers *m_handlers;
};
