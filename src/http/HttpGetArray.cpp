/*
 * Owns the active requests in a vector of unique pointers. Remove finds an entry by its pointer
 * and deletes it. DestroyAll deletes finished requests pass by pass, sleeping between passes, and
 * at the end deletes the rest, whose destructors abort their transfers and wait for their workers.
 */
#include "http/HttpGetArray.h"

#include <algorithm>
#include <thread>

namespace zv {

CHttpGetArray::~CHttpGetArray()
{
    // The sleep comes only between passes, so six passes wait at most five seconds before any
    // still-running requests are cancelled.
    DestroyAll(6, std::chrono::seconds(1));
}

void CHttpGetArray::Add(std::unique_ptr<CHttpGet> request)
{
    if (request)
        m_requests.push_back(std::move(request));
}

bool CHttpGetArray::Remove(CHttpGet *request)
{
    const auto it = std::find_if(m_requests.begin(), m_requests.end(),
        [request](const auto &entry) { return entry.get() == request; });
    if (it == m_requests.end())
        return false;
    // Taken out of the list before it is deleted: deleting a running request waits for its
    // worker.
    std::unique_ptr<CHttpGet> owned = std::move(*it);
    m_requests.erase(it);
    owned.reset();
    return true;
}

bool CHttpGetArray::Contains(const CHttpGet *request) const
{
    return std::any_of(m_requests.begin(), m_requests.end(),
        [request](const auto &entry) { return entry.get() == request; });
}

void CHttpGetArray::DestroyAll(int passes, std::chrono::milliseconds wait)
{
    for (int pass = 0; pass < passes && !m_requests.empty(); ++pass) {
        std::erase_if(m_requests, [](const auto &entry) { return entry->IsFinished(); });
        if (!m_requests.empty() && pass + 1 < passes)
            std::this_thread::sleep_for(wait);
    }
    m_requests.clear();
}

} // namespace zv
