// CProjectHistory: a project's rank history: its own SQLite file, and a shared PostgreSQL server
// when the settings name one, with the project file as the outbox while the server is away.

#pragma once

#include "history/HistoryStore.h"
#include "history/LookupRecord.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace zv {

class CSettingsStore;

// The rank history of the open project.
//
// Every lookup goes into "history.sqlite" in the project folder. When "Settings", "History
// Database" names a PostgreSQL server, the lookup is also listed in that file's outbox and
// delivered to the server (keyed by the project name); a lookup that cannot be delivered waits
// in the outbox and goes with the next delivery, once (the server keeps each lookup's uid
// once). Reading asks the server when one is set and answers, and the project's file
// otherwise. Problems (a server away, a refused setting, a damaged file set aside) are kept as
// texts for the status line or the command line; a password is never part of one.
//
// Before the project has a folder (an untitled project) lookups are kept in memory and written
// when it gets one. Main thread only.
class CProjectHistory
{
public:
    static QString FileName() { return QStringLiteral("history.sqlite"); }
    // Seconds to wait for a server.
    static constexpr int kConnectSeconds = 5;
    // After a failed delivery, appends do not try the server again for this long (reads and
    // DeliverOutbox always try).
    static constexpr qint64 kRetryAfterMs = 60000;

    CProjectHistory();
    ~CProjectHistory();
    CProjectHistory(const CProjectHistory &) = delete;
    CProjectHistory &operator=(const CProjectHistory &) = delete;

    // The settings read for "History Database"; nullptr stands for AppSettings(). It must
    // outlive this object.
    void SetSettingsStore(CSettingsStore *settings) { m_settings = settings; }
    // The name the server keys this project's rows by.
    void SetProjectName(const QString &name);
    const QString &ProjectName() const { return m_projectName; }
    // Called with each new problem as it arises (besides Problems()).
    void SetProblemHandler(std::function<void(const QString &)> handler)
    {
        m_problemHandler = std::move(handler);
    }

    // Uses the file of the project folder (ending with "/"). A missing file is created and
    // filled with the lookups `seed` gives (asked only then). A file that is damaged or no history
    // database is set aside (renamed with the date), a new one is started and a problem says
    // so. False when no file can be used.
    using SeedSource = std::function<std::vector<LookupRecord>()>;
    bool Open(const QString &folder, const SeedSource &seed = {});
    // A new project: whatever history file the folder has is removed and an empty one started.
    bool StartEmpty(const QString &folder);
    // Save As: the open file is copied (SQLite's backup interface) into `folder` and used there
    // from now on; without one, a new file is started there with the lookups kept in memory.
    // False, with a problem, when the copy fails (the history then stays where it was).
    bool MoveTo(const QString &folder);
    // Lets go of the file and forgets lookups kept in memory.
    void Close();
    bool IsOpen() const { return m_local != nullptr; }
    const QString &Folder() const { return m_folder; }

    // Appends a completed lookup (a uid and UTC time are given when missing). Never fails
    // loudly: a lookup that cannot be written is named in a problem.
    void Append(LookupRecord record);

    // Lookups in time order; from the server when one is set and answers (after delivering the
    // outbox), from the project's file otherwise.
    bool Read(const HistoryFilter &filter, std::vector<LookupRecord> &records);
    // The last `count` lookups of every keyword and engine, in time order; same sources.
    bool ReadLatest(int count, std::vector<LookupRecord> &records);

    // Delivers the outbox to the server now; the number of lookups delivered, -1 when there is
    // no server set or it does not answer (a problem says why).
    int DeliverOutbox();
    // Lookups waiting in the outbox.
    qint64 WaitingCount();
    // Lookups kept in memory until the project has a folder.
    size_t UnsavedCount() const { return m_unsaved.size(); }

    const QStringList &Problems() const { return m_problems; }
    QStringList TakeProblems();

    // The project's own file, for tools and tests (null when none is open).
    CHistoryStore *LocalStore() const { return m_local.get(); }

private:
    enum class Server { None, Refused, Set };
    CSettingsStore &Settings() const;
    Server ServerSetting(HistoryServerUrl &url);
    // The server connection, made when needed; null (with a problem) when it cannot be.
    CHistoryStore *Remote(bool force);
    void AddProblem(const QString &problem);
    bool OpenFile(const QString &path);
    // Delivers the outbox; without `force`, not within kRetryAfterMs of a failure.
    int DeliverPending(bool force);
    bool ReadFrom(
        const std::function<bool(CHistoryStore &)> &read, const std::function<void()> &readUnsaved);

    CSettingsStore *m_settings = nullptr;
    QString m_projectName;
    QString m_folder;
    std::unique_ptr<CHistoryStore> m_local;
    std::unique_ptr<CHistoryStore> m_remote;
    QString m_remoteAddress; // the server the connection was made to (for a changed setting)
    qint64 m_remoteFailedAt = 0;
    std::vector<LookupRecord> m_unsaved;
    QStringList m_problems;
    std::function<void(const QString &)> m_problemHandler;
};

} // namespace zv
