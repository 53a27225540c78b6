// CStringDataConvert: one fetched page on its way through the background converter.
// CStringDataConvertArray: the converters in flight.

#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace zv {

// One fetched page on its way through the background converter: a worker thread runs the
// conversion from the input into the output and then sets the done flag; the main thread reads
// the output only after the worker's notice.
class CStringDataConvert
{
public:
    using ConvertFunction = std::function<void(const QString &input, QString &output)>;

    CStringDataConvert(QString key, QString input, ConvertFunction convert)
        : m_strKey(std::move(key))
        , m_strInput(std::move(input))
        , m_pfnConvert(std::move(convert))
    { }

    // Runs the conversion (on the worker thread) and sets the done flag. Without a conversion
    // routine the output stays empty.
    void Run();

    const QString &Key() const { return m_strKey; }
    const QString &Input() const { return m_strInput; }
    const QString &Output() const { return m_strOutput; }
    bool IsDone() const { return m_bDone.load(std::memory_order_acquire); }

private:
    QString m_strKey;
    QString m_strInput;
    QString m_strOutput;
    std::atomic<bool> m_bDone { false };
    ConvertFunction m_pfnConvert;
};

// The converters in flight, owned by the main thread.
class CStringDataConvertArray
{
public:
    CStringDataConvert *Add(std::unique_ptr<CStringDataConvert> convert);
    int GetSize() const { return static_cast<int>(m_items.size()); }
    CStringDataConvert *GetAt(int index) const;
    // Removes and deletes the converter; false when it is not in the array.
    bool Remove(const CStringDataConvert *convert);

private:
    std::vector<std::unique_ptr<CStringDataConvert>> m_items;
};

} // namespace zv
