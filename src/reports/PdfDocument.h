// CPdfDocument: one PDF document of libharu with its error handler.

#pragma once

#include <QString>

#include <hpdf.h>

namespace zv {

// One libharu document with its error handler. The handler keeps the first error the library
// reports; the report writers check Failed() as they go and end the report with ErrorText().
// The document is freed with the object.
class CPdfDocument
{
public:
    CPdfDocument();
    ~CPdfDocument();

    CPdfDocument(const CPdfDocument &) = delete;
    CPdfDocument &operator=(const CPdfDocument &) = delete;

    // False when HPDF_New failed.
    bool IsValid() const { return m_document != nullptr; }
    HPDF_Doc Handle() const { return m_document; }

    bool Failed() const { return m_errorCode != HPDF_OK; }
    HPDF_STATUS ErrorCode() const { return m_errorCode; }
    // The message of the first error (PdfErrorText), or an empty text.
    QString ErrorText() const;

    // A new A4 portrait page; nullptr after an error.
    HPDF_Page AddPage();
    // Writes the document to `path` (named in the file system's encoding). False after any
    // error so far or when the file cannot be written.
    bool SaveToFile(const QString &path);

private:
    static void HPDF_STDCALL OnError(HPDF_STATUS errorCode, HPDF_STATUS detailCode, void *userData);

    HPDF_Doc m_document = nullptr;
    HPDF_STATUS m_errorCode = HPDF_OK;
};

} // namespace zv
