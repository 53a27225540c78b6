#include "ui/app/MainFrame.h"

#include "ui/app/CommandRegistry.h"

#include <QLabel>

CMainFrame::CMainFrame(QWidget *parent)
    : QMainWindow(parent)
    , m_commands(new CCommandRegistry(this, this))
    , m_handlers(new CCommandHandlers)
{
    m_commands->setFallbackTarget(this);
    setWindowTitle(QStringLiteral("Untitled - ZENTRAVOX"));
    auto *label = new QLabel(QStringLiteral("ZENTRAVOX"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1024, 700);
}

CMainFrame::~CMainFrame()
{
    delete m_handlers;
}

bool CMainFrame::updateCommand(int id, CCommandState &state)
{
    return m_handlers->updateCommand(id, state);
}

bool CMainFrame::executeCommand(int id)
{
    return m_handlers->executeCommand(id);
}
