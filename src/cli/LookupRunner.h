#pragma once

#include "cli/CliContext.h"

#include <QString>

#include <memory>

namespace zv {
class CKovitaDoc;
class CLookupControl;
} // namespace zv

namespace zv::cli {

// The project a lookup command works in: opened from the data store, or created there when it
// does not exist. Messages of the document go to standard error.
class CliProject
{
public:
    CliProject(CliContext &ctx);
    ~CliProject();

    // False (with the message printed) when the name is unusable or the project cannot be
    // opened or created.
    bool OpenOrCreate(const QString &name);
    // Writes the project; false with the message printed.
    bool Save();
    // Opens an existing project only.
    bool OpenExisting(const QString &name);

    CKovitaDoc &Document() { return *m_document; }
    bool Created() const { return m_created; }

private:
    void PrintMessages();

    CliContext &m_ctx;
    struct Questions;
    std::unique_ptr<Questions> m_questions;
    std::unique_ptr<CKovitaDoc> m_document;
    bool m_created = false;
};

// Runs the lookup control's ticks until nothing is queued or running: a progress bar with the
// current status text on standard error when it is a terminal, plain lines otherwise. Ctrl+C
// stops all lookups; the running ones are still waited for. Returns false when interrupted.
bool RunLookups(CliContext &ctx, CLookupControl &control);

} // namespace zv::cli
