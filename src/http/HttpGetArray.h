// CHttpGetArray: the requests that are running.

#pragma once

#include "http/HttpGet.h"

#include <chrono>
#include <memory>
#include <vector>

namespace zv {

// The active requests, from their start until they are given back. The list owns them:
// removing an entry deletes the request.
class CHttpGetArray
{
public:
    CHttpGetArray() = default;
    // Same as DestroyAll with six passes one second apart.
    ~CHttpGetArray();

    CHttpGetArray(const CHttpGetArray &) = delete;
    CHttpGetArray &operator=(const CHttpGetArray &) = delete;

    void Add(std::unique_ptr<CHttpGet> request);
    // Deletes the request and removes its entry; false when it is not in the list.
    bool Remove(CHttpGet *request);
    bool Contains(const CHttpGet *request) const;

    qsizetype GetSize() const { return qsizetype(m_requests.size()); }
    bool IsEmpty() const { return m_requests.empty(); }
    CHttpGet *GetAt(qsizetype index) const { return m_requests.at(size_t(index)).get(); }

    // Up to `passes` passes, each deleting every request whose worker has finished and, while
    // any is left, waiting `wait` before the next pass. Requests still running after the last
    // pass are cancelled (their transfers stop at once) and deleted.
    void DestroyAll(int passes, std::chrono::milliseconds wait);

private:
    std::vector<std::unique_ptr<CHttpGet>> m_requests;
};

} // namespace zv
