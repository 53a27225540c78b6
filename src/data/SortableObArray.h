// CSortableObArray: an owning list of rows that can be sorted.

#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace zv {

// Shell sort with the gaps 1, 4, 13, 40, ... (each three times the previous plus one): start
// from the first gap above the element count and divide by 3 before each pass; passes whose gap
// is not below the count are skipped; the pass with gap 1 is the last. Within a pass each
// element from position `gap` on moves down by steps of the gap while compare(moving element,
// element one gap below) is negative. Equal elements are never swapped; the order of equal
// elements is therefore fixed but not stable.
template<typename Item, typename Compare> void ShellSort(std::vector<Item> &items, Compare compare)
{
    const size_t count = items.size();
    size_t gap = 1;
    while (gap <= count)
        gap = 3 * gap + 1;
    while (gap > 1) {
        gap /= 3;
        if (gap >= count)
            continue;
        for (size_t i = gap; i < count; ++i) {
            for (size_t j = i; j >= gap && compare(items[j], items[j - gap]) < 0; j -= gap)
                std::swap(items[j], items[j - gap]);
        }
    }
}

// An owning array of objects with a comparator-driven sort.
template<typename T> class CSortableObArray
{
public:
    virtual ~CSortableObArray() = default;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    T *GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get()
                                               : nullptr;
    }

    // Sorts with compare(const T &a, const T &b) -> int (negative, zero or positive); any
    // parameter of the comparison travels in the callable.
    template<typename Compare> void Sort(Compare compare)
    {
        ShellSort(m_items, [&compare](const std::unique_ptr<T> &a, const std::unique_ptr<T> &b) {
            return compare(*a, *b);
        });
    }

protected:
    T *AppendItem(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    T *InsertItem(int index, std::unique_ptr<T> item)
    {
        return m_items.insert(m_items.begin() + index, std::move(item))->get();
    }
    void RemoveItem(int index) { m_items.erase(m_items.begin() + index); }
    void RemoveAllItems()
    {
        // Last first, as rows are deleted one by one.
        while (!m_items.empty())
            m_items.pop_back();
    }
    void ReserveItems(size_t count) { m_items.reserve(count); }

    std::vector<std::unique_ptr<T>> m_items;
};

} // namespace zv
