#include "page/CodePages.h"

namespace zv {

int DetectCodePage(QStringView) { return 0; }
int DetectCodePage(QByteArrayView) { return 0; }
const char *CodePageToIcuName(int) { return ""; }
bool DecodeBytes(int, QByteArrayView bytes, QString *out)
{
    *out = QString::fromUtf8(bytes);
    return true;
}

struct CTextDecoder::State
{
    int codePage = 0;
};

CTextDecoder::CTextDecoder(int codePage) : m_state(std::make_unique<State>())
{
    m_state->codePage = codePage;
}
CTextDecoder::~CTextDecoder() = default;
int CTextDecoder::CodePage() const { return m_state->codePage; }
bool CTextDecoder::Decode(QByteArrayView chunk, QString &out, bool)
{
    out += QString::fromUtf8(chunk);
    return true;
}
bool CTextDecoder::Finish(QString &) { return true; }
QByteArray ToAnsiBytes(const QString &text) { return text.toLatin1(); }

}  // namespace zv
