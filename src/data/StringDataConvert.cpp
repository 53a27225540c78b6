/*
 * Runs one page conversion on a worker thread and keeps the main thread's converters in a vector,
 * looked up by index and removed by pointer identity.
 */
#include "data/StringDataConvert.h"

#include <algorithm>

namespace zv {

void CStringDataConvert::Run()
{
    if (m_pfnConvert)
        m_pfnConvert(m_strInput, m_strOutput);
    // The release store pairs with the acquire load in IsDone, so a reader that sees true also
    // sees the written output.
    m_bDone.store(true, std::memory_order_release);
}

CStringDataConvert *CStringDataConvertArray::Add(std::unique_ptr<CStringDataConvert> convert)
{
    // A null converter is not stored.
    if (!convert)
        return nullptr;
    m_items.push_back(std::move(convert));
    return m_items.back().get();
}

CStringDataConvert *CStringDataConvertArray::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_items[size_t(index)].get() : nullptr;
}

bool CStringDataConvertArray::Remove(const CStringDataConvert *convert)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
        [convert](const auto &item) { return item.get() == convert; });
    if (found == m_items.end())
        return false;
    // Erasing the owning pointer destroys the converter, so any pointer to it no longer holds.
    m_items.erase(found);
    return true;
}

} // namespace zv
