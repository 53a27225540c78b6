#pragma once

#include "cli/CliContext.h"

#include <QString>

#include <memory>

namespace zv {
class CKovitaDoc;
} // namespace zv

namespace zv::cli {

// The project a lookup command works in: opened from the data store, or created there when it
// does not exist. Messages of the document go to standard error.
//
// A project opened for writing (OpenOrCreate, or OpenExisting with kWrite) is locked for the
// life of this object; when another process holds it, the command waits up to "Project Lock
// Wait (Minutes)" and then fails with "project NAME is in use".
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
    // Opens an existing project only; `forWriting` takes its lock.
    bool OpenExisting(const QString &name, bool forWriting = false);
    // Makes the keyword the document's current one, in the project's spelling, with its
    // competition tables built; false (with the message printed) when the project lacks it.
    bool SelectExistingKeyword(const QString &keyword);

    CKovitaDoc &Document() { return *m_document; }
    bool Created() const { return m_created; }

private:
    void PrintMessages();
    // Takes the lock of the project folder of `name` before anything of it is read.
    bool LockForWriting(const QString &name);

    CliContext &m_ctx;
    struct Questions;
    std::unique_ptr<Questions> m_questions;
    std::unique_ptr<CKovitaDoc> m_document;
    bool m_created = false;
};

} // namespace zv::cli
