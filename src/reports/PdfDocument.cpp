/*
 * Owns one libharu document and records the first error the library reports through its handler,
 * so later calls can refuse work and the writer can report a single message.
 */
#include "reports/PdfDocument.h"

#include "reports/PdfReports.h"

#include <QFile>

namespace zv {

CPdfDocument::CPdfDocument()
{
    // The handler receives this object's address, so the object must stay where it is while the
    // document lives.
    m_document = HPDF_New(&CPdfDocument::OnError, this);
}

CPdfDocument::~CPdfDocument()
{
    if (m_document)
        HPDF_Free(m_document);
}

void HPDF_STDCALL CPdfDocument::OnError(HPDF_STATUS errorCode, HPDF_STATUS, void *userData)
{
    auto *self = static_cast<CPdfDocument *>(userData);
    if (self && self->m_errorCode == HPDF_OK)
        self->m_errorCode = errorCode;
}

QString CPdfDocument::ErrorText() const
{
    if (!Failed())
        return {};
    return PdfErrorText(int(m_errorCode));
}

HPDF_Page CPdfDocument::AddPage()
{
    if (!m_document || Failed())
        return nullptr;
    HPDF_Page page = HPDF_AddPage(m_document);
    if (!page)
        return nullptr;
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    // The handler may record an error during the calls above, so the page is returned only when
    // none was recorded.
    return Failed() ? nullptr : page;
}

bool CPdfDocument::SaveToFile(const QString &path)
{
    if (!m_document || Failed())
        return false;
    const QByteArray name = QFile::encodeName(path);
    const HPDF_STATUS status = HPDF_SaveToFile(m_document, name.constData());
    // A failing status that the handler did not record is kept here, so ErrorText still has a
    // code.
    if (status != HPDF_OK && !Failed())
        m_errorCode = status;
    return !Failed();
}

} // namespace zv
